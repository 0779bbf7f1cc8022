/*
 * Checks three ways to load a DLL: qzDynamicLibrary for plain symbols, qzPluginManager for
 * plug-ins shared by name and counted by links, and qzDllLoader for bare handles. What the modules
 * of plugin_a and plugin_b do arrives as marks in the environment variable PLUGIN_TRACE: + for a
 * start, - for a stop and ~ for destruction, each with the plug-in's letter and the module's
 * number. The fixture compares the class records before and after, so each test has to undo its
 * own loads.
 */
#include <qz/core/dynamic_library.h>

#include <qz/win32.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/child_program.h"
#include "support/log_capture.h"

using namespace qz::test;

namespace {

class Plugins : public testing::Test {
protected:
    Plugins() { TakeTrace(); }
    // Runs even when an ASSERT has left the test early, so PLUGIN_FAILS cannot reach the next one.
    // A library still loaded or a class record left behind is reported in the test that caused it.
    ~Plugins() override {
        ::SetEnvironmentVariableA("PLUGIN_FAILS", nullptr);
        EXPECT_FALSE(::GetModuleHandleA("plugin_a") || ::GetModuleHandleA("plugin_b"));
        EXPECT_EQ(qzClassInfo::sm_first, m_firstRecord);
        EXPECT_EQ(qzClassInfo::FindClass("Contested"), nullptr);
        EXPECT_EQ(qzClassInfo::FindClass("qzList"), qzClassOf<qzList>());
        EXPECT_TRUE(qzPluginLibrary::ms_classes->empty() && qzPluginManager::ms_manifest->empty());
    }

    // Takes the marks and removes them, so each call gives only what has come since the last.
    static std::string TakeTrace() {
        char trace[512] = "";
        ::GetEnvironmentVariableA("PLUGIN_TRACE", trace, sizeof trace);
        ::SetEnvironmentVariableA("PLUGIN_TRACE", nullptr);
        return trace;
    }

    LogCapture m_log;
    const qzClassInfo* const m_firstRecord = qzClassInfo::sm_first;
};

} // namespace

