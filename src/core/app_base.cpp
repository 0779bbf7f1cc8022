#include <qz/core/app_base.h>

#include <qz/core/log.h>
#include <qz/core/message_output.h>

#include "core/pending_handlers.h"
#include "core/scoped_value.h"

qzAppBase* qzTheApp = nullptr;
qzAppInitializerFunction qzAppBase::m_appInitFn = nullptr;

namespace {

size_t CountPendingHandlers() {
    const qz::PendingHandlersLocker locked;
    return qzPendingEventHandlers ? qzPendingEventHandlers->GetCount() : 0;
}

qzEvtHandler* TakePendingHandler() {
    const qz::PendingHandlersLocker locked;
    qzNode* const first = qzPendingEventHandlers ? qzPendingEventHandlers->GetFirst() : nullptr;
    if (!first)
        return nullptr;
    auto* const handler = static_cast<qzEvtHandler*>(first->GetData());
    qzPendingEventHandlers->DeleteNode(first);
    return handler;
}

const char* DescribeBuild(const qzBuildOptions& options) {
    return options.debug ? "debug" : "no debug";
}

} // namespace

qzAppBase::qzAppBase() {
    qzTheApp = this;
}

int qzAppBase::OnRun() {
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
    m_isActive = active;

    qzActivateEvent event(qzEVT_ACTIVATE_APP, active);
    event.SetEventObject(this);
    ProcessEvent(event);
}

void qzAppBase::ProcessPendingEvents() {
    // The handlers that were waiting, one at a time, since one may delete another; those queued
    // meanwhile wait for the next round, which their queueing asks for once this has begun.
    qz::wokenForPendingEvents = false;
    {
        const qz::ScopedValue inRound(qz::roundsOverAllHandlers, qz::roundsOverAllHandlers + 1);
        for (size_t left = CountPendingHandlers(); left > 0; --left) {
            qzEvtHandler* const handler = TakePendingHandler();
            if (!handler)
                break;
            handler->ProcessPendingEvents();
        }
    }
    // A handler's own loop (a menu's, a message box's) may have taken the wake-up that what was
    // queued meanwhile asked for: the program would wait with events queued, or with none and no
    // wake-up for the next. Cleared before counting, as above, so that no worker's event is missed.
    qz::wokenForPendingEvents = false;
    if (CountPendingHandlers() > 0 && !qz::wokenForPendingEvents.exchange(true))
        qzWakeUpIdle();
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
