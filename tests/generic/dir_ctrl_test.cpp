#include <qz/generic/dir_ctrl.h>

#include <qz/controls/text_ctrl.h>
#include <qz/graphics/image_list.h>
#include <qz/streams/file_functions.h>

#include "support/files.h"
#include "support/import_hook.h"
#include "support/scoped_process_state.h"
#include "support/window_fixture.h"

#include <fstream>
#include <utility>

namespace {

using namespace qz::test;

class DirCtrl : public PanelTest {
protected:
    DirCtrl() {
        for (const char* name :
             {"b.txt", "A.txt", "c.dat", "docs\\deep\\note.txt", "Zoo\\z.dat", "secret\\s.txt"})
            folder.Write(name, name);
        ::SetFileAttributesA(folder.Path("secret").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }

    void Make(long style, const char* filter = "") {
        delete control;
        control = new qzGenericDirCtrl(panel, qzID_ANY, folder.Path().c_str(), qzPoint(),
                                       qzSize(300, 220), style, filter);
        tree = control->GetTreeCtrl();
        Settle();
    }

    /// The children of the selected item, with a '+' for those that can be expanded.
    std::string Listing() const {
        std::string names;
        qzIntPtr cookie = 0;
        for (qzTreeItemId item = tree->GetFirstChild(tree->GetSelection(), cookie); item;
             item = tree->GetNextSibling(item))
            names += tree->GetItemText(item).c_str() +
                     std::string(tree->ItemHasChildren(item) ? "+ " : " ");
        return names;
    }

    void Rename(const char* name, bool cancel = false) {
        tree->SetFocus();
        qzTextCtrl* editor = tree->EditLabel(tree->GetSelection());
        ASSERT_NE(editor, nullptr);
        editor->SetValue(name);
        PressKey(cancel ? VK_ESCAPE : VK_RETURN);
    }

    qzString PathOf(const char* name) const { return folder.Path(name).c_str(); }

    TempFolder folder;
    qzGenericDirCtrl* control = nullptr;
    qzTreeCtrl* tree = nullptr;
};

TEST_F(DirCtrl, ListsWhatIsOnDiskAndLeavesTheWorkingDirectoryAlone) {
    const ScopedWorkingDirectory inside(folder.Path("docs"));
    Make(0);
    EXPECT_EQ(Listing(), "docs+ Zoo+ A.txt b.txt c.dat ");
    EXPECT_EQ(qzGetCwd(), PathOf("docs"));
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 8);

    folder.Write("new.txt", "");
    const qzTreeItemId item = tree->GetSelection();
    tree->Collapse(item);
    tree->Expand(item);
    EXPECT_EQ(Listing(), "docs+ Zoo+ A.txt b.txt c.dat new.txt ");

    Make(qzDIRCTRL_FOLDERS_ONLY);
    control->ShowHidden(true);
    EXPECT_EQ(Listing(), "docs+ secret Zoo ");
}

TEST_F(DirCtrl, PathsAreOpenedAsFarAsTheyExist) {
    Make(qzDIRCTRL_PICK_FIRST_FILE);
    EXPECT_EQ(control->GetFilePath(), PathOf("A.txt"));
    EXPECT_TRUE(control->ExpandPath(PathOf("DOCS/Deep/NOTE.TXT")));
    EXPECT_EQ(control->GetFilePath(), PathOf("docs\\deep\\note.txt"));
    EXPECT_TRUE(control->ExpandPath(PathOf("docs\\dee")));
    EXPECT_FALSE(control->ExpandPath("nowhere"));
    EXPECT_EQ(control->GetPath(), PathOf("docs"));
    EXPECT_EQ(control->GetFilePath(), "");
}

TEST_F(DirCtrl, TheFilterChoiceSelectsTheFiles) {
    Make(qzDIRCTRL_FILTER_CHOICE, "Text|*.txt|Data|*.dat");
    EXPECT_EQ(Listing(), "docs+ Zoo A.txt b.txt ");
    EXPECT_EQ(NativeRect(control->GetFilterListCtrl()).y, NativeRect(tree).height + 3);
    control->GetFilterListCtrl()->SetFocus();
    PressKey(VK_DOWN);
    EXPECT_EQ(Listing(), "docs+ Zoo+ c.dat ");

    qzString pattern;
    qzString description;
    for (const char* broken : {"", "*.txt", "Text|*.txt|", "Text|*.txt|Data"})
        EXPECT_FALSE(control->ExtractWildcard(broken, 0, pattern, description)) << broken;
}

TEST_F(DirCtrl, AFilterMayHoldSeveralPatternsAsTheFileDialogTakesThem) {
    Make(0, "Notes and data|*.txt; *.dat;?.txt");
    EXPECT_EQ(Listing(), "docs+ Zoo+ A.txt b.txt c.dat ");
    Make(0, "Data|;*.dat;");
    EXPECT_EQ(Listing(), "docs+ Zoo+ c.dat ");
}

TEST_F(DirCtrl, RenamingMovesTheEntryAndThePathsBelowIt) {
    Make(qzDIRCTRL_RENAMING);
    control->ExpandPath(PathOf("docs\\deep\\note.txt"));
    const qzTreeItemId note = tree->GetSelection();
    control->ExpandPath(PathOf("docs"));
    Rename("ignored", true);
    Rename("papers");
    tree->SelectItem(note);
    EXPECT_EQ(control->GetPath(), PathOf("papers\\deep\\note.txt"));
    EXPECT_TRUE(PathExists(folder.Path("papers\\deep\\note.txt")));
}

TEST_F(DirCtrl, BadNamesAreRefusedWithNothingLost) {
    Make(qzDIRCTRL_RENAMING);
    control->ExpandPath(PathOf("b.txt"));
    for (const char* name : {"..", "docs/x", "docs\\x", "x:y", "A.txt", "docs", "NUL"}) {
        SCOPED_TRACE(name);
        const DialogAnswer answer(IDOK);
        Rename(name);
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "b.txt");
        EXPECT_EQ(folder.Read("b.txt") + folder.Read("A.txt"), "b.txtA.txt");
    }
}

