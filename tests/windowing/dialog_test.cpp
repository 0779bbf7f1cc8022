/*
 * Runs real dialogs and message boxes, feeds them native input, and compares the outcome with what
 * Windows itself reports about focus, activation and enabled windows. A modal run blocks its
 * caller, so whatever should happen during it is set up beforehand: RunModal arms an action for
 * the dialog's own loop, and DialogAnswer does so for message boxes. Such an action has to end the
 * run or queue input that does, or else the test hangs. Results are often gathered in locals
 * during the run and checked after it, when the dialog may already be gone.
 */
#include <qz/windowing/dialog.h>

#include <qz/controls/button.h>
#include <qz/controls/choice.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/generic/generic_tree_ctrl.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/display.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include "support/gui.h"

#include <commctrl.h>

namespace {

using namespace qz::test;
using Dialog = FrameTest;
using Labels = std::vector<std::string>;

// The dialog is on the heap because several tests delete it, or have it destroyed, during its own
// run. The default buttons give both Enter and Escape something to press.
qzDialog* MakeDialog(qzWindow* parent, long buttons = qzOK | qzCANCEL) {
    auto* dialog = new qzDialog(parent, qzID_ANY, "Dialog");
    dialog->SetSizerAndFit(dialog->CreateButtonSizer(buttons));
    return dialog;
}

/// Runs the dialog, and `action` from within its loop.
int RunModal(qzDialog* dialog, const std::function<void()>& action) {
    // This has to exist before ShowModal, which returns only when the run is over. The condition
    // holds the action back until the dialog is really modal.
    const When running([&] { return dialog->IsModalShowing(); }, action);
    return dialog->ShowModal();
}

/// The native labels in a sizer and those nested in it; "" for a spacer.
Labels LabelsIn(const qzSizer* sizer) {
    // Nested sizers are flattened in place, depth first: a sizer with "a", a spacer and a sizer
    // with "b" gives {"a", "", "b"}. Native labels keep their doubled ampersands.
    Labels labels;
    for (const qzSizerItem* item : sizer->GetChildren()) {
        if (item->IsSizer())
            for (const std::string& nested : LabelsIn(item->GetSizer()))
                labels.push_back(nested);
        else
            labels.push_back(item->IsWindow() ? item->GetWindow()->GetLabel().c_str() : "");
    }
    return labels;
}

// One way to end a modal run, and what ShowModal must then return. A plain function pointer cannot
// capture, so the dialog comes in as the argument.
struct Ending {
    const char* name;
    void (*end)(qzDialog*);
    int result;
};

// The rows with clicks, keys and the close box only queue input, which the running loop handles
// after the action has returned. The deletions act on the dialog object directly. The last row
// expects 0 because nothing sets a return code there.
const Ending kEndings[] = {
    {"a click on OK", [](qzDialog* d) { QueueClick(d->FindWindow(qzID_OK), qzPoint(5, 5)); },
     qzID_OK},
    {"Enter", [](qzDialog*) { QueueKey(VK_RETURN); }, qzID_OK},
    {"Escape", [](qzDialog*) { QueueKey(VK_ESCAPE); }, qzID_CANCEL},
    {"the close box", [](qzDialog* d) { ::PostMessageA(d->GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0); },
     qzID_CANCEL},
    {"deletion",
     [](qzDialog* d) {
         // The code must be set while the object exists; ShowModal still has to return it after
         // the deletion. No other row expects 42, so it cannot come from a button.
         d->SetReturnCode(42);
         delete d;
     },
     42},
    {"deletion at idle time", [](qzDialog* d) { d->Destroy(); }, 0},
};

// Each way of ending is used twice in a pass, on the inner dialog and then on the outer one, so
// that enabling windows again is checked at both levels.
TEST_F(Dialog, NestedRunsEndInEveryWayAndLeaveEverythingEnabled) {
    auto* focused = new qzButton(frame, qzID_ANY, "Opener");
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        focused->SetFocus();
        qzDialog* outer = MakeDialog(frame);
        // Only the result is used after this call, since some endings have deleted the dialog by
        // then.
        const int result = RunModal(outer, [&] {
            qzDialog* inner = MakeDialog(outer);
            const int innerResult = RunModal(inner, [&] {
                EXPECT_FALSE(::IsWindowEnabled(outer->GetHWND()));
                ending.end(inner);
            });
            EXPECT_EQ(innerResult, ending.result);
            // The end of the inner run gives back only what that run disabled: the outer dialog is
            // usable again, while the frame stays disabled until the outer run ends too.
            EXPECT_TRUE(::IsWindowEnabled(outer->GetHWND()));
            EXPECT_FALSE(::IsWindowEnabled(frame->GetHWND()));
            ending.end(outer);
        });
        EXPECT_EQ(result, ending.result);
        // A window left disabled would ignore the user for good, so all top-level windows are
        // checked and not just the frame.
        for (const qzWindow* window : qzTopLevelWindows)
            EXPECT_TRUE(::IsWindowEnabled(window->GetHWND()));
        EXPECT_EQ(::GetFocus(), focused->GetHWND());
        Settle();
    }
}

