#include <qz/windowing/app.h>

#include <qz/core/log.h>
#include <qz/graphics/window_dc.h>
#include <qz/core/message_output.h>
#include <qz/system/thread.h>
#include <qz/win32.h>
#include <qz/windowing/event_loop.h>
#include <qz/windowing/frame.h>

#include <gtest/gtest.h>

#include <functional>

#include "support/event_recorder.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/scoped_app.h"

namespace {

using Action = std::function<void()>;

/// Runs actions from the queue of pending events.
class Later : public qzEvtHandler {
public:
    explicit Later(Action action) : m_action(std::move(action)) {}
    void Post() { AddPendingEvent(qzCommandEvent()); }
    bool ProcessEvent(qzEvent&) override {
        m_action();
        return true;
    }

private:
    Action m_action;
};

/// Runs the main loop while work is done in steps, each queued by the one before: `first` at the
/// first step, until `done` says so or `mostSteps` have run. Returns how many steps ran.
int RunStepsInTheMainLoop(int mostSteps, const Action& first, const std::function<bool()>& done) {
    int steps = 0;
    Later* self = nullptr;
    Later step([&] {
        if (++steps == 1)
            first();
        if (done() || steps == mostSteps)
            qzTheApp->ExitMainLoop();
        else
            self->Post();
    });
    self = &step;
    step.Post();
    EXPECT_EQ(qzTheApp->MainLoop(), 0);
    return steps;
}

class Worker : public qzThread {
public:
    explicit Worker(Action action) : qzThread(qzTHREAD_JOINABLE), m_action(std::move(action)) {
        Create();
        Run();
    }
    ~Worker() override { Wait(); }

private:
    ExitCode Body() override {
        m_action();
        return {};
    }

    Action m_action;
};

class IdleWindow : public qzWindow {
public:
    IdleWindow(qzWindow* parent, std::function<void(qzIdleEvent&)> onIdle)
        : qzWindow(parent, qzID_ANY), m_onIdle(std::move(onIdle)) {
        Connect(qzEVT_IDLE, &IdleWindow::Run);
    }

private:
    void Run(qzIdleEvent& event) {
        const auto onIdle = m_onIdle; // it may destroy this window
        onIdle(event);
    }

    std::function<void(qzIdleEvent&)> m_onIdle;
};

/// Notes the parameter of each WM_APP message, and may react to it.
class RecordingApp : public qz::test::ScopedApp {
public:
    using qzApp::DoMessage;
    void DoMessage(QZMSG* message) override {
        if (message->message != WM_APP)
            return qzApp::DoMessage(message);
        seen += std::to_string(message->wParam);
        if (const Action action = std::exchange(onNext, nullptr))
            action();
    }

    std::string seen;
    Action onNext;
};

void PostNumber(int number) {
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP, number, 0);
}

struct ProbeRun {
    DWORD exitCode;
    std::string trace;
};

constexpr DWORD kProbeLimitMilliseconds = 30000;

ProbeRun RunProbe(const std::string& arguments) {
    const qz::test::TempFolder folder;
    std::string command = '"' + qz::test::BesideProgram("app_probe.exe") + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ProbeRun run{STILL_ACTIVE, ""};
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder.Path().c_str(), &startup, &process)) {
        // A probe that does not end has failed, and is not to stop the tests.
        if (::WaitForSingleObject(process.hProcess, kProbeLimitMilliseconds) == WAIT_TIMEOUT)
            ::TerminateProcess(process.hProcess, STILL_ACTIVE);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    run.trace = folder.Read("trace");
    return run;
}

