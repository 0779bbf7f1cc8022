/*
 * Checks conversions between narrow encodings and wide text, against fixed strings and against
 * what Python gives for the same bytes. Widen and Narrow turn a refused conversion into the word
 * "failed", so one comparison covers both result and refusal; Recode goes from one encoding to
 * another through qzEncodingConverter. The test of the system's character set replaces GetACP and
 * steers it through systemCodePage, which is set before each converter is made.
 */
#include <qz/core/conversion.h>

#include <qz/core/code_page.h>
#include <qz/core/encoding_converter.h>

#include <gtest/gtest.h>

#include <sstream>

#include "support/host.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/silent_font_mapper.h"
#include "text_helpers.h"

using namespace qz::test;

namespace {

class Conversion : public testing::Test {
    SilentFontMapper m_mapper;
};

std::wstring Widen(const qzMBConv& converter, const std::string& text) {
    const qzWCharBuffer wide = converter.cMB2WC(text.c_str());
    return wide ? wide.data() : L"failed";
}

std::string Narrow(const qzMBConv& converter, const std::wstring& text) {
    const qzCharBuffer narrow = converter.cWC2MB(text.c_str());
    return narrow ? narrow.data() : "failed";
}

// Reads numbers up to a 0 and takes the 0 too, so the next call starts at the next list: from "97
// 233 0 97 0" the first call gives two units and the second gives one.
template <typename Text>
Text ReadUnits(std::istream& numbers) {
    Text text;
    for (unsigned unit; numbers >> unit && unit != 0;)
        text += static_cast<typename Text::value_type>(unit);
    return text;
}

std::string Recode(qzFontEncoding from, qzFontEncoding to, int method, const char* text) {
    qzEncodingConverter converter;
    converter.Init(from, to, method);
    return Text(converter.Convert(text));
}

} // namespace

