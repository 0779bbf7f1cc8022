#include <qz/core/string.h>

#include <qz/core/conversion.h>
#include <qz/core/long_long.h>
#include <qz/core/tokenizer.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "support/child_program.h"
#include "support/peak_memory.h"
#include "text_helpers.h"

using namespace qz::test;

namespace {

constexpr unsigned npos = qzString::npos;

int Owners(const qzString& text) {
    return text.GetStringData()->refCount;
}

unsigned Position(size_t modelPosition) {
    return modelPosition == std::string::npos ? npos : modelPosition;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

bool MatchesByRecursion(const char* text, const char* mask) {
    if (*mask == '*') {
        return MatchesByRecursion(text, mask + std::strspn(mask, "*?")) ||
               (*text && MatchesByRecursion(text + 1, mask));
    }
    if (!*mask || !*text)
        return *mask == *text;
    return (*mask == '?' || *mask == *text) && MatchesByRecursion(text + 1, mask + 1);
}

class RandomStrings : public testing::Test {
protected:
    unsigned Below(size_t limit) { return m_random() % limit; }

    std::string Word(const std::string& alphabet, unsigned lengthLimit) {
        std::string word(Below(lengthLimit), ' ');
        for (char& ch : word)
            ch = alphabet[Below(alphabet.size())];
        return word;
    }

    /// `source` may be `text` itself, or share its buffer. Positions run past the end.
    void Edit(qzString& text, std::string& model, const qzString& source) {
        const std::string other = Text(source);
        const unsigned at = Below(model.size() + 3);
        const size_t clamped = std::min<size_t>(at, model.size());
        const unsigned count = Below(4) ? Below(24) : npos;
        const unsigned inside = Below(other.size() + 1);
        const std::string word = Word("ab ", 40);
        // clang-format off
        switch (Below(14)) {
        case 0: text = source; model = other; break;
        case 1: text = source.c_str() + inside; model = other.substr(inside); break;
        case 2: text += source; model += other; break;
        case 3: text += source.c_str() + inside; model += other.substr(inside); break;
        case 4: text = word.c_str() + source + 'b'; model = word + other + 'b'; break;
        case 5: text.insert(at, source); model.insert(clamped, other); break;
        case 6: text.erase(at, count); model.erase(clamped, count); break;
        case 7: text.replace(at, count, source); model.replace(clamped, count, other); break;
        case 8: text.resize(at, 'a'); model.resize(at, 'a'); break;
        case 9: text = text.Mid(at, count); model = model.substr(clamped, count); break;
        case 10: text.Replace("ab", source); model = ReplaceAll(model, "ab", other); break;
        case 11: text.Printf("%s!", source.c_str()); model = other + '!'; break;
        case 12: text.Trim(false); model.erase(0, model.find_first_not_of(' ')); break;
        case 13: if (at < model.size()) text[at] = model[at] = 'c'; break;
        }
        // clang-format on
        text.Truncate(200);
        model.resize(std::min<size_t>(model.size(), 200));
    }

private:
    std::mt19937 m_random{1};
};

} // namespace

TEST_F(RandomStrings, EditsAgreeWithAModelAndLeaveOtherOwnersAlone) {
    qzString texts[3];
    std::string models[3];
    for (int step = 0; step < 6000; ++step) {
        const unsigned target = Below(3);
        Edit(texts[target], models[target], texts[Below(3)]);
        ASSERT_EQ(TextsOf(texts), Texts(models, models + 3)) << "step " << step;
        ASSERT_EQ(std::strlen(texts[target]), texts[target].Length());
    }
}

TEST_F(RandomStrings, SearchesAgreeWithAModel) {
    for (int step = 0; step < 3000; ++step) {
        const std::string model = Word("abc", 10);
        const std::string word = Word("abc", 4);
        const qzString text = model.c_str();
        const unsigned start = Below(8) ? Below(13) : npos;
        const std::string before = model.substr(0, start);
        SCOPED_TRACE(model + '/' + word + '/' + std::to_string(start));

        ASSERT_EQ(text.find(word.c_str(), start), Position(model.find(word, start)));
        ASSERT_EQ(text.rfind(word.c_str(), start), Position(before.rfind(word)));
        ASSERT_EQ(text.rfind('a', start), Position(model.rfind('a', start)));
        ASSERT_EQ(text.find_first_of(word.c_str(), start),
                  Position(model.find_first_of(word, start)));
        ASSERT_EQ(text.find_first_not_of(word.c_str(), start),
                  Position(model.find_first_not_of(word, start)));
        ASSERT_EQ(text.find_last_of(word.c_str(), start), Position(before.find_last_of(word)));
        ASSERT_EQ(text.find_last_not_of(word.c_str(), start),
                  Position(before.find_last_not_of(word)));
        ASSERT_EQ(text.Find(word.c_str()), static_cast<int>(model.find(word)));
    }
}

TEST_F(RandomStrings, WildcardsAgreeWithAnExhaustiveSearch) {
    EXPECT_TRUE(qzString("axabc").Matches("*a?c"));
    EXPECT_TRUE(qzString("a").Matches("a*?"));
    for (int step = 0; step < 5000; ++step) {
        const std::string text = Word("ab", 8);
        const std::string mask = Word("ab*?", 7);
        ASSERT_EQ(qzString(text.c_str()).Matches(mask.c_str()),
                  MatchesByRecursion(text.c_str(), mask.c_str()))
            << text << " against " << mask;
    }
}

TEST(String, CopiesShareUntilOneChanges) {
    const qzString original = "text";
    qzString copy = original;
    copy.Trim().Trim(false).Replace("z", "y");
    EXPECT_EQ(Owners(original), 2);
    EXPECT_EQ(Owners(original.Clone()), 1);

    copy.MakeUpper();
    EXPECT_EQ(Text(original + copy), "textTEXT");
    EXPECT_EQ(Owners(original), 1);

    copy.Empty();
    EXPECT_EQ(qzString(copy).c_str(), qzEmptyString);
    EXPECT_EQ((copy = static_cast<const char*>(nullptr)).c_str(), qzEmptyString);
    EXPECT_EQ((copy = '\0').Length(), 1u);
}

TEST(String, NposCanBeBoundToAReference) {
    // Through a volatile pointer, so that the compiler has to import the constant.
    const unsigned* volatile const address = &qzString::npos;
    EXPECT_EQ(*address, 4294967195u);
}

TEST(String, CapacityFollowsItsRule) {
    EXPECT_EQ(qzString('x', 15).capacity(), 19u);
    qzString text('x', 16);
    EXPECT_EQ(text.Pad(19).capacity(), 35u);
    // Appending doubles the room, by the rule for twice the length.
    EXPECT_EQ(text.Pad(1).capacity(), 83u);

    const qzString shared = text;
    ASSERT_TRUE(text.Alloc(100));
    EXPECT_EQ(text.capacity(), 115u);
    EXPECT_EQ(Text(text), Text(shared));
    ASSERT_TRUE(text.Shrink());
    EXPECT_EQ(text.capacity(), 36u);
}

TEST(String, AppendingMovesTheTextAFewTimesOnly) {
    qzString text;
    int moves = 0;
    for (int i = 0; i < 100000; ++i) {
        const unsigned capacity = text.capacity();
        text += static_cast<char>('a' + i % 26);
        moves += text.capacity() != capacity;
    }
    EXPECT_EQ(text.Length(), 100000u);
    EXPECT_EQ(text[99999], 'a' + 99999 % 26);
    EXPECT_LT(moves, 30);

    // A copy that shares the text still gets its own buffer for exactly what it holds.
    const qzString shared = text;
    text += "!";
    EXPECT_EQ(text.capacity(), 100001u + 19 - 100001 % 16);
    EXPECT_EQ(shared.Length(), 100000u);
}

TEST(String, FormattingAgainReusesTheBuffer) {
    qzString text;
    ASSERT_EQ(text.Printf("%05d", 1), 5);
    const char* const buffer = text.c_str();
    EXPECT_EQ(text.Printf("%05d", 2), 5);
    EXPECT_EQ(text.c_str(), buffer);
    EXPECT_EQ(Text(text), "00002");
    EXPECT_EQ(text.capacity(), 5u);
    EXPECT_EQ(text.Printf("%s", ""), 0);
    EXPECT_EQ(text.c_str(), qzEmptyString);
    EXPECT_EQ(Text(qzString::Format("%s-%d", "a", 7)), "a-7");
    EXPECT_EQ(qzString::Format("%s-%d", "a", 7).capacity(), 3u);
}

TEST(String, GrowingAndShrinkingKeepTheText) {
    // Lengths on both sides of the steps at which buffers are kept, copied or reallocated.
    for (const unsigned length :
         {1u, 3u, 4u, 19u, 20u, 100u, 243u, 244u, 300u, 700000u, 1200000u}) {
        std::string model;
        qzString text;
        for (unsigned i = 0; i < length; ++i) {
            model += static_cast<char>('a' + i % 23);
            text += model.back();
        }
        ASSERT_TRUE(text.Shrink());
        EXPECT_EQ(text.capacity(), length);
        text += "tail";
        const unsigned wanted = text.capacity() + length / 2;
        ASSERT_TRUE(text.Alloc(wanted));
        EXPECT_EQ(text.capacity(), wanted + 19 - wanted % 16);
        EXPECT_EQ(Text(text), model + "tail") << length;
    }
}

namespace {

/// Makes and releases strings of many lengths, with the last error set; returns that error as the
/// strings leave it.
DWORD WINAPI UseStringsOfEveryLength(void*) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    {
        std::vector<qzString> strings;
        for (unsigned length = 0; length < 400; ++length) {
            for (int copy = 0; copy < 10; ++copy)
                strings.emplace_back(qzString::Format("%0*d", static_cast<int>(length), copy));
        }
        for (unsigned length = 0; length < 400; length += 7)
            strings[length * 10] += qzString('y', length);
    }
    return ::GetLastError();
}

DWORD RunThread(LPTHREAD_START_ROUTINE work, void* argument = nullptr) {
    const HANDLE thread = ::CreateThread(nullptr, 0, work, argument, 0, nullptr);
    EXPECT_EQ(::WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD result = 0;
    ::GetExitCodeThread(thread, &result);
    ::CloseHandle(thread);
    return result;
}

} // namespace

TEST(String, MakingAndReleasingLeavesTheLastErrorAlone) {
    EXPECT_EQ(UseStringsOfEveryLength(nullptr), DWORD{ERROR_FILE_NOT_FOUND});
    // The first strings of a thread, too.
    EXPECT_EQ(RunThread(UseStringsOfEveryLength), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST(String, AThreadThatEndsGivesBackTheBuffersItReleased) {
    RunThread(UseStringsOfEveryLength);
    const std::uint64_t before = CountCommittedPrivateBytes();
    // Each would otherwise leave behind some kilobytes.
    constexpr int kThreads = 100;
    for (int i = 0; i < kThreads; ++i)
        RunThread(UseStringsOfEveryLength);
    const std::uint64_t after = CountCommittedPrivateBytes();
    EXPECT_LT(after, before + kThreads * 2048);
}

TEST(String, ABufferCanBeReleasedByAnotherThread) {
    std::vector<qzString> made;
    RunThread(
        [](void* strings) WINAPI -> DWORD {
            for (unsigned length = 0; length < 300; ++length) {
                static_cast<std::vector<qzString>*>(strings)->push_back(
                    qzString::Format("%s", std::string(length, 'm').c_str()));
            }
            return 0;
        },
        &made);
    std::vector<qzString> own;
    for (unsigned length = 0; length < 300; ++length) {
        EXPECT_EQ(Text(made[length]), std::string(length, 'm'));
        made[length].Clear();
        own.emplace_back('z', length);
    }
    for (unsigned length = 0; length < 300; ++length)
        EXPECT_EQ(Text(own[length]), std::string(length, 'z'));
}

TEST(String, UnloadingTheLibraryFreesTheBuffersThatLiveThreadsKept) {
    const ProgramResult result = RunProgram("unloading_probe.exe");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    long long idle = 0;
    long long used = 0;
    ASSERT_EQ(std::sscanf(result.output.c_str(), "%lld %lld", &idle, &used), 2) << result.output;
    // Each of its eight threads would otherwise leave some kilobytes behind every round.
    EXPECT_LT(used - idle, 8 * 4096) << result.output;
}

TEST(String, HugeLengthsFailAndChangeNothing) {
    qzString text = "kept";
    for (const unsigned length : {0x7FFFFFF0u, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(text.Alloc(length));
        EXPECT_EQ(text.GetWriteBuf(length), nullptr);
        EXPECT_FALSE(text.AssignCopy(length, "x"));
        EXPECT_TRUE(qzString('x', length).IsEmpty());
    }
    EXPECT_FALSE(text.ConcatSelf(INT_MAX, "x"));
    EXPECT_TRUE(text.ConcatSelf(-3, "x"));
    EXPECT_EQ(Text(text), "kept");
}

TEST(String, DirectWritingEndsAtTheRequestedLength) {
    qzString text = "old and longer";
    std::memcpy(text.GetWriteBuf(3), "new", 3);
    text.UngetWriteBuf();
    EXPECT_EQ(Text(text), "new");

    const qzString shared = text;
    std::memcpy(text.GetWriteBuf(10), "a\0b", 4);
    text.UngetWriteBuf(3);
    EXPECT_EQ(Text(text), std::string("a\0b", 3));
    EXPECT_EQ(Text(shared), "new");
}

TEST(String, WideTextIsCutToTheGivenLength) {
    EXPECT_EQ(Text(qzString(L"a\u00E9", qzConvUTF8)), "a\xC3\xA9");
    EXPECT_EQ(Text(qzString(L"abcdef", qzConvUTF8, 2)), "ab");
    EXPECT_EQ(Text(qzString(L"ab", qzConvUTF8, 50)), "ab");
    EXPECT_EQ(Text(qzString(L"\u4E00", qzConvLibc)), "");
}

TEST(String, SplitsAtACharacter) {
    const auto parts = [](const qzString& text) {
        return Texts{Text(text.BeforeFirst('/')), Text(text.AfterFirst('/')),
                     Text(text.BeforeLast('/')), Text(text.AfterLast('/'))};
    };
    EXPECT_EQ(parts("a/b/c"), (Texts{"a", "b/c", "a/b", "c"}));
    EXPECT_EQ(parts("/usr"), (Texts{"", "usr", "", "usr"}));
    EXPECT_EQ(parts("usr"), (Texts{"usr", "", "", "usr"}));

    qzString text = "key=value";
    EXPECT_EQ(Text(text.Right(5) + text.Left(50)), "valuekey=value");
    EXPECT_FALSE(text.StartsWith("key=value2", &text));
    EXPECT_TRUE(text.StartsWith("key=", &text));
    EXPECT_EQ(Text(text), "value");
}

TEST(String, ReplaceCountsAndCanStopAtTheFirst) {
    qzString text = "aXa";
    EXPECT_EQ(text.Replace("a", "aa", false), 1u);
    EXPECT_EQ(text.Replace("", ">"), 1u);
    EXPECT_EQ(Text(text), ">aaXa");
    EXPECT_EQ(text.Replace("a", nullptr), 3u);
    EXPECT_EQ(Text(text), ">X");
}

TEST(String, HighBytesAreNoSpaceAndLettersOnlyWhereTheCodePageSays) {
    EXPECT_EQ(Text(qzString(" \xA0q\x85\t\n").Strip(qzString::both).Upper()), "\xA0Q\x85");
    EXPECT_FALSE(qzString("\xA0").IsWord());
    EXPECT_TRUE(qzString("\xFF").IsWord());
    EXPECT_FALSE(qzString("\x80").IsAscii());
    for (const char* number : {"", "+", "-12"})
        EXPECT_TRUE(qzString(number).IsNumber()) << number;
    for (const char* other : {"1.5", " 1", "--1"})
        EXPECT_FALSE(qzString(other).IsNumber()) << other;
}

TEST(String, NumbersMustBeWholeAndFit) {
    const struct {
        const char* text;
        int base;
        bool ok;
        long value;
    } kCases[] = {{" 12", 10, true, 12},
                  {"12x", 10, false, 12},
                  {"", 10, false, 0},
                  {"0x1A", 0, true, 26},
                  {"2147483647", 10, true, LONG_MAX},
                  {"2147483648", 10, false, LONG_MAX},
                  {"-99999999999", 10, false, LONG_MIN}};
    for (const auto& test : kCases) {
        long value = -1;
        EXPECT_EQ(qzString(test.text).ToLong(&value, test.base), test.ok) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
    }
    unsigned long large = 0;
    EXPECT_TRUE(qzString("4294967295").ToULong(&large));
    EXPECT_FALSE(qzString("4294967296").ToULong(&large));
    double real = 0;
    EXPECT_FALSE(qzString("1e999").ToDouble(&real));
    EXPECT_TRUE(qzString("-2.5e1").ToDouble(&real));
    EXPECT_EQ(real, -25);
}

TEST(String, FormatsCompletelyAtEveryLength) {
    for (const unsigned length : {0, 1022, 1023, 1024, 1025, 2048, 70000}) {
        qzString text('x', length);
        EXPECT_EQ(text.Printf("%s%d", text.c_str(), 7), static_cast<int>(length + 1));
        EXPECT_EQ(Text(text), std::string(length, 'x') + '7');
        EXPECT_EQ(text.capacity(), length + 1);
    }
    EXPECT_EQ(Text(qzString() << -1 << ' ' << 4000000000u << ' ' << 0.5), "-1 4000000000 0.5");
}

TEST(Tokenizer, EachModeTreatsEmptyTokensItsOwnWay) {
    const struct {
        const char* text;
        qzStringTokenizerMode mode;
        Texts tokens;
    } kCases[] = {{"a,b,,c", qzTOKEN_DEFAULT, {"a", "b", "", "c"}},
                  {"a,b,,c", qzTOKEN_STRTOK, {"a", "b", "c"}},
                  {"a,b,,c", qzTOKEN_RET_DELIMS, {"a,", "b,", ",", "c"}},
                  {",a,,", qzTOKEN_RET_EMPTY, {"", "a"}},
                  {",a,,", qzTOKEN_RET_EMPTY_ALL, {"", "a", "", ""}},
                  {",,", qzTOKEN_RET_EMPTY, {""}},
                  {",,", qzTOKEN_RET_EMPTY_ALL, {"", "", ""}},
                  {",,", qzTOKEN_STRTOK, {}},
                  {"", qzTOKEN_RET_EMPTY_ALL, {}},
                  {"a", qzTOKEN_INVALID, {}}};
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.text + std::to_string(test.mode));
        EXPECT_EQ(TextsOf(qzStringTokenize(test.text, ",", test.mode)), test.tokens);

        // Counting in between must not disturb the walk.
        qzStringTokenizer tokenizer(test.text, ",", test.mode);
        for (size_t i = 0; i < test.tokens.size(); ++i) {
            EXPECT_EQ(tokenizer.CountTokens(), test.tokens.size() - i);
            EXPECT_EQ(Text(tokenizer.GetNextToken()), test.tokens[i]);
        }
        EXPECT_EQ(tokenizer.CountTokens(), 0u);
    }
}

TEST(Tokenizer, SkipsRunsOfWhiteSpaceAndTellsWhereItIs) {
    qzStringTokenizer tokenizer(" a \t b ");
    EXPECT_EQ(Text(tokenizer.GetNextToken()), "a");
    EXPECT_EQ(tokenizer.GetPosition(), 3u);
    EXPECT_EQ(Text(tokenizer.GetString()), "\t b ");
    EXPECT_EQ(Text(tokenizer.GetNextToken()), "b");
    EXPECT_FALSE(tokenizer.HasMoreTokens());
}

TEST(LongLong, CarriesBetweenItsHalvesAndPrintsItsExtremes) {
    EXPECT_EQ(Text(qzLongLong(LLONG_MIN).ToString()), "-9223372036854775808");
    EXPECT_EQ(Text((qzULongLong() - 1).ToString()), "18446744073709551615");
    EXPECT_EQ(Text(qzLongLong().ToString()), "0");
    EXPECT_EQ((qzLongLong(1, 0xFFFFFFFF) + 1).GetHi(), 2);
    EXPECT_TRUE(qzLongLong(-1, 0) / 2 < -1);
    EXPECT_EQ(std::memcmp(qzULongLong(0x01020304, 0x05060708).asArray(), "\1\2\3\4\5\6\7\10", 8),
              0);
}