TEST(Entry, RunsAProgramFromStartToEnd) {
    const struct {
        const char* arguments;
        DWORD exitCode;
        const char* trace;
    } cases[] = {
        {"close \"a b\"", 42, "module init(app_probe|close|a b) run ~frame exit ~module ~app "},
        {"quit", 42, "module init(app_probe|quit) run ~frame exit ~module ~app "},
        {"refuse", 42, "module init(app_probe|refuse) ~frame exit ~module ~app "},
        {"no-gui", 42, "module exit ~module ~app "},
        {"bad-module", 0, "module "},
        {"no-factory", 0, "module "},
        {"abandon", 0, "module init(app_probe|abandon) ~frame ~module ~app "},
        // The quit message that the program's loop took still ends the main loop.
        {"own-loop", 42, "module init(app_probe|own-loop) ~frame run exit ~module ~app "},
        // So does the frame that the user closed while OnInit still ran.
        {"busy-init", 42, "module init(app_probe|busy-init) ~frame run exit ~module ~app "},
        {"busy-dialog", 42, "module init(app_probe|busy-dialog) run exit ~module ~app "},
        // But not a program that took its splash screen down and has more to come.
        {"queued", 42, "module init(app_probe|queued) ~frame run queued exit ~module ~app "},
        {"tray", 42, "module init(app_probe|tray) ~frame run timer exit ~module ~app "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments);
        const ProbeRun run = RunProbe(each.arguments);
        EXPECT_EQ(run.exitCode, each.exitCode);
        EXPECT_EQ(run.trace, each.trace);
    }
}

TEST(MainLoop, IsWokenByAWorkerEvenWithoutAWindow) {
    ASSERT_EQ(qzTheApp->GetTopWindow(), nullptr);
    Later quit([] { ::PostQuitMessage(7); });
    std::unique_ptr<Worker> worker;
    Later start([&] {
        worker = std::make_unique<Worker>([&] {
            qzThread::Sleep(50); // by then the loop is most likely waiting
            quit.Post();
        });
    });
    start.Post();
    EXPECT_EQ(qzTheApp->MainLoop(), 7);
}

bool delivered;

LRESULT CALLBACK NoteDelivery(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    delivered |= message == WM_APP;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Work done in steps, each queued by the one before, leaves the user's input its turn.
TEST(MainLoop, LetsMessagesThroughWhileAHandlerQueuesItsNextStep) {
    delivered = false;
    WNDCLASSA type = {};
    type.lpfnWndProc = NoteDelivery;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.lpszClassName = "StepProbe";
    ASSERT_TRUE(::RegisterClassA(&type));
    const HWND target = ::CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, type.hInstance, nullptr);
    ASSERT_TRUE(target);

    const int steps = RunStepsInTheMainLoop(
        100000, [&] { ::PostMessageA(target, WM_APP, 0, 0); }, [] { return delivered; });
    EXPECT_TRUE(delivered);
    EXPECT_LT(steps, 10);
    ::DestroyWindow(target);
    ::UnregisterClassA(type.lpszClassName, type.hInstance);
}

void CALLBACK QuitWithOne(HWND, UINT, UINT_PTR, DWORD) {
    ::PostQuitMessage(1);
}

// A handler that shows a menu or a message box runs a loop of its own, which takes the wake-up of
// what is queued meanwhile.
TEST(MainLoop, RunsWhatWasQueuedWhileAHandlersOwnLoopTookTheWakeUp) {
    ASSERT_EQ(qzTheApp->GetTopWindow(), nullptr);
    Later quit([] { ::PostQuitMessage(7); });
    Later first([&] {
        quit.Post();
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
    });
    first.Post();
    // Without the wake-up the loop would wait for good.
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 20000, QuitWithOne);
    EXPECT_EQ(qzTheApp->MainLoop(), 7);
    ::KillTimer(nullptr, guard);
}

TEST(MainLoop, IdlesWhileAWindowAsksForMoreAndSurvivesTheirDestruction) {
    qzFrame frame(nullptr, qzID_ANY, "Idle");
    std::string order;
    qzWindow* doomed = nullptr;
    qzWindow* first = new IdleWindow(&frame, [&](qzIdleEvent&) {
        order += 'a';
        doomed->Destroy();
        first->Destroy();
    });
    doomed = new IdleWindow(&frame, [&](qzIdleEvent&) { order += 'x'; });
    qzWindow* const last = new IdleWindow(&frame, [&](qzIdleEvent&) { order += 'b'; });
    new IdleWindow(last, [&](qzIdleEvent& event) {
        order += 'c';
        event.RequestMore();
        if (order.size() >= 7)
            qzTheApp->ExitMainLoop();
    });
    EXPECT_EQ(qzTheApp->MainLoop(), 0);
    EXPECT_EQ(order, "abcbcbc");
}

