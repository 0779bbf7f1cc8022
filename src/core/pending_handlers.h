#pragma once

#include <qz/core/pending_events.h>

#include <atomic>

namespace qz {

/// Whether the main thread has been woken for queued events and has not begun on them yet: one
/// wake-up serves them all, where one for each could fill its message queue.
inline std::atomic<bool> wokenForPendingEvents{false};
/// How deep the main thread is in rounds over all handlers, which look after the wake-up
/// themselves; a handler whose events a program processes on its own call clears it.
inline int roundsOverAllHandlers = 0;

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
