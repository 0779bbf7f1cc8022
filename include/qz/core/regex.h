/// \file
/// POSIX regular expressions.
#pragma once

#include <qz/core/string.h>

class qzRegExImpl;

// For Compile().
constexpr int qzREGEX_EXTENDED = 0x00;
constexpr int qzREGEX_BASIC = 0x02;
constexpr int qzREGEX_IGNORE_CASE = 0x04;
/// Only tell whether a text matches: GetMatch() and Replace() fail.
constexpr int qzREGEX_NO_OFFSETS = 0x08;
/// '^' and '$' also match at line feeds, and '.' does not match them.
constexpr int qzREGEX_NEWLINE = 0x10;

// For Matches().
constexpr int qzREGEX_NOT_LINE_START = 0x20;
constexpr int qzREGEX_NOT_LINE_END = 0x40;

/// A compiled pattern and where it last matched. Without a pattern every call fails quietly.
class QZ_API qzRegEx {
public:
    qzRegEx() = default;
    explicit qzRegEx(const qzString& pattern, int flags = qzREGEX_EXTENDED) {
        Compile(pattern, flags);
    }
    qzRegEx(const qzRegEx&) = delete;
    qzRegEx& operator=(const qzRegEx&) = delete;
    ~qzRegEx();

    /// An invalid pattern is logged and leaves the object without one.
    bool Compile(const qzString& pattern, int flags = qzREGEX_EXTENDED);
    bool IsValid() const { return m_impl != nullptr; }

    bool Matches(const char* text, int flags = 0);

    /// Where the last Matches() found the whole pattern (index 0) or its n-th group. False if it
    /// failed or the group took no part. Either pointer may be null.
    bool GetMatch(unsigned* start, unsigned* length, unsigned index = 0) const;
    /// That part of `text`, which must be the text last matched; else empty.
    qzString GetMatch(const qzString& text, unsigned index = 0) const;

    /// Replaces the first `maxMatches` matches, or all for 0, and returns their number, or -1. In
    /// `replacement` '&' is the match, \n its n-th group, and a backslash quotes anything else.
    int Replace(qzString* text, const qzString& replacement, unsigned maxMatches = 0);

private:
    qzRegExImpl* m_impl = nullptr;
};