// With OK as the only button, Escape has nothing to press and must be ignored. The quit message
// makes GetMessage return 0, and a loop that stopped at that would end before Enter gives qzID_OK.
TEST_F(Dialog, EscapeNeedsACancelButtonAndQuitDoesNotEndARun) {
    qzDialog* dialog = MakeDialog(frame, qzOK);
    const int result = RunModal(dialog, [] {
        ::PostQuitMessage(0);
        QueueKey(VK_ESCAPE);
        QueueKey(VK_RETURN);
    });
    EXPECT_EQ(result, qzID_OK);
    Settle();
}

// SetModal(false) takes the modal mark away while the loop is still running. EndModal must
// nevertheless stop that loop, deliver its code and enable the frame.
TEST_F(Dialog, HidingEndsARunEvenIfTheDialogWasMadeModeless) {
    qzDialog* dialog = MakeDialog(frame);
    const int result = RunModal(dialog, [&] {
        dialog->SetModal(false);
        dialog->EndModal(3);
    });
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(::IsWindowEnabled(frame->GetHWND()));
}

TEST_F(Dialog, AnInitHandlerMayEndOrDeleteTheDialog) {
    qzDialog* dialog = MakeDialog(frame);
    // The order matters: the first pass expects 7 and keeps the dialog for the second, which
    // expects 8 (true adds 1) and deletes it.
    for (const bool alsoDelete : {false, true}) {
        const OnEvent<> init(dialog, qzEVT_INIT_DIALOG, [&](qzEvent&) {
            // The run is ended from inside ShowModal's own preparations, and the code is given
            // before the object may go.
            dialog->EndModal(7 + alsoDelete);
            if (alsoDelete)
                delete dialog;
        });
        EXPECT_EQ(dialog->ShowModal(), 7 + alsoDelete);
        EXPECT_TRUE(::IsWindowEnabled(frame->GetHWND()));
    }
}

TEST_F(Dialog, ARunStartedAtIdleTimeHasIdleTimeOfItsOwn) {
    qzDialog* dialog = MakeDialog(frame);
    int result = 0;
    const OnEvent<> opener(frame, qzEVT_IDLE, [&](qzEvent&) {
        // Guards against opening the dialog again from its own loop. The first idle event finds 0,
        // stores -1 and opens it; nested ones find -1 and do nothing; afterwards the 5 stays as it
        // is.
        if (!std::exchange(result, result ? result : -1))
            result = dialog->ShowModal();
    });
    // Nothing else ends this run. If idle events were held back while the frame's idle handler is
    // still busy, the dialog would never close.
    const OnEvent<> closer(dialog, qzEVT_IDLE, [&](qzEvent&) { dialog->EndModal(5); });
    Settle();
    EXPECT_EQ(result, 5);
}

