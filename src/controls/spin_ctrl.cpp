/*
 * Joins a native edit field, the buddy, to the arrows of qzSpinButton so that the two act as one
 * control. The arrows write their position into the field, and the value is read back from its
 * text, so typed numbers count as well. The field's window procedure is replaced by one that finds
 * the control through the window's user data and passes focus and key messages to it, where they
 * become its events. Position, size, visibility and focus are handled for both windows together,
 * and a list of live controls lets a field's handle be traced back to its owner.
 */
#include <qz/controls/spin_ctrl.h>

#include "controls/control_support.h"

#include <qz/core/key_codes.h>
#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

QZ_DYNAMIC_CLASS(qzSpinCtrl, qzControl)

QZ_EVENT_TABLE(qzSpinCtrl, qzControl, qzOn(qzEVT_CHAR, &qzSpinCtrl::OnChar),
               qzOn(qzEVT_SET_FOCUS, &qzSpinCtrl::OnSetFocus),
               qzOn(qzEVT_SCROLL_THUMBTRACK, &qzSpinCtrl::OnSpinChange))

qzArraySpins qzSpinCtrl::ms_allSpins;

namespace {

constexpr int kDefaultTextWidth = 100;
constexpr int kGap = 1;

/// The messages of the edit field that become events of the spin control.
bool ConcernsControl(UINT message, WPARAM wParam, HWND arrows) {
    // For WM_SETFOCUS wParam is the window that loses the focus. Coming from the arrows, the focus
    // has not left the control, so nothing is reported.
    if (message == WM_SETFOCUS)
        return reinterpret_cast<HWND>(wParam) != arrows;
    // The range takes in WM_KEYDOWN, WM_KEYUP, WM_CHAR and WM_DEADCHAR, but not the system key
    // messages.
    return message == WM_KILLFOCUS || (message >= WM_KEYDOWN && message <= WM_DEADCHAR);
}

qzSpinCtrl* ControlOf(HWND buddy) {
    return reinterpret_cast<qzSpinCtrl*>(::GetWindowLongPtrA(buddy, GWLP_USERDATA));
}

} // namespace

qzSpinCtrl::qzSpinCtrl() = default;

qzSpinCtrl::qzSpinCtrl(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                       const qzSize& size, long style, int min, int max, int initial,
                       const qzString& name) {
    Create(parent, id, value, pos, size, style, min, max, initial, name);
}

qzSpinCtrl::~qzSpinCtrl() {
    m_isBeingDeleted = true;
    ms_allSpins.Remove(this);
    if (ms_allSpins.IsEmpty())
        ms_allSpins.Clear();
    // Destroying the field sends it messages that pass through SpinBuddySubclassProc, so it is
    // done here, while the object and m_buddyProc still exist.
    if (m_buddy) {
        MSWRemovePart(m_buddy);
        ::DestroyWindow(m_buddy);
    }
}

bool qzSpinCtrl::Create(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                        const qzSize& size, long style, int min, int max, int initial,
                        const qzString& name) {
    style = qz::WithDefaultBorder(style | qzSPIN_VERTICAL, qzSUNKEN_BORDER);
    // CreateBuddy takes its style from m_windowStyle, so this has to come first.
    SetWindowStyleFlag(style);
    // The edit field comes first in the tab order.
    if (!parent || !CreateBuddy(*parent) ||
        !qzSpinButton::Create(parent, id, qzDefaultPosition, qzDefaultSize, style, name))
        return false;

    ::SetWindowLongPtrA(m_buddy, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The user data is set before the procedure is exchanged, because the new one answers 0 to
    // every message while it finds no control there.
    m_buddyProc = qz::ExchangeProcedure(m_buddy, SpinBuddySubclassProc);
    InheritAttributes();
    SetSize(pos.x, pos.y, size.width < 1 ? DoGetBestSize().width : size.width,
            size.height < 1 ? qz::GetFieldHeight(*this) : size.height);

    // Once the field is the buddy, the arrows write each position into it, so it shows the initial
    // value. A text that is not empty then replaces that number.
    qz::SendTo(m_hWnd, UDM_SETBUDDY, m_buddy);
    SetRange(min, max);
    SetValue(initial);
    if (!value.IsEmpty())
        SetValue(value);

    // Only now do the notifications of the edit field become events.
    MSWAddPart(m_buddy);
    ms_allSpins.Add(this);
    return true;
}

bool qzSpinCtrl::CreateBuddy(const qzWindow& parent) {
    QZDWORD exStyle = 0;
    const QZDWORD msStyle = MSWGetStyle(m_windowStyle, &exStyle) | WS_TABSTOP;
    // Created without a size; SetSize in Create places it together with the arrows.
    m_buddy = ::CreateWindowExA(
        exStyle, "EDIT", nullptr, IsShown() ? msStyle : msStyle & ~WS_VISIBLE, 0, 0, 0, 0,
        parent.GetHWND(), reinterpret_cast<HMENU>(INT_PTR{qzID_ANY}), qzGetInstance(), nullptr);
    return m_buddy != nullptr;
}

QZLRESULT __stdcall qzSpinCtrl::SpinBuddySubclassProc(QZHWND buddy, QZUINT message, QZWPARAM wParam,
                                                      QZLPARAM lParam) {
    qzSpinCtrl* control = ControlOf(buddy);
    if (!control)
        return 0;
    qz::WaitForClipboardIfOpening(message, wParam);
    // Without the arrow keys, a dialog would move the focus instead of the caret or the value.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (ConcernsControl(message, wParam, control->GetHWND())) {
        control->MSWWindowProc(message, wParam, lParam);
        // A handler may have destroyed the control and its field with it. The lookup then no
        // longer yields this control, and reading m_buddyProc from it would be reading freed
        // memory.
        if (ControlOf(buddy) != control)
            return 0;
    }
    return ::CallWindowProcA(control->m_buddyProc, buddy, message, wParam, lParam);
}

