#include <qz/core/string_array.h>
#include <qz/system/environment.h>
#include <qz/system/mime_types.h>
#include <qz/system/process.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/window_utils.h>

#include "core/handles.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/pump.h"
#include "support/scoped_process_state.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>

namespace {

using namespace qz::test;
using Lines = std::vector<std::string>;

qzString Child(const char* arguments) {
    return ('"' + BesideProgram("child_program.exe") + "\" " + arguments).c_str();
}

Lines ToLines(const qzArrayString& array) {
    return Lines(array.begin(), array.end());
}

/// What the child writes, asked to show the rest of the null-terminated vector.
std::string Echoed(const char* const* arguments) {
    std::string lines;
    for (; *arguments; ++arguments)
        lines += '[' + std::string(*arguments) + "]\r\n";
    return lines;
}

struct Listener : qzEvtHandler {
    Listener() { Connect(qzEVT_END_PROCESS, &Listener::OnEnd); }
    void OnEnd(qzProcessEvent& event) { ends.push_back({event.GetPid(), event.GetExitCode()}); }

    std::vector<std::pair<int, int>> ends;
};

struct CountedProcess : qzProcess {
    explicit CountedProcess(int& deaths) : deaths(deaths) {}
    ~CountedProcess() override { ++deaths; }

    int& deaths;
};

TEST(Process, SynchronousRunGivesTheExitCode) {
    for (const long code : {0, 7, 259})
        EXPECT_EQ(qzExecute(Child(qzString::Format("exit %ld", code)), qzEXEC_SYNC), code);
}

TEST(Process, FailureToStartIsReported) {
    LogCapture log;
    qzArrayString output;
    for (const char* command : {"", "no-such-program.exe"}) {
        EXPECT_EQ(qzExecute(command, qzEXEC_SYNC), -1);
        EXPECT_EQ(qzExecute(command, qzEXEC_ASYNC), 0);
        EXPECT_EQ(qzExecute(command, output), -1);
        EXPECT_EQ(qzProcess::Open(command), nullptr);
        EXPECT_EQ(qzProcess::Open(command, qzEXEC_SYNC), nullptr);
    }
    EXPECT_TRUE(log.Contains("Execution of command 'no-such-program.exe' failed"));
}

TEST(Process, EachStringOfAVectorIsOneArgument) {
    const std::string program = BesideProgram("child_program.exe");
    const char* argv[] = {program.c_str(), "arguments", "two words", "",   "say \"hi\"",
                          "c:\\a b\\",     "a\\\\\"b",  "x\\y",      "\t", nullptr};
    qzProcess process(nullptr, qzID_ANY, qzPROCESS_REDIRECT);
    ASSERT_EQ(qzExecute(argv, qzEXEC_SYNC, &process), 0);

    EXPECT_TRUE(process.IsInputOpened());
    EXPECT_TRUE(process.IsInputAvailable());
    EXPECT_EQ(ReadRest(*process.GetInputStream()), Echoed(argv + 2));
    EXPECT_FALSE(process.IsInputOpened());
}

// Windows has the command interpreter run a batch file, with the arguments on its command line.
TEST(Process, ABatchFileGetsEachArgumentWholeOrNotAtAll) {
    const TempFolder folder;
    const std::string script = folder.Write(
        "pass on.Cmd", "@\"" + BesideProgram("child_program.exe") + "\" arguments %*\r\n");
    const char* whole[] = {script.c_str(), "plain", "a&b",       "x|y>z",     "(a)",  "a^b",
                           "x,y;z=w",      "",      "two words", "c:\\a b\\", nullptr};
    qzProcess process(nullptr, qzID_ANY, qzPROCESS_REDIRECT);
    ASSERT_EQ(qzExecute(whole, qzEXEC_SYNC, &process), 0);
    EXPECT_EQ(ReadRest(*process.GetInputStream()), Echoed(whole + 1));

    // The interpreter expands variables inside quotes too, and cannot take a quote in quotes.
    for (const char* refused : {"x\"&echo injected", "%PATH%", "a!b", "one\r\ntwo"}) {
        SCOPED_TRACE(refused);
        const char* argv[] = {script.c_str(), "plain", refused, nullptr};
        LogCapture log;
        qzProcess silent(nullptr, qzID_ANY, qzPROCESS_REDIRECT);
        EXPECT_EQ(qzExecute(argv, qzEXEC_SYNC, &silent), -1);
        EXPECT_EQ(qzExecute(argv, qzEXEC_ASYNC), 0);
        EXPECT_EQ(silent.GetInputStream(), nullptr);
        EXPECT_TRUE(log.Contains("to the batch file"));
    }
}

TEST(Process, AssociatedProgramGetsAnAwkwardFileNameWhole) {
    const qzFileTypeInfo info("test/child", Child("arguments %s"), "", "", "child", nullptr);
    for (const char* name : {"my file.child", "100%PATH%s.child", "a&b.child"}) {
        qzArrayString output;
        EXPECT_EQ(qzExecute(qzFileType(info).GetOpenCommand(name), output), 0);
        EXPECT_EQ(ToLines(output), Lines{'[' + std::string(name) + ']'});
    }
}

TEST(Process, CaptureKeepsTenMegabytesOfBothStreamsAndTheUnendedLines) {
    qzArrayString output, errors;
    ASSERT_EQ(qzExecute(Child("flood 1000"), output, errors), 0);
    ASSERT_EQ(output.GetCount(), 100001u);
    ASSERT_EQ(errors.GetCount(), 100001u);
    for (unsigned line = 0; line < 100000; ++line) {
        const qzString expected(char('a' + line % 100 % 26), 99);
        ASSERT_TRUE(output[line] == expected && errors[line] == expected) << line;
    }
    EXPECT_EQ(output[100000], "last output");
    EXPECT_EQ(errors[100000], "last error");
}

struct SynchronousCopy {
    qzProcess process{nullptr, qzID_ANY, qzPROCESS_REDIRECT};
    std::atomic<long> exitCode{LONG_MIN};
};

DWORD WINAPI CopySynchronously(void* run) {
    auto& copy = *static_cast<SynchronousCopy*>(run);
    copy.exitCode = qzExecute(Child("copy 3"), qzEXEC_SYNC, &copy.process);
    return 0;
}

// Nobody can write to a child while the caller waits for it.
TEST(Process, SynchronousChildrenSeeTheEndOfTheirInput) {
    qzArrayString output;
    EXPECT_EQ(qzExecute(Child("copy 3"), output), 3);
    EXPECT_TRUE(output.IsEmpty());

    // On a worker, so that a child that would wait for ever can still be given the end.
    SynchronousCopy copy;
    const qz::UniqueHandle worker(::CreateThread(nullptr, 0, CopySynchronously, &copy, 0, nullptr));
    ASSERT_TRUE(worker);
    const bool ended = WaitUntil([&] { return copy.exitCode != LONG_MIN; });
    if (!ended)
        copy.process.CloseOutput();
    ::WaitForSingleObject(worker, INFINITE);
    ASSERT_TRUE(ended);
    EXPECT_EQ(copy.exitCode, 3);
    EXPECT_EQ(copy.process.GetOutputStream()->Write("x", 1).GetStreamError(), qzSTREAM_AT_END);
}

TEST(Process, SynchronousRunWorksInsideAYieldAndDisablesWindowsMeanwhile) {
    struct Frame : qzFrame {
        Frame() : qzFrame(nullptr, qzID_ANY, "waiting") {
            Connect(qzEVT_END_PROCESS, &Frame::OnPosted);
        }
        void OnPosted(qzEvent&) { action(); }
        void Post(std::function<void()> function) {
            action = std::move(function);
            AddPendingEvent(qzProcessEvent());
        }
        std::function<void()> action;
    } frame;

    qzArrayString output;
    frame.Post([&] { EXPECT_EQ(qzExecute(Child("flood 200"), output), 0); });
    qzYield();
    EXPECT_EQ(output.GetCount(), 20001u);

    bool lockedOut = false;
    frame.Post([&] { lockedOut = !::IsWindowEnabled(frame.GetHandle()) && qzIsBusy(); });
    EXPECT_EQ(qzExecute(Child("exit 0"), qzEXEC_SYNC), 0);
    EXPECT_TRUE(lockedOut);
    EXPECT_TRUE(::IsWindowEnabled(frame.GetHandle()));
    EXPECT_FALSE(qzIsBusy());
}

TEST(Process, AsynchronousChildTalksThroughPipesAndReportsItsEnd) {
    Listener listener;
    qzProcess process(&listener, qzID_ANY, qzPROCESS_REDIRECT);
    const long pid = qzExecute(Child("copy 42"), qzEXEC_ASYNC, &process);
    ASSERT_NE(pid, 0);
    // A second child must not keep the first one's pipes open.
    const std::unique_ptr<qzProcess> other(qzProcess::Open(Child("copy")));

    EXPECT_FALSE(process.IsInputAvailable());
    process.GetOutputStream()->Write("hello", 5);
    ASSERT_TRUE(WaitUntil([&] { return process.IsInputAvailable(); }));
    process.CloseOutput();
    ASSERT_TRUE(WaitUntil([&] { return !listener.ends.empty(); }));
    EXPECT_EQ(listener.ends, (decltype(listener.ends){{pid, 42}}));
    EXPECT_EQ(ReadRest(*process.GetInputStream()), "hello");
    EXPECT_EQ(process.GetInputStream()->GetStreamError(), qzSTREAM_AT_END);
}

TEST(Process, OnlyAnUnownedObjectWithAnUnhandledEndDeletesItself) {
    const std::unique_ptr<qzProcess> opened(qzProcess::Open(Child("arguments x")));
    ASSERT_TRUE(opened);
    delete qzProcess::Open(Child("exit 0"));
    EXPECT_EQ(ReadRest(*opened->GetInputStream()), "[x]\r\n");

    int deaths = 0;
    ASSERT_NE(qzExecute(Child("exit 0"), qzEXEC_ASYNC, new CountedProcess(deaths)), 0);
    EXPECT_TRUE(
        WaitUntil([&] { return deaths == 1 && !::FindWindowA("qzHiddenWindow", nullptr); }));
    EXPECT_EQ(opened->GetOutputStream()->Write("x", 1).GetStreamError(), qzSTREAM_AT_END);
}

TEST(Process, DeletionLeavesTheParentsOwnChainAlone) {
    qzEvtHandler parent, front;
    front.SetNextHandler(&parent);
    parent.SetPreviousHandler(&front);
    { const qzProcess process(&parent); }
    EXPECT_EQ(parent.GetPreviousHandler(), &front);
}

TEST(Process, Signals) {
    Listener listener;
    qzProcess plain(&listener, qzID_ANY, qzPROCESS_REDIRECT);
    const long pid = qzExecute(Child("copy"), qzEXEC_ASYNC, &plain);
    EXPECT_TRUE(qzProcess::Exists(pid));
    EXPECT_EQ(qzProcess::Kill(pid, qzSIGNAL_QUIT), qzKILL_FAILED);
    // A busy machine may take more than the half second that the result waits for.
    qzKill(pid, qzSIGNAL_KILL);
    ASSERT_TRUE(WaitUntil([&] { return listener.ends.size() == 1; }));
    EXPECT_EQ(listener.ends[0].second, -1);
    EXPECT_FALSE(qzProcess::Exists(pid));

    qzProcess windowed(&listener, qzID_ANY, qzPROCESS_REDIRECT);
    const long second = qzExecute(Child("window"), qzEXEC_ASYNC, &windowed);
    ASSERT_EQ(windowed.GetInputStream()->GetC(), '!');
    qzKill(second, qzSIGNAL_QUIT);
    ASSERT_TRUE(WaitUntil([&] { return listener.ends.size() == 2; }));
    EXPECT_EQ(listener.ends[1].second, 0);

    qzKillError error = qzKILL_OK;
    EXPECT_EQ(qzKill(0x7FFFFFF0, qzSIGNAL_KILL, &error), -1);
    EXPECT_EQ(error, qzKILL_NO_PROCESS);
}

TEST(Process, ShellUsesTheInterpreterWhateverItsPath) {
    qzString interpreter;
    ASSERT_TRUE(qzGetEnv("COMSPEC", &interpreter));
    const ScopedVariable unset("COMSPEC", nullptr);
    EXPECT_TRUE(qzShell("exit 0"));
    EXPECT_FALSE(qzShell("exit 3"));

    // Unquoted, this would run the real interpreter beside it, which fails the command.
    const TempFolder folder;
    folder.Write("my.exe", ReadWholeFile(interpreter.c_str()));
    const std::string child = ReadWholeFile(BesideProgram("child_program.exe"));
    folder.Write("guard_heap.dll", ReadWholeFile(BesideProgram("guard_heap.dll")));
    qzSetEnv("COMSPEC", folder.Write("my shell.exe", child).c_str());
    EXPECT_TRUE(qzShell("exit 3"));
}

TEST(Process, ShellRunsACommandAsItWouldBeTyped) {
    const TempFolder folder;
    folder.Write("guard_heap.dll", ReadWholeFile(BesideProgram("guard_heap.dll")));
    const std::string program =
        '"' + folder.Write("my child.exe", ReadWholeFile(BesideProgram("child_program.exe"))) + '"';
    const struct {
        const char* arguments;
        bool succeeds;
    } kCommands[] = {{"exit 0", true}, {"exit \"0\"", true}, {"\"exit\" \"3\"", false}};
    for (const auto& command : kCommands) {
        SCOPED_TRACE(command.arguments);
        EXPECT_EQ(qzShell((program + ' ' + command.arguments).c_str()), command.succeeds);
    }
}

constexpr int kCaptures = 20;

struct CaptureTally {
    std::atomic<int> done{0};
    std::atomic<int> wrong{0};
};

DWORD WINAPI CaptureRepeatedly(void* tally) {
    auto& counts = *static_cast<CaptureTally*>(tally);
    for (int i = 0; i < kCaptures; ++i) {
        qzArrayString output;
        if (qzExecute(Child("arguments x"), output) != 0 || ToLines(output) != Lines{"[x]"})
            ++counts.wrong;
        ++counts.done;
    }
    return 0;
}

// Children started by other threads run on while the captured one has long ended.
TEST(Process, CaptureEndsWhileOtherThreadsStartChildren) {
    CaptureTally tally;
    const qz::UniqueHandle worker(
        ::CreateThread(nullptr, 0, CaptureRepeatedly, &tally, 0, nullptr));
    ASSERT_TRUE(worker);

    std::vector<std::unique_ptr<qzProcess>> running;
    for (int i = 0; i < kCaptures; ++i)
        running.emplace_back(qzProcess::Open(Child("copy")));
    EXPECT_TRUE(WaitUntil([&] { return tally.done == kCaptures; }, 60000)) << tally.done;
    EXPECT_EQ(tally.wrong, 0);
    running.clear();
    ::WaitForSingleObject(worker, INFINITE);
}

struct EndingStarter {
    std::vector<std::unique_ptr<qzProcess>> handlers;
    std::vector<long> pids;
};

DWORD WINAPI StartChildrenAndEnd(void* run) {
    auto& starter = *static_cast<EndingStarter*>(run);
    for (const auto& handler : starter.handlers)
        starter.pids.push_back(qzExecute(Child("exit 0"), qzEXEC_ASYNC, handler.get()));
    return 0;
}

/// Windows keeps an ended process for as long as somebody holds a handle to it.
bool IsKept(long pid) {
    return qz::UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, pid)).Get() != nullptr;
}

// The ends cannot be reported once the starting thread has gone, with the windows it made.
TEST(Process, ChildrenOfAnEndedThreadAreLetGo) {
    EndingStarter starter;
    for (int i = 0; i < 5; ++i)
        starter.handlers.push_back(std::make_unique<qzProcess>());
    const qz::UniqueHandle worker(
        ::CreateThread(nullptr, 0, StartChildrenAndEnd, &starter, 0, nullptr));
    ASSERT_TRUE(worker);
    ::WaitForSingleObject(worker, INFINITE);
    ASSERT_EQ(std::count(starter.pids.begin(), starter.pids.end(), 0), 0);
    EXPECT_TRUE(
        WaitUntil([&] { return std::none_of(starter.pids.begin(), starter.pids.end(), IsKept); }));
}

} // namespace
