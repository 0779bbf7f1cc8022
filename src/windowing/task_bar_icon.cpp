#include <qz/windowing/task_bar_icon.h>

#include <qz/graphics/icon.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/menu.h>

#include "core/scoped_value.h"
#include "core/system_library.h"
#include "windowing/message_pump.h"

const qzEventType qzEVT_TASKBAR_MOVE = qzNewEventType();
const qzEventType qzEVT_TASKBAR_LEFT_DOWN = qzNewEventType();
const qzEventType qzEVT_TASKBAR_LEFT_UP = qzNewEventType();
const qzEventType qzEVT_TASKBAR_RIGHT_DOWN = qzNewEventType();
const qzEventType qzEVT_TASKBAR_RIGHT_UP = qzNewEventType();
const qzEventType qzEVT_TASKBAR_LEFT_DCLICK = qzNewEventType();
const qzEventType qzEVT_TASKBAR_RIGHT_DCLICK = qzNewEventType();

QZ_DYNAMIC_CLASS(qzTaskBarIcon, qzEvtHandler)

QZ_EVENT_TABLE(qzTaskBarIcon, qzEvtHandler, qzOn(qzEVT_TASKBAR_MOVE, &qzTaskBarIcon::OnMouseMove),
               qzOn(qzEVT_TASKBAR_LEFT_DOWN, &qzTaskBarIcon::OnLButtonDown),
               qzOn(qzEVT_TASKBAR_LEFT_UP, &qzTaskBarIcon::OnLButtonUp),
               qzOn(qzEVT_TASKBAR_RIGHT_DOWN, &qzTaskBarIcon::OnRButtonDown),
               qzOn(qzEVT_TASKBAR_RIGHT_UP, &qzTaskBarIcon::OnRButtonUp),
               qzOn(qzEVT_TASKBAR_LEFT_DCLICK, &qzTaskBarIcon::OnLButtonDClick),
               qzOn(qzEVT_TASKBAR_RIGHT_DCLICK, &qzTaskBarIcon::OnRButtonDClick))

qzTypedList<qzTaskBarIcon> qzTaskBarIcon::sm_taskBarIcons;
bool qzTaskBarIcon::sm_registeredClass = false;
QZUINT qzTaskBarIcon::sm_taskbarMsg = 0;

namespace {

constexpr char kWindowClass[] = "qzTaskBarWindowClass";
constexpr int kWindowSize = 10;
constexpr UINT kIconId = 99;
constexpr int kTooltipSize = 64;

LRESULT CALLBACK TaskBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    qzTaskBarIcon* icon = qzTaskBarIcon::FindObjectForHWND(window);
    return icon ? icon->WindowProc(window, message, wParam, lParam)
                : ::DefWindowProcA(window, message, wParam, lParam);
}

qzEventType EventTypeFor(LPARAM mouseMessage) {
    switch (mouseMessage) {
    case WM_MOUSEMOVE: return qzEVT_TASKBAR_MOVE;
    case WM_LBUTTONDOWN: return qzEVT_TASKBAR_LEFT_DOWN;
    case WM_LBUTTONUP: return qzEVT_TASKBAR_LEFT_UP;
    case WM_LBUTTONDBLCLK: return qzEVT_TASKBAR_LEFT_DCLICK;
    case WM_RBUTTONDOWN: return qzEVT_TASKBAR_RIGHT_DOWN;
    case WM_RBUTTONUP: return qzEVT_TASKBAR_RIGHT_UP;
    case WM_RBUTTONDBLCLK: return qzEVT_TASKBAR_RIGHT_DCLICK;
    default: return qzEVT_NULL;
    }
}

NOTIFYICONDATAA IconRecord(HWND window, UINT callbackMessage) {
    NOTIFYICONDATAA record = {};
    record.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record.hWnd = window;
    record.uID = kIconId;
    record.uFlags = NIF_MESSAGE;
    record.uCallbackMessage = callbackMessage;
    return record;
}

NOTIFYICONDATAA IconRecord(HWND window, UINT callbackMessage, const qzIcon& icon,
                           const qzString& tooltip) {
    NOTIFYICONDATAA record = IconRecord(window, callbackMessage);
    record.hIcon = icon.GetHICON();
    ::lstrcpynA(record.szTip, tooltip, kTooltipSize);
    record.uFlags |= (record.hIcon ? NIF_ICON : 0) | (tooltip.IsEmpty() ? 0 : NIF_TIP);
    return record;
}

/// Sent to every top-level window when the task bar has been made anew, without the icons that
/// the one before showed.
UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageA("TaskbarCreated");
    return message;
}

