#include <qz/windowing/event_loop.h>

#include <qz/core/app_base.h>
#include <qz/windowing/window.h>

#include "core/scoped_value.h"
#include "windowing/message_pump.h"

#include <optional>

class qzEventLoopImpl {
public:
    static void ProcessMessage(MSG* message) {
        if (!PreProcessMessage(message))
            qz::TranslateAndDispatch(message);
    }

    static bool PreProcessMessage(MSG* message) {
        qzWindow* const window = qzGetWindowFromHWND(message->hwnd);
        if (!window)
            return false;
        qz::RelayToToolTip(*window, message);
        return qz::OfferToAccelerators(window, message, false) ||
               qz::OfferToNavigation(window, message);
    }

    static bool SendIdleMessage() {
        qzIdleEvent event;
        return qzTheApp && qzTheApp->ProcessEvent(event) && event.MoreRequested();
    }

    int exitCode = 0;
    bool exitAsked = false;
    /// Set when the loop ended on a quit message that Exit() did not post.
    std::optional<int> foreignQuit;
};

namespace {

qz::MessagePump pump;

} // namespace

qzEventLoop* qzEventLoop::ms_activeLoop = nullptr;

int qzEventLoop::Run() {
    if (IsRunning())
        return -1;

    qzEventLoopImpl impl;
    const qz::ScopedValue running(m_impl, &impl);
    const qz::ScopedValue active(ms_activeLoop, this);
    // Run from an idle handler or a queued event, the loop needs idle time of its own, in which the
    // events queued meanwhile (a worker's answer that it waits for) are processed.
    const qz::ScopedValue idleAllowed(qz::inIdleProcessing, false);
    do {
        qzMutexGuiLeaveOrEnter();
        while (!Pending() && qzEventLoopImpl::SendIdleMessage()) {
        }
    } while (Dispatch());
    // The loops around this one, the main loop among them, are to end as well.
    if (impl.foreignQuit)
        ::PostQuitMessage(*impl.foreignQuit);
    return impl.exitCode;
}

void qzEventLoop::Exit(int exitCode) {
    if (!m_impl)
        return;
    m_impl->exitCode = exitCode;
    m_impl->exitAsked = true;
    ::PostQuitMessage(exitCode);
}

bool qzEventLoop::Pending() const {
    return pump.HasMessage();
}

bool qzEventLoop::Dispatch() {
    if (!IsRunning())
        return false;
    MSG message;
    const qz::MessagePump::Result result = pump.Pump(message, qzEventLoopImpl::ProcessMessage);
    if (result == qz::MessagePump::Result::Quit && !m_impl->exitAsked)
        m_impl->foreignQuit = static_cast<int>(message.wParam);
    return result == qz::MessagePump::Result::Handled;
}
