/*
 * Drives the find and replace dialogs through their native windows and checks three things: the
 * events that reach the frame, what is left in the shared data object, and how dialog, parent and
 * window procedure outlive one another. The fixture holds one data object and one event recorder
 * on the frame. A test opens a dialog, presses native buttons by control id and compares the
 * recorded event types in order. The data belongs to the fixture, so what one dialog stores is
 * what a later one starts from.
 */
#include <qz/dialogs/find_dialog.h>

#include "dialog_support.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <commdlg.h>
#include <dlgs.h>

namespace {

using namespace qz::test;

class FindDialog : public FrameTest {
protected:
    FindDialog() { data.SetFindString("needle"); }

    std::unique_ptr<qzFindReplaceDialog> Open(int style = 0) {
        auto dialog = std::make_unique<qzFindReplaceDialog>(frame, &data, "Look", style);
        EXPECT_TRUE(dialog->Show());
        return dialog;
    }

    LONG_PTR GetFrameProc() const { return ::GetWindowLongPtrA(frame->GetHWND(), GWLP_WNDPROC); }

    qzFindReplaceData data{qzFR_DOWN};
    // Read while the fixture is being built, before a test can open a dialog, so this is the
    // procedure the frame must have again once its dialogs have closed.
    const LONG_PTR originalProc = GetFrameProc();
    EventRecorder events{frame,
                         {qzEVT_COMMAND_FIND, qzEVT_COMMAND_FIND_NEXT, qzEVT_COMMAND_FIND_REPLACE,
                          qzEVT_COMMAND_FIND_REPLACE_ALL, qzEVT_COMMAND_FIND_CLOSE}};
};

TEST_F(FindDialog, TellsANewSearchFromARepeatedOne) {
    const auto dialog = Open(qzFR_NOWHOLEWORD);
    const HWND native = dialog->GetHWND();
    EXPECT_EQ(TextOf(native), "Look");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(native, chx1)));

    // The first press starts a search and the second repeats it with nothing changed. The third
    // follows a change of text and of the case box, so it counts as a new search.
    PressButton(native, IDOK);
    PressButton(native, IDOK);
    ::SetDlgItemTextA(native, edt1, "Needle");
    ::CheckDlgButton(native, chx2, BST_CHECKED);
    PressButton(native, IDOK);

    EXPECT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_FIND, qzEVT_COMMAND_FIND_NEXT, qzEVT_COMMAND_FIND}));
    EXPECT_EQ(events.Last<qzFindDialogEvent>().GetDialog(), dialog.get());
    EXPECT_EQ(data.GetFindString(), "Needle");
    // The style given to Open disables the whole word box but does not show up in the data flags.
    // Those hold only the initial direction and the case flag just ticked.
    EXPECT_EQ(data.GetFlags(), qzUint32{qzFR_DOWN | qzFR_MATCHCASE});
}

TEST_F(FindDialog, OnlyReplacingChangesTheReplaceString) {
    const std::string longText(200, 'x');
    data.SetReplaceString(longText.c_str());
    const auto dialog = Open(qzFR_REPLACEDIALOG);
    const HWND native = dialog->GetHWND();
    PressButton(native, psh1);
    EXPECT_EQ(events.Last<qzFindDialogEvent>().GetReplaceString(), longText.c_str());

    ::SetDlgItemTextA(native, edt2, "thread");
    // psh2 has to come first because it stores the edited text. The find and cancel buttons after
    // it must leave that text alone.
    for (const int button : {psh2, IDOK, IDCANCEL}) {
        PressButton(native, button);
        EXPECT_EQ(data.GetReplaceString(), "thread");
    }
    // The find button reports a new search here, not a repeat, although two replacements with the
    // same search string came before it.
    EXPECT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_FIND_REPLACE, qzEVT_COMMAND_FIND_REPLACE_ALL,
                          qzEVT_COMMAND_FIND, qzEVT_COMMAND_FIND_CLOSE}));
}

