// File times and the library's dates both count in GMT, so no time zone comes into it.
#pragma once

#include <qz/core/defs.h>
#include <qz/win32.h>

#include <optional>

namespace qz {

constexpr qzInt64 kFileTicksPerMillisecond = 10000;
constexpr qzInt64 kMillisecondsFrom1601To1970 = 11644473600000;

inline qzInt64 ToMillisecondsSince1970(const FILETIME& time) {
    const qzUint64 ticks = qzUint64{time.dwHighDateTime} << 32 | time.dwLowDateTime;
    return static_cast<qzInt64>(ticks / kFileTicksPerMillisecond) - kMillisecondsFrom1601To1970;
}

/// Nothing for an instant that no file can have.
inline std::optional<FILETIME> FromMillisecondsSince1970(qzInt64 milliseconds) {
    qzInt64 ticks = 0;
    if (__builtin_add_overflow(milliseconds, kMillisecondsFrom1601To1970, &ticks) ||
        __builtin_mul_overflow(ticks, kFileTicksPerMillisecond, &ticks) || ticks <= 0)
        return std::nullopt;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace qz
