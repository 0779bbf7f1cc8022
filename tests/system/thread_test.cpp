/*
 * Puts real threads through their life from creation to deletion, then checks the GUI lock, mutex,
 * semaphore and condition that threads share. Most tests wrap a lambda in a Worker: Start creates
 * and runs the thread, Body calls the lambda, and Join asks the thread to stop and returns the
 * result as a number. Milestones lies outside a watched worker, so a test can still read what
 * became of one that deleted itself. Since threads race, tests first wait for a known point, such
 * as a body that has begun, before they act.
 */
#include <qz/system/thread.h>

#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/pump.h"
#include "support/scoped_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

using namespace qz::test;

namespace {

constexpr qzIntPtr kFailure = -1;

qzIntPtr Number(qzThread::ExitCode code) {
    return reinterpret_cast<qzIntPtr>(code);
}

// Atomic because the worker writes while the test polls. A watched worker still counts in its
// destructor, so the counters must outlive it.
struct Milestones {
    std::atomic<int> bodies{0};
    std::atomic<int> exits{0};
    std::atomic<int> destructions{0};
};

class Worker : public qzThread {
public:
    using Work = std::function<qzIntPtr(Worker&)>;

    explicit Worker(Work work, qzThreadKind kind = qzTHREAD_JOINABLE, Milestones* seen = nullptr)
        : qzThread(kind), m_work(std::move(work)), m_seen(seen ? *seen : m_unwatched) {}
    ~Worker() override { ++m_seen.destructions; }

    // A detached worker may delete itself at any time after Run, so the reference it returns is
    // good only while the body is known to be running.
    Worker& Start() {
        EXPECT_EQ(Create(), qzTHREAD_OK);
        EXPECT_EQ(Run(), qzTHREAD_OK);
        return *this;
    }

    qzIntPtr Join() { return Number(Wait()); }
    void OnExit() override { ++m_seen.exits; }

protected:
    ExitCode Body() override {
        // Counted before the work begins, so a test that sees 1 knows the thread has reached its
        // body.
        ++m_seen.bodies;
        return reinterpret_cast<ExitCode>(m_work(*this));
    }

private:
    Work m_work;
    Milestones m_unwatched;
    Milestones& m_seen;
};

qzIntPtr RunUntilAsked(Worker& worker) {
    while (!worker.TestDestroy())
        qzThread::Sleep(1);
    return 7;
}

qzIntPtr ExitWhenAsked(Worker& worker) {
    // Exit must not come back here: the function has no value to return, and running off its end
    // would be undefined.
    worker.Exit(reinterpret_cast<qzThread::ExitCode>(RunUntilAsked(worker)));
}

DWORD WINAPI FailToWait(DWORD, const HANDLE*, DWORD, DWORD, DWORD) {
    return WAIT_FAILED;
}

} // namespace

