#pragma once

namespace qz::test {

/// Keeps the library started for the life of a test, benchmark or fuzz program.
class StartedLibrary {
public:
    StartedLibrary();
    StartedLibrary(const StartedLibrary&) = delete;
    StartedLibrary& operator=(const StartedLibrary&) = delete;
    ~StartedLibrary();
};

} // namespace qz::test