TEST_F(FindDialog, ALongPhraseIsSearchedWhole) {
    const std::string phrase(300, 'p');
    const std::string replacement(500, 'r');
    const auto dialog = Open(qzFR_REPLACEDIALOG);
    const HWND native = dialog->GetHWND();
    // The edit limit restrains only what a user types, not text set by a program, so setting long
    // strings below would not reveal a limit that is too small.
    for (const int field : {edt1, edt2})
        EXPECT_GE(::SendDlgItemMessageA(native, field, EM_GETLIMITTEXT, 0, 0), 500);
    ::SetDlgItemTextA(native, edt1, phrase.c_str());
    ::SetDlgItemTextA(native, edt2, replacement.c_str());
    PressButton(native, psh1);
    EXPECT_EQ(events.Last<qzFindDialogEvent>().GetFindString(), phrase.c_str());
    EXPECT_EQ(events.Last<qzFindDialogEvent>().GetReplaceString(), replacement.c_str());
    EXPECT_EQ(data.GetFindString(), phrase.c_str());
}

TEST_F(FindDialog, TwoOnOneFrameCloseInEitherOrder) {
    // Round 0 destroys the dialog that was opened first. Were each dialog to put back the
    // procedure it found on opening, the frame would then end up with one belonging to a dialog
    // already gone.
    for (const int first : {0, 1}) {
        std::unique_ptr<qzFindReplaceDialog> dialogs[] = {Open(), Open(qzFR_REPLACEDIALOG)};
        const HWND gone = dialogs[first]->GetHWND();
        dialogs[first].reset();
        EXPECT_FALSE(::IsWindow(gone));

        PressButton(dialogs[1 - first]->GetHWND(), IDOK);
        PressButton(dialogs[1 - first]->GetHWND(), IDCANCEL);
        // Take empties the recorder, so the second round is compared with its own two events only.
        EXPECT_EQ(events.Take(), (EventTypes{qzEVT_COMMAND_FIND, qzEVT_COMMAND_FIND_CLOSE}));
        EXPECT_EQ(GetFrameProc(), originalProc);
    }
}

TEST_F(FindDialog, CanBeShownAgainAfterTheUserClosedIt) {
    const auto dialog = Open();
    PressButton(dialog->GetHWND(), IDCANCEL);
    EXPECT_FALSE(dialog->IsShown());

    ASSERT_TRUE(dialog->Show());
    const HWND native = dialog->GetHWND();
    EXPECT_TRUE(::IsWindowVisible(native));
    EXPECT_TRUE(dialog->Hide());
    EXPECT_TRUE(::IsWindow(native) && !::IsWindowVisible(native));
}

TEST_F(FindDialog, TheCloseHandlerMayDeleteIt) {
    auto dialog = Open();
    const HWND native = dialog->GetHWND();
    // The handler runs while the dialog is still sending its close event, so the dialog must not
    // touch its own members once the event returns.
    const OnEvent<> close(frame, qzEVT_COMMAND_FIND_CLOSE, [&](qzEvent&) { dialog.reset(); });
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(::IsWindow(native));
}

TEST_F(FindDialog, OutlivesItsParent) {
    auto* parent = new qzFrame(nullptr, qzID_ANY, "Short-lived");
    qzFindReplaceDialog dialog(parent, &data, "Look");
    ASSERT_TRUE(dialog.Show());
    // The dialog is a local object and lives on without its parent. It must drop the pointer, and
    // a later Show has to fail instead of using it.
    delete parent;
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(dialog.Show());
}

// Takes the place of FindTextA and returns null, which is how that function reports failure. The
// signature has to match the import it replaces.
HWND WINAPI Refuse(FINDREPLACEA*) {
    return nullptr;
}

TEST_F(FindDialog, AFailedShowCanBeRepeated) {
    const LogCapture log;
    qzFindReplaceDialog dialog(frame, nullptr, "Look");
    EXPECT_FALSE(dialog.Show());
    EXPECT_TRUE(log.IsEmpty());

    dialog.SetData(&data);
    {
        // The hook ends with this block, so the last Show reaches the real function again with the
        // same dialog object.
        const ImportHook hook(kLibrary, "FindTextA", Refuse);
        EXPECT_FALSE(dialog.Show());
        EXPECT_TRUE(log.Contains("Failed to create the standard find/replace dialog"));
    }
    EXPECT_TRUE(dialog.Show());
}

} // namespace
