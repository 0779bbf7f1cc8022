/*
 * Carries the viewer's layout, fonts and bookmarks between the frame's members and a configuration
 * store. UseConfig remembers the store and reads from it at once; SaveSettings first brings the
 * members up to date from the windows and then writes them to the same place. Reading and writing
 * share one set of keys.
 */
#include <qz/help/help_frame.h>

#include <qz/generic/splitter_window.h>
#include <qz/html/html_window.h>

#include "system/scoped_config_path.h"

namespace {

constexpr char kNavigationKey[] = "hcNavigPanel";
constexpr char kSashKey[] = "hcSashPos";
constexpr char kXKey[] = "hcX";
constexpr char kYKey[] = "hcY";
constexpr char kWidthKey[] = "hcW";
constexpr char kHeightKey[] = "hcH";
constexpr char kFixedFaceKey[] = "hcFixedFace";
constexpr char kNormalFaceKey[] = "hcNormalFace";
constexpr char kFontSizeKey[] = "hcBaseFontSize";

// "help" becomes "/help", so the place does not depend on the store's current path; an empty path
// stays empty.
qzString FromRoot(const qzString& path) {
    return path.IsEmpty() || path.StartsWith("/") ? path : '/' + path;
}

} // namespace

void qzHtmlHelpFrame::UseConfig(qzConfigBase* config, const qzString& rootPath) {
    // The pointer is kept for SaveSettings, so the store has to live as long as settings may be
    // saved.
    m_config = config;
    m_configRoot = rootPath;
    if (config)
        ReadCustomization(config, rootPath);
}

void qzHtmlHelpFrame::SaveSettings() {
    m_savedRect = qzRect(GetPosition(), GetSize());
    // While the navigation panel is hidden there is no sash position worth keeping, so the last
    // one stays.
    if (m_splitter && m_splitter->IsSplit() && m_navigationShown)
        m_sashPosition = m_splitter->GetSashPosition();
    if (m_config)
        WriteCustomization(m_config, m_configRoot);
}

void qzHtmlHelpFrame::ReadCustomization(qzConfigBase* config, const qzString& path) {
    // The path holds until the method returns, so the bookmarks and the HTML window's settings are
    // read below it too.
    const qz::ScopedConfigPath inPath(config, FromRoot(path));
    // Each read gets the present value as its default, so a missing key changes nothing.
    config->Read(kNavigationKey, &m_navigationShown, m_navigationShown);
    config->Read(kSashKey, &m_sashPosition, m_sashPosition);
    config->Read(kXKey, &m_savedRect.x, m_savedRect.x);
    config->Read(kYKey, &m_savedRect.y, m_savedRect.y);
    config->Read(kWidthKey, &m_savedRect.width, m_savedRect.width);
    config->Read(kHeightKey, &m_savedRect.height, m_savedRect.height);
    m_fixedFace = config->Read(kFixedFaceKey, m_fixedFace);
    m_normalFace = config->Read(kNormalFaceKey, m_normalFace);
    config->Read(kFontSizeKey, &m_fontSize, m_fontSize);
    ReadBookmarks(*config);
    if (m_htmlWindow)
        m_htmlWindow->ReadCustomization(config);
}

void qzHtmlHelpFrame::WriteCustomization(qzConfigBase* config, const qzString& path) {
    const qz::ScopedConfigPath inPath(config, FromRoot(path));
    config->Write(kNavigationKey, m_navigationShown);
    config->Write(kSashKey, m_sashPosition);
    // An iconized window does not report its normal place, so the stored rectangle is left alone.
    if (!IsIconized()) {
        config->Write(kXKey, m_savedRect.x);
        config->Write(kYKey, m_savedRect.y);
        config->Write(kWidthKey, m_savedRect.width);
        config->Write(kHeightKey, m_savedRect.height);
    }
    config->Write(kFixedFaceKey, m_fixedFace);
    config->Write(kNormalFaceKey, m_normalFace);
    config->Write(kFontSizeKey, m_fontSize);
    if (m_bookmarksBox)
        WriteBookmarks(*config);
    if (m_htmlWindow)
        m_htmlWindow->WriteCustomization(config);
}
