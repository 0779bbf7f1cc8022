#include <qz/system/registry.h>
#include <qz/system/registry_config.h>

#include "scratch_key.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

using namespace qz::test;

namespace {

class Registry : public testing::Test {
protected:
    LogCapture m_log;
    const ScratchKey m_user{HKEY_CURRENT_USER, "Software\\QzTest"};
    const ScratchKey m_machine{HKEY_LOCAL_MACHINE, "Software\\QzTest"};
    qzRegKey m_key{"HKCU\\Software\\QzTest"};
};

template <typename Source>
std::string List(const Source& source, bool (Source::*first)(qzString&, long&) const,
                 bool (Source::*next)(qzString&, long&) const) {
    qzString name, names;
    long index;
    for (bool more = (source.*first)(name, index); more; more = (source.*next)(name, index))
        names += name;
    EXPECT_FALSE((source.*next)(name, index));
    return names.c_str();
}

LSTATUS WINAPI DenyAccess(HKEY, const char*, HKEY*) {
    return ERROR_ACCESS_DENIED;
}

} // namespace

TEST_F(Registry, Names) {
    EXPECT_STREQ(qzRegKey("hkcu\\Software\\X\\").GetName(false), "HKEY_CURRENT_USER\\Software\\X");
    EXPECT_STREQ(qzRegKey("Software\\X").GetName(), "HKCR\\Software\\X");
    EXPECT_STREQ(qzRegKey(qzRegKey("HKEY_USERS"), "a\\").GetName(), "HKU\\a");
    EXPECT_STREQ(qzRegKey(m_key, "\\a").GetName(), "HKCU\\Software\\QzTest\\a");
    EXPECT_STREQ(qzRegKey::GetStdKeyName(qzRegKey::nStdKeys), "");
    EXPECT_EQ(qzRegKey::GetStdKeyFromHkey(HKEY_CURRENT_CONFIG), qzRegKey::HKCC);
}

