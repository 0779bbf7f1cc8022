#pragma once

#include <qz/core/pending_events.h>

namespace qz {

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
