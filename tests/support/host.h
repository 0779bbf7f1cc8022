// Programs of the Linux host, as independent witnesses and as network peers.
#pragma once

#include "files.h"

#include <optional>

namespace qz::test {

/// The host's name for a Windows path, quoted for the shell.
std::string HostPath(const std::string& windowsPath);

/// A shell script running on the host. It is killed, with its children, when this is destroyed.
class HostProcess {
public:
    /// `folder` is the Windows path of the script's working directory.
    explicit HostProcess(const std::string& script, const std::string& folder = {});

    /// The exit code, once the script has ended.
    std::optional<int> GetStatus() const;
    int Wait() const;

    /// What it has written so far.
    std::string GetOutput() const { return m_files.Read("output"); }
    std::string GetErrors() const { return m_files.Read("errors"); }

    /// The first line of its output, such as a server's port; empty if it ends without one.
    std::string WaitForLine() const;

private:
    TempFolder m_files;
};

struct HostResult {
    int status;
    std::string output;
    std::string errors;
};

/// Runs a shell script to its end.
HostResult RunOnHost(const std::string& script, const std::string& folder = {});

/// A script that runs a Python program with Debian's own interpreter.
std::string Python(const std::string& program);

} // namespace qz::test