TEST_F(Plugins, APlainLibraryGivesSymbolsAndLogsWhatIsMissing) {
    qzDynamicLibrary library("plugin_a");
    bool found = false;
    const auto letter = reinterpret_cast<char (*)()>(library.GetSymbol("PluginLetter", &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(letter(), 'a');
    // The flag is still true from the call before, so this also shows that a miss sets it to
    // false.
    EXPECT_FALSE(library.GetSymbol("Absent", &found) || found);
    EXPECT_TRUE(m_log.Contains("Couldn't find symbol 'Absent' in a dynamic library"));

    EXPECT_FALSE(library.Load("nowhere") || library.Load("nowhere.x"));
    EXPECT_TRUE(m_log.Contains("Failed to load shared library 'nowhere.dll'"));
    EXPECT_TRUE(m_log.Contains("Failed to load shared library 'nowhere.x'"));
    m_log.Clear();
    // The failed loads have left the object without plugin_a, and asking it for a symbol now gives
    // null and logs nothing.
    EXPECT_FALSE(library.GetSymbol("PluginLetter"));
    EXPECT_EQ(m_log.Text() + TakeTrace(), "");
}

TEST_F(Plugins, TwoWithClashingNamesUnloadInEitherOrder) {
    for (const auto& [leaving, staying] : {std::pair<qzString, qzString>{"a", "b"}, {"b", "a"}}) {
        ASSERT_TRUE(qzPluginManager::LoadLibrary("plugin_a"));
        const qzPluginLibrary* const newest = qzPluginManager::LoadLibrary("plugin_b");
        EXPECT_EQ(TakeTrace(), "+a1 +a2 +a3 +b1 +b2 +b3 ");
        EXPECT_EQ(qzClassInfo::FindClass("qzList"), qzClassOf<qzList>());
        EXPECT_EQ((*qzPluginLibrary::ms_classes)["Contested"], newest);

        EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_" + leaving));
        EXPECT_EQ(qzClassInfo::FindClass(leaving + "Own"), nullptr);
        std::unique_ptr<qzObject> object(qzCreateDynamicObject(staying + "Own"));
        ASSERT_TRUE(object);
        // Contested belonged to the newest library, plugin_b; when that one leaves first, the name
        // must lead to the class in plugin_a again, a base of aOwn.
        EXPECT_TRUE(object->IsKindOf(qzClassInfo::FindClass("Contested")));
        EXPECT_TRUE(object->IsKindOf(qzClassOf<qzObject>()));
        // The object's code lies in the plug-in, so it must go before the library is unloaded.
        object.reset();

        TakeTrace();
        EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_" + staying));
        qzString expected = "-x1 -x2 -x3 ~x1 ~x2 ~x3 ";
        expected.Replace("x", staying);
        EXPECT_EQ(TakeTrace(), expected.c_str());
    }
}

TEST_F(Plugins, OneNameIsOneLibraryUntilItsLastLinkGoes) {
    qzPluginLibrary* const library = qzPluginManager::LoadLibrary("plugin_a");
    ASSERT_TRUE(library);
    // This temporary gives its link back at the end of the statement, so only the two LoadLibrary
    // calls are left to undo.
    EXPECT_EQ(qzPluginManager("plugin_a").GetLibrary(), library);
    EXPECT_EQ(qzPluginManager::LoadLibrary("plugin_a"), library);
    EXPECT_FALSE(qzPluginManager::UnloadLibrary("plugin_a.dll"));
    EXPECT_EQ(TakeTrace(), "+a1 +a2 +a3 ");
    EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_a"));
    EXPECT_FALSE(qzPluginManager::UnloadLibrary("plugin_a"));
}

TEST_F(Plugins, AnotherNameOfTheSameFileIsTheSameLibrary) {
    qzPluginLibrary* const library = qzPluginManager::LoadLibrary("plugin_a");
    ASSERT_TRUE(library);
    EXPECT_EQ(qzPluginManager::LoadLibrary("Plugin_A"), library);
    EXPECT_EQ(qzPluginManager::LoadLibrary("plugin_a.dll"), library);
    EXPECT_EQ(library->GetLinkCount(), 3u);
    EXPECT_EQ(TakeTrace(), "+a1 +a2 +a3 ");

    // Each release but the last leaves the plug-in's classes and modules to the holders that
    // remain.
    for (const char* name : {"PLUGIN_A", "plugin_a.dll.dll"}) {
        EXPECT_FALSE(qzPluginManager::UnloadLibrary(name));
        EXPECT_NE(std::unique_ptr<qzObject>(qzCreateDynamicObject("aOwn")), nullptr);
        EXPECT_EQ(TakeTrace(), "");
    }
    EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_A.dll"));
    EXPECT_EQ(TakeTrace(), "-a1 -a2 -a3 ~a1 ~a2 ~a3 ");

    // Without sharing, the newest library takes the place of the older one whatever their case.
    qzPluginLibrary* const older = qzPluginManager::LoadLibrary("plugin_b", qzLIBRARY_NO_SHARING);
    qzPluginLibrary* const newer = qzPluginManager::LoadLibrary("PLUGIN_B", qzLIBRARY_NO_SHARING);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(qzPluginManager::ms_manifest->size(), 1u);
    EXPECT_EQ(qzPluginManager::LoadLibrary("plugin_b"), newer);
    // The newer library has two links, one from each load that returned it, so this call only
    // drops one. The next ends it, and the last finds the older library under the same name.
    EXPECT_FALSE(qzPluginManager::UnloadLibrary("plugin_b"));
    EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_b"));
    EXPECT_TRUE(qzPluginManager::UnloadLibrary("plugin_b"));
    TakeTrace();
}

TEST_F(Plugins, AFailingModuleFailsTheLoad) {
    ::SetEnvironmentVariableA("PLUGIN_FAILS", "yes");
    EXPECT_EQ(qzPluginManager::LoadLibrary("plugin_a"), nullptr);
    // The second module fails when started, so only the first is stopped, but all three are
    // destroyed.
    EXPECT_EQ(TakeTrace(), "+a1 +a2 -a1 ~a1 ~a2 ~a3 ");
}

TEST_F(Plugins, HandlesWorkOnlyWhileTheyAreKnown) {
    bool ok = false;
    const QZHINSTANCE handle = qzDllLoader::LoadLibrary("plugin_b.dll", &ok);
    EXPECT_TRUE(ok && qzDllLoader::GetSymbol(handle, "PluginLetter"));
    qzDllLoader::UnloadLibrary(handle);
    qzDllLoader::UnloadLibrary(handle);
    EXPECT_FALSE(qzDllLoader::GetSymbol(handle, "PluginLetter", &ok) || ok);
}

TEST_F(Plugins, EachLoadWithoutSharingIsUndoneByItsOwnUnload) {
    bool ok = false;
    const QZHINSTANCE first = qzDllLoader::LoadLibrary("plugin_b.dll", &ok);
    const QZHINSTANCE second = qzDllLoader::LoadLibrary("plugin_b.dll", &ok);
    // Windows gives the same handle for a DLL that is already loaded and counts the loads.
    ASSERT_TRUE(ok && first == second);
    qzDllLoader::UnloadLibrary(second);
    EXPECT_TRUE(qzDllLoader::GetSymbol(first, "PluginLetter"));
    qzDllLoader::UnloadLibrary(first);
    EXPECT_FALSE(qzDllLoader::GetSymbol(first, "PluginLetter"));
    EXPECT_EQ(TakeTrace(), "+b1 +b2 +b3 -b1 -b2 -b3 ~b1 ~b2 ~b3 ");
}

TEST_F(Plugins, UnloadingAfterTheCleanUpStopsNothingTwice) {
    // This happens in a process of its own, and each mark appears once in its output, so the late
    // unload repeated none.
    EXPECT_EQ(RunProgram("plugin_probe.exe").output, "+a1 +a2 +a3 -a1 -a2 -a3 ~a1 ~a2 ~a3 gone");
}
