/*
 * Drives an INI-file store through its public calls and compares the exact text that lands on
 * disk, so section names, key order and line ends are all pinned down. The fixture gives each test
 * its own folder, with the store bound to a file in it; a test writes, flushes through one helper
 * and reads the file back. The first part of a path names the section, deeper parts join the key
 * with underscores, and keys at the root go to section "_".
 */
#include <qz/system/ini_config.h>

#include "support/files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qz::test;

namespace {

class IniConfig : public testing::Test {
protected:
    // Flushing first makes the comparison see what reached the disk. ASSERT macros can't be used
    // here, since the function returns a value.
    std::string Saved() {
        EXPECT_TRUE(m_store.Flush());
        return m_folder.Read("test.ini");
    }

    // Must stay before the store, whose initializer asks it for a path and which is destroyed
    // first.
    TempFolder m_folder;
    qzIniConfig m_store{"App", "QzIniVendor", m_folder.Path("test.ini").c_str()};
};

} // namespace

TEST_F(IniConfig, DeeperGroupsBecomePrefixesOfTheKey) {
    EXPECT_STREQ(m_store.GetPath(), "/");
    m_store.Write("top", 1);
    m_store.SetPath("a/b/c");
    m_store.Write("k", "v");
    // One level above /a/b/c is /a/b, so this becomes key b_j in section [a].
    m_store.Write("../j", 2);
    EXPECT_STREQ(m_store.GetPath(), "/a/b/c");
    // The root's section keeps its name when a deeper group follows, or a key with a path would
    // leave the store in section "b".
    m_store.SetPath("/_/b");
    m_store.Write("c/k", 3);
    EXPECT_STREQ(m_store.GetPath(), "/_/b");
    EXPECT_EQ(Saved(), "[_]\r\ntop=1\r\nb_c_k=3\r\n[a]\r\nb_c_k=v\r\nb_j=2\r\n");
}

TEST_F(IniConfig, ReadsEveryNumberAndEveryLength) {
    long read = 0;
    EXPECT_FALSE(m_store.Read("n", &read));
    for (const long number : {17L, 28L, -5L}) {
        m_store.Write("n", number);
        EXPECT_TRUE(m_store.Read("n", &read) && read == number) << number;
    }
    // As a person or another program may have written them: Windows takes the digits at the start,
    // in the base a prefix names, and leaves what follows them; no digit, or a number too big for a
    // long, gives the default.
    const struct {
        const char* text;
        bool found;
        long number;
    } kWritten[] = {
        {"30 ; seconds", true, 30},
        {"12abc", true, 12},
        {"+7", true, 7},
        {"010", true, 10},
        {"0x1F", true, 31},
        {"-0x10", true, -16},
        {"0o17", true, 15},
        {"0b101", true, 5},
        {"0xFFFFFFFF", true, -1},
        {"-2147483648", true, LONG_MIN},
        {"abc", false, 5},
        {"-", false, 5},
        {"0x", true, 0},
        {"0X1F", true, 0},
        {"99999999999", false, 5},
        {"x12", false, 5},
        {"2147483648", false, 5},
        {"0x100000000", false, 5},
    };
    for (const auto& written : kWritten) {
        m_store.Write("n", written.text);
        // Reset so that a number left by the row before can't pass; when nothing is found the read
        // must still store the default, 5. The row 0b101 also yields 5, and the returned flag
        // tells the two apart.
        read = 0;
        EXPECT_EQ(m_store.Read("n", &read, 5L), written.found) << written.text;
        EXPECT_EQ(read, written.number) << written.text;
    }
    // With its terminator, a text of 1023 characters just fills a buffer of 1024, so the lengths
    // lie on both sides of that. An empty value counts as not found.
    for (const unsigned length : {0, 1022, 1023, 1024, 5000}) {
        m_store.Write("s", qzString('x', length));
        qzString text;
        EXPECT_EQ(m_store.Read("s", &text), length > 0);
        EXPECT_EQ(text.Length(), length);
    }
}

TEST_F(IniConfig, RefusesWhatWouldReadAsOtherKeysOrSections) {
    EXPECT_FALSE(m_store.Write("k", "v\r\n[evil]"));
    EXPECT_FALSE(m_store.Write("k\nj", 1));
    EXPECT_FALSE(m_store.Write("a\nb/k", 1));
    EXPECT_FALSE(m_store.Write("k=evil", 1));
    EXPECT_FALSE(m_store.Write("a/b=c/k", 1));
    EXPECT_FALSE(m_store.Write(" [evil]", 1));
    EXPECT_FALSE(m_store.Write("\v\f[evil]", 1));
    EXPECT_EQ(Saved(), "");

    // Windows trims the names of keys and sections.
    for (const char* key : {"k2", "t3", "g/k", "a/b_k"})
        EXPECT_TRUE(m_store.Write(key, key));
    // Once trimmed, each of these would name a key stored above: "a/ b/k" becomes " b_k" in [a],
    // which Windows takes for b_k. Writing, reading and deleting must all refuse, or they would
    // touch that neighbour.
    for (const char* key : {" k2", "t3 ", "\tk2", " g/k", "g /k", "g\t/k", "a/ b/k", "a/b/k "}) {
        EXPECT_FALSE(m_store.Write(key, "other")) << key;
        EXPECT_STREQ(m_store.Read(key, "none"), "none") << key;
        EXPECT_FALSE(m_store.DeleteEntry(key)) << key;
    }
    EXPECT_FALSE(m_store.DeleteGroup(" g"));
    EXPECT_TRUE(m_store.Write("a/b /k", 1));
    EXPECT_EQ(Saved(), "[_]\r\nk2=k2\r\nt3=t3\r\n[g]\r\nk=g/k\r\n[a]\r\nb_k=a/b_k\r\nb _k=1\r\n");
}

