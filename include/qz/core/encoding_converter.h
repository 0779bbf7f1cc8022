/// \file
/// Table-driven conversion between 8-bit encodings, and between those and Unicode.
#pragma once

#include <qz/core/array.h>
#include <qz/core/font_encoding.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

using qzFontEncodingArray = qzArray<qzFontEncoding>;

/// What becomes of a character that the output encoding lacks.
enum qzConversionMethod {
    /// From Unicode it becomes '?'; from an 8-bit encoding it keeps its byte.
    qzCONVERT_STRICT,
    /// The same, unless there is an ASCII character that looks like it.
    qzCONVERT_SUBSTITUTE
};

enum qzEncodingPlatform {
    qzPLATFORM_CURRENT = -1,
    qzPLATFORM_UNIX,
    qzPLATFORM_WINDOWS,
    qzPLATFORM_OS2,
    qzPLATFORM_MAC
};

/// Knows ISO 8859-1 to -10 and -13 to -15, KOI8-R, Windows 1250 to 1257 and Unicode.
class QZ_API qzEncodingConverter : public qzObject {
public:
    /// False if the two differ and one is unknown; the converter then does nothing.
    bool Init(qzFontEncoding input, qzFontEncoding output, int method = qzCONVERT_STRICT);

    /// Use the form that fits Init(): wide for Unicode. `out` needs as many units as `in` has,
    /// with the terminator, and may be `in` itself.
    void Convert(const char* in, char* out) const;
    void Convert(const char* in, wchar_t* out) const;
    void Convert(const wchar_t* in, char* out) const;
    void Convert(const wchar_t* in, wchar_t* out) const;
    qzString Convert(const qzString& in) const;

    /// The encodings of a platform that have the same characters as `encoding`, best first.
    static qzFontEncodingArray GetPlatformEquivalents(qzFontEncoding encoding,
                                                      int platform = qzPLATFORM_CURRENT);
    /// The same for every platform, the current one first.
    static qzFontEncodingArray GetAllEquivalents(qzFontEncoding encoding);

private:
    template <typename In, typename Out>
    void ConvertUnits(const In* in, Out* out) const;
    qzUint16 Map(qzUint16 unit) const;

    qzArray<qzUint16> m_table;
    bool m_justCopy = false;
};
