/*
 * Checks timers, stop watches and the clock against the message loop and the time sources of
 * Windows. Timers tick while the test pumps messages, so each timer test starts its timers, waits
 * with WaitUntil or LetTimersTick, and then reads what Owner, an action or a hook recorded. Where
 * the real clock, counter or timer call cannot show the case, an ImportHook puts a function from
 * here in its place for the library.
 */
#include <qz/system/timer.h>

#include "scoped_zone.h"
#include "support/import_hook.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/timeb.h>

using namespace qz::test;

namespace {

class Owner : public qzEvtHandler {
public:
    bool ProcessEvent(qzEvent& event) override {
        ticks.push_back(static_cast<qzTimerEvent&>(event));
        return true;
    }

    std::vector<qzTimerEvent> ticks;
};

class ActionTimer : public qzTimer {
public:
    explicit ActionTimer(std::function<void(ActionTimer&)> action) : m_action(std::move(action)) {}
    void Notify() override {
        const auto action = m_action; // it may delete the timer
        // The copy runs here, not m_action, so its captures outlive a deleted timer. No member may
        // be touched afterwards.
        action(*this);
    }

private:
    std::function<void(ActionTimer&)> m_action;
};

UINT_PTR lastSetTimer;

UINT_PTR WINAPI RecordingSetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC tick) {
    return lastSetTimer = ::SetTimer(window, id, interval, tick);
}

DWORD WINAPI StopTimer(void* timer) {
    static_cast<qzTimer*>(timer)->Stop();
    return 0;
}

/// Returns when another timer has had time for several ticks.
void LetTimersTick() {
    Owner owner;
    qzTimer timer(&owner);
    timer.Start(10);
    // Windows raises shorter intervals to 10 ms, so by the fourth tick here a timer of 1 or 5 ms
    // has had its turn too.
    ASSERT_TRUE(WaitUntil([&] { return owner.ticks.size() >= 4; }));
}

} // namespace

TEST(Timer, SendsItsOwnerAnEventPerTickUntilStopped) {
    Owner owner;
    qzTimer timer;
    EXPECT_FALSE(timer.Start(0));
    EXPECT_FALSE(timer.IsRunning());
    ASSERT_TRUE(timer.Start(5));
    LetTimersTick();

    timer.SetOwner(&owner, 12);
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(WaitUntil([&] { return owner.ticks.size() >= 2; }));
    const std::unique_ptr<qzEvent> tick(owner.ticks[0].Clone());
    EXPECT_EQ(tick->GetEventType(), qzEVT_TIMER);
    EXPECT_EQ(tick->GetId(), 12);
    EXPECT_EQ(static_cast<qzTimerEvent&>(*tick).GetInterval(), 5);

    timer.Stop();
    owner.ticks.clear();
    LetTimersTick();
    EXPECT_TRUE(owner.ticks.empty());
}

TEST(Timer, TicksOnceWhenOneShotStoppedOrDeletedInItsTick) {
    int ticks = 0;
    // Each timer adds to a digit of its own, so 111 means one tick from each. The one-shot counts
    // only if it already reads as stopped within its tick.
    ActionTimer oneShot([&](ActionTimer& self) { ticks += !self.IsRunning(); });
    ActionTimer stopping([&](ActionTimer& self) {
        self.Stop();
        ticks += 10;
    });
    auto* const deleting = new ActionTimer([&](ActionTimer& self) {
        delete &self;
        ticks += 100;
    });
    oneShot.Start(1, qzTIMER_ONE_SHOT);
    stopping.Start(1);
    deleting->Start(1);
    LetTimersTick();
    EXPECT_EQ(ticks, 111);
}

TEST(Timer, StoppedFromAnotherThreadEndsItsSystemTimer) {
    const ImportHook recorder("qz24core.dll", "SetTimer", RecordingSetTimer);
    // Without the hook no id would be recorded, and the KillTimer check at the end would prove
    // nothing.
    ASSERT_TRUE(recorder.IsInstalled());
    qzTimer timer;
    ASSERT_TRUE(timer.Start(5));
    // Kept now, because LetTimersTick starts a timer of its own and overwrites lastSetTimer.
    const UINT_PTR id = lastSetTimer;

    const HANDLE stopper = ::CreateThread(nullptr, 0, StopTimer, &timer, 0, nullptr);
    ASSERT_TRUE(stopper);
    ::WaitForSingleObject(stopper, INFINITE);
    ::CloseHandle(stopper);
    EXPECT_FALSE(timer.IsRunning());

    // A system timer belongs to the thread that set it, so the stopper cannot kill it directly.
    // Pumping messages here gives this thread the chance to do so.
    LetTimersTick();
    EXPECT_FALSE(::KillTimer(nullptr, id)) << "the system timer still runs";
}

