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

/// The private memory that the process has committed, counted one region at a time, since Wine
/// leaves PrivateUsage at 0.
inline std::uint64_t CountCommittedPrivateBytes() {
    std::uint64_t bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr;
         ::VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += region.RegionSize;
    }
    return bytes;
}

/// How far the peak has risen above what the process held when this was made.
class PeakGrowth {
public:
    std::uint64_t Bytes() const { return GetPrivateBytes().peak - m_start; }

private:
    std::uint64_t m_start = GetPrivateBytes().now;
};

} // namespace qz::test
