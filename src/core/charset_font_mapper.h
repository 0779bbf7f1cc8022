#pragma once

#include <qz/core/font_encoding.h>

namespace qz {

/// What the font mapper makes of a character-set name; qzFONTENCODING_SYSTEM if nothing.
qzFontEncoding EncodingOfCharset(const char* name, bool interactive);

} // namespace qz
