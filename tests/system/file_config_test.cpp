/*
 * Drives qzFileConfig through files in a temporary folder and through memory streams, and checks
 * the values it returns, the messages it logs and the bytes it leaves on disk. A store reads its
 * files while it is constructed and writes its changes on Flush or when it is destroyed, so a test
 * writes a file, opens a store, changes it and often lets it go before looking at the result. The
 * larger tests make the same changes to a standard container and compare the two.
 */
#include <qz/streams/memory_stream.h>
#include <qz/system/environment.h>
#include <qz/system/file_config.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace qz::test;

namespace {

class FileConfig : public testing::Test {
protected:
    std::unique_ptr<qzFileConfig> Open(long style = 0) {
        return std::make_unique<qzFileConfig>("", "", m_local.c_str(), m_global.c_str(), style);
    }

    // The text must be on disk before the store is constructed, since that is when it is read. For
    // the same reason a test that needs a machine-wide file writes it before this call.
    std::unique_ptr<qzFileConfig> OpenWith(const char* text, long style = 0) {
        WriteWholeFile(m_local, text);
        return Open(style);
    }

    /// The user's file, with its CR LF written as bars.
    std::string Saved() const {
        qzString text = ReadWholeFile(m_local).c_str();
        text.Replace("\r\n", "|");
        return text.c_str();
    }

