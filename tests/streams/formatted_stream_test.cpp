#include "fixtures.h"

#include <qz/streams/data_stream.h>
#include <qz/streams/text_stream.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace qz::test;
using namespace std::string_literals;

namespace {

double DecodeDouble(const std::string& bytes) {
    ForwardSource source(bytes);
    return qzDataInputStream(source).ReadDouble();
}

std::string EncodeDouble(double value) {
    LimitedSink sink;
    qzDataOutputStream(sink).WriteDouble(value);
    return sink.bytes;
}

/// Checks a reader on a stream that learns of its end late and on one that knows it early.
template <typename Check>
void OnBothKindsOfStream(const std::string& text, Check check) {
    SCOPED_TRACE(text);
    ForwardSource late(text);
    qzMemoryInputStream early(text.data(), text.size());
    for (qzInputStream* stream : std::initializer_list<qzInputStream*>{&late, &early}) {
        qzTextInputStream reader(*stream);
        check(reader, *stream);
    }
}

/// A device whose bytes come one at a time, as over a network, and a read returns what has come.
class Trickle : public ForwardSource {
public:
    using ForwardSource::ForwardSource;
    bool CanRead() const override { return false; }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        return ForwardSource::OnSysRead(buffer, std::min(size, 1u));
    }
};

} // namespace

TEST(DataStream, ReadsEachValueWholeFromADeviceThatGivesWhatHasCome) {
    const std::string longText(70000, 'x');
    LimitedSink sink;
    qzDataOutputStream(sink) << short{-2} << 0x01020304 << qzULongLongNative(0x0102030405060708)
                             << 1.5 << "ab" << longText.c_str();
    Trickle source(sink.bytes + "\4\3"s);
    qzDataInputStream reader(source);
    EXPECT_EQ(reader.Read16(), 0xFFFE);
    EXPECT_EQ(source.LastRead(), 2u) << "a caller asks the stream whether a value came whole";
    EXPECT_EQ(reader.Read32(), 0x01020304u);
    EXPECT_EQ(source.LastRead(), 4u);
    EXPECT_EQ(reader.Read64().GetValue(), 0x0102030405060708u);
    EXPECT_EQ(reader.ReadDouble(), 1.5);
    EXPECT_EQ(source.LastRead(), 10u);
    EXPECT_EQ(Str(reader.ReadString()), "ab");
    EXPECT_TRUE(Str(reader.ReadString()) == longText);
    // A value whose data ends first says so.
    EXPECT_EQ(reader.Read32(), 0x0304u);
    EXPECT_EQ(source.LastRead(), 0u);
    EXPECT_TRUE(source.Eof());
}

TEST(DataStream, IntegersAndStringsInBothByteOrders) {
    const std::string layouts[] = {"\xFF\xFE\xFF\4\3\2\1\x08\7\6\5\4\3\2\1\2\0\0\0ab\0\0\0\0"s,
                                   "\xFF\xFF\xFE\1\2\3\4\1\2\3\4\5\6\7\x08\0\0\0\2ab\0\0\0\0"s};
    for (const bool bigEndian : {false, true}) {
        LimitedSink sink;
        qzDataOutputStream writer(sink);
        writer.UseBigEndian(bigEndian);
        writer << static_cast<signed char>(-1) << short{-2} << 0x01020304
               << qzULongLongNative(0x0102030405060708) << qzString("ab\0c", 4) << "";
        EXPECT_EQ(sink.bytes, layouts[bigEndian]);

        ForwardSource source(layouts[bigEndian]);
        qzDataInputStream reader(source);
        reader.UseBigEndian(bigEndian);
        signed char byte;
        short word;
        int number;
        reader >> byte >> word >> number;
        EXPECT_EQ(std::tuple(byte, word, number), std::tuple(-1, -2, 0x01020304));
        EXPECT_EQ(reader.Read64().GetValue(), 0x0102030405060708u);
        EXPECT_STREQ(reader.ReadString(), "ab");
        EXPECT_STREQ(reader.ReadString(), "");
        EXPECT_FALSE(source.Eof());
    }
}