/// A program that runs with more rights than the shell, as one started as administrator, hears
/// from the shell only the messages that it lets through.
void HearWhenTheTaskBarIsMadeAnew(HWND window) {
    using Filter = BOOL WINAPI(HWND, UINT, DWORD, CHANGEFILTERSTRUCT*);
    Filter* filter = nullptr;
    if (window &&
        qz::FindExport(::GetModuleHandleA("user32.dll"), "ChangeWindowMessageFilterEx", filter))
        filter(window, TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

} // namespace

qzTaskBarIcon::qzTaskBarIcon() {
    AddObject(this);
    if (RegisterWindowClass())
        m_hWnd = CreateTaskBarWindow();
    HearWhenTheTaskBarIsMadeAnew(m_hWnd);
}

qzTaskBarIcon::~qzTaskBarIcon() {
    RemoveObject(this);
    RemoveIcon();
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

bool qzTaskBarIcon::SetIcon(const qzIcon& icon, const qzString& tooltip) {
    if (!IsOk())
        return false;
    // Kept whether the shell takes it or not: a task bar that is not there yet, as while the
    // user logs on, or that is made anew, gets it when it says so. A change leaves the shell what
    // it leaves out; a record to add starts afresh.
    m_iconWanted = true;
    if (!m_iconAdded) {
        m_icon.reset();
        m_tooltip.Empty();
    }
    if (icon.GetHICON())
        m_icon = std::make_unique<qzIcon>(icon);
    if (!tooltip.IsEmpty())
        m_tooltip = tooltip;

    NOTIFYICONDATAA record = IconRecord(m_hWnd, sm_taskbarMsg, icon, tooltip);
    const bool done = ::Shell_NotifyIconA(m_iconAdded ? NIM_MODIFY : NIM_ADD, &record);
    m_iconAdded = m_iconAdded || done;
    return done;
}

bool qzTaskBarIcon::AddAgain() {
    const qzIcon none;
    NOTIFYICONDATAA record = IconRecord(m_hWnd, sm_taskbarMsg, m_icon ? *m_icon : none, m_tooltip);
    // A task bar that says it was made anew may still show the icon, as after a change of the
    // screen's scale, and then refuses to add it twice.
    return ::Shell_NotifyIconA(NIM_ADD, &record) || ::Shell_NotifyIconA(NIM_MODIFY, &record);
}

bool qzTaskBarIcon::RemoveIcon() {
    m_iconWanted = false;
    m_icon.reset();
    m_tooltip.Empty();
    if (!std::exchange(m_iconAdded, false))
        return false;
    NOTIFYICONDATAA record = IconRecord(m_hWnd, sm_taskbarMsg);
    return ::Shell_NotifyIconA(NIM_DELETE, &record);
}

bool qzTaskBarIcon::PopupMenu(qzMenu* menu) {
    static bool showing = false;
    if (showing)
        return false;
    const qz::ScopedValue guard(showing, true);

    // A menu needs a window. This one is never shown and must not keep the application running.
    qzFrame frame(nullptr, qzID_ANY, qzEmptyString, qzGetMousePosition(), qzDefaultSize, 0);
    qzTopLevelWindows.DeleteObject(&frame);

    // An Exit command may well delete the icon. It then unlinks itself from behind this handler,
    // whereas the frame's first handler would be left dangling.
    qzEvtHandler front;
    frame.PushEventHandler(this);
    frame.PushEventHandler(&front);

    menu->UpdateUI();
    // Only the menu of a foreground window closes when the user clicks elsewhere, and only the
    // posted message keeps the next one from closing at once.
    ::SetForegroundWindow(frame.GetHandle());
    const bool shown = frame.PopupMenu(menu, 0, 0);
    ::PostMessageA(frame.GetHandle(), WM_NULL, 0, 0);

    while (frame.GetEventHandler() != &frame)
        frame.PopEventHandler();
    return shown;
}

qzTaskBarIcon* qzTaskBarIcon::FindObjectForHWND(QZHWND window) {
    for (qzTaskBarIcon* icon : sm_taskBarIcons) {
        if (icon->m_hWnd == window)
            return icon;
    }
    return nullptr;
}

QZLRESULT qzTaskBarIcon::WindowProc(QZHWND window, QZUINT message, QZWPARAM wParam,
                                    QZLPARAM lParam) {
    if (message == TaskbarCreatedMessage() && message != 0) {
        if (m_iconWanted)
            m_iconAdded = AddAgain();
        return 0;
    }
    if (message != sm_taskbarMsg)
        return ::DefWindowProcA(window, message, wParam, lParam);
    if (const qzEventType type = EventTypeFor(lParam); type != qzEVT_NULL) {
        qzTaskBarIconEvent event(type, this);
        ProcessEvent(event);
    }
    return 0;
}

void qzTaskBarIcon::AddObject(qzTaskBarIcon* icon) {
    sm_taskBarIcons.Append(icon);
    ++qz::taskBarIcons;
}

void qzTaskBarIcon::RemoveObject(qzTaskBarIcon* icon) {
    if (sm_taskBarIcons.DeleteObject(icon))
        --qz::taskBarIcons;
}

bool qzTaskBarIcon::RegisterWindowClass() {
    if (sm_registeredClass)
        return true;
    sm_taskbarMsg = ::RegisterWindowMessageA("qzTaskBarIconMessage");
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = TaskBarWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    sm_registeredClass = ::RegisterClassA(&windowClass) != 0;
    return sm_registeredClass;
}

QZHWND qzTaskBarIcon::CreateTaskBarWindow() {
    return ::CreateWindowExA(0, kWindowClass, "qzTaskBarWindow", 0, 0, 0, kWindowSize, kWindowSize,
                             nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}
