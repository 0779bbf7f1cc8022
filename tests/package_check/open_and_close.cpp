// Starts the program named by its argument, waits for a window of it and closes that.
// Succeeds if the program then ends with exit code 0.

#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD kPatience = 60'000;
constexpr DWORD kPollInterval = 50;

BOOL CALLBACK CloseIfShown(HWND window, LPARAM closed) {
    if (::IsWindowVisible(window))
        *reinterpret_cast<bool*>(closed) = ::PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

int main(int, char** argv) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program = {};
    ::CreateProcessA(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &program);

    bool closed = false;
    for (DWORD waited = 0; waited < kPatience; waited += kPollInterval) {
        if (::WaitForSingleObject(program.hProcess, kPollInterval) != WAIT_TIMEOUT)
            break;
        if (!closed)
            ::EnumThreadWindows(program.dwThreadId, CloseIfShown,
                                reinterpret_cast<LPARAM>(&closed));
    }
    DWORD exitCode = MAXDWORD;
    ::GetExitCodeProcess(program.hProcess, &exitCode);
    std::printf("%s, exit code %lu\n", closed ? "Its window opened" : "No window opened", exitCode);
    return closed && exitCode == 0 ? 0 : 1;
}
