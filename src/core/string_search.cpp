// Reading a string: comparisons, tests, substrings and searches.
#include <qz/core/string.h>

#include "core/text_case.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Compares, tests, cuts and searches strings without changing them. Searches yield an unsigned
// position or npos, and the Find() overloads pass that through ToIndex() to get an int or
// qzNOT_FOUND. Substrings are cut by Mid(), which limits the range to the text. A null text
// argument counts as empty, through OrEmpty(). Searches built on the C string functions stop at
// the first zero byte, while those on View() cover the whole length.
const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// The test for zero is needed because strchr() also finds the terminator, which would put '\0' in
// every set.
bool IsInSet(char ch, const char* set) {
    return ch != '\0' && std::strchr(OrEmpty(set), ch);
}

// True for an empty text. Bytes reach `test` as unsigned char, so those from 0x80 up are not
// negative.
template <typename Predicate>
bool AllBytes(std::string_view text, Predicate test) {
    return std::all_of(text.begin(), text.end(), [&](unsigned char ch) { return test(ch); });
}

// `found` must point into the buffer of `text` itself, or be null for no match.
unsigned PositionOf(const qzString& text, const char* found) {
    return found ? found - text.begin() : qzString::npos;
}

int ToIndex(unsigned position) {
    return position == qzString::npos ? qzNOT_FOUND : static_cast<int>(position);
}

// Looks at the positions below `limit`, from the highest down: a limit of 3 tries 2, 1 and 0, and
// a limit of 0 tries none.
template <typename Predicate>
unsigned FindLastBefore(const qzString& text, unsigned limit, Predicate matches) {
    for (unsigned position = std::min(limit, text.Length()); position-- > 0;) {
        if (matches(text[position]))
            return position;
    }
    return qzString::npos;
}

} // namespace

int qzString::Cmp(const char* other) const {
    return std::strcmp(m_chars, OrEmpty(other));
}

int qzString::CmpNoCase(const char* other) const {
    return qz::CompareNoCase(m_chars, OrEmpty(other));
}

bool qzString::StartsWith(const char* prefix, qzString* rest) const {
    const std::string_view wanted = OrEmpty(prefix);
    if (View().substr(0, wanted.size()) != wanted)
        return false;
    // `rest` is written only on a match.
    if (rest)
        *rest = Mid(wanted.size());
    return true;
}

bool qzString::EndsWith(const char* suffix) const {
    const std::string_view wanted = OrEmpty(suffix);
    // The sizes are compared first, since the subtraction would wrap around for a suffix longer
    // than the string.
    return wanted.size() <= Length() && View().substr(Length() - wanted.size()) == wanted;
}

// Matches the whole text, going back only to the last star on a mismatch. With "a*bc" and "abbc",
// the star first takes nothing and "bc" fails at the second "b"; then the star takes one "b" and
// the rest matches.
bool qzString::Matches(const char* mask) const {
    mask = OrEmpty(mask);
    const char* text = m_chars;
    const char* maskAfterStar = nullptr;
    const char* textAfterStar = nullptr;
    while (*text || *mask) {
        if (*mask == '*') {
            mask += std::strspn(mask, "*?");
            if (!*mask)
                return true;
            maskAfterStar = mask;
            textAfterStar = text;
        } else if (*text && (*mask == '?' || *mask == *text)) {
            ++text;
            ++mask;
        } else if (maskAfterStar && *textAfterStar) {
            // Let the last star take one more character.
            text = ++textAfterStar;
            mask = maskAfterStar;
        } else {
            return false;
        }
    }
    return true;
}

bool qzString::IsAscii() const {
    return AllBytes(View(), [](int ch) { return isascii(ch); });
}

bool qzString::IsWord() const {
    return qz::IsLetters(View());
}

// An empty string or a sign alone passes too, as no byte is left to fail the test.
bool qzString::IsNumber() const {
    const size_t signLength = IsInSet(m_chars[0], "+-") ? 1 : 0;
    return AllBytes(View().substr(signLength), [](int ch) { return ch >= '0' && ch <= '9'; });
}

// `count` is held against what remains after `first`, so npos means the rest and no sum can
// overflow: Mid(4, 10) of "abcdef" takes 2 characters, "ef".
qzString qzString::Mid(unsigned first, unsigned count) const {
    qzString result;
    if (first < Length())
        AllocCopy(result, std::min(count, Length() - first), first);
    return result;
}

