/*
 * Checks the file and folder dialogs, partly with the real Windows dialogs and partly with
 * functions hooked in their place. FileDialog types names into a real dialog that looks at a
 * temporary folder, which shows how names are completed and several files returned. SaveRequest
 * replaces GetSaveFileNameA, records what the library asked for and answers with a fixed path,
 * which suits tables of filters and extensions. Further hooks imitate refusals by Windows that are
 * hard to bring about otherwise. Answers and hooks must exist before the modal call that they
 * serve.
 */
#include <qz/dialogs/dir_dialog.h>
#include <qz/dialogs/file_dialog.h>

#include "dialog_support.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <commdlg.h>
#include <cstring>
#include <string>
#include <shlobj.h>

namespace {

using namespace qz::test;

// The folder is a member, so each test gets one of its own, and the files written in one test
// cannot affect the names completed in another.
class FileDialog : public FrameTest {
protected:
    /// Runs the real dialog in the folder and returns the chosen file's name, or "cancelled".
    std::string Choose(const char* wildcard, long style, const std::string& typed) {
        qzFileDialog dialog(frame, "Pick", folder.Path().c_str(), "", wildcard, style);
        // Waits for the title "Pick", so another dialog, such as the question about replacing a
        // file, is not taken for this one.
        const TitledAnswer answer("Pick", [&](HWND native) { EnterFileName(native, typed); });
        if (dialog.ShowModal() != qzID_OK)
            return "cancelled";
        EXPECT_EQ(dialog.GetDirectory(), folder.Path().c_str());
        EXPECT_EQ(dialog.GetPath(), folder.Path(dialog.GetFileName().c_str()).c_str());
        EXPECT_EQ(dialog.GetFileNames(), qzArrayString{dialog.GetFileName()});
        return dialog.GetFileName().c_str();
    }

    const TempFolder folder;
};

TEST_F(FileDialog, CompletesANameFromTheFilter) {
    folder.Write("Makefile", "");
    EXPECT_EQ(Choose("*.txt", qzFD_SAVE | qzFD_MULTIPLE, "notes"), "notes.txt");
    EXPECT_EQ(Choose("*.txt", qzFD_SAVE, "notes.md"), "notes.md");
    // The file Makefile exists, but when saving it still gets the filter's extension. When
    // opening, an existing file is taken as typed, and a name that is not there, such as "notes",
    // is completed.
    EXPECT_EQ(Choose("*.txt", qzFD_SAVE, "Makefile"), "Makefile.txt");
    EXPECT_EQ(Choose("*.txt", qzFD_OPEN, "Makefile"), "Makefile");
    EXPECT_EQ(Choose("*.txt", qzFD_OPEN | qzFD_MULTIPLE, "notes"), "notes.txt");
}

TEST_F(FileDialog, AsksBeforeReplacingTheCompletedName) {
    folder.Write("old.txt", "");
    // The typed name "old" does not exist, but "old.txt" does. The question therefore appears only
    // if the check is made on the completed name. Answering No ends as a cancelled dialog.
    for (const auto& [button, result] : {std::pair(IDYES, "old.txt"), {IDNO, "cancelled"}}) {
        const TitledAnswer question("Save File As", button);
        EXPECT_EQ(Choose("*.txt", qzFD_SAVE | qzFD_OVERWRITE_PROMPT, "old"), result);
    }
}

TEST_F(FileDialog, ReturnsSeveralFilesAndTheChosenFilter) {
    const std::string a = folder.Write("a.txt", "");
    const std::string b = folder.Write("b.txt", "");
    qzFileDialog dialog(frame, "Pick", folder.Path().c_str(), "", "All|*.*|Text|*.txt",
                        qzFD_MULTIPLE);
    const DialogAnswer answer([](HWND native) {
        // Setting the selection by message does not notify the dialog, so the notification that a
        // user's choice would cause is sent by hand afterwards. Selection 1 is the second filter,
        // and GetFilterIndex counts from 0 as well.
        constexpr int kFilterCombo = 0x470;
        ::SendDlgItemMessageA(native, kFilterCombo, CB_SETCURSEL, 1, 0);
        ::SendMessageA(native, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELENDOK), 0);
        EnterFileName(native, "\"b.txt\" \"a.txt\"");
    });
    ASSERT_EQ(dialog.ShowModal(), qzID_OK);

