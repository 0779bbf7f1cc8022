/*
 * Replaces character references in HTML text, given by name or by number, with single bytes in the
 * parser's encoding. FindCode turns a reference into a character code, and GetCharForCode converts
 * that code with the converter that SetEncoding prepared. A reference that is not recognised stays
 * in the text as it was written, while a recognised character that does not fit in one byte of the
 * encoding becomes a question mark.
 */
#include <qz/html/entities_parser.h>

#include <qz/core/conversion.h>
#include <qz/graphics/font_mapper.h>

#include "html/entity_table.h"
#include "html/markup.h"

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <climits>
#include <string>

QZ_DYNAMIC_CLASS(qzHtmlEntitiesParser, qzObject)

namespace {

constexpr char kNoSuchCharacter = '?';
constexpr unsigned kLargestCode = 0xFFFF;

// Takes what follows the '#': "x41" and "65" both give 65. Without any digits the result is 0,
// which callers treat as not recognised.
unsigned ReadCodeNumber(std::string_view digits) {
    const bool isHex = !digits.empty() && qz::AsciiUpper(digits.front()) == 'X';
    if (isHex)
        digits.remove_prefix(1);
    unsigned code = 0;
    const auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, isHex ? 16 : 10);
    // from_chars leaves the code at 0 on overflow, which would pass for an unknown name. UINT_MAX
    // lies above kLargestCode instead, so the reference ends as a question mark.
    return result.ec == std::errc::result_out_of_range ? UINT_MAX : code;
}

/// The characters that pages mean by the codes 128 to 159, which Unicode gives to controls: the
/// punctuation of Windows-1252 that they were written in ("&#146;" for a closing quote). Browsers
/// read them so; 0 where that code page has no character either.
constexpr std::uint16_t kWindows1252Controls[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

unsigned MeantCharacter(unsigned code) {
    return code >= 0x80 && code <= 0x9F ? kWindows1252Controls[code - 0x80] : code;
}

/// 0 for a name that is not recognised.
unsigned FindCode(std::string_view name) {
    if (!name.empty() && name.front() == '#')
        return MeantCharacter(ReadCodeNumber(name.substr(1)));
    // The binary search relies on the table being sorted by name in plain character order. It
    // finds the first entry not less than the name, so the match still has to be checked.
    const auto entity = std::lower_bound(
        std::begin(qz::kHtmlEntities), std::end(qz::kHtmlEntities), name,
        [](const qz::HtmlEntity& entity, std::string_view key) { return entity.name < key; });
    return entity != std::end(qz::kHtmlEntities) && entity->name == name ? entity->code : 0;
}

} // namespace

qzHtmlEntitiesParser::qzHtmlEntitiesParser() = default;
qzHtmlEntitiesParser::~qzHtmlEntitiesParser() = default;

void qzHtmlEntitiesParser::SetEncoding(qzFontEncoding encoding) {
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    // Without a converter GetCharForCode uses the local one, which is what the system encoding
    // means here.
    m_converter.reset();
    if (encoding != qzFONTENCODING_SYSTEM)
        m_converter = std::make_unique<qzCSConv>(qzFontMapper::GetEncodingName(encoding).c_str());
}

qzString qzHtmlEntitiesParser::Parse(const qzString& input, char nonBreakingSpace) const {
    std::string_view rest = input.View();
    if (rest.find('&') == rest.npos)
        return input;

    std::string output;
    output.reserve(rest.size());
    for (std::size_t start; (start = rest.find('&')) != rest.npos;) {
        output += rest.substr(0, start);
        rest.remove_prefix(start);

        // At this point the rest begins with '&'. The reference must cover at least that
        // character, or the loop would not advance.
        const qz::CharacterReference reference = qz::ReadCharacterReference(rest);
        const unsigned code = FindCode(reference.name);
        // An unknown reference is copied with its '&' and whatever else it covers. A zero
        // `nonBreakingSpace` asks for no substitute, so that character is then converted like any
        // other.
        if (code == 0)
            output += rest.substr(0, reference.length);
        else if (code == qzHTML_NON_BREAKING_SPACE && nonBreakingSpace)
            output += nonBreakingSpace;
        else
            output += GetCharForCode(code);
        rest.remove_prefix(reference.length);
    }
    output += rest;
    return qzString(std::string_view(output));
}

char qzHtmlEntitiesParser::GetEntityChar(const qzString& name) const {
    const unsigned code = FindCode(name.View());
    return code == 0 ? 0 : GetCharForCode(code);
}

char qzHtmlEntitiesParser::GetCharForCode(unsigned code) const {
    // Where wchar_t has 16 bits, the cast below would cut a larger code down to a different
    // character.
    if (code > kLargestCode)
        return kNoSuchCharacter;
    const wchar_t wide[] = {static_cast<wchar_t>(code), 0};
    char narrow[2] = {};
    const qzCSConv& converter = m_converter ? *m_converter : qzConvLocal;
    const unsigned length = converter.WC2MB(narrow, wide, sizeof narrow);
    // Conversion fails in three ways: an error, more than one byte, or a zero byte for a code that
    // is not zero.
    const bool failed = length == qzCONV_FAILED || length > 1 || (code != 0 && narrow[0] == 0);
    return failed ? kNoSuchCharacter : narrow[0];
}