    // A share mode of 0 makes other attempts to open the file fail until the handle is closed,
    // which is left to the caller. The file has to exist already.
    HANDLE LockLocalFile() const {
        return ::CreateFileA(m_local.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    LogCapture m_log;
    // Declared before the two paths, which are built from it: members are initialised in the order
    // of their declaration.
    TempFolder m_folder;
    const std::string m_local = m_folder.Path("user.ini");
    const std::string m_global = m_folder.Path("machine.ini");
};

} // namespace

// A change touches the lines it concerns and leaves the comments around them. In the second row K
// keeps its capital though it is written as "A/k", and j goes in after K and before the comment.
// Writing the value that is already there changes nothing: "k = 1" keeps its blanks and its bare
// LF, and merely asking for x/y adds no group to the file.
TEST_F(FileConfig, ChangesKeepTheShapeOfTheFile) {
    using Store = qzFileConfig&;
    const struct {
        const char* before;
        void (*change)(Store);
        const char* after;
    } kCases[] = {
        {"", [](Store s) { s.Write("a/b/k", 1), s.Write("a/j", 2); }, "[a]|j=2|[a/b]|k=1|"},
        {"[a]\nK = 1\n;c\n", [](Store s) { s.Write("a/j", 2), s.Write("A/k", 3); },
         "[a]|K=3|j=2|;c|"},
        {"k = 1\n", [](Store s) { s.Write("k", 1), s.HasEntry("x/y"); }, "k = 1\n"},
        {";top\n[a]\n", [](Store s) { s.Write("k", 1); }, ";top|k=1|[a]|"},
        {"[a]\n", [](Store s) { s.Write("k", 1), s.Write("g/", ""); }, "k=1|[a]|[g]|"},
        {"[a/b]\nk=1\n", [](Store s) { s.Write("a/j", 2); }, "[a]|j=2|[a/b]|k=1|"},
        {"[a]\nk=1\n[b]\n", [](Store s) { s.DeleteGroup("b"), s.Write("c/j", 2); },
         "[a]|k=1|[c]|j=2|"},
        {"[a]\nk=1\n", [](Store s) { s.DeleteEntry("a/k", false); }, "[a]|"},
        {"[a]\nk=1\n[a]\nk=2\n", [](Store s) { s.DeleteEntry("a/k"); }, ""},
        {"[a]\nk=1\n", [](Store s) { s.SetPath("a"), s.DeleteEntry("k"), s.Write("j", 2); },
         "[a]|j=2|"},
        {"k=1\nj=2\n", [](Store s) { s.RenameEntry("k", "m"); }, "j=2|m=1|"},
        {"\xEF\xBB\xBF[a]\nk=1\n", [](Store s) { s.Write("r", 2), s.Write("a/j", 3); },
         "\xEF\xBB\xBFr=2|[a]|k=1|j=3|"},
        {"[a]\n[a/b]\n[a]\n", [](Store s) { s.RenameGroup("a", "c]"); }, "[c\\]]|[c\\]/b]|[c\\]]|"},
        {"", [](Store s) { s.Write("a =", " \"\t"), s.Write("b", "x\"\\\n"); },
         "a\\ \\==\" \\\"\\t\"|b=x\"\\\\\\n|"},
    };
    for (const auto& [before, change, after] : kCases) {
        // The store lives only to the end of this statement, and its destructor writes the changes
        // that Saved then reads.
        change(*OpenWith(before));
        EXPECT_EQ(Saved(), after) << before;
    }
}

TEST_F(FileConfig, ReadsHandWrittenLinesAndReportsFaultyOnes) {
    // In k=C:\dir\n the pair \d is no escape and stays as it is, while \n becomes a line feed; a
    // backslash at the end of the line stands for itself. A lone CR ends a line as LF does. When a
    // key comes twice the later value wins, with a message.
    const struct {
        const char* text;
        const char* key;
        const char* value;
        const char* message;
    } kCases[] = {
        {" key = value ", "KEY", "value ", ""},
        {"k=C:\\dir\\n", "k", "C:\\dir\n", ""},
        {"k=C:\\", "k", "C:\\", ""},
        {"[ a ] ; note\rk=1", " a /k", "1", ""},
        {"k=\"a\"b\"", "k", "ab", "unexpected \" at position 2 in '\"a\"b\"'."},
        {"[a] x\nk=1", "a/k", "1", "', line 1: 'x' ignored after group header."},
        {"\n[a\nk=1", "k", "1", "': unexpected character [ at line 2."},
        {"k=1\nk 2", "k", "1", "', line 2: '=' expected."},
        {"\nk=1\nK=2", "k", "2", "', line 3: key 'K' was first found at line 2."},
        {"[g]\nk=1\nk=2", "g/k", "2", "entry 'k' appears more than once in group '/g'"},
    };
    for (const auto& [text, key, value, message] : kCases) {
        SCOPED_TRACE(text);
        m_log.Clear();
        EXPECT_STREQ(OpenWith(text)->Read(key), value);
        // A row gives only a part of its message, as the path of the file changes with the folder.
        // An empty one demands that nothing at all was logged.
        EXPECT_TRUE(*message ? m_log.Contains(message) : m_log.IsEmpty()) << m_log.Text();
    }
}

// A file damaged throughout costs a message for each kind of fault, never one for each line.
TEST_F(FileConfig, ADamagedFileTellsEachKindOfFaultOnce) {
    std::string text;
    // Each round adds six lines, one of them with two stray quotes, so 6000 lines give only the
    // seven messages counted below.
    for (int i = 0; i < 1000; ++i)
        text += "[a" + std::to_string(i) + "\nnothing\nk" + std::to_string(i) +
                "=\"a\"b\"c\"\n[g] x\nk=1\n[../g]\n";
    m_log.Clear();
    const auto store = OpenWith(text.c_str());
    EXPECT_STREQ(store->Read("k0"), "abc");
    // A bad group, a line without '=', a stray quote, text after a header, a key seen before, an
    // entry twice in its group and a group above the root.
    EXPECT_EQ(m_log.Records().size(), 7u) << m_log.Text();
}

TEST_F(FileConfig, TheMachineWideFileGivesDefaultsAndImmutableValues) {
    WriteWholeFile(m_global, "[g]\n!fixed=1\nshared=1\nkept=1\n");
    const auto store = OpenWith("[g]\nfixed=2\nshared=2\n");
    EXPECT_EQ(m_log.Text(),
              "file '" + m_local + "', line 2: value for immutable key 'fixed' ignored.");
    // The '!' in the machine-wide file makes fixed immutable, so its 1 stands against the user's
    // 2. The user's 2 does replace the default for shared, and kept has only its default: "1", "2"
    // and "1" joined.
    EXPECT_STREQ(store->Read("g/fixed") + store->Read("g/shared") + store->Read("g/kept"), "121");

    EXPECT_FALSE(store->Write("g/fixed", 3));
    EXPECT_TRUE(m_log.Contains("attempt to change immutable key 'fixed' ignored."));
    EXPECT_FALSE(store->Write("!mine", 3));
    EXPECT_TRUE(m_log.Contains("Config entry name cannot start with '!'."));
    EXPECT_TRUE(store->Write("g/kept", 3) && store->Flush());
    EXPECT_EQ(Saved(), "[g]|fixed=2|shared=2|kept=3|");
}

TEST_F(FileConfig, RefusesWhatWouldNotBeReadBack) {
    const auto store = OpenWith("k=a\\tb\n[g]\n", qzCONFIG_NO_ESCAPING);
    // Without escapes a line feed in a value has no other spelling, so this text would come back
    // as the value 1 followed by a new group.
    EXPECT_FALSE(store->Write("k", "1\n[evil]"));
    // Without escapes, the blanks at the start of a value would be read as those after '='.
    EXPECT_FALSE(store->Write("k", " lead"));
    EXPECT_FALSE(store->Write("k", "\tlead"));
    EXPECT_FALSE(store->Write("a\nb", 1));
    EXPECT_FALSE(store->RenameEntry("k", "a\rb"));
    EXPECT_FALSE(store->RenameEntry("k", "!k"));
    EXPECT_FALSE(store->RenameEntry("k", "g/k"));
    EXPECT_FALSE(store->RenameGroup("g", "a\nb"));
    EXPECT_FALSE(store->RenameGroup("g", ".."));
    EXPECT_STREQ(store->Read("k"), "a\\tb");
    // Setting the path is not what fails: the write is refused, because it would need a group of
    // that name in the file.
    store->SetPath("a\nb");
    EXPECT_FALSE(store->Write("k", 1));
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Saved(), "k=a\\tb\n[g]\n");
}

TEST_F(FileConfig, ListsAndCountsInTheOrderOfTheNames) {
    const auto store = OpenWith("b=1\nC=1\na=1\n[g/h]\nk=1\n");
    // Asking for an entry in a group that is not there adds the group to the store in memory. That
    // is why the counts at the end find two groups at the root, g and empty, and three with g/h.
    EXPECT_FALSE(store->HasEntry("empty/k"));
    const auto listEntries = [&store] {
        qzString name, names;
        long index;
        for (bool more = store->GetFirstEntry(name, index); more;
             more = store->GetNextEntry(name, index))
            names += name + ' ';
        return names;
    };
    EXPECT_STREQ(listEntries(), "a b C ");
    // The order holds for names that come and go once it has been asked for.
    store->Write("Ab", 1);
    store->DeleteEntry("b");
    store->RenameEntry("a", "D");
    EXPECT_STREQ(listEntries(), "Ab C D ");
    store->RenameEntry("D", "a");
    store->Write("b", 1);
    EXPECT_EQ(store->GetNumberOfEntries(true), 5u);
    EXPECT_EQ(store->GetNumberOfGroups(), 2u);
    EXPECT_EQ(store->GetNumberOfGroups(true), 3u);
}

TEST_F(FileConfig, AFileThatCouldNotBeReadIsNotReplaced) {
    WriteWholeFile(m_local, "precious=1");
    const HANDLE lock = LockLocalFile();
    const auto store = Open();
    ::CloseHandle(lock);
    EXPECT_TRUE(m_log.Contains("can't open user configuration file '" + m_local + "'."));

    store->Write("k", 1);
    // The lock is gone by now, so it is the failed read, which the store remembers, that keeps
    // Flush from replacing contents it never saw.
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(m_log.Contains("can't open user configuration file."));
    EXPECT_EQ(Saved(), "precious=1");
}

TEST_F(FileConfig, DeleteAllTellsWhetherTheFileIsGone) {
    const auto store = OpenWith("k=1");
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasEntry("k"));
    // After DeleteAll the store still takes entries and Flush reports success, but the file is not
    // made again.
    EXPECT_TRUE(store->Write("j", 1) && store->Flush());
    EXPECT_FALSE(PathExists(m_local));
    EXPECT_TRUE(Open()->DeleteAll());
    EXPECT_EQ(m_log.Text(), "");

