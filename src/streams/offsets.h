// Offsets are computed in 64 bits and refused, never wrapped, when they do not fit in 32.
#pragma once

#include <qz/streams/stream.h>

#include <climits>

namespace qz {

/// The size of the block on the stack through which the copy loops work.
constexpr unsigned kCopyBlockSize = 4096;

/// The position as a stream offset, or qzBAD_OFFSET when it cannot be one.
inline long ToStreamOffset(qzInt64 position) {
    return position >= 0 && position <= LONG_MAX ? static_cast<long>(position) : qzBAD_OFFSET;
}

/// Where a seek leads; qzBAD_OFFSET for an unknown mode or a target out of range.
inline long SeekTarget(long offset, qzSeekMode mode, qzInt64 position, qzInt64 size) {
    switch (mode) {
    case qzSEEK_FROM_START: return ToStreamOffset(offset);
    case qzSEEK_FROM_CURRENT: return ToStreamOffset(position + offset);
    case qzSEEK_FROM_END: return ToStreamOffset(size + offset);
    }
    return qzBAD_OFFSET;
}

/// Whether a seek that gave a position failed all the same: a device that cannot move, such as a
/// member that cannot be opened again, stays where it is and says so with a new read error.
inline bool FailedWhereItStood(qzStreamError before, qzStreamError after) {
    return after == qzSTREAM_READ_FAILED && before != qzSTREAM_READ_FAILED;
}

} // namespace qz