// Covers two windows that the dialog depends on without owning them: the one that had the focus
// before it, and a frame that serves as its parent for one run only.
TEST_F(Dialog, TheOldFocusAndABorrowedParentMayDie) {
    auto* button = new qzButton(frame, qzID_ANY, "Short-lived");
    button->SetFocus();
    auto* dialog = new qzDialog(nullptr, qzID_ANY, "", qzDefaultPosition, qzDefaultSize,
                                qzDEFAULT_DIALOG_STYLE | qzDIALOG_NO_PARENT);
    // The button had the focus when the dialog was created and is gone before the run, so the
    // dialog must end without a window to give the focus back to.
    delete button;
    const auto end = [&] { dialog->EndModal(1); };
    EXPECT_EQ(RunModal(dialog, end), 1);
    // The style forbids looking for a parent, or in any case none was found, so the run leaves it
    // null.
    EXPECT_EQ(dialog->GetParent(), nullptr);

    // Normally the dialog is in the foreground itself by now, and finds no parent.
    const OnEvent<> init(dialog, qzEVT_INIT_DIALOG, [&](qzEvent&) { frame->Raise(); });
    // Raising the frame during initialisation makes it the parent for this run. Deleting it must
    // only detach the dialog and not take it along as a child, for the action still ends the run
    // through the same pointer.
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog->GetParent(), frame);
        delete frame;
        EXPECT_EQ(dialog->GetParent(), nullptr);
        end();
    });
    // With no parent left to delete it, the dialog has to be deleted here.
    delete dialog;
}

// A modeless dialog on the stack whose validation can be switched, so that the effect of each
// button can be told from the number of transfers.
TEST_F(Dialog, OkAndApplyTakeTheDataOnlyIfItValidates) {
    struct Checked : qzDialog {
        using qzDialog::qzDialog;
        bool Validate() override { return valid; }
        // The raised count converts to true, so one expression both counts the call and reports
        // success.
        bool TransferDataFromWindow() override { return ++transfers; }
        bool valid = false;
        int transfers = 0;
    } dialog(frame, qzID_ANY, "Modeless", qzPoint(100, 100), qzSize(300, 100));
    auto* ok = new qzButton(&dialog, qzID_OK, "OK", qzPoint(0, 0));
    auto* apply = new qzButton(&dialog, qzID_APPLY, "Apply", qzPoint(120, 0));
    // Listens on the dialog's parent: a count of 0 at the end shows that the dialog handled its
    // button clicks itself.
    const EventRecorder leaked(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    ShowAndActivate(&dialog);

    Click(ok);
    Click(apply);
    // Both buttons were clicked while validation failed, so neither may have fetched any data.
    EXPECT_EQ(dialog.transfers, 0);
    dialog.valid = true;
    // Apply makes the first transfer and leaves the dialog open; OK makes the second and closes
    // it, hence the 2 below.
    Click(apply);
    EXPECT_TRUE(dialog.IsShown());
    Click(ok);
    EXPECT_EQ(dialog.transfers, 2);
    // OK only hides a modeless dialog. The object lives on, and its return code can still be read.
    EXPECT_FALSE(::IsWindowVisible(dialog.GetHWND()));
    EXPECT_EQ(dialog.GetReturnCode(), qzID_OK);
    EXPECT_EQ(leaked.Count(), 0u);
}

// Close reaches this handler as a click on Cancel, and the handler calls Close again. That inner
// call must not send another click, or the two would call each other without end.
TEST_F(Dialog, ACancelHandlerMayCloseTheDialog) {
    qzDialog* dialog = MakeDialog(frame);
    int cancels = 0;
    const OnEvent<> cancel(dialog, qzEVT_COMMAND_BUTTON_CLICKED, [&](qzEvent&) {
        ++cancels;
        dialog->Close();
    });
    dialog->Close();
    dialog->Close();
    // One cancel for each of the two outer calls. The second shows that the protection against
    // nesting is lifted once a Close is over.
    EXPECT_EQ(cancels, 2);
}

TEST_F(Dialog, AModalOneIsSparedTheBusyCursor) {
    // Covers the whole test, so the arrow below appears in spite of a busy cursor that is in force
    // before the dialog exists.
    const qzBusyCursor busy;
    qzDialog* dialog = MakeDialog(frame);
    RunModal(dialog, [&] {
        const HWND hwnd = dialog->GetHWND();
        ::SendMessageA(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // LoadCursor returns the shared system cursor, so the handles can be compared directly.
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_ARROW));
        dialog->EndModal(0);
    });
}

