// Every writer of a number as text, beside its own reader and Python's, which wrote the table.
#include <qz/core/variant.h>
#include <qz/core/variant_data.h>
#include <qz/streams/memory_stream.h>
#include <qz/streams/text_stream.h>
#include <qz/system/file_config.h>
#include <qz/system/ini_config.h>
#include <qz/system/registry_config.h>
#include <qz/system/utils.h>

#include "scratch_key.h"
#include "support/files.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

using namespace qz::test;

namespace {

/// Python's repr() of each value, and the value's bits as Python's struct module gives them.
const struct {
    // The bits pin the value down without relying on how the compiler reads a decimal literal.
    // Among the rows are the smallest and the largest positive finite doubles, the smallest normal
    // one, and negative zero.
    const char* python;
    std::uint64_t bits;
} kReals[] = {
    {"0.1", 0x3FB999999999999AULL},
    {"1.5e-07", 0x3E8421F5F40D8376ULL},
    {"0.3333333333333333", 0x3FD5555555555555ULL},
    {"0.6666666666666666", 0x3FE5555555555555ULL},
    {"1e+21", 0x444B1AE4D6E2EF50ULL},
    {"1e-300", 0x01A56E1FC2F8F359ULL},
    {"5e-324", 0x0000000000000001ULL},
    {"1.7976931348623157e+308", 0x7FEFFFFFFFFFFFFFULL},
    {"123456789.123", 0x419D6F34547DF3B6ULL},
    {"-2.5", 0xC004000000000000ULL},
    {"1e+16", 0x4341C37937E08000ULL},
    {"0.3", 0x3FD3333333333333ULL},
    {"100.0", 0x4059000000000000ULL},
    {"9007199254740994.0", 0x4340000000000001ULL},
    {"-0.0", 0x8000000000000000ULL},
    {"3.14159", 0x400921F9F01B866EULL},
    {"1000000.0", 0x412E848000000000ULL},
    {"1234567.0", 0x4132D68700000000ULL},
    {"0.0001", 0x3F1A36E2EB1C432DULL},
    {"1e-05", 0x3EE4F8B588E368F1ULL},
    {"2.2250738585072014e-308", 0x0010000000000000ULL},
    {"12345.678901234567", 0x40C81CD6E63C53D7ULL},
    {"-9.87654321e-12", 0xBDA5B7FFE1DB091AULL},
};

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Comparing bits tells -0.0 from 0.0, which == would call equal.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// The sign, the significant digits and the power of ten of the first: "100.0" and "1e+02" are
/// both "+1e2". Two texts of the same value agree here when both are as short as can be.
std::string Significance(const std::string& text) {
    // No number gives this text, so a writer that produced nothing can't match a row.
    if (text.empty())
        return "(nothing)";
    const std::string sign = text[0] == '-' ? "-" : "+";
    const std::string unsigned_ = text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
    const size_t marker = unsigned_.find('e');
    const std::string mantissa = unsigned_.substr(0, marker);
    const int power =
        marker == std::string::npos ? 0 : std::atoi(unsigned_.substr(marker + 1).c_str());
    const size_t point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const std::string all = whole + (point == std::string::npos ? "" : mantissa.substr(point + 1));
    // For all zeros the search gives npos, which the minimum turns into the length, leaving no
    // digits.
    const size_t lead = std::min(all.find_first_not_of('0'), all.size());
    std::string digits = all.substr(lead);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Zero has no exponent but keeps its sign, so -0.0 and -0 agree and 0 differs from both.
    if (digits.empty())
        return sign + "0";
    // The power of ten of the first significant digit. For 0.0001 the digits are 00001, one of
    // them whole and four of them leading zeros: 0 + 1 - 1 - 4 = -4, as for 1e-04. For 100.0 it is
    // 0 + 3 - 1 - 0 = 2.
    const int exponent = power + static_cast<int>(whole.size()) - 1 - static_cast<int>(lead);
    return sign + digits + "e" + std::to_string(exponent);
}

/// A writer of a number as text, and what reads its text back.
struct RealForm {
    const char* name;
    std::function<std::string(double)> write;
    std::function<bool(const std::string&, double*)> read;
};

std::string Written(const qzOutputStream&, const qzMemoryOutputStream& memory) {
    return std::string(static_cast<const char*>(memory.GetData()), memory.GetSize());
}

class NumberText : public testing::Test {
protected:
    // The locale belongs to the whole process, and gtest calls this after a failed or skipped test
    // body too, so no later test inherits the comma.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // Pairs each writer with a reader of the same form. The settings are written under n and read
    // under t, so that the reader sees just the text handed to it. Those three pairs hold this
    // fixture's address and must not outlive it.
    std::vector<RealForm> Forms() {
        return {
            {"variant text form",
             [](double value) { return std::string(qzVariant(value).MakeString().c_str()); },
             [](const std::string& text, double* value) {
                 qzVariantDataReal datum;
                 qzString form(text.c_str());
                 // The comma operator stores the number only when the read succeeded, and then
                 // yields true.
                 return datum.Read(form) && (*value = datum.GetValue(), true);
             }},
            {"variant in a stream",
             [](double value) {
                 qzMemoryOutputStream memory;
                 qzVariantDataReal(value).Write(memory);
                 return Written(memory, memory);
             },
             [](const std::string& text, double* value) {
                 qzMemoryInputStream memory(text.data(), text.size());
                 qzVariantDataReal datum;
                 return datum.Read(memory) && (*value = datum.GetValue(), true);
             }},
            {"text stream",
             [](double value) {
                 qzMemoryOutputStream memory;
                 // The temporary text stream is gone by the end of this statement, before the
                 // memory is read.
                 qzTextOutputStream(memory) << value;
                 return Written(memory, memory);
             },
             [](const std::string& text, double* value) {
                 qzMemoryInputStream memory(text.data(), text.size());
                 // The function returns true whatever happens here, so a misread shows up in the
                 // number alone.
                 qzTextInputStream(memory) >> *value;
                 return true;
             }},
            {"variant converted from a string",
             [](double value) { return std::string(qzVariant(value).GetString().c_str()); },
             [](const std::string& text, double* value) {
                 return qzVariant(qzString(text.c_str())).Convert(value);
             }},
            {"file settings",
             [this](double value) {
                 m_file.Write("n", value);
                 qzString text;
                 m_file.Read("n", &text);
                 return std::string(text.c_str());
             },
             [this](const std::string& text, double* value) {
                 return m_file.Write("t", qzString(text.c_str())) && m_file.Read("t", value);
             }},
            {".ini settings",
             [this](double value) {
                 m_ini.Write("n", value);
                 // Read through Windows and not through the store, so the test sees the text in
                 // the file itself. Keys at the root are in section "_".
                 return std::string(
                     qzGetPrivateProfileText("_", "n", m_folder.Path("app.ini")).c_str());
             },
             [this](const std::string& text, double* value) {
                 ::WritePrivateProfileStringA("_", "t", text.c_str(),
                                              m_folder.Path("app.ini").c_str());
                 return m_ini.Read("t", value);
             }},
            {"registry settings",
             [this](double value) {
                 m_registry.Write("n", value);
                 // Looks directly at the value below Software\QzNumbers, where the vendor's and
                 // the application's names lead the store.
                 return m_key.Get("App", "n");
             },
             [this](const std::string& text, double* value) {
                 m_key.Put("App", "t", text);
                 return m_registry.Read("t", value);
             }},
        };
    }

