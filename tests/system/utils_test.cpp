/*
 * Calls the system helpers of the library and compares them with Windows or with fixed values:
 * ids, number texts, .ini entries, names, disk space, joystick and sound. The .ini tests write
 * through qzWriteResource or Windows and read back through qzGetResource, mostly once for a file
 * in a temporary folder and once for WIN.INI, which an empty path stands for. WIN.INI outlives the
 * run, so several tests clear their sections at the end. The wave tests build sounds in memory
 * with Field and Sound, then damage them in one place at a time.
 */
#include <qz/system/environment.h>
#include <qz/system/ini_config.h>
#include <qz/system/joystick.h>
#include <qz/system/utils.h>
#include <qz/system/wave.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace qz::test;

TEST(Utils, RegisteredIdsAreNeverHandedOut) {
    const long first = qzNewId();
    qzRegisterId(first + 400);
    qzRegisterId(50);
    // The lower id must not pull the counter back: from 100, registering 500 and then 50 gives 501
    // next. qzGetCurrentId names the id to come, not the last one given.
    EXPECT_EQ(qzNewId(), first + 401);
    EXPECT_EQ(qzGetCurrentId(), first + 402);
}

TEST(Utils, NumbersAndText) {
    for (int value = 0; value < 256; ++value) {
        EXPECT_EQ(qzDecToHex(value), qzString::Format("%02X", value));
        EXPECT_EQ(qzHexToDec(qzDecToHex(value)), value);
        EXPECT_EQ(qzHexToDec(qzDecToHex(value).Lower()), value);
    }
    int number = 5;
    StringToInt("", &number);
    EXPECT_EQ(number, 5);
    // Read as decimal in spite of the zero, up to the first character that is no digit. Empty text
    // leaves the number alone.
    StringToInt("-012x", &number);
    EXPECT_EQ(number, -12);

    const char* single = FloatToString(1.5f, "%.1f");
    // In full this would be 301 digits, a point and six more digits, 308 characters; it is cut to
    // 255. The earlier pointer must survive the call, so the two functions cannot share a buffer.
    EXPECT_EQ(std::strlen(DoubleToString(1e300, "%f")), 255u);
    EXPECT_STREQ(single, "1.5");
    EXPECT_EQ(qzNow().Length(), 24u);
}

TEST(Utils, IniValuesRoundTrip) {
    const TempFolder folder;
    for (const std::string& path : {folder.Path("values.ini"), std::string()}) {
        const qzString file = path.c_str();
        ASSERT_TRUE(qzWriteResource("test", "real", 2.5f, file));
        ASSERT_TRUE(qzWriteResource("test", "whole", -7, file));
        // This value stands for a missing entry: writing it succeeds, but reading it reports
        // nothing found and leaves text as it was.
        ASSERT_TRUE(qzWriteResource("test", "odd", "$$default", file));

        char* text = copystring("old");
        EXPECT_TRUE(qzGetResource("test", "real", &text, file));
        EXPECT_FALSE(qzGetResource("test", "odd", &text, file));
        EXPECT_STREQ(text, "2.5");

        const qzString longText('x', 5000);
        ASSERT_TRUE(qzWriteResource("test", "long", longText, file));
        EXPECT_TRUE(qzGetResource("test", "long", &text, file));
        EXPECT_EQ(qzString(text), longText) << std::strlen(text);
        delete[] text;
        long whole = 0;
        EXPECT_TRUE(qzGetResource("test", "whole", &whole, file));
        EXPECT_FALSE(qzGetResource("test", "missing", &whole, file));
        EXPECT_EQ(whole, -7);
    }
}

