// Native styles that all kinds of buttons share.
#pragma once

#include <qz/controls/button.h>
#include <qz/win32.h>

namespace qz {

/// The BS_ bits for the qzBUTTON_ALIGN_ bits of a style.
inline DWORD ButtonAlignmentStyle(long style) {
    return (style & qzBUTTON_ALIGN_LEFT ? BS_LEFT : 0) |
           (style & qzBUTTON_ALIGN_RIGHT ? BS_RIGHT : 0) |
           (style & qzBUTTON_ALIGN_TOP ? BS_TOP : 0) |
           (style & qzBUTTON_ALIGN_BOTTOM ? BS_BOTTOM : 0);
}

} // namespace qz