// The one beneath waits for the other, not for the user, and a click on it is refused.
TEST_F(Dialog, AModalOneThatAnotherDisabledShowsTheBusyCursor) {
    // The busy cursor is given one made here, so that the expected handle is known.
    const qzCursor hourglass(qzCURSOR_WAIT);
    const qzBusyCursor busy(&hourglass);
    qzDialog* outer = MakeDialog(frame);
    RunModal(outer, [&] {
        qzDialog* inner = MakeDialog(outer);
        RunModal(inner, [&] {
            // Puts the inner dialog 10 pixels below the outer one, so that it does not cover the
            // points that the mouse visits: an outer dialog at y 300 with a height of 80 moves it
            // to y 390.
            inner->Move(outer->GetPosition() + qzPoint(0, outer->GetSize().height + 10));
            for (const qzWindow* under :
                 {static_cast<qzWindow*>(outer), outer->FindWindow(qzID_OK)}) {
                ::SetCursor(nullptr);
                // The cursor has just been cleared, so a handle read after this move must have
                // been set because of it.
                MoveMouse(under, qzPoint(1, 1));
                EXPECT_EQ(::GetCursor(), hourglass.GetHCURSOR()) << (under == outer);
            }
            inner->EndModal(0);
        });
        // The outer run may end only after the inner one has returned.
        outer->EndModal(0);
    });
}

TEST_F(Dialog, ItStartsSmallAndCentredAndIsListedAsModelessOnce) {
    const unsigned before = qzModelessWindows.GetCount();
    {
        // Without a position and size, the dialog is 100 by 100 and centred: on a display of 1920
        // by 1080 its corner is at (910, 490).
        qzDialog dialog(frame, qzID_ANY, "", qzDefaultPosition, qzDefaultSize, 0);
        const qzSize screen = qzGetDisplaySize();
        EXPECT_EQ(NativeRect(&dialog),
                  qzRect((screen.width - 100) / 2, (screen.height - 100) / 2, 100, 100));
        dialog.SetModal(false);
        // Repeated on purpose: a second entry in the list would outlive the single removal and
        // point to a dead dialog.
        dialog.SetModal(false);
        EXPECT_EQ(qzModelessWindows.GetCount(), before + 1);
    }
    EXPECT_EQ(qzModelessWindows.GetCount(), before);

    // Bigger than the display, it still shows its caption and its system menu.
    const qzSize screen = qzGetDisplaySize();
    // Plain centring would put the corner at (-100, -150), half of the excess on each axis. The
    // position has to stop at 0.
    const qzDialog big(frame, qzID_ANY, "", qzDefaultPosition,
                       qzSize(screen.width + 200, screen.height + 300));
    EXPECT_EQ(NativeRect(&big).GetPosition(), qzPoint(0, 0));
}

TEST_F(Dialog, TheButtonSizerChoosesButtonsAndTheDefault) {
    struct Case {
        long flags;
        Labels labels;
        int defaultId;
    };
    // OK appears here without being asked for, except where Yes and No are both present; Yes alone
    // is not enough. The last row lists its flags in another order than its labels, since the
    // sizer decides the order.
    const Case cases[] = {
        {0, {"OK"}, qzID_OK},
        {qzYES, {"Yes", "OK"}, qzID_OK},
        {qzYES_NO | qzCANCEL, {"Yes", "No", "Cancel"}, qzID_YES},
        {qzYES_NO | qzNO_DEFAULT, {"Yes", "No"}, qzID_NO},
        {qzCANCEL | qzHELP | qzMORE | qzSETUP | qzBACKWARD | qzFORWARD,
         {"OK", "Forward", "Backward", "Setup", "More...", "Help", "Cancel"},
         qzID_OK},
    };
    for (const Case& each : cases) {
        const qzDialog* dialog = MakeDialog(frame, each.flags);
        EXPECT_EQ(LabelsIn(dialog->GetSizer()), each.labels);
        EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(each.defaultId)) << each.flags;
    }
}

