#include <qz/core/regex.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <string>

#include "support/import_hook.h"
#include "support/log_capture.h"
#include "text_helpers.h"

using namespace qz::test;

namespace {

/// The start and end of each group; "-" for one that took no part.
std::string Offsets(const qzRegEx& regex, unsigned groups) {
    qzString offsets;
    for (unsigned i = 0, start, length; i < groups; ++i) {
        if (regex.GetMatch(&start, &length, i))
            offsets << '(' << start << ',' << start + length << ')';
        else
            offsets << '-';
    }
    return Text(offsets);
}

} // namespace

TEST(RegEx, GivesThePosixOffsets) {
    const struct {
        const char* pattern;
        int flags;
        const char* text;
        const char* offsets;
    } kCases[] = {{"a(b)", 0, "xaby", "(1,3)(2,3)-"},
                  {"a|ab", 0, "ab", "(0,2)--"},
                  {"(a|ab)(c|bcd)", 0, "abcd", "(0,4)(0,1)(1,4)"},
                  {"(x)?(b)", 0, "b", "(0,1)-(0,1)"},
                  {"[(](a)", 0, "(a", "(0,2)(1,2)-"},
                  {"(a)\\(b\\)\\1", qzREGEX_BASIC, "(a)bb", "(0,5)(3,4)-"},
                  {"B+", qzREGEX_IGNORE_CASE, "abB", "(1,3)--"},
                  {"^b$", qzREGEX_NEWLINE, "a\nb\nc", "(2,3)--"},
                  {"[\xE0-\xFF]+", 0, "caf\xE9!", "(3,4)--"},
                  {"(a)", qzREGEX_NO_OFFSETS, "a", "---"}};
    for (const auto& test : kCases) {
        qzRegEx regex(test.pattern, test.flags);
        EXPECT_TRUE(regex.Matches(test.text)) << test.pattern;
        EXPECT_EQ(Offsets(regex, 3), test.offsets) << test.pattern;
    }
}

TEST(RegEx, AFailedMatchLeavesNoOffsets) {
    qzRegEx regex("^a(b)$");
    ASSERT_TRUE(regex.Matches("ab"));
    EXPECT_EQ(Text(regex.GetMatch("ab", 1)), "b");
    EXPECT_FALSE(regex.Matches("ab", qzREGEX_NOT_LINE_START));
    EXPECT_FALSE(regex.Matches("ab", qzREGEX_NOT_LINE_END));
    EXPECT_EQ(Offsets(regex, 2), "--");
}

// Through its counts, a pattern that a user types may stand for tens of thousands of steps.
TEST(RegEx, ABigPatternIsMatchedLikeASmallOne) {
    constexpr unsigned kMostCount = 255; // what the matcher allows in one pair of braces
    constexpr unsigned kRuns = 64;
    std::string text;
    while (text.size() < kMostCount * kRuns)
        text += "hgfedcba"[text.size() % 8];
    const qzString pattern = qzString::Format("^(a|b|c|d|e|f|g|h){%u}{%u}$", kMostCount, kRuns);
    qzRegEx regex(pattern, qzREGEX_NO_OFFSETS);
    EXPECT_TRUE(regex.Matches(text.c_str()));
    EXPECT_FALSE(regex.Matches(text.substr(1).c_str()));
    text[text.size() / 2] = 'i';
    EXPECT_FALSE(regex.Matches(text.c_str()));
}

TEST(RegEx, ReplacesByTemplate) {
    const struct {
        const char* pattern;
        const char* text;
        const char* replacement;
        unsigned limit;
        int count;
        const char* result;
    } kCases[] = {{"o", "foo", "oo", 0, 2, "foooo"},
                  {"o", "foo", "0", 1, 1, "f0o"},
                  {"z", "foo", "0", 0, 0, "foo"},
                  {"^a", "aaa", "", 0, 1, "aa"},
                  {"(a)(b)", "ab-ab", "\\2\\1&", 0, 2, "baab-baab"},
                  {"(a)|(b)", "ab", "<\\2\\12>", 0, 2, "<><b>"},
                  {"a", "a", "\\&\\\\\\", 0, 1, "&\\\\"},
                  {"x*", "ab", "-", 0, 3, "-a-b-"},
                  {"x*", "axb", "", 0, 4, "ab"},
                  {"$", "ab", "!", 0, 1, "ab!"}};
    for (const auto& test : kCases) {
        qzString text = test.text;
        EXPECT_EQ(qzRegEx(test.pattern).Replace(&text, test.replacement, test.limit), test.count)
            << test.pattern;
        EXPECT_EQ(Text(text), test.result) << test.pattern;
    }
}