// A handler that posts to itself to do more later gets one turn at each idle time: the window that
// shows its progress still paints, long before the work would end.
TEST(MainLoop, PaintsWhileAHandlerKeepsPostingToItself) {
    static constexpr int kLongWork = 100000;
    qzFrame frame(nullptr, qzID_ANY, "Busy");
    frame.Show();
    frame.Update();
    int runs = 0;
    Later work([&] {
        if (++runs == 1)
            frame.Refresh();
        if (runs < kLongWork)
            work.Post();
    });
    int runsBeforePainting = -1;
    const qz::test::OnEvent<> paint(&frame, qzEVT_PAINT, [&](qzEvent&) {
        const qzPaintDC dc(&frame);
        if (runsBeforePainting < 0) {
            runsBeforePainting = runs;
            qzTheApp->ExitMainLoop();
        }
    });
    work.Post();
    EXPECT_EQ(qzTheApp->MainLoop(), 0);
    EXPECT_GE(runsBeforePainting, 1);
    EXPECT_LT(runsBeforePainting, kLongWork / 10);
}

TEST(MainLoop, DeletesAPendingObjectOnceEvenIfItsDestructorIdles) {
    static int deleted;
    struct Reentrant : qzObject {
        ~Reentrant() override {
            if (++deleted == 1)
                qzPendingDelete.Append(new Reentrant);
            qzApp::DeletePendingObjects();
        }
    };
    qzPendingDelete.Append(new Reentrant);
    qzTheApp->Yield();
    EXPECT_EQ(deleted, 0);
    qzTheApp->ProcessIdle();
    EXPECT_EQ(deleted, 2);
}

// An object destroyed in a round outlives the events queued meanwhile, and is deleted once, even
// though work done in steps never lets the queue empty.
TEST(MainLoop, DeletesWhatWasDestroyedAfterItsEventsWhileTheQueueNeverEmpties) {
    static int deleted;
    deleted = 0;
    struct Doomed : qzObject {
        ~Doomed() override { ++deleted; }
    };
    bool aliveForItsEvent = false;
    Later last([&] { aliveForItsEvent = deleted == 0; });
    const int steps = RunStepsInTheMainLoop(
        1000,
        [&] {
            qzPendingDelete.Append(new Doomed);
            last.Post();
        },
        [] { return deleted > 0; });
    EXPECT_TRUE(aliveForItsEvent);
    EXPECT_LT(steps, 10);
    qzTheApp->ProcessIdle();
    EXPECT_EQ(deleted, 1);
}

TEST(MainLoop, ReplaysOnceAndInOrderWhatCameWhileAWorkerHadTheGui) {
    for (const bool nested : {false, true}) {
        RecordingApp app;
        qzSemaphore entered, mayLeave, left;
        const Worker worker([&] {
            qzMutexGuiEnter();
            entered.Post();
            mayLeave.Wait();
            qzMutexGuiLeave();
            left.Post();
        });
        while (entered.TryWait() != 0)
            qzMutexGuiLeaveOrEnter();
        for (const int number : {1, 2, 3})
            PostNumber(number);
        app.Yield();
        mayLeave.Post();
        left.Wait();
        app.Dispatch(); // the worker's wake-up call, after which the queue is empty
        EXPECT_EQ(app.seen, "");
        qzMutexGuiLeaveOrEnter();

        if (nested) {
            app.onNext = [&] {
                PostNumber(4);
                app.DoMessage();
            };
        }
        while (app.Pending())
            app.Dispatch();
        EXPECT_EQ(app.seen, nested ? "1234" : "123");
    }
}

TEST(MainLoop, YieldRefusesToNestAndLeavesTheQuitMessage) {
    bool nestedResult = true;
    Later nest([&] { nestedResult = qzTheApp->Yield(); });
    nest.Post();
    ::PostQuitMessage(3);
    EXPECT_TRUE(qzTheApp->Yield());
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(qzLog::ms_suspendCount, 0u);
    EXPECT_EQ(qzTheApp->MainLoop(), 3);
}

