/*
 * Converts text between single-byte encodings and 16-bit Unicode through one lookup table, which
 * Init() builds and the Convert() overloads read. Two byte encodings are joined by way of Unicode,
 * and equal ones need no table, as units are then copied. Init() has to succeed first: without a
 * table the pointer overloads leave the output untouched and the string one returns an empty
 * string. The lists of equivalent encodings come from fixed groups and use none of this state.
 */
#include <qz/core/encoding_converter.h>

#include "core/encoding_tables.h"

#include <algorithm>
#include <numeric>

using qz::UpperHalf;

namespace {

using Table = qzArray<qzUint16>;

constexpr unsigned kAsciiCount = 0x80;
constexpr unsigned kByteCount = 0x100;
constexpr unsigned kUnitCount = 0x10000;
constexpr qzUint16 kReplacement = '?';

// With qzCONVERT_SUBSTITUTE, `ascii` stands in for each of `characters` that the output encoding
// lacks.
struct LookAlikes {
    char ascii;
    std::u16string_view characters;
};

// clang-format off
constexpr LookAlikes kLookAlikes[] = {
    {'"', u"«»“”„"},
    {'\'', u"‘’‚‹›"},
    {'-', u"–—"},
    {'A', u"ÀÁÂÃÄÅĀĂĄ"}, {'a', u"àáâãäåāăą"},
    {'B', u"Ḃ"}, {'b', u"ḃ"},
    {'C', u"ÇĆĈĊČ"}, {'c', u"çćĉċč"},
    {'D', u"ĎĐḊ"}, {'d', u"ďđḋ"},
    {'E', u"ÈÉÊËĒĖĘĚ"}, {'e', u"èéêëēėęě"},
    {'F', u"Ḟ"}, {'f', u"ƒḟ"},
    {'G', u"ĜĞĠĢ"}, {'g', u"ĝğġģ"},
    {'H', u"ĤĦ"}, {'h', u"ĥħ"},
    {'I', u"ÌÍÎÏĨĪĮİ"}, {'i', u"ìíîïĩīį"},
    {'J', u"Ĵ"}, {'j', u"ĵ"},
    {'K', u"Ķ"}, {'k', u"ķ"},
    {'L', u"ĹĻĽŁ"}, {'l', u"ĺļľł"},
    {'M', u"Ṁ"}, {'m', u"ṁ"},
    {'N', u"ÑŃŅŇ"}, {'n', u"ñńņň"},
    {'O', u"ÒÓÔÕÖØŌŐ"}, {'o', u"òóôõöøōő"},
    {'P', u"Ṗ"}, {'p', u"ṗ"},
    {'R', u"ŔŖŘ"}, {'r', u"ŕŗř"},
    {'S', u"ŚŜŞŠṠ"}, {'s', u"śŝşšṡ"},
    {'T', u"ŢŤŦṪ"}, {'t', u"ţťŧṫ"},
    {'U', u"ÙÚÛÜŨŪŬŮŰŲ"}, {'u', u"ùúûüũūŭůűų"},
    {'W', u"ŴẀẂẄ"}, {'w', u"ŵẁẃẅ"},
    {'Y', u"ÝŶŸỲ"}, {'y', u"ýÿŷỳ"},
    {'Z', u"ŹŻŽ"}, {'z', u"źżž"},
};
// clang-format on

/// Encodings with the same characters. OS/2 and the Mac have none of their own here.
struct EquivalenceGroup {
    std::initializer_list<qzFontEncoding> onUnix;
    std::initializer_list<qzFontEncoding> onWindows;
};

const EquivalenceGroup kEquivalenceGroups[] = {
    {{qzFONTENCODING_ISO8859_1, qzFONTENCODING_ISO8859_15}, {qzFONTENCODING_CP1252}},
    {{qzFONTENCODING_ISO8859_2}, {qzFONTENCODING_CP1250}},
    {{qzFONTENCODING_ISO8859_13, qzFONTENCODING_ISO8859_4}, {qzFONTENCODING_CP1257}},
    {{qzFONTENCODING_ISO8859_8}, {qzFONTENCODING_CP1255}},
    {{qzFONTENCODING_ISO8859_7}, {qzFONTENCODING_CP1253}},
    {{qzFONTENCODING_ISO8859_6}, {qzFONTENCODING_CP1256}},
    {{qzFONTENCODING_ISO8859_9}, {qzFONTENCODING_CP1254}},
    {{qzFONTENCODING_KOI8, qzFONTENCODING_ISO8859_5}, {qzFONTENCODING_CP1251}},
};

bool Contains(std::initializer_list<qzFontEncoding> list, qzFontEncoding encoding) {
    return std::find(list.begin(), list.end(), encoding) != list.end();
}

// No encoding is in two groups, so the first match is the only one.
const EquivalenceGroup* FindGroup(qzFontEncoding encoding) {
    for (const EquivalenceGroup& group : kEquivalenceGroups) {
        if (Contains(group.onUnix, encoding) || Contains(group.onWindows, encoding))
            return &group;
    }
    return nullptr;
}

// Keeps the order of what is there, so an encoding added beforehand stays in front and is not
// repeated.
void AddMissing(qzFontEncodingArray& array, std::initializer_list<qzFontEncoding> encodings) {
    for (const qzFontEncoding encoding : encodings) {
        if (array.Index(encoding) == qzNOT_FOUND)
            array.Add(encoding);
    }
}

const UpperHalf* FindUpperHalf(qzFontEncoding encoding) {
    for (const UpperHalf& half : qz::kUpperHalves) {
        if (half.encoding == encoding)
            return &half;
    }
    return nullptr;
}

/// ASCII stands for itself and everything else for `filler`. Empty when memory is short.
Table AsciiTable(unsigned size, qzUint16 filler) {
    Table table;
    table.Add(filler, size);
    // A size of 0 also leaves the table empty; any other must be at least kAsciiCount for the fill
    // to stay inside.
    if (!table.IsEmpty())
        std::iota(table.begin(), table.begin() + kAsciiCount, 0);
    return table;
}

// The result is indexed by UTF-16 unit. `missing` marks the characters that the output cannot
// express.
Table FromUnicode(const UpperHalf& output, int method, qzUint16 missing) {
    Table table = AsciiTable(kUnitCount, missing);
    if (table.IsEmpty())
        return table;
    if (method == qzCONVERT_SUBSTITUTE) {
        for (const LookAlikes& row : kLookAlikes) {
            for (const char16_t character : row.characters)
                table[character] = row.ascii;
        }
    }
    // Runs after the look-alikes so that a character the encoding really has wins: for ISO 8859-1,
    // é is first 'e' and then 0xE9. A code point of 0 marks an unassigned byte; storing it would
    // overwrite the entry of the terminator.
    for (unsigned byte = kAsciiCount; byte < kByteCount; ++byte) {
        if (const char16_t character = output.codePoints[byte - kAsciiCount])
            table[character] = byte;
    }
    return table;
}

Table ToUnicode(const UpperHalf& input) {
    Table table = AsciiTable(kByteCount, kReplacement);
    // An empty table has a count of 0, so the loop is skipped when memory is short. Unassigned
    // bytes keep the replacement.
    for (unsigned byte = kAsciiCount; byte < table.GetCount(); ++byte) {
        if (const char16_t character = input.codePoints[byte - kAsciiCount])
            table[byte] = character;
    }
    return table;
}

// Goes from byte to code point to byte: 0xC0 in CP1251 is U+0410, which ISO 8859-5 has at 0xB0.
Table BetweenBytes(const UpperHalf& input, const UpperHalf& output, int method) {
    const Table bytes = FromUnicode(output, method, 0);
    Table table = AsciiTable(bytes.IsEmpty() ? 0 : kByteCount, 0);
    for (unsigned byte = kAsciiCount; byte < table.GetCount(); ++byte) {
        // Zero can mean "not found" because only U+0000 maps to it. Such a byte, or an unassigned
        // one, whose code point is 0, stays as it is.
        const qzUint16 converted = bytes[input.codePoints[byte - kAsciiCount]];
        table[byte] = converted ? converted : byte;
    }
    return table;
}

// A pair that fits none of the cases gives an empty table, which Init() reports as failure.
Table MakeTable(qzFontEncoding input, qzFontEncoding output, int method) {
    const UpperHalf* const from = FindUpperHalf(input);
    const UpperHalf* const to = FindUpperHalf(output);
    if (from && to)
        return BetweenBytes(*from, *to, method);
    if (from && output == qzFONTENCODING_UNICODE)
        return ToUnicode(*from);
    if (to && input == qzFONTENCODING_UNICODE)
        return FromUnicode(*to, method, kReplacement);
    return Table();
}

} // namespace

