/*
 * Sends records through the global log functions and checks the lines that reach a target. The
 * fixture makes its own Lines the active target and afterwards puts back the previous one, along
 * with the verbosity, level and timestamp, which are shared by the whole process. Lines ends each
 * record with '|', so order and count can be read from one string. Cases about ownership install
 * further targets and watch their deletion through a flag; the fatal record runs in a child
 * program, as it ends the process.
 */
#include <qz/core/log.h>

#include <qz/core/message_output.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <functional>

#include "support/child_program.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/scoped_app.h"

namespace {

using qz::test::LogCapture;

/// Keeps the finished lines, and holds them back as a dialog target would.
class Lines : public qzLog {
public:
    ~Lines() override {
        if (deleted)
            *deleted = true;
    }
    void Flush() override {
        qzLog::Flush();
        ++flushes;
    }

    std::string text;
    int flushes = 0;
    bool* deleted = nullptr;
    std::function<void()> beforeLine;

private:
    void DoLogString(const char* line, long) override {
        // The hook is taken out before it runs. Left in place, it would be called again by the
        // record it logs itself, without end. As it runs before the append, the inner line comes
        // first.
        if (const auto hook = std::exchange(beforeLine, nullptr))
            hook();
        text += std::string(line) + '|';
        // FlushActiveTarget() passes over a target with nothing pending. The base class's Flush()
        // clears the flag again, so a second request in a row is not counted.
        m_hasMessages = true;
    }
};

class Log : public testing::Test {
protected:
    ~Log() override {
        qzLog::SetActiveTarget(m_previous);
        qzLog::SetVerbose(false);
        qzLog::SetLogLevel(qzLOG_MAX);
        qzLog::SetTimestamp("%X");
    }