    // GetPaths must replace what the array held. The names come back as a, b although they were
    // typed the other way round, and GetPath gives b, the last of them.
    qzArrayString paths{"stale"};
    dialog.GetPaths(paths);
    EXPECT_EQ(paths, (qzArrayString{a.c_str(), b.c_str()}));
    EXPECT_EQ(dialog.GetPath(), b.c_str());
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

TEST_F(FileDialog, ReturnsMoreNamesThanFitInSixtyFourKilobytes) {
    constexpr int kCount = 1200;
    std::string typed;
    for (int i = 0; i < kCount; ++i) {
        // Each name has 5 + 50 + 4 = 59 characters, and 62 with its quotes and space, so 1200 of
        // them make 74400, more than 65536. Counting from 10000 keeps the numbers at five digits,
        // so their order as text is also their order as numbers.
        const std::string name = std::to_string(10000 + i) + std::string(50, 'n') + ".txt";
        folder.Write(name, "");
        typed += '"' + name + "\" ";
    }
    ASSERT_GT(typed.size(), 0x10000u);

    qzFileDialog dialog(frame, "Pick", folder.Path().c_str(), "", "*.txt", qzFD_MULTIPLE);
    const DialogAnswer answer([&](HWND native) { EnterFileName(native, typed); });
    ASSERT_EQ(dialog.ShowModal(), qzID_OK);
    ASSERT_EQ(dialog.GetFileNames().GetCount(), unsigned{kCount});
    EXPECT_EQ(dialog.GetFileNames().Last(),
              (std::to_string(10000 + kCount - 1) + std::string(50, 'n') + ".txt").c_str());
}

TEST_F(FileDialog, CancelChangesNothing) {
    qzFileDialog dialog(frame);
    // The path is split into folder and name, and the name keeps both of its extensions. After the
    // cancel these two are still there, while GetPath is empty.
    dialog.SetPath(folder.Path("draft.tar.gz").c_str());
    const DialogAnswer answer(IDCANCEL);
    EXPECT_EQ(dialog.ShowModal(), qzID_CANCEL);
    EXPECT_EQ(dialog.GetDirectory(), folder.Path().c_str());
    EXPECT_EQ(dialog.GetFileName(), "draft.tar.gz");
    EXPECT_EQ(dialog.GetPath(), "");
}

/// Stands in for the save dialog: keeps what it was asked and answers "c:\name.".
class SaveRequest : public FrameTest {
protected:
    // The static members outlive a test, so the choice is reset here. With -1, Answer leaves the
    // filter index as the library set it.
    SaveRequest() { ms_chosenFilter = -1; }

    static BOOL WINAPI Answer(OPENFILENAMEA* request) {
        ms_title = request->lpstrTitle;
        ms_dir = request->lpstrInitialDir;
        ms_firstFilter = request->nFilterIndex;
        ms_filters.clear();
        // The filter is a run of strings, each with its own terminator, and an empty string ends
        // it. The step of length + 1 leads to the next one.
        for (const char* text = request->lpstrFilter; *text; text += std::strlen(text) + 1)
            ms_filters.push_back(text);

        std::strcpy(request->lpstrFile, "c:\\name.");
        // In "c:\name." the name begins at 3 and the dot is at 7, so the extension would begin at
        // 8, where the text ends. That is the form of a name with a dot and an empty extension.
        request->nFileOffset = 3;
        request->nFileExtension = 8;
        if (ms_chosenFilter >= 0)
            request->nFilterIndex = ms_chosenFilter;
        return TRUE;
    }

