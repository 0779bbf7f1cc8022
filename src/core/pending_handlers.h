#pragma once

#include <qz/core/pending_events.h>

namespace qz {

/// Processes the events that every handler had queued when the call began; those queued meanwhile
/// wait for the next call. Main thread.
void ProcessEveryPendingEvent();

/// Whether events wait for a drain after those running. A loop nested in an event's function (a
/// menu's, a message box's) may have taken the wake-up that they sent. Main thread.
bool HasEventsForALaterDrain();

/// Holds qzPendingEventHandlersLock for a scope, if there is one.
class PendingHandlersLocker {
public:
    PendingHandlersLocker() {
        if (m_lock)
            m_lock->Enter();
    }
    PendingHandlersLocker(const PendingHandlersLocker&) = delete;
    PendingHandlersLocker& operator=(const PendingHandlersLocker&) = delete;
    ~PendingHandlersLocker() {
        if (m_lock)
            m_lock->Leave();
    }

private:
    qzCriticalSection* const m_lock = qzPendingEventHandlersLock;
};

} // namespace qz
