/*
 * Runs shell scripts on the host and follows them through files in a temporary folder. The
 * constructor writes the script and a supervisor, then starts the supervisor, which runs the
 * script in a session of its own and records its output, errors and exit status. The other methods
 * poll those files. Destroying the HostProcess removes the folder, and the supervisor, finding its
 * own file gone, kills the script's process group.
 */
#include "host.h"

#include <qz/win32.h>

namespace qz::test {
namespace {

constexpr DWORD kPollInterval = 5;

// Wine starts a program of the host but can neither wait for it nor end it, so this script does
// both through files. Its folder also vanishes with the Wine prefix, should the test crash.
constexpr char kSupervisor[] = R"sh(
export PATH=/usr/bin:/bin LC_ALL=C.UTF-8
unset TEMP TMP
files=$(dirname "$0")
setsid sh -c 'sh "$0/script" >"$0/output" 2>"$0/errors"
              echo $? >"$0/ending"; mv "$0/ending" "$0/status"' "$files" </dev/null &
while [ -e "$0" ] && [ "$(cat "$files/owner")" = "$token" ]; do sleep 0.1; done
kill -KILL -$!
)sh";

std::string UnquotedHostPath(const std::string& windowsPath) {
    using Convert = char*(__cdecl*)(const wchar_t*);
    const FARPROC address =
        ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(address));
    wchar_t wide[MAX_PATH] = L"";
    ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    // The result is a block of the process heap, so it is copied and then freed; null gives an
    // empty path.
    char* converted = convert(wide);
    const std::string path = converted ? converted : "";
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return path;
}

// Nothing can be escaped within single quotes, so a quote closes them, adds an escaped one and
// reopens them: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string HostPath(const std::string& windowsPath) {
    return Quoted(UnquotedHostPath(windowsPath));
}

HostProcess::HostProcess(const std::string& script, const std::string& folder) {
    // A later process may get the same folder name.
    const std::string token = std::to_string(::GetCurrentProcessId());
    // Must be written before the supervisor starts, which kills the script once this file does not
    // match its token.
    m_files.Write("owner", token);
    m_files.Write("script", "cd " + HostPath(folder.empty() ? m_files.Path() : folder) +
                                " || exit\n" + script + '\n');
    const std::string supervisor =
        m_files.Write("supervisor", "exec >/dev/null 2>&1\ntoken=" + token + kSupervisor);

    std::string command = "sh \"" + UnquotedHostPath(supervisor) + '"';
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                          nullptr, nullptr, &startup, &process)) {
        // Leaves the files of a script that ended with 127, so that Wait returns instead of
        // polling forever.
        m_files.Write("errors", "cannot start the host's shell");
        m_files.Write("status", "127");
    }
}

std::optional<int> HostProcess::GetStatus() const {
    const std::string status = m_files.Read("status");
    return status.empty() ? std::nullopt : std::optional(std::stoi(status));
}

int HostProcess::Wait() const {
    while (!GetStatus())
        ::Sleep(kPollInterval);
    return *GetStatus();
}

std::string HostProcess::WaitForLine() const {
    for (;; ::Sleep(kPollInterval)) {
        // The status is read before the output. In the other order, a line written just before the
        // script ended could be missed.
        const bool ended = GetStatus().has_value();
        const std::string output = GetOutput();
        if (const size_t end = output.find('\n'); end != std::string::npos)
            return output.substr(0, end);
        if (ended)
            return {};
    }
}

HostResult RunOnHost(const std::string& script, const std::string& folder) {
    const HostProcess process(script, folder);
    const int status = process.Wait();
    return {status, process.GetOutput(), process.GetErrors()};
}

std::string Python(const std::string& program) {
    // With -u Python does not hold its output back, so WaitForLine sees a line while the program
    // still runs.
    return "/usr/bin/python3 -u -c " + Quoted(program);
}

} // namespace qz::test
