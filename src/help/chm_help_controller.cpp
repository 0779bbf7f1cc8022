#include <qz/help/chm_help_controller.h>

#include <qz/core/dynamic_library.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/window.h>

#include "help/help_support.h"

#include <htmlhelp.h>

QZ_DYNAMIC_CLASS(qzCHMHelpController, qzHelpControllerBase)

namespace {

constexpr char kViewerLibrary[] = "HHCTRL.OCX";
constexpr COLORREF kDefaultColour = static_cast<COLORREF>(-1);
constexpr RECT kDefaultMargins = {-1, -1, -1, -1};

/// Set while any controller holds the library.
decltype(&::HtmlHelpA) viewer = nullptr;
int viewerHolders = 0;

bool AcquireViewer() {
    qzPluginLibrary* const library =
        qzPluginManager::LoadLibrary(kViewerLibrary, qzLIBRARY_VERBATIM);
    if (!library) {
        qzLogError(qzTranslate("MS HTML Help functions are unavailable because the MS HTML Help "
                               "library is not installed on this machine. Please install it."));
        return false;
    }
    void* const function = library->GetSymbol("HtmlHelpA");
    if (!function) {
        qzLogError(qzTranslate("Failed to initialize MS HTML Help."));
        library->UnrefLib();
        return false;
    }
    viewer = reinterpret_cast<decltype(viewer)>(function);
    ++viewerHolders;
    return true;
}

// By name, since a controller that belongs to the application object outlives the plug-ins.
void ReleaseViewer() {
    if (--viewerHolders == 0)
        viewer = nullptr;
    qzPluginManager::UnloadLibrary(kViewerLibrary);
}

HH_POPUP MakePopup(int stringId, const char* text, const qzPoint& position) {
    HH_POPUP popup = {};
    popup.cbStruct = sizeof popup;
    popup.hinst = qzGetInstance();
    popup.idString = stringId;
    popup.pszText = text;
    popup.pt = {position.x, position.y};
    popup.clrForeground = kDefaultColour;
    popup.clrBackground = kDefaultColour;
    popup.rcMargins = kDefaultMargins;
    return popup;
}

} // namespace

qzCHMHelpController::~qzCHMHelpController() {
    if (m_holdsViewer)
        ReleaseViewer();
}

bool qzCHMHelpController::Initialize(const qzString& file) {
    m_holdsViewer = m_holdsViewer || AcquireViewer();
    if (m_holdsViewer)
        m_helpFile = file;
    return m_holdsViewer;
}

bool qzCHMHelpController::LoadFile(const qzString& file) {
    if (!file.IsEmpty())
        m_helpFile = file;
    return true;
}

bool qzCHMHelpController::DisplayContents() {
    return CanShowFile() && CallViewer(HH_DISPLAY_TOPIC, 0);
}

bool qzCHMHelpController::DisplaySection(int section) {
    return CanShowFile() && CallViewer(HH_HELP_CONTEXT, section);
}

// A topic is a file of the compiled book, which may be named in any case ("INDEX.HTM").
bool qzCHMHelpController::DisplaySection(const qzString& section) {
    if (!section.Lower().Contains(".htm"))
        return KeywordSearch(section);
    return CanShowFile() &&
           CallViewer(HH_DISPLAY_TOPIC, reinterpret_cast<qzUIntPtr>(section.c_str()));
}

bool qzCHMHelpController::DisplayContextPopup(int contextId) {
    if (!CanShowFile())
        return false;
    const HH_POPUP popup = MakePopup(contextId, nullptr, qzGetMousePosition());
    CallViewer(HH_DISPLAY_TEXT_POPUP, reinterpret_cast<qzUIntPtr>(&popup));
    return true;
}

bool qzCHMHelpController::DisplayTextPopup(const qzString& text, const qzPoint& pos) {
    if (!viewer)
        return false;
    const HH_POPUP popup = MakePopup(0, text, pos);
    viewer(qz::GetViewerOwner(), nullptr, HH_DISPLAY_TEXT_POPUP,
           reinterpret_cast<DWORD_PTR>(&popup));
    return true;
}

bool qzCHMHelpController::DisplayBlock(long block) {
    return DisplaySection(static_cast<int>(block));
}

bool qzCHMHelpController::KeywordSearch(const qzString& keyword) {
    if (!CanShowFile())
        return false;
    HH_AKLINK link = {};
    link.cbStruct = sizeof link;
    link.pszKeywords = keyword;
    link.fIndexOnFail = TRUE;
    CallViewer(HH_KEYWORD_LOOKUP, reinterpret_cast<qzUIntPtr>(&link));
    return true;
}

bool qzCHMHelpController::Quit() {
    if (!viewer)
        return false;
    viewer(qz::GetViewerOwner(), nullptr, HH_CLOSE_ALL, 0);
    return true;
}

qzString qzCHMHelpController::GetValidFilename(const qzString& file) const {
    return qz::WithExtension(file, ".chm");
}

bool qzCHMHelpController::CanShowFile() const {
    return viewer && !m_helpFile.IsEmpty();
}

bool qzCHMHelpController::CallViewer(unsigned command, qzUIntPtr data) const {
    return viewer(qz::GetViewerOwner(), GetValidFilename(m_helpFile), command, data) != nullptr;
}
