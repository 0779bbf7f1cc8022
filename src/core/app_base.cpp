/*
 * Publishes the application object through the global qzTheApp and supplies default steps of its
 * life. The constructor sets that pointer, and OnRun settles the exit choice before it enters the
 * main loop. SetActive turns a change of activation into an event, and CheckBuildOptions compares
 * the program's build with the library's.
 */
#include <qz/core/app_base.h>

#include <qz/core/log.h>
#include <qz/core/message_output.h>

#include "core/pending_handlers.h"

qzAppBase* qzTheApp = nullptr;
qzAppInitializerFunction qzAppBase::m_appInitFn = nullptr;

namespace {

const char* DescribeBuild(const qzBuildOptions& options) {
    return options.debug ? "debug" : "no debug";
}

} // namespace

qzAppBase::qzAppBase() {
    qzTheApp = this;
}

int qzAppBase::OnRun() {
    // Later becomes Yes only when the loop is about to run; a choice already made is kept.
    if (m_exitOnFrameDelete == ExitChoice::Later)
        m_exitOnFrameDelete = ExitChoice::Yes;
    return MainLoop();
}

qzMessageOutput* qzAppBase::CreateMessageOutput() {
    return new qzMessageOutputMessageBox;
}

void qzAppBase::SetActive(bool active, qzWindow*) {
    if (active == m_isActive)
        return;
    // Stored before the event goes out, so a handler that reports the same state again returns at
    // once.
    m_isActive = active;

    qzActivateEvent event(qzEVT_ACTIVATE_APP, active);
    event.SetEventObject(this);
    ProcessEvent(event);
}

void qzAppBase::ProcessPendingEvents() {
    qz::ProcessEveryPendingEvent();
}

bool qzAppBase::CheckBuildOptions(const qzBuildOptions& options) {
    const qzBuildOptions own;
    if (options.majorVersion != own.majorVersion || options.minorVersion != own.minorVersion ||
        options.debug != own.debug) {
        qzLogFatalError("Mismatch between the program and library build versions detected.\n"
                        "The library used %d.%d (%s), and your program used %d.%d (%s).",
                        own.majorVersion, own.minorVersion, DescribeBuild(own),
                        options.majorVersion, options.minorVersion, DescribeBuild(options));
    }
    return true;
}
