// The controllers of the system's viewers, with stand-ins for the viewers.
#include <qz/help/best_help_controller.h>
#include <qz/help/chm_help_controller.h>
#include <qz/help/help_frame.h>
#include <qz/help/win_help_controller.h>

#include "book_folder.h"
#include "support/gui.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/zip_writer.h"

#include <htmlhelp.h>

namespace {

using namespace qz::test;

constexpr char kLibrary[] = "qz24core.dll";

std::string lastCall;
HWND lastOwner;
bool viewerSucceeds;

std::string Call(const char* file, UINT command, const std::string& data) {
    return std::string(file ? file : "-") + ' ' + std::to_string(command) + ' ' + data;
}

BOOL WINAPI FakeWinHelp(HWND owner, LPCSTR file, UINT command, ULONG_PTR data) {
    lastOwner = owner;
    lastCall = Call(file, command,
                    command == HELP_PARTIALKEY ? reinterpret_cast<const char*>(data)
                                               : std::to_string(data));
    return viewerSucceeds;
}

std::string DescribeData(UINT command, DWORD_PTR data) {
    if (command == HH_DISPLAY_TEXT_POPUP) {
        const auto& popup = *reinterpret_cast<HH_POPUP*>(data);
        EXPECT_EQ(popup.cbStruct, int{sizeof popup});
        return popup.pszText ? popup.pszText + ('@' + std::to_string(popup.pt.y))
                             : std::to_string(popup.idString);
    }
    if (command == HH_KEYWORD_LOOKUP) {
        const auto& link = *reinterpret_cast<HH_AKLINK*>(data);
        EXPECT_TRUE(link.cbStruct == sizeof link && link.fIndexOnFail);
        return link.pszKeywords;
    }
    return command == HH_DISPLAY_TOPIC && data ? reinterpret_cast<const char*>(data)
                                               : std::to_string(data);
}

HWND WINAPI FakeHtmlHelp(HWND owner, LPCSTR file, UINT command, DWORD_PTR data) {
    lastOwner = owner;
    lastCall = Call(file, command, DescribeData(command, data));
    return viewerSucceeds ? owner : nullptr;
}

void* WINAPI FindFake(HMODULE module, LPCSTR name) {
    return HIWORD(name) && std::string_view(name) == "HtmlHelpA"
               ? reinterpret_cast<void*>(FakeHtmlHelp)
               : reinterpret_cast<void*>(::GetProcAddress(module, name));
}

void* WINAPI FindNothing(HMODULE, LPCSTR) {
    return nullptr;
}

HMODULE WINAPI LoadNothing(LPCSTR) {
    return nullptr;
}

bool IsViewerLoaded() {
    return ::GetModuleHandleA("HHCTRL.OCX") != nullptr;
}

/// What the viewer was told by an operation that succeeded.
std::string Sent(bool result) {
    return result ? std::exchange(lastCall, "") : "failed";
}

class HelpControllers : public GuiTest {
protected:
    HelpControllers() {
        lastCall.clear();
        viewerSucceeds = true;
    }