TEST(Thread, WaitAsksTheThreadToStopAndGivesItsCode) {
    const LogCapture log;
    Worker worker([](Worker& self) {
        EXPECT_EQ(qzThread::This(), &self);
        EXPECT_EQ(qzThread::GetCurrentId(), self.GetId());
        EXPECT_FALSE(qzThread::IsMain());
        return RunUntilAsked(self);
    });
    EXPECT_FALSE(worker.IsAlive());
    EXPECT_TRUE(worker.Start().IsRunning());
    EXPECT_EQ(worker.Run(), qzTHREAD_ALREADY_RUNNING);
    EXPECT_EQ(worker.Join(), 7);
    EXPECT_FALSE(worker.IsAlive());

    EXPECT_TRUE(qzThread::IsMain());
    EXPECT_EQ(qzThread::This(), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST(Thread, AnyExitCodeArrivesWhole) {
    // STILL_ACTIVE, 259, is also what Windows reports for a thread that has not ended, and on
    // 64-bit builds INTPTR_MAX does not fit the 32-bit exit code of a system thread.
    for (const qzIntPtr code : {qzIntPtr{0}, qzIntPtr{STILL_ACTIVE}, qzIntPtr{INTPTR_MAX}})
        EXPECT_EQ(Worker([code](Worker&) { return code; }).Start().Join(), code);
}

TEST(Thread, DeletingAThreadThatNeverRanSkipsItsBody) {
    Milestones seen;
    Worker worker(RunUntilAsked, qzTHREAD_JOINABLE, &seen);
    ASSERT_EQ(worker.Create(), qzTHREAD_OK);

    qzThread::ExitCode code = nullptr;
    EXPECT_EQ(worker.Delete(&code), qzTHREAD_FAILED);
    EXPECT_EQ(Number(code), kFailure);
    EXPECT_EQ(seen.bodies, 0);
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(Worker(RunUntilAsked).Join(), kFailure);
}

TEST(Thread, ADetachedThreadIsDeletedOnceHoweverItEnds) {
    const auto leave = [](Worker&) {};
    const auto remove = [](Worker& worker) {
        EXPECT_EQ(worker.Join(), kFailure);
        qzThread::ExitCode code;
        EXPECT_EQ(worker.Delete(&code), qzTHREAD_OK);
        EXPECT_EQ(Number(code), 7);
    };
    // The last column counts OnExit, which runs when the body returns or Delete ends the thread,
    // but not after Exit or Kill, even if Delete is waiting at the time.
    const struct {
        const char* name;
        Worker::Work work;
        std::function<void(Worker&)> end;
        int exits;
    } kEndings[] = {
        {"returns", [](Worker&) { return 0; }, leave, 1},
        {"exits", [](Worker& self) -> qzIntPtr { self.Exit(); }, leave, 0},
        {"kills itself", [](Worker& self) { return self.Kill(); }, leave, 0},
        {"deletes itself", [](Worker& self) { return self.Delete(); }, leave, 1},
        {"is deleted", RunUntilAsked, remove, 1},
        {"exits while being deleted", ExitWhenAsked, remove, 0},
        {"is killed", RunUntilAsked, [](Worker& it) { EXPECT_EQ(it.Kill(), qzTHREAD_OK); }, 0},
    };
    for (const auto& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        Milestones seen;
        Worker& worker = (new Worker(ending.work, qzTHREAD_DETACHED, &seen))->Start();
        ASSERT_TRUE(WaitUntil([&] { return seen.bodies == 1; }));
        ending.end(worker);
        // The worker writes to seen until it is destroyed, so the round must not end earlier.
        // Waiting for more than zero lets the next check report a second deletion as 2.
        ASSERT_TRUE(WaitUntil([&] { return seen.destructions > 0; }));
        EXPECT_EQ(seen.destructions, 1);
        EXPECT_EQ(seen.exits, ending.exits);
    }
}

TEST(Thread, AJoinableThreadCanBeWaitedForAfterExitAndKill) {
    EXPECT_EQ(Worker(ExitWhenAsked).Start().Join(), 7);

    Milestones seen;
    Worker worker(RunUntilAsked, qzTHREAD_JOINABLE, &seen);
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return seen.bodies == 1; }));
    ASSERT_EQ(worker.Pause(), qzTHREAD_OK);
    // Kill refuses a paused thread and leaves it paused, so the Resume that follows still
    // succeeds.
    EXPECT_EQ(worker.Kill(), qzTHREAD_NOT_RUNNING);
    ASSERT_EQ(worker.Resume(), qzTHREAD_OK);
    EXPECT_EQ(worker.Kill(), qzTHREAD_OK);
    EXPECT_FALSE(worker.IsAlive());
    EXPECT_EQ(worker.Join(), kFailure);
}

TEST(Thread, AThreadThatCannotBeWaitedForIsKilled) {
    const LogCapture log;
    std::atomic<bool> started{false};
    // The body never polls TestDestroy, so a stop request cannot end it. With a working wait,
    // Delete would block for ever.
    Worker worker([&](Worker&) {
        started = true;
        qzThread::Sleep(INFINITE);
        return 0;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));

    const ImportHook broken("qz24core.dll", "MsgWaitForMultipleObjectsEx", FailToWait);
    EXPECT_EQ(worker.Delete(), qzTHREAD_KILLED);
    EXPECT_TRUE(log.Contains("Can not wait for thread termination"));
    EXPECT_FALSE(qzIsWaitingForThread());
    EXPECT_EQ(worker.Join(), kFailure);
}

