// The messages that a window gets on behalf of its controls and menus.
#include "windowing/control_bridge.h"
#include "windowing/window_private.h"

#include <qz/graphics/dc.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/tooltip.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// What WM_COMMAND carries in place of a notification code when a menu sent it.
constexpr WORD kFromMenu = 0;

// The tooltip window reads these texts after the notification has returned.

char* KeepNarrow(const qzString& text) {
    static std::string kept;
    kept = text.c_str();
    return kept.data();
}

wchar_t* KeepWide(const qzString& text) {
    static std::wstring kept;
    kept.assign(text.length() + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, kept.data(), static_cast<int>(kept.size()));
    return kept.data();
}

qzEventType EventTypeOfScrollCode(WORD code) {
    switch (code) {
    case SB_TOP: return qzEVT_SCROLLWIN_TOP;
    case SB_BOTTOM: return qzEVT_SCROLLWIN_BOTTOM;
    case SB_LINEUP: return qzEVT_SCROLLWIN_LINEUP;
    case SB_LINEDOWN: return qzEVT_SCROLLWIN_LINEDOWN;
    case SB_PAGEUP: return qzEVT_SCROLLWIN_PAGEUP;
    case SB_PAGEDOWN: return qzEVT_SCROLLWIN_PAGEDOWN;
    case SB_THUMBTRACK: return qzEVT_SCROLLWIN_THUMBTRACK;
    case SB_THUMBPOSITION: return qzEVT_SCROLLWIN_THUMBRELEASE;
    default: return qzEVT_NULL;
    }
}

/// A scroll message has room for only sixteen bits of the position.
int GetTrackPosition(HWND hwnd, int orientation, int fallback) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    return ::GetScrollInfo(hwnd, qz::ScrollBarOf(orientation), &info) ? info.nTrackPos : fallback;
}

qzMenuItem* MenuItemOf(ULONG_PTR itemData) {
    return qzMenuItem::FromItemData(itemData);
}

bool DrawMenuItem(const DRAWITEMSTRUCT& request) {
    qzMenuItem* item = MenuItemOf(request.itemData);
    if (!item)
        return false;
    qzDCTemp dc(request.hDC);
    return item->OnDrawItem(dc, qz::FromRECT(request.rcItem),
                            static_cast<qzOwnerDrawn::qzODAction>(request.itemAction),
                            static_cast<qzOwnerDrawn::qzODStatus>(request.itemState));
}

bool MeasureMenuItem(MEASUREITEMSTRUCT& request) {
    qzMenuItem* item = MenuItemOf(request.itemData);
    size_t width = request.itemWidth;
    size_t height = request.itemHeight;
    if (!item || !item->OnMeasureItem(&width, &height))
        return false;
    request.itemWidth = static_cast<UINT>(width);
    request.itemHeight = static_cast<UINT>(height);
    return true;
}

/// Saves a search through all children each time that one of them paints.
qzWindow* FindOwnControl(const qzWindow* parent, HWND hwnd) {
    qzWindow* window = qzFindWinFromHandle(hwnd);
    return qz::IsControl(window) && window->GetParent() == parent ? window : nullptr;
}

} // namespace

bool qzWindow::HandleCommand(QZWORD id, QZWORD code, QZHWND control) {
    if (qzMenu* popup = code == kFromMenu ? qz::TakeTrackedPopupMenu() : nullptr)
        return popup->MSWCommand(code, id);

    qzWindow* sender = qzFindWinFromHandle(control);
    if (!sender)
        sender = FindItem(static_cast<short>(id));
    if (sender)
        return sender->MSWCommand(code, id);

    if (control) {
        qzWindow* owner = qz::FindOwnerOfPart(control);
        return owner && owner->MSWPartCommand(code, id);
    }

    qzCommandEvent event(qzEVT_COMMAND_MENU_SELECTED, id);
    event.SetInt(id);
    return SendOwnEvent(event);
}

bool qzWindow::MSWCommand(QZUINT, QZWORD) {
    return false;
}

bool qzWindow::MSWPartCommand(QZUINT, QZWORD) {
    return false;
}

bool qzWindow::ContainsHWND(QZHWND hwnd) const {
    return m_parts.Index(hwnd) != qzNOT_FOUND;
}

bool qzWindow::HandleNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    qzWindow* sender = qzFindWinFromHandle(reinterpret_cast<NMHDR*>(lParam)->hwndFrom);
    return (sender ? sender : this)->MSWOnNotify(id, lParam, result);
}

bool qzWindow::MSWOnNotify(int, QZLPARAM lParam, QZLRESULT*) {
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    return m_tooltip && HandleTooltipNotify(code, lParam, m_tooltip->GetTip());
}

bool qzWindow::HandleTooltipNotify(QZUINT code, QZLPARAM lParam, const qzString& text) {
    if (text.IsEmpty())
        return false;
    if (code == TTN_NEEDTEXTA)
        reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = KeepNarrow(text);
    else if (code == TTN_NEEDTEXTW)
        reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = KeepWide(text);
    else
        return false;
    return true;
}

bool qzWindow::MSWOnDrawItem(int id, QZDRAWITEMSTRUCT* item) {
    if (id == 0 && item->CtlType == ODT_MENU)
        return DrawMenuItem(*item);
    // The handle tells apart controls that share an id.
    qzWindow* control = FindOwnControl(this, item->hwndItem);
    return qz::DrawControl(control ? control : FindItem(id), item);
}

bool qzWindow::MSWOnMeasureItem(int id, QZMEASUREITEMSTRUCT* item) {
    if (id == 0 && item->CtlType == ODT_MENU)
        return MeasureMenuItem(*item);
    return qz::MeasureControl(FindItem(id), item);
}

bool qzWindow::MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) {
    qzWindow* sender = qzFindWinFromHandle(control);
    if (sender && sender != this)
        return sender->MSWOnScroll(orientation, code, position, control);

    const qzEventType type = EventTypeOfScrollCode(code);
    if (type == qzEVT_NULL)
        return false;
    qzScrollWinEvent event(type, position, orientation);
    event.SetId(GetId());
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        event.SetPosition(GetTrackPosition(m_hWnd, orientation, position));
    return SendOwnEvent(event);
}

bool qzWindow::HandleCtlColor(QZHBRUSH* brush, QZHDC hdc, QZHWND control, QZUINT ctlColor,
                              QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    qzWindow* painter = ctlColor == CTLCOLOR_DLG ? this : FindOwnControl(this, control);
    if (!painter)
        painter = FindItemByHWND(control, true);
    // The text field inside a combo box asks the combo box, whose colours are its own.
    const std::vector<HWND> inside = painter ? std::vector<HWND>() : qz::FindNativeParts(*this);
    if (std::find(inside.begin(), inside.end(), control) != inside.end())
        painter = this;
    *brush =
        painter ? painter->OnCtlColor(hdc, control, ctlColor, message, wParam, lParam) : nullptr;
    return *brush != nullptr;
}

QZHBRUSH qzWindow::OnCtlColor(QZHDC, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return nullptr;
}