TEST_F(Dialog, TheTextSizerSplitsLinesAndWrapsThemOnSmallScreens) {
    qzDialog dialog(frame, qzID_ANY, "");
    const auto split = [&](const std::string& text) {
        // The labels are copied before the temporary pointer deletes the sizer at the end of the
        // statement.
        return LabelsIn(std::unique_ptr<qzSizer>(dialog.CreateTextSizer(text.c_str())).get());
    };
    // An empty line in the middle becomes a spacer, while the final line break adds nothing. An
    // ampersand is doubled because a native label would otherwise take it as the mark of a
    // shortcut.
    EXPECT_EQ(split("a\n\nb & c\n"), (Labels{"a", "", "b && c"}));
    EXPECT_EQ(split("a\n\n"), (Labels{"a", ""}));

    int letter = 0;
    dialog.GetTextExtent("W", &letter, nullptr);
    // The number of letters that fit the display less a margin of 25. With letters 12 wide on a
    // display of 1920 that is 1895 / 12 = 157, and the word below gets 104: one fits in a line,
    // two do not.
    const size_t fitting = (qzGetDisplaySize().width - 25) / letter;
    const std::string word(fitting * 2 / 3, 'W');

    qzSystemSettings::SetScreenType(qzSCREEN_HANDHELD);
    // In this mode a final line break does leave an empty entry.
    EXPECT_EQ(split("a\n"), (Labels{"a", ""}));
    // The line breaks after the space, which stays at its end, and the ampersand is doubled on the
    // second line as well.
    EXPECT_EQ(split(word + " &" + word), (Labels{word + " ", "&&" + word}));
    // A word without spaces is cut after fitting + 1 letters. If 157 fit, the 160 given here
    // become 158 and 2.
    EXPECT_EQ(split("a b\n" + std::string(fitting + 3, 'W')),
              (Labels{"a b", std::string(fitting + 1, 'W'), "WW"}));
    // The screen type is a setting of the whole program and would change the layout in later
    // tests.
    qzSystemSettings::SetScreenType(qzSCREEN_UNKNOWN);
}

TEST_F(Dialog, TheMessageBoxHasTheButtonsOfItsStyle) {
    struct Case {
        long style;
        std::vector<int> buttons;
        int key, answer;
    };
    // Yes brings No along even if only Yes is named, and OK overrides Yes and No. The answers are
    // style flags such as qzYES, not button ids.
    const Case cases[] = {
        {0, {IDOK}, VK_RETURN, qzOK},
        {qzOK | qzCANCEL, {IDOK, IDCANCEL}, VK_ESCAPE, qzCANCEL},
        {qzYES | qzCANCEL, {IDCANCEL, IDYES, IDNO}, VK_RETURN, qzYES},
        {qzYES_NO | qzNO_DEFAULT, {IDYES, IDNO}, VK_RETURN, qzNO},
        {qzYES_NO | qzNO_DEFAULT | qzOK, {IDOK}, VK_RETURN, qzOK},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.style);
        const DialogAnswer answer([&](HWND box) {
            std::vector<int> buttons;
            // This fixed order decides how the expected lists are written, which is why Cancel
            // stands before Yes there.
            for (const int id : {IDOK, IDCANCEL, IDYES, IDNO})
                if (::IsWindowVisible(::GetDlgItem(box, id)))
                    buttons.push_back(id);
            EXPECT_EQ(buttons, each.buttons);
            EXPECT_STREQ(qzGetWindowText(box).c_str(), "Caption");
            QueueKey(each.key);
        });
        EXPECT_EQ(qzMessageBox("Text", "Caption", each.style, frame), each.answer);
        Settle();
    }
}

TEST_F(Dialog, TheMessageBoxShowsTheFirstIconThatItsStyleNames) {
    // Where a style names two icons, the winner is the one that comes first in the order warning,
    // error, information, question.
    const std::pair<long, const char*> cases[] = {
        {qzICON_WARNING | qzICON_ERROR, IDI_WARNING},
        {qzICON_ERROR | qzICON_INFORMATION, IDI_ERROR},
        {qzICON_INFORMATION | qzICON_QUESTION, IDI_INFORMATION},
        {qzICON_QUESTION, IDI_QUESTION},
    };
    for (const auto& [style, expected] : cases) {
        HICON shown = nullptr;
        const DialogAnswer answer([&](HWND box) {
            // The text and the icon are both "Static" windows. One without an icon answers null,
            // and the search goes on behind it until an icon turns up or no window is left.
            for (HWND part = nullptr; !shown && (part = ::FindWindowExA(box, part, "Static", 0));)
                shown = reinterpret_cast<HICON>(::SendMessageA(part, STM_GETICON, 0, 0));
            PostButtonPress(box, IDOK);
        });
        qzMessageBox("Text", "Caption", qzOK | style, frame);
        EXPECT_EQ(shown, ::LoadIconA(nullptr, expected)) << style;
    }
}

