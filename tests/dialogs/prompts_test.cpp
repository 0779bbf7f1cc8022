/*
 * Runs the modal prompts for a choice, several choices, a text, a password and a number, and
 * checks what they return when accepted, cancelled or given bad input. The prompts block until
 * they are closed, so a DialogAnswer is declared just before each one and acts on the dialog once
 * it is open. SelectAndAccept and EnterText build the usual answers, and the latter also checks
 * how the field looked before it was changed.
 */
#include <qz/controls/list_box.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/text_validator.h>
#include <qz/dialogs/choice_dialog.h>
#include <qz/dialogs/number_dialog.h>
#include <qz/dialogs/text_dialog.h>

#include "dialog_support.h"

namespace {

using namespace qz::test;

using Prompts = FrameTest;

const qzArrayString kFruit{"apple", "pear", "plum"};

std::function<void(HWND)> SelectAndAccept(int index) {
    return [index](HWND dialog) {
        FindChild<qzListBox>(dialog)->SetSelection(index);
        PostButtonPress(dialog, qzID_OK);
    };
}

TEST_F(Prompts, SingleChoiceGivesTheStringTheIndexOrTheData) {
    const DialogAnswer untouched([](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), "Fruit");
        // A line break in the message gives one label for each line.
        EXPECT_EQ(LabelsOf(dialog), (Texts{"Which", "one?"}));
        EXPECT_EQ(::GetFocus(), FindChild<qzListBox>(dialog)->GetHWND());
        // Nothing is selected by hand, so "apple" shows that the first item is selected from the
        // start and that Return in the list accepts it.
        QueueKey(VK_RETURN);
    });
    EXPECT_EQ(qzGetSingleChoice("Which\none?", "Fruit", kFruit, frame), "apple");

    const DialogAnswer last(SelectAndAccept(2));
    EXPECT_EQ(qzGetSingleChoiceIndex("", "", kFruit), 2);

    // The values are not set because only their addresses are compared.
    int values[3];
    void* const data[] = {&values[0], &values[1], &values[2]};
    const DialogAnswer middle(SelectAndAccept(1));
    EXPECT_EQ(qzGetSingleChoiceData("", "", kFruit, data), &values[1]);

    const DialogAnswer cancel(qzID_CANCEL);
    EXPECT_EQ(qzGetSingleChoiceIndex("", "", kFruit), qzNOT_FOUND);
    // With an empty list even OK has no index to give, so the result is the same as for a cancel.
    const DialogAnswer nothingToChoose(qzID_OK);
    EXPECT_EQ(qzGetSingleChoiceIndex("", "", qzArrayString()), qzNOT_FOUND);
}

TEST_F(Prompts, ADoubleClickAcceptsAnItem) {
    const DialogAnswer answer([](HWND dialog) {
        const qzListBox* list = FindChild<qzListBox>(dialog);
        RECT item;
        ::SendMessageA(list->GetHWND(), LB_GETITEMRECT, 1, (LPARAM)&item);
        DoubleClick(list, {item.left + 2, item.top + 2});
    });
    EXPECT_EQ(qzGetSingleChoice("", "", kFruit, frame), "pear");
}

TEST_F(Prompts, MultipleChoicesAreOnlyThoseSelected) {
    qzArrayInt chosen;
    const DialogAnswer untouched(qzID_OK);
    EXPECT_EQ(qzGetMultipleChoices(chosen, "", "", kFruit), 0u);

    // The array is also the initial selection. Of 2, -1 and 7 only 2 names one of the three items;
    // the answer adds 1, and the result comes back in ascending order.
    chosen = {2, -1, 7};
    const DialogAnswer oneMore(SelectAndAccept(1));
    qzGetMultipleChoices(chosen, "", "", kFruit);
    EXPECT_EQ(std::vector(chosen.begin(), chosen.end()), (std::vector{1, 2}));

    // A cancel empties the array as well, although it still held 1 and 2.
    const DialogAnswer cancel(qzID_CANCEL);
    EXPECT_EQ(qzGetMultipleChoices(chosen, "", "", kFruit), 0u);
    EXPECT_TRUE(chosen.IsEmpty());
}