TEST(StopWatch, CountsFromItsStartButNotWhilePaused) {
    const qzInt64 before = qzGetLocalTimeMillis();
    qzStopWatch watch;
    watch.Start(100000);
    qzStartTimer();
    watch.Pause();
    watch.Pause();
    const long paused = watch.Time();
    EXPECT_GE(paused, 100000);
    EXPECT_LE(paused, 100000 + qzGetLocalTimeMillis() - before);

    // Pauses nest: after two, this first Resume must leave the watch standing, and the second one
    // starts it.
    watch.Resume();
    ASSERT_TRUE(WaitUntil([] { return qzGetElapsedTime(false) >= 30; }));
    EXPECT_EQ(watch.Time(), paused);

    const qzInt64 resumed = qzGetLocalTimeMillis();
    watch.Resume();
    EXPECT_GE(qzGetElapsedTime(true), 30);
    const long sinceReset = qzGetElapsedTime(false);
    const long sinceResume = watch.Time() - paused;
    EXPECT_LE(std::max(sinceReset, sinceResume), qzGetLocalTimeMillis() - resumed);
}

TEST(StopWatch, IgnoresTheClockBeingSet) {
    qzStopWatch watch;
    qzStartTimer();
    // The time of day goes back an hour, as when a user or a time server sets it.
    const ImportHook clock(
        "qz24core.dll", "_ftime64", +[](__timeb64* now) {
            ::_ftime64(now);
            now->time -= 60 * 60;
        });
    ASSERT_TRUE(clock.IsInstalled());
    // Proves that the library reads the altered clock. A timer built on it would show about
    // -3,600,000 ms below.
    ASSERT_LT(qzGetLocalTimeMillis(), (_time64(nullptr) - 60 * 60 + 1) * 1000);
    for (const long elapsed : {watch.Time(), qzGetElapsedTime(false)}) {
        EXPECT_GE(elapsed, 0);
        EXPECT_LT(elapsed, 60 * 1000);
    }
}

/// The counter as it reads from 10 ms before its count times a thousand passes 63 bits, as after
/// five weeks on a machine whose counter runs at the processor's rate.
qzInt64 counterOrigin = 0;

BOOL WINAPI CounterOfALongRun(LARGE_INTEGER* count) {
    LARGE_INTEGER frequency;
    const BOOL read = ::QueryPerformanceCounter(count) && ::QueryPerformanceFrequency(&frequency);
    // With a 10 MHz counter the first reading is 9,223,372,036,854,775 less 100,000 ticks, which
    // are 10 ms. The calls above reach Windows itself, as the hook is set for the library's
    // imports.
    count->QuadPart += INT64_MAX / 1000 - frequency.QuadPart / 100 - counterOrigin;
    return read;
}

TEST(StopWatch, CountsOnAfterALongRun) {
    LARGE_INTEGER now;
    ASSERT_TRUE(::QueryPerformanceCounter(&now));
    counterOrigin = now.QuadPart;
    const ImportHook counter("qz24core.dll", "QueryPerformanceCounter", CounterOfALongRun);
    ASSERT_TRUE(counter.IsInstalled());
    const qzStopWatch watch;
    const ULONGLONG start = ::GetTickCount64();
    // 50 ms carry the counter past the critical point. GetTickCount64 moves in steps of some 10 to
    // 16 ms, which the lower bound of 30 allows for.
    ASSERT_TRUE(qz::test::WaitUntil([&] { return ::GetTickCount64() - start >= 50; }));
    const long elapsed = watch.Time();
    EXPECT_GE(elapsed, 30);
    EXPECT_LT(elapsed, 60 * 1000);
}

TEST(Clock, LocalTimeIsShiftedByTheStandardOffset) {
    const ScopedZone zone("JST-9");
    const qzInt64 before = _time64(nullptr);
    // JST-9 lies nine hours ahead of UTC, as the sign counts westward. qzGetLocalTime is shifted
    // by them; qzGetLocalTimeMillis, in spite of its name, is not.
    const qzInt64 readings[] = {qzGetUTCTime(), qzGetLocalTime() - 9 * 3600,
                                qzGetLocalTimeMillis() / 1000};
    for (const qzInt64 seconds : readings) {
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, _time64(nullptr));
    }
}