TEST(DataStream, StoredStringsAreNotTrusted) {
    ForwardSource source("\3\0\0\0a\0b\xFF\xFF\xFF\xFFshort"s);
    qzDataInputStream reader(source);
    EXPECT_EQ(Str(reader.ReadString()), "a");
    EXPECT_EQ(Str(reader.ReadString()), "short");
    EXPECT_TRUE(source.Eof());
    EXPECT_EQ(reader.Read32(), 0u);

    const std::string longText(150000, 'x');
    LimitedSink sink;
    qzDataOutputStream(sink) << longText.c_str();
    ForwardSource stored(sink.bytes);
    EXPECT_TRUE(Str(qzDataInputStream(stored).ReadString()) == longText);
}

TEST(DataStream, DoublesAreTenBytesBigEndian) {
    const std::pair<double, std::string> cases[] = {
        {1.0, "\x3F\xFF\x80\0\0\0\0\0\0\0"s},
        {-2.5, "\xC0\0\xA0\0\0\0\0\0\0\0"s},
        {0.1, "\x3F\xFB\xCC\xCC\xCC\xCC\xCC\xCC\xD0\0"s},
        {std::numeric_limits<double>::denorm_min(), "\x3B\xCD\x80\0\0\0\0\0\0\0"s},
        {-HUGE_VAL, "\xFF\xFF\0\0\0\0\0\0\0\0"s},
        {-0.0, "\x80"s + std::string(9, '\0')}};
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(EncodeDouble(value), bytes) << value;
        EXPECT_EQ(DecodeDouble(bytes), value);
    }
    // Not a number stays one, written as the processor writes its quiet one; the sign of zero
    // comes back too.
    EXPECT_EQ(EncodeDouble(std::nan("")), "\x7F\xFF\xC0\0\0\0\0\0\0\0"s);
    EXPECT_TRUE(std::isnan(DecodeDouble("\x7F\xFF\xC0\0\0\0\0\0\0\0"s)));
    EXPECT_TRUE(std::signbit(DecodeDouble(EncodeDouble(-0.0))));
    // Infinity as the processor writes it, with its integer bit.
    EXPECT_EQ(DecodeDouble("\x7F\xFF\x80\0\0\0\0\0\0\0"s), HUGE_VAL);
}

TEST(DataStream, DoublesAgreeWithTheProcessorsExtendedFormat) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 2000; ++i) {
        const qzUint64 bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        const long double extended = value;
        std::string bytes(reinterpret_cast<const char*>(&extended), 10);
        std::reverse(bytes.begin(), bytes.end());
        ASSERT_EQ(EncodeDouble(value), bytes);
        ASSERT_EQ(DecodeDouble(bytes), value);
    }
}

TEST(TextStream, Lines) {
    const std::pair<std::string, Strings> cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}}, {"a\rb", {"a", "b"}}, {"\n\rx\r", {"", "", "x"}}};
    for (const auto& c : cases) {
        OnBothKindsOfStream(c.first, [&](qzTextInputStream& reader, qzInputStream& stream) {
            Strings lines;
            while (!stream.Eof())
                lines.push_back(Str(reader.ReadLine()));
            EXPECT_EQ(lines, c.second);
        });
    }
}

TEST(TextStream, WordsIntegersAndCharacters) {
    OnBothKindsOfStream(
        "  foo\tbar\r\n -42 +17\r\n\r\n300abc", [](qzTextInputStream& reader, auto&) {
            qzString first, second;
            int negative;
            unsigned short positive;
            char lineEnd;
            reader >> first >> second >> negative >> positive >> lineEnd;
            EXPECT_EQ(std::tuple(Str(first), Str(second), negative, positive, lineEnd),
                      std::tuple("foo", "bar", -42, 17, '\n'));
            EXPECT_EQ(reader.Read8(), 300 % 256);
            EXPECT_EQ(reader.Read32(), 0u);
            EXPECT_STREQ(reader.ReadWord(), "abc");
            EXPECT_STREQ(reader.ReadWord(), "");
            EXPECT_EQ(reader.Read32(), 0u);
        });
}