    Lines m_lines;
    // Must follow the target whose address it passes on, as members are initialised in the order
    // of their declaration.
    qzLog* m_previous = qzLog::SetActiveTarget(&m_lines);
};

void LogAtEveryLevel() {
    qzLogError("e%d", 1);
    qzLogWarning("w");
    qzLogMessage("m");
    qzLogStatus("s");
    qzLogInfo("i");
    qzLogVerbose("v");
    qzLogGeneric(qzLOG_DEBUG, "d");
    qzLogGeneric(qzLOG_TRACE, "t");
    qzLogGeneric(100, "own");
}

TEST_F(Log, ShowsEachLevelInItsOwnWay) {
    LogAtEveryLevel();
    EXPECT_EQ(std::exchange(m_lines.text, ""), "Error: e1|Warning: w|m|s|own|");
    qzLog::SetVerbose();
    LogAtEveryLevel();
    EXPECT_EQ(std::exchange(m_lines.text, ""), "Error: e1|Warning: w|m|s|i|v|own|");
    qzLog::SetLogLevel(qzLOG_WARNING);
    {
        // The end of the inner object must not switch logging on again while the outer one lives.
        const qzLogNull outer;
        { const qzLogNull inner; }
        LogAtEveryLevel();
    }
    LogAtEveryLevel();
    EXPECT_EQ(m_lines.text, "Error: e1|Warning: w|");
}

TEST_F(Log, CutsMessagesToTheBuffer) {
    LogCapture log;
    const std::string longText(5000, 'x');
    qzLogMessage("%s", longText.c_str());
    EXPECT_EQ(log.Text().size(), 4095u);

    log.Clear();
    const auto buffer = std::make_unique<char[]>(16);
    EXPECT_EQ(qzLog::SetLogBuffer(buffer.get(), 16), nullptr);
    qzLogSysError(5L, "0123456789");
    qzLogSysError(5L, "%s", longText.c_str());
    EXPECT_EQ(qzLog::SetLogBuffer(nullptr), buffer.get());
    // 16 bytes hold 15 characters and the closing null: ten digits and " (err" fill them in the
    // first record, and in the second the message leaves no room for the error at all.
    EXPECT_EQ(log.Text(), "0123456789 (err\nxxxxxxxxxxxxxxx");
}

TEST_F(Log, LetsATargetLog) {
    m_lines.beforeLine = [] { qzLogMessage("inner"); };
    qzLogMessage("outer");
    EXPECT_EQ(m_lines.text, "inner|outer|");
}

TEST_F(Log, ReadsTheSystemErrorBeforeCreatingATarget) {
    struct App : qz::test::ScopedApp {
        qzLog* CreateLogTarget() override {
            // A record logged while the target is being created is dropped, as there is nothing to
            // take it yet. The error code set next must not reach the outer record, which has to
            // report the 5 that stood when it was logged.
            qzLogError("dropped");
            ::SetLastError(ERROR_INVALID_HANDLE);
            return target;
        }
        qzLog* target;
    } app;
    app.target = qzLog::SetActiveTarget(nullptr);

    ::SetLastError(ERROR_ACCESS_DENIED);
    qzLogSysError("Can't open %s", "it");
    const std::string described = qzSysErrorMsg(ERROR_ACCESS_DENIED);
    EXPECT_EQ(described.substr(0, 7), "access ");
    EXPECT_EQ(described.back(), '.');
    EXPECT_EQ(m_lines.text, "Error: Can't open it (error 5: " + described + ")|");
    EXPECT_STREQ(qzSysErrorMsg(0x2FFFFFF), "");
}

TEST_F(Log, ChainFeedsFlushesAndOwnsBothTargets) {
    bool oldDeleted = false, newDeleted = false;
    auto* const oldTarget = new Lines;
    auto* const newTarget = new Lines;
    oldTarget->deleted = &oldDeleted;
    newTarget->deleted = &newDeleted;
    qzLog::SetActiveTarget(oldTarget);
    {
        qzLogChain chain(newTarget);
        qzLogMessage("both");
        chain.SetPassing(false);
        qzLogMessage("new");
        EXPECT_EQ(oldTarget->text, "both|");
        EXPECT_EQ(newTarget->text, "both|new|");

        qzLog::Suspend();
        // While suspended the request does nothing, but the lines stay pending and the first flush
        // after Resume() takes them.
        qzLog::FlushActiveTarget();
        qzLog::Resume();
        EXPECT_EQ(newTarget->flushes, 0);
        qzLog::FlushActiveTarget();
        qzLog::FlushActiveTarget();
        EXPECT_EQ(newTarget->flushes, 1);
        qzLog::SetActiveTarget(nullptr);
    }
    EXPECT_TRUE(oldDeleted && newDeleted);
}

// A program that deletes its chain in OnExit() must not leave the library's shutdown a target
// to flush that is gone.
TEST_F(Log, ADeletedTargetIsNoLongerActive) {
    // Otherwise the next record could create a target, and the pointer would not stay null. The
    // fixture does not restore this flag, so the test sets it back at its end.
    qzLog::ms_bAutoCreate = false;
    bool previousDeleted = false;
    qzLog::SetActiveTarget(new Lines);
    auto* const chain = new qzLogChain(new Lines);
    static_cast<Lines*>(chain->GetPreviousTarget())->deleted = &previousDeleted;
    delete chain;
    EXPECT_TRUE(previousDeleted);
    ASSERT_EQ(qzLog::ms_pLogger, nullptr);
    qzLogError("dropped");

    {
        Lines local;
        qzLog::SetActiveTarget(&local);
        qzLogMessage("kept");
        EXPECT_EQ(local.text, "kept|");
    }
    ASSERT_EQ(qzLog::ms_pLogger, nullptr);
    qzLogError("dropped");
    EXPECT_EQ(m_lines.text, "");
    qzLog::ms_bAutoCreate = true;
}

TEST_F(Log, PassThroughReachesThePreviousTargetOnce) {
    auto* const previous = new Lines;
    qzLog::SetActiveTarget(previous);
    qzLogPassThrough through;
    qzLogWarning("w");
    EXPECT_EQ(previous->text, "Warning: w|");
    qzLog::SetActiveTarget(nullptr);
}

TEST_F(Log, WritesStampedLinesToAStream) {
    const qz::test::TempFolder folder;
    FILE* const stream = std::fopen(folder.Path("log").c_str(), "wb");
    qzLogStderr target(stream);
    qzLog::SetActiveTarget(&target);
    qzLog::SetTimestamp("at 100%%");
    qzLogError("one");
    qzLog::SetTimestamp(nullptr);
    qzLogMessage("two");
    // The target is taken out before its stream is closed, so that no later record is written to a
    // closed file.
    qzLog::SetActiveTarget(nullptr);
    std::fclose(stream);
    EXPECT_EQ(folder.Read("log"), "at 100%: Error: one\ntwo\n");
}

TEST_F(Log, GoesToStandardErrorWithoutAnApplicationAndAbortsOnAFatalRecord) {
    // The probe's "third" is absent, since the fatal record before it does not return.
    EXPECT_EQ(qz::test::RunProgram("fatal_log_probe.exe").output,
              "Error: first\nFatal error: second\nProgram aborted.\nSIGABRT");
}

TEST_F(Log, MessageOutputComesFromTheApplicationAndCanGoToTheLog) {
    const qz::test::ScopedApp app;
    qzMessageOutput* const output = qzMessageOutput::Get();
    EXPECT_NE(dynamic_cast<qzMessageOutputMessageBox*>(output), nullptr);
    EXPECT_EQ(qzMessageOutput::Set(new qzMessageOutputLog), output);
    // Set() gives the replaced object back, and deleting it falls to the caller.
    delete output;

    qzMessageOutput::Get()->Printf("a\t%s", "5%s");
    // The tab becomes eight spaces, and the "%s" that came in as an argument is not read as a
    // format again on its way to the log.
    EXPECT_EQ(m_lines.text, "a        5%s|");
    delete qzMessageOutput::Set(nullptr);
}

} // namespace