// The answer runs later, inside the prompt, so it captures copies. The style must match both bits
// exactly: 0 means neither a password nor a read-only field.
std::function<void(HWND)> EnterText(const char* shown, const char* text, DWORD style, int button) {
    return [=](HWND dialog) {
        const HWND field = ChildrenOf(dialog, "Edit").at(0);
        EXPECT_EQ(TextOf(field), shown);
        EXPECT_EQ(::GetFocus(), field);
        EXPECT_EQ(::GetWindowLongA(field, GWL_STYLE) & DWORD{ES_PASSWORD | ES_READONLY}, style);
        ::SetWindowTextA(field, text);
        PostButtonPress(dialog, button);
    };
}

TEST_F(Prompts, TextAndPassword) {
    const DialogAnswer name(EnterText("Ann", "Bob", 0, qzID_OK));
    EXPECT_EQ(qzGetTextFromUser("Name?", "", "Ann", frame), "Bob");
    const DialogAnswer cancel(EnterText("Ann", "Bob", 0, qzID_CANCEL));
    EXPECT_EQ(qzGetTextFromUser("Name?", "", "Ann"), "");
    const DialogAnswer password(EnterText("", "sesame", ES_PASSWORD, qzID_OK));
    EXPECT_EQ(qzGetPasswordFromUser("Password?"), "sesame");
    EXPECT_FALSE(qzIsBusy());
}

TEST_F(Prompts, TheButtonBitsOfTheStyleStayWithTheButtons) {
    qzTextEntryDialog dialog(frame, "Name?", "Entry", "Ann",
                             qzOK | qzCANCEL | qzHELP | qzNO_DEFAULT);
    const HWND native = dialog.GetHWND();
    ASSERT_EQ(ChildrenOf(native, "Edit").size(), 1u);
    EXPECT_TRUE(::GetDlgItem(native, qzID_HELP));
}

TEST_F(Prompts, TheApplicationsValidatorGuardsTheTextButDoesNotSwallowIt) {
    qzTextEntryDialog dialog(frame, "Amount?", "Entry", "1");
    qzString amount = "1";
    dialog.SetTextValidator(qzTextValidator(qzACCEPT_NUMERIC, &amount));

    const DialogAnswer answer([&](HWND native) {
        qzTextCtrl* field = FindChild<qzTextCtrl>(native);
        field->SetValue("many");
        // The refused text brings up a message box inside PressButton, which does not return until
        // the box is closed. Its answer must therefore be ready before the press.
        const DialogAnswer complaint(IDOK);
        PressButton(native, qzID_OK);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.GetValue(), "1");

        field->SetValue("42");
        PressButton(native, qzID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), qzID_OK);
    // The validator writes to amount, yet the dialog must report the accepted text too.
    EXPECT_EQ(dialog.GetValue(), "42");
    EXPECT_EQ(amount, "42");
}

// Both limits count as inside: -10 and 5000 pass, -11 and 5001 do not. Blanks around 42 are
// accepted, but text that is only partly a number, such as 12abc, is not. 4294967291 is 2 to the
// power of 32 less 5, which would become a permitted -5 if it were cut to 32 bits.
TEST_F(Prompts, NumberIsMinusOneUnlessAcceptedWithinItsLimits) {
    const struct {
        const char* typed;
        int button;
        long result;
    } cases[] = {{"-5", qzID_OK, -5},    {"-10", qzID_OK, -10}, {"5000", qzID_OK, 5000},
                 {"5001", qzID_OK, -1},  {"-11", qzID_OK, -1},  {"some", qzID_OK, -1},
                 {"7", qzID_CANCEL, -1}, {" 42 ", qzID_OK, 42}, {"1e3", qzID_OK, -1},
                 {"12abc", qzID_OK, -1}, {"-", qzID_OK, -1},    {"4294967291", qzID_OK, -1}};
    for (const auto& [typed, button, result] : cases) {
        const DialogAnswer answer(EnterText("-5", typed, 0, button));
        EXPECT_EQ(qzGetNumberFromUser("How many?", "Count:", "", -5, -10, 5000, frame), result)
            << typed;
    }
}

} // namespace