    // Static because Windows' callback signature leaves no room for the fixture, so Answer cannot
    // reach an object.
    static inline std::string ms_title, ms_dir;
    static inline Texts ms_filters;
    static inline int ms_firstFilter, ms_chosenFilter;
    const ImportHook m_hook{kLibrary, "GetSaveFileNameA", Answer};
};

TEST_F(SaveRequest, OnlyADefiniteExtensionIsAdded) {
    // The chosen filter, counted from 1, decides the extension: 2 in "A|*.a|B|*.b" gives ".b", and
    // 0 stands for no filter and adds nothing. Patterns with a wildcard in the extension, an empty
    // one or none add nothing either. Where nothing is added, the trailing dot of the answer goes
    // as well.
    const struct {
        const char* wildcard;
        int chosen;
        const char* path;
    } cases[] = {{"A|*.a|B|*.b", 2, "c:\\name.b"},   {"A|*.a|B|*.b", 0, "c:\\name"},
                 {"A|*.a|B", 2, "c:\\name"},         {"*.*", 1, "c:\\name"},
                 {"*.t?t", 1, "c:\\name"},           {"*.", 1, "c:\\name"},
                 {"README", 1, "c:\\name"},          {"*.mk; Makefile", 1, "c:\\name.mk"},
                 {"*.png;*.jpg", 1, "c:\\name.jpg"}, {"*.txt;*", 1, "c:\\name"}};
    for (const auto& [wildcard, chosen, path] : cases) {
        ms_chosenFilter = chosen;
        // No filter in the table has this index, so the request must start at filter 1. On return
        // it holds the choice counted from 0, which makes it -1 when the choice was 0.
        int index = 5;
        EXPECT_EQ(qzFileSelectorEx("", nullptr, nullptr, &index, wildcard, qzFD_SAVE), path)
            << wildcard;
        EXPECT_EQ(ms_firstFilter, 1);
        EXPECT_EQ(index, chosen - 1);
    }
}

TEST_F(SaveRequest, TheDefaultExtensionChoosesTheFilter) {
    // "c" must find "*.c" and not the "*.doc" that merely ends in that letter, while "do" is
    // content with the beginning of "doc". "zip" is the label of the first filter but no pattern,
    // and the first filter is used.
    const std::pair<const char*, int> cases[] = {{"c", 3}, {"doc", 2}, {"do", 2}, {"zip", 1}};
    for (const auto& [extension, filter] : cases) {
        qzFileSelector(nullptr, nullptr, nullptr, extension, "zip|*.*|Word|*.doc|C|*.c; *.h",
                       qzFD_SAVE);
        EXPECT_EQ(ms_firstFilter, filter) << extension;
    }
}

TEST_F(SaveRequest, TitleFilterAndDirectoryReachWindowsInItsOwnForm) {
    // The extension may be given with its dot, which is not doubled in the filter or in the
    // result.
    EXPECT_EQ(qzSaveFileSelector("log", ".txt"), "c:\\name.txt");
    EXPECT_EQ(ms_title, "Save log file");
    EXPECT_EQ(ms_filters, (Texts{"Files (*.txt)", "*.txt"}));

    qzFileSelector("", "c://temp\\\\sub/", nullptr, nullptr, nullptr, qzFD_SAVE);
    EXPECT_EQ(ms_dir, "c:\\temp\\sub\\");
    EXPECT_EQ(ms_filters, (Texts{"Files (*.*)", "*.*"}));
    // Repeated separators shrink to one, except at the start of a network path, where two must
    // remain.
    qzFileSelector("", "///server//share", nullptr, nullptr, nullptr, qzFD_SAVE);
    EXPECT_EQ(ms_dir, "\\\\server\\share");
}

// Collects the structure size of each attempt, in order.
std::vector<DWORD> triedSizes;

BOOL WINAPI RefuseSize(OPENFILENAMEA* request) {
    triedSizes.push_back(request->lStructSize);
    return FALSE;
}

// Together with RefuseSize this tells the library that the structure size was at fault, which is
// its cue to try the next one.
DWORD WINAPI BlameSize() {
    return CDERR_STRUCTSIZE;
}

TEST_F(FileDialog, TriesTheStructureSizesOfOtherWindowsVersions) {
    triedSizes.clear();
    const ImportHook open(kLibrary, "GetOpenFileNameA", RefuseSize);
    const ImportHook error(kLibrary, "CommDlgExtendedError", BlameSize);
    EXPECT_EQ(qzLoadFileSelector("log", "txt"), "");
    // The sizes depend on the width of a pointer. After the third refusal the selector gives up
    // and returns an empty name.
    EXPECT_EQ(triedSizes, (sizeof(void*) == 4 ? std::vector<DWORD>{76, 64, 88}
                                              : std::vector<DWORD>{136, 112, 152}));
}

/// How Windows answers a choice of more names than the buffer holds: some fail, and some cut the
/// list off where the buffer ends.
BOOL WINAPI FailForSize(OPENFILENAMEA* request) {
    *reinterpret_cast<WORD*>(request->lpstrFile) = 0xFFFF;
    return FALSE;
}

// Goes with the 0xFFFF that FailForSize puts into the first two bytes of the buffer, where Windows
// reports the size it needs with this error.
DWORD WINAPI BlameBuffer() {
    return FNERR_BUFFERTOOSMALL;
}

// Claims success with a list that has no end: "c:\dir" takes 6 characters and a terminator, the
// first name starts at 7, and the letters run to the last byte of the buffer without a terminator.
// Code that looks for the end of the list must stop at nMaxFile.
BOOL WINAPI CutTheList(OPENFILENAMEA* request) {
    std::memset(request->lpstrFile, 'n', request->nMaxFile);
    std::strcpy(request->lpstrFile, "c:\\dir");
    request->nFileOffset = 7;
    return TRUE;
}

TEST_F(FileDialog, TooManyNamesCancelAndSaySo) {
    const ImportHook error(kLibrary, "CommDlgExtendedError", BlameBuffer);
    // Both kinds of answer must end alike: cancelled, with the old directory, no names and a
    // message in the log.
    for (const auto answer : {FailForSize, CutTheList}) {
        const ImportHook open(kLibrary, "GetOpenFileNameA", answer);
        const LogCapture log;
        qzFileDialog dialog(frame, "Pick", "c:\\before", "", "*.*", qzFD_MULTIPLE);
        EXPECT_EQ(dialog.ShowModal(), qzID_CANCEL);
        EXPECT_EQ(dialog.GetDirectory(), "c:\\before");
        EXPECT_TRUE(dialog.GetFileNames().IsEmpty());
        EXPECT_TRUE(log.Contains("Too many files"));
    }
}

using DirDialog = FileDialog;

TEST_F(DirDialog, NormalisesItsPath) {
    // A trailing separator is dropped except after a drive, where "c:" without one would mean the
    // current folder of that drive. Separators alone leave an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"c:/work/", "c:\\work"}, {"c:", "c:\\"}, {"c:\\\\", "c:\\"}, {"\\\\", ""}, {"", ""}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(qzDirDialog(frame, "", given).GetPath(), stored);
}

TEST_F(DirDialog, OpensOnItsFolderAndShowsTheEndOfALongPath) {
    const std::string name(40, 'x');
    folder.Write(name + "\\file", "");
    const std::string path = folder.Path(name);

    // This comes first because Wine's browser may miss a folder whose time of last access changes
    // while it looks, which happens at the first visit.
    const DialogAnswer cancel(IDCANCEL);
    EXPECT_EQ(qzDirSelector("Where?", path.c_str(), qzDD_NEW_DIALOG_STYLE), "");

    const DialogAnswer answer([&](HWND native) {
        // The label keeps the end of the path: three dots and the last 37 of the 40 letters.
        EXPECT_EQ(LabelsOf(native), (Texts{"Where?", "..." + name.substr(3)}));
        PostButtonPress(native, IDOK);
    });
    // The slash added here must not come back. Case is ignored because the browser may spell the
    // path differently.
    EXPECT_STRCASEEQ(qzDirSelector("Where?", (path + "/").c_str(), 0, qzDefaultPosition, frame),
                     path.c_str());
}

// Answers with the folder of all drives, which has an identifier list but no path in the file
// system. As with the real function, the list returned belongs to the caller.
PIDLIST_ABSOLUTE WINAPI ChooseMyComputer(BROWSEINFOA*) {
    PIDLIST_ABSOLUTE folder = nullptr;
    EXPECT_EQ(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &folder), S_OK);
    return folder;
}

TEST_F(DirDialog, AVirtualFolderCancelsAndKeepsThePath) {
    const ImportHook hook(kLibrary, "SHBrowseForFolderA", ChooseMyComputer);
    qzDirDialog dialog(frame, "", "c:\\work");
    EXPECT_EQ(dialog.ShowModal(), qzID_CANCEL);
    EXPECT_EQ(dialog.GetPath(), "c:\\work");
}

} // namespace