TEST(Utils, IniTextIsKeptWholeOrRefused) {
    // Windows keeps no text of 32,767 characters or more whole: it dies, keeps half or keeps
    // nothing, and says it succeeded.
    constexpr unsigned kLongest = qzIniConfig::kLongestText;
    const TempFolder folder;
    for (const std::string& path : {folder.Path("values.ini"), std::string()}) {
        const qzString file = path.c_str();
        SCOPED_TRACE(path);
        const struct {
            unsigned length;
            bool kept;
        } kValues[] = {{kLongest, true}, {kLongest + 1, false}, {65536, false}};
        // The last length, 65536, is one past what 16 bits can count, where a length would wrap to
        // 0.
        for (const auto& [length, kept] : kValues) {
            SCOPED_TRACE(length);
            // The earlier value shows that a refused write changes nothing.
            ASSERT_TRUE(qzWriteResource("test", "long", "before", file));
            const qzString value('v', length);
            EXPECT_EQ(qzWriteResource("test", "long", value, file), kept);
            char* text = nullptr;
            ASSERT_TRUE(qzGetResource("test", "long", &text, file));
            EXPECT_TRUE(qzString(text) == (kept ? value : qzString("before")));
            delete[] text;
        }

        // Names as well, whether written or looked for.
        const qzString longName('n', kLongest + 1);
        EXPECT_TRUE(qzWriteResource("test", qzString('n', kLongest), 1, file));
        long number = 0;
        EXPECT_TRUE(qzGetResource("test", qzString('n', kLongest), &number, file) && number == 1);
        // One character too many is refused in either name, the entry's first and then the
        // section's.
        for (const auto& [section, entry] :
             {std::pair(qzString("test"), longName), std::pair(longName, qzString("long"))}) {
            EXPECT_FALSE(qzWriteResource(section, entry, 2, file));
            EXPECT_FALSE(qzGetResource(section, entry, &number, file));
        }
        ::WritePrivateProfileStringA("test", nullptr, nullptr,
                                     path.empty() ? "win.ini" : path.c_str());
    }
}

TEST(Utils, IniNumbersThatAreNoNumbersAreNotFound) {
    const TempFolder folder;
    const qzString file = folder.Path("numbers.ini").c_str();
    // A leading number counts and what follows is dropped, so "1e3" is 1 as a whole number but
    // 1000 as a real one. "99999999999" overflows a 32-bit long, yet a float can hold it, roughly.
    // A 7 marks a variable left alone.
    const struct {
        const char* text;
        bool found;
        long whole;
        float real;
    } kStored[] = {{"30 ; seconds", true, 30, 30}, {"-2.5", true, -2, -2.5f},
                   {"abc", false, 7, 7},           {"99999999999", false, 7, 1e11f},
                   {"1e3", true, 1, 1000},         {"  4", true, 4, 4}};
    for (const auto& stored : kStored) {
        SCOPED_TRACE(stored.text);
        ::WritePrivateProfileStringA("n", "k", stored.text, file.c_str());
        long whole = 7;
        int small = 7;
        float real = 7;
        EXPECT_EQ(qzGetResource("n", "k", &whole, file), stored.found);
        EXPECT_EQ(qzGetResource("n", "k", &small, file), stored.found);
        // The found column speaks for whole numbers; a real other than the 7 it started with must
        // have been found as well.
        EXPECT_EQ(qzGetResource("n", "k", &real, file), stored.found || stored.real != 7);
        EXPECT_EQ(whole, stored.whole);
        EXPECT_EQ(small, stored.whole);
        EXPECT_EQ(real, stored.real);
    }
}

TEST(Utils, IniTextKeepsItsBlanksAndQuotes) {
    // Windows trims the blanks at both ends of a value that it reads and a pair of quotes around
    // it; such values come back whole, as the .ini settings class keeps them.
    const TempFolder folder;
    for (const std::string& path : {folder.Path("values.ini"), std::string()}) {
        const qzString file = path.c_str();
        SCOPED_TRACE(path);
        for (const char* value : {" - ", " lead", "trail ", "\"C:\\Program Files\\App\"",
                                  "'single'", "a \"quoted\" word", "\"", "'"}) {
            SCOPED_TRACE(value);
            ASSERT_TRUE(qzWriteResource("test", "kept", value, file));
            char* text = nullptr;
            ASSERT_TRUE(qzGetResource("test", "kept", &text, file));
            EXPECT_STREQ(text, value);
            delete[] text;
        }
        ::WritePrivateProfileStringA("test", nullptr, nullptr,
                                     path.empty() ? "win.ini" : path.c_str());
    }
}

