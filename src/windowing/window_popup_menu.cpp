// Showing a popup menu, and getting its command back to it.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>

#include <utility>

namespace {

/// One call of DoPopupMenu(). The handler of a command may show another menu, or delete this one.
struct PopupSession {
    explicit PopupSession(qzMenu* shown) : menu(shown), outer(std::exchange(innermost, this)) {}
    PopupSession(const PopupSession&) = delete;
    PopupSession& operator=(const PopupSession&) = delete;
    ~PopupSession() {
        innermost = outer;
        if (menu)
            menu->SetInvokingWindow(nullptr);
    }

    static inline PopupSession* innermost = nullptr;

    qzMenu* menu;
    PopupSession* outer;
    bool awaitsCommand = false;
};

/// TrackPopupMenu() only posts the command, by when the caller's menu may be gone.
void DispatchQueuedCommands() {
    MSG message;
    while (qzGetApp() && ::PeekMessageA(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return ::PostQuitMessage(0);
        qzGetApp()->DoMessage(&message);
    }
}

} // namespace

qzMenu* qz::TakeTrackedPopupMenu() {
    PopupSession* session = PopupSession::innermost;
    return session && std::exchange(session->awaitsCommand, false) ? session->menu : nullptr;
}

void qz::ForgetPopupMenu(const qzMenu* menu) {
    for (PopupSession* session = PopupSession::innermost; session; session = session->outer)
        if (session->menu == menu)
            session->menu = nullptr;
}

bool qzWindow::DoPopupMenu(qzMenu* menu, int x, int y) {
    if (!menu)
        return false;

    const qz::WindowWatch self(this);
    PopupSession session(menu);
    menu->SetInvokingWindow(this);
    menu->UpdateUI();
    if (!self || !session.menu)
        return true;

    ClientToScreen(&x, &y);
    session.awaitsCommand = true;
    ::TrackPopupMenu(menu->GetNativeMenu(), TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
    if (self)
        DispatchQueuedCommands();
    return true;
}
