#pragma once

#include <qz/core/string.h>

namespace qz {

/// A copy with a buffer of its own, which can be handed to another thread.
inline qzString Unshared(const qzString& text) {
    return qzString(text.c_str(), text.length());
}

} // namespace qz