TEST(Utils, IniTextThatWouldStartLinesOfItsOwnIsRefused) {
    const TempFolder folder;
    const std::string path = folder.Path("values.ini");
    // A line break in any of the three parts would start a new line. "key=1" would be stored as
    // key=1=x and read back as key with the value 1=x. Blanks or control characters before a
    // bracket must not let an entry pass for a section.
    const struct {
        const char* section;
        const char* entry;
        const char* value;
    } kWrites[] = {
        {"refused", "entry", "1\r\n[evil]\r\nkey=1"},
        {"refused", "entry\n[evil]\nkey", "1"},
        {"refused]\n[evil", "key", "1"},
        {"refused", "key=1", "x"},
        {"refused", " [evil]", "1"},
        {"refused", "\v[evil]", "1"},
        {"refused", "\f\x1a [evil]", "1"},
    };
    for (const auto& write : kWrites) {
        SCOPED_TRACE(write.entry);
        EXPECT_FALSE(qzWriteResource(write.section, write.entry, write.value, path.c_str()));
        EXPECT_FALSE(qzWriteResource(write.section, write.entry, write.value));
    }

    char sections[4096] = "";
    EXPECT_EQ(::GetPrivateProfileSectionNamesA(sections, sizeof sections, path.c_str()), 0u);
    // A bare file name stands for the one in the Windows folder, WIN.INI itself here.
    const DWORD length = ::GetPrivateProfileSectionNamesA(sections, sizeof sections, "win.ini");
    // The names lie one behind the other, each ended by a zero, with an empty one after the last.
    for (const char* name = sections; name < sections + length && *name; name += strlen(name) + 1)
        EXPECT_STRNE(name, "evil");
    EXPECT_EQ(::GetProfileStringA("evil", "key", "", sections, sizeof sections), 0u);
    EXPECT_EQ(::GetProfileStringA("refused", "key", "", sections, sizeof sections), 0u);
    for (const char* section : {"refused", "evil"})
        ::WriteProfileStringA(section, nullptr, nullptr);
}

TEST(Utils, NamesAndMachine) {
    EXPECT_EQ(qzGetUserName(), qzGetUserId());
    qzWriteResource("Quazelkit", "UserName", "Ada Lovelace");
    EXPECT_EQ(qzGetUserName(), "Ada Lovelace");
    ::WriteProfileStringA("Quazelkit", nullptr, nullptr);

    // There is no zero among these, so the call must end the text itself; size 4 leaves room for
    // three characters.
    char small[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(qzGetEmailAddress(small, sizeof small));
    EXPECT_EQ(small, (qzGetUserId() + '@' + qzGetFullHostName()).Left(3));

    // Holds only while QZPREFIX is not set in the environment.
    EXPECT_EQ(qzGetDataDir(), "\\share\\qz\\2.4");
    // The %s must come through as plain text and not be taken for a format.
    qzSetEnv("QZPREFIX", "C:\\100%s");
    EXPECT_EQ(qzGetDataDir(), "C:\\100%s\\share\\qz\\2.4");
    qzSetEnv("QZPREFIX", nullptr);

    int major = 0, minor = 0;
    EXPECT_EQ(qzGetOsVersion(&major, &minor), qzOS_WINDOWS_NT);
    EXPECT_TRUE(
        qzGetOsDescription().Matches(qzString::Format("Windows NT %d.%d (build *)", major, minor)));

    qzLongLong total, free;
    ASSERT_TRUE(qzGetDiskSpace("C:\\", &total, &free));
    EXPECT_TRUE(free > 0 && free <= total);
    EXPECT_FALSE(qzGetDiskSpace(""));
    EXPECT_FALSE(qzGetDiskSpace("Q:\\nowhere"));
}

int WINAPI GetQualifiedName(char* name, int size) {
    ::lstrcpynA(name, "desk.example.org", size);
    return 0;
}

TEST(Utils, HostNameThatHoldsItsDomainIsTheFullName) {
    // A host name with dots already holds its domain, so nothing may be added to it.
    const ImportHook hook("qz24core.dll", "gethostname", GetQualifiedName);
    EXPECT_EQ(qzGetFullHostName(), "desk.example.org");
}

TEST(Joystick, AbsentDeviceIsReportedAsAbsent) {
    // A real joystick would upset the checks below, which want zeros from a device that is not
    // there.
    if (JOYINFO state; ::joyGetPos(JOYSTICKID1, &state) == JOYERR_NOERROR)
        GTEST_SKIP() << "a joystick is plugged in";
    const qzJoystick joystick(3);
    EXPECT_EQ(qzJoystick::GetNumberJoysticks(), 0);
    EXPECT_FALSE(joystick.IsOk());
    EXPECT_EQ(joystick.GetPosition(), qzPoint(0, 0));
    EXPECT_EQ(joystick.GetButtonState(), 0);
    EXPECT_EQ(joystick.GetNumberButtons(), 0);
    EXPECT_FALSE(joystick.HasZ());
}

std::string Field(unsigned value, int width) {
    // Takes the first bytes as they lie in memory, lowest first: Field(8000, 4) is 40 1F 00 00.
    // The explicit length keeps the zero bytes; width may be at most 4.
    return std::string(reinterpret_cast<const char*>(&value), width);
}

/// 8-bit mono silence whose data chunk claims `claimed` bytes.
std::string Sound(unsigned samples, unsigned claimed) {
    // 36 bytes come before the samples and 8 more before contents, so Sound(800, 800) is 844 bytes
    // long and states 836 as its size.
    const std::string contents = "WAVEfmt " + Field(16, 4) + Field(WAVE_FORMAT_PCM, 2) +
                                 Field(1, 2) + Field(8000, 4) + Field(8000, 4) + Field(1, 2) +
                                 Field(8, 2) + "data" + Field(claimed, 4) +
                                 std::string(samples, '\x80');
    return "RIFF" + Field(contents.size(), 4) + contents;
}

/// The sound with a chunk of that kind made into one of no known kind.
std::string Without(std::string sound, const char* chunk) {
    // The chunk must occur in the sound: with no match, replace throws.
    return sound.replace(sound.find(chunk), 4, "junk");
}

bool Create(qzWave& wave, const std::string& bytes) {
    return wave.Create(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()));
}

