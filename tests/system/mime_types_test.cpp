/*
 * Checks how file types are found, turned into command lines, associated and removed, using real
 * keys under HKEY_CLASSES_ROOT. A test plants values through scratch keys, asks the manager for a
 * type by extension or MIME type, and compares the expanded command or the keys left afterwards. A
 * registered type looks its commands up when asked, so a key changed later shows in the next call
 * on the same object. Fallbacks added in the process answer where the registry has no entry.
 * Associations are given with %s for the file, which the registry holds as %1.
 */
#include <qz/graphics/icon.h>
#include <qz/system/mime_types.h>

#include "scratch_key.h"
#include "support/files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <shellapi.h>

using namespace qz::test;

namespace {

using Type = std::unique_ptr<qzFileType>;

// Answers a named field with its own name in upper case, so the expanded text shows which name was
// asked for: %{a b} asks for "a b" and gets "A B".
struct Parameters : qzFileType::MessageParameters {
    using MessageParameters::MessageParameters;
    qzString GetNamedParameter(const qzString& name) const override { return name.Upper(); }
};

/// The arguments after the program, as Windows splits them.
std::vector<std::string> Arguments(const qzString& command) {
    int count = 0;
    wchar_t** const wide =
        ::CommandLineToArgvW(std::wstring(command.begin(), command.end()).c_str(), &count);
    std::vector<std::string> arguments;
    // Argument 0 is the program, which Windows splits by other quoting rules, so it is left out.
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(wide[i], wide[i] + wcslen(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

class MimeTypes : public testing::Test {
protected:
    // Builds the usual chain, from .qza to qza_file to its open command, and returns the type
    // found through it. Calling it again replaces the command.
    Type Registered(const char* command) {
        m_extension.Put("", nullptr, "qza_file");
        m_type.Put("shell\\open\\command", nullptr, command);
        return Type(m_manager.GetFileTypeFromExtension("qza"));
    }

    LogCapture m_log;
    qzMimeTypesManager m_manager;
    const ScratchKey m_extension{HKEY_CLASSES_ROOT, ".qza"};
    const ScratchKey m_otherExtension{HKEY_CLASSES_ROOT, ".qzb"};
    const ScratchKey m_type{HKEY_CLASSES_ROOT, "qza_file"};
    const ScratchKey m_mime{HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\text/x-qz"};
};

} // namespace

TEST_F(MimeTypes, ExpandsEveryField) {
    // A command without %s gets the file on its standard input, %n and %F vanish, %% gives one
    // percent sign, an unknown letter such as q stays without its sign, and an empty command gains
    // nothing.
    const std::pair<const char*, const char*> kCases[] = {
        {"v %s -t %t", "v a.gif -t 'image/gif'"},
        {"v", "v < 'a.gif'"},
        {"v %{x} %{a b} %s", "v 'X' \"'A B'\" a.gif"},
        {"v%n%F %s 5%% %q%", "v a.gif 5% q%"},
        {"%s %{x", "a.gif %{x"},
        {"%s %{x %{y %{z", "a.gif %{x %{y %{z"},
        {"", ""},
    };
    for (const auto& [command, expanded] : kCases)
        EXPECT_STREQ(qzFileType::ExpandCommand(command, Parameters("a.gif", "image/gif")),
                     expanded);
    // One message for each command that has the fault, however often.
    EXPECT_EQ(m_log.Text(), "Unmatched '{' in an entry for mime type image/gif.\n"
                            "Unmatched '{' in an entry for mime type image/gif.");
}

TEST_F(MimeTypes, AValueStaysWithinItsArgument) {
    const std::pair<const char*, const char*> kCommands[] = {
        {"v %s z", ""},       {"v \"%s\" z", ""},           {"v --in=%s z", "--in="},
        {"v d\\%s z", "d\\"}, {"v \"d e\\%s\" z", "d e\\"}, {"v \"d e\"%s z", "d e"},
        {"v \\\"%s z", "\""},
    };
    for (const auto& [command, prefix] : kCommands) {
        for (const char* name : {"plain", "a b", "a\t-x", "it's", "dir\\", "a dir\\\\", "a&b"}) {
            const qzString line = qzFileType::ExpandCommand(command, Parameters(name));
            EXPECT_EQ(Arguments(line), (std::vector<std::string>{std::string(prefix) + name, "z"}))
                << line.c_str();
        }
        // A name with a quote inside it has no expansion at all; below, one wholly wrapped in
        // quotes is passed on as it is.
        EXPECT_STREQ(qzFileType::ExpandCommand(command, Parameters("a\" -x \"b")), "");
    }
    EXPECT_STREQ(qzFileType::ExpandCommand("v %s", Parameters("\"a b\"")), "v \"a b\"");
}

/// Reads a fallback type over and over, as a worker thread would; the number of wrong answers.
DWORD WINAPI ReadFallback(LPVOID manager) {
    constexpr int kRounds = 5'000;
    DWORD wrong = 0;
    for (int i = 0; i < kRounds; ++i) {
        // A new type object each round makes both the lookup and the reads below run against the
        // other thread.
        const Type type(static_cast<qzMimeTypesManager*>(manager)->GetFileTypeFromExtension("qzb"));
        qzString mimeType, description;
        qzArrayString extensions;
        // The chain stops at the first failure, so a null type is never used and a bad round
        // counts once.
        wrong += !type || !type->GetMimeType(&mimeType) || mimeType != "text/x-qz" ||
                 !type->GetDescription(&description) || description != "Described" ||
                 !type->GetExtensions(extensions) || extensions.GetCount() != 2;
    }
    return wrong;
}

TEST_F(MimeTypes, FallbacksAreReadInSeveralThreadsAtOnce) {
    const qzFileTypeInfo kFallbacks[] = {
        {"text/x-qz", "view %s", "", "Described", "qza", "qzb", nullptr},
        {},
    };
    m_manager.AddFallbacks(kFallbacks);
    HANDLE threads[2];
    for (HANDLE& thread : threads) {
        thread = ::CreateThread(nullptr, 0, ReadFallback, &m_manager, 0, nullptr);
        ASSERT_NE(thread, nullptr);
    }
    ASSERT_EQ(::WaitForMultipleObjects(2, threads, TRUE, 100'000), WAIT_OBJECT_0);
    for (const HANDLE thread : threads) {
        // Starts as a failure, so the test can't pass if the exit code is not obtained.
        DWORD wrong = 1;
        ::GetExitCodeThread(thread, &wrong);
        EXPECT_EQ(wrong, 0u);
        ::CloseHandle(thread);
    }
}

TEST_F(MimeTypes, FallbacksAnswerWhatTheRegistryDoesNot) {
    const qzFileTypeInfo kFallbacks[] = {
        {"text/x-qz", "view %s", "", "Described", "qza", "qzb", nullptr},
        qzFileTypeInfo(qzArrayString{"qz/*"}),
        {},
    };
    qzArrayString all = {"held before"};
    // The array holds one element before both calls, so the difference is the two fallbacks
    // whether or not the count includes it.
    const size_t before = m_manager.EnumAllFileTypes(all);
    m_manager.AddFallbacks(kFallbacks);
    all = {"held before"};
    EXPECT_EQ(m_manager.EnumAllFileTypes(all), before + 2);

    const Type type(m_manager.GetFileTypeFromExtension("qzb"));
    ASSERT_TRUE(type);
    qzString text;
    EXPECT_TRUE(type->GetDescription(&text) && text == "Described");
    EXPECT_TRUE(type->GetPrintCommand(&text, Parameters("f")) && text == "");
    // A name with a quote in it has no expansion, so the call fails, whereas the empty print
    // command above succeeds with empty text.
    EXPECT_FALSE(type->GetOpenCommand(&text, Parameters("f\"")));
    EXPECT_STREQ(type->GetOpenCommand("f"), "view f");
    EXPECT_EQ(type->GetAllCommands(nullptr, &all, Parameters("f")), 1u);
    // A fallback has no registry keys to remove.
    EXPECT_FALSE(type->Unassociate());

    EXPECT_TRUE(Type(m_manager.GetFileTypeFromExtension("QZB")));
    EXPECT_TRUE(Type(m_manager.GetFileTypeFromExtension(".qza")));
    EXPECT_TRUE(Type(m_manager.GetFileTypeFromMimeType("QZ/anything")));
    EXPECT_FALSE(Type(m_manager.GetFileTypeFromMimeType("text/x-qz2")));
    // Once the registry knows the extension, its command wins over the fallback's "view %s".
    EXPECT_STREQ(Registered("edit")->GetOpenCommand("f"), "edit f");
}

TEST_F(MimeTypes, AnAssociationIsMadeFoundAndRemoved) {
    m_extension.Put("", "unrelated", "the key exists without a type");
    qzFileTypeInfo info("text/x-qz", "\"my v.exe\" %s -r", "p", "Notes", "qza", ".qzb", nullptr);
    info.SetIcon("v.exe", 3);
    ASSERT_TRUE(Type(m_manager.Associate(info)));
    EXPECT_EQ(m_extension.Get(""), "qza_file");
    EXPECT_EQ(m_otherExtension.Get("", "Content Type"), "text/x-qz");
    // An unquoted %s is stored as a quoted %1, so that a path with blanks stays one argument.
    EXPECT_EQ(m_type.Get("shell\\open\\command"), "\"my v.exe\" \"%1\" -r");
    EXPECT_EQ(m_type.Get("shell\\print\\command"), "p \"%1\"");
    EXPECT_EQ(m_type.Get("DefaultIcon"), "v.exe,3");

    const Type type(m_manager.GetFileTypeFromMimeType("text/x-qz"));
    ASSERT_TRUE(type);
    qzString text;
    qzArrayString list, commands;
    EXPECT_TRUE(type->GetDescription(&text) && text == "Notes");
    EXPECT_TRUE(type->GetMimeTypes(list) && list == qzArrayString{"text/x-qz"});
    // The MIME key names one extension, .qzb here, and a type found through it lists that one
    // alone.
    EXPECT_TRUE(type->GetExtensions(list) && list == qzArrayString{".qzb"});
    // This %s is already between quotes, so no second pair is added: the name a b gives "-f=a b".
    EXPECT_TRUE(type->SetCommand("e \"-f=%s\"", "edit"));
    EXPECT_EQ(type->GetAllCommands(&list, &commands, Parameters("a b")), 3u);
    EXPECT_EQ(list, (qzArrayString{"open", "edit", "print"}));
    EXPECT_EQ(commands, (qzArrayString{"\"my v.exe\" \"a b\" -r", "e \"-f=a b\"", "p \"a b\""}));
    EXPECT_TRUE(type->SetDefaultIcon());
    // The icon given at association, v.exe,3, is replaced by the open command's program without
    // its quotes, at index 0.
    EXPECT_EQ(m_type.Get("DefaultIcon"), "my v.exe,0");

    // Whichever extension the type is found by, every key that the association wrote goes.
    EXPECT_TRUE(m_manager.Unassociate(type.get()));
    EXPECT_FALSE(m_type.Has() || m_extension.Has() || m_otherExtension.Has() || m_mime.Has());
    EXPECT_FALSE(Type(m_manager.GetFileTypeFromMimeType("text/x-qz")));
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(MimeTypes, UnassociatingLeavesWhatOtherTypesNamed) {
    const ScratchKey otherType{HKEY_CLASSES_ROOT, "qzb_file"};
    const ScratchKey otherMime{HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\text/x-qzb"};
    ASSERT_TRUE(Type(m_manager.Associate({"text/x-qzb", "b %s", "", "", "qzb", nullptr})));
    ASSERT_TRUE(Type(m_manager.Associate({"text/x-qz", "a %s", "", "", "qza", nullptr})));
    // The first extension's type still names the MIME type, which now names another extension.
    m_mime.Put("", "Extension", ".qzc");

    // Another program put its extension under the same type, for another MIME type.
    const ScratchKey foreign{HKEY_CLASSES_ROOT, ".qzd"};
    foreign.Put("", nullptr, "qza_file");
    foreign.Put("", "Content Type", "text/x-other");

    const Type type(m_manager.GetFileTypeFromExtension("qza"));
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->Unassociate());
    EXPECT_FALSE(m_extension.Has() || m_type.Has());
    // The MIME key stays because it now names .qzc, and .qzd keeps its MIME type although the type
    // it names is gone.
    EXPECT_TRUE(m_mime.Has());
    EXPECT_EQ(foreign.Get("", "Content Type"), "text/x-other");
    EXPECT_EQ(m_otherExtension.Get(""), "qzb_file");
    EXPECT_EQ(otherMime.Get("", "Extension"), ".qzb");
    EXPECT_STREQ(Type(m_manager.GetFileTypeFromExtension("qzb"))->GetOpenCommand("f"), "b \"f\"");
}

TEST_F(MimeTypes, UnassociatingLeavesAnExtensionThatAnotherProgramTookOver) {
    const Type ours(m_manager.Associate({"text/x-qz", "a %s", "", "", "qza", nullptr}));
    ASSERT_TRUE(ours);
    // Another program installed since has made the extension its own.
    const ScratchKey otherType{HKEY_CLASSES_ROOT, "qzother_file"};
    const ScratchKey otherMime{HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\text/x-qzother"};
    otherType.Put("shell\\open\\command", nullptr, "other %1");
    otherMime.Put("", "Extension", ".qza");
    m_extension.Put("", nullptr, "qzother_file");
    m_extension.Put("", "Content Type", "text/x-qzother");

    // The type was obtained before the takeover, so removal has to go by what the keys say now:
    // the type's own key goes, and the extension stays with its new owner.
    EXPECT_TRUE(ours->Unassociate());
    EXPECT_FALSE(m_type.Has());
    EXPECT_EQ(m_extension.Get(""), "qzother_file");
    EXPECT_EQ(m_extension.Get("", "Content Type"), "text/x-qzother");
    EXPECT_EQ(otherMime.Get("", "Extension"), ".qza");
    const Type theirs(m_manager.GetFileTypeFromExtension("qza"));
    ASSERT_TRUE(theirs);
    EXPECT_STREQ(theirs->GetOpenCommand("f"), "other f");
}

TEST_F(MimeTypes, ListsTheCommandsThatItFinds) {
    // Without verbs of its own, the type has those of its extension.
    m_extension.Put("", nullptr, "qza_file");
    m_type.Put("", nullptr, "described");
    m_extension.Put("shell\\Open\\command", nullptr, "own %1");
    m_extension.Put("shell\\view\\command", nullptr, "look %1");
    // A verb without a command key is not listed, hence two below and not three.
    m_extension.Put("shell\\handled\\DropTarget", "Clsid", "{0}");
    const Type type(m_manager.GetFileTypeFromExtension("qza"));
    ASSERT_TRUE(type);
    qzArrayString verbs, commands;
    EXPECT_EQ(type->GetAllCommands(&verbs, &commands, Parameters("f")), 2u);
    EXPECT_EQ(verbs, (qzArrayString{"Open", "view"}));
    EXPECT_EQ(commands, (qzArrayString{"own f", "look f"}));
    EXPECT_STREQ(type->GetOpenCommand("f"), "own f");

    // Once the type has verbs, the extension's no longer count, here as in GetCommand.
    m_type.Put("shell\\edit\\command", nullptr, "edit %1");
    EXPECT_EQ(type->GetAllCommands(&verbs, nullptr, Parameters("f")), 1u);
    EXPECT_EQ(verbs, qzArrayString{"edit"});
    EXPECT_STREQ(type->GetOpenCommand("f"), "");
}

TEST_F(MimeTypes, TheDefaultIconIsTheProgramThatOpensTheType) {
    // Installers often leave a program's path unquoted, spaces and all, as Windows still runs it.
    const TempFolder folder;
    const std::string program = folder.Write("my viewer.exe", "");
    // With unquoted blanks, only a look at the disk can tell where the program's name ends. The
    // second row lacks .exe and still finds the file; absent.exe is not there, so the first word
    // is taken.
    const std::pair<std::string, std::string> kCommands[] = {
        {program + " /v %1", program},       {folder.Path("my viewer") + " %1", program},
        {"\"" + program + "\" %1", program}, {program, program},
        {"absent.exe %1", "absent.exe"},
    };
    for (const auto& [command, icon] : kCommands) {
        const Type type = Registered(command.c_str());
        EXPECT_TRUE(type->SetDefaultIcon()) << command;
        EXPECT_EQ(m_type.Get("DefaultIcon"), icon + ",0") << command;
    }
}

TEST_F(MimeTypes, AnAssociationThatCannotBeWrittenFails) {
    qzFileTypeInfo info("", "v", "", "", "qza", nullptr);
    // A registry key's name holds at most 255 characters, so 300 can't become one. The second
    // association names no extension at all.
    info.SetShortDescription(qzString('n', 300));
    EXPECT_FALSE(Type(m_manager.Associate(info)));
    EXPECT_FALSE(Type(m_manager.Associate(qzFileTypeInfo("text/x-qz", "v", "", "", nullptr))));
}

TEST_F(MimeTypes, ConvertsTheCommandsOfTheShell) {
    // %L stands for the file like %1, while %* and %2 give nothing here. A command without a field
    // for the file gets the name at its end, and %LOCALAPPDATA% must not be taken for %L and some
    // text.
    const std::pair<const char*, const char*> kCases[] = {
        {"app %1", "app f"},
        {"app \"%1\" %L", "app \"f\" f"},
        {"app %1%*%2", "app f"},
        {"%systemroot%\\app", "%systemroot%\\app f"},
        {"%LOCALAPPDATA%\\app %1", "%LOCALAPPDATA%\\app f"},
        {"", ""},
    };
    for (const auto& [registered, expanded] : kCases)
        EXPECT_STREQ(Registered(registered)->GetOpenCommand("f"), expanded);

    m_otherExtension.Put("shell\\open\\command", nullptr, "own");
    EXPECT_STREQ(Type(m_manager.GetFileTypeFromExtension(".qzb"))->GetOpenCommand("f"), "own f");
}

TEST_F(MimeTypes, UsesDdeUnlessTheNameWouldShiftItsFields) {
    const Type type = Registered("app.exe");
    m_type.Put("shell\\open\\DDEExec", nullptr, "[open(\"%1\")]");
    m_type.Put("shell\\open\\DDEExec\\Application", nullptr, "app");
    // The fields, parted by #, are the plain command, the application, the topic and the request;
    // with no topic key the topic is System. A # in the file name would shift what follows it, so
    // the plain command line is used instead.
    EXPECT_STREQ(type->GetOpenCommand("a b"), "QZ_DDE#app.exe#app#System#[open(\"a b\")]");
    EXPECT_STREQ(type->GetOpenCommand("a#b"), "app.exe a#b");
    m_type.Put("shell\\open\\DDEExec", nullptr, "[open(%1)]");
    // Quotes are added around the name, so its brackets stay text and don't begin a second DDE
    // command.
    EXPECT_STREQ(type->GetOpenCommand("x),1)][quit("),
                 "QZ_DDE#app.exe#app#System#[open(\"x),1)][quit(\")]");

    // A request without the file name gets none, and nothing is added after it.
    m_type.Put("shell\\open\\DDEExec", nullptr, "[open]");
    EXPECT_STREQ(type->GetOpenCommand("f"), "QZ_DDE#app.exe#app#System#[open]");
    m_type.Put("shell\\open\\DDEExec", nullptr, "[open(\"%1\")]");
    for (const char* field : {"shell\\open\\DDEExec\\Application", "shell\\open\\DDEExec\\Topic"}) {
        m_type.Put(field, nullptr, "a#b");
        EXPECT_STREQ(type->GetOpenCommand("f"), "app.exe f") << field;
        m_type.Put(field, nullptr, "app");
    }
}

TEST_F(MimeTypes, ExtractsTheRegisteredIcon) {
    const Type type = Registered("app");
    qzIcon icon;
    EXPECT_FALSE(type->GetIcon(&icon));
    m_type.Put("DefaultIcon", nullptr, "absent.dll");
    EXPECT_FALSE(type->GetIcon(&icon));

    // A negative number is a resource's identifier, not a position, and is returned as it stands;
    // without a number the index is 0.
    const std::pair<const char*, int> kLocations[] = {
        {"%SystemRoot%\\system32\\shell32.dll,-3", -3},
        {" \"%SystemRoot%\\system32\\shell32.dll\",-3", -3},
        {"\"%SystemRoot%\\system32\\shell32.dll\"", 0},
    };
    for (const auto& [location, expectedIndex] : kLocations) {
        m_type.Put("DefaultIcon", nullptr, location);
        qzIcon extracted;
        qzString file;
        int index = 1;
        ASSERT_TRUE(type->GetIcon(&extracted, &file, &index)) << location;
        EXPECT_STREQ(file, "%SystemRoot%\\system32\\shell32.dll");
        EXPECT_EQ(index, expectedIndex);
        EXPECT_EQ(extracted.GetWidth(), ::GetSystemMetrics(SM_CXICON));
        EXPECT_NE(extracted.GetHICON(), nullptr);
    }
}