    // Asks Windows for the text of one key, past the classes under test. A missing key gives an
    // empty text, and more than 255 characters would be cut.
    static qzString qzGetPrivateProfileText(const char* section, const char* key,
                                            const std::string& file) {
        char text[256] = "";
        ::GetPrivateProfileStringA(section, key, "", text, sizeof text, file.c_str());
        return text;
    }

    // Makes three main checks for each form and value: the text has the same significant digits as
    // Python's, the form's own reader brings back every bit of it, and that reader also takes
    // Python's spelling.
    void ExpectEveryFormRoundTrips() {
        for (const RealForm& form : Forms()) {
            SCOPED_TRACE(form.name);
            for (const auto& row : kReals) {
                SCOPED_TRACE(row.python);
                const double value = FromBits(row.bits);
                const std::string text = form.write(value);
                // Layouts may differ, 100 against 100.0, so sign, digits and exponent are
                // compared.
                EXPECT_EQ(Significance(text), Significance(row.python)) << text;
                // A comma would mean that the locale had leaked into the text.
                EXPECT_EQ(text.find(','), std::string::npos) << text;
                double back = 0;
                EXPECT_TRUE(form.read(text, &back));
                EXPECT_EQ(BitsOf(back), row.bits) << text;
                double python = 0;
                EXPECT_TRUE(form.read(row.python, &python));
                EXPECT_EQ(BitsOf(python), row.bits);
            }
        }
    }

    TempFolder m_folder;
    qzMemoryConfig m_file;
    qzIniConfig m_ini{"App", "", m_folder.Path("app.ini").c_str()};
    const ScratchKey m_key{HKEY_CURRENT_USER, "Software\\QzNumbers"};
    qzRegConfig m_registry{"App", "QzNumbers"};
};

} // namespace

TEST_F(NumberText, EveryWriterGivesTheShortestTextThatReadsBackExactly) {
    ExpectEveryFormRoundTrips();
}

TEST_F(NumberText, StoredFormsKeepTheirPointInALocaleThatWritesAComma) {
    // setlocale gives null when the system lacks the locale; the test is then skipped, not failed.
    if (!std::setlocale(LC_ALL, "German_Germany.1252"))
        GTEST_SKIP() << "no German locale in this run time";
    // Without a comma as the decimal point, the round trips below would prove nothing new.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ExpectEveryFormRoundTrips();
}

