/// \file
/// Starting, watching and ending other programs.
#pragma once

#include <qz/core/event.h>
#include <qz/streams/stream.h>

#include <memory>

class qzArrayString;

// Flags of qzExecute().
constexpr int qzEXEC_ASYNC = 0;
constexpr int qzEXEC_SYNC = 1;
/// A child with redirected streams is otherwise started hidden.
constexpr int qzEXEC_SHOW_WINDOW = 2;

/// A result of qzExecute(): a running program took the DDE command, and nothing was started.
constexpr long qzEXEC_ALREADY_RUNNING = -1;

/// Flag of a qzProcess: the child's standard streams become pipes.
constexpr int qzPROCESS_REDIRECT = 1;

/// Every value other than the probe and the kill asks the process to quit.
enum qzSignal : int { qzSIGNAL_PROBE = 0, qzSIGNAL_KILL = 9, qzSIGNAL_QUIT = 15 };

enum qzKillError { qzKILL_OK = 0, qzKILL_ACCESS_DENIED = 2, qzKILL_NO_PROCESS, qzKILL_FAILED };

extern QZ_API const qzEventType qzEVT_END_PROCESS;

class QZ_API qzProcessEvent : public qzEvent {
    QZ_CLASS(qzProcessEvent)

public:
    explicit qzProcessEvent(int id = 0, int pid = 0, int exitCode = 0)
        : qzEvent(id, qzEVT_END_PROCESS), m_pid(pid), m_exitCode(exitCode) {}
    qzEvent* Clone() const override { return new qzProcessEvent(*this); }

    int GetPid() const { return m_pid; }
    int GetExitCode() const { return m_exitCode; }

private:
    int m_pid;
    int m_exitCode;
};

namespace qz {
class Execution;
}

/// The streams of a child process and the receiver of its end. An object that is deleted while
/// its child runs is simply not told.
class QZ_API qzProcess : public qzEvtHandler {
    QZ_CLASS(qzProcess)

public:
    /// An end that this object does not handle goes on to `parent`, which must outlive it or be
    /// let go with Detach().
    explicit qzProcess(qzEvtHandler* parent = nullptr, int id = qzID_ANY, int flags = 0);
    ~qzProcess() override;

    /// Starts a child with redirected streams. The caller owns the result, which never deletes
    /// itself; null if the child cannot be started.
    static qzProcess* Open(const qzString& command, int flags = qzEXEC_ASYNC);

    /// Called from the message loop of the starting thread when an asynchronous child has ended.
    /// Sends qzEVT_END_PROCESS and, when nobody handles that, deletes this object.
    virtual void OnTerminate(int pid, int status);

    void Detach() { SetNextHandler(nullptr); }

    /// Call before qzExecute().
    void Redirect() { m_redirect = true; }
    bool IsRedirected() const { return m_redirect; }

    /// What the child writes to its standard output; null without redirection.
    qzInputStream* GetInputStream() const { return m_input.get(); }
    qzInputStream* GetErrorStream() const { return m_error.get(); }
    /// Leads to the child's standard input.
    qzOutputStream* GetOutputStream() const { return m_output.get(); }
    /// Lets the child see the end of its input.
    void CloseOutput() { m_output.reset(); }
    /// Takes the streams over.
    void SetPipeStreams(qzInputStream* input, qzOutputStream* output, qzInputStream* error);

    /// Whether the child's output has not been read to its end.
    bool IsInputOpened() const;
    /// Whether a read would get something without waiting.
    bool IsInputAvailable() const { return m_input && m_input->CanRead(); }
    bool IsErrorAvailable() const { return m_error && m_error->CanRead(); }

    static qzKillError Kill(int pid, qzSignal signal = qzSIGNAL_QUIT);
    /// Takes half a second when the answer is yes.
    static bool Exists(int pid);

private:
    friend class qz::Execution;

    void Init(qzEvtHandler* parent, int id, int flags);

    int m_id;
    std::unique_ptr<qzInputStream> m_input;
    std::unique_ptr<qzInputStream> m_error;
    std::unique_ptr<qzOutputStream> m_output;
    bool m_redirect;
    bool m_ownedByCaller = false;
    /// Running children hold this weakly.
    const std::shared_ptr<qzProcess*> m_self = std::make_shared<qzProcess*>(this);
};

/// Runs a command line.
///
/// Asynchronously the result is the process id, or 0 on failure, and `process` is told of the end.
/// With qzEXEC_SYNC it is the exit code, or -1 on failure; meanwhile the application's windows are
/// disabled but painted, what the child writes is kept for the streams of `process`, and the child
/// finds its input at the end at once.
///
/// The form `QZ_DDE#command line#server#topic#DDE command`, which file types use, sends the DDE
/// command once the program is ready; asynchronously it first tries one that is running already.
QZ_API long qzExecute(const qzString& command, int flags = qzEXEC_ASYNC,
                      qzProcess* process = nullptr);
/// Each string of the null-terminated vector reaches the child as one argument. A batch file, which
/// the command interpreter runs, is not started (with a message) when its name or an argument
/// holds a quote, a percent or exclamation mark, or a line break, which the interpreter would not
/// leave as they are.
QZ_API long qzExecute(const char* const* argv, int flags = qzEXEC_ASYNC,
                      qzProcess* process = nullptr);
/// These two run the command synchronously, with no input, and append the lines that it writes.
QZ_API long qzExecute(const qzString& command, qzArrayString& output);
QZ_API long qzExecute(const qzString& command, qzArrayString& output, qzArrayString& errors);

/// Has the command interpreter run the command, or starts it alone. True for exit code 0.
QZ_API bool qzShell(const qzString& command = qzEmptyString);

/// Signals a process and gives it half a second to end. 0 if it has then ended (for the probe: if
/// it still runs), else -1. `error` is not written when the probe finds that it has ended.
QZ_API int qzKill(long pid, qzSignal signal = qzSIGNAL_QUIT, qzKillError* error = nullptr);
