// Mouse, cursor and joystick events.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

#include <windowsx.h>

#include <qz/core/win32_names.h>

namespace {

constexpr UINT kDefaultWheelLines = 3;

qzEventType EventTypeOfJoystickMessage(UINT message) {
    switch (message) {
    case MM_JOY1MOVE:
    case MM_JOY2MOVE: return qzEVT_JOY_MOVE;
    case MM_JOY1ZMOVE:
    case MM_JOY2ZMOVE: return qzEVT_JOY_ZMOVE;
    case MM_JOY1BUTTONDOWN:
    case MM_JOY2BUTTONDOWN: return qzEVT_JOY_BUTTON_DOWN;
    case MM_JOY1BUTTONUP:
    case MM_JOY2BUTTONUP: return qzEVT_JOY_BUTTON_UP;
    default: return qzEVT_NULL;
    }
}

int JoystickOf(UINT message) {
    const bool first = message == MM_JOY1MOVE || message == MM_JOY1ZMOVE ||
                       message == MM_JOY1BUTTONDOWN || message == MM_JOY1BUTTONUP;
    return first ? qzJOYSTICK1 : qzJOYSTICK2;
}

int ChangedJoystickButton(UINT flags) {
    if (flags & JOY_BUTTON4CHG)
        return qzJOY_BUTTON4;
    if (flags & JOY_BUTTON3CHG)
        return qzJOY_BUTTON3;
    if (flags & JOY_BUTTON2CHG)
        return qzJOY_BUTTON2;
    return flags & JOY_BUTTON1CHG ? qzJOY_BUTTON1 : 0;
}

int ReadWheelLines() {
    UINT lines = 0;
    const bool known = ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(known ? lines : kDefaultWheelLines);
}

UINT GetButtonFlags() {
    return (qz::IsKeyDown(VK_LBUTTON) ? MK_LBUTTON : 0) |
           (qz::IsKeyDown(VK_MBUTTON) ? MK_MBUTTON : 0) |
           (qz::IsKeyDown(VK_RBUTTON) ? MK_RBUTTON : 0);
}

/// Static controls let clicks fall through to their parent, which hands them back.
qzWindow* FindClickedChild(HWND parent, POINT point) {
    HWND child = ::ChildWindowFromPointEx(
        parent, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (!child || child == parent)
        child = ::ChildWindowFromPoint(parent, point);
    const bool usable = child != parent && ::IsWindowVisible(child) && ::IsWindowEnabled(child);
    return usable ? qzFindWinFromHandle(child) : nullptr;
}

/// A child asks its parents first, so what the outermost window chooses holds for all.
HCURSOR ChooseOutermostCursor(HCURSOR own) {
    if (qzIsBusy())
        return qzGetCurrentBusyCursor();
    const qzCursor* global = qzGetGlobalCursor();
    return !own && global ? global->GetHCURSOR() : own;
}

/// The parent of a child window; GetParent() would also give the owner of a popup, which does
/// not contain it.
HWND NativeParentOf(HWND hwnd) {
    return (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr;
}

} // namespace

qzEventType qz::EventTypeOfMouseMessage(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE: return qzEVT_MOTION;
    case WM_LBUTTONDOWN: return qzEVT_LEFT_DOWN;
    case WM_LBUTTONUP: return qzEVT_LEFT_UP;
    case WM_LBUTTONDBLCLK: return qzEVT_LEFT_DCLICK;
    case WM_RBUTTONDOWN: return qzEVT_RIGHT_DOWN;
    case WM_RBUTTONUP: return qzEVT_RIGHT_UP;
    case WM_RBUTTONDBLCLK: return qzEVT_RIGHT_DCLICK;
    case WM_MBUTTONDOWN: return qzEVT_MIDDLE_DOWN;
    case WM_MBUTTONUP: return qzEVT_MIDDLE_UP;
    case WM_MBUTTONDBLCLK: return qzEVT_MIDDLE_DCLICK;
    default: return qzEVT_NULL;
    }
}

void qzWindow::InitMouseEvent(qzMouseEvent& event, int x, int y, QZUINT flags) {
    event.SetPosition(qzPoint(x, y) - GetClientAreaOrigin());
    event.SetShiftDown(flags & MK_SHIFT);
    event.SetControlDown(flags & MK_CONTROL);
    event.SetAltDown(qz::IsKeyDown(VK_MENU));
    event.SetMetaDown(false);
    event.SetLeftDown(flags & MK_LBUTTON);
    event.SetMiddleDown(flags & MK_MBUTTON);
    event.SetRightDown(flags & MK_RBUTTON);
    event.SetTimestamp(qzApp::GetCurrentMessageTime());
    event.SetEventObject(this);
    event.SetId(GetId());
}

bool qzWindow::SendMouseEvent(qzEventType type, const qzPoint& position, QZUINT flags) {
    qzMouseEvent event(type);
    InitMouseEvent(event, position.x, position.y, flags);
    return SendOwnEvent(event);
}

bool qzWindow::HandleMouseEvent(QZUINT message, int x, int y, QZUINT flags) {
    const qzEventType type = qz::EventTypeOfMouseMessage(message);
    return type != qzEVT_NULL && SendMouseEvent(type, qzPoint(x, y), flags);
}

bool qzWindow::HandleButtonMessage(QZUINT message, int x, int y, QZUINT flags) {
    if (HasCapture())
        return HandleMouseEvent(message, x, y, flags);

    POINT point = {x, y};
    qzWindow* child = FindClickedChild(m_hWnd, point);
    if (child)
        ::MapWindowPoints(m_hWnd, child->GetHWND(), &point, 1);

    // Native controls take the focus by themselves.
    const qz::WindowWatch target(child ? child : this);
    if (message == WM_LBUTTONDOWN && !target->MSWGetOldWndProc() && target->AcceptsFocus())
        target->SetFocus();
    return !target || target->HandleMouseEvent(message, point.x, point.y, flags);
}

bool qzWindow::IsMouseInWindow() const {
    const qzPoint mouse = qzGetMousePosition();
    for (HWND hwnd = ::WindowFromPoint({mouse.x, mouse.y}); hwnd; hwnd = NativeParentOf(hwnd))
        if (hwnd == m_hWnd)
            return true;
    return false;
}

bool qzWindow::HandleMouseMove(int x, int y, QZUINT flags) {
    const qz::WindowWatch self(this);
    // With the capture, the window also hears of moves elsewhere.
    if (!m_mouseInWindow && (!HasCapture() || IsMouseInWindow())) {
        m_mouseInWindow = true;
        SendMouseEvent(qzEVT_ENTER_WINDOW, qzPoint(x, y), flags);
    }
    return !self || HandleMouseEvent(WM_MOUSEMOVE, x, y, flags);
}

void qzWindow::NoticeMouseLeaving() {
    if (m_mouseInWindow && !IsMouseInWindow()) {
        m_mouseInWindow = false;
        SendMouseEvent(qzEVT_LEAVE_WINDOW, qz::GetMouseOffset(m_hWnd),
                       qz::GetModifierFlags() | GetButtonFlags());
    }
}

void qzWindow::OnIdle(qzIdleEvent&) {
    const qz::WindowWatch self(this);
    NoticeMouseLeaving();
    if (self)
        UpdateWindowUI();
}

bool qzWindow::HandleMouseWheel(QZWPARAM wParam, QZLPARAM lParam) {
    static const int linesPerAction = ReadWheelLines();
    qzMouseEvent event(qzEVT_MOUSEWHEEL);
    InitMouseEvent(event, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), LOWORD(wParam));
    event.SetWheelRotation(GET_WHEEL_DELTA_WPARAM(wParam));
    event.SetWheelDelta(WHEEL_DELTA);
    event.SetLinesPerAction(linesPerAction);
    return SendOwnEvent(event);
}