    const auto blocked = OpenWith("k=1");
    const HANDLE lock = LockLocalFile();
    EXPECT_FALSE(blocked->DeleteAll());
    ::CloseHandle(lock);
    EXPECT_TRUE(m_log.Contains("can't delete user configuration file"));
}

TEST_F(FileConfig, DefaultNamesLieInTheHomeAndWindowsDirectories) {
    qzString home;
    // HOME belongs to the whole process, so its value is kept and put back; the null pointer
    // removes it again where there was none.
    const bool hadHome = qzGetEnv("HOME", &home);
    qzSetEnv("HOME", m_folder.Path().c_str());
    // Each of these two stores is destroyed at the end of its statement and so writes its entry.
    // The name "user" alone leads to user.ini in HOME, the same file that the second store is
    // given by name, so both entries land in it.
    qzFileConfig("user").Write("k", 1);
    qzFileConfig("other", "", "user.ini").Write("j", 2);
    qzSetEnv("HOME", hadHome ? home.c_str() : nullptr);

    EXPECT_EQ(Saved(), "k=1|j=2|");
    EXPECT_STRCASEEQ(qzFileConfig::GetGlobalFileName("a.cfg"), qzExpandEnvVars("$windir\\a.cfg"));
}

TEST_F(FileConfig, ReadsAStreamUpToItsEndOrItsFailure) {
    const std::string text = "a=" + std::string(3000, 'x') + "\r[g]\nb=2\r\n";
    qzMemoryInputStream stream(text.data(), text.size());
    const qzFileConfig store(stream);
    EXPECT_EQ(store.Read("a").Length(), 3000u);
    EXPECT_STREQ(store.Read("g/b"), "2");

    struct Failing : qzInputStream {
        unsigned OnSysRead(void*, unsigned) override {
            m_lastError = qzSTREAM_READ_FAILED;
            return 0;
        }
    } failing;
    EXPECT_EQ(qzFileConfig(failing).GetNumberOfEntries(), 0u);
}