TEST_F(NumberText, ReadersTakeWhatEarlierVersionsWrote) {
    // Six decimals from the text stream, four from the variant and from .ini resources, and the
    // locale's comma where the program had switched to one.
    const struct {
        const char* text;
        double value;
    } kOld[] = {
        {"1.500000", 1.5}, {"0.000000", 0}, {"1.0000", 1}, {"-2,5000", -2.5}, {"1e+06", 1e6}};
    for (const RealForm& form : Forms()) {
        SCOPED_TRACE(form.name);
        for (const auto& old : kOld) {
            // No old text stands for -1, so a reader that leaves the number alone is caught, even
            // the one that always returns true. This test sets no locale, so -2,5000 must be read
            // although the current decimal point is not a comma.
            double value = -1;
            EXPECT_TRUE(form.read(old.text, &value)) << old.text;
            EXPECT_EQ(value, old.value) << old.text;
        }
    }
}

TEST_F(NumberText, SignedNumbersAreWrittenSigned) {
    // LONG_MIN has no positive counterpart in a long, so code that negates before writing digits
    // would overflow on it.
    for (const long number : {-5L, LONG_MIN, LONG_MAX, 0L}) {
        SCOPED_TRACE(number);
        const std::string expected = std::to_string(number);
        qzMemoryOutputStream memory;
        qzVariantDataLong(number).Write(memory);
        EXPECT_EQ(Written(memory, memory), expected);
        qzMemoryInputStream input(memory.GetData(), memory.GetSize());
        qzVariantDataLong back;
        EXPECT_TRUE(back.Read(input));
        EXPECT_EQ(back.GetValue(), number);

        EXPECT_EQ(qzVariant(number).MakeString().c_str(), expected);
        m_file.Write("n", number);
        m_ini.Write("n", number);
        // The registry holds a number as one or as text; either reads as the other.
        m_registry.Write("s", qzString(expected.c_str()));
        m_registry.Write("d", number);
        long read = 0;
        EXPECT_TRUE(m_registry.Read("s", &read) && read == number);
        EXPECT_STREQ(m_registry.Read("d", qzString()), expected.c_str());
        EXPECT_TRUE(m_file.Read("n", &read) && read == number);
        EXPECT_TRUE(m_ini.Read("n", &read) && read == number);
        EXPECT_EQ(qzGetPrivateProfileText("_", "n", m_folder.Path("app.ini")).c_str(), expected);
        // The resource calls share the file but use a section of their own, R, so they don't meet
        // the key n that the store wrote.
        EXPECT_TRUE(qzWriteResource("R", "n", number, m_folder.Path("app.ini").c_str()));
        EXPECT_TRUE(qzGetResource("R", "n", &read, m_folder.Path("app.ini").c_str()));
        EXPECT_EQ(read, number);
    }
}

TEST_F(NumberText, AVariantSaysWhenItsStreamFailed) {
    // The sink is built with 2 and both texts are longer, 0.1 having three characters and -123456
    // seven, so the writes have to say that they failed.
    LimitedSink full(2);
    EXPECT_FALSE(qzVariantDataReal(0.1).Write(full));
    EXPECT_FALSE(qzVariantDataLong(-123456).Write(full));

    // Sets the error and delivers nothing, so the datum has no digits to read and must keep its 9.
    struct Failing : qzInputStream {
        unsigned OnSysRead(void*, unsigned) override {
            m_lastError = qzSTREAM_READ_FAILED;
            return 0;
        }
    } failing;
    qzVariantDataLong datum(9);
    EXPECT_FALSE(datum.Read(failing));
    EXPECT_EQ(datum.GetValue(), 9);
}

TEST_F(NumberText, FloatsAreWrittenAsFloats) {
    const qzString file = m_folder.Path("res.ini").c_str();
    // The shortest text that reads back as each float, laid out as "%g" lays it out.
    const struct {
        float value;
        const char* text;
    } kFloats[] = {{0.1f, "0.1"},
                   {1.5e-7f, "1.5e-07"},
                   {16777216.0f, "16777216"},
                   {-2.75f, "-2.75"},
                   {3.4028234663852886e+38f, "3.4028235e+38"}};
    for (const auto& row : kFloats) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(qzWriteResource("R", "f", row.value, file));
        EXPECT_EQ(qzGetPrivateProfileText("R", "f", file.c_str()).c_str(), std::string(row.text));
        float back = 0;
        EXPECT_TRUE(qzGetResource("R", "f", &back, file));
        // Exact equality is meant: the text has to bring back the same float.
        EXPECT_EQ(back, row.value);

        qzMemoryOutputStream memory;
        qzTextOutputStream(memory) << row.value;
        EXPECT_EQ(Written(memory, memory), row.text);
        qzMemoryInputStream input(memory.GetData(), memory.GetSize());
        float read = 0;
        qzTextInputStream(input) >> read;
        EXPECT_EQ(read, row.value);
    }
}
