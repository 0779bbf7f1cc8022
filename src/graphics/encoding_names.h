// The names by which documents and people know the encodings.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>

#include <array>

namespace qz {

struct NamedEncoding {
    qzFontEncoding encoding;
    const char* name;
    const char* description; ///< not yet translated
};

/// In the order in which they are offered to the user.
extern const std::array<NamedEncoding, 32> kNamedEncodings;

/// Understands the usual spellings of a charset name. qzFONTENCODING_SYSTEM for any other.
qzFontEncoding ParseCharsetName(const qzString& charset);

} // namespace qz