// Replaces whatever an earlier call set up, even when it fails. Lack of memory and an unsupported
// pair both return false.
bool qzEncodingConverter::Init(qzFontEncoding input, qzFontEncoding output, int method) {
    m_justCopy = input == output;
    m_table = m_justCopy ? Table() : MakeTable(input, output, method);
    return m_justCopy || !m_table.IsEmpty();
}

qzUint16 qzEncodingConverter::Map(qzUint16 unit) const {
    if (m_justCopy)
        return unit;
    return unit < m_table.GetCount() ? m_table[unit] : kReplacement;
}

// `out` needs room for as many units as `in` has, and the terminator.
template <typename In, typename Out>
void qzEncodingConverter::ConvertUnits(const In* in, Out* out) const {
    if (!m_justCopy && m_table.IsEmpty())
        return;
    // The cast to unsigned comes first because a signed char 0xE9 would widen to 0xFFE9, beyond a
    // table of 256 entries, and become '?'.
    for (; *in; ++in)
        *out++ = static_cast<Out>(Map(static_cast<std::make_unsigned_t<In>>(*in)));
    *out = 0;
}

void qzEncodingConverter::Convert(const char* in, char* out) const {
    ConvertUnits(in, out);
}

void qzEncodingConverter::Convert(const char* in, wchar_t* out) const {
    ConvertUnits(in, out);
}

