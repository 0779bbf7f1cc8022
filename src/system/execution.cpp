#include "system/execution.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/pipe_stream.h>
#include <qz/system/thread.h>

#include "system/pipe.h"
#include "system/program_module.h"

#include <algorithm>

namespace qz {
namespace {

constexpr char kHiddenWindowClass[] = "qzHiddenWindow";
constexpr UINT kProcessEndedMessage = WM_USER + 10000;
constexpr DWORD kTimeToGetReady = 10000;

// Anonymous pipes cannot be waited on, so a synchronous run looks at them between naps. Roomy
// pipes keep a talkative child from stalling meanwhile.
constexpr DWORD kLongestNap = 50;
constexpr DWORD kDrainedPipeSize = 1024 * 1024;

DWORD ExitCodeOf(HANDLE process) {
    DWORD code = MAXDWORD;
    ::GetExitCodeProcess(process, &code);
    return code;
}

/// Passes from the starting thread to a waiter thread, and back in kProcessEndedMessage.
struct WatchedChild {
    HWND window;
    UniqueHandle process;
    DWORD processId;
    std::weak_ptr<qzProcess*> target;
};

constexpr LRESULT kRecordTaken = 1;

DWORD WINAPI AwaitChild(void* argument) {
    const auto* child = static_cast<WatchedChild*>(argument);
    ::WaitForSingleObject(child->process, INFINITE);
    // Windows destroys the window with the thread that made it, and nobody else would free the
    // record and its handle.
    if (::SendMessageA(child->window, kProcessEndedMessage, 0, reinterpret_cast<LPARAM>(child)) !=
        kRecordTaken)
        delete child;
    return 0;
}

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any program can send this number, so the parameter has to be the window's own record.
    if (message != kProcessEndedMessage || lParam != ::GetWindowLongPtrA(window, GWLP_USERDATA))
        return ::DefWindowProcA(window, message, wParam, lParam);

    const std::unique_ptr<WatchedChild> child(reinterpret_cast<WatchedChild*>(lParam));
    ::DestroyWindow(window);
    if (const auto target = child->target.lock())
        (*target)->OnTerminate(child->processId, ExitCodeOf(child->process));
    return kRecordTaken;
}

/// Held from the making of a child's pipes until this process has closed the child's ends: a
/// child started meanwhile on another thread would inherit those ends too, and keep them open
/// for as long as it runs.
qzCriticalSection& InheritableEnds() {
    static qzCriticalSection& lock = *new qzCriticalSection;
    return lock;
}

HWND CreateHiddenWindow() {
    [[maybe_unused]] static const ATOM registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = HiddenWindowProc;
        windowClass.hInstance = GetProgramInstance();
        windowClass.lpszClassName = kHiddenWindowClass;
        return ::RegisterClassA(&windowClass);
    }();
    return ::CreateWindowExA(0, kHiddenWindowClass, nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0,
                             nullptr, nullptr, GetProgramInstance(), nullptr);
}

} // namespace

bool Execution::Start(const qzString& command) {
    if (command.IsEmpty())
        return false;
    const std::optional<DdeCommand> dde = ParseDdeCommand(command);
    return dde ? StartWithRequest(*dde) : StartProgram(command);
}

bool Execution::StartWithRequest(const DdeCommand& command) {
    const DdeRequest& request = command.request;
    // An empty name would reach any server.
    const bool addressed = !request.server.IsEmpty();
    if (const qzLogNull noLog; addressed && !IsSynchronous() && SendDdeRequest(request))
        return true;
    if (!StartProgram(command.commandLine))
        return false;
    if (addressed && ::WaitForInputIdle(m_process, kTimeToGetReady) == 0)
        SendDdeRequest(request);
    return true;
}

bool Execution::StartProgram(const qzString& commandLine) {
    if (m_target && m_target->IsRedirected())
        return StartRedirected(commandLine);
    STARTUPINFOA startup = {};
    return Launch(commandLine, startup);
}

bool Execution::StartRedirected(const qzString& commandLine) {
    const DWORD size = IsSynchronous() ? kDrainedPipeSize : 0;
    const qzCriticalSectionLocker onlyThisChild(InheritableEnds());
    qzPipe input, output, errors;
    if (!input.Create(qzPipe::ChildEnd::Read, 0) || !output.Create(qzPipe::ChildEnd::Write, size) ||
        !errors.Create(qzPipe::ChildEnd::Write, size)) {
        qzLogSysError("%s", qzTranslate("Failed to redirect the child process IO"));
        return false;
    }
    // Nobody can write to a child while the caller waits for it, and one that reads its input to
    // the end would wait for ever.
    if (IsSynchronous())
        input.writeEnd.Reset();

    STARTUPINFOA startup = {};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.readEnd;
    startup.hStdOutput = output.writeEnd;
    startup.hStdError = errors.writeEnd;
    if (!(m_flags & qzEXEC_SHOW_WINDOW)) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    if (!Launch(commandLine, startup))
        return false;

    m_output = new qzPipeInputStream(output.readEnd.Release());
    m_errors = new qzPipeInputStream(errors.readEnd.Release());
    const HANDLE inputEnd = input.writeEnd ? input.writeEnd.Release() : INVALID_HANDLE_VALUE;
    m_target->SetPipeStreams(m_output, new qzPipeOutputStream(inputEnd), m_errors);
    return true;
}

bool Execution::Launch(qzString commandLine, STARTUPINFOA& startup) {
    startup.cb = sizeof startup;
    const bool inherit = startup.dwFlags & STARTF_USESTDHANDLES;
    PROCESS_INFORMATION child;
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, inherit,
                          CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &child)) {
        qzLogSysError(qzTranslate("Execution of command '%s' failed"), commandLine.c_str());
        return false;
    }
    ::CloseHandle(child.hThread);
    m_process.Reset(child.hProcess);
    m_processId = child.dwProcessId;
    return true;
}

long Execution::Finish() {
    if (!m_process)
        return qzEXEC_ALREADY_RUNNING;
    if (IsSynchronous())
        return AwaitEnd();
    if (m_target)
        ReportEndLater();
    return m_processId;
}

long Execution::AwaitEnd() {
    qzStreamTempInputBuffer output(m_output), errors(m_errors);
    WaitingInterface userInterface;
    const HANDLE process = m_process;
    for (DWORD nap = 0;;) {
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &process, FALSE, nap, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED)
            return ExitCodeOf(process);
        const bool talking = output.Drain() | errors.Drain();
        nap = talking ? 0 : std::min(nap + 1, kLongestNap);
        if (woken != WAIT_TIMEOUT || !talking)
            userInterface.ProcessMessages();
    }
}

void Execution::ReportEndLater() {
    const HWND window = CreateHiddenWindow();
    std::unique_ptr<WatchedChild> child(
        new WatchedChild{window, std::move(m_process), m_processId, m_target->m_self});
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(child.get()));
    if (window && UniqueHandle(::CreateThread(nullptr, 0, AwaitChild, child.get(), 0, nullptr)))
        child.release();
    else
        ::DestroyWindow(window);
}

} // namespace qz
