#include <qz/system/thread.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/handles.h"
#include "system/thread_support.h"

#include <atomic>
#include <process.h>

namespace {

constexpr qzIntPtr kFailure = -1;

qzThread::ExitCode FailureCode() {
    return reinterpret_cast<qzThread::ExitCode>(kFailure);
}

/// Handles and the exit codes of Windows have 32 significant bits on both widths.
unsigned Low32(const void* value) {
    return static_cast<unsigned>(reinterpret_cast<qzUIntPtr>(value));
}

int NativePriority(unsigned priority) {
    constexpr int kBands[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                              THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL,
                              THREAD_PRIORITY_HIGHEST};
    constexpr unsigned kBandWidth = 20;
    if (priority > qzTHREAD_PRIORITY_HIGHEST)
        return THREAD_PRIORITY_NORMAL;
    return kBands[priority == 0 ? 0 : (priority - 1) / kBandWidth];
}

} // namespace

// Changes are made under the lock. What the queries read is atomic, so that a thread which polls
// TestDestroy() is never caught inside the lock when it is suspended or killed.
class qzThreadInternal {
public:
    enum class State { New, Running, Paused, Cancelled, Exited };

    explicit qzThreadInternal(qzThread& thread) : m_thread(thread) {}

    State GetState() const { return m_state; }
    unsigned GetPriority() const { return m_priority; }
    unsigned long GetId() const { return m_id; }

    qzThreadResult Create(unsigned stackSize);
    qzThreadResult Run();
    qzThreadResult Pause();
    qzThreadResult Resume();
    void SetPriority(unsigned priority);

    // Each of these three may delete a detached thread, and this object with it.
    qzThreadResult Delete(qzThread::ExitCode& exitCode);
    qzThreadResult Kill();
    [[noreturn]] void Exit(qzThread::ExitCode exitCode);

private:
    enum class Hold { None, Suspended, AwaitingResume };

    static unsigned __stdcall WinThreadStart(void* argument);

    bool IsCaller() const { return ::GetCurrentThreadId() == m_id; }
    void ApplyPriority();
    bool Suspend();
    bool PrepareToAwaitResume();
    bool Release();
    bool Terminate();
    void SetExited(qzThread::ExitCode exitCode);
    void DeleteIfUnclaimed();
    HANDLE BeginWait();
    qzThread::ExitCode EndWait();

    qzThread& m_thread;
    qzCriticalSection m_lock;
    qz::UniqueHandle m_handle;
    qz::UniqueHandle m_resumeEvent;
    std::atomic<State> m_state{State::New};
    std::atomic<unsigned> m_priority{qzTHREAD_PRIORITY_NORMAL};
    std::atomic<unsigned long> m_id{0};
    Hold m_hold = Hold::None;
    qzThread::ExitCode m_exitCode = FailureCode();
    /// The calls of Delete() in progress; the last of them deletes a detached thread.
    unsigned m_waiters = 0;
};

unsigned __stdcall qzThreadInternal::WinThreadStart(void* argument) {
    qzThread& thread = *static_cast<qzThread*>(argument);
    qzThreadInternal& self = *thread.m_internal;

    qzThread::ExitCode exitCode = FailureCode();
    if (self.m_state != State::Exited) {
        if (!qz::SetCurrentThread(&thread)) {
            qzLogSysError(qzTranslate("Can not start thread: error writing TLS."));
            self.Exit(exitCode);
        }
        exitCode = thread.Body();
        self.SetExited(exitCode);
    }

    // A joinable object belongs to the application, whose OnExit() may even delete it.
    const bool detached = thread.IsDetached();
    thread.OnExit();
    if (detached)
        self.DeleteIfUnclaimed();
    return Low32(exitCode);
}

qzThreadResult qzThreadInternal::Create(unsigned stackSize) {
    const qzCriticalSectionLocker locker(m_lock);
    if (m_handle)
        return qzTHREAD_NO_RESOURCE;

    unsigned id = 0;
    m_handle.Reset(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, stackSize, WinThreadStart, &m_thread, CREATE_SUSPENDED, &id)));
    if (!m_handle) {
        qzLogSysError(qzTranslate("Can't create thread"));
        return qzTHREAD_NO_RESOURCE;
    }

    m_id = id;
    m_hold = Hold::Suspended;
    if (m_priority != qzTHREAD_PRIORITY_NORMAL)
        ApplyPriority();
    return qzTHREAD_OK;
}

