#include "child_program.h"

#include <qz/win32.h>

#include <algorithm>

#include "files.h"

namespace qz::test {

ProgramResult RunProgram(const std::string& name, const std::string& arguments) {
    const TempFolder folder;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError =
        ::CreateFileA(folder.Path("output").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                      CREATE_ALWAYS, 0, nullptr);

    std::string commandLine = '"' + BesideProgram(name) + "\" " + arguments;
    PROCESS_INFORMATION process;
    DWORD exitCode = MAXDWORD;
    if (::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(startup.hStdOutput);

    std::string output = folder.Read("output");
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    return {static_cast<int>(exitCode), output};
}

} // namespace qz::test