    ImportHook winHelp{kLibrary, "WinHelpA", FakeWinHelp};
    ImportHook htmlHelp{kLibrary, "GetProcAddress", FindFake};
    BookFolder folder;
    LogCapture log;
};

TEST_F(HelpControllers, WinHelpGetsTheRightCommands) {
    qzWinHelpController help;
    EXPECT_FALSE(help.DisplayContents() || help.DisplayBlock(1) || help.KeywordSearch("x"));
    EXPECT_EQ(lastCall, "");
    EXPECT_EQ(Sent(help.Quit()), Call(nullptr, HELP_QUIT, "0"));
    EXPECT_EQ(lastOwner, ::GetDesktopWindow());

    const auto* top = new qzFrame(nullptr, qzID_ANY, "Top");
    help.Initialize("doc\\app.txt");
    help.LoadFile();
    const char* const file = "doc\\app.hlp";
    EXPECT_EQ(Sent(help.DisplayContents()), Call(file, HELP_FINDER, "0"));
    EXPECT_EQ(Sent(help.DisplayBlock(5)), Call(file, HELP_CONTEXT, "5"));
    EXPECT_EQ(Sent(help.DisplayContextPopup(6)), Call(file, HELP_CONTEXTPOPUP, "6"));
    EXPECT_EQ(Sent(help.DisplaySection("word")), Call(file, HELP_PARTIALKEY, "word"));
    EXPECT_EQ(lastOwner, top->GetHWND());
    EXPECT_EQ(help.GetValidFilename("c:\\app"), "c:\\app.hlp");
    // A name after a bare drive is relative to that drive's current folder, not its root.
    for (const auto& [given, valid] : {std::pair{"c:help.chm", "c:help.hlp"},
                                       {"c:\\help.chm", "c:\\help.hlp"},
                                       {"docs/help", "docs\\help.hlp"},
                                       {"help", "help.hlp"}})
        EXPECT_EQ(help.GetValidFilename(given), valid);
    EXPECT_EQ(qzCHMHelpController().GetValidFilename("c:help.hlp"), "c:help.chm");

    viewerSucceeds = false;
    EXPECT_FALSE(help.DisplayContents() || help.DisplayBlock(5) || help.Quit());
}

TEST_F(HelpControllers, HtmlHelpGetsTheRightCommands) {
    qzCHMHelpController help;
    ASSERT_TRUE(help.Initialize(""));
    EXPECT_FALSE(help.DisplayContents() || help.DisplayContextPopup(1) || help.DisplaySection("x"));
    EXPECT_EQ(Sent(help.DisplayTextPopup("Hi", {3, 4})),
              Call(nullptr, HH_DISPLAY_TEXT_POPUP, "Hi@4"));
    EXPECT_EQ(Sent(help.Quit()), Call(nullptr, HH_CLOSE_ALL, "0"));

    help.LoadFile("app.hlp");
    const char* const file = "app.chm";
    EXPECT_EQ(Sent(help.DisplayContents()), Call(file, HH_DISPLAY_TOPIC, "0"));
    EXPECT_EQ(Sent(help.DisplayBlock(5)), Call(file, HH_HELP_CONTEXT, "5"));
    EXPECT_EQ(Sent(help.DisplaySection("a.html")), Call(file, HH_DISPLAY_TOPIC, "a.html"));
    EXPECT_EQ(Sent(help.DisplaySection("INTRO.HTM")), Call(file, HH_DISPLAY_TOPIC, "INTRO.HTM"));
    EXPECT_EQ(Sent(help.DisplaySection("word")), Call(file, HH_KEYWORD_LOOKUP, "word"));
    EXPECT_EQ(Sent(help.DisplayContextPopup(6)), Call(file, HH_DISPLAY_TEXT_POPUP, "6"));

    viewerSucceeds = false;
    EXPECT_FALSE(help.DisplayContents() || help.DisplaySection(5) || help.DisplaySection("a.htm"));
    EXPECT_TRUE(help.KeywordSearch("word") && help.Quit());
}

TEST_F(HelpControllers, EachControllerReleasesOnlyItsOwnHoldOnTheViewer) {
    {
        qzCHMHelpController help;
        ASSERT_TRUE(help.Initialize("a") && help.Initialize("b"));
        { const qzCHMHelpController unused; }
        qzCHMHelpController().Initialize("c");
        EXPECT_TRUE(IsViewerLoaded());
        EXPECT_TRUE(help.DisplayContents());
    }
    EXPECT_FALSE(IsViewerLoaded());
    EXPECT_FALSE(qzCHMHelpController().Quit());
}

TEST_F(HelpControllers, MissingViewerIsReported) {
    const ImportHook noFunction(kLibrary, "GetProcAddress", FindNothing);
    EXPECT_FALSE(qzCHMHelpController().Initialize("a"));
    EXPECT_TRUE(log.Contains("Failed to initialize MS HTML Help."));
    EXPECT_FALSE(IsViewerLoaded());

    const ImportHook noLibrary(kLibrary, "LoadLibraryA", LoadNothing);
    EXPECT_FALSE(qzCHMHelpController().Initialize("a"));
    EXPECT_TRUE(log.Contains("library is not installed on this machine"));
}

TEST_F(HelpControllers, BestChoiceFollowsTheFilesAndTheMachine) {
    const qzString name = folder.Path("app").c_str();
    qzBestHelpController help;
    EXPECT_FALSE(help.Initialize(name) || help.DisplayContents() || help.Quit());
    EXPECT_EQ(help.GetValidFilename(name), "");

    for (const std::string extension : {".zip", ".htb"})
        folder.Write("app" + extension,
                     ZipWriter().Add("book.hhp", HelpProject(extension, "")).Bytes());
    ASSERT_TRUE(help.Initialize(name) && help.DisplayContents());
    const auto* frame = qzDynamicCast<qzHtmlHelpFrame>(help.GetFrameParameters());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetData()->GetBookRecArray()[0].GetTitle(), ".htb");

    const std::string chm = folder.Write("app.chm", "");
    {
        const ImportHook noLibrary(kLibrary, "LoadLibraryA", LoadNothing);
        ASSERT_TRUE(help.Initialize(name));
        EXPECT_EQ(help.GetValidFilename(name), name + ".htb");
    }
    ASSERT_TRUE(help.Initialize(name));
    EXPECT_FALSE(help.Initialize(name + "2"));
    EXPECT_EQ(help.GetValidFilename(name), chm.c_str());
    EXPECT_EQ(Sent(help.DisplaySection(5)), Call(chm.c_str(), HH_HELP_CONTEXT, "5"));
    EXPECT_EQ(log.Text(), "");
}

} // namespace
