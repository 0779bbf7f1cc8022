/*
 * Translates between encodings, their short names and their descriptions by means of one table
 * that both directions read. Parsing cleans up the given name, tries fixed spellings, then the
 * table, then numbered families such as ISO parts and Windows code pages. Since the table takes
 * part in parsing, a name that GetEncodingName() took from a row reads back as the same encoding.
 */
#include "graphics/encoding_names.h"

#include <qz/core/translate.h>
#include <qz/graphics/font_mapper.h>

#include "core/code_page_encoding.h"

#include <cstdlib>
#include <string_view>

// The header fixes the size at 32, so a row must be replaced or the size changed with it. A
// missing row would compile but leave a zeroed entry whose name is null, which ParseCharsetName()
// would then compare.
const std::array<qz::NamedEncoding, 32> qz::kNamedEncodings = {{
    {qzFONTENCODING_ISO8859_1, "iso-8859-1", "Western European (ISO-8859-1)"},
    {qzFONTENCODING_ISO8859_2, "iso-8859-2", "Central European (ISO-8859-2)"},
    {qzFONTENCODING_ISO8859_3, "iso-8859-3", "Esperanto (ISO-8859-3)"},
    {qzFONTENCODING_ISO8859_4, "iso-8859-4", "Baltic (old) (ISO-8859-4)"},
    {qzFONTENCODING_ISO8859_5, "iso-8859-5", "Cyrillic (ISO-8859-5)"},
    {qzFONTENCODING_ISO8859_6, "iso-8859-6", "Arabic (ISO-8859-6)"},
    {qzFONTENCODING_ISO8859_7, "iso-8859-7", "Greek (ISO-8859-7)"},
    {qzFONTENCODING_ISO8859_8, "iso-8859-8", "Hebrew (ISO-8859-8)"},
    {qzFONTENCODING_ISO8859_9, "iso-8859-9", "Turkish (ISO-8859-9)"},
    {qzFONTENCODING_ISO8859_10, "iso-8859-10", "Nordic (ISO-8859-10)"},
    {qzFONTENCODING_ISO8859_11, "iso-8859-11", "Thai (ISO-8859-11)"},
    {qzFONTENCODING_ISO8859_12, "iso-8859-12", "Indian (ISO-8859-12)"},
    {qzFONTENCODING_ISO8859_13, "iso-8859-13", "Baltic (ISO-8859-13)"},
    {qzFONTENCODING_ISO8859_14, "iso-8859-14", "Celtic (ISO-8859-14)"},
    {qzFONTENCODING_ISO8859_15, "iso-8859-15", "Western European with Euro (ISO-8859-15)"},
    {qzFONTENCODING_KOI8, "koi8-r", "KOI8-R"},
    {qzFONTENCODING_CP932, "windows-932", "Windows Japanese (CP 932)"},
    {qzFONTENCODING_CP936, "windows-936", "Windows Chinese Simplified (CP 936)"},
    {qzFONTENCODING_CP949, "windows-949", "Windows Korean (CP 949)"},
    {qzFONTENCODING_CP950, "windows-950", "Windows Chinese Traditional (CP 950)"},
    {qzFONTENCODING_CP1250, "windows-1250", "Windows Central European (CP 1250)"},
    {qzFONTENCODING_CP1251, "windows-1251", "Windows Cyrillic (CP 1251)"},
    {qzFONTENCODING_CP1252, "windows-1252", "Windows Western European (CP 1252)"},
    {qzFONTENCODING_CP1253, "windows-1253", "Windows Greek (CP 1253)"},
    {qzFONTENCODING_CP1254, "windows-1254", "Windows Turkish (CP 1254)"},
    {qzFONTENCODING_CP1255, "windows-1255", "Windows Hebrew (CP 1255)"},
    {qzFONTENCODING_CP1256, "windows-1256", "Windows Arabic (CP 1256)"},
    {qzFONTENCODING_CP1257, "windows-1257", "Windows Baltic (CP 1257)"},
    {qzFONTENCODING_CP437, "windows-437", "Windows/DOS OEM (CP 437)"},
    {qzFONTENCODING_UTF7, "utf-7", "Unicode 7 bit (UTF-7)"},
    {qzFONTENCODING_UTF8, "utf-8", "Unicode 8 bit (UTF-8)"},
    {qzFONTENCODING_EUC_JP, "euc-jp", "Extended Unix Codepage for Japanese (EUC-JP)"},
}};

