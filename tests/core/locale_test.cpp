/*
 * Builds message catalogues with msgfmt, writes them to a temporary folder and checks what
 * qzLocale loads, translates or refuses. The usual path is Compile() or OpenAs(), a Write() below
 * the folder that LC_PATH names, Init() or AddCatalog(), then a lookup; for damaged input the
 * compiled bytes are patched in between. Refusals are read from the captured log. The current
 * locale, the thread's locale and that of the run-time library outlive a test, so each qzLocale
 * has to be gone before the fixture's destructor checks and restores them.
 */
#include <qz/core/locale.h>

#include <qz/win32.h>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "support/host.h"
#include "support/log_capture.h"
#include "text_helpers.h"

using namespace qz::test;

namespace {

// The entry with the empty msgid is the catalogue's header, whose charset a converting locale goes
// by. The umlaut is the one character outside ASCII, so it alone shows whether a conversion took
// place.
constexpr char kMessages[] = R"(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=n != 1;\n"

msgid "Open"
msgstr "Öffnen"

msgid "file"
msgid_plural "files"
msgstr[0] "Datei"
msgstr[1] "Dateien"
)";

/// Catalogues are looked for below a folder of the test's own.
class Locale : public testing::Test {
protected:
    Locale() { _putenv_s("LC_PATH", m_folder.Path().c_str()); }
    ~Locale() override {
        _putenv_s("LC_PATH", "");
        ::SetThreadLocale(m_threadLocale);
        // The test body's locales are destroyed by now, so none may still be current and the
        // run-time library must be back at "C". With a null name setlocale() only asks.
        EXPECT_EQ(qzGetLocale(), nullptr);
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    }

    /// The bytes that msgfmt makes of the messages.
    std::string Compile(const std::string& messages, const std::string& byteOrder = "little") {
        m_folder.Write("in.po", messages);
        // Each call overwrites the same two files, so the result is read back at once and handed
        // over as bytes.
        const HostResult result =
            RunOnHost("msgfmt --endianness=" + byteOrder + " -o out in.po", m_folder.Path());
        EXPECT_EQ(result.status, 0) << result.errors;
        return m_folder.Read("out");
    }

    std::string OpenAs(const std::string& translation) {
        return Compile("msgid \"Open\"\nmsgstr \"" + translation + "\"\n");
    }

    const TempFolder m_folder;
    const LCID m_threadLocale = ::GetThreadLocale();
    LogCapture m_log;
};

} // namespace

TEST_F(Locale, CataloguesOfBothByteOrdersTranslate) {
    for (const char* byteOrder : {"little", "big"}) {
        m_folder.Write("de\\qzstd.mo", Compile(kMessages, byteOrder));
        for (const bool convert : {false, true}) {
            qzLocale locale;
            ASSERT_TRUE(locale.Init("German", "de", "C", true, convert));
            // Octal 326 is 0xD6, the umlaut in code page 1252; unconverted, the two UTF-8 bytes
            // come through as they are.
            EXPECT_STREQ(qzTranslate("Open"), convert ? "\326ffnen" : "Öffnen");
            EXPECT_STREQ(qzTranslate("file"), "Datei");
            EXPECT_STREQ(qzTranslate(""), "");
            const char* const unknown = "open";
            // An unknown text comes back as the very pointer passed in, not as a copy. The lookup
            // minds case: "open" is not "Open".
            EXPECT_EQ(qzTranslate(unknown), unknown);
        }
    }
    EXPECT_STREQ(qzTranslate("Open"), "Open");
}

TEST_F(Locale, ATranslationThatCannotBeConvertedIsLeftOut) {
    std::string bytes = Compile(kMessages);
    // This overwrites the second byte of the umlaut, 0x96 after 0xC3, which leaves a sequence that
    // is not valid UTF-8. The length stays the same, so the catalogue's offsets still hold and
    // just this one entry is dropped.
    bytes[bytes.find("ffnen") - 1] = '?';
    m_folder.Write("qzstd.mo", bytes);
    qzLocale locale;
    ASSERT_TRUE(locale.Init("German", "de", "C", true, true));
    EXPECT_STREQ(qzTranslate("Open"), "Open");
    EXPECT_STREQ(qzTranslate("file"), "Datei");
}

