#pragma once

#include <qz/core/pending_events.h>

namespace qz {

/// Processes the events that every handler had queued when the call began; those queued meanwhile
/// wait for the next call. Main thread.
void ProcessEveryPendingEvent();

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