TEST(TextStream, DoublesConsumeOnlyThemselves) {
    const struct {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {{"3,25", 3.25, ""},      {"-.5\r\nx", -0.5, "x"},
                 {"12\nx", 12, "\nx"},    {"12x", 12, "x"},
                 {"1.5e3 4", 1500, " 4"}, {"1e5", 1e5, ""},
                 {"1.5E+2\nx", 150, "x"}, {"1.5e-1", 0.15, ""},
                 {"1e-300", 1e-300, ""},  {"1e99999999999", HUGE_VAL, ""},
                 {"2eggs", 2, "eggs"},    {"2e-", 2, "e-"},
                 {"2.e+x", 2, "e+x"},     {"e5", 0, "e5"},
                 {" \n", 0, ""}};
    for (const auto& c : cases) {
        OnBothKindsOfStream(c.text, [&](qzTextInputStream& reader, qzInputStream& stream) {
            const double value = reader.ReadDouble();
            EXPECT_TRUE(value == c.value || std::fabs(value / c.value - 1) < 1e-14) << value;
            EXPECT_EQ(ReadRest(stream), c.rest);
        });
    }
}

TEST(TextStream, WritesNumbersAndLineEnds) {
    const std::pair<qzEOL, std::string> modes[] = {
        {qzEOL_NATIVE, "\r\n"}, {qzEOL_UNIX, "\n"}, {qzEOL_MAC, "\r"}, {qzEOL_DOS, "\r\n"}};
    for (const auto& [mode, end] : modes) {
        LimitedSink sink;
        qzTextOutputStream writer(sink, mode);
        writer << qzString("a\0\n", 3) << 1.5 << ' ' << short{-1} << ' ' << 4000000000u << endl;
        writer.Write8(255);
        qzEndL(sink);
        writer << "b\r\nc\r"
               << "\r\n";
        writer << 'd' << '\r' << '\n'
               << "e\r"
               << ""
               << "\nf";
        const std::string windowsEnd = mode == qzEOL_UNIX ? "\r\n" : end;
        EXPECT_EQ(sink.bytes, "a\0"s + end + "1.5 -1 4000000000" + end + "255\r\n" + "b" +
                                  windowsEnd + "c\r" + windowsEnd + "d" + windowsEnd + "e" +
                                  windowsEnd + "f");
    }
}

// A byte-order mark of UTF-8 is no text: no reader of lines, words or numbers gives it. Bytes that
// only begin like one are text, and stay.
TEST(TextStream, AByteOrderMarkIsPassedOver) {
    const struct {
        std::string text;
        std::string (*read)(qzTextInputStream& reader);
        std::string wanted;
    } kCases[] = {
        {"\xEF\xBB\xBFline\nnext", [](qzTextInputStream& r) { return Str(r.ReadLine()); }, "line"},
        {"\xEF\xBB\xBF  word next", [](qzTextInputStream& r) { return Str(r.ReadWord()); }, "word"},
        {"\xEF\xBB\xBF-42 7",
         [](qzTextInputStream& r) { return std::to_string(static_cast<int>(r.Read32())); }, "-42"},
        {"\xEF\xBB\xBFx",
         [](qzTextInputStream& r) {
             char c = 0;
             r >> c;
             return std::string(1, c);
         },
         "x"},
        {"\xEF\xBB\xBF", [](qzTextInputStream& r) { return Str(r.ReadLine()); }, ""},
        {"\xEF\xBBx\n", [](qzTextInputStream& r) { return Str(r.ReadLine()); }, "\xEF\xBBx"},
        {"\xEF\n", [](qzTextInputStream& r) { return Str(r.ReadLine()); }, "\xEF"},
        // The start of a mark that the stream ends in is text.
        {"\xEF\xBB", [](qzTextInputStream& r) { return Str(r.ReadLine()); }, "\xEF\xBB"},
        {"\xEF", [](qzTextInputStream& r) { return Str(r.ReadWord()); }, "\xEF"},
    };
    for (const auto& c : kCases)
        OnBothKindsOfStream(c.text, [&](qzTextInputStream& reader, qzInputStream&) {
            EXPECT_EQ(c.read(reader), c.wanted);
        });

    // Only at the start of the stream.
    qzMemoryInputStream stream("ab\n\xEF\xBB\xBF"
                               "c",
                               7);
    qzTextInputStream reader(stream);
    EXPECT_EQ(Str(reader.ReadLine()), "ab");
    EXPECT_EQ(Str(reader.ReadLine()), "\xEF\xBB\xBF"
                                      "c");
}
