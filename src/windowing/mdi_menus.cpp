#include "windowing/mdi_menus.h"

#include <qz/core/translate.h>
#include <qz/windowing/window_utils.h>

#include "core/handles.h"

namespace qz {
namespace {

/// As a position for InsertMenu(), this also means the end.
constexpr int kNowhere = -1;

template <typename Predicate>
int FindPosition(HMENU bar, Predicate matches) {
    const int count = ::GetMenuItemCount(bar);
    for (int position = 0; position < count; ++position)
        if (matches(position))
            return position;
    return kNowhere;
}

/// By handle, since the application may have a menu of its own with the same title.
int FindPopup(HMENU bar, HMENU popup) {
    return FindPosition(bar, [&](int position) { return ::GetSubMenu(bar, position) == popup; });
}

int FindHelpMenu(HMENU bar) {
    return FindPosition(bar, [&](int position) {
        char label[256] = "";
        ::GetMenuStringA(bar, position, label, sizeof label, MF_BYPOSITION);
        return qzStripMenuCodes(label) == qzTranslate("Help");
    });
}

void SetClientMenus(HWND client, HMENU frameMenu, HMENU windowMenu) {
    ::SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu),
                   reinterpret_cast<LPARAM>(windowMenu));
}

/// To the client, null means "unchanged". It only takes the buttons and the system menu of a
/// maximized child out of a bar when it is given another bar to put them in.
void TakeBarFromClient(HWND client) {
    const UniqueMenu standIn(::CreateMenu());
    SetClientMenus(client, standIn, nullptr);
    ::SetMenu(::GetParent(client), nullptr);
    while (::GetMenuItemCount(standIn) > 0 && ::RemoveMenu(standIn, 0, MF_BYPOSITION)) {
    }
}

} // namespace

void ApplyClientMenus(HWND client, HMENU frameMenu, HMENU windowMenu) {
    const HWND frame = ::GetParent(client);
    if (!frame)
        return;

    // One at a time: the client may ignore a message whose frame menu it has already.
    if (windowMenu)
        SetClientMenus(client, nullptr, windowMenu);
    if (frameMenu)
        SetClientMenus(client, frameMenu, nullptr);
    else if (::GetMenu(frame))
        TakeBarFromClient(client);

    ::SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    ::DrawMenuBar(frame);
}

void MergeWindowMenu(HMENU bar, HMENU windowMenu) {
    if (bar && windowMenu && FindPopup(bar, windowMenu) == kNowhere)
        ::InsertMenuA(bar, FindHelpMenu(bar), MF_BYPOSITION | MF_POPUP,
                      reinterpret_cast<UINT_PTR>(windowMenu), qzTranslate("&Window"));
}

void UnmergeWindowMenu(HMENU bar, HMENU windowMenu) {
    const int position = bar && windowMenu ? FindPopup(bar, windowMenu) : kNowhere;
    if (position != kNowhere)
        ::RemoveMenu(bar, position, MF_BYPOSITION);
}

} // namespace qz
