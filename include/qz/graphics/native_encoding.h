/// \file
/// Font encodings in Windows' terms: character sets and code pages.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>

/// The face and Windows character set with which text of an encoding can be shown.
struct QZ_API qzNativeEncodingInfo {
    qzString facename; ///< empty for any face
    qzFontEncoding encoding = qzFONTENCODING_SYSTEM;
    int charset = 0;

    /// "31;Arial;204", without the last field when the character set is 0.
    qzString ToString() const;
    /// When the text is refused, the fields before the fault have been stored.
    bool FromString(const qzString& text);
};

/// Stores the encoding and its character set. False when Windows has none for it.
QZ_API bool qzGetNativeFontEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info);

/// qzFONTENCODING_SYSTEM for a character set that stands for no particular encoding.
QZ_API qzFontEncoding qzGetFontEncFromCharSet(int charset);

/// Whether Windows makes a font of that face and character set.
QZ_API bool qzCheckNativeEncoding(const qzNativeEncodingInfo& info);
