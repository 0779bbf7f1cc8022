// The main loop and its idle processing.
#include <qz/windowing/app.h>

#include <qz/core/log.h>
#include <qz/graphics/dc.h>
#include <qz/windowing/window.h>

#include "core/pending_handlers.h"
#include "core/scoped_value.h"
#include "windowing/message_pump.h"
#include "windowing/program_end.h"
#include "windowing/window_watch.h"

#include <vector>

namespace {

qz::MessagePump pump;
MSG currentMessage;
int quitCode = 0;
bool inYield = false;

/// Gives the keyboard navigation of a native dialog its turn.
bool OfferToForeignDialog(MSG* message) {
    HWND window = message->hwnd;
    while (window && (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    return window && ::IsDialogMessageA(window, message);
}

bool HasQueuedEvents() {
    const qz::PendingHandlersLocker locked;
    return qzPendingEventHandlers && !qzPendingEventHandlers->IsEmpty();
}

std::vector<const qzObject*> ListPendingObjects() {
    std::vector<const qzObject*> objects;
    for (const qzNode* node = qzPendingDelete.GetFirst(); node; node = node->GetNext())
        objects.push_back(node->GetData());
    return objects;
}

void DeletePendingObjectsAmong(const std::vector<const qzObject*>& objects) {
    for (const qzObject* object : objects) {
        // One may have deleted another, which then left the list.
        if (!qzPendingDelete.Find(object))
            continue;
        while (qzPendingDelete.DeleteObject(object)) {
        }
        delete object;
    }
}

bool IsMessageOtherThanQuitWaiting() {
    MSG message;
    return ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT;
}

/// While the user drags or extends a selection, the cached contexts will soon be needed again.
bool MayBeDrawing() {
    return ::GetKeyState(VK_LBUTTON) || ::GetKeyState(VK_RBUTTON) || ::GetKeyState(VK_SHIFT);
}

bool SendIdleEventsToEach(qzApp& app, const qzWindowList& windows) {
    bool wantMore = false;
    for (const qz::WindowWatch& window : qz::WatchAll(windows)) {
        if (window && app.SendIdleEvents(window.Get()))
            wantMore = true;
    }
    return wantMore;
}

} // namespace

QZ_DYNAMIC_CLASS(qzApp, qzEvtHandler)

QZ_EVENT_TABLE(qzApp, qzEvtHandler, qzOn(qzEVT_IDLE, &qzApp::OnIdle),
               qzOn(qzEVT_END_SESSION, &qzApp::OnEndSession),
               qzOn(qzEVT_QUERY_END_SESSION, &qzApp::OnQueryEndSession))

qzApp* qzGetApp() {
    return dynamic_cast<qzApp*>(qzTheApp);
}

int qzApp::MainLoop() {
    // A loop that starts with no window left that it waits for (a log window's frame is not), after
    // the program's last one went before the program was to end with it, would wait for nothing,
    // unless the program has an icon that the user can come back through or has queued events that
    // may open its next window.
    if (std::exchange(qz::lastWindowWentUnheeded, false) && GetExitOnFrameDelete() &&
        qz::OnlyWindowsNotWaitedForRemain() && qz::taskBarIcons == 0 && !HasQueuedEvents())
        return quitCode;

    m_keepGoing = true;
    while (m_keepGoing) {
        qzMutexGuiLeaveOrEnter();
        while (m_keepGoing && !Pending() && ProcessIdle()) {
        }
        // A loop nested in an idle handler may have taken the quit message.
        if (m_keepGoing)
            DoMessage();
    }
    return quitCode;
}

void qzApp::ExitMainLoop() {
    ::PostQuitMessage(0);
}

bool qzApp::Initialized() {
    return GetTopWindow() != nullptr;
}

bool qzApp::Pending() {
    return pump.HasMessage();
}

void qzApp::Dispatch() {
    DoMessage();
}

bool qzApp::DoMessage() {
    MSG fetched;
    const auto handle = [this](MSG* message) {
        currentMessage = *message;
        DoMessage(message);
    };
    if (pump.Pump(fetched, handle) != qz::MessagePump::Result::Quit)
        return true;
    quitCode = static_cast<int>(fetched.wParam);
    if (!m_keepGoing)
        qz::quitBeforeMainLoop = quitCode;
    m_keepGoing = false;
    return false;
}

void qzApp::DoMessage(QZMSG* message) {
    if (!ProcessMessage(message))
        qz::TranslateAndDispatch(message);
}

bool qzApp::ProcessMessage(QZMSG* message) {
    qzWindow* const window = qzGetWindowFromHWND(message->hwnd);
    if (!window)
        return OfferToForeignDialog(message);

    qz::RelayToToolTip(*window, message);
    return window->MSWShouldPreProcessMessage(message) &&
           (qz::OfferToAccelerators(window, message, true) ||
            qz::OfferToNavigation(window->GetParent(), message));
}

long qzApp::GetCurrentMessageTime() {
    return static_cast<long>(currentMessage.time);
}

bool qzApp::Yield(bool) {
    if (inYield)
        return false;
    const qz::ScopedValue yielding(inYield, true);

    // Flushing could show a message box in the middle of the caller's work.
    qzLog::Suspend();
    while (IsMessageOtherThanQuitWaiting()) {
        qzMutexGuiLeaveOrEnter();
        if (!DoMessage())
            break;
    }
    ProcessPendingEvents();
    qzLog::Resume();
    return true;
}

bool qzApp::ProcessIdle() {
    qzIdleEvent event;
    event.SetEventObject(this);
    ProcessEvent(event);
    return event.MoreRequested();
}

void qzApp::OnIdle(qzIdleEvent& event) {
    if (qz::inIdleProcessing)
        return;
    const qz::ScopedValue idling(qz::inIdleProcessing, true);

    // Events queued while the others ran wait for the next round, and may name an object that was
    // destroyed meanwhile (a socket and its last event): such an object goes once they have run.
    const std::vector<const qzObject*> destroyedBefore = ListPendingObjects();
    ProcessPendingEvents();
    if (qz::HasEventsForALaterDrain())
        DeletePendingObjectsAmong(destroyedBefore);
    else
        DeletePendingObjects();
    qzLog::FlushActiveTarget();
    if (!MayBeDrawing())
        qzDC::ClearCache();
    if (SendIdleEvents())
        event.RequestMore();
}

bool qzApp::SendIdleEvents() {
    return SendIdleEventsToEach(*this, qzTopLevelWindows);
}

bool qzApp::SendIdleEvents(qzWindow* window) {
    const qz::WindowWatch alive(window);
    qzIdleEvent event;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);

    const bool childrenWantMore = alive && SendIdleEventsToEach(*this, window->GetChildren());
    return childrenWantMore || event.MoreRequested();
}

void qzApp::DeletePendingObjects() {
    while (qzNode* const first = qzPendingDelete.GetFirst()) {
        // Unlinked first, since the destructor may run a loop that comes here again.
        const qzObject* const object = first->GetData();
        while (qzPendingDelete.DeleteObject(object)) {
        }
        delete object;
    }
}

void qzApp::OnEndSession(qzCloseEvent&) {
    if (qzWindow* const top = GetTopWindow())
        top->Close(true);
}

void qzApp::OnQueryEndSession(qzCloseEvent& event) {
    qzWindow* const top = GetTopWindow();
    if (top && !top->Close(!event.CanVeto()) && event.CanVeto())
        event.Veto();
}