TEST_F(Locale, ATranslationMustAskForTheArgumentsOfItsSource) {
    struct Entry {
        const char* source;
        const char* translation;
        bool kept;
    };
    // A translation is kept if it takes the same arguments in the same order. Flags, width and
    // precision may differ, and %f and %e both take a double; %% takes nothing. A star takes an
    // int of its own, so "%*d" asks for two arguments and "%d" for one. Formatted with the
    // source's arguments, a refused translation would read one that is missing or of another type.
    const Entry entries[] = {
        {"%s of %d", "%s von %d", true},
        {"%d%%", "%d %%", true},
        {"%-5.2f", "%.1e", true},
        {"%*s|%I64d", "%*s: %I64d", true},
        {"%s", "%s %s", false},
        {"%ld", "%s", false},
        {"Done", "Fertig %n", false},
        {"%s!", "%d!", false},
        {"%*d", "%d", false},
        {"%c", "%p", false},
    };
    std::string messages;
    for (const Entry& entry : entries)
        messages +=
            std::string("msgid \"") + entry.source + "\"\nmsgstr \"" + entry.translation + "\"\n\n";
    m_folder.Write("qzstd.mo", Compile(messages));

    qzLocale locale;
    ASSERT_TRUE(locale.Init("German", "de", "C"));
    for (const Entry& entry : entries)
        EXPECT_STREQ(qzTranslate(entry.source), entry.kept ? entry.translation : entry.source);

    // What counts is the text after conversion, which turns a full-width percent sign into '%'.
    const std::string fullWidthPercent = "\xEF\xBC\x85";
    m_folder.Write("qzstd.mo", Compile(std::string(kMessages) + "msgid \"Close\"\nmsgstr \"" +
                                       fullWidthPercent + "s\"\nmsgid \"%d\"\nmsgstr \"" +
                                       fullWidthPercent + "d\"\n"));
    qzLocale converting;
    ASSERT_TRUE(converting.Init("German", "de", "C", true, true));
    // Converted, the translation reads "%s" and asks for an argument that "Close" never comes
    // with, so the source stands. Checked before conversion it would have passed, having no '%' in
    // it yet.
    EXPECT_STREQ(qzTranslate("Close"), "Close");
    const char* const number = "%d";
    EXPECT_STREQ(qzTranslate(number), "%d");
    EXPECT_NE(qzTranslate(number), number); // a translation that asks for the same is kept
}

TEST_F(Locale, AnEmptyTranslationStandsWhateverItsSourceAsksFor) {
    // msgfmt leaves untranslated entries out, so the translations are emptied afterwards.
    std::string bytes = Compile("msgid \"Open\"\nmsgstr \"@\"\n\n"
                                "msgid \"%d of %s\"\nmsgstr \"#\"\n");
    // A null over the only character empties the text in place, while the length recorded in the
    // catalogue still says 1.
    for (const char mark : {'@', '#'})
        bytes[bytes.find(mark)] = '\0';
    m_folder.Write("qzstd.mo", bytes);
    for (const bool convert : {false, true}) {
        qzLocale locale;
        ASSERT_TRUE(locale.Init("German", "de", "C", true, convert));
        EXPECT_STREQ(qzTranslate("Open"), "");
        EXPECT_STREQ(qzTranslate("%d of %s"), "");
    }
}

TEST_F(Locale, DamagedCataloguesAreRefused) {
    const std::string good = Compile(kMessages);
    // The bytes read as 0xFFFFFFFC in little-endian order, so a sum in 32 bits wraps: adding 8
    // gives 4, which would pass a plain comparison with the file's size. The offsets patched below
    // are the magic number (0), the entry count (8), the two table positions (12 and 16) and the
    // position of the first source text (32).
    const auto patched = [&](size_t offset) {
        return std::string(good).replace(offset, 4, "\xFC\xFF\xFF\xFF");
    };
    // Eight bytes of magic number and revision plus 20 zeros make a bare header of 28 bytes with
    // no entries. It is refused as it stands and accepted below with one more byte.
    const std::string noEntries = good.substr(0, 8) + std::string(20, '\0');
    const std::string damaged[] = {
        "",          noEntries,   patched(0),  patched(8),
        patched(12), patched(16), patched(32), good.substr(0, good.find("Datei") + 3)};
    qzLocale locale;
    locale.Init("German", "de", "C", false);
    for (const std::string& bytes : damaged) {
        m_log.Clear();
        const std::string path = m_folder.Write("app.mo", bytes);
        EXPECT_FALSE(locale.AddCatalog("app"));
        EXPECT_EQ(m_log.Text(), "'" + path + "' is not a valid message catalog.");
    }
    m_folder.Write("app.mo", noEntries + '\0');
    EXPECT_TRUE(locale.AddCatalog("app"));
}

