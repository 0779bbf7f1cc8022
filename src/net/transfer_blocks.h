// Transfers of a file's bytes, which arrive in time block by block.
#pragma once

#include <qz/net/protocol.h>

#include <algorithm>

namespace qz {

/// For the lifetime of one whole reply, or of one block of a transfer.
inline qzSocketDeadline TransferDeadline(qzSocketBase& socket) {
    constexpr qzUint64 kMillisecondsPerSecond = 1000;
    const qzUint64 timeout = std::max(socket.GetTimeout(), 0L);
    return {socket, timeout * kMillisecondsPerSecond * qzPROTO_REPLY_TIMEOUTS};
}

/// Moves `size` bytes with `step(offset, count)`, at most qzPROTO_TRANSFER_BLOCK at a time, each
/// block within its own deadline, and stops at the first block that comes back short.
template <typename Step>
unsigned MoveByBlocks(qzSocketBase& socket, unsigned size, Step step) {
    unsigned moved = 0;
    while (moved < size) {
        const unsigned block = std::min(size - moved, qzPROTO_TRANSFER_BLOCK);
        const qzSocketDeadline deadline = TransferDeadline(socket);
        const unsigned count = step(moved, block);
        moved += count;
        if (count < block)
            break;
    }
    return moved;
}

} // namespace qz