TEST_F(IniConfig, KeepsWhatTheProfileCallTakesWholeAndRefusesTheRest) {
    constexpr unsigned kLongest = qzIniConfig::kLongestText;
    m_store.Write("k", "before");
    // With a leading blank the two added quotes count too: 1 + (kLongest - 3) + 2 is exactly
    // kLongest, and one more x is too many.
    const struct {
        qzString value;
        bool kept;
    } kValues[] = {
        {qzString('x', kLongest), true},
        {' ' + qzString('x', kLongest - 3), true}, // kept between quotes
        {qzString('x', kLongest + 1), false},
        {' ' + qzString('x', kLongest - 2), false},
        {qzString('x', 65535), false},
        {qzString('x', 65536), false},
        {qzString('x', 100000), false},
    };
    for (const auto& [value, kept] : kValues) {
        SCOPED_TRACE(value.Length());
        m_store.Write("k", "before");
        EXPECT_EQ(m_store.Write("k", value), kept);
        EXPECT_STREQ(m_store.Read("k", ""), kept ? value : qzString("before"));
    }

    // Names too: the key with its group's prefix, and the group.
    const qzString longKey('k', kLongest + 1);
    const qzString longGroup('g', kLongest + 1);
    // In the second key the prefix "h_" adds two characters to kLongest - 1, which makes one too
    // many.
    for (const qzString& key : {longKey, "g/h/" + qzString('k', kLongest - 1), longGroup + "/k"}) {
        EXPECT_FALSE(m_store.Write(key, 1));
        EXPECT_STREQ(m_store.Read(key, "none"), "none");
        long number = 0;
        EXPECT_FALSE(m_store.Read(key, &number));
    }
    m_store.SetPath(longGroup);
    EXPECT_TRUE(m_store.IsEmpty());
    m_store.SetPath("/");

    long number = 0;
    EXPECT_TRUE(m_store.Write(qzString('k', kLongest), 7));
    EXPECT_TRUE(m_store.Read(qzString('k', kLongest), &number) && number == 7);
}

TEST_F(IniConfig, ValuesKeepTheBlanksAndQuotesAroundThem) {
    // Windows trims what it reads and drops one pair of quotes around it.
    for (const char* value :
         {" v ", "\tv", "v\x1a", "\"q\"", "'q'", "\"a\" \"b\"", "\"", "'", "a\"b", "it's"}) {
        EXPECT_TRUE(m_store.Write("g/k", value));
        EXPECT_STREQ(m_store.Read("g/k", ""), value);
    }
    m_store.Write("g/k", "plain");
    m_store.Write("g/j", " ");
    EXPECT_EQ(Saved(), "[g]\r\nk=plain\r\nj=\" \"\r\n");
}

TEST_F(IniConfig, DeletesOnlyWhatWasNamed) {
    for (const char* key : {"a/b/k", "b/k", "c/k"})
        m_store.Write(key, 1);
    // The group a/b is no section, just the prefix b_ inside [a], so this call deletes nothing and
    // a/b/k is still there for its own. Section [a] then goes with its last key.
    EXPECT_FALSE(m_store.DeleteGroup("a/b"));
    EXPECT_TRUE(m_store.DeleteGroup("c"));
    EXPECT_TRUE(m_store.DeleteEntry("a/b/k"));
    EXPECT_EQ(Saved(), "[b]\r\nk=1\r\n");
}

TEST_F(IniConfig, FallsBackOnWinIniAndDeleteAllDeletesOnlyTheFile) {
    ::WriteProfileStringA("QzIniVendor", "QzIniVendor_g_k", "shared");
    // In WIN.INI the section is the vendor's name and the key is the whole path, with its slashes
    // turned into underscores.
    EXPECT_STREQ(m_store.Read("QzIniVendor/g/k"), "shared");

    // WIN.INI belongs to every program, and this store never writes there.
    m_store.Write("k", 1);
    EXPECT_TRUE(m_store.DeleteAll());
    EXPECT_FALSE(PathExists(m_folder.Path("test.ini")));
    EXPECT_STREQ(m_store.Read("k", "gone"), "gone");
    EXPECT_STREQ(m_store.Read("QzIniVendor/g/k"), "shared");
    ::WriteProfileStringA("QzIniVendor", nullptr, nullptr);

    const LogCapture log;
    // Without a file name the store uses the application's name plus .ini; that file doesn't
    // exist, so deleting it fails and is logged.
    EXPECT_FALSE(qzIniConfig("QzAbsent", "QzIniVendor").DeleteAll());
    EXPECT_TRUE(log.Contains("Can't delete the INI file") && log.Contains("\\QzAbsent.ini'"));
}
