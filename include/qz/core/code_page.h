/// \file
/// The Windows code pages of encodings and character-set names.
#pragma once

#include <qz/core/defs.h>
#include <qz/core/font_encoding.h>

/// The code page of the Windows character set that shows `encoding`, or qzNOT_FOUND.
QZ_API long qzEncodingToCodepage(qzFontEncoding encoding);

/// The same for a name such as "windows-1251". The user is never asked.
QZ_API long qzCharsetToCodepage(const char* name);
