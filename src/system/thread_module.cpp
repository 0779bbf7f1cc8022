// What all threads share: the slot for the current thread's object, and the GUI lock.
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/system/thread.h>

#include "system/thread_support.h"

#include <atomic>
#include <optional>

namespace {

/// The main thread holds `gui` except while workers are asking for it.
struct GuiLock {
    qzCriticalSection gui;
    /// Guards `workers`. Nobody blocks on `gui` while holding it, unless `workers` is 0.
    qzCriticalSection bookkeeping;
    /// The workers between qzMutexGuiEnter() and qzMutexGuiLeave().
    unsigned workers = 0;
};

DWORD threadSlot = TLS_OUT_OF_INDEXES;
DWORD mainThreadId = 0;
std::optional<GuiLock> guiLock;
std::atomic<bool> guiOwnedByMainThread{true};
std::atomic<int> mainThreadWaits{0};

void MainThreadTakesGui() {
    if (guiOwnedByMainThread)
        return;
    guiLock->gui.Enter();
    guiOwnedByMainThread = true;
}

void MainThreadReleasesGui() {
    if (guiOwnedByMainThread.exchange(false))
        guiLock->gui.Leave();
}

void TakeGuiBackIfUnwanted() {
    if (!guiLock)
        return;
    const qzCriticalSectionLocker locker(guiLock->bookkeeping);
    if (guiLock->workers == 0)
        MainThreadTakesGui();
}

/// Handles at most one message. The code of a quit message is put aside in `quitCode`.
void DispatchOneMessage(std::optional<int>& quitCode) {
    MSG message;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
        return;
    if (message.message != WM_QUIT && qzThread::IsMain() && qz::DispatchThroughApplication())
        return;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return;

    if (message.message == WM_QUIT) {
        quitCode = static_cast<int>(message.wParam);
    } else {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

bool DispatchUntilEnd(HANDLE thread) {
    std::optional<int> quitCode;
    DWORD result;
    do {
        if (qzThread::IsMain())
            qzMutexGuiLeaveOrEnter();
        result = ::MsgWaitForMultipleObjectsEx(
            1, &thread, INFINITE, QS_ALLINPUT | QS_ALLPOSTMESSAGE, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0 + 1)
            DispatchOneMessage(quitCode);
    } while (result != WAIT_OBJECT_0 && result != WAIT_FAILED);

    if (result == WAIT_FAILED)
        qzLogSysError(qzTranslate("Can not wait for thread termination"));
    if (quitCode)
        ::PostQuitMessage(*quitCode);
    return result == WAIT_OBJECT_0;
}

void FreeThreadSlot() {
    ::TlsFree(threadSlot);
    threadSlot = TLS_OUT_OF_INDEXES;
}

} // namespace

bool qz::SetCurrentThread(qzThread* thread) {
    return ::TlsSetValue(threadSlot, thread);
}

bool qz::WaitForThread(HANDLE thread) {
    if (!qzThread::IsMain())
        return DispatchUntilEnd(thread);

    ++mainThreadWaits;
    const bool ended = DispatchUntilEnd(thread);
    --mainThreadWaits;
    TakeGuiBackIfUnwanted();
    return ended;
}

qzThread* qzThread::This() {
    void* const thread = ::TlsGetValue(threadSlot);
    if (!thread && ::GetLastError() != ERROR_SUCCESS)
        qzLogSysError(qzTranslate("Couldn't get the current thread pointer"));
    return static_cast<qzThread*>(thread);
}

bool qzThread::IsMain() {
    return ::GetCurrentThreadId() == mainThreadId;
}

void qzMutexGuiEnter() {
    if (!guiLock)
        return;
    if (qzThread::IsMain()) {
        MainThreadTakesGui();
        return;
    }

    {
        const qzCriticalSectionLocker locker(guiLock->bookkeeping);
        ++guiLock->workers;
    }
    qzWakeUpMainThread();
    guiLock->gui.Enter();
}

void qzMutexGuiLeave() {
    if (!guiLock)
        return;
    const qzCriticalSectionLocker locker(guiLock->bookkeeping);
    if (qzThread::IsMain()) {
        MainThreadReleasesGui();
        return;
    }

    --guiLock->workers;
    qzWakeUpMainThread();
    guiLock->gui.Leave();
}

void qzMutexGuiLeaveOrEnter() {
    // Loops on workers call this too: the lock they took would never be given back.
    if (!guiLock || !qzThread::IsMain())
        return;
    const qzCriticalSectionLocker locker(guiLock->bookkeeping);
    if (guiLock->workers > 0)
        MainThreadReleasesGui();
    else
        MainThreadTakesGui();
}

bool qzGuiOwnedByMainThread() {
    return guiOwnedByMainThread;
}

bool qzIsWaitingForThread() {
    return mainThreadWaits > 0;
}

bool qzWakeUpMainThread() {
    return ::PostThreadMessageA(mainThreadId, WM_NULL, 0, 0);
}

class qzThreadModule : public qzModule {
    QZ_CLASS(qzThreadModule)

public:
    bool OnInit() override;
    void OnExit() override;
};

QZ_DYNAMIC_CLASS(qzThreadModule, qzModule)

bool qzThreadModule::OnInit() {
    threadSlot = ::TlsAlloc();
    if (threadSlot == TLS_OUT_OF_INDEXES) {
        qzLogSysError(qzTranslate("Thread module initialization failed: "
                                  "impossible to allocate index in thread local storage"));
        return false;
    }
    if (!qz::SetCurrentThread(nullptr)) {
        qzLogSysError(qzTranslate("Thread module initialization failed: "
                                  "can not store value in thread local storage"));
        FreeThreadSlot();
        return false;
    }

    guiLock.emplace();
    guiLock->gui.Enter();
    mainThreadId = ::GetCurrentThreadId();
    return true;
}

void qzThreadModule::OnExit() {
    FreeThreadSlot();
    if (guiLock)
        MainThreadReleasesGui();
    guiLock.reset();
    guiOwnedByMainThread = true;
}
