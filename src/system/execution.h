#pragma once

#include <qz/system/process.h>

#include "core/handles.h"
#include "system/command_syntax.h"

class qzPipeInputStream;

namespace qz {

bool SendDdeRequest(const DdeRequest& request);

/// One child process, from its start until its end has been awaited or handed to a watcher.
class Execution {
public:
    /// `process` may be null.
    Execution(qzProcess* process, int flags) : m_target(process), m_flags(flags) {}

    /// Logs why it fails, except for an empty command.
    bool Start(const qzString& command);

    /// Waits for the exit code or, for an asynchronous child, arranges for its end to be reported
    /// and gives the process id.
    long Finish();

private:
    bool IsSynchronous() const { return m_flags & qzEXEC_SYNC; }
    bool StartWithRequest(const DdeCommand& command);
    bool StartProgram(const qzString& commandLine);
    bool StartRedirected(const qzString& commandLine);
    bool Launch(qzString commandLine, STARTUPINFOA& startup);
    long AwaitEnd();
    void ReportEndLater();

    qzProcess* m_target;
    int m_flags;
    UniqueHandle m_process;
    DWORD m_processId = 0;
    qzPipeInputStream* m_output = nullptr;
    qzPipeInputStream* m_errors = nullptr;
};

/// Keeps the application's windows painted, but out of the user's reach, while a thread waits.
class WaitingInterface {
public:
    /// Does nothing on a worker thread or without an application.
    WaitingInterface();
    ~WaitingInterface();

    void ProcessMessages();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace qz