TEST_F(FileConfig, KeysWithInnerBlanksAreReadAsOtherProgramsWriteThem) {
    // Laid out as a file server's shipped configuration is, with its comments and indents.
    const char kServerFile[] = "#======================= Global Settings =======================\n"
                               "[global]\n"
                               "   workgroup = WORKGROUP\n"
                               "   log file = /var/log/samba/log.%m\n"
                               "   max log size = 1000\n"
                               ";   interfaces = 127.0.0.0/8 eth0\n"
                               "   server role = standalone server\n"
                               "[printers]\n"
                               "   comment = All Printers\n"
                               "   create mask = 0700\n"
                               "   path\\ with\\  escapes = kept\n"
                               "   no value here\n";
    const auto check = [](const qzFileConfig& store) {
        EXPECT_STREQ(store.Read("global/workgroup"), "WORKGROUP");
        EXPECT_STREQ(store.Read("global/log file"), "/var/log/samba/log.%m");
        EXPECT_STREQ(store.Read("global/max log size"), "1000");
        EXPECT_STREQ(store.Read("global/server role"), "standalone server");
        EXPECT_STREQ(store.Read("printers/create mask"), "0700");
        EXPECT_STREQ(store.Read("printers/path with  escapes"), "kept");
        EXPECT_FALSE(store.HasEntry("global/interfaces"));
    };
    check(*OpenWith(kServerFile));
    EXPECT_TRUE(m_log.Contains("file '" + m_local + "', line 12: '=' expected.")) << m_log.Text();

    m_log.Clear();
    qzMemoryInputStream stream(kServerFile, sizeof kServerFile - 1);
    check(qzFileConfig(stream));
    EXPECT_TRUE(m_log.Contains("file 'input stream', line 12: '=' expected.")) << m_log.Text();

    // A name with blanks is written so that it reads back.
    auto store = Open();
    EXPECT_TRUE(store->Write("a b ", "1"));
    // The store has to be destroyed first, as that writes the file which the next one reads. The
    // blank at the end of the name needs an escape there, or it would be taken for a blank before
    // '='.
    store.reset();
    EXPECT_STREQ(Open()->Read("a b "), "1");
}

TEST_F(FileConfig, AnyDepthOfGroupsIsSafe) {
    std::string header;
    // The '/' at the end of the header opens no further group, so the count is exactly 30000. At
    // such a depth a walk that called itself for each level could run out of stack.
    for (int level = 0; level < 30000; ++level)
        header += "a/";
    EXPECT_EQ(OpenWith(('[' + header + ']').c_str())->GetNumberOfGroups(true), 30000u);
}