TEST(Thread, APausedThreadStandsStillUntilResumedOrDeleted) {
    std::atomic<long> steps{0};
    Worker worker([&](Worker& self) {
        while (!self.TestDestroy())
            ++steps;
        return 0;
    });
    worker.Start();
    for (int round = 0; round < 20; ++round) {
        const long before = steps;
        ASSERT_TRUE(WaitUntil([&] { return steps > before; }));
        ASSERT_EQ(worker.Pause(), qzTHREAD_OK);
        // Pauses do not add up: after two of them a single Resume has to be enough, or the next
        // round would see no new steps.
        ASSERT_EQ(worker.Pause(), qzTHREAD_OK);
        const long paused = steps;
        Settle();
        EXPECT_TRUE(worker.IsPaused() && worker.IsAlive() && !worker.IsRunning());
        EXPECT_EQ(steps, paused);
        ASSERT_EQ(worker.Resume(), qzTHREAD_OK);
    }
    // The thread is left paused, so Join has to wake it before it can see the stop request and
    // return 0.
    worker.Pause();
    EXPECT_EQ(worker.Join(), 0);
}

TEST(Thread, AThreadCanPauseItselfAndKeepsAStopRequest) {
    Worker worker([](Worker& self) {
        qzIntPtr pauses = 0;
        for (; !self.TestDestroy(); ++pauses)
            self.Pause();
        // A stop request is already pending, so this Pause must not block, and neither call may
        // clear the request, or the result would be 0. The expected 51 is fifty pauses ended by
        // Resume and one ended by Join.
        self.Pause();
        self.Resume();
        return self.TestDestroy() ? pauses : 0;
    });
    worker.Start();
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(WaitUntil([&] { return worker.IsPaused(); }));
        ASSERT_EQ(worker.Resume(), qzTHREAD_OK);
    }
    ASSERT_TRUE(WaitUntil([&] { return worker.IsPaused(); }));
    EXPECT_EQ(worker.Join(), 51);
}

TEST(Thread, PrioritiesMapToThoseOfWindows) {
    // 20 and 21, like 60 and 61, lie on either side of a step. 101 is beyond the range and runs as
    // normal, 0.
    const std::pair<unsigned, int> kPriorities[] = {{0, -2}, {20, -2}, {21, -1}, {60, 0},
                                                    {61, 1}, {81, 2},  {100, 2}, {101, 0}};
    for (const auto& [priority, native] : kPriorities) {
        const LogCapture log;
        Worker worker([](Worker&) { return ::GetThreadPriority(::GetCurrentThread()); });
        worker.SetPriority(priority);
        // No system thread exists yet, hence the message, but the value is kept and applied by the
        // time the body runs.
        EXPECT_TRUE(log.Contains("Can't set thread priority"));
        EXPECT_EQ(worker.GetPriority(), priority);
        EXPECT_EQ(worker.Start().Join(), native) << priority;
    }
}

TEST(Thread, SetConcurrencyConfinesTheProcess) {
    DWORD_PTR original, system, confined;
    // The mask belongs to the whole process, so it is saved here and put back at the end;
    // otherwise later tests would share one processor.
    ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &original, &system));
    EXPECT_FALSE(qzThread::SetConcurrency(0));
    EXPECT_FALSE(qzThread::SetConcurrency(qzThread::GetCPUCount() + 1));
    EXPECT_TRUE(qzThread::SetConcurrency(1));
    ::GetProcessAffinityMask(::GetCurrentProcess(), &confined, &system);
    // Keeps the lowest set bit alone: a system mask of binary 1100 gives 0100.
    EXPECT_EQ(confined, system & -system);
    ::SetProcessAffinityMask(::GetCurrentProcess(), original);
}

