#include "child_program.h"

#include <qz/win32.h>

#include <algorithm>

#include "core/handles.h"
#include "files.h"

namespace qz::test {

namespace {

/// The exit code of the program, whose output and errors go to a new file at `outputPath`;
/// MAXDWORD if it could not start.
DWORD RunInto(std::string commandLine, const std::string& outputPath) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const UniqueHandle output(
        NullIfInvalid(::CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                    CREATE_ALWAYS, 0, nullptr)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output;

    PROCESS_INFORMATION process;
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process))
        return MAXDWORD;
    const UniqueHandle thread(process.hThread);
    const UniqueHandle child(process.hProcess);
    DWORD exitCode = MAXDWORD;
    ::WaitForSingleObject(child, INFINITE);
    ::GetExitCodeProcess(child, &exitCode);
    return exitCode;
}

} // namespace

ProgramResult RunProgram(const std::string& name, const std::string& arguments) {
    const TempFolder folder;
    const DWORD exitCode =
        RunInto('"' + BesideProgram(name) + "\" " + arguments, folder.Path("output"));
    std::string output = folder.Read("output");
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    return {static_cast<int>(exitCode), output};
}

} // namespace qz::test