TEST(App, UnderstandsOnlyHelpAndVerboseOnItsCommandLine) {
    qzMessageOutput* const previous = qzMessageOutput::Set(new qzMessageOutputLog);
    for (const std::string commandLine : {"", "--verbose", "-h", "--help", "--other"}) {
        SCOPED_TRACE(commandLine);
        const qz::test::LogCapture log;
        qz::test::ScopedApp app;
        app.ConvertToStandardCommandArgs(commandLine.c_str());
        const bool accepted = commandLine.empty() || commandLine == "--verbose";
        EXPECT_EQ(app.OnInit(), accepted);
        EXPECT_EQ(log.Contains("generate verbose log messages"), !accepted);
        EXPECT_EQ(qzLog::GetVerbose(), commandLine == "--verbose");
        qzLog::SetVerbose(false);
    }
    delete qzMessageOutput::Set(previous);
}

TEST(App, AsksTheTopWindowBeforeTheSessionEnds) {
    struct Stubborn : qzFrame {
        Stubborn() : qzFrame(nullptr, qzID_ANY, "Top") {
            Connect(qzEVT_CLOSE_WINDOW, &Stubborn::OnClose);
        }
        void OnClose(qzCloseEvent& event) { event.Veto(event.CanVeto()); }
    } oldest;
    qzFrame other(nullptr, qzID_ANY, "Other");
    EXPECT_EQ(qzTheApp->GetTopWindow(), &oldest);

    qzCloseEvent query(qzEVT_QUERY_END_SESSION);
    qzTheApp->ProcessEvent(query);
    EXPECT_TRUE(query.GetVeto());
}

TEST(EventLoop, NestsAndReturnsItsExitCode) {
    qzEventLoop outer, inner;
    outer.Exit(9);
    Later runInner([&] {
        EXPECT_EQ(outer.Run(), -1);
        ::PostQuitMessage(4);
        EXPECT_EQ(inner.Run(), 0);
        EXPECT_EQ(qzEventLoop::GetActive(), &outer);
        outer.Exit(5);
    });
    runInner.Post();
    EXPECT_EQ(outer.Run(), 5);
    EXPECT_FALSE(outer.IsRunning());
    EXPECT_EQ(qzEventLoop::GetActive(), nullptr);
}

qzEventLoop* guarded;

void CALLBACK EndGuardedLoop(HWND, UINT, UINT_PTR, DWORD) {
    guarded->Exit(1);
}

// A loop that a queued event runs, to wait for a worker's answer, hears that answer.
TEST(EventLoop, RunFromAQueuedEventRunsWhatIsQueuedMeanwhile) {
    qzEventLoop outer, inner;
    int result = -1;
    Later answer([&] { inner.Exit(3); });
    Later ask([&] {
        answer.Post();
        result = inner.Run();
        outer.Exit(0);
    });
    ask.Post();
    // Without the answer the inner loop would wait for good.
    guarded = &inner;
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 20000, EndGuardedLoop);
    EXPECT_EQ(outer.Run(), 0);
    ::KillTimer(nullptr, guard);
    EXPECT_EQ(result, 3);
}

bool IsQuitWaiting() {
    MSG message;
    return ::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

TEST(EventLoop, PassesOnAQuitThatItDidNotAskFor) {
    qzEventLoop outer, inner;
    int innerResult = -1;
    const auto runInner = [&](Action quit) {
        return [&, quit] {
            quit();
            innerResult = inner.Run();
            if (!IsQuitWaiting()) // else the loops around it would wait for ever
                outer.Exit(-2);
        };
    };

    Later foreign(runInner([] { ::PostQuitMessage(6); }));
    foreign.Post();
    EXPECT_EQ(outer.Run(), 0);
    EXPECT_EQ(innerResult, 0);
    ASSERT_TRUE(IsQuitWaiting());
    EXPECT_EQ(qzTheApp->MainLoop(), 6);

    Later outers(runInner([&] { outer.Exit(8); }));
    outers.Post();
    EXPECT_EQ(outer.Run(), 8);
    EXPECT_EQ(innerResult, 0);
    EXPECT_FALSE(IsQuitWaiting());
}

} // namespace