qzThreadResult qzThreadInternal::Run() {
    const qzCriticalSectionLocker locker(m_lock);
    return m_state == State::New ? Resume() : qzTHREAD_ALREADY_RUNNING;
}

qzThreadResult qzThreadInternal::Pause() {
    const bool self = IsCaller();
    {
        const qzCriticalSectionLocker locker(m_lock);
        if (m_state == State::Exited)
            return qzTHREAD_FAILED;
        if (m_state == State::Cancelled)
            return qzTHREAD_OK;
        if (m_hold == Hold::None && !(self ? PrepareToAwaitResume() : Suspend())) {
            qzLogSysError(qzTranslate("Can not suspend thread %x"), Low32(m_handle));
            return qzTHREAD_FAILED;
        }
        m_state = State::Paused;
    }

    // Unlike a suspension, an event remembers a Resume() that comes before the wait has begun.
    if (self)
        ::WaitForSingleObject(m_resumeEvent, INFINITE);
    return qzTHREAD_OK;
}

bool qzThreadInternal::Suspend() {
    if (::SuspendThread(m_handle) == static_cast<DWORD>(-1))
        return false;

    // Suspension is asynchronous. Asking for the registers waits until it has taken effect, so
    // the thread cannot slip into the lock after we have left it.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    ::GetThreadContext(m_handle, &context);
    m_hold = Hold::Suspended;
    return true;
}

bool qzThreadInternal::PrepareToAwaitResume() {
    if (!m_resumeEvent)
        m_resumeEvent.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!m_resumeEvent)
        return false;
    m_hold = Hold::AwaitingResume;
    return true;
}

bool qzThreadInternal::Release() {
    const bool released = m_hold == Hold::AwaitingResume
                              ? ::SetEvent(m_resumeEvent) != FALSE
                              : ::ResumeThread(m_handle) != static_cast<DWORD>(-1);
    if (released)
        m_hold = Hold::None;
    else
        qzLogSysError(qzTranslate("Can not resume thread %x"), Low32(m_handle));
    return released;
}

qzThreadResult qzThreadInternal::Resume() {
    const qzCriticalSectionLocker locker(m_lock);

    // The state changes first, because the thread can read it as soon as it is released.
    const State before = m_state;
    if (before == State::New || before == State::Paused)
        m_state = State::Running;
    if (Release())
        return qzTHREAD_OK;
    m_state = before;
    return qzTHREAD_FAILED;
}

void qzThreadInternal::SetPriority(unsigned priority) {
    const qzCriticalSectionLocker locker(m_lock);
    m_priority = priority;
    ApplyPriority();
}

void qzThreadInternal::ApplyPriority() {
    if (!::SetThreadPriority(m_handle, NativePriority(m_priority)))
        qzLogSysError(qzTranslate("Can't set thread priority"));
}

qzThreadResult qzThreadInternal::Delete(qzThread::ExitCode& exitCode) {
    const HANDLE handle = BeginWait();
    const bool killed = handle && !qz::WaitForThread(handle) && Terminate();
    exitCode = EndWait();
    if (killed)
        return qzTHREAD_KILLED;
    return exitCode == FailureCode() ? qzTHREAD_FAILED : qzTHREAD_OK;
}

/// Asks the thread to stop. Gives the handle to wait on; null when there is nothing to wait for.
HANDLE qzThreadInternal::BeginWait() {
    const qzCriticalSectionLocker locker(m_lock);
    ++m_waiters;
    if (m_state != State::Exited)
        m_state = m_state == State::New ? State::Exited : State::Cancelled;
    if (m_hold != Hold::None)
        Release();
    return qzThread::This() == &m_thread ? nullptr : m_handle.Get();
}

qzThread::ExitCode qzThreadInternal::EndWait() {
    qzThread::ExitCode exitCode;
    bool last;
    {
        const qzCriticalSectionLocker locker(m_lock);
        const bool ended = !m_handle || ::WaitForSingleObject(m_handle, 0) != WAIT_TIMEOUT;
        exitCode = m_exitCode;
        last = --m_waiters == 0 && ended;
        if (last) {
            m_state = State::Exited;
            m_handle.Reset();
        }
    }
    if (last && m_thread.IsDetached())
        delete &m_thread;
    return exitCode;
}

