// How narrow text folds case: the letters of the system code page, as Windows folds them.
//
// Every case-insensitive comparison, search, sort, hash and case conversion of narrow text in the
// library goes through these functions, so that "é" and "É" are one letter wherever the system
// code page has both, and C's "C" locale, which knows only A to Z, decides nothing. Text that a
// standard defines as ASCII only (HTTP header names, HTML tag and attribute names, URL schemes)
// uses the Ascii functions at the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace qz {

/// Each letter of `text` in lower or upper case, in place. The length never changes: a letter
/// whose other case the code page lacks (or would take more bytes) stays as it is.
void LowerText(char* text, size_t length);
void UpperText(char* text, size_t length);

/// Like _stricmp, but with the code page's letters: negative, zero or positive as the texts,
/// each in lower case, compare byte by byte. The order of plain ASCII text is _stricmp's own.
int CompareNoCase(std::string_view a, std::string_view b);
/// The same for texts that end at their zero byte, read once.
int CompareNoCase(const char* a, const char* b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

/// A hash that is equal for texts that CompareNoCase calls equal. It is keyed afresh in each
/// process, so texts from outside cannot be chosen to share one hash; nothing may keep it.
size_t HashNoCase(std::string_view text);

/// Whether every character of `text` is a letter of the code page (true for the empty text).
bool IsLetters(std::string_view text);

/// For names that a standard defines as ASCII: A to Z fold, nothing else does.
inline char AsciiLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}
inline char AsciiUpper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}
bool EqualAsciiNoCase(std::string_view a, std::string_view b);
inline bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace qz