TEST_F(DirCtrl, ANewCaseOfTheSameNameIsARename) {
    Make(qzDIRCTRL_RENAMING);
    control->ExpandPath(PathOf("b.txt"));
    bool renamed = false;
    bool answered = false;
    HWND refusal = nullptr;
    {
        // Answers a refusal if one opens, and otherwise ends once the edit is over.
        const When watch([&] { return FindOpenDialog() || renamed; },
                         [&] {
                             refusal = FindOpenDialog();
                             if (refusal)
                                 PostButtonPress(refusal, IDOK);
                             answered = true;
                         });
        Rename("B.txt");
        renamed = true;
        ASSERT_TRUE(WaitUntil([&] { return answered; }));
    }
    EXPECT_EQ(refusal, nullptr);
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "B.txt");
    EXPECT_EQ(control->GetPath(), PathOf("B.txt"));
    EXPECT_EQ(folder.Read("B.txt"), "b.txt");
}

TEST_F(DirCtrl, AFileInUseIsNotCopiedInPlaceOfBeingRenamed) {
    Make(qzDIRCTRL_RENAMING);
    control->ExpandPath(PathOf("b.txt"));
    const std::ifstream reader(folder.Path("b.txt"));
    const DialogAnswer answer(IDOK);
    Rename("d.txt");
    EXPECT_EQ(control->GetPath(), PathOf("b.txt"));
    EXPECT_FALSE(PathExists(folder.Path("d.txt")));
}

TEST_F(DirCtrl, ASelectionHandlerMayDestroyTheControl) {
    Make(0);
    const OnEvent<> destroy(panel, qzEVT_COMMAND_TREE_SEL_CHANGED,
                            [&](qzEvent&) { delete std::exchange(control, nullptr); });
    control->SetPath(PathOf("b.txt"));
    EXPECT_EQ(control, nullptr);
}

DWORD WINAPI ThreeDrives(DWORD, LPSTR buffer) {
    std::memcpy(buffer, "A:\\\0Q:\\\0R:\\\0", 13);
    return 12;
}

UINT WINAPI TypeOfDrive(LPCSTR root) {
    return *root == 'R' ? DRIVE_CDROM : DRIVE_REMOVABLE;
}

TEST_F(DirCtrl, DrivesGetTheIconsOfTheirKinds) {
    const ImportHook drives("qz24core.dll", "GetLogicalDriveStringsA", ThreeDrives);
    const ImportHook types("qz24core.dll", "GetDriveTypeA", TypeOfDrive);
    Make(0);
    qzIntPtr cookie = 0;
    qzTreeItemId drive = tree->GetFirstChild(control->GetRootId(), cookie);
    EXPECT_EQ(tree->GetItemText(drive), "(A:)");
    for (const int icon : {qzDIRCTRL_ICON_FLOPPY, qzDIRCTRL_ICON_REMOVABLE, qzDIRCTRL_ICON_CDROM}) {
        EXPECT_EQ(tree->GetItemImage(drive), icon);
        control->ExpandDir(drive);
        EXPECT_FALSE(static_cast<qzDirItemData*>(tree->GetItemData(drive))->IsExpanded());
        drive = tree->GetNextSibling(drive);
    }
}

} // namespace