qzSpinCtrl* qzSpinCtrl::GetSpinForTextCtrl(QZHWND hwnd) {
    // The user data of a window that is not such a field may hold anything, so the pointer is only
    // compared with the live controls and never followed.
    qzSpinCtrl* control = ControlOf(hwnd);
    return ms_allSpins.Index(control) == qzNOT_FOUND ? nullptr : control;
}

int qzSpinCtrl::GetValue() const {
    const qzString text = qzGetWindowText(m_buddy);
    char* end = nullptr;
    // Read wide enough that a number too long for an int stops at its end of the range rather
    // than wrapping round to a small one.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Text that does not begin with a number, empty text included, gives INT_MIN. Otherwise the
    // leading number counts: 12abc gives 12, and 3000000000 gives INT_MAX.
    if (end == text.c_str())
        return INT_MIN;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

void qzSpinCtrl::SetValue(const qzString& text) {
    ::SetWindowTextA(m_buddy, text.c_str());
}

void qzSpinCtrl::SetSelection(long from, long to) {
    // The pair -1, -1 stands for the whole text, which EM_SETSEL expects as 0, -1; a start of -1
    // would remove the selection instead.
    qz::SendTo(m_buddy, EM_SETSEL, from == -1 && to == -1 ? 0 : from, to);
}

// The text field goes first when the control comes back and last when it goes, so that the
// keyboard finds it there either way. (The base disables it after the arrows.)
bool qzSpinCtrl::Show(bool show) {
    // Copied because a handler run by the base class may destroy the control, after which the
    // member could not be read.
    const HWND buddy = m_buddy;
    if (show && !IsShown())
        ::ShowWindow(buddy, SW_SHOW);
    if (!qzSpinButton::Show(show))
        return false;
    if (!show)
        ::ShowWindow(buddy, SW_HIDE);
    return true;
}

bool qzSpinCtrl::Enable(bool enable) {
    if (enable && !IsEnabled())
        ::EnableWindow(m_buddy, TRUE);
    return qzSpinButton::Enable(enable);
}

void qzSpinCtrl::SetFocus() {
    if (m_buddy)
        ::SetFocus(m_buddy);
}

bool qzSpinCtrl::MSWPartCommand(QZUINT code, QZWORD id) {
    return ProcessTextCommand(static_cast<QZWORD>(code), id);
}

bool qzSpinCtrl::ProcessTextCommand(QZWORD code, QZWORD) {
    // Comes both from typing and from the arrows writing their number. While the field is empty
    // the event carries INT_MIN beside the empty text.
    if (code == EN_CHANGE)
        return SendValueEvent(qzEVT_COMMAND_TEXT_UPDATED, GetValue(), qzGetWindowText(m_buddy));
    if (code != EN_SETFOCUS && code != EN_KILLFOCUS)
        return false;
    qzFocusEvent event(code == EN_SETFOCUS ? qzEVT_SET_FOCUS : qzEVT_KILL_FOCUS, GetId());
    return SendOwnEvent(event);
}

bool qzSpinCtrl::SendEnterEvent() {
    qzCommandEvent event(qzEVT_COMMAND_TEXT_ENTER, GetId());
    InitCommandEvent(event);
    event.SetString(qzGetWindowText(m_buddy));
    event.SetInt(GetValue());
    return ProcessCommand(event);
}

void qzSpinCtrl::OnChar(qzKeyEvent& event) {
    const qz::WindowWatch self(this);
    const int key = event.GetKeyCode();
    const bool consumed = (key == qzKEY_TAB && qz::NavigateByTab(*this, event)) ||
                          (key == qzKEY_RETURN && SendEnterEvent());
    // The key goes on to default handling only if nobody used it and the control outlived the
    // handlers.
    event.Skip(self && !consumed);
}

void qzSpinCtrl::OnSetFocus(qzFocusEvent& event) {
    // Hands focus that reaches the arrows on to the text field. If the field already has it,
    // Windows sends no new focus message, so this does not loop.
    SetFocus();
    event.Skip();
}

void qzSpinCtrl::OnSpinChange(qzSpinEvent& event) {
    // The position was read from the arrows by qzSpinButton::MSWOnScroll and has its full width.
    SendValueEvent(qzEVT_COMMAND_SPINCTRL_UPDATED, event.GetPosition());
}

void qzSpinCtrl::DoGetPosition(int* x, int* y) const {
    qz::StorePosition(qz::GetCompositeRect(*this, {m_buddy}), x, y);
}

void qzSpinCtrl::DoGetSize(int* width, int* height) const {
    qz::StoreSize(qz::GetCompositeRect(*this, {m_buddy}), width, height);
}

qzSize qzSpinCtrl::DoGetBestSize() const {
    const qzSize arrows = qzSpinButton::DoGetBestSize();
    return qzSize(kDefaultTextWidth + kGap + arrows.width,
                  std::max(arrows.height, qz::GetFieldHeight(*this)));
}

void qzSpinCtrl::DoMoveWindow(int x, int y, int width, int height) {
    width = std::max(width, 0);
    // The base class is named because this class's own best size includes the text. With arrows 17
    // wide, a width of 118 gives a field of 100, a gap of 1 and the arrows at 101. In a width of
    // 10 the arrows take all 10 and the field has none.
    const int arrowsWidth = std::min(qzSpinButton::DoGetBestSize().width, width);
    ::MoveWindow(m_buddy, x, y, std::max(width - arrowsWidth - kGap, 0), height, TRUE);
    qzSpinButton::DoMoveWindow(x + width - arrowsWidth, y, arrowsWidth, height);
}
