// How much memory the process has committed for itself, as Windows counts it.
#pragma once

#include <qz/win32.h>

#include <psapi.h>

#include <cstdint>

namespace qz::test {

struct PrivateBytes {
    std::uint64_t now;
    std::uint64_t peak;
};

inline PrivateBytes GetPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return {counters.PrivateUsage, counters.PeakPagefileUsage};
}

/// How far the peak has risen above what the process held when this was made.
class PeakGrowth {
public:
    std::uint64_t Bytes() const { return GetPrivateBytes().peak - m_start; }

private:
    std::uint64_t m_start = GetPrivateBytes().now;
};

} // namespace qz::test
