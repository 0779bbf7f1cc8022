#include <qz/help/context_help.h>

#include <qz/graphics/cursor.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/events.h>

#include "windowing/object_watch.h"
#include "windowing/window_watch.h"

QZ_DYNAMIC_CLASS(qzContextHelp, qzObject)
QZ_ABSTRACT_CLASS(qzContextHelpButton, qzBitmapButton)

QZ_EVENT_TABLE(qzContextHelpButton, qzBitmapButton,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CONTEXT_HELP,
                    &qzContextHelpButton::OnContextHelp))

namespace {

/// The longest pause between two rounds of idle processing, in milliseconds.
constexpr DWORD kIdlePause = 10;

// clang-format off
const char* const kQuestionMark[] = {
    "12 11 2 1",
    ". c None",
    "# c #000000",
    "............",
    "....####....",
    "...##..##...",
    "...##..##...",
    "......##....",
    ".....##.....",
    ".....##.....",
    "............",
    ".....##.....",
    ".....##.....",
    "............",
};
// clang-format on

/// Keys go to the control with the focus, where the handler on its parent would not see them.
bool TakeKeyPress() {
    MSG message;
    return ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_KEYDOWN &&
           ::PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
}

bool IsGroupBox(HWND hwnd) {
    char name[16] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    return ::lstrcmpiA(name, "Button") == 0 &&
           (::GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

/// The shown child of `parent` that lies under the screen point, disabled or not; a group box
/// only where no other child is there.
HWND ChildAt(HWND parent, POINT point) {
    HWND box = nullptr;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        if (!::IsWindowVisible(child) || !::GetWindowRect(child, &rect) ||
            !::PtInRect(&rect, point))
            continue;
        if (!IsGroupBox(child))
            return child;
        box = box ? box : child;
    }
    return box;
}

/// The library window under the pointer. Windows' own look-up passes over disabled windows and
/// labels, which the user asks about as much as any other control.
qzWindow* FindWindowUnderPointer(qzPoint& point) {
    point = qzGetMousePosition();
    const POINT screen = {point.x, point.y};
    HWND hwnd = ::WindowFromPoint(screen);
    for (HWND child = hwnd; child; child = ChildAt(hwnd, screen))
        hwnd = child;
    for (; hwnd; hwnd = ::GetParent(hwnd))
        if (qzWindow* window = qzFindWinFromHandle(hwnd))
            return window;
    return nullptr;
}

} // namespace

/// Stands in front of the window for as long as the mode runs. In front of the top-level window
/// around it, it only takes the keys that the library's keyboard hook gives that window first:
/// Escape and Enter end the mode there instead of closing a dialog.
class qzContextHelpEvtHandler : public qzEvtHandler {
public:
    qzContextHelpEvtHandler(qzContextHelp* help, const qzWindow* window, bool keysOnly = false)
        : m_help(help), m_window(window), m_keysOnly(keysOnly) {}

    bool ProcessEvent(qzEvent& event) override {
        const qzEventType type = event.GetEventType();
        if (m_keysOnly) {
            if (type != qzEVT_CHAR_HOOK)
                return GetNextHandler() && GetNextHandler()->ProcessEvent(event);
            if (m_help)
                m_help->EndContextHelp();
            return true;
        }
        if (type == qzEVT_PAINT || type == qzEVT_ERASE_BACKGROUND) {
            event.Skip();
            return qzEvtHandler::ProcessEvent(event);
        }
        if (!m_help)
            return true;
        if (type == qzEVT_LEFT_DOWN)
            m_help->m_clicked = true;
        if (type == qzEVT_LEFT_DOWN || type == qzEVT_CHAR || type == qzEVT_KEY_DOWN ||
            type == qzEVT_CHAR_HOOK || type == qzEVT_ACTIVATE ||
            type == qzEVT_MOUSE_CAPTURE_CHANGED ||
            (type == qzEVT_DESTROY && event.GetEventObject() == m_window))
            m_help->EndContextHelp();
        return true;
    }

private:
    const qz::ObjectWatch<qzContextHelp> m_help;
    const qzWindow* m_window;
    bool m_keysOnly;
};

qzContextHelp::qzContextHelp(qzWindow* window, bool beginHelp) {
    if (beginHelp)
        BeginContextHelp(window);
}

qzContextHelp::~qzContextHelp() {
    qz::ObjectWatch<qzContextHelp>::Forget(this);
    EndContextHelp();
}

bool qzContextHelp::BeginContextHelp(qzWindow* window) {
    if (!window && qzTheApp)
        window = qzTheApp->GetTopWindow();
    if (!window)
        return false;

    const qz::WindowWatch alive(window);
    const qz::ObjectWatch<qzContextHelp> self(this);
    const qzCursor oldCursor = window->GetCursor();
    window->SetCursor(qzCursor(qzCURSOR_HELP));
    m_clicked = false;
    qzContextHelpEvtHandler handler(this, window);
    window->PushEventHandler(&handler);
    qzWindow* const top = qzGetTopLevelParent(window);
    const qz::WindowWatch topAlive(top != window ? top : nullptr);
    qzContextHelpEvtHandler keys(this, window, true);
    if (topAlive)
        top->PushEventHandler(&keys);
    window->CaptureMouse();

    EventLoop();
    if (topAlive)
        top->RemoveEventHandler(&keys);
    if (!alive)
        return true;

    window->ReleaseMouse();
    window->RemoveEventHandler(&handler);
    window->SetCursor(oldCursor);
    if (!self) // a handler deleted this, which ends the mode
        return true;

    qzPoint point;
    if (qzWindow* const clicked = m_clicked ? FindWindowUnderPointer(point) : nullptr)
        DispatchEvent(clicked, point);
    return true;
}

bool qzContextHelp::EndContextHelp() {
    m_inHelp = false;
    return true;
}

bool qzContextHelp::EventLoop() {
    const qz::ObjectWatch<qzContextHelp> self(this);
    const auto inHelp = [&] { return self && m_inHelp; };
    m_inHelp = true;
    while (inHelp()) {
        if (!qzTheApp->Pending()) {
            if (!qzTheApp->ProcessIdle() && inHelp())
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdlePause, QS_ALLINPUT);
        } else if (TakeKeyPress()) {
            EndContextHelp();
        } else {
            qzTheApp->Dispatch();
        }
    }
    return true;
}

bool qzContextHelp::DispatchEvent(qzWindow* window, const qzPoint& point) {
    const qz::WindowWatch alive(window);
    for (qz::WindowWatch subject(window); subject && alive;) {
        qzHelpEvent event(qzEVT_HELP, subject->GetId(), point);
        event.SetEventObject(this);
        subject.Reset(subject->GetParent());
        if (window->GetEventHandler()->ProcessEvent(event))
            return true;
    }
    return false;
}

qzContextHelpButton::qzContextHelpButton(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                                         const qzSize& size, long style)
    : qzBitmapButton(parent, id, qzBitmap(kQuestionMark), pos, size, style) {}

void qzContextHelpButton::OnContextHelp(qzCommandEvent&) {
    qzContextHelp help(GetParent());
}