TEST_F(Registry, AMissingKeyIsReportedExceptByTheTests) {
    EXPECT_FALSE(m_key.Exists() || m_key.HasValue("v") || m_key.HasValues() || m_key.HasSubkeys() ||
                 m_key.HasSubKey("k"));
    EXPECT_TRUE(m_key.DeleteSelf());
    EXPECT_EQ(m_log.Text(), "");

    EXPECT_FALSE(m_key.SetValue("v", 1L));
    EXPECT_TRUE(m_log.Contains("Can't open registry key 'HKCU\\Software\\QzTest'"));
    EXPECT_EQ(m_key.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(m_key.Create(false));
    EXPECT_FALSE(m_key.Create(false));

    m_log.Clear();
    m_key.SetValue("v", 1L);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QzTest");
    EXPECT_FALSE(m_key.HasValues() || m_key.HasSubkeys() || m_key.HasValue("v"));
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Registry, ValuesAreReadOnlyAsWhatTheyAre) {
    m_user.Put("", "text", "5");
    m_user.Put("", "open", REG_SZ, "unterminated");
    m_user.Put("", "big", REG_DWORD_BIG_ENDIAN, std::string("\0\0\1\2", 4));
    m_user.Put("", "expand", REG_EXPAND_SZ, std::string("%OS%!", 6));
    m_key.SetValue("number", -7L);

    long number = 0;
    qzString text;
    EXPECT_TRUE(m_key.QueryValue("big", &number) && number == 0x102);
    EXPECT_TRUE(m_key.QueryValue("number", &number) && number == -7);
    EXPECT_TRUE(m_key.QueryValue("open", text) && text == "unterminated");
    EXPECT_TRUE(m_key.QueryValue("expand", text) && text == "Windows_NT!");
    EXPECT_TRUE(m_key.QueryValue("expand", text, true) && text == "%OS%!");
    EXPECT_EQ(List(m_key, &qzRegKey::GetFirstValue, &qzRegKey::GetNextValue).size(), 23u);
    EXPECT_EQ(m_log.Text(), "");

    EXPECT_FALSE(m_key.QueryValue("text", &number) || m_key.QueryValue("number", text));
    EXPECT_TRUE(number == -7 && text == "%OS%!");
    EXPECT_TRUE(m_log.Contains("Can't read value of 'HKCU\\Software\\QzTest\\number'"));
    EXPECT_FALSE(m_key.RenameValue("text", "open"));
    EXPECT_TRUE(m_log.Contains("Registry value 'open' already exists."));
}

TEST_F(Registry, AnExpansionIsReadWholeOrNotAtAll) {
    // Windows cuts an expansion past its limit but reports the whole size.
    const std::string half(16383, 'h');
    ::SetEnvironmentVariableA("QZ_TEST_HALF", half.c_str());
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "%QZ_TEST_HALF%";
    const struct {
        const char* name;
        std::string stored;
        bool whole;
    } kValues[] = {
        {"fits", "%QZ_TEST_HALF%%QZ_TEST_HALF%", true},
        {"one more", "%QZ_TEST_HALF%%QZ_TEST_HALF%!", false},
        {"many", many, false},
    };
    for (const auto& value : kValues) {
        SCOPED_TRACE(value.name);
        m_user.Put("", value.name, REG_EXPAND_SZ, value.stored + '\0');
        qzString text = "before";
        m_log.Clear();
        EXPECT_EQ(m_key.QueryValue(value.name, text), value.whole);
        EXPECT_EQ(text.c_str(), value.whole ? half + half : "before");
        EXPECT_EQ(m_log.Contains("Can't read value of"), !value.whole);
        EXPECT_TRUE(m_key.QueryValue(value.name, text, true) && text == value.stored.c_str());
    }
    ::SetEnvironmentVariableA("QZ_TEST_HALF", nullptr);
}

TEST_F(Registry, RenameMovesAWholeTreeOrNothing) {
    m_user.Put("old\\sub", "v", "deep");
    m_user.Put("taken", "v", "other");
    qzRegKey key(m_key, "old");
    EXPECT_FALSE(key.Rename("taken"));
    EXPECT_TRUE(m_log.Contains("Registry key 'HKCU\\Software\\QzTest\\taken' already exists."));
    EXPECT_FALSE(key.Rename("HKCU\\Software\\QzTest\\OLD\\inner"));
    EXPECT_FALSE(key.Copy("HKCU\\Software\\QzTest\\old\\sub\\inner"));
    EXPECT_FALSE(m_user.Has("old\\inner") || m_user.Has("old\\sub\\inner"));

    ASSERT_TRUE(key.Rename("older"));
    EXPECT_STREQ(key.GetName(), "HKCU\\Software\\QzTest\\older");
    EXPECT_EQ(List(m_key, &qzRegKey::GetFirstKey, &qzRegKey::GetNextKey), "oldertaken");

    EXPECT_EQ(m_user.Get("older\\sub", "v"), "deep");
}

TEST_F(Registry, ValuesOfEveryTypeAreCopiedAsTheyAreStored) {
    struct Stored {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    const Stored values[] = {
        {"expand", REG_EXPAND_SZ, std::string("%OS%\\x") + '\0'},
        {"list", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
        {"binary", REG_BINARY, std::string("\0\xff\1", 3)},
        {"empty", REG_BINARY, ""},
        {"large", REG_BINARY, std::string(1 << 20, 'b')},
    };
    for (const Stored& value : values)
        m_user.Put("old", value.name, value.type, value.bytes);

    ASSERT_TRUE(qzRegKey(m_key, "old").Rename("new"));
    EXPECT_FALSE(m_user.Has("old"));
    for (const Stored& value : values) {
        SCOPED_TRACE(value.name);
        DWORD type = REG_NONE;
        DWORD size = 0;
        const std::string path = "Software\\QzTest\\new";
        ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, path.c_str(), value.name,
                                 RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size),
                  ERROR_SUCCESS);
        std::string bytes(size, '\0');
        ::RegGetValueA(HKEY_CURRENT_USER, path.c_str(), value.name, RRF_RT_ANY | RRF_NOEXPAND,
                       &type, bytes.data(), &size);
        EXPECT_EQ(type, value.type);
        EXPECT_EQ(bytes, value.bytes);
    }
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Registry, ValuesWithTheLongestNamesAreListedAndMoved) {
    const std::string longName(2000, 'n'), longest(16383, 'x');
    m_user.Put("old", longName.c_str(), "moved");
    m_user.Put("old", longest.c_str(), "too");
    m_user.Put("old", "short", "and this");
    const qzRegKey old(m_key, "old");
    EXPECT_EQ(List(old, &qzRegKey::GetFirstValue, &qzRegKey::GetNextValue).size(),
              longName.size() + longest.size() + 5);
    EXPECT_TRUE(qzRegKey(m_key, "old").Rename("new"));
    EXPECT_EQ(m_user.Get("new", longName.c_str()), "moved");
    EXPECT_EQ(m_user.Get("new", longest.c_str()), "too");
    EXPECT_EQ(m_user.Get("new", "short"), "and this");
    EXPECT_EQ(m_log.Text(), "");

    // Wine takes longer names than Windows does; a listing cannot give them, and says so.
    const std::string tooLong(20000, 'z');
    m_user.Put("other", tooLong.c_str(), "kept");
    if (m_user.Get("other", tooLong.c_str()) == "kept") {
        EXPECT_FALSE(qzRegKey(m_key, "other").Rename("elsewhere"));
        EXPECT_EQ(m_user.Get("other", tooLong.c_str()), "kept");
    }
}

TEST_F(Registry, DeleteSelfSparesTopKeysAndReportsFailure) {
    const ScratchKey top(HKEY_CURRENT_USER, "QzTop");
    top.Put("sub", "v", "x");
    EXPECT_FALSE(qzRegKey("HKCU\\QzTop").DeleteSelf());
    EXPECT_FALSE(qzRegKey("HKCU\\QzTop\\\\").DeleteSelf());
    EXPECT_TRUE(m_log.Contains("is needed for normal system operation"));
    EXPECT_TRUE(top.Has("sub"));

    const ImportHook denied("qz24core.dll", "RegOpenKeyA", DenyAccess);
    EXPECT_FALSE(qzRegKey("HKCU\\QzTop\\sub").DeleteSelf());
    EXPECT_TRUE(m_log.Contains("Can't delete key 'HKCU\\QzTop\\sub'"));
}

TEST_F(Registry, ConfigPaths) {
    qzRegConfig store("App", "QzTest");
    for (const auto& [path, result] : {std::pair("/a/b/../c", "/a/c"), std::pair("./d", "/a/c/./d"),
                                       std::pair("//a//b/", "/a/b"), std::pair("", "/"),
                                       std::pair("/a/..", ""), std::pair("/..", "")}) {
        store.SetPath(path);
        EXPECT_STREQ(store.GetPath(), result);
    }
    EXPECT_EQ(m_log.Text(), "'/..' has extra '..', ignored.");
    EXPECT_FALSE(store.HasEntry("a/k") || m_user.Has("App\\a"));
}

TEST_F(Registry, ConfigMergesTheMachineWideKey) {
    for (const char* group : {"App\\g", "App\\h"})
        m_machine.Put(group, "k", "machine");
    for (const char* group : {"App\\a", "App\\h"})
        m_user.Put(group, "k", "user");
    m_machine.Put("App", "!fixed", "machine");
    m_user.Put("App", "!fixed", "user");

    qzRegConfig store("", "", "QzTest\\App", "QzTest\\App", qzCONFIG_GLOBAL_FILE);
    EXPECT_EQ(List(store, &qzRegConfig::GetFirstGroup, &qzRegConfig::GetNextGroup), "gah");
    EXPECT_EQ(store.GetNumberOfEntries(), 1u);
    EXPECT_STREQ(store.Read("g/k") + store.Read("h/k") + store.Read("!fixed"),
                 "machineusermachine");
    EXPECT_FALSE(store.Write("!fixed", 1));
    EXPECT_EQ(m_log.Text(), "User value for immutable key '!fixed' ignored.\n"
                            "Can't change immutable entry '!fixed'.");
    EXPECT_FALSE(qzRegConfig("App", "QzTest").HasGroup("g"));

    store.Write("g/k", 5);
    EXPECT_EQ(store.GetEntryType("g/k"), ENTRY_INTEGER);
    EXPECT_EQ(m_machine.Get("App\\g", "k"), "machine");
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(m_user.Has("App") || m_machine.Has("App"));
}

TEST_F(Registry, ConfigDeletesAndRenamesWithinItsOwnKey) {
    qzRegConfig store("App", "QzTest");
    store.Write("k", 1);
    EXPECT_TRUE(store.DeleteEntry("k") && m_user.Has("App"));

    store.SetPath("a");
    store.Write("k", 1);
    EXPECT_TRUE(store.DeleteEntry("k", false) && m_user.Has("App\\a"));
    store.Write("k", 1);
    EXPECT_TRUE(store.DeleteEntry("k", true) && !m_user.Has("App\\a"));
    store.Write("k", 2.5);
    EXPECT_EQ(m_user.Get("App\\a", "k"), "2.5");

    store.SetPath("/");
    EXPECT_FALSE(store.RenameGroup("a", "HKCU\\Software\\QzTest\\Outside"));
    EXPECT_FALSE(store.RenameGroup("", "Outside"));
    EXPECT_FALSE(m_user.Has("Outside"));

    long number = 0;
    store.Write("v", 1);
    EXPECT_FALSE(store.RenameEntry("v", "a/w"));
    EXPECT_TRUE(store.RenameEntry("v", "w") && store.Read("w", &number) && number == 1);
}

TEST_F(Registry, AGroupDeletedElsewhereIsMadeAgainAndReadAsItNowStands) {
    qzRegConfig store("App", "QzTest");
    store.SetPath("/g");
    ASSERT_TRUE(store.Write("a", "first"));
    // Another store of the same program, then another program.
    EXPECT_TRUE(qzRegConfig("App", "QzTest").DeleteGroup("/g"));
    EXPECT_FALSE(store.HasEntry("a"));
    EXPECT_TRUE(store.Write("b", "kept"));
    EXPECT_EQ(m_user.Get("App\\g", "b"), "kept");

    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QzTest\\App\\g");
    m_user.Put("App\\g", "c", "made again");
    EXPECT_EQ(store.Read("c"), "made again");
    EXPECT_EQ(store.GetNumberOfEntries(), 1u);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Registry, AnAdoptedHandleWhoseKeyIsDeletedIsNotTakenForTheRoot) {
    m_user.Put("adopted", "v", "old");
    HKEY handle = nullptr;
    ASSERT_EQ(::RegOpenKeyA(HKEY_CURRENT_USER, "Software\\QzTest\\adopted", &handle),
              ERROR_SUCCESS);
    qzRegKey key(qzRegKey::HKCU, "");
    key.SetHkey(handle);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QzTest\\adopted");

    EXPECT_FALSE(key.SetValue("QzTestStray", "lost"));
    const bool stray = ::RegGetValueA(HKEY_CURRENT_USER, nullptr, "QzTestStray", RRF_RT_ANY,
                                      nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegDeleteValueA(HKEY_CURRENT_USER, "QzTestStray");
    EXPECT_FALSE(stray);
}

TEST_F(Registry, ANameOfBackslashesDeletesNoGroup) {
    qzRegConfig store("App", "QzTest");
    store.Write("a/k", "kept");
    for (const char* name : {"\\", "\\\\", "a/\\"}) {
        EXPECT_FALSE(store.HasGroup(name)) << name;
        EXPECT_FALSE(store.DeleteGroup(name)) << name;
        EXPECT_EQ(m_user.Get("App\\a", "k"), "kept") << name;
    }
    EXPECT_FALSE(qzRegKey(m_key, "App").DeleteKey("\\"));
    EXPECT_TRUE(store.DeleteGroup("a") && !m_user.Has("App\\a") && m_user.Has("App"));
}

TEST_F(Registry, ConfigListsEveryUserEntryBesideAFullMachineWideKey) {
    HKEY machine;
    ASSERT_EQ(::RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\QzTest\\App", &machine),
              ERROR_SUCCESS);
    for (int i = 0; i <= 0x8000; ++i) {
        const DWORD zero = 0;
        const std::string name = qzString::Format("v%05d", i).c_str();
        ::RegSetValueExA(machine, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                         sizeof zero);
    }
    ::RegCloseKey(machine);
    m_user.Put("App", "v32767", "user");
    m_user.Put("App", "w", "user");

    const qzRegConfig store("App", "QzTest", "", "", qzCONFIG_GLOBAL_FILE);
    qzString name;
    long index;
    std::set<std::string> names;
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
        names.insert(name.c_str());
    EXPECT_TRUE(names.count("v32767") && names.count("w"));
    EXPECT_EQ(names.size(), 0x8001u);
}
