// What the message loops offer a window before they dispatch: accelerators and dialog keys.
#include "windowing/control_bridge.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/tooltip.h>

namespace {

enum class Outcome {
    Consumed,
    ForFocus,        ///< the message is to be dispatched as it is
    ForDialogManager ///< IsDialogMessage() may make something of it
};

/// The DLGC_ bits of the keys that the window wants for itself. With Control held, it gets none.
/// The window is shown the key, as the dialog manager does: a combo box claims Enter only while
/// its list is open.
LRESULT GetWantedKeys(const MSG& msg) {
    if (qz::IsKeyDown(VK_CONTROL))
        return 0;
    const LRESULT wanted =
        ::SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    return wanted & DLGC_WANTMESSAGE ? wanted | DLGC_WANTTAB | DLGC_WANTARROWS : wanted;
}

Outcome Navigate(qzWindow& container, bool forward, bool windowChange = false) {
    qzNavigationKeyEvent event;
    event.SetDirection(forward);
    event.SetWindowChange(windowChange);
    event.SetEventObject(&container);
    return container.GetEventHandler()->ProcessEvent(event) ? Outcome::Consumed
                                                            : Outcome::ForDialogManager;
}

Outcome Press(qzWindow& button) {
    button.MSWCommand(BN_CLICKED, 0);
    return Outcome::Consumed;
}

Outcome HandleEnter(qzWindow& container, HWND focus, LRESULT wanted) {
    if (wanted & DLGC_WANTMESSAGE)
        return Outcome::ForFocus;
    // Enter presses the push button that has the focus (the dialog manager does not take an
    // owner-drawn one for a push button). From a check box or radio button it presses the
    // default item: the dialog manager would ask the container for a default id, which only a
    // dialog of its own class answers.
    const bool pushButton = (wanted & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ||
                            ((wanted & DLGC_BUTTON) && qz::IsOwnerDrawnButton(focus));
    if (pushButton) {
        qzWindow* button = qzFindWinFromHandle(focus);
        return button ? Press(*button) : Outcome::ForDialogManager;
    }

    qzWindow* defaultItem = container.GetDefaultItem();
    if (qz::IsButton(defaultItem) && defaultItem->IsEnabled())
        return Press(*defaultItem);
    const bool inEditField = wanted & DLGC_HASSETSEL;
    return inEditField && container.IsTopLevel() ? Navigate(container, true) : Outcome::ForFocus;
}

bool IsRadioButton(HWND hwnd) {
    return hwnd && (::SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON);
}

/// Whether the radio buttons that follow `first` up to `last` all belong to its group.
bool GroupRunsOn(HWND first, HWND last) {
    for (HWND hwnd = ::GetWindow(first, GW_HWNDNEXT); IsRadioButton(hwnd);
         hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        if (::GetWindowLongA(hwnd, GWL_STYLE) & WS_GROUP)
            return false;
        if (hwnd == last)
            return true;
    }
    return false;
}

bool AreInOneGroup(HWND one, HWND other) {
    return IsRadioButton(one) && IsRadioButton(other) && ::GetParent(one) == ::GetParent(other) &&
           (GroupRunsOn(one, other) || GroupRunsOn(other, one));
}

/// As in a dialog, an arrow key that moves the focus to another automatic radio button of the same
/// group chooses it. The walk goes on past the group, as Tab does, and a button reached from
/// outside is only given the focus, so that passing by does not change the choice.
void ChooseFocusedRadioButton(HWND before) {
    const HWND focus = ::GetFocus();
    if (focus == before || !AreInOneGroup(before, focus))
        return;
    const LONG type = ::GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTORADIOBUTTON && ::SendMessageA(focus, BM_GETCHECK, 0, 0) != BST_CHECKED)
        ::SendMessageA(focus, BM_CLICK, 0, 0);
}

Outcome NavigateByArrow(qzWindow& container, bool forward) {
    const HWND before = ::GetFocus();
    const Outcome outcome = Navigate(container, forward);
    if (outcome == Outcome::Consumed)
        ChooseFocusedRadioButton(before);
    return outcome;
}

Outcome HandleDialogKey(qzWindow& container, const MSG& msg) {
    const bool control = qz::IsKeyDown(VK_CONTROL);
    const bool shift = qz::IsKeyDown(VK_SHIFT);
    const LRESULT wanted = GetWantedKeys(msg);

    switch (msg.wParam) {
    case VK_TAB:
        if ((wanted & DLGC_WANTTAB) && !shift)
            return Outcome::ForDialogManager;
        return Navigate(container, !shift, control);
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((wanted & DLGC_WANTARROWS) || control)
            return Outcome::ForDialogManager;
        return NavigateByArrow(container, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
    case VK_RETURN: return HandleEnter(container, msg.hwnd, wanted);
    // The dialog manager would turn it into a Cancel command, even in a panel.
    case VK_ESCAPE: return Outcome::ForFocus;
    default: return Outcome::ForDialogManager;
    }
}

/// IsDialogMessage() never ends its search if it starts from a hidden or disabled window.
bool IsFocusReachable() {
    for (HWND hwnd = ::GetFocus(); hwnd; hwnd = ::GetParent(hwnd)) {
        if (!::IsWindowEnabled(hwnd) || !::IsWindowVisible(hwnd))
            return false;
        if (!(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return true;
}

/// Whether a container around the window, up to its top-level window, takes part in navigation.
bool HasOuterContainer(const qzWindow& window) {
    for (const qzWindow* outer = window.IsTopLevel() ? nullptr : window.GetParent(); outer;
         outer = outer->IsTopLevel() ? nullptr : outer->GetParent())
        if (outer->HasFlag(qzTAB_TRAVERSAL))
            return true;
    return false;
}

/// The dialog manager looks for a mnemonic among the children of the container that it is given
/// only, so the outermost container is to look, where the mnemonics of all the nested ones are.
bool IsLeftToOuterContainer(const qzWindow& window, const MSG& msg) {
    return (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) && HasOuterContainer(window);
}

} // namespace

bool qz::MoveDialogFocus(HWND container, WPARAM wParam, LPARAM lParam) {
    // The system's dialog procedure answers it itself, also for the default push button.
    if (::GetClassLongPtrA(container, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG))
        return false;
    const HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                       : ::GetNextDlgTabItem(container, ::GetFocus(), wParam != 0);
    if (!target || !::IsChild(container, target))
        return true;
    ::SetFocus(target);
    if (::GetFocus() == target && (::SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        ::SendMessageA(target, EM_SETSEL, 0, -1);
    return true;
}

bool qzWindow::MSWShouldPreProcessMessage(QZMSG*) {
    return true;
}

bool qzWindow::MSWTranslateMessage(QZMSG* msg) {
    return m_acceleratorTable.Translate(this, msg);
}

bool qzWindow::MSWProcessMessage(QZMSG* msg) {
    if (m_hWnd && HasFlag(qzTAB_TRAVERSAL)) {
        const qz::WindowWatch self(this);
        const Outcome outcome =
            msg->message == WM_KEYDOWN ? HandleDialogKey(*this, *msg) : Outcome::ForDialogManager;
        if (!self || outcome == Outcome::Consumed)
            return true;
        if (outcome == Outcome::ForFocus)
            return false;
        if (IsLeftToOuterContainer(*this, *msg))
            return false;
        if ((IsFocusReachable() && ::IsDialogMessageA(m_hWnd, msg)) || !self)
            return true;
    }

    if (m_tooltip && msg->message == WM_MOUSEMOVE)
        qzToolTip::RelayEvent(msg);
    return false;
}
