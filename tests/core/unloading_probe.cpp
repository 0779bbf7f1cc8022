// Loads and unloads a plug-in that uses the library, which is loaded and unloaded with it, while
// threads that were made before it use strings from it, with the library's TLS slot among the
// expansion slots. Prints how many bytes each round leaves behind, first with threads that stay
// idle and then with threads that use strings; fails when a string was wrong, the last error
// changed or the library stayed loaded.
#include <qz/win32.h>

#include <cstdio>

#include "support/peak_memory.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 30;

using UseStrings = bool (*)();

struct Worker {
    HANDLE start = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE finished = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    UseStrings use = nullptr;
    bool failed = false;
};

Worker workers[kThreads];

DWORD WINAPI Work(void* argument) {
    Worker& worker = *static_cast<Worker*>(argument);
    for (;;) {
        ::WaitForSingleObject(worker.start, INFINITE);
        if (worker.use) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            if (!worker.use() || ::GetLastError() != ERROR_ACCESS_DENIED)
                worker.failed = true;
        }
        ::SetEvent(worker.finished);
    }
}

/// The bytes that one round of loading, using and unloading leaves behind, or -1 on failure.
long long BytesPerRound(bool threadsUseStrings) {
    std::uint64_t before = 0;
    for (int round = -1; round < kRounds; ++round) {
        const HMODULE plugin = ::LoadLibraryA("string_user.dll");
        if (!plugin)
            return -1;
        const auto use = reinterpret_cast<UseStrings>(
            reinterpret_cast<void (*)()>(::GetProcAddress(plugin, "UseStrings")));
        if (!use || !use())
            return -1;
        HANDLE finished[kThreads];
        for (int i = 0; i < kThreads; ++i) {
            workers[i].use = threadsUseStrings ? use : nullptr;
            finished[i] = workers[i].finished;
            ::SetEvent(workers[i].start);
        }
        ::WaitForMultipleObjects(kThreads, finished, TRUE, INFINITE);
        ::FreeLibrary(plugin);
        if (::GetModuleHandleA("qz24core.dll"))
            return -1;
        if (round < 0)
            before = qz::test::CountCommittedPrivateBytes();
    }
    for (const Worker& worker : workers) {
        if (worker.failed)
            return -1;
    }
    return static_cast<long long>(qz::test::CountCommittedPrivateBytes() - before) / kRounds;
}

} // namespace

int main() {
    // The library's slot then lies beyond the thread block's own, where reading it would clear the
    // last error.
    while (::TlsAlloc() < TLS_MINIMUM_AVAILABLE - 1) {
    }
    for (Worker& worker : workers)
        ::CloseHandle(::CreateThread(nullptr, 0, Work, &worker, 0, nullptr));
    const long long idle = BytesPerRound(false);
    const long long used = BytesPerRound(true);
    std::printf("%lld %lld", idle, used);
    return idle < 0 || used < 0;
}