bool qzWindow::HandleCaptureChanged(QZHWND gainer) {
    qzMouseCaptureChangedEvent event(GetId(), qzFindWinFromHandle(gainer));
    return SendOwnEvent(event);
}

bool qzWindow::HandleSetCursor(QZHWND window, short hitTest, int mouseMessage) {
    if (hitTest == HTERROR && qzIsBusy() && qzGetCurrentBusyCursor()) {
        // Over a window that is disabled, as the windows of a busy program often are, the system
        // would show the arrow, and the program would look ready for the user. What the system
        // does there besides, as its answer to a click, still happens.
        MSWDefWindowProc(WM_SETCURSOR, reinterpret_cast<QZWPARAM>(window),
                         MAKELPARAM(hitTest, mouseMessage));
        ::SetCursor(qzGetCurrentBusyCursor());
        return true;
    }
    if (hitTest != HTCLIENT)
        return false;
    // The text field of a spin control asks its native parent first.
    qzWindow* owner = qz::FindOwnerOfPart(window);
    if (owner && owner != this && owner->GetCursor().Ok())
        return owner->HandleSetCursor(window, hitTest, mouseMessage);

    const qz::WindowWatch self(this);
    const qzPoint mouse = ScreenToClient(qzGetMousePosition());
    qzSetCursorEvent event(mouse.x, mouse.y);
    const bool processed = GetEventHandler()->ProcessEvent(event);
    if (!self)
        return true;

    HCURSOR cursor = (processed ? event.GetCursor() : m_cursor).GetHCURSOR();
    if (!m_parent && !(processed && cursor))
        cursor = ChooseOutermostCursor(cursor);
    if (cursor)
        ::SetCursor(cursor);
    return cursor != nullptr;
}

bool qzWindow::HandleJoystickEvent(QZUINT message, int x, int y, QZUINT flags) {
    const qzEventType type = EventTypeOfJoystickMessage(message);
    if (type == qzEVT_NULL)
        return false;

    const int buttons = flags & (JOY_BUTTON1 | JOY_BUTTON2 | JOY_BUTTON3 | JOY_BUTTON4);
    qzJoystickEvent event(type, buttons, JoystickOf(message), ChangedJoystickButton(flags));
    event.SetPosition(qzPoint(x, y));
    if (type == qzEVT_JOY_ZMOVE)
        event.SetZPosition(x);
    return SendOwnEvent(event);
}
