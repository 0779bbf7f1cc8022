/*
 * Compares the library's capture of a child's output with a reader written straight on a Win32
 * pipe. Both run the same command, split its output into lines and build a new list each round, so
 * starting the child counts on both sides.
 */
#include <qz/core/string_array.h>
#include <qz/system/process.h>
#include <qz/win32.h>

#include "support/bench.h"
#include "support/files.h"

#include <string>
#include <vector>

namespace {

using namespace qz::bench;

std::vector<std::string> CapturePlainly(std::string command) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    ::CreatePipe(&readEnd, &writeEnd, &inherited, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION child;
    ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &child);
    ::CloseHandle(writeEnd);

    std::vector<std::string> lines(1);
    char block[65536];
    // ReadFile fails, and ends the loop, once no write end is open, which is why this process
    // closed its own above. The wait for the child comes after, since a child facing a full pipe
    // could not end.
    for (DWORD count; ::ReadFile(readEnd, block, sizeof block, &count, nullptr);) {
        std::string_view rest(block, count);
        // A line may run on into the next block: "ab\ncd" and then "ef\n" give "ab", "cdef" and an
        // empty last line.
        for (size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
            lines.back() += rest.substr(0, end);
            lines.emplace_back();
        }
        lines.back() += rest;
    }
    ::WaitForSingleObject(child.hProcess, INFINITE);
    for (const HANDLE handle : {readEnd, child.hProcess, child.hThread})
        ::CloseHandle(handle);
    return lines;
}

QZ_BENCHMARK(CaptureOutput) {
    const std::string command =
        '"' + qz::test::BesideProgram("child_program.exe") + "\" flood-output 1000";
    Compare(
        "Capturing 10 MB of a child's output, against a plain pipe reader", 2,
        [&] {
            qzArrayString lines;
            qzExecute(command.c_str(), lines);
        },
        [&] { Keep(CapturePlainly(command)); });
}

} // namespace
