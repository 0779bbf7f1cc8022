// Mutexes, semaphores and conditions.
#include <qz/system/thread.h>

#include "core/handles.h"

#include <algorithm>
#include <climits>
#include <deque>

class qzMutexInternal {
public:
    bool IsOk() const { return m_handle != nullptr; }

    qzMutexResult LockTimeout(DWORD milliseconds) {
        switch (::WaitForSingleObject(m_handle, milliseconds)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: // the wait has acquired it all the same
            return qzMUTEX_OK;
        case WAIT_TIMEOUT: return qzMUTEX_BUSY;
        default: return qzMUTEX_FAILED;
        }
    }

    qzMutexResult Unlock() { return ::ReleaseMutex(m_handle) ? qzMUTEX_OK : qzMUTEX_FAILED; }

private:
    qz::UniqueHandle m_handle{::CreateMutexA(nullptr, FALSE, nullptr)};
};

class qzSemaphoreInternal {
public:
    qzSemaphoreInternal(int initialCount, int maximumCount)
        : m_handle(::CreateSemaphoreA(nullptr, initialCount, maximumCount ? maximumCount : INT_MAX,
                                      nullptr)) {}

    bool IsOk() const { return m_handle != nullptr; }

    qzSemaphoreResult WaitTimeout(DWORD milliseconds) {
        switch (::WaitForSingleObject(m_handle, milliseconds)) {
        case WAIT_OBJECT_0: return qzSEMAPHORE_OK;
        case WAIT_TIMEOUT: return qzSEMAPHORE_TIMEOUT;
        default: return qzSEMAPHORE_FAILED;
        }
    }

    qzSemaphoreResult Post() {
        return ::ReleaseSemaphore(m_handle, 1, nullptr) ? qzSEMAPHORE_OK : qzSEMAPHORE_FAILED;
    }

private:
    qz::UniqueHandle m_handle;
};

// Every waiter sleeps on a semaphore of its own. With a shared one, a thread that signals and then
// waits could take the wake-up that it meant for somebody else.
class qzConditionInternal {
public:
    explicit qzConditionInternal(qzMutex& mutex) : m_mutex(mutex) {}

    bool IsOk() const { return m_mutex.IsOk(); }

    qzConditionResult WaitTimeout(DWORD milliseconds) {
        qzSemaphore wakeUp;
        if (!wakeUp.IsOk())
            return qzCONDITION_FAILED;

        Enqueue(wakeUp);
        m_mutex.Unlock();
        wakeUp.WaitTimeout(milliseconds);
        const bool signalled = !Withdraw(wakeUp);
        m_mutex.Lock();
        return signalled ? qzCONDITION_OK : qzCONDITION_FAILED;
    }

    qzConditionResult Wake(size_t count) {
        const qzCriticalSectionLocker locker(m_lock);
        for (; count > 0 && !m_waiters.empty(); --count) {
            if (m_waiters.front()->Post() != qzSEMAPHORE_OK)
                return qzCONDITION_FAILED;
            m_waiters.pop_front();
        }
        return qzCONDITION_OK;
    }

private:
    void Enqueue(qzSemaphore& wakeUp) {
        const qzCriticalSectionLocker locker(m_lock);
        m_waiters.push_back(&wakeUp);
    }

    /// False when a signal has taken the waiter off the queue, be it just after its time-out.
    bool Withdraw(qzSemaphore& wakeUp) {
        const qzCriticalSectionLocker locker(m_lock);
        const auto place = std::find(m_waiters.begin(), m_waiters.end(), &wakeUp);
        if (place == m_waiters.end())
            return false;
        m_waiters.erase(place);
        return true;
    }

    qzCriticalSection m_lock;
    std::deque<qzSemaphore*> m_waiters;
    qzMutex& m_mutex;
};

namespace {

template <typename Internal, typename... Arguments>
std::unique_ptr<Internal> MakeOrNull(Arguments&... arguments) {
    auto internal = std::make_unique<Internal>(arguments...);
    return internal->IsOk() ? std::move(internal) : nullptr;
}

} // namespace

qzMutex::qzMutex(qzMutexType) : m_internal(MakeOrNull<qzMutexInternal>()) {}

qzMutex::~qzMutex() = default;

qzMutexResult qzMutex::Lock() {
    return IsOk() ? m_internal->LockTimeout(INFINITE) : qzMUTEX_INVALID;
}

qzMutexResult qzMutex::TryLock() {
    return IsOk() ? m_internal->LockTimeout(0) : qzMUTEX_INVALID;
}

qzMutexResult qzMutex::Unlock() {
    return IsOk() ? m_internal->Unlock() : qzMUTEX_INVALID;
}

qzSemaphore::qzSemaphore(int initialCount, int maximumCount)
    : m_internal(MakeOrNull<qzSemaphoreInternal>(initialCount, maximumCount)) {}

qzSemaphore::~qzSemaphore() = default;

qzSemaphoreResult qzSemaphore::Wait() {
    return WaitTimeout(INFINITE);
}

qzSemaphoreResult qzSemaphore::TryWait() {
    return WaitTimeout(0);
}

qzSemaphoreResult qzSemaphore::WaitTimeout(unsigned long milliseconds) {
    return IsOk() ? m_internal->WaitTimeout(milliseconds) : qzSEMAPHORE_INVALID;
}

qzSemaphoreResult qzSemaphore::Post() {
    return IsOk() ? m_internal->Post() : qzSEMAPHORE_INVALID;
}

qzCondition::qzCondition(qzMutex& mutex) : m_internal(MakeOrNull<qzConditionInternal>(mutex)) {}

qzCondition::~qzCondition() = default;

qzConditionResult qzCondition::Wait() {
    return WaitTimeout(INFINITE);
}

qzConditionResult qzCondition::WaitTimeout(unsigned long milliseconds) {
    return IsOk() ? m_internal->WaitTimeout(milliseconds) : qzCONDITION_INVALID;
}

qzConditionResult qzCondition::Signal() {
    return IsOk() ? m_internal->Wake(1) : qzCONDITION_INVALID;
}

qzConditionResult qzCondition::Broadcast() {
    return IsOk() ? m_internal->Wake(SIZE_MAX) : qzCONDITION_INVALID;
}
