#pragma once

#include <qz/streams/stream.h>

namespace qz {

/// Reads `size` bytes in as many reads as they take, since a pipe or a socket gives what has come:
/// fewer only when the data ends or fails first. A file or memory stream is short only at its end
/// and is asked no more then.
inline unsigned ReadWhole(qzInputStream& stream, void* buffer, unsigned size) {
    char* const bytes = static_cast<char*>(buffer);
    unsigned count = 0;
    while (count < size) {
        const unsigned more = stream.Read(bytes + count, size - count).LastRead();
        count += more;
        if (more == 0 || !stream.IsStreamOk())
            break;
    }
    return count;
}

} // namespace qz