TEST(Thread, WaitDispatchesThroughTheApplicationAndHoldsBackAQuit) {
    struct App : ScopedApp {
        void DoMessage(QZMSG* message) override {
            if (message->message == WM_APP)
                sawMessageWhileWaiting = qzIsWaitingForThread();
        }
        std::atomic<bool> sawMessageWhileWaiting{false};
    } app;

    const DWORD mainThread = ::GetCurrentThreadId();
    Worker worker([&](Worker& self) {
        RunUntilAsked(self);
        ::PostThreadMessageA(mainThread, WM_QUIT, 42, 0);
        ::PostThreadMessageA(mainThread, WM_APP, 0, 0);
        // The stop request came from Join, so both messages reach a main thread that is waiting.
        // The worker ends only after WM_APP, posted behind the quit, was seen; a wait that
        // dispatched nothing or stopped at WM_QUIT would hang.
        while (!app.sawMessageWhileWaiting)
            qzThread::Yield();
        return 3;
    });
    EXPECT_EQ(worker.Start().Join(), 3);
    EXPECT_FALSE(qzIsWaitingForThread());

    MSG quit;
    // The quit must be back in the queue with its code. Removing it keeps it from ending a later
    // message loop.
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 42u);
}

TEST(Thread, AWaitingWorkerStillAnswersMessagesSentToItsWindows) {
    Worker owner([](Worker&) {
        const HWND window = ::CreateWindowA("STATIC", "four", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            nullptr, nullptr);
        // SendMessage blocks until the window's own thread answers, and that thread is inside
        // Join. The text "four" has length 4.
        Worker sender([&](Worker&) { return ::SendMessageA(window, WM_GETTEXTLENGTH, 0, 0); });
        return sender.Start().Join();
    });
    EXPECT_EQ(owner.Start().Join(), 4);
}

TEST(GuiLock, WorkersTakeTurnsWhileTheMainThreadLoopsOrWaits) {
    constexpr int kTurns = 100;
    int total = 0;
    const auto takeTurns = [&](Worker&) {
        for (int turn = 0; turn < kTurns; ++turn) {
            qzMutexGuiEnter();
            EXPECT_FALSE(qzGuiOwnedByMainThread());
            // The lock guards a plain int. Yielding between the read and the write invites the
            // other worker in, so a lock that admitted both would lose turns and end below 300.
            const int seen = total;
            qzThread::Yield();
            total = seen + 1;
            qzMutexGuiLeave();
        }
        return 0;
    };

    Worker first(takeTurns), second(takeTurns);
    first.Start();
    second.Start();
    // The main thread must keep offering the lock, or the workers would stay blocked in
    // qzMutexGuiEnter. Once the first has ended, Join has to do the same for the second.
    while (first.IsAlive()) {
        qzMutexGuiLeaveOrEnter();
        qzThread::Yield();
    }
    first.Join();
    second.Join();
    Worker(takeTurns).Start().Join();

    EXPECT_EQ(total, 3 * kTurns);
    EXPECT_TRUE(qzGuiOwnedByMainThread());
}

// A worker that runs a message loop of its own, or a modal dialog, passes through the hand-over
// each turn as well; only the main thread may take the lock back there.
TEST(GuiLock, AWorkerLoopCannotTakeTheLockForTheMainThread) {
    qzMutexGuiLeave();
    ASSERT_FALSE(qzGuiOwnedByMainThread());
    std::atomic<bool> looped{false};
    Worker looper([&](Worker&) {
        qzMutexGuiLeaveOrEnter();
        looped = true;
        return 0;
    });
    looper.Start();
    ASSERT_TRUE(WaitUntil([&] { return looped.load(); }));
    EXPECT_FALSE(qzGuiOwnedByMainThread());
    looper.Join();

    qzMutexGuiLeaveOrEnter();
    EXPECT_TRUE(qzGuiOwnedByMainThread());
    bool entered = false;
    Worker visitor([&](Worker&) {
        qzMutexGuiEnter();
        entered = !qzGuiOwnedByMainThread();
        qzMutexGuiLeave();
        return 0;
    });
    visitor.Start();
    while (visitor.IsAlive())
        qzMutexGuiLeaveOrEnter();
    visitor.Join();
    // The last hand-over may have left the lock with the visitor, so one more call takes it back.
    qzMutexGuiLeaveOrEnter();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(qzGuiOwnedByMainThread());
}

