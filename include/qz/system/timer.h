/// \file
/// Timers, the stop watch and the clock.
#pragma once

#include <qz/core/event.h>
#include <qz/core/object.h>

/// Sent to a timer's owner on each tick. Its id is the timer's.
class QZ_API qzTimerEvent : public qzEvent {
    QZ_CLASS(qzTimerEvent)

public:
    explicit qzTimerEvent(int id = 0, int interval = 0)
        : qzEvent(id, qzEVT_TIMER), m_interval(interval) {}

    /// In milliseconds.
    int GetInterval() const { return m_interval; }

    qzEvent* Clone() const override { return new qzTimerEvent(*this); }

private:
    int m_interval;
};

constexpr bool qzTIMER_REPEATING = false;
constexpr bool qzTIMER_ONE_SHOT = true;

/// As the interval of Start(): the one that was used last.
constexpr int qzTIMER_SAME_INTERVAL = -1;

/// Either give a timer an owner, which then gets a qzTimerEvent per tick, or override Notify().
class QZ_API qzTimerBase : public qzObject {
public:
    explicit qzTimerBase(qzEvtHandler* owner = nullptr, int id = -1) : m_owner(owner), m_id(id) {}
    qzTimerBase(const qzTimerBase&) = delete;
    qzTimerBase& operator=(const qzTimerBase&) = delete;

    /// The owner is borrowed and must outlive the running timer.
    void SetOwner(qzEvtHandler* owner, int id = -1) {
        m_owner = owner;
        m_id = id;
    }

    /// Starts the timer, or starts it afresh when it is running.
    virtual bool Start(int milliseconds = qzTIMER_SAME_INTERVAL, bool oneShot = false);
    virtual void Stop() = 0;
    /// Called on each tick; a one-shot timer has stopped by then. It may delete the timer.
    virtual void Notify();
    virtual bool IsRunning() const = 0;

    qzEvtHandler* GetOwner() const { return m_owner; }
    int GetId() const { return m_id; }
    int GetInterval() const { return m_interval; }
    bool IsOneShot() const { return m_oneShot; }

private:
    qzEvtHandler* m_owner;
    int m_id;
    int m_interval = 0;
    bool m_oneShot = false;
};

/// Ticks on the thread that started it, while that thread dispatches messages.
class QZ_API qzTimer : public qzTimerBase {
    QZ_CLASS(qzTimer)

public:
    explicit qzTimer(qzEvtHandler* owner = nullptr, int id = -1) : qzTimerBase(owner, id) {
        Init();
    }
    ~qzTimer() override;

    /// False for an interval of 0 or less.
    bool Start(int milliseconds = qzTIMER_SAME_INTERVAL, bool oneShot = false) override;
    /// Only the starting thread can end the system timer: stopped from another, the timer sends
    /// no more ticks, and its system timer ends at its next tick on the starting thread.
    void Stop() override;
    bool IsRunning() const override { return m_nativeId != 0; }

protected:
    void Init() { m_nativeId = 0; }

private:
    qzUIntPtr m_nativeId;
    unsigned long m_threadId = 0;
};

/// Measures milliseconds, starting when it is made.
class QZ_API qzStopWatch {
public:
    qzStopWatch() { Start(); }

    /// Starts again, as if `elapsed` milliseconds ago, and ends any pause.
    void Start(long elapsed = 0);

    /// Pauses nest: the watch goes on when each has had its Resume().
    void Pause();
    void Resume();

    long Time() const { return m_pauseCount > 0 ? m_pausedAt : GetElapsedTime(); }

protected:
    long GetElapsedTime() const;

private:
    qzInt64 m_start;
    long m_pausedAt;
    int m_pauseCount;
};

/// Starts the process-wide stop watch that qzGetElapsedTime() reads, in milliseconds.
QZ_API void qzStartTimer();
QZ_API long qzGetElapsedTime(bool resetTimer = true);

/// Milliseconds since the start of 1970 in Greenwich.
QZ_API qzInt64 qzGetLocalTimeMillis();

/// Seconds since the start of 1970 on a local clock that is never put forward; -1 on failure.
QZ_API long qzGetLocalTime();

/// Seconds since the start of 1970 in Greenwich; -1 on failure.
QZ_API long qzGetUTCTime();