void qzEncodingConverter::Convert(const wchar_t* in, char* out) const {
    ConvertUnits(in, out);
}

void qzEncodingConverter::Convert(const wchar_t* in, wchar_t* out) const {
    if (m_justCopy) {
        ConvertUnits(in, out);
    } else if (!m_table.IsEmpty()) {
        // Looks up the low byte of each unit alone, so 0x1E9 is treated as 0xE9.
        for (; *in; ++in)
            *out++ = Map(*in % kByteCount);
        *out = 0;
    }
}

qzString qzEncodingConverter::Convert(const qzString& in) const {
    if (m_justCopy)
        return in;
    qzString result;
    if (char* const out = m_table.IsEmpty() ? nullptr : result.GetWriteBuf(in.Length())) {
        // Goes by length and not by terminator, so a zero inside the string is carried over. The
        // unsigned parameter keeps bytes from 0x80 on from turning negative.
        std::transform(in.begin(), in.end(), out, [this](unsigned char ch) { return Map(ch); });
        result.UngetWriteBuf(in.Length());
    }
    return result;
}

// The encoding asked about comes first if the platform has it: ISO8859_15 on Unix gives
// ISO8859_15, then ISO8859_1, but on Windows only CP1252. Without a group, or for a platform other
// than these, the result is empty.
qzFontEncodingArray qzEncodingConverter::GetPlatformEquivalents(qzFontEncoding encoding,
                                                                int platform) {
    qzFontEncodingArray equivalents;
    const bool windows = platform == qzPLATFORM_WINDOWS || platform == qzPLATFORM_CURRENT;
    const EquivalenceGroup* const group = FindGroup(encoding);
    if (group && (windows || platform == qzPLATFORM_UNIX)) {
        const auto& list = windows ? group->onWindows : group->onUnix;
        if (Contains(list, encoding))
            equivalents.Add(encoding);
        AddMissing(equivalents, list);
    }
    return equivalents;
}

qzFontEncodingArray qzEncodingConverter::GetAllEquivalents(qzFontEncoding encoding) {
    qzFontEncodingArray equivalents = GetPlatformEquivalents(encoding);
    // The Unix encodings go behind those of the default platform, without repeats.
    if (const EquivalenceGroup* const group = FindGroup(encoding))
        AddMissing(equivalents, group->onUnix);
    return equivalents;
}
