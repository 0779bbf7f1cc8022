#include <qz/system/process.h>

#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/system/environment.h>

#include "system/command_syntax.h"
#include "system/execution.h"

#include <optional>
#include <utility>

const qzEventType qzEVT_END_PROCESS = qzNewEventType();

QZ_DYNAMIC_CLASS(qzProcessEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzProcess, qzEvtHandler)

namespace {

constexpr long kSynchronousFailure = -1;
constexpr long kAsynchronousFailure = 0;
constexpr DWORD kTimeToEnd = 500;

long Failure(int executionFlags) {
    return executionFlags & qzEXEC_SYNC ? kSynchronousFailure : kAsynchronousFailure;
}

/// A line ends with CR, LF, CR LF or the stream.
bool ReadLines(qzInputStream& stream, qzArrayString& lines) {
    // Memory was short for what the child wrote while it ran.
    if (stream.GetStreamError() == qzSTREAM_READ_FAILED)
        return false;
    qzString line;
    bool afterReturn = false;
    char block[16 * 1024];
    while (const unsigned count = stream.Read(block, sizeof block).LastRead()) {
        const char* start = block;
        for (const char* at = block; at < block + count; ++at) {
            if (*at == '\r' || *at == '\n') {
                line.ConcatSelf(at - start, start);
                if (*at == '\r' || !afterReturn)
                    lines.Add(std::exchange(line, qzString()));
                start = at + 1;
            }
            afterReturn = *at == '\r';
        }
        if (!line.ConcatSelf(block + count - start, start))
            return false;
    }
    if (!line.IsEmpty())
        lines.Add(line);
    return stream.GetStreamError() == qzSTREAM_AT_END;
}

long Capture(const qzString& command, qzArrayString& output, qzArrayString* errors) {
    qzProcess process(nullptr, qzID_ANY, qzPROCESS_REDIRECT);
    qz::Execution execution(&process, qzEXEC_SYNC);
    if (!execution.Start(command))
        return kSynchronousFailure;
    const long exitCode = execution.Finish();
    const bool gotOutput = ReadLines(*process.GetInputStream(), output);
    const bool gotErrors = !errors || ReadLines(*process.GetErrorStream(), *errors);
    return gotOutput && gotErrors ? exitCode : kSynchronousFailure;
}

qzString QuotedInterpreter() {
    qzString path;
    if (!qzGetEnv("COMSPEC", &path) || path.IsEmpty()) {
        char folder[MAX_PATH] = "";
        ::GetSystemDirectoryA(folder, sizeof folder);
        path = qzString(folder) + "\\cmd.exe";
    }
    return path.StartsWith("\"") ? path : '"' + path + '"';
}

bool Terminate(HANDLE process, long pid) {
    if (::TerminateProcess(process, UINT(-1)))
        return true;
    qzLogSysError(qzTranslate("Failed to kill process %d"), int(pid));
    return false;
}

bool AskToQuit(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND window;

        static BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
            auto& search = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == search.pid)
                search.window = window;
            return !search.window;
        }
    } search = {pid, nullptr};
    ::EnumWindows(Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.window && ::PostMessageA(search.window, WM_QUIT, 0, 0);
}

/// Nothing when the probe finds that the process has ended.
std::optional<qzKillError> Signal(long pid, qzSignal signal) {
    const qz::UniqueHandle process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED ? qzKILL_ACCESS_DENIED : qzKILL_NO_PROCESS;
    if (signal != qzSIGNAL_PROBE &&
        !(signal == qzSIGNAL_KILL ? Terminate(process, pid) : AskToQuit(pid)))
        return qzKILL_FAILED;

    const bool ended = ::WaitForSingleObject(process, kTimeToEnd) == WAIT_OBJECT_0;
    if (signal == qzSIGNAL_PROBE)
        return ended ? std::nullopt : std::optional(qzKILL_OK);
    return ended ? qzKILL_OK : qzKILL_FAILED;
}

} // namespace

qzProcess::qzProcess(qzEvtHandler* parent, int id, int flags) {
    Init(parent, id, flags);
}

qzProcess::~qzProcess() {
    // The parent is no neighbour in a chain, and must keep the link to its own predecessor.
    if (!GetPreviousHandler())
        Detach();
}

void qzProcess::Init(qzEvtHandler* parent, int id, int flags) {
    SetNextHandler(parent);
    m_id = id;
    m_redirect = flags & qzPROCESS_REDIRECT;
}

qzProcess* qzProcess::Open(const qzString& command, int flags) {
    auto process = std::make_unique<qzProcess>(nullptr, qzID_ANY, qzPROCESS_REDIRECT);
    process->m_ownedByCaller = true;
    qz::Execution execution(process.get(), flags);
    if (!execution.Start(command))
        return nullptr;
    execution.Finish();
    return process.release();
}

void qzProcess::OnTerminate(int pid, int status) {
    const bool deletesItself = !m_ownedByCaller;
    qzProcessEvent event(m_id, pid, status);
    if (!ProcessEvent(event) && deletesItself)
        delete this;
}

void qzProcess::SetPipeStreams(qzInputStream* input, qzOutputStream* output, qzInputStream* error) {
    m_input.reset(input);
    m_output.reset(output);
    m_error.reset(error);
}

bool qzProcess::IsInputOpened() const {
    return m_input && m_input->GetStreamError() != qzSTREAM_AT_END;
}

qzKillError qzProcess::Kill(int pid, qzSignal signal) {
    qzKillError error = qzKILL_NO_PROCESS;
    qzKill(pid, signal, &error);
    return error;
}

bool qzProcess::Exists(int pid) {
    const qzKillError error = Kill(pid, qzSIGNAL_PROBE);
    return error == qzKILL_OK || error == qzKILL_ACCESS_DENIED;
}

long qzExecute(const qzString& command, int flags, qzProcess* process) {
    qz::Execution execution(process, flags);
    if (!execution.Start(command))
        return Failure(flags);
    return execution.Finish();
}

long qzExecute(const char* const* argv, int flags, qzProcess* process) {
    // The command interpreter runs batch files, and it reads their arguments by rules of its own.
    const bool batch = *argv && qz::IsBatchFile(*argv);
    qzString command;
    for (const char* const* argument = argv; *argument; ++argument) {
        const auto quoted =
            batch ? qz::QuoteBatchArgument(*argument) : qz::QuoteArgument(*argument);
        if (!quoted) {
            qzLogError(qzTranslate("Can't pass the argument '%s' to the batch file '%s'"),
                       *argument, *argv);
            return Failure(flags);
        }
        command << (command.IsEmpty() ? "" : " ") << *quoted;
    }
    return qzExecute(command, flags, process);
}

long qzExecute(const qzString& command, qzArrayString& output) {
    return Capture(command, output, nullptr);
}

long qzExecute(const qzString& command, qzArrayString& output, qzArrayString& errors) {
    return Capture(command, output, &errors);
}

bool qzShell(const qzString& command) {
    qzString commandLine = QuotedInterpreter();
    // Without /s the interpreter takes away the first and the last quote of a command that holds
    // more than two, which splits a quoted program name from a quoted argument. With it, exactly
    // the two added here go.
    if (!command.IsEmpty())
        commandLine = qzString::Format("%s /s /c \"%s\"", commandLine.c_str(), command.c_str());
    return qzExecute(commandLine, qzEXEC_SYNC) == 0;
}

int qzKill(long pid, qzSignal signal, qzKillError* error) {
    const auto outcome = Signal(pid, signal);
    if (outcome && error)
        *error = *outcome;
    return outcome == qzKILL_OK ? 0 : -1;
}