// The same message object runs twice without a parent of its own, and each time the box must
// belong to the frame that is active then.
TEST_F(Dialog, AMessageDialogLooksForItsOwnerEachTime) {
    qzMessageDialog message(nullptr, "Text");
    auto* first = new qzFrame(nullptr, qzID_ANY, "First");
    for (qzFrame* owner : {first, frame}) {
        ShowAndActivate(owner);
        const DialogAnswer answer([&](HWND box) {
            EXPECT_EQ(::GetWindow(box, GW_OWNER), owner->GetHWND());
            PostButtonPress(box, IDOK);
        });
        EXPECT_EQ(message.ShowModal(), qzID_OK);
        // The owner of the first run is gone before the second, so an owner remembered from then
        // would be a dead window.
        delete owner;
    }
}

TEST_F(Dialog, APaletteThatGoesAwayLeavesTheModalDialogActive) {
    // The last field tells whether the way itself deletes the palette, so that the end of the loop
    // does not delete it twice.
    const struct {
        const char* name;
        void (*away)(qzFrame*);
        bool deletes;
    } kWays[] = {
        {"hidden", [](qzFrame* palette) { palette->Show(false); }, false},
        {"deleted", [](qzFrame* palette) { delete palette; }, true},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        auto* palette = new qzFrame(frame, qzID_ANY, "Palette", qzPoint(400, 100), qzSize(150, 150),
                                    qzDEFAULT_FRAME_STYLE | qzFRAME_FLOAT_ON_PARENT);
        palette->Show(true);
        qzDialog* dialog = MakeDialog(frame);
        HWND active = nullptr;
        RunModal(dialog, [&] {
            way.away(palette);
            Settle();
            // Read during the run, because afterwards the dialog is no longer the active window in
            // any case.
            active = ::GetActiveWindow();
            dialog->EndModal(qzID_OK);
        });
        EXPECT_EQ(active, dialog->GetHWND());
        delete dialog;
        if (!way.deletes)
            delete palette;
    }
}