// Thousands of names in one group, so that many share their first place in the table, come and go
// in a random order; every one left is found, in whatever case it is asked for, and listed in
// order.
TEST_F(FileConfig, ManyNamesInOneGroupComeAndGo) {
    std::string text = "[g]\n";
    std::map<std::string, std::string> model;
    for (int i = 0; i < 3000; ++i) {
        // 7919 shares no factor with 3000, so i * 7919 % 3000 takes each number below 3000 once,
        // in scrambled order: 0, 1919, 838 and so on. The file thus has no duplicate names.
        const std::string name = "key" + std::to_string(i * 7919 % 3000);
        text += name + '=' + std::to_string(i) + '\n';
        model[name] = std::to_string(i);
    }
    const auto store = OpenWith(text.c_str());
    store->SetPath("/g");
    std::mt19937 random(5);
    for (int step = 0; step < 4000; ++step) {
        // Numbers up to 3499 reach past the names in the file, so some deletions can find nothing
        // and some writes add a new name.
        const std::string name = "key" + std::to_string(random() % 3500);
        if (random() % 3 == 0) {
            ASSERT_TRUE(store->Write(name.c_str(), step));
            model[name] = std::to_string(step);
        } else {
            std::string upper = name;
            upper[0] = 'K';
            ASSERT_EQ(store->DeleteEntry(upper.c_str(), false), model.erase(name) == 1) << name;
        }
    }

    for (int i = 0; i < 3500; ++i) {
        const std::string name = "KEY" + std::to_string(i);
        const auto known = model.find("key" + std::to_string(i));
        ASSERT_EQ(std::string(store->Read(name.c_str(), "gone").c_str()),
                  known == model.end() ? "gone" : known->second);
    }
    std::vector<std::string> listed;
    qzString name;
    long index;
    for (bool more = store->GetFirstEntry(name, index); more;
         more = store->GetNextEntry(name, index))
        listed.push_back(name.c_str());
    // The map sorts by bytes, which agrees with the store's order here because the names differ
    // only in their digits: key10 comes before key2 in both.
    std::vector<std::string> expected;
    for (const auto& entry : model)
        expected.push_back(entry.first);
    EXPECT_EQ(listed, expected);
}