TEST(Wave, PlaysFromFileAndMemoryAndMayBeFreedWhileLooping) {
    const TempFolder folder;
    // 801 samples are an odd length, and no padding byte follows them.
    qzWave wave(folder.Write("short.wav", Sound(801, 801)).c_str());
    EXPECT_TRUE(wave.Play(false));
    for (int round = 0; round < 3; ++round) {
        // The string is gone before Play runs, so the wave cannot lean on the caller's bytes. From
        // the second round on, it replaces a sound that was set to loop.
        ASSERT_TRUE(Create(wave, Sound(800, 800)));
        EXPECT_TRUE(wave.Play(false, true));
    }
    EXPECT_TRUE(wave.Free());
    EXPECT_FALSE(wave.Free());
    EXPECT_FALSE(wave.Play());

    // Programs that record as they go may write the size of the whole file too large, and
    // Windows plays the file all the same.
    for (const unsigned claimedSize : {0x7FFFFFFFu, 5000u}) {
        // Bytes 4 to 7 hold the size of what follows them, 836 when right.
        const std::string streamed = Sound(800, 800).replace(4, 4, Field(claimedSize, 4));
        ASSERT_TRUE(Create(wave, streamed)) << claimedSize;
        EXPECT_TRUE(wave.Play(false)) << claimedSize;
    }
}

TEST(Wave, RefusesWhatIsMissingOrCutShort) {
    qzWave wave;
    // The claims are one byte too many and 0xFFFFFFFF, which would wrap in a 32-bit sum with an
    // offset. The cut at 500 falls among the samples.
    for (const std::string& bad :
         {Sound(800, 801), Sound(800, 0xFFFFFFFF), Sound(800, 800).substr(0, 500),
          std::string("RIFF"), Without(Sound(8, 8), "fmt "), Without(Sound(8, 8), "data")}) {
        // A good sound goes in first, so IsOk shows that a failed Create does not leave it behind.
        ASSERT_TRUE(Create(wave, Sound(8, 8)));
        EXPECT_FALSE(Create(wave, bad));
        EXPECT_FALSE(wave.IsOk());
    }
    EXPECT_FALSE(wave.Create(-1, reinterpret_cast<const unsigned char*>("x")));
    EXPECT_FALSE(wave.Create("nothing", true));
    LogCapture log;
    EXPECT_FALSE(wave.Create("nothing.wav"));
    EXPECT_TRUE(log.Contains("can't open file 'nothing.wav'"));
}

} // namespace
