// Waiting for another program to let go of the clipboard.
#pragma once

#include <qz/win32.h>

namespace qz {

/// How long copying and pasting wait for another program that has the clipboard open: viewers
/// and managers hold it for a moment after every change.
constexpr DWORD kClipboardBusyWaitMs = 1000;

/// The pause between two tries.
constexpr DWORD kClipboardRetryMs = 10;

/// Whether this very thread has the clipboard open, under another of its windows: it cannot let
/// go while it waits.
inline bool IsHeldByThisThread() {
    const HWND holder = ::GetOpenClipboardWindow();
    return holder && ::GetWindowThreadProcessId(holder, nullptr) == ::GetCurrentThreadId();
}

/// Tries again while `isBusy` says that the result of `attempt` means that another program has
/// the clipboard open, until the wait is over; gives the last result. Meanwhile the thread
/// answers what other programs send it, since the one that holds the clipboard may be waiting
/// for this one, to render data that it put there.
template <typename Attempt, typename IsBusy>
auto WhileClipboardBusy(Attempt attempt, IsBusy isBusy) {
    const ULONGLONG deadline = ::GetTickCount64() + kClipboardBusyWaitMs;
    for (;;) {
        const auto result = attempt();
        if (!isBusy(result) || IsHeldByThisThread() || ::GetTickCount64() >= deadline)
            return result;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kClipboardRetryMs, QS_SENDMESSAGE);
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

/// For the OLE clipboard, which says CLIPBRD_E_CANT_OPEN.
template <typename Attempt>
HRESULT WhileOleClipboardBusy(Attempt attempt) {
    return WhileClipboardBusy(attempt,
                              [](HRESULT result) { return result == CLIPBRD_E_CANT_OPEN; });
}

/// Waits until no other program has the clipboard open, for a control that opens it itself.
inline void WaitUntilClipboardFree() {
    WhileClipboardBusy([] { return ::GetOpenClipboardWindow() != nullptr; },
                       [](bool held) { return held; });
}

/// Opens the Windows clipboard for `owner`, which may be null.
inline bool OpenClipboardWhenFree(HWND owner) {
    return WhileClipboardBusy([&] { return ::OpenClipboard(owner) != FALSE; },
                              [](bool opened) { return !opened; });
}

} // namespace qz
