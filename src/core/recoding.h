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

/// Whether a text begins with the byte-order mark of UTF-16, and in which order: nothing for
/// a text without one.
std::optional<bool> Utf16MarkIsBigEndian(std::string_view bytes);

/// A text in UTF-16 that begins with its mark, in the system's code page; nothing when a
/// character of it is not in the code page, or it holds a zero character, so that what is read
/// can be written back as it was.
std::optional<qzString> Utf16InCodePage(std::string_view bytes);

/// A text of the system's code page in UTF-16 of that byte order, behind its mark.
std::string CodePageAsUtf16(std::string_view text, bool bigEndian);

/// The character set that a text file names by the byte-order mark that it begins with.
enum class FileMark { none, utf8, utf16Little, utf16Big };

FileMark MarkOf(std::string_view bytes);

/// The text of a file in the system's code page, without its mark: a file without one comes back
/// as it is. Nothing when a character of it is not in the code page, or it holds a zero character
/// or bytes that are no UTF-8, so that what is read can be written back as it was.
std::optional<qzString> FileTextInCodePage(std::string_view bytes);
/// Whether what follows the mark is text of the set that the mark names: UTF-8 that decodes, or
/// whole characters of UTF-16.
bool FileTextIsInItsSet(std::string_view bytes);

/// A text of the system's code page as a file with that mark holds it, behind the mark.
std::string CodePageAsFile(std::string_view text, FileMark mark);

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
