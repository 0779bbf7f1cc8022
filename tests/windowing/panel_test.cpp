#include <qz/windowing/panel.h>

#include <qz/controls/button.h>
#include <qz/controls/notebook.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_box.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>
#include <qz/windowing/dialog.h>

#include "support/gui.h"

namespace {

using namespace qz::test;

class Panel : public FrameTest {
protected:
    qzButton* AddButton(qzWindow* parent, const char* label) {
        return new qzButton(parent, qzID_ANY, label, qzPoint(0, 30 * m_buttons++));
    }

    static qzPanel* AddPanel(qzWindow* parent, const char* label) {
        auto* added = new qzPanel(parent, qzID_ANY, qzPoint(100, 0), qzSize(400, 400));
        added->SetLabel(label);
        return added;
    }

    /// The labels of the windows that get the focus, for so many presses of the key.
    static std::string Walk(int steps, Modifiers modifiers = {}, int key = VK_TAB) {
        std::string visited;
        while (steps-- > 0) {
            PressKey(key, modifiers);
            const qzWindow* focus = qzFindWinFromHandle(::GetFocus());
            visited += focus ? focus->GetLabel().c_str() : "?";
        }
        return visited;
    }

    qzPanel* const panel = AddPanel(frame, "P");

    int m_radios = 0;

private:
    int m_buttons = 0;
};

TEST_F(Panel, TabWalksNestedPanelsInOrderAndWraps) {
    AddButton(panel, "a");
    new qzStaticText(panel, qzID_ANY, "label");
    qzPanel* middle = AddPanel(panel, "M");
    AddButton(middle, "b");
    qzPanel* inner = AddPanel(middle, "I");
    AddButton(inner, "c");
    AddButton(inner, "disabled")->Disable();
    AddButton(inner, "d");
    AddButton(panel, "hidden")->Hide();
    AddPanel(panel, "E");
    AddButton(panel, "f");

    panel->SetFocus();
    EXPECT_EQ(Walk(7), "bcdEfab");
    EXPECT_EQ(Walk(7, {VK_SHIFT}), "afEdcba");
    EXPECT_EQ(Walk(2, {}, VK_DOWN), "bc");
}

TEST_F(Panel, ArrowKeysChooseTheAutomaticRadioButtonsTheyReach) {
    const auto radio = [&](const char* label, long style = 0) {
        return new qzRadioButton(panel, qzID_ANY, label, qzPoint(0, 30 * m_radios++), qzDefaultSize,
                                 style);
    };
    qzRadioButton* first = radio("a", qzRADIO_BUTTON_GROUP);
    qzRadioButton* second = radio("b");
    qzRadioButton* single = radio("s", qzRADIO_BUTTON_SINGLE);
    first->SetValue(true);
    const EventRecorder clicks(frame, {qzEVT_COMMAND_RADIOBUTTON_SELECTED});

    first->SetFocus();
    EXPECT_EQ(Walk(1, {}, VK_DOWN), "b");
    EXPECT_TRUE(second->GetValue());
    EXPECT_FALSE(first->GetValue());
    ASSERT_EQ(clicks.Count(), 1u);
    EXPECT_EQ(clicks.Last().GetEventObject(), second);

    // A button that the program checks itself is only given the focus, as in a dialog; so is a
    // radio button reached by Tab.
    EXPECT_EQ(Walk(1, {}, VK_DOWN), "s");
    EXPECT_FALSE(single->GetValue());
    EXPECT_EQ(Walk(1, {}, VK_TAB), "a");
    EXPECT_FALSE(first->GetValue());
    EXPECT_EQ(Walk(1, {}, VK_UP), "s");
    EXPECT_EQ(Walk(1, {}, VK_UP), "b");
    EXPECT_EQ(clicks.Count(), 1u);
    EXPECT_EQ(Walk(1, {}, VK_UP), "a");
    EXPECT_TRUE(first->GetValue());
    EXPECT_EQ(clicks.Count(), 2u);
}

TEST_F(Panel, ArrowKeysThatPassARadioGroupLeaveItsChoice) {
    auto* dialog = new qzDialog(frame, qzID_ANY, "D", qzPoint(700, 50), qzSize(200, 300));
    const auto radio = [&](const char* label, int y, long style = 0) {
        return new qzRadioButton(dialog, qzID_ANY, label, qzPoint(0, y), qzDefaultSize, style);
    };
    auto* before = new qzButton(dialog, qzID_ANY, "x", qzPoint(0, 0));
    qzRadioButton* first = radio("a", 30, qzRADIO_BUTTON_GROUP);
    qzRadioButton* second = radio("b", 60);
    qzRadioButton* other = radio("c", 90, qzRADIO_BUTTON_GROUP);
    radio("d", 120)->SetValue(true);
    second->SetValue(true);
    dialog->Show();
    const EventRecorder clicks(dialog, {qzEVT_COMMAND_RADIOBUTTON_SELECTED});

    // Into a group from a button, from another group, and round the end of the dialog.
    before->SetFocus();
    EXPECT_EQ(Walk(1, {}, VK_DOWN), "a");
    other->SetFocus();
    EXPECT_EQ(Walk(1, {}, VK_UP), "b");
    EXPECT_EQ(Walk(1, {}, VK_DOWN), "c");
    EXPECT_EQ(Walk(2, {}, VK_DOWN), "dx");
    EXPECT_EQ(Walk(1, {}, VK_UP), "d");
    EXPECT_TRUE(second->GetValue());
    EXPECT_FALSE(first->GetValue());
    EXPECT_FALSE(other->GetValue());
    EXPECT_EQ(clicks.Count(), 0u);

    // Within the group the arrows still choose.
    first->SetFocus();
    EXPECT_EQ(Walk(1, {}, VK_UP), "x");
    EXPECT_EQ(Walk(1, {}, VK_DOWN), "a");
    EXPECT_TRUE(second->GetValue());
    second->SetFocus();
    EXPECT_EQ(Walk(1, {}, VK_UP), "a");
    EXPECT_TRUE(first->GetValue());
    EXPECT_EQ(clicks.Count(), 1u);
    dialog->Destroy();
}

TEST_F(Panel, TabStaysInsideItsTopLevelWindow) {
    qzButton* first = AddButton(panel, "a");
    auto* dialog = new qzDialog(panel, qzID_ANY, "D", qzPoint(700, 50), qzSize(200, 300));
    AddButton(panel, "b");
    AddButton(dialog, "x");
    AddButton(dialog, "y");
    ShowAndActivate(dialog);
    EXPECT_EQ(Walk(3), "yxy");

    ShowAndActivate(frame);
    panel->SetFocus();
    EXPECT_EQ(::GetFocus(), first->GetHWND());
    EXPECT_EQ(Walk(3), "bab");
}

TEST_F(Panel, EnteringItAgainFocusesTheChildThatHadTheFocus) {
    qzButton* outside = AddButton(panel, "outside");
    qzPanel* inner = AddPanel(panel, "I");
    qzButton* first = AddButton(inner, "first");
    qzButton* second = AddButton(inner, "second");

    Click(second);
    Click(outside);
    inner->SetFocus();
    EXPECT_EQ(::GetFocus(), second->GetHWND());

    Click(outside);
    delete second;
    inner->SetFocus();
    EXPECT_EQ(::GetFocus(), first->GetHWND());
}

TEST_F(Panel, ControlTabIsLeftToTheParent) {
    qzButton* button = AddButton(panel, "a");
    AddButton(panel, "b");
    button->SetFocus();
    int turns = 0;
    const OnEvent<qzNavigationKeyEvent> pages(frame, qzEVT_NAVIGATION_KEY,
                                              [&](auto& e) { turns += e.IsWindowChange(); });
    EXPECT_EQ(Walk(1, {VK_CONTROL}), "a");
    EXPECT_EQ(turns, 1);
}

TEST_F(Panel, EnterPressesTheDefaultItemWhichIsForgottenWithItsWindow) {
    auto* field = new qzWindow(panel, qzID_ANY, qzPoint(200, 0), qzSize(20, 20));
    qzButton* first = AddButton(panel, "first");
    qzButton* second = AddButton(panel, "second");
    EXPECT_EQ(panel->SetDefaultItem(first), nullptr);
    EXPECT_EQ(panel->SetDefaultItem(second), first);

    const EventRecorder clicks(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    field->SetFocus();
    PressKey(VK_RETURN);
    ASSERT_EQ(clicks.Count(), 1u);
    EXPECT_EQ(clicks.Last().GetEventObject(), second);

    panel->SetTmpDefaultItem(first);
    delete second;
    EXPECT_EQ(panel->GetDefaultItem(), first);
    delete first;
    EXPECT_EQ(panel->GetDefaultItem(), nullptr);
}

// As in a dialog, the mnemonic of a label or a group box moves the focus to the field after it.
TEST_F(Panel, AltAndTheLetterOfALabelFocusTheFieldAfterIt) {
    qzButton* start = AddButton(panel, "start");
    new qzStaticText(panel, qzID_ANY, "&Name:", qzPoint(0, 40));
    auto* name = new qzTextCtrl(panel, qzID_ANY, "old", qzPoint(60, 40));
    new qzStaticBox(panel, qzID_ANY, "&Options", qzPoint(0, 80), qzSize(200, 60));
    qzButton* inBox = AddButton(panel, "in box");
    qzPanel* inner = AddPanel(panel, "I");
    new qzStaticText(inner, qzID_ANY, "&City:");
    auto* city = new qzTextCtrl(inner, qzID_ANY, "", qzPoint(60, 0));

    start->SetFocus();
    PressKey('N', {VK_MENU});
    EXPECT_EQ(::GetFocus(), name->GetHWND());
    long from = -1, to = -1;
    name->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(0L, 3L)) << "its text is chosen";

    PressKey('O', {VK_MENU});
    EXPECT_EQ(::GetFocus(), inBox->GetHWND());
    PressKey('C', {VK_MENU});
    EXPECT_EQ(::GetFocus(), city->GetHWND()) << "a label in a nested panel";
    PressKey('N', {VK_MENU});
    EXPECT_EQ(::GetFocus(), name->GetHWND()) << "from a field of the nested panel";
}

// The dialog looks for the mnemonics of the panels inside it too.
TEST_F(Panel, AltAndTheLetterOfALabelInAPanelOfADialogFocusTheFieldAfterIt) {
    auto* dialog = new qzDialog(panel, qzID_ANY, "D", qzPoint(700, 50), qzSize(300, 300));
    qzButton* start = AddButton(dialog, "start");
    qzPanel* inner = AddPanel(dialog, "I");
    new qzStaticText(inner, qzID_ANY, "&City:");
    auto* city = new qzTextCtrl(inner, qzID_ANY, "abc", qzPoint(60, 0));
    new qzStaticText(dialog, qzID_ANY, "&Name:", qzPoint(0, 200));
    auto* name = new qzTextCtrl(dialog, qzID_ANY, "old", qzPoint(60, 200));
    ShowAndActivate(dialog);
    start->SetFocus();
    PressKey('C', {VK_MENU});
    EXPECT_EQ(::GetFocus(), city->GetHWND());
    PressKey('N', {VK_MENU});
    EXPECT_EQ(::GetFocus(), name->GetHWND());
}

TEST_F(Panel, AFocusHandlerMayDestroyThePanelInTheMiddleOfATab) {
    qzButton* first = AddButton(panel, "a");
    qzButton* second = AddButton(panel, "b");
    first->SetFocus();
    const qz::WindowWatch watch(panel);
    const OnEvent<> handler(second, qzEVT_SET_FOCUS, [&](qzEvent&) { panel->Destroy(); });
    PressKey(VK_TAB);
    EXPECT_FALSE(watch);
}

} // namespace

