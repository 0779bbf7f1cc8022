// Running a helper program that was built beside the tests.
#pragma once

#include <string>

namespace qz::test {

struct ProgramResult {
    int exitCode;
    /// Standard output and standard error together, with plain line feeds.
    std::string output;
};

/// Runs the program to its end. `arguments` goes onto its command line as it stands.
ProgramResult RunProgram(const std::string& name, const std::string& arguments = {});

} // namespace qz::test