// Names deleted, renamed and added while the group is listed, as programs do: each name is listed
// once and in order, and what is left is what the program left. Deleting the name just listed
// and stepping the index back is how a program empties a group.
TEST_F(FileConfig, ListingHoldsWhileNamesComeAndGo) {
    std::string text = "[g]\n";
    std::set<std::string> model;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "key" + std::to_string(1000 + i * 7919 % 1000);
        text += name + "=1\n";
        model.insert(name);
    }
    const auto store = OpenWith(text.c_str());
    store->SetPath("/g");
    const auto listAll = [&store] {
        std::vector<std::string> names;
        qzString name;
        long index;
        for (bool more = store->GetFirstEntry(name, index); more;
             more = store->GetNextEntry(name, index))
            names.push_back(name.c_str());
        return names;
    };

    enum Change { kDelete, kRename, kAdd, kDeleteEarlier, kRestart };
    // Each pass changes the name it lists every so many steps.
    const struct {
        Change change;
        int every;
    } kPasses[] = {{kDelete, 3}, {kRename, 2},  {kAdd, 5},   {kDeleteEarlier, 3},
                   {kDelete, 4}, {kRestart, 7}, {kDelete, 1}};
    for (const auto& pass : kPasses) {
        SCOPED_TRACE(pass.change);
        const std::vector<std::string> before(model.begin(), model.end());
        std::vector<std::string> listed;
        bool restarted = false;
        qzString name;
        // The index is the place of the name to be listed next. A change at an earlier place moves
        // the later names by one, so the loop shifts the index with them, down for a deletion and
        // up for an addition, or a name would be skipped or listed twice.
        long index;
        int step = 0;
        for (bool more = store->GetFirstEntry(name, index); more;
             more = store->GetNextEntry(name, index)) {
            const std::string current = name.c_str();
            listed.push_back(current);
            if (++step % pass.every != 0)
                continue;
            if (pass.change == kDelete) {
                ASSERT_TRUE(store->DeleteEntry(name, false)) << current;
                model.erase(current);
                --index;
            } else if (pass.change == kRename) {
                // The new name comes just after the old one, so it is listed next.
                ASSERT_TRUE(store->RenameEntry(name, (current + "~").c_str())) << current;
                // With a change every 2 steps, the second name is renamed at step 2 and listed
                // anew at step 3, and the third is renamed at step 4, so no name gets a second
                // '~'.
                model.erase(current);
                model.insert(current + "~");
                listed.pop_back();
                --index;
            } else if (pass.change == kAdd) {
                // Before all the others: the names listed move on a place.
                ASSERT_TRUE(store->Write(("a" + current).c_str(), 2)) << current;
                model.insert("a" + current);
                ++index;
            } else if (pass.change == kDeleteEarlier) {
                // One listed two steps back.
                const std::string earlier = listed[listed.size() - 3];
                ASSERT_TRUE(store->DeleteEntry(earlier.c_str(), false)) << earlier;
                model.erase(earlier);
                --index;
            } else if (!restarted) {
                // The flag allows one restart in a pass. Index 0 sends the next step back to the
                // first name left, so the list is cleared to match.
                restarted = true;
                ASSERT_TRUE(store->DeleteEntry(listed.front().c_str(), false));
                model.erase(listed.front());
                listed.clear();
                index = 0;
            }
        }
        const std::vector<std::string> after(model.begin(), model.end());
        // Names deleted had been listed before they went, and names added lie behind the index, so
        // those passes list what was there at the start. Renaming and restarting list what is
        // there at the end.
        EXPECT_EQ(listed, pass.change == kRename || pass.change == kRestart ? after : before);
        EXPECT_EQ(store->GetNumberOfEntries(), model.size());
        for (const std::string& kept : after)
            ASSERT_STREQ(store->Read(kept.c_str(), "gone"), kept[0] == 'a' ? "2" : "1") << kept;
    }
    EXPECT_TRUE(model.empty());
    store->Flush();
    EXPECT_EQ(Saved(), "[g]|");

    // A group listed when it had one name, then grown a thousandfold.
    store->SetPath("/h");
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "new" + std::to_string(1000 + i * 7919 % 1000);
        ASSERT_TRUE(store->Write(name.c_str(), 3));
        model.insert(name);
        if (i == 0) {
            EXPECT_EQ(listAll().size(), 1u);
        }
        // Some go again before the group is listed.
        if (i % 10 == 9) {
            // At i = 9 this is the name added at i = 5: 5 * 7919 % 1000 is 595, so new1595 goes.
            // One name in ten is removed and 900 stay.
            const std::string earlier = "new" + std::to_string(1000 + (i - 4) * 7919 % 1000);
            ASSERT_TRUE(store->DeleteEntry(earlier.c_str(), false));
            model.erase(earlier);
        }
    }
    EXPECT_EQ(listAll(), std::vector<std::string>(model.begin(), model.end()));
}

// The hooked GetACP takes no arguments, so the page it is to answer with is left here.
UINT systemCodePage = 0;

UINT WINAPI SystemCodePage() {
    return systemCodePage;
}