TEST_F(Panel, DisablingTheWindowWithTheFocusPassesItOnAsTabWould) {
    qzButton* start = AddButton(panel, "s");
    AddButton(panel, "t");
    qzPanel* group = AddPanel(panel, "G");
    qzButton* inside = AddButton(group, "i");
    AddButton(panel, "a");
    const OnEvent<> clicked(start, qzEVT_COMMAND_BUTTON_CLICKED,
                            [&](qzEvent&) { start->Disable(); });
    Settle();

    Click(start);
    Settle();
    const qzWindow* focus = qzFindWinFromHandle(::GetFocus());
    EXPECT_EQ(focus ? focus->GetLabel() : "none", "t") << "a button that disables itself";
    EXPECT_EQ(Walk(2), "ia");

    inside->SetFocus();
    group->Disable();
    focus = qzFindWinFromHandle(::GetFocus());
    EXPECT_EQ(focus ? focus->GetLabel() : "none", "a") << "a panel that holds the focus";
}

TEST_F(Panel, HidingAPanelTakesTheFocusFromTheControlInIt) {
    AddButton(panel, "s");
    qzPanel* group = AddPanel(panel, "G");
    qzButton* inside = AddButton(group, "i");
    const EventRecorder clicks(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    Settle();

    inside->SetFocus();
    group->Hide();
    const qzWindow* focus = qzFindWinFromHandle(::GetFocus());
    EXPECT_EQ(focus ? focus->GetLabel() : "none", "s") << "the next control, as after Tab";
    PressKey(VK_SPACE);
    Settle();
    ASSERT_EQ(clicks.Count(), 1u);
    EXPECT_EQ(clicks.Last().GetEventObject(), qzFindWinFromHandle(::GetFocus()));
}

namespace {

/// Where a control lost the keyboard to a window that was disabled or hidden, and what takes
/// that window away and brings it back.
struct LostFocusCase {
    const char* name;
    bool hide;
    /// Makes the windows in `form` and returns the one to take away; `typedInto` is the
    /// control that has the focus, which typing then reaches.
    qzWindow* (*make)(qzPanel* form, qzWindow*& typedInto);
};

qzWindow* MakeField(qzWindow* parent, qzWindow*& typedInto) {
    typedInto = new qzTextCtrl(parent, qzID_ANY, "", qzPoint(0, 40));
    return typedInto;
}

qzWindow* FieldInForm(qzPanel* form, qzWindow*& typedInto) {
    MakeField(form, typedInto);
    return form;
}

qzWindow* FieldInGroup(qzPanel* form, qzWindow*& typedInto) {
    new qzButton(form, qzID_ANY, "out");
    auto* group = new qzPanel(form, qzID_ANY, qzPoint(100, 0), qzSize(200, 200));
    MakeField(group, typedInto);
    return group;
}

qzWindow* FieldInNotebook(qzPanel* form, qzWindow*& typedInto) {
    new qzButton(form, qzID_ANY, "out");
    auto* book = new qzNotebook(form, qzID_ANY, qzPoint(100, 0), qzSize(250, 200));
    auto* page = new qzPanel(book);
    MakeField(page, typedInto);
    book->AddPage(page, "Page", true);
    return book;
}

qzWindow* FieldAlone(qzPanel* form, qzWindow*& typedInto) {
    new qzButton(form, qzID_ANY, "out");
    return MakeField(form, typedInto);
}

qzWindow* SpinControl(qzPanel* form, qzWindow*& typedInto) {
    new qzButton(form, qzID_ANY, "out");
    typedInto = new qzSpinCtrl(form, qzID_ANY, "", qzPoint(100, 0));
    return typedInto;
}

const LostFocusCase kLostFocusCases[] = {
    {"the form's only panel, disabled", false, FieldInForm},
    {"the form's only panel, hidden", true, FieldInForm},
    {"a group beside a button, disabled", false, FieldInGroup},
    {"a group beside a button, hidden", true, FieldInGroup},
    {"a notebook, through its page", false, FieldInNotebook},
    {"the field itself, disabled", false, FieldAlone},
    {"a spin control, disabled", false, SpinControl},
    {"a spin control, hidden", true, SpinControl},
};

qzString TypedText(const qzWindow* control) {
    if (const auto* spin = qzDynamicCast<qzSpinCtrl>(control))
        return qzString::Format("%d", spin->GetValue());
    return static_cast<const qzTextCtrl*>(control)->GetValue();
}

} // namespace

TEST_F(Panel, TheKeyboardComesBackToTheControlThatAWindowAroundItTookItFrom) {
    for (const LostFocusCase& row : kLostFocusCases) {
        SCOPED_TRACE(row.name);
        auto* form = new qzPanel(frame, qzID_ANY, qzPoint(), frame->GetClientSize());
        panel->Hide();
        qzWindow* typedInto = nullptr;
        qzWindow* away = row.make(form, typedInto);
        Settle();
        typedInto->SetFocus();
        Settle();

        away->Show(!row.hide);
        away->Enable(row.hide);
        Settle();
        const HWND meanwhile = ::GetFocus();
        EXPECT_TRUE(meanwhile && ::IsWindowVisible(meanwhile) && ::IsWindowEnabled(meanwhile))
            << "the keyboard has no window";
        EXPECT_NE(qzGetWindowFromHWND(meanwhile), typedInto);

        away->Show();
        away->Enable();
        Settle();
        EXPECT_EQ(qzGetWindowFromHWND(::GetFocus()), typedInto);
        TypeText("7");
        Settle();
        EXPECT_NE(TypedText(typedInto).Find('7'), qzNOT_FOUND);
        form->Destroy();
        panel->Show();
        Settle();
    }
}

TEST_F(Panel, TheKeyboardStaysWhereTheUserMovedItMeanwhile) {
    qzButton* out = AddButton(panel, "out");
    qzButton* other = AddButton(panel, "other");
    qzPanel* group = AddPanel(panel, "G");
    qzWindow* field = new qzTextCtrl(group, qzID_ANY, "");
    Settle();
    field->SetFocus();
    group->Disable();
    EXPECT_EQ(::GetFocus(), out->GetHWND());
    Click(other);
    group->Enable();
    EXPECT_EQ(::GetFocus(), other->GetHWND());
}

// As where a row of a form goes, with the field that the user was typing in.
TEST_F(Panel, TheKeyboardGoesToAControlWhenTheOneThatHadItIsDestroyed) {
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog ? "in a dialog" : "in a panel of a frame");
        qzWindow* form = panel;
        qzDialog* dialog = nullptr;
        if (inDialog) {
            dialog = new qzDialog(frame, qzID_ANY, "Form", qzPoint(60, 60), qzSize(300, 200));
            form = dialog;
        }
        auto* gone = new qzTextCtrl(form, qzID_ANY, "", qzPoint(0, 0));
        auto* kept = new qzTextCtrl(form, qzID_ANY, "", qzPoint(0, 40));
        if (dialog)
            ShowAndActivate(dialog);
        Settle();
        gone->SetFocus();
        Settle();
        gone->Destroy();
        Settle();
        TypeText("7");
        Settle();
        EXPECT_STREQ(kept->GetValue().c_str(), "7");
        if (dialog)
            dialog->Destroy();
        else
            kept->Destroy();
        Settle();
    }
}

// As where a dialog shows the progress of the work for which a group of fields is disabled.
TEST_F(Panel, TheKeyboardComesBackWhenTheWorkShowedInAnotherWindow) {
    AddButton(panel, "out");
    qzPanel* group = AddPanel(panel, "G");
    auto* field = new qzTextCtrl(group, qzID_ANY, "");
    Settle();
    field->SetFocus();
    group->Disable();
    auto* progress = new qzDialog(frame, qzID_ANY, "Working", qzPoint(200, 200), qzSize(200, 100));
    ShowAndActivate(progress);
    group->Enable();
    progress->Destroy();
    Settle();
    EXPECT_EQ(::GetFocus(), field->GetHWND());
    TypeText("7");
    Settle();
    EXPECT_STREQ(field->GetValue().c_str(), "7");
}
