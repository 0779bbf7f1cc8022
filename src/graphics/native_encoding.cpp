#include <qz/graphics/native_encoding.h>

#include <qz/core/tokenizer.h>

#include "core/handles.h"
#include "graphics/font_description.h"

#include <cstdio>

namespace {

struct CharacterSet {
    qzFontEncoding encoding;
    int charset;
};

// A character set reads back as the first encoding that has it.
constexpr CharacterSet kCharacterSets[] = {
    {qzFONTENCODING_SYSTEM, DEFAULT_CHARSET},    {qzFONTENCODING_CP1252, ANSI_CHARSET},
    {qzFONTENCODING_ISO8859_1, ANSI_CHARSET},    {qzFONTENCODING_ISO8859_15, ANSI_CHARSET},
    {qzFONTENCODING_CP437, OEM_CHARSET},         {qzFONTENCODING_CP874, THAI_CHARSET},
    {qzFONTENCODING_CP932, SHIFTJIS_CHARSET},    {qzFONTENCODING_CP936, GB2312_CHARSET},
    {qzFONTENCODING_CP949, HANGUL_CHARSET},      {qzFONTENCODING_CP950, CHINESEBIG5_CHARSET},
    {qzFONTENCODING_CP1250, EASTEUROPE_CHARSET}, {qzFONTENCODING_CP1251, RUSSIAN_CHARSET},
    {qzFONTENCODING_CP1253, GREEK_CHARSET},      {qzFONTENCODING_CP1254, TURKISH_CHARSET},
    {qzFONTENCODING_CP1255, HEBREW_CHARSET},     {qzFONTENCODING_CP1256, ARABIC_CHARSET},
    {qzFONTENCODING_CP1257, BALTIC_CHARSET},
};

} // namespace

qzString qzNativeEncodingInfo::ToString() const {
    qzString text = qzString::Format("%d;%s", static_cast<int>(encoding), facename.c_str());
    if (charset != ANSI_CHARSET)
        text += qzString::Format(";%d", charset);
    return text;
}

bool qzNativeEncodingInfo::FromString(const qzString& text) {
    qzStringTokenizer tokens(text, ";");
    long number = 0;
    if (!tokens.GetNextToken().ToLong(&number))
        return false;
    encoding = static_cast<qzFontEncoding>(number);
    facename = tokens.GetNextToken();

    const qzString last = tokens.GetNextToken();
    unsigned value = ANSI_CHARSET;
    if (!last.IsEmpty() && std::sscanf(last.c_str(), "%u", &value) != 1)
        return false;
    charset = static_cast<int>(value);
    return true;
}

bool qzGetNativeFontEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info) {
    if (!info)
        return false;
    if (encoding == qzFONTENCODING_DEFAULT)
        encoding = qzFontBase::GetDefaultEncoding();
    for (const CharacterSet& row : kCharacterSets) {
        if (row.encoding == encoding) {
            info->encoding = encoding;
            info->charset = row.charset;
            return true;
        }
    }
    return false;
}

qzFontEncoding qzGetFontEncFromCharSet(int charset) {
    for (const CharacterSet& row : kCharacterSets)
        if (row.charset == charset)
            return row.encoding;
    return qzFONTENCODING_SYSTEM;
}

// Windows makes a font for any request, of another character set when it has none of this one:
// only the font that it really gives says whether the set can be shown.
bool qzCheckNativeEncoding(const qzNativeEncodingInfo& info) {
    const LOGFONTA logFont = qz::DescribeFace(info.facename, info.charset);
    const qz::UniqueFont font(::CreateFontIndirectA(&logFont));
    if (!font)
        return false;
    if (info.charset == DEFAULT_CHARSET)
        return true;
    const qz::ScreenDC screen;
    const qz::ScopedSelect selected(screen, font);
    return ::GetTextCharset(screen) == info.charset;
}