TEST_F(Locale, TheSearchGoesFromTheCountryToTheBareLanguage) {
    qzLocale::AddCatalogLookupPathPrefix(m_folder.Path("added").c_str());
    qzLocale locale;
    locale.Init("Swiss", "de_CH", "C", false);
    EXPECT_FALSE(locale.AddCatalog("app"));
    EXPECT_TRUE(m_log.IsEmpty());

    // Each catalogue is put in a better place than those before it.
    std::string bytes = OpenAs("#");
    const size_t mark = bytes.rfind('#');
    for (const std::string place : {"de\\", "de\\LC_MESSAGES\\", "added\\de\\", "", "de_CH\\",
                                    "de_CH\\LC_MESSAGES\\", "added\\"}) {
        // Each round writes the next character, '$' first and '*' last, so the translation tells
        // which file was read. Finding an older character would mean that the search stopped at a
        // worse place.
        const std::string translation(1, ++bytes[mark]);
        m_folder.Write(place + "app.mo", bytes);
        ASSERT_TRUE(locale.AddCatalog("app.cat"));
        EXPECT_EQ(qzTranslate("Open"), translation) << place;
    }
}

TEST_F(Locale, ADomainAsksOnlyItsOwnCatalogue) {
    m_folder.Write("old.mo", Compile(kMessages));
    m_folder.Write("new.mo", OpenAs("Auf"));
    qzLocale locale;
    locale.Init("German", "de", "C", false);
    ASSERT_TRUE(locale.AddCatalog("old") && locale.AddCatalog("new") && locale.IsLoaded("NEW"));
    EXPECT_STREQ(locale.GetString("Open"), "Auf");
    EXPECT_STREQ(locale.GetString("Open", "old"), "Öffnen");
    // Without a domain the catalogue added last is asked first, and the older one answers what it
    // lacks. With a domain there is no such fallback: the source comes back.
    EXPECT_STREQ(locale.GetString("file"), "Datei");
    EXPECT_STREQ(locale.GetString("file", "new"), "file");
    EXPECT_STREQ(locale.GetString("file", "absent"), "file");
}

TEST_F(Locale, DomainsWithDotsLoadUnderTheirWholeName) {
    m_folder.Write("gstreamer-1.0.mo", OpenAs("Auf"));
    m_folder.Write("app.mo", Compile(kMessages));
    qzLocale locale;
    locale.Init("German", "de", "C", false);
    // The ".0" must not be cut off as if it were a file extension. "app.mo" below does find the
    // file app.mo, yet stays known under the name it was added with.
    ASSERT_TRUE(locale.AddCatalog("gstreamer-1.0") && locale.IsLoaded("gstreamer-1.0"));
    EXPECT_STREQ(locale.GetString("Open", "gstreamer-1.0"), "Auf");
    ASSERT_TRUE(locale.AddCatalog("app.mo"));
    // The literal is split because a hex escape takes in all hex digits that follow, here the two
    // f's.
    EXPECT_STREQ(locale.GetString("Open", "app.mo"), "\xC3\x96"
                                                     "ffnen");
}

TEST_F(Locale, ACatalogueInASetNothingReadsIsRefusedWithoutAQuestion) {
    m_folder.Write("app.mo", Compile("msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                     "charset=x-no-such-set\\n\"\n\n" +
                                     std::string("msgid \"Open\"\nmsgstr \"Auf\"\n")));
    qzLocale converting;
    converting.Init("German", "de", "C", false, true);
    EXPECT_FALSE(converting.AddCatalog("app"));
    EXPECT_EQ(m_log.Text(), "Message catalog in the unknown character set 'x-no-such-set'.");
    // Taken byte for byte, the set matters not.
    qzLocale plain;
    plain.Init("German", "de", "C", false);
    EXPECT_TRUE(plain.AddCatalog("app"));
    EXPECT_STREQ(plain.GetString("Open"), "Auf");
}

TEST_F(Locale, ALanguageSetsTheThreadAndTheRunTimeLibrary) {
    qzLocale locale;
    ASSERT_TRUE(locale.Init(qzLANGUAGE_GERMAN_SWISS, 0));
    // Sublanguage 2 shifted left by 10 bits, plus primary language 7: 0x0800 + 0x07.
    EXPECT_EQ(::GetThreadLocale(), 0x0807u);
    EXPECT_EQ(Text(locale.GetSysName()), "German_Switzerland.1252");
    EXPECT_EQ(Text(locale.GetCanonicalName()), "de_CH");
    EXPECT_EQ(locale.GetLanguage(), 92);
}

