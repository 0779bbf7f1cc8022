#pragma once

#include <qz/core/string.h>

namespace qz {

/// Appends what a read has delivered; false when memory is short. Left to itself a string grows by
/// only what is added, so collecting a long text in blocks would move it over and over.
inline bool AppendBlock(qzString& text, const char* block, unsigned count) {
    if (count > text.capacity() - text.Length())
        text.Alloc(2 * text.Length() + count);
    return text.ConcatSelf(static_cast<int>(count), block);
}

} // namespace qz
