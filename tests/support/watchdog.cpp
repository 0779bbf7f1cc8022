#include "watchdog.h"

#include "crash_handler.h"

#include <gtest/gtest.h>

#include <atomic>

namespace qz::test {
namespace {

constexpr DWORD kTick = 250;
constexpr unsigned kTicksPerSecond = 1000 / kTick;
constexpr unsigned kTicksToAnswer = 8 * kTicksPerSecond;
constexpr int kMessageBoxTextId = 0xFFFF;

constexpr unsigned kDefaultTimeLimit = 120;

std::atomic<unsigned> ticksLeft{kDefaultTimeLimit * kTicksPerSecond};

bool IsOurMessageBox(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window) ||
        !::GetDlgItem(window, kMessageBoxTextId))
        return false;
    for (HWND child = ::GetWindow(window, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "";
        ::GetClassNameA(child, name, sizeof name);
        if (::lstrcmpiA(name, "Static") != 0 && ::lstrcmpiA(name, "Button") != 0)
            return false;
    }
    return true;
}

HWND FindMessageBox() {
    HWND window = nullptr;
    do
        window = ::FindWindowExA(nullptr, window, WC_DIALOG, nullptr);
    while (window && !IsOurMessageBox(window));
    return window;
}

void Dismiss(HWND box) {
    wchar_t wide[512] = L"";
    char text[1024] = "";
    ::InternalGetWindowText(::GetDlgItem(box, kMessageBoxTextId), wide, std::size(wide));
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    ADD_FAILURE() << "Nobody answered this message box: " << text;
    for (const int id : {IDCANCEL, IDNO, IDOK}) {
        if (::GetDlgItem(box, id)) {
            ::PostMessageA(box, WM_COMMAND, id, 0);
            return;
        }
    }
}

[[noreturn]] void EndHungThread(HANDLE thread) {
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_FULL;
    ::SuspendThread(thread);
    ::GetThreadContext(thread, &context);
    // It may hold a lock that the report needs.
    ::ResumeThread(thread);
    EndProcess("no end within the time limit", context);
}

DWORD WINAPI Watch(void* thread) {
    HWND box = nullptr;
    unsigned boxTicks = 0;
    while (ticksLeft-- > 0) {
        ::Sleep(kTick);
        const HWND previous = std::exchange(box, FindMessageBox());
        boxTicks = box && box == previous ? boxTicks + 1 : 0;
        if (boxTicks == kTicksToAnswer)
            Dismiss(box);
    }
    EndHungThread(thread);
}

} // namespace

void StartWatchdog() {
    const HANDLE thread = ::OpenThread(THREAD_ALL_ACCESS, FALSE, ::GetCurrentThreadId());
    ::CloseHandle(::CreateThread(nullptr, 0, Watch, thread, 0, nullptr));
}

void SetTimeLimit(unsigned seconds) {
    ticksLeft = seconds * kTicksPerSecond;
}

} // namespace qz::test