qzString qzString::Left(unsigned count) const {
    return Mid(0, count);
}

qzString qzString::Right(unsigned count) const {
    return Mid(Length() - std::min(count, Length()));
}

// Without `ch`, find() gives npos and Left() returns the whole string. AfterLast() also returns it
// all then, but AfterFirst() and BeforeLast() return an empty one. For "a.b.c" and '.', the four
// give "a", "c", "b.c" and "a.b".
qzString qzString::BeforeFirst(char ch) const {
    return Left(find(ch));
}

qzString qzString::AfterFirst(char ch) const {
    const int index = Find(ch);
    return index == qzNOT_FOUND ? qzString() : Mid(index + 1);
}

qzString qzString::BeforeLast(char ch) const {
    const int index = Find(ch, true);
    return index == qzNOT_FOUND ? qzString() : Left(index);
}

qzString qzString::AfterLast(char ch) const {
    const int index = Find(ch, true);
    return index == qzNOT_FOUND ? *this : Mid(index + 1);
}

int qzString::Find(char ch, bool fromEnd) const {
    return ToIndex(fromEnd ? PositionOf(*this, std::strrchr(m_chars, ch)) : find(ch));
}

int qzString::Find(const char* text) const {
    return ToIndex(find(text));
}

int qzString::Freq(char ch) const {
    return std::count(begin(), end(), ch);
}

unsigned qzString::find(const qzString& text, unsigned start) const {
    return find(text.c_str(), start);
}

unsigned qzString::find(const char* text, unsigned start, unsigned length) const {
    // strstr() needs a terminated text, so the first `length` bytes are copied into a string of
    // their own.
    if (length != npos)
        return find(qzString(text, length), start);
    // A start equal to Length() is allowed: it points at the terminator, where an empty text is
    // still found.
    return start > Length() ? npos : PositionOf(*this, std::strstr(m_chars + start, OrEmpty(text)));
}

unsigned qzString::find(char ch, unsigned start) const {
    return start > Length() ? npos : PositionOf(*this, std::strchr(m_chars + start, ch));
}

unsigned qzString::rfind(const qzString& text, unsigned start) const {
    return rfind(text.c_str(), start, text.Length());
}

unsigned qzString::rfind(const char* text, unsigned start, unsigned length) const {
    // A null `text` is taken as empty whatever `length` says, so no view is made over a null
    // pointer.
    const std::string_view wanted =
        length == npos || !text ? std::string_view(OrEmpty(text)) : std::string_view(text, length);
    const size_t position = View().substr(0, start).rfind(wanted);
    return position == std::string_view::npos ? npos : position;
}

unsigned qzString::rfind(char ch, unsigned start) const {
    // FindLastBefore() leaves out its limit, so one is added to include `start`. Taking the
    // minimum first keeps npos from wrapping to 0.
    const unsigned limit = std::min(start, Length()) + 1;
    return FindLastBefore(*this, limit, [&](char other) { return other == ch; });
}

unsigned qzString::find_first_of(const char* set, unsigned start) const {
    return start > Length() ? npos : PositionOf(*this, std::strpbrk(m_chars + start, OrEmpty(set)));
}

unsigned qzString::find_first_not_of(const char* set, unsigned start) const {
    if (start >= Length())
        return npos;
    // strspn() stops at the terminator when all the rest is in the set; the position is then
    // Length(), which means not found.
    const unsigned position = start + std::strspn(m_chars + start, OrEmpty(set));
    return position < Length() ? position : npos;
}

unsigned qzString::find_first_not_of(char ch, unsigned start) const {
    const size_t position = View().find_first_not_of(ch, start);
    // The view's npos is a size_t, which may be wider than unsigned, so it is translated and not
    // just converted.
    return position == std::string_view::npos ? npos : position;
}

unsigned qzString::find_last_of(const char* set, unsigned start) const {
    return FindLastBefore(*this, start, [&](char ch) { return IsInSet(ch, set); });
}

// With a null or empty set, the first character looked at is the answer.
unsigned qzString::find_last_not_of(const char* set, unsigned start) const {
    return FindLastBefore(*this, start, [&](char ch) { return !IsInSet(ch, set); });
}

unsigned qzString::find_last_not_of(char ch, unsigned start) const {
    return FindLastBefore(*this, start, [&](char other) { return other != ch; });
}