TEST_F(Dialog, EscapeInAnOpenListClosesTheListAndThenTheDialog) {
    qzDialog* dialog = MakeDialog(frame);
    const qzString items[] = {"first", "second"};
    qzControl* const lists[] = {
        new qzChoice(dialog, qzID_ANY, qzPoint(10, 10), qzDefaultSize, 2, items),
        new qzComboBox(dialog, qzID_ANY, "", qzPoint(10, 40), qzDefaultSize, 2, items),
    };
    std::vector<std::string> stayed;
    const int result = RunModal(dialog, [&] {
        for (qzControl* list : lists) {
            list->SetFocus();
            ::SendMessageA(list->GetHWND(), CB_SHOWDROPDOWN, TRUE, 0);
            PressKey(VK_ESCAPE);
            // A name is recorded only if Escape closed the list and left the dialog running, so a
            // missing name tells which control failed.
            if (dialog->IsModalShowing() &&
                !::SendMessageA(list->GetHWND(), CB_GETDROPPEDSTATE, 0, 0))
                stayed.push_back(list->GetClassInfo()->GetClassName());
        }
        // With both lists closed, this Escape is the one that cancels the dialog.
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(stayed, (std::vector<std::string>{"qzChoice", "qzComboBox"}));
    EXPECT_EQ(result, qzID_CANCEL);
}

// Renamings started by the program, and by the user inside the native control.
TEST_F(Dialog, EscapeWhileRenamingALabelCancelsTheRenamingAndThenTheDialog) {
    qzDialog* dialog = MakeDialog(frame);
    auto* list = new qzListCtrl(dialog, qzID_ANY, qzPoint(10, 10), qzSize(150, 80),
                                qzLIST_REPORT_VIEW | qzLIST_RENAME_LABELS);
    list->InsertColumn(0, "name");
    list->InsertItem(0, "list");
    auto* tree = new qzTreeCtrl(dialog, qzID_ANY, qzPoint(10, 100), qzSize(150, 80),
                                qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    const qzTreeItemId root = tree->AddRoot("tree");
    const std::function<void()> renamings[] = {
        [&] { list->EditLabel(0); },
        [&] { ::SendMessageA(list->GetHWND(), LVM_EDITLABELA, 0, 0); },
        [&] { tree->EditLabel(root); },
    };
    std::vector<std::string> labels;
    const int result = RunModal(dialog, [&] {
        for (const auto& rename : renamings) {
            rename();
            // Changes the text in the editor, so that a renaming that was accepted instead of
            // cancelled would show in the labels.
            TypeText("x");
            PressKey(VK_ESCAPE);
            // Once the dialog has ended, further renaming makes no sense; the short list of labels
            // then fails the test.
            if (!dialog->IsModalShowing())
                return;
            labels.push_back(std::string(list->GetItemText(0).c_str()) + ' ' +
                             tree->GetItemText(root).c_str());
        }
        tree->SetFocus();
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(labels, (std::vector<std::string>(3, "list tree")));
    EXPECT_EQ(result, qzID_CANCEL);
}

} // namespace

namespace {

// Windows asks the control with the focus whether it takes the key itself.
TEST_F(Dialog, EscapeWhileALabelIsRenamedEndsTheRenamingAndNotTheDialog) {
    qzDialog* dialog = MakeDialog(frame);
    auto* tree = new qzTreeCtrl(dialog, qzID_ANY, qzPoint(10, 10), qzSize(120, 60),
                                qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    const qzTreeItemId root = tree->AddRoot("root");
    auto* list = new qzListCtrl(dialog, qzID_ANY, qzPoint(10, 80), qzSize(120, 60),
                                qzLIST_LIST_VIEW | qzLIST_RENAME_LABELS);
    list->InsertItem(0, "item");
    auto* drawn = new qzGenericTreeCtrl(dialog, qzID_ANY, qzPoint(10, 150), qzSize(120, 60));
    const qzTreeItemId drawnRoot = drawn->AddRoot("drawn");
    std::vector<std::string> stayed;
    const int result = RunModal(dialog, [&] {
        const std::pair<const char*, std::function<const qzWindow*()>> kRenames[] = {
            {"tree", [&] { return tree->EditLabel(root); }},
            {"list", [&] { return list->EditLabel(0); }},
            {"drawn tree",
             [&] {
                 drawn->Edit(drawnRoot);
                 return drawn->GetEditControl();
             }},
        };
        // The three editors come from a native tree, a native list and a tree drawn by the
        // library, and all must treat Escape alike.
        for (const auto& [name, rename] : kRenames) {
            const qzWindow* editor = rename();
            ASSERT_NE(editor, nullptr);
            const HWND box = editor->GetHWND(); // the editor goes when the renaming ends
            // The key goes to whichever window has the focus, so it must not be sent before the
            // editor has it.
            ASSERT_TRUE(WaitUntil([&] { return ::GetFocus() == box; }));
            PressKey(VK_ESCAPE);
            // Both parts count: the dialog still runs, and the focus has left the editor, so the
            // renaming is really over.
            if (dialog->IsModalShowing() && ::GetFocus() != box)
                stayed.push_back(name);
        }
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(stayed, (std::vector<std::string>{"tree", "list", "drawn tree"}));
    EXPECT_EQ(result, qzID_CANCEL);
}

// They ask Windows for every key, to have Enter or Tab; a native edit of several lines would close
// only the panel that it is in.
TEST_F(Dialog, EscapeInATextThatTakesEnterStillCancels) {
    for (const long style : {qzTEXT_PROCESS_ENTER, qzTEXT_MULTILINE}) {
        SCOPED_TRACE(style);
        qzDialog* dialog = MakeDialog(frame);
        // The panel between the dialog and the text matters: a cancel that got no further than the
        // text's direct parent would leave the dialog running.
        auto* panel = new qzPanel(dialog, qzID_ANY, qzPoint(0, 0), qzSize(150, 60));
        auto* text =
            new qzTextCtrl(panel, qzID_ANY, "text", qzPoint(10, 10), qzSize(120, 40), style);
        const int result = RunModal(dialog, [&] {
            text->SetFocus();
            QueueKey(VK_ESCAPE);
        });
        EXPECT_EQ(result, qzID_CANCEL);
        delete dialog;
    }
}

} // namespace
