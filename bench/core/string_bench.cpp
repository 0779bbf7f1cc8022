#include <qz/core/array.h>
#include <qz/core/regex.h>
#include <qz/core/tokenizer.h>

#include <cstring>
#include <vector>

#include "support/bench.h"

using namespace qz::bench;

namespace {

constexpr unsigned kMegabyte = 1 << 20;

qzString Prose(unsigned length) {
    qzString text = "the quick brown fox, jumps over ";
    while (text.Length() < length)
        text += text;
    return text.Left(length);
}

void CompareSizes(const char* name, void (*work)(qzString text)) {
    const qzString large = Prose(4 * kMegabyte);
    const qzString small = Prose(kMegabyte);
    Compare(
        name, 4.5, [&] { work(large); }, [&] { work(small); });
}

} // namespace

QZ_BENCHMARK(Replace) {
    CompareSizes("Replace: 4 MB against 1 MB", [](qzString text) { text.Replace("o", "000"); });
}

QZ_BENCHMARK(Tokenize) {
    CompareSizes("Tokenize: 4 MB against 1 MB", [](qzString text) {
        for (qzStringTokenizer tokenizer(text, " ,"); tokenizer.HasMoreTokens();)
            Keep(tokenizer.GetNextToken());
    });
}

QZ_BENCHMARK(RegExReplace) {
    CompareSizes("Regular expression Replace: 4 MB against 1 MB",
                 [](qzString text) { qzRegEx("([fb][a-z]+) ").Replace(&text, "<\\1>"); });
}

QZ_BENCHMARK(ArrayAdd) {
    constexpr int kCount = 1000000;
    const auto fillArray = [] {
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

// Case folds the letters of the code page by a table, as fast as the run time's ASCII folding.
QZ_BENCHMARK(CmpNoCase) {
    const qzString a = Prose(kMegabyte);
    const qzString b = a.Upper();
    Compare(
        "CmpNoCase of 1 MB against the run time's _stricmp", 1.5, [&] { Keep(a.CmpNoCase(b)); },
        [&] { Keep(_stricmp(a, b)); });
}

QZ_BENCHMARK(MakeLowerBeyondAscii) {
    const qzString ascii = Prose(kMegabyte).Upper();
    qzString accented = ascii;
    accented.Replace("O", "\xD6");
    Compare(
        "MakeLower: 1 MB with accented capitals against 1 MB of ASCII", 1.3,
        [&] { Keep(accented.Lower()); }, [&] { Keep(ascii.Lower()); });
}
