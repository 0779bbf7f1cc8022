/// \file
/// Threads, the locks between them, and the lock through which a worker borrows the GUI.
#pragma once

#include <memory>

#include <qz/core/critical_section.h>
#include <qz/core/defs.h>

class qzConditionInternal;
class qzMutexInternal;
class qzSemaphoreInternal;
class qzThreadInternal;

/// Makes no difference on Windows, where the holder of a mutex can always lock it again.
enum qzMutexType { qzMUTEX_PLAIN, qzMUTEX_REENTRANT };

enum qzMutexResult {
    qzMUTEX_OK = 0,
    qzMUTEX_INVALID = 1, ///< The mutex could not be created.
    qzMUTEX_BUSY = 3,    ///< Another thread holds it.
    qzMUTEX_FAILED = 5
};

/// Each successful lock needs its own Unlock(). A mutex whose holder ended without unlocking it
/// passes to the next thread that asks.
class QZ_API qzMutex {
public:
    explicit qzMutex(qzMutexType type = qzMUTEX_PLAIN);
    qzMutex(const qzMutex&) = delete;
    qzMutex& operator=(const qzMutex&) = delete;
    ~qzMutex();

    bool IsOk() const { return m_internal != nullptr; }

    qzMutexResult Lock();
    qzMutexResult TryLock();
    qzMutexResult Unlock();

private:
    std::unique_ptr<qzMutexInternal> m_internal;
};

enum qzSemaphoreResult {
    qzSEMAPHORE_OK = 0,
    qzSEMAPHORE_INVALID = 1, ///< The semaphore could not be created.
    qzSEMAPHORE_TIMEOUT = 2, ///< The count was 0 for the whole wait.
    qzSEMAPHORE_FAILED = 5
};

class QZ_API qzSemaphore {
public:
    /// A maximum of 0 stands for the largest one possible.
    explicit qzSemaphore(int initialCount = 0, int maximumCount = 0);
    qzSemaphore(const qzSemaphore&) = delete;
    qzSemaphore& operator=(const qzSemaphore&) = delete;
    ~qzSemaphore();

    bool IsOk() const { return m_internal != nullptr; }

    qzSemaphoreResult Wait();
    qzSemaphoreResult TryWait();
    qzSemaphoreResult WaitTimeout(unsigned long milliseconds);

    /// Adds one to the count. Fails when that would pass the maximum.
    qzSemaphoreResult Post();

private:
    std::unique_ptr<qzSemaphoreInternal> m_internal;
};

enum qzConditionResult {
    qzCONDITION_OK = 0,
    qzCONDITION_INVALID = 1, ///< The mutex is not usable.
    qzCONDITION_FAILED = 3   ///< Also the result of a time-out.
};

/// A condition variable. A signal that finds nobody waiting is not remembered.
class QZ_API qzCondition {
public:
    /// The mutex must outlive the condition.
    explicit qzCondition(qzMutex& mutex);
    qzCondition(const qzCondition&) = delete;
    qzCondition& operator=(const qzCondition&) = delete;
    ~qzCondition();

    bool IsOk() const { return m_internal != nullptr; }

    /// The caller holds the mutex once, and holds it again on return, whatever the result.
    qzConditionResult Wait();
    qzConditionResult WaitTimeout(unsigned long milliseconds);

    /// Wakes one waiting thread.
    qzConditionResult Signal();
    /// Wakes every waiting thread.
    qzConditionResult Broadcast();

private:
    std::unique_ptr<qzConditionInternal> m_internal;
};

enum qzThreadKind {
    qzTHREAD_DETACHED, ///< Made with `new`; the object deletes itself when the thread ends.
    qzTHREAD_JOINABLE  ///< The application calls Wait() and then destroys the object.
};