qzThreadResult qzThreadInternal::Kill() {
    if (IsCaller() && m_state == State::Running)
        Exit(FailureCode());
    {
        const qzCriticalSectionLocker locker(m_lock);
        if (m_state != State::Running)
            return qzTHREAD_NOT_RUNNING;
        if (!Terminate())
            return qzTHREAD_FAILED;
    }
    DeleteIfUnclaimed();
    return qzTHREAD_OK;
}

bool qzThreadInternal::Terminate() {
    const qzCriticalSectionLocker locker(m_lock);
    if (!::TerminateThread(m_handle, Low32(FailureCode()))) {
        qzLogSysError(qzTranslate("Couldn't terminate thread"));
        return false;
    }

    // Until it has really gone, the thread may still touch its object.
    ::WaitForSingleObject(m_handle, INFINITE);
    SetExited(FailureCode());
    return true;
}

void qzThreadInternal::Exit(qzThread::ExitCode exitCode) {
    const bool detached = m_thread.IsDetached();
    SetExited(exitCode);
    if (detached)
        DeleteIfUnclaimed();
    _endthreadex(Low32(exitCode));
}

void qzThreadInternal::SetExited(qzThread::ExitCode exitCode) {
    const qzCriticalSectionLocker locker(m_lock);
    m_exitCode = exitCode;
    m_state = State::Exited;
}

void qzThreadInternal::DeleteIfUnclaimed() {
    {
        const qzCriticalSectionLocker locker(m_lock);
        if (!m_thread.IsDetached() || m_waiters > 0)
            return;
    }
    delete &m_thread;
}

void qzThread::Yield() {
    ::Sleep(0);
}

void qzThread::Sleep(unsigned long milliseconds) {
    ::Sleep(milliseconds);
}

int qzThread::GetCPUCount() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

unsigned long qzThread::GetCurrentId() {
    return ::GetCurrentThreadId();
}

bool qzThread::SetConcurrency(unsigned level) {
    DWORD_PTR allowed = 0;
    DWORD_PTR present = 0;
    if (level == 0 || !::GetProcessAffinityMask(::GetCurrentProcess(), &allowed, &present))
        return false;
    if (present == 1)
        return level == 1;

    DWORD_PTR wanted = 0;
    for (DWORD_PTR processor = 1; processor != 0 && level > 0; processor <<= 1) {
        if (present & processor) {
            wanted |= processor;
            --level;
        }
    }
    return level == 0 && ::SetProcessAffinityMask(::GetCurrentProcess(), wanted);
}

qzThread::qzThread(qzThreadKind kind)
    : m_internal(std::make_unique<qzThreadInternal>(*this)), m_detached(kind == qzTHREAD_DETACHED) {
}

qzThread::~qzThread() = default;

qzThreadResult qzThread::Create(unsigned stackSize) {
    return m_internal->Create(stackSize);
}

qzThreadResult qzThread::Run() {
    return m_internal->Run();
}

qzThreadResult qzThread::Pause() {
    return m_internal->Pause();
}

qzThreadResult qzThread::Resume() {
    return m_internal->Resume();
}

qzThreadResult qzThread::Delete(ExitCode* exitCode) {
    ExitCode unwanted;
    return m_internal->Delete(exitCode ? *exitCode : unwanted);
}

qzThread::ExitCode qzThread::Wait() {
    ExitCode exitCode = FailureCode();
    if (!IsDetached())
        Delete(&exitCode);
    return exitCode;
}

qzThreadResult qzThread::Kill() {
    return m_internal->Kill();
}

void qzThread::Exit(ExitCode exitCode) {
    m_internal->Exit(exitCode);
}

void qzThread::SetPriority(unsigned priority) {
    m_internal->SetPriority(priority);
}

unsigned qzThread::GetPriority() const {
    return m_internal->GetPriority();
}

unsigned long qzThread::GetId() const {
    return m_internal->GetId();
}

bool qzThread::IsRunning() const {
    return m_internal->GetState() == qzThreadInternal::State::Running;
}

bool qzThread::IsPaused() const {
    return m_internal->GetState() == qzThreadInternal::State::Paused;
}

bool qzThread::IsAlive() const {
    const qzThreadInternal::State state = m_internal->GetState();
    return state == qzThreadInternal::State::Running || state == qzThreadInternal::State::Paused;
}

bool qzThread::TestDestroy() const {
    return m_internal->GetState() == qzThreadInternal::State::Cancelled;
}
