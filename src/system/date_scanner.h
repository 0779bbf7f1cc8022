// The reading position and the name tables that the date parsers share.
#pragma once

#include <qz/system/date_time.h>

#include "core/text_case.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

namespace qz {

/// The parsers refuse later years, which their fields of 16 bits would cut to others.
constexpr unsigned long kLastParsedYear = 65535;

/// The year that a year written with two digits means: 2000-2030 for 0-30, 1931-1999 for 31-99.
inline unsigned long YearOfTwoDigits(unsigned long year) {
    constexpr unsigned long kLastInThisCentury = 30;
    return year + (year <= kLastInThisCentury ? 2000 : 1900);
}

inline bool BeginsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

/// Whether `text` begins with `prefix`, letters compared without regard to case as the system
/// code page folds them ("F\xC9VR." is "f\xe9vr." in 1252). Never reads past the end of `text`.
inline bool BeginsWithIgnoringCase(const char* text, std::string_view prefix) {
    return qz::StartsWithNoCase(std::string_view(text, strnlen(text, prefix.size())), prefix);
}

/// Reads a zero-terminated text from left to right, and never past its end.
class DateScanner {
public:
    explicit DateScanner(const char* text) : m_position(text) {}

    const char* GetPosition() const { return m_position; }

    void SkipSpace() { ReadWhile(std::isspace, 0); }

    bool Accept(char expected) {
        const bool found = expected != '\0' && *m_position == expected;
        m_position += found;
        return found;
    }

    bool Accept(const char* word) { return AcceptIf(word, BeginsWith); }
    bool AcceptIgnoringCase(const char* word) { return AcceptIf(word, BeginsWithIgnoringCase); }

    /// The length of `name` when the text begins with it, ignoring case, and no letter follows;
    /// otherwise 0. The names of many locales hold dots, spaces or hyphens ("p.m.", "févr.").
    size_t MatchName(const qzString& name) const {
        const size_t length = name.Length();
        const bool found = length > 0 && BeginsWithIgnoringCase(m_position, name.c_str()) &&
                           (m_position[length] == '\0' ||
                            !qz::IsLetters(std::string_view(m_position + length, 1)));
        return found ? length : 0;
    }

    void Skip(size_t length) { m_position += length; }

    /// At most `width` digits, or all of them for a width of 0.
    std::optional<unsigned long> ReadNumberToken(size_t width) {
        unsigned long number;
        const qzString digits(ReadWhile(std::isdigit, width));
        return digits.ToULong(&number) ? std::optional(number) : std::nullopt;
    }

    /// Reads exactly `count` digits, or nothing.
    bool ReadDigits(size_t count, unsigned short& number) {
        if (std::strspn(m_position, "0123456789") < count)
            return false;
        number = static_cast<unsigned short>(*ReadNumberToken(count));
        return true;
    }

private:
    std::string_view ReadWhile(int (*belongs)(int), size_t limit) {
        size_t length = 0;
        while ((limit == 0 || length < limit) &&
               belongs(static_cast<unsigned char>(m_position[length])))
            ++length;
        m_position += length;
        return {m_position - length, length};
    }

    /// An empty word, such as a translation that a damaged catalogue left empty, is never found.
    bool AcceptIf(const char* word, bool (*begins)(const char*, std::string_view)) {
        const size_t length = std::strlen(word);
        if (length == 0 || !begins(m_position, word))
            return false;
        m_position += length;
        return true;
    }

    const char* m_position;
};

/// A name as a word of free text, where a dot ends a word: "febr." is read as "febr".
inline qzString AsWord(qzString name) {
    while (name.EndsWith("."))
        name.RemoveLast();
    return name;
}

/// The first of `count` values that `getName` calls the word `text` in a form that `flags` allows.
template <typename Value>
std::optional<Value> FindByName(const qzString& text, int flags, int count,
                                qzString (*getName)(Value, qzDateTime::NameFlags)) {
    for (int value = 0; value < count; ++value) {
        for (const auto form : {qzDateTime::FullName, qzDateTime::AbbreviatedName}) {
            if (!(flags & form))
                continue;
            const qzString name = AsWord(getName(Value(value), form));
            if (text.Length() == name.Length() && BeginsWithIgnoringCase(text, name.c_str()))
                return Value(value);
        }
    }
    return std::nullopt;
}

inline std::optional<qzDateTime::Month> MonthFromName(const qzString& text, int flags) {
    return FindByName(text, flags, qzDateTime::InvalidMonth, qzDateTime::GetMonthName);
}

inline std::optional<qzDateTime::WeekDay> WeekDayFromName(const qzString& text, int flags) {
    return FindByName(text, flags, qzDateTime::InvalidWeekDay, qzDateTime::GetWeekDayName);
}

/// Reads the longest of the names that `getName` gives in the forms that `flags` allow.
template <typename Value>
std::optional<Value> ReadName(DateScanner& input, int flags, int count,
                              qzString (*getName)(Value, qzDateTime::NameFlags)) {
    std::optional<Value> found;
    size_t longest = 0;
    for (int value = 0; value < count; ++value) {
        for (const auto form : {qzDateTime::FullName, qzDateTime::AbbreviatedName}) {
            const size_t length = flags & form ? input.MatchName(getName(Value(value), form)) : 0;
            if (length > longest) {
                longest = length;
                found = Value(value);
            }
        }
    }
    input.Skip(longest);
    return found;
}

inline std::optional<qzDateTime::Month> ReadMonthName(DateScanner& input, int flags) {
    return ReadName(input, flags, qzDateTime::InvalidMonth, qzDateTime::GetMonthName);
}

inline std::optional<qzDateTime::WeekDay> ReadWeekDayName(DateScanner& input, int flags) {
    return ReadName(input, flags, qzDateTime::InvalidWeekDay, qzDateTime::GetWeekDayName);
}

} // namespace qz
