// Bridge to the windowing layer: the user interface while a child process is awaited.

#include "system/execution.h"

#include <qz/system/thread.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_watch.h"

#include <optional>

namespace qz {
namespace {

/// With all its windows disabled the application would lose the activation for good, so one
/// enabled frame stays, far off the screen.
class ActivationKeeper {
public:
    ~ActivationKeeper() {
        if (m_watch && *m_watch)
            m_frame->Destroy();
    }

    void Show() {
        constexpr int kOffScreen = 32600;
        m_frame = new qzFrame(qzTheApp->GetTopWindow(), qzID_ANY, qzEmptyString,
                              qzPoint(kOffScreen, kOffScreen), qzSize(1, 1),
                              qzDEFAULT_FRAME_STYLE | qzFRAME_NO_TASKBAR);
        m_watch.emplace(m_frame);
        m_frame->Show();
    }

private:
    qzFrame* m_frame = nullptr;
    std::optional<WindowWatch> m_watch;
};

} // namespace

struct WaitingInterface::State {
    State() { keeper.Show(); }

    // The frame is shown after the others have been disabled, and goes after they are enabled.
    ActivationKeeper keeper;
    qzBusyCursor busy;
    qzWindowDisabler disabler;
};

WaitingInterface::WaitingInterface()
    : m_state(qzTheApp && qzThread::IsMain() ? std::make_unique<State>() : nullptr) {}

WaitingInterface::~WaitingInterface() = default;

void WaitingInterface::ProcessMessages() {
    if (m_state && qzYield())
        return;
    // Sent messages are still answered, or a child that broadcasts one would wait for us.
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

} // namespace qz
