// The bridge from volumes up to icons.
#include <qz/streams/volume.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/icon.h>
#include <qz/win32.h>

#include <shellapi.h>

namespace {

// Asks the Windows shell for a volume's icon when a type is first wanted, then answers from the
// volume's own slots. The type indexes this table directly, so the order must follow qzFSIconType.
constexpr UINT kShellFlags[qzVOLICON_COUNT] = {SHGFI_SMALLICON, SHGFI_SHELLICONSIZE,
                                               SHGFI_SMALLICON | SHGFI_OPENICON,
                                               SHGFI_SHELLICONSIZE | SHGFI_OPENICON};

qzIcon LoadShellIcon(const qzString& root, qzFSIconType type) {
    qzIcon icon;
    SHFILEINFOA answer = {};
    if (::SHGetFileInfoA(root, 0, &answer, sizeof answer, SHGFI_ICON | kShellFlags[type]) &&
        answer.hIcon) {
        icon.SetHICON(answer.hIcon);
        icon.SetSize(qzGetHiconSize(answer.hIcon));
    } else {
        qzLogError(qzTranslate("Cannot load icon from '%s'."), root.c_str());
    }
    return icon;
}

} // namespace

qzIcon qzFSVolume::GetIcon(qzFSIconType type) const {
    // LoadShellIcon indexes its table unchecked, so the type is bounded here.
    if (!m_ok || type < 0 || type >= qzVOLICON_COUNT)
        return qzIcon();
    // A failed load fills the slot too, with an empty icon, so later calls neither retry nor log
    // again.
    if (!m_icons[type])
        m_icons[type] = std::make_shared<qzIcon>(LoadShellIcon(m_name, type));
    return *m_icons[type];
}
