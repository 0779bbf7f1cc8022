// Bringing 8-bit text of another character set into the one that the system's windows show.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>

#include <optional>
#include <string>
#include <string_view>

namespace qz {

/// Begins a text that says by it alone that it is in UTF-8.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

inline bool HasUtf8Mark(std::string_view text) {
    return text.substr(0, kUtf8Mark.size()) == kUtf8Mark;
}

/// A text in UTF-16 (one that begins with its byte-order mark, or with an ASCII character written
/// in it, as "<\0" begins a page) in UTF-8, behind the UTF-8 mark; nothing for any other text.
/// An odd last byte and halves of pairs become U+FFFD.
std::optional<std::string> Utf16AsUtf8(std::string_view bytes);

/// Whether a page or file that names this character set in its own 8-bit bytes must mean UTF-8:
/// had it been in UTF-16, its ASCII could not have been read. Browsers read it so.
bool NamesUtf16(std::string_view charset);

/// Whether text in the named character set can be read here, without asking anyone.
bool IsReadableCharset(const qzString& charset);

/// The text, which is in the named character set, in the system's code page, the one in which
/// windows and fonts of the default encoding show 8-bit text. It goes through wide characters:
/// a character that the code page lacks, and bytes that are no character of the set, become '?'.
/// Text already in the system's code page comes back unchanged. False, with `out` untouched, when
/// the character set cannot be read or memory runs short.
bool RecodeToSystemCodePage(const qzString& text, const qzString& charset, qzString* out);

/// Whether fonts made for `encoding` draw its bytes as the characters that its table gives them.
/// Those of ISO 8859-15 are fonts of code page 1252, which draw its euro sign as another.
bool FontsShowAsTheTableSays(qzFontEncoding encoding);

} // namespace qz