TEST(Mutex, IsReentrantAndSurvivesAHolderThatEnds) {
    qzMutex mutex;
    const auto tryElsewhere = [&] {
        return Worker([&](Worker&) { return mutex.TryLock(); }).Start().Join();
    };
    ASSERT_EQ(tryElsewhere(), qzMUTEX_OK);

    // The thread that took the mutex above ended without unlocking it; the lock must pass on all
    // the same.
    EXPECT_EQ(mutex.Lock(), qzMUTEX_OK);
    EXPECT_EQ(mutex.TryLock(), qzMUTEX_OK);
    EXPECT_EQ(mutex.Unlock(), qzMUTEX_OK);
    EXPECT_EQ(tryElsewhere(), qzMUTEX_BUSY);
    EXPECT_EQ(mutex.Unlock(), qzMUTEX_OK);
    EXPECT_EQ(mutex.Unlock(), qzMUTEX_FAILED);
    EXPECT_EQ(tryElsewhere(), qzMUTEX_OK);
}

TEST(Semaphore, CountsBetweenZeroAndItsMaximum) {
    // Starts at 1 with a maximum of 2: one Post fills it, the next fails, and two waits empty it.
    qzSemaphore semaphore(1, 2);
    EXPECT_EQ(semaphore.Post(), qzSEMAPHORE_OK);
    EXPECT_EQ(semaphore.Post(), qzSEMAPHORE_FAILED);
    EXPECT_EQ(semaphore.Wait(), qzSEMAPHORE_OK);
    EXPECT_EQ(semaphore.TryWait(), qzSEMAPHORE_OK);
    EXPECT_EQ(semaphore.WaitTimeout(1), qzSEMAPHORE_TIMEOUT);

    EXPECT_EQ(qzSemaphore(INT_MAX - 1).Post(), qzSEMAPHORE_OK);
    EXPECT_EQ(qzSemaphore(3, 2).Wait(), qzSEMAPHORE_INVALID);
}

TEST(Condition, ForgetsATimedOutWaiterAndAnUnheardSignal) {
    qzMutex mutex;
    qzCondition condition(mutex);
    mutex.Lock();
    EXPECT_EQ(condition.WaitTimeout(1), qzCONDITION_FAILED);
    // Nobody waits, so the signal must vanish. Were the timed-out waiter still counted, the next
    // wait could succeed on it.
    EXPECT_EQ(condition.Signal(), qzCONDITION_OK);
    EXPECT_EQ(condition.WaitTimeout(1), qzCONDITION_FAILED);
    EXPECT_EQ(mutex.Unlock(), qzMUTEX_OK);
}

// Everybody shares one condition, so a wake-up that went to the wrong thread would hang this.
TEST(Condition, ProducersAndConsumersReachExactTotals) {
    constexpr int kPairs = 3;
    constexpr int kItems = 200;
    qzMutex mutex;
    qzCondition changed(mutex);
    std::deque<int> queue;

    const auto repeat = [&](bool producing) {
        return [&, producing](Worker&) {
            qzIntPtr sum = 0;
            for (int item = 1; item <= kItems; ++item) {
                mutex.Lock();
                // Tested again after each wake-up: a broadcast wakes everybody, and another thread
                // may have filled or emptied the queue first.
                while (queue.size() == (producing ? 2u : 0u))
                    changed.Wait();
                if (producing) {
                    queue.push_back(item);
                } else {
                    sum += queue.front();
                    queue.pop_front();
                }
                changed.Broadcast();
                mutex.Unlock();
            }
            return sum;
        };
    };

    // A deque does not move its elements as it grows at the end, and a running thread needs its
    // Worker to stay put.
    std::deque<Worker> workers;
    for (int i = 0; i < 2 * kPairs; ++i)
        workers.emplace_back(repeat(i % 2 == 0)).Start();
    qzIntPtr total = 0;
    for (Worker& worker : workers)
        total += worker.Join();
    EXPECT_EQ(total, kPairs * kItems * (kItems + 1) / 2);
}