/// The name in lower case as Windows folds the letters of the code page.
std::string Folded(UINT page, const qzString& name) {
    wchar_t wide[256] = {};
    char narrow[256] = {};
    const int length = ::MultiByteToWideChar(page, 0, name.c_str(), -1, wide, 256);
    ::CharLowerBuffW(wide, length);
    ::WideCharToMultiByte(page, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// Names fold by the letters of the system code page, whatever locale the run time is set to.
TEST_F(FileConfig, FindsNamesAsTheSystemCodePageFoldsThem) {
    struct Case {
        UINT page;
        const char* locale;
        const char* written;
        const char* asked;
        bool same;
    };
    // In 1252 \xC4 and \xE4 are one letter in its two cases, and \xC5 is another letter. The bytes
    // \xD7 and \xF7 are such a pair in 1251 but plain signs in 1252, so folding by the wrong page
    // would miss the match.
    static const Case kCases[] = {
        {1252, "C", "\xC4\xE0", "\xE4\xC0", true},
        {1252, ".1251", "\xC4nderung", "\xE4NDERUNG", true},
        {1252, "C", "\xC4nderung", "\xC5nderung", false},
        {1251, "C", "\xCA\xEB\xFE\xF7", "\xEA\xCB\xDE\xD7", true},
        {1251, ".1252", "\xCA\xEB\xFE\xF7", "\xEA\xCB\xDE\xD6", false},
    };
    const ImportHook systemPage("qz24core.dll", "GetACP", &SystemCodePage);
    ASSERT_TRUE(systemPage.IsInstalled());
    for (const Case& test : kCases) {
        SCOPED_TRACE(std::to_string(test.page) + test.asked);
        systemCodePage = test.page;
        ASSERT_TRUE(std::setlocale(LC_ALL, test.locale));
        ASSERT_EQ(Folded(test.page, test.written) == Folded(test.page, test.asked), test.same);
        const auto store = Open();
        store->Write(qzString(test.written) + "/" + test.written, 1);
        for (int i = 0; i < 200; ++i)
            store->Write(qzString(test.written) + "/k" + std::to_string(i).c_str(), i);
        EXPECT_EQ(store->HasGroup(test.asked), test.same);
        EXPECT_EQ(store->HasEntry(qzString(test.written) + "/" + test.asked), test.same);
        store->SetPath(test.written);
        // A name that differs only in case is the same name.
        EXPECT_EQ(store->RenameEntry(test.written, test.asked), !test.same);
        EXPECT_EQ(store->GetNumberOfEntries(), 201u);
        store->Write(qzString(test.asked) + "z", 1);
        EXPECT_TRUE(store->DeleteEntry(qzString(test.asked) + "Z"));
        // Plain names and the others are listed together, in the order of their folded bytes.
        store->Write("\xFFk", 1);
        qzString name, previous;
        long index;
        unsigned listed = 0;
        for (bool more = store->GetFirstEntry(name, index); more;
             more = store->GetNextEntry(name, index), ++listed) {
            // std::string compares its characters as unsigned, so \xFFk comes after the names that
            // begin with an ASCII letter.
            EXPECT_TRUE(listed == 0 || Folded(test.page, previous) < Folded(test.page, name))
                << listed;
            previous = name;
        }
        EXPECT_EQ(listed, 202u);
        // The next row opens the same path and has to start without entries; after this call the
        // destructor does not write the file again.
        store->DeleteAll();
    }
    std::setlocale(LC_ALL, "C");
}

TEST_F(FileConfig, AFileInUtf16IsReadAndWrittenBackInItOrLeftAlone) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        m_log.Clear();
        WriteWholeFile(m_local, InUtf16(u"[Fen\u00EAtre]\r\nTitre=\u00C9t\u00E9\r\n", big));
        {
            const auto store = Open();
            EXPECT_STREQ(store->Read("Fen\xEAtre/Titre"), "\xC9t\xE9");
            store->Write("Fen\xEAtre/Largeur", 640);
        }
        // The store has been destroyed by now and has written the file. The raw bytes are
        // compared, so the added line has to be in the same byte order as the rest.
        EXPECT_EQ(ReadWholeFile(m_local),
                  InUtf16(u"[Fen\u00EAtre]\r\nTitre=\u00C9t\u00E9\r\nLargeur=640\r\n", big));
        EXPECT_TRUE(m_log.IsEmpty()) << m_log.Text();
    }

    const std::string wide = InUtf16(u"[\u00C9t\u00E9]\r\nk=1\r\n", true);
    qzMemoryInputStream stream(wide.data(), static_cast<unsigned>(wide.size()));
    EXPECT_STREQ(qzFileConfig(stream).Read("\xC9t\xE9/k"), "1");

    // A character that the code page lacks could not be written back: the file is kept whole.
    const std::string kept = InUtf16(u"[\u4E2D]\r\nk=1\r\n", false);
    WriteWholeFile(m_local, kept);
    const auto store = Open();
    EXPECT_TRUE(m_log.Contains("' is in UTF-16 with characters that the system's code page lacks"))
        << m_log.Text();
    store->Write("k", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ReadWholeFile(m_local), kept);
}
