/*
 * Times string and array operations in two ways. Some run on an input and on one a quarter its
 * size, where a target of 4.5 shows that the cost grows in step with the length. The others do the
 * same job with the standard library or the C run time and compare the two. Results that nothing
 * else uses are handed to Keep.
 */
#include <qz/core/array.h>
#include <qz/core/regex.h>
#include <qz/core/tokenizer.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/bench.h"

using namespace qz::bench;

namespace {

constexpr unsigned kMegabyte = 1 << 20;

qzString Prose(unsigned length) {
    // The phrase has 32 characters and doubles on each pass, so 1 MB is reached exactly after 15
    // doublings and 4 MB after 17. For other lengths Left() cuts off the excess.
    qzString text = "the quick brown fox, jumps over ";
    while (text.Length() < length)
        text += text;
    return text.Left(length);
}

// `work` gets its text by value, so it can change it and the next run still starts from the same
// input. A cost that grew with the square of the length would give a ratio near 16 instead of 4.
void CompareSizes(const char* name, void (*work)(qzString text)) {
    const qzString large = Prose(4 * kMegabyte);
    const qzString small = Prose(kMegabyte);
    Compare(
        name, 4.5, [&] { work(large); }, [&] { work(small); });
}

} // namespace

QZ_BENCHMARK(Replace) {
    // The phrase holds three of these letters, so every 32 characters grow to 38 and the text
    // cannot keep its length.
    CompareSizes("Replace: 4 MB against 1 MB", [](qzString text) { text.Replace("o", "000"); });
}

QZ_BENCHMARK(Tokenize) {
    CompareSizes("Tokenize: 4 MB against 1 MB", [](qzString text) {
        for (qzStringTokenizer tokenizer(text, " ,"); tokenizer.HasMoreTokens();)
            Keep(tokenizer.GetNextToken());
    });
}

QZ_BENCHMARK(RegExReplace) {
    // In the phrase this matches "brown " alone, as "fox" is followed by a comma. That makes
    // 32,768 replacements in 1 MB, each turning six characters into seven.
    CompareSizes("Regular expression Replace: 4 MB against 1 MB",
                 [](qzString text) { qzRegEx("([fb][a-z]+) ").Replace(&text, "<\\1>"); });
}

QZ_BENCHMARK(ArrayAdd) {
    constexpr int kCount = 1000000;
    const auto fillArray = [] {
        // Neither side reserves room, so the cost of growing is part of the comparison.
        qzArrayInt array;
        for (int i = 0; i < kCount; ++i)
            array.Add(i);
        Keep(array);
    };
    const auto fillVector = [] {
        std::vector<int> vector;
        for (int i = 0; i < kCount; ++i)
            vector.push_back(i);
        Keep(vector);
    };
    Compare("A million integers: qzArrayInt against std::vector", 3, fillArray, fillVector);
}

namespace {

/// Three appends a line, as a text is built by a program that writes a report.
template <typename Text>
void AppendLines(Text& text, int lines) {
    // A line is 7 characters long, so a million lines make about 7 MB out of three million small
    // appends.
    for (int i = 0; i < lines; ++i) {
        text += "item ";
        text += static_cast<char>('a' + i % 26);
        text += '\n';
    }
    Keep(text);
}

} // namespace

QZ_BENCHMARK(StringAppend) {
    constexpr int kLines = 1000000;
    Compare(
        "A million times three appends: qzString against std::string", 1.15,
        [] {
            qzString text;
            AppendLines(text, kLines);
        },
        [] {
            std::string text;
            AppendLines(text, kLines);
        });
    // Linear: four times the work takes four times as long.
    Compare(
        "Appending: 4,000,000 lines against 1,000,000", 4.5,
        [] {
            qzString text;
            AppendLines(text, 4 * kLines);
        },
        [] {
            qzString text;
            AppendLines(text, kLines);
        });
}

QZ_BENCHMARK(StringFormat) {
    constexpr int kLines = 1000000;
    Compare(
        "A million lines by Format and +=: qzString against snprintf", 1.5,
        [] {
            qzString text;
            for (int i = 0; i < kLines; ++i)
                text += qzString::Format("%d: %s\n", i, "a line");
            Keep(text);
        },
        [] {
            std::string text;
            for (int i = 0; i < kLines; ++i) {
                // The longest line, "999999: a line" with its line break, takes 15 characters. It
                // fits, so the value snprintf returns is the number of characters to append.
                char line[64];
                text.append(line, std::snprintf(line, sizeof line, "%d: %s\n", i, "a line"));
            }
            Keep(text);
        });
    Compare(
        "Formatting into one string: Printf against snprintf", 1.5,
        [] {
            // Declared outside the loop, so that each Printf replaces the contents of one string.
            qzString line;
            for (int i = 0; i < kLines; ++i)
                Keep(line.Printf("%d: %s\n", i, "a line"));
        },
        [] {
            for (int i = 0; i < kLines; ++i) {
                char line[64];
                Keep(std::snprintf(line, sizeof line, "%d: %s\n", i, "a line"));
            }
        });
}

// Case folds the letters of the code page by a table, as fast as the run time's ASCII folding.
QZ_BENCHMARK(CmpNoCase) {
    const qzString a = Prose(kMegabyte);
    // Equal to `a` but for case, so the comparison cannot stop at an early difference and has to
    // read the whole megabyte.
    const qzString b = a.Upper();
    Compare(
        "CmpNoCase of 1 MB against the run time's _stricmp", 1.5, [&] { Keep(a.CmpNoCase(b)); },
        [&] { Keep(_stricmp(a, b)); });
}

QZ_BENCHMARK(MakeLowerBeyondAscii) {
    const qzString ascii = Prose(kMegabyte).Upper();
    qzString accented = ascii;
    // Swaps one byte for one, so both texts keep the same length. Three letters in every 32 are
    // now beyond ASCII.
    accented.Replace("O", "\xD6");
    Compare(
        "MakeLower: 1 MB with accented capitals against 1 MB of ASCII", 1.3,
        [&] { Keep(accented.Lower()); }, [&] { Keep(ascii.Lower()); });
}