enum qzThreadResult {
    qzTHREAD_OK = 0,
    qzTHREAD_NO_RESOURCE = 1,
    qzTHREAD_ALREADY_RUNNING = 2,
    qzTHREAD_NOT_RUNNING = 3,
    qzTHREAD_KILLED = 4, ///< Delete() could not wait and had to kill the thread.
    qzTHREAD_FAILED = 5
};

constexpr unsigned qzTHREAD_PRIORITY_LOWEST = 0;
constexpr unsigned qzTHREAD_PRIORITY_NORMAL = 50;
constexpr unsigned qzTHREAD_PRIORITY_HIGHEST = 100;

/// Runs Body() in a thread of its own: derive, then call Create() and Run().
class QZ_API qzThread {
public:
    /// What a thread leaves to whoever waits for it. The value -1 marks a failure.
    using ExitCode = void*;

    /// The calling thread's object; null in a thread that this class did not start.
    static qzThread* This();
    /// Whether the caller is the thread that initialised the library.
    static bool IsMain();
    static void Yield();
    static void Sleep(unsigned long milliseconds);
    static int GetCPUCount();
    static unsigned long GetCurrentId();
    /// Confines the process to the first `level` processors. False when there are not that many.
    static bool SetConcurrency(unsigned level);

    explicit qzThread(qzThreadKind kind = qzTHREAD_DETACHED);
    qzThread(const qzThread&) = delete;
    qzThread& operator=(const qzThread&) = delete;

    /// Called in the thread after Body() has returned, but not after Exit() or Kill().
    virtual void OnExit() {}

    /// Does not stop the thread.
    virtual ~qzThread();

    /// Makes the thread, suspended until Run(). A stack size of 0 gives the system's default.
    qzThreadResult Create(unsigned stackSize = 0);
    qzThreadResult Run();

    /// Suspends the thread wherever it is; a thread may pause itself. Pauses do not nest, and a
    /// thread that has been asked to stop carries on.
    qzThreadResult Pause();
    qzThreadResult Resume();

    /// Asks the thread to stop (see TestDestroy()) and waits for it, dispatching the caller's
    /// messages meanwhile. A detached object is deleted. qzTHREAD_FAILED for the exit code -1.
    qzThreadResult Delete(ExitCode* exitCode = nullptr);

    /// Delete() for a joinable thread, giving its exit code: it too asks the thread to stop.
    /// For a detached thread it gives -1 at once.
    ExitCode Wait();

    /// Ends a running thread without any clean-up. A detached object is deleted.
    qzThreadResult Kill();

    /// Ends the thread from within Body(), without unwinding its stack or calling OnExit().
    [[noreturn]] void Exit(ExitCode exitCode = nullptr);

    /// From 0 to 100. A priority set before Create() is applied then.
    void SetPriority(unsigned priority);
    unsigned GetPriority() const;
    unsigned long GetId() const;

    bool IsDetached() const { return m_detached; }
    bool IsRunning() const;
    bool IsPaused() const;
    /// Running or paused.
    bool IsAlive() const;

    /// True once the thread has been asked to stop; Body() should then return soon.
    bool TestDestroy() const;

protected:
    virtual ExitCode Body() = 0;

private:
    friend class qzThreadInternal;

    std::unique_ptr<qzThreadInternal> m_internal;
    bool m_detached;
};

/// A worker brackets its calls to window functions with these two. Entering blocks until the
/// main thread hands the lock over, which it does in its message loop and in qzThread::Wait().
QZ_API void qzMutexGuiEnter();
QZ_API void qzMutexGuiLeave();

/// For message loops, once a turn: gives the GUI lock to waiting workers, or takes it back when
/// there are none.
QZ_API void qzMutexGuiLeaveOrEnter();

QZ_API bool qzGuiOwnedByMainThread();

/// True while the main thread is inside qzThread::Delete() or qzThread::Wait().
QZ_API bool qzIsWaitingForThread();

/// Posts a null message to the main thread.
QZ_API bool qzWakeUpMainThread();