TEST_F(Conversion, NamedCharacterSetsAgreeWithPython) {
    // Each row is a name, the bytes, a 0, the UTF-16 units and another 0, which can mark the end
    // because no sample holds a NUL. Bytes without a character are dropped before the text is
    // encoded again, so both directions compare only what Python defines.
    const HostResult python = RunOnHost(Python(R"(
import struct
def show(name, text):
    wide = text.encode("utf-16-le")
    print(name, *text.encode(name), 0, *struct.unpack(f"<{len(wide) // 2}H", wide), 0)
newer = {"iso-8859-7": b"\xa4\xa5\xaa", "iso-8859-8": b"\xaf\xfd\xfe"}
for name in [f"iso-8859-{n}" for n in (*range(1, 11), 13, 14, 15)] + ["koi8-r"]:
    known = [b for b in (*range(1, 128), *range(160, 256)) if b not in newer.get(name, b"")]
    show(name, bytes(known).decode(name, "ignore"))
for page in range(1250, 1258):
    show(f"windows-{page}", bytes(range(1, 256)).decode(f"cp{page}", "ignore"))
show("shift_jis", "a\u65e5\u672c")
show("big5", "a\u4e2d\u6587")
show("utf-8", "\x7f\x80\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010ffff")
)"));
    ASSERT_EQ(python.status, 0) << python.errors;

    std::istringstream rows(python.output);
    int count = 0;
    for (std::string name; rows >> name; ++count) {
        const auto narrow = ReadUnits<std::string>(rows);
        const auto wide = ReadUnits<std::wstring>(rows);
        const qzCSConv converter(name.c_str());
        EXPECT_EQ(Widen(converter, narrow), wide) << name;
        EXPECT_EQ(Narrow(converter, wide), narrow) << name;
    }
    // Thirteen ISO sets, koi8-r, eight Windows pages and three single rows. Without the count,
    // empty or shortened output would pass with little compared.
    EXPECT_EQ(count, 25);
}

TEST_F(Conversion, NoConverterWritesPastItsRoom) {
    const std::wstring wide = L"a\u00E9\u00E9";
    for (const char* name : {"UTF8", "windows-1252", "iso-8859-2", "us-ascii"}) {
        SCOPED_TRACE(name);
        const qzCSConv converter(name);
        const std::string narrow = Narrow(converter, wide);
        // In UTF-8 the sample takes 5 bytes, so room runs from 0 to 6 and at least four of the ten
        // '#' marks lie beyond it to show a stray write.
        for (unsigned room = 0; room <= narrow.size() + 1; ++room) {
            std::string bytes(10, '#');
            std::wstring units(10, '#');
            const unsigned byteCount = converter.WC2MB(bytes.data(), wide.c_str(), room);
            const unsigned unitCount = converter.MB2WC(units.data(), narrow.c_str(), room);
            EXPECT_EQ(bytes.substr(room), std::string(10 - room, '#'));
            EXPECT_EQ(units.substr(room), std::wstring(10 - room, '#'));
            EXPECT_TRUE(byteCount == qzCONV_FAILED || byteCount <= room);
            // The full count is demanded only when the terminator fits as well, though the count
            // leaves it out: 5 bytes with room for 6.
            if (room > narrow.size()) {
                EXPECT_EQ(byteCount, narrow.size());
                EXPECT_EQ(unitCount, wide.size());
            }
        }
    }
}

TEST_F(Conversion, Utf8RefusesWhatIsMalformed) {
    // In turn: an overlong NUL, a lone continuation byte, a sequence cut short, an overlong
    // U+07FF, a value above U+10FFFF, a five-byte form and a byte UTF-8 never uses.
    for (const char* bad : {"\xC0\x80", "\x80", "a\xE2\x82", "\xE0\x9F\xBF", "\xF4\x90\x80\x80",
                            "\xF8\x88\x80\x80\x80", "\xFF"})
        EXPECT_EQ(Widen(qzConvUTF8, bad), L"failed");
    // Writing is more lenient: surrogates in the wrong order form no pair, so each becomes three
    // bytes of its own instead of failing the text.
    EXPECT_EQ(Narrow(qzConvUTF8, L"\xDC00\xD800"), "\xED\xB0\x80\xED\xA0\x80");
}

TEST_F(Conversion, Utf7ReadsTheExamplesOfItsStandardAndWritesWhatItReads) {
    // The literal with the pound sign is split because a hex escape takes every hex digit after
    // it, and the 1 would join it.
    const std::pair<const char*, const wchar_t*> kExamples[] = {
        {"A+ImIDkQ.", L"A\x2262\x0391."},
        {"Hi Mom -+Jjo--!", L"Hi Mom -\x263A-!"},
        {"+ZeVnLIqe-", L"\x65E5\x672C\x8A9E"},
        {"Item 3 is +AKM-1.", L"Item 3 is \x00A3"
                              L"1."},
        {"+2D3dIA-", L"\xD83D\xDD20"},
        {"", L""}};
    for (const auto& [narrow, wide] : kExamples) {
        EXPECT_EQ(Widen(qzConvUTF7, narrow), wide) << narrow;
        // The written form may differ from the example, so it is read back and only the wide text
        // is compared.
        EXPECT_EQ(Widen(qzConvUTF7, Narrow(qzConvUTF7, wide).c_str()), wide) << narrow;
    }

    // The whole text or nothing: a UTF-7 text has no place to stop half way.
    char bytes[4] = "###";
    EXPECT_EQ(qzConvUTF7.WC2MB(bytes, L"\x263A", sizeof bytes), qzCONV_FAILED);
    // With no buffer the call measures: "+Jjo-" is 5 bytes without a terminator, one more than the
    // array above holds.
    EXPECT_EQ(qzConvUTF7.WC2MB(nullptr, L"\x263A", 0), 5u);
}

TEST_F(Conversion, AnUnknownNameIsLoggedOnceAndConvertsByteForByte) {
    const LogCapture log;
    const qzCSConv converter("runic");
    EXPECT_EQ(Widen(converter, "\x80"), L"\x80");
    EXPECT_EQ(Narrow(converter, L"\xE9\u20AC"), "\xE9?");
    EXPECT_EQ(log.Text(), "Cannot convert from encoding 'runic'!");
    EXPECT_EQ(qzCharsetToCodepage("runic"), qzNOT_FOUND);
    // Not found here does not mean unknown to qzCSConv, which converts koi8-r in the comparison
    // with Python.
    EXPECT_EQ(qzCharsetToCodepage("koi8-r"), qzNOT_FOUND);
    EXPECT_EQ(qzCharsetToCodepage("cp1251"), 1251);
}

namespace {

UINT systemCodePage = 0;

UINT WINAPI SystemCodePage() {
    return systemCodePage;
}

} // namespace

TEST_F(Conversion, TheSystemsCharacterSetIsReadWhateverItsCodePage) {
    const struct {
        UINT page;
        const char* narrow;
        const wchar_t* wide;
    } kSystems[] = {
        {CP_UTF8, "caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00E9 \u20AC"},
        {874, "\xA1\xD2 \x80", L"\u0E01\u0E32 \u20AC"}, // Thai
        {1251, "\xC4\xE0", L"\u0414\u0430"},
    };
    const ImportHook systemPage("qz24core.dll", "GetACP", &SystemCodePage);
    ASSERT_TRUE(systemPage.IsInstalled());
    for (const auto& [page, narrow, wide] : kSystems) {
        SCOPED_TRACE(page);
        systemCodePage = page;
        const LogCapture log;
        const qzCSConv local(nullptr);
        EXPECT_EQ(Widen(local, narrow), wide);
        EXPECT_EQ(Narrow(local, wide), narrow);
        EXPECT_EQ(log.Text(), "");
    }
    EXPECT_EQ(qzCharsetToCodepage("cp874"), 874);
}

TEST_F(Conversion, AnAssignedConverterConvertsAsItsSourceDoes) {
    qzCSConv converter("koi8-r");
    converter.LoadNow();
    converter = *&converter;
    EXPECT_EQ(Widen(converter, "\x80"), L"\u2500");
    converter = qzCSConv(nullptr);
    EXPECT_EQ(Widen(converter, "\x80"), Widen(qzConvLocal, "\x80"));
    // An unknown name would give U+0080, the byte's own value; ruling that out shows that the
    // equality above does not come from such a fallback.
    EXPECT_NE(Widen(converter, "\x80"), L"\x80");
}

TEST(Strtok, SkipsEmptyTokens) {
    char text[] = ",a,,b";
    char* rest = nullptr;
    EXPECT_STREQ(qzStrtok(text, ",", &rest), "a");
    EXPECT_STREQ(qzStrtok(nullptr, ",", &rest), "b");
    EXPECT_EQ(qzStrtok(nullptr, ",", &rest), nullptr);
}

TEST(EncodingConverter, MissingCharactersAreKeptSubstitutedOrMarked) {
    constexpr qzFontEncoding latin1 = qzFONTENCODING_ISO8859_1;
    constexpr qzFontEncoding latin2 = qzFONTENCODING_ISO8859_2;
    EXPECT_EQ(Recode(latin2, qzFONTENCODING_CP1250, qzCONVERT_STRICT, "a\xB1"), "a\xB9");
    // Latin-1 lacks U+0105, which is 0xB1 in Latin-2. Strict conversion keeps the byte, while
    // substitution below puts a plain a; 0xE9 is the same letter in both.
    EXPECT_EQ(Recode(latin2, latin1, qzCONVERT_STRICT, "\xB1\xE9"), "\xB1\xE9");
    EXPECT_EQ(Recode(latin2, latin1, qzCONVERT_SUBSTITUTE, "\xB1\xE9"), "a\xE9");
    EXPECT_EQ(Recode(qzFONTENCODING_CP1251, qzFONTENCODING_CP1252, qzCONVERT_STRICT, "\x98"),
              "\x98");
    EXPECT_EQ(Recode(qzFONTENCODING_UTF8, qzFONTENCODING_UTF8, qzCONVERT_STRICT, "\xB1"), "\xB1");

    qzEncodingConverter converter;
    char bytes[4];
    ASSERT_TRUE(converter.Init(qzFONTENCODING_UNICODE, latin1, qzCONVERT_SUBSTITUTE));
    converter.Convert(L"\u0105\u2014\u20AC", bytes);
    EXPECT_STREQ(bytes, "a-?");

    wchar_t units[4];
    ASSERT_TRUE(converter.Init(qzFONTENCODING_ISO8859_8, qzFONTENCODING_UNICODE));
    // Both bytes are among those kept out of the comparison with Python, so their results are
    // fixed here.
    converter.Convert("\xFD\xAFz", units);
    EXPECT_STREQ(units, L"?\u203Ez");

    EXPECT_FALSE(converter.Init(qzFONTENCODING_CP437, latin1));
    // The failed Init also ends the earlier setting: the converter gives an empty text instead of
    // going on with ISO 8859-8.
    EXPECT_EQ(Text(converter.Convert("text")), "");
}

TEST(EncodingConverter, ListsEquivalentsBestFirst) {
    using Numbers = std::vector<int>;
    // Encodings are compared by the numeric values of their constants and in order, so {1, 15}
    // would not match {15, 1}.
    const auto numbers = [](const qzFontEncodingArray& array) {
        return Numbers(array.begin(), array.end());
    };
    const auto onPlatform = qzEncodingConverter::GetPlatformEquivalents;
    const auto anywhere = qzEncodingConverter::GetAllEquivalents;
    EXPECT_EQ(numbers(onPlatform(qzFONTENCODING_ISO8859_1, qzPLATFORM_CURRENT)), Numbers{32});
    EXPECT_EQ(numbers(onPlatform(qzFONTENCODING_ISO8859_15, qzPLATFORM_UNIX)), (Numbers{15, 1}));
    EXPECT_EQ(numbers(onPlatform(qzFONTENCODING_CP1252, qzPLATFORM_MAC)), Numbers{});
    EXPECT_EQ(numbers(anywhere(qzFONTENCODING_ISO8859_5)), (Numbers{31, 17, 5}));
    EXPECT_EQ(numbers(anywhere(qzFONTENCODING_UTF8)), Numbers{});
}