TEST_F(Locale, TheDefaultLanguageLeavesTheThreadAlone) {
    constexpr LCID kFrench = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
    ::SetThreadLocale(kFrench);
    // Lying in the folder itself and not below a language's name, the catalogue is found whatever
    // language the system has.
    m_folder.Write("qzstd.mo", OpenAs("Auf"));
    qzLocale locale;
    ASSERT_TRUE(locale.Init());
    EXPECT_EQ(locale.GetLanguage(), qzLocale::GetSystemLanguage());
    EXPECT_EQ(::GetThreadLocale(), kFrench);
    EXPECT_NE(Text(locale.GetSysName()), "C");
    EXPECT_STREQ(qzTranslate("Open"), "Auf");
}

TEST_F(Locale, FailuresAreReportedInTheirOwnWords) {
    qzLocale locale;
    // The unknown language fails without a word, so the log starts with the line for 999. None of
    // the failures may leave a locale current.
    EXPECT_FALSE(locale.Init(qzLANGUAGE_UNKNOWN) || locale.Init(999) || qzGetLocale());
    EXPECT_TRUE(locale.Init(qzLANGUAGE_ESPERANTO, 0));
    EXPECT_TRUE(locale.Init("Odd", "", "Klingon", false));
    // With no short name given, the first two letters of "Klingon" in lower case stand in. A
    // locale that cannot be set is logged, but Init() still returns true.
    EXPECT_EQ(Text(locale.GetCanonicalName()), "kl");
    EXPECT_EQ(m_log.Text(), "Unknown language 999.\n"
                            "Locale 'Esperanto' not supported by OS.\n"
                            "locale 'Klingon' can not be set.");
}

TEST_F(Locale, ADestroyedLocaleNeverBecomesCurrentAgain) {
    std::unique_ptr<qzLocale> locales[3];
    for (auto& locale : locales) {
        locale = std::make_unique<qzLocale>();
        locale->Init("Plain", "C", nullptr, false);
    }
    qzLocale();
    EXPECT_EQ(qzGetLocale(), locales[2].get());
    // The middle locale goes first, so the last one must then fall back to the first and not to
    // the one already destroyed.
    locales[1].reset();
    locales[2].reset();
    EXPECT_EQ(qzGetLocale(), locales[0].get());
}

TEST_F(Locale, TheDatabaseKnowsTheSystemAndTakesNewRows) {
    const qzLanguageInfo* const system = qzLocale::GetLanguageInfo(qzLocale::GetSystemLanguage());
    ASSERT_TRUE(system);
    EXPECT_EQ(MAKELANGID(system->winLanguage, system->winSublanguage), ::GetUserDefaultLangID());
    EXPECT_EQ(qzLocale::GetSystemEncoding(), qzFONTENCODING_CP1252);
    EXPECT_EQ(Text(qzLocale::GetLanguageInfo(229)->description), "Zulu");

    EXPECT_EQ(qzLocale::GetLanguageInfo(qzLANGUAGE_USER_DEFINED), nullptr);
    qzLocale::AddLanguage({qzLANGUAGE_USER_DEFINED, "tlh", 0, 0, "Klingon"});
    EXPECT_EQ(Text(qzLocale::GetLanguageInfo(230)->canonicalName), "tlh");
    qzLocale::DestroyLanguagesDB();
}

// Entries that all name one long text would make a small file cost as much as its entries times
// the text: the texts of a catalogue lie in it side by side.
TEST_F(Locale, ACatalogueWhoseEntriesShareALongTextIsRefused) {
    // The tables take 8 x 20000 = 160000 bytes and the text starts at 160028, so the file has
    // about 260 KB but names 20000 x 100000 bytes, 2 GB in all. Each entry by itself lies within
    // the file and ends in a null, so checking entries one at a time would not refuse it.
    constexpr qzUint32 kEntries = 20000, kTextBytes = 100000, kTable = 28;
    const qzUint32 text = kTable + 8 * kEntries;
    const auto field = [](qzUint32 value) {
        return std::string(reinterpret_cast<char*>(&value), 4);
    };
    std::string bytes = field(0x950412DE) + field(0) + field(kEntries) + field(kTable) +
                        field(kTable) + field(0) + field(0);
    for (qzUint32 i = 0; i < kEntries; ++i)
        bytes += field(kTextBytes) + field(text);
    bytes += std::string(kTextBytes, 'x') + '\0';
    qzLocale locale;
    locale.Init("German", "de", "C", false);
    const std::string path = m_folder.Write("app.mo", bytes);
    EXPECT_FALSE(locale.AddCatalog("app"));
    EXPECT_EQ(m_log.Text(), "'" + path + "' is not a valid message catalog.");
}