TEST(RegEx, ReplacingFindsTheStartOfEachLine) {
    qzString text = "\na\n\nb";
    EXPECT_EQ(qzRegEx("^", qzREGEX_NEWLINE).Replace(&text, ">"), 4);
    EXPECT_EQ(Text(text), ">\n>a\n>\n>b");

    text = "\na";
    EXPECT_EQ(qzRegEx("^").Replace(&text, ">"), 1);

    text = "a\na\nba";
    EXPECT_EQ(qzRegEx("^a\n?", qzREGEX_NEWLINE).Replace(&text, ">"), 2);
    EXPECT_EQ(Text(text), ">>ba");
    text = "aa";
    EXPECT_EQ(qzRegEx("^a", qzREGEX_NEWLINE).Replace(&text, ">"), 1);
}

TEST(RegEx, AnInvalidPatternIsLoggedOnceAndDisablesTheObject) {
    const LogCapture log;
    qzRegEx regex("a");
    qzString text = "a";
    EXPECT_FALSE(regex.Compile("a(") || regex.IsValid() || regex.Matches(text));
    EXPECT_EQ(regex.Replace(&text, "b"), -1);
    EXPECT_EQ(log.Text(), "Invalid regular expression 'a(': Missing ')'");
    EXPECT_EQ(qzRegEx("a", qzREGEX_NO_OFFSETS).Replace(&text, "b"), -1);
    EXPECT_EQ(Text(text), "a");
}

namespace {

UINT systemCodePage = 0;

UINT WINAPI SystemCodePage() {
    return systemCodePage;
}

} // namespace

// Ignoring case folds the letters of the system code page, as every other search does.
TEST(RegEx, IgnoringCaseFoldsTheLettersOfTheCodePage) {
    const struct {
        UINT page;
        const char* pattern;
        const char* text;
        const char* offsets;
    } kCases[] = {
        {1252, "caf\xE9", "CAF\xC9!", "(0,4)"}, // café, CAFÉ
        {1252,
         "\x9A"
         "a[\xE0-\xE5]",
         "\x8A"
         "A\xC0",
         "(0,3)"},                                               // ša[à-å], ŠAÀ
        {1252, "\\S+\xFF", "ab\x9F", "(0,3)"},                   // ÿ, Ÿ; \S stays \S
        {1251, "\xB8\xEB\xEA\xE0", "\xA8\xCB\xCA\xC0", "(0,4)"}, // ёлка, ЁЛКА
        {1251, "\x90", "\x80", "(0,1)"},                         // ђ, Ђ
        {1252, "[\xC0-\xC5]+", "x\xE0\xC1", "(1,3)"},            // [À-Å]+, àÁ
        {1252, "[^\xE0-\xE5]", "\xC0\xE1x", "(2,3)"},            // [^à-å], Àáx
        {1252, "[]\xC9-]+", "\xE9]-", "(0,3)"},                  // []É-]+, é]-
        {1252, "[[:digit:]\xD6]+",
         "\xF6"
         "1",
         "(0,2)"}, // [[:digit:]Ö]+, ö1
    };
    const ImportHook systemPage("qz24core.dll", "GetACP", &SystemCodePage);
    ASSERT_TRUE(systemPage.IsInstalled());
    for (const auto& test : kCases) {
        SCOPED_TRACE(std::to_string(test.page) + ' ' + test.pattern);
        systemCodePage = test.page;
        qzRegEx regex(test.pattern, qzREGEX_IGNORE_CASE);
        EXPECT_TRUE(regex.Matches(test.text));
        EXPECT_EQ(Offsets(regex, 1), test.offsets);
        qzRegEx sensitive(test.pattern);
        EXPECT_FALSE(sensitive.Matches(test.text) && Offsets(sensitive, 1) == test.offsets);
    }
    systemCodePage = 1252;
    qzString text = "\xC9t\xE9 \xC9T\xC9";
    EXPECT_EQ(qzRegEx("\xE9", qzREGEX_IGNORE_CASE).Replace(&text, "[&]"), 4);
    EXPECT_EQ(Text(text), "[\xC9]t[\xE9] [\xC9]T[\xC9]");
}
