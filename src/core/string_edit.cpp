// Changing a string in place.
#include <qz/core/string.h>

#include "core/checked_size.h"
#include "core/text_case.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Edits a string's characters. Edits that keep or shorten the text, such as folding, truncating
// and erasing, first call CopyBeforeWrite() and then write into m_chars, leaving the string alone
// when that call fails. Replace() and Splice() build the new text in a second string and swap it
// in last, so the arguments may point into the old text and a failed Alloc() changes nothing. The
// insert() and replace() overloads only turn their arguments into a view for Splice().
bool IsAsciiSpace(unsigned char ch) {
    return isascii(ch) && std::isspace(ch);
}

std::string_view ViewOf(const char* text) {
    return text ? text : "";
}

// Counts matches that do not overlap: "aa" is found once in "aaa". Empty `wanted` is handled
// apart, because the search would never move on; it counts once in a text that is not empty, so
// Replace() then puts the replacement in front.
unsigned CountOccurrences(const char* text, std::string_view wanted, bool all) {
    if (wanted.empty())
        return *text ? 1 : 0;
    unsigned count = 0;
    while ((all || count == 0) && (text = std::strstr(text, wanted.data()))) {
        text += wanted.size();
        ++count;
    }
    return count;
}

} // namespace

void qzString::SetChar(unsigned index, char ch) {
    if (index < Length() && CopyBeforeWrite())
        m_chars[index] = ch;
}

unsigned qzString::Replace(const char* from, const char* to, bool all) {
    const std::string_view wanted = ViewOf(from);
    const std::string_view replacement = ViewOf(to);
    const unsigned count = CountOccurrences(m_chars, wanted, all);
    if (count == 0)
        return 0;

    // Signed, since a shorter replacement makes it negative: three times "ab" to "x" in 10
    // characters gives 10 + 3 * -1 = 7.
    const qzInt64 growth = static_cast<qzInt64>(replacement.size()) - wanted.size();
    const auto length = qz::CheckedSum({Length() + count * growth});
    qzString result;
    if (!length || !result.Alloc(*length))
        return 0;

    // This walks the text with the same steps as CountOccurrences(), so strstr() finds a match in
    // each of the `count` rounds.
    const char* cursor = m_chars;
    for (unsigned i = 0; i < count; ++i) {
        const char* const found = std::strstr(cursor, wanted.data());
        result.ConcatSelf(found - cursor, cursor);
        result.ConcatSelf(replacement.size(), replacement.data());
        cursor = found + wanted.size();
    }
    result.ConcatSelf(end() - cursor, cursor);
    swap(result);
    return count;
}

// `fold` must keep the length, which is not set again afterwards. m_chars is read only after
// CopyBeforeWrite(), which may replace it.
qzString& qzString::FoldCase(void (*fold)(char* text, size_t length)) {
    if (CopyBeforeWrite())
        fold(m_chars, std::strlen(m_chars));
    return *this;
}

qzString& qzString::MakeUpper() {
    return FoldCase(qz::UpperText);
}

qzString& qzString::MakeLower() {
    return FoldCase(qz::LowerText);
}

qzString qzString::Upper() const {
    return qzString(*this).MakeUpper();
}

qzString qzString::Lower() const {
    return qzString(*this).MakeLower();
}

qzString qzString::Strip(stripType how) const {
    qzString result = *this;
    if (how & leading)
        result.Trim(false);
    if (how & trailing)
        result.Trim(true);
    return result;
}

// A text of nothing but spaces becomes empty from either side.
qzString& qzString::Trim(bool fromRight) {
    if (!fromRight)
        return erase(0, std::find_if_not(begin(), end(), IsAsciiSpace) - begin());
    unsigned length = Length();
    while (length > 0 && IsAsciiSpace(m_chars[length - 1]))
        --length;
    return Truncate(length);
}

qzString& qzString::Pad(unsigned count, char ch, bool fromRight) {
    if (count == 1 && fromRight)
        return *this += ch;
    const qzString padding(ch, count);
    return fromRight ? Append(padding) : Prepend(padding);
}

qzString& qzString::Truncate(unsigned length) {
    if (length < Length() && CopyBeforeWrite())
        SetLength(length);
    return *this;
}

void qzString::resize(unsigned length, char ch) {
    if (length < Length())
        Truncate(length);
    else
        Pad(length - Length(), ch);
}

qzString& qzString::insert(unsigned position, const qzString& text) {
    return Splice(position, 0, text.View());
}

// CopyBeforeWrite() is tested last, so that erasing nothing copies nothing.
qzString& qzString::erase(unsigned position, unsigned count) {
    if (position >= Length() || count == 0 || !CopyBeforeWrite())
        return *this;
    // Without this limit the length of the tail below would wrap around. Erasing 2 at position 1
    // of "abcdef" moves the 3 bytes "def" to offset 1, which leaves "adef".
    count = std::min(count, Length() - position);
    std::memmove(m_chars + position, m_chars + position + count, Length() - position - count);
    SetLength(Length() - count);
    return *this;
}

qzString& qzString::replace(unsigned position, unsigned count, const char* text) {
    return Splice(position, count, ViewOf(text));
}

// The temporary string lives until Splice() has returned, and so does the view of it.
qzString& qzString::replace(unsigned position, unsigned count, const char* text, unsigned length) {
    return Splice(position, count, qzString(text, length).View());
}

qzString& qzString::replace(unsigned position, unsigned count, unsigned copies, char ch) {
    return Splice(position, count, qzString(ch, copies).View());
}

qzString& qzString::replace(unsigned position, unsigned count, const qzString& text, unsigned first,
                            unsigned length) {
    return Splice(position, count, text.Mid(first, length).View());
}

// Builds the result in a new buffer, because `text` may lie in the old one.
qzString& qzString::Splice(unsigned position, unsigned count, std::string_view text) {
    if (text.empty())
        return erase(position, count);
    // A position past the end appends. It is limited first because the limit of `count` is taken
    // from it: position 4 and count 10 in "abcdef" leave a count of 2.
    position = std::min(position, Length());
    count = std::min(count, Length() - position);

    qzString result;
    if (result.Alloc(Length() - count + text.size())) {
        result.ConcatSelf(position, m_chars);
        result.ConcatSelf(text.size(), text.data());
        result.ConcatSelf(Length() - position - count, m_chars + position + count);
        swap(result);
    }
    return *this;
}