namespace {

struct Spelling {
    std::string_view name;
    qzFontEncoding encoding;
};

// Compared exactly with upper-case text, so an entry with a small letter would never match.
// Several spellings may share an encoding: "KOI8-U" gives qzFONTENCODING_KOI8, whose name reads
// back as "koi8-r".
constexpr Spelling kSpellings[] = {
    {"", qzFONTENCODING_DEFAULT},        {"US-ASCII", qzFONTENCODING_DEFAULT},
    {"UTF-7", qzFONTENCODING_UTF7},      {"UTF-8", qzFONTENCODING_UTF8},
    {"GB2312", qzFONTENCODING_CP936},    {"BIG5", qzFONTENCODING_CP950},
    {"SJIS", qzFONTENCODING_CP932},      {"SHIFT_JIS", qzFONTENCODING_CP932},
    {"SHIFT-JIS", qzFONTENCODING_CP932}, {"EUC-JP", qzFONTENCODING_EUC_JP},
    {"EUC_JP", qzFONTENCODING_EUC_JP},   {"KOI8-R", qzFONTENCODING_KOI8},
    {"KOI8-U", qzFONTENCODING_KOI8},     {"KOI8-RU", qzFONTENCODING_KOI8},
};

// Changes `text` only on a match, so calls can be chained with || and each one sees the text
// untouched by those that failed. A text shorter than the prefix simply differs from it.
bool Skip(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// `text` is the tail of a terminated string.
unsigned long LeadingNumber(std::string_view text) {
    // Reading stops at the first character that is not a digit, and gives 0 when there is no
    // number at all.
    return std::strtoul(text.data(), nullptr, 10);
}

// The cast relies on the ISO constants being numbered like the parts of the standard. Part 0,
// which is what a missing number gives, is rejected.
qzFontEncoding FromIsoPart(unsigned long part) {
    const bool exists = part >= qzFONTENCODING_ISO8859_1 && part <= qzFONTENCODING_ISO8859_15;
    return exists ? static_cast<qzFontEncoding>(part) : qzFONTENCODING_SYSTEM;
}

// Null for an encoding without a row, as for qzFONTENCODING_DEFAULT, which callers therefore
// handle first.
const qz::NamedEncoding* FindNamed(qzFontEncoding encoding) {
    for (const qz::NamedEncoding& row : qz::kNamedEncodings)
        if (row.encoding == encoding)
            return &row;
    return nullptr;
}

} // namespace

qzFontEncoding qz::ParseCharsetName(const qzString& charset) {
    qzString upper = charset.Upper();
    upper.Trim(true).Trim(false);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (upper.Length() >= 2 && upper.c_str()[0] == '"' && upper.Last() == '"')
        upper = upper.Mid(1, upper.Length() - 2);

    // A view into the buffer of `upper`, which must not change from here on.
    std::string_view name = upper.c_str();
    for (const Spelling& spelling : kSpellings)
        if (name == spelling.name)
            return spelling.encoding;
    // Descriptions of fonts name their encodings so, and must read back.
    for (const qz::NamedEncoding& row : qz::kNamedEncodings)
        if (upper.IsSameAs(row.name, false))
            return row.encoding;
    // Reached by forms that no row spells out: "iso-8859-8-i" leaves "8-I", which reads as part 8.
    if (Skip(name, "ISO-8859-") || Skip(name, "ISO8859-") || Skip(name, "8859-"))
        return FromIsoPart(LeadingNumber(name));
    if (Skip(name, "WINDOWS") || Skip(name, "CP")) {
        // The hyphen is optional, so the result does not matter: "CP1252" and "CP-1252" both leave
        // "1252".
        Skip(name, "-");
        return qz::EncodingOfCodePage(LeadingNumber(name));
    }
    return qzFONTENCODING_SYSTEM;
}

// The name of a row is not translated, because the font mapper uses it as a key in the
// configuration.
qzString qzFontMapper::GetEncodingName(qzFontEncoding encoding) {
    if (encoding == qzFONTENCODING_DEFAULT)
        return qzTranslate("default");
    if (const qz::NamedEncoding* row = FindNamed(encoding))
        return row->name;
    return qzString::Format(qzTranslate("unknown-%d"), static_cast<int>(encoding));
}

qzString qzFontMapper::GetEncodingDescription(qzFontEncoding encoding) {
    if (encoding == qzFONTENCODING_DEFAULT)
        return qzTranslate("Default encoding");
    if (const qz::NamedEncoding* row = FindNamed(encoding))
        return qzTranslate(row->description);
    return qzString::Format(qzTranslate("Unknown encoding (%d)"), static_cast<int>(encoding));
}
