// Case without regard to the run time's locale: the letters of the system code page fold as
// Windows and an independent program fold them.
#include <qz/core/string.h>
#include <qz/core/string_array.h>
#include <qz/win32.h>

#include "support/host.h"
#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qz::test;

UINT systemCodePage = 0;

UINT WINAPI SystemCodePage() {
    return systemCodePage;
}

/// A byte's lower and upper case in a code page of one byte a character, as Python folds its
/// character, where the code page has the result as one byte; the byte itself where not.
constexpr char kFoldTables[] = R"(
import sys
page = 'cp' + sys.argv[1]
for fold in (str.lower, str.upper):
    row = []
    for byte in range(256):
        try:
            folded = fold(bytes([byte]).decode(page)).encode(page)
        except UnicodeError:
            folded = b''
        row.append(folded[0] if len(folded) == 1 else byte)
    print(bytes(row).hex())
)";

struct Folds {
    std::string lower;
    std::string upper;
};

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

Folds FoldsOnHost(UINT page) {
    const HostResult result = RunOnHost("python3 - " + std::to_string(page) + " <<'PY'" +
                                        std::string(kFoldTables) + "PY\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    const size_t end = result.output.find('\n');
    return {FromHex(result.output.substr(0, end)), FromHex(result.output.substr(end + 1, 512))};
}

std::string Byte(unsigned byte) {
    return std::string(1, static_cast<char>(byte));
}

/// Every site of qzString that folds case, for every byte and every pair of bytes.
void ExpectFolds(const Folds& folds) {
    ASSERT_EQ(folds.lower.size(), 256u);
    ASSERT_EQ(folds.upper.size(), 256u);
    for (unsigned a = 1; a < 256; ++a) {
        const qzString text(Byte(a).c_str());
        ASSERT_EQ(text.Lower(), Byte(folds.lower[a] & 0xFF).c_str()) << a;
        ASSERT_EQ(text.Upper(), Byte(folds.upper[a] & 0xFF).c_str()) << a;
        for (unsigned b = 1; b < 256; ++b) {
            const bool same = folds.lower[a] == folds.lower[b];
            ASSERT_EQ(text.CmpNoCase(Byte(b).c_str()) == 0, same) << a << ' ' << b;
            ASSERT_EQ(text.IsSameAs(Byte(b).c_str(), false), same) << a << ' ' << b;
        }
    }
}

TEST(TextCase, TheSystemCodePageFoldsAsWindowsDoes) {
    ASSERT_EQ(::GetACP(), 1252u);
    Folds windows{std::string(256, '\0'), std::string(256, '\0')};
    for (unsigned byte = 0; byte < 256; ++byte)
        windows.lower[byte] = windows.upper[byte] = static_cast<char>(byte);
    ::CharLowerBuffA(windows.lower.data() + 1, 255);
    ::CharUpperBuffA(windows.upper.data() + 1, 255);
    ExpectFolds(windows);
    ExpectFolds(FoldsOnHost(1252));

    EXPECT_EQ(qzString("caf\xE9 \xFC"
                       "ber \xFF")
                  .Upper(),
              "CAF\xC9 \xDC"
              "BER \x9F");
    EXPECT_EQ(qzString("CAF\xC9 \xDC"
                       "BER \x9F")
                  .Lower(),
              "caf\xE9 \xFC"
              "ber \xFF");
    EXPECT_TRUE(qzString("\xC9lan").IsWord());
    EXPECT_FALSE(qzString("\xB7").IsWord());
    // Sorted without regard to case, "\xE9" stands with "\xC9", after every ASCII letter.
    qzArrayString words;
    for (const char* word : {"\xE9t\xE9", "zoo", "\xC9T\xC9"})
        words.Add(word);
    EXPECT_EQ(words.Index("\xC9t\xC9", false), 0);
    words.Sort([](const qzString& a, const qzString& b) { return a.CmpNoCase(b); });
    EXPECT_EQ(words[0], "zoo");
}

TEST(TextCase, OtherCodePagesFoldTheirOwnLetters) {
    const ImportHook systemPage("qz24core.dll", "GetACP", &SystemCodePage);
    ASSERT_TRUE(systemPage.IsInstalled());
    for (const UINT page : {1251u, 1250u}) {
        SCOPED_TRACE(page);
        systemCodePage = page;
        ExpectFolds(FoldsOnHost(page));
    }
    systemCodePage = 1251;
    EXPECT_EQ(qzString("\xC4\xE0").Lower(), "\xE4\xE0"); // Cyrillic De, a
    EXPECT_TRUE(qzString("\xC4\xE0").IsWord());

    // In a page of two bytes a character, the second byte of a character is no letter of its own:
    // the katakana "\x83\x41" keeps its 'A', the full-width 'A' "\x82\x60" folds to "\x82\x81".
    systemCodePage = 932;
    EXPECT_EQ(qzString("\x83\x41 A").Lower(), "\x83\x41 a");
    EXPECT_EQ(qzString("\x82\x60").Lower(), "\x82\x81");
    EXPECT_NE(qzString("\x83\x41").CmpNoCase("\x83\x61"), 0);
    EXPECT_EQ(qzString("\x82\x60"
                       "B")
                  .CmpNoCase("\x82\x81"
                             "b"),
              0);
    // A lead byte without its second byte stays as it is.
    EXPECT_EQ(qzString("A\x83").Lower(), "a\x83");
}

} // namespace
