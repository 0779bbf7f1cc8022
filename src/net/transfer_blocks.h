// Transfers of a file's bytes, which arrive in time block by block.
#pragma once

#include <qz/net/protocol.h>

#include <algorithm>
#include <optional>

namespace qz {

/// For the lifetime of one whole reply, or of one block of a transfer.
inline qzUint64 TransferMilliseconds(const qzSocketBase& socket) {
    constexpr qzUint64 kMillisecondsPerSecond = 1000;
    const qzUint64 timeout = std::max(socket.GetTimeout(), 0L);
    return timeout * kMillisecondsPerSecond * qzPROTO_REPLY_TIMEOUTS;
}

/// A deadline of TransferMilliseconds() on the socket.
inline qzSocketDeadline TransferDeadline(qzSocketBase& socket) {
    return {socket, TransferMilliseconds(socket)};
}

/// Moves `size` bytes with `step(offset, count)`, each qzPROTO_TRANSFER_BLOCK of them within its
/// own deadline, and stops at the first step that moves nothing. A step is asked for all that is
/// left and takes what has come, so a fast peer is met with few large transfers; the deadline
/// starts afresh only once a whole block has arrived.
template <typename Step>
unsigned MoveByBlocks(qzSocketBase& socket, unsigned size, Step step) {
    const int flags = socket.GetFlags();
    socket.SetFlags(flags & ~qzSOCKET_WAITALL);
    unsigned moved = 0;
    unsigned blockEnd = 0;
    std::optional<qzSocketDeadline> deadline;
    while (moved < size) {
        if (moved >= blockEnd) {
            blockEnd = moved + std::min(size - moved, qzPROTO_TRANSFER_BLOCK);
            deadline.reset();
            deadline.emplace(socket, TransferMilliseconds(socket));
        }
        const unsigned count = step(moved, size - moved);
        if (count == 0)
            break;
        moved += count;
    }
    socket.SetFlags(flags);
    return moved;
}

} // namespace qz
