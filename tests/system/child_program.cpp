// A plain Windows program for the process tests. The first argument says what it does.

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

void Write(DWORD stream, const std::string& bytes) {
    DWORD written;
    ::WriteFile(::GetStdHandle(stream), bytes.data(), bytes.size(), &written, nullptr);
}

void CopyInput() {
    char block[256];
    DWORD count;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), block, sizeof block, &count, nullptr) &&
           count > 0)
        Write(STD_OUTPUT_HANDLE, std::string(block, count));
}

/// Lines of 99 characters in blocks of 100 lines, then a line without an end.
void Flood(int blocks, bool bothStreams) {
    std::string block;
    for (int line = 0; line < 100; ++line)
        block += std::string(99, char('a' + line % 26)) + '\n';
    for (int i = 0; i <= blocks; ++i) {
        Write(STD_OUTPUT_HANDLE, i < blocks ? block : "last output");
        if (bothStreams)
            Write(STD_ERROR_HANDLE, i < blocks ? block : "last error");
    }
}

void RunWindow() {
    ::CreateWindowExA(0, "Static", "child", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr,
                      nullptr);
    Write(STD_OUTPUT_HANDLE, "!");
    for (MSG message; ::GetMessageA(&message, nullptr, 0, 0) > 0;)
        ::DispatchMessageA(&message);
}

} // namespace

int main(int argc, char** argv) {
    const std::string job = argc > 1 ? argv[1] : "";
    const int number = argc > 2 ? std::atoi(argv[2]) : 0;
    if (job == "arguments") {
        for (int i = 2; i < argc; ++i)
            Write(STD_OUTPUT_HANDLE, '[' + std::string(argv[i]) + "]\r\n");
    } else if (job == "copy") {
        CopyInput();
    } else if (job == "flood" || job == "flood-output") {
        Flood(number, job == "flood");
    } else if (job == "window") {
        RunWindow();
    }
    return job == "exit" || job == "copy" ? number : 0;
}
