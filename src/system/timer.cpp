#include <qz/system/timer.h>

#include <qz/core/critical_section.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include <map>
#include <set>

QZ_DYNAMIC_CLASS(qzTimerEvent, qzEvent)
QZ_ABSTRACT_CLASS(qzTimer, qzObject)

namespace {

/// The running timers. Windows numbers them for each thread separately.
class TimerIdList {
public:
    using Key = std::pair<DWORD, UINT_PTR>;

    void Add(Key key, qzTimer* timer) {
        const qzCriticalSectionLocker locker(m_lock);
        m_timers[key] = timer;
    }

    void Remove(Key key) {
        const qzCriticalSectionLocker locker(m_lock);
        m_timers.erase(key);
    }

    qzTimer* Find(Key key) {
        const qzCriticalSectionLocker locker(m_lock);
        const auto found = m_timers.find(key);
        return found == m_timers.end() ? nullptr : found->second;
    }

    /// For a timer stopped by another thread than its own, which alone can kill it.
    void Abandon(Key key) {
        const qzCriticalSectionLocker locker(m_lock);
        m_timers.erase(key);
        m_abandoned.insert(key);
    }

    bool TakeAbandoned(Key key) {
        const qzCriticalSectionLocker locker(m_lock);
        return m_abandoned.erase(key) != 0;
    }

private:
    qzCriticalSection m_lock;
    std::map<Key, qzTimer*> m_timers;
    std::set<Key> m_abandoned;
};

TimerIdList runningTimers;

void ProcessTimerTick(qzTimer& timer) {
    if (timer.IsOneShot())
        timer.Stop();
    timer.Notify();
}

// A tick may still be in the queue when its timer has been stopped. One that another thread
// stopped goes on ticking until its first tick here.
void CALLBACK TimerCallbackProc(HWND, UINT, UINT_PTR id, DWORD) {
    const TimerIdList::Key key(::GetCurrentThreadId(), id);
    if (qzTimer* const timer = runningTimers.Find(key))
        ProcessTimerTick(*timer);
    else if (runningTimers.TakeAbandoned(key))
        ::KillTimer(nullptr, id);
}

} // namespace

bool qzTimerBase::Start(int milliseconds, bool oneShot) {
    if (IsRunning())
        Stop();
    if (milliseconds != qzTIMER_SAME_INTERVAL)
        m_interval = milliseconds;
    m_oneShot = oneShot;
    return true;
}

void qzTimerBase::Notify() {
    if (!m_owner)
        return;
    qzTimerEvent event(m_id, m_interval);
    m_owner->ProcessEvent(event);
}

qzTimer::~qzTimer() {
    qzTimer::Stop();
}

bool qzTimer::Start(int milliseconds, bool oneShot) {
    qzTimerBase::Start(milliseconds, oneShot);
    if (GetInterval() <= 0)
        return false;

    // Any id but 0 would take over a timer of the thread that happens to have it.
    m_nativeId = ::SetTimer(nullptr, 0, GetInterval(), TimerCallbackProc);
    if (m_nativeId == 0) {
        qzLogSysError(qzTranslate("Couldn't create a timer"));
        return false;
    }
    m_threadId = ::GetCurrentThreadId();
    runningTimers.Add({m_threadId, m_nativeId}, this);
    return true;
}

void qzTimer::Stop() {
    if (m_nativeId == 0)
        return;
    const TimerIdList::Key key(m_threadId, m_nativeId);
    if (m_threadId == ::GetCurrentThreadId()) {
        ::KillTimer(nullptr, m_nativeId);
        runningTimers.Remove(key);
    } else {
        runningTimers.Abandon(key);
    }
    m_nativeId = 0;
}
