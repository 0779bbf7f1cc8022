// What Windows counts as this process's own memory, for tests that bound it.
#pragma once

#include <qz/win32.h>

#include <psapi.h>

#include <cstdint>

namespace qz::test {

struct PrivateBytes {
    std::uint64_t now;
    /// The most that the process has held since it started.
    std::uint64_t peak;
};

inline PrivateBytes GetPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return {counters.PrivateUsage, counters.PeakPagefileUsage};
}

} // namespace qz::test
