#include "command_log.h"
#include "support/import_hook.h"
#include "support/log_capture.h"

#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/check_list_box.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/gauge.h>
#include <qz/controls/generic_validator.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/text_validator.h>
#include <qz/windowing/dialog.h>

#include <climits>

using namespace qz::test;

namespace {

constexpr int kOrderDialog = 100;
const qzString kItems[] = {"red", "green", "blue"};

class Validators : public PanelTest {
protected:
    template <typename Control, typename... Rest>
    Control* MakeList(qzWindow* parent, Rest... rest) {
        return new Control(parent, qzID_ANY, qzPoint(), qzDefaultSize, 3, kItems, rest...);
    }

    qzComboBox* MakeCombo() {
        return new qzComboBox(panel, qzID_ANY, "", qzPoint(), qzDefaultSize, 3, kItems);
    }

    /// What comes back from `control` after `value` was put into it.
    template <typename Value>
    static Value RoundTrip(qzWindow* control, Value value) {
        control->SetValidator(qzGenericValidator(&value));
        EXPECT_TRUE(control->GetValidator()->TransferToWindow());
        value = Value();
        EXPECT_TRUE(control->GetValidator()->TransferFromWindow());
        return value;
    }

    qzTextCtrl* MakeFiltered(long style, const char* value = "") {
        qzTextValidator validator(style, &variable);
        validator.SetIncludeList(qzStringList("yes", "a", "1", nullptr));
        validator.SetExcludeList(qzStringList("no", "a", nullptr));
        return new qzTextCtrl(panel, qzID_ANY, value, qzPoint(), qzDefaultSize, 0, validator);
    }

    qzString variable;
};

std::string g_message;
int g_beeps = 0;

int WINAPI KeepMessage(HWND, LPCSTR text, LPCSTR caption, UINT) {
    g_message = std::string(caption) + ": " + text;
    return IDOK;
}

BOOL WINAPI CountBeep(UINT) {
    return ++g_beeps;
}

std::vector<int> ToVector(const qzArrayInt& array) {
    return {array.begin(), array.end()};
}

} // namespace

TEST_F(Validators, EveryKindOfControlGivesItsVariableBack) {
    auto* bar = new qzScrollBar(panel, qzID_ANY);
    bar->SetScrollbar(0, 1, 10, 1);
    for (qzWindow* control : std::initializer_list<qzWindow*>{
             bar, new qzGauge(panel, qzID_ANY, 9), new qzSpinCtrl(panel), new qzSpinButton(panel),
             new qzSlider(panel, qzID_ANY, 0, 0, 9), MakeList<qzChoice>(panel), MakeCombo(),
             new qzRadioBox(panel, qzID_ANY, "", qzPoint(), qzDefaultSize, 3, kItems),
             new qzTextCtrl(panel, qzID_ANY)})
        EXPECT_EQ(RoundTrip(control, 2), 2) << control->GetName().c_str();

    for (qzWindow* control : std::initializer_list<qzWindow*>{
             new qzButton(panel, qzID_ANY, ""), MakeList<qzChoice>(panel), MakeCombo(),
             new qzTextCtrl(panel, qzID_ANY)})
        EXPECT_EQ(RoundTrip(control, qzString("blue")), "blue") << control->GetName().c_str();
    EXPECT_EQ(RoundTrip(MakeCombo(), qzString("pink")), "pink");
    EXPECT_EQ(RoundTrip(MakeList<qzChoice>(panel), qzString("pink")), "");

    auto* checks = MakeList<qzCheckListBox>(panel);
    checks->Check(1);
    for (qzListBox* list :
         {static_cast<qzListBox*>(checks), MakeList<qzListBox>(panel, qzLIST_BOX_MULTIPLE)})
        EXPECT_EQ(ToVector(RoundTrip(list, qzArrayInt{2, 0})), (std::vector{0, 2}));
    EXPECT_TRUE(checks->IsChecked(2));
}

TEST_F(Validators, ATextControlWithoutANumberLeavesTheVariable) {
    auto* text = new qzTextCtrl(panel, qzID_ANY);
    EXPECT_EQ(RoundTrip(text, -5), -5);
    EXPECT_EQ(RoundTrip(text, INT_MIN), INT_MIN);
    const struct {
        const char* typed;
        bool taken;
        int value;
    } kTyped[] = {{" 42 ", true, 42},         {"-17", true, -17},
                  {"12 kg", true, 12},        {"", false, 7},
                  {"abc", false, 7},          {"3000000000", false, 7},
                  {"-99999999999", false, 7}, {"2147483647", true, INT_MAX}};
    for (const auto& typed : kTyped) {
        SCOPED_TRACE(typed.typed);
        int variable = 7;
        qzGenericValidator validator(&variable);
        validator.SetWindow(text);
        text->SetValue(typed.typed);
        EXPECT_EQ(validator.TransferFromWindow(), typed.taken);
        EXPECT_EQ(variable, typed.value);
    }
}

TEST_F(Validators, AVariableThatDoesNotSuitItsControlFails) {
    bool flag = true;
    qzGenericValidator validator(&flag);
    EXPECT_FALSE(validator.TransferToWindow());
    validator.SetWindow(new qzTextCtrl(panel, qzID_ANY));
    EXPECT_FALSE(validator.TransferToWindow());
    EXPECT_FALSE(validator.TransferFromWindow());
}

TEST_F(Validators, AModalDialogShowsAndReturnsItsVariables) {
    int number = 42;
    qzDialog dialog(frame, qzID_ANY, "Form");
    auto* text = new qzTextCtrl(&dialog, qzID_ANY, "", qzPoint(), qzDefaultSize, 0,
                                qzGenericValidator(&number));
    new qzButton(&dialog, qzID_OK, "OK", qzPoint(0, 30));
    const DialogAnswer answer([&](HWND hwnd) {
        EXPECT_EQ(text->GetValue(), "42");
        text->SetValue("  -17abc");
        PostButtonPress(hwnd, qzID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), qzID_OK);
    EXPECT_EQ(number, -17);
}

TEST_F(Validators, TypingIsFiltered) {
    const ImportHook bell("qz24core.dll", "MessageBeep", CountBeep);
    const std::pair<long, std::string> cases[] = {
        {qzACCEPT_ANY, "a1e+-."},        {qzACCEPT_ALPHABETIC, "ae"},
        {qzACCEPT_NUMERIC, "1-."},       {qzACCEPT_ALPHANUMERIC, "a1e"},
        {qzACCEPT_INCLUDED_CHARS, "a1"}, {qzREFUSE_EXCLUDED_CHARS, "1e+-."}};
    for (const auto& [style, kept] : cases) {
        qzTextCtrl* text = MakeFiltered(style);
        text->SetFocus();
        g_beeps = 0;
        TypeText("a1e+-.");
        EXPECT_EQ(text->GetValue().c_str(), kept);
        EXPECT_EQ(g_beeps, int(6 - kept.size()));
        PressKey(VK_BACK);
        EXPECT_EQ(text->GetValue().length(), kept.size() - 1);
    }
}

TEST_F(Validators, AnInvalidValueIsExplained) {
    const ImportHook box("qz24core.dll", "MessageBoxA", KeepMessage);
    ASSERT_TRUE(box.IsInstalled());
    const std::tuple<long, const char*, std::string> cases[] = {
        {qzACCEPT_NUMERIC, "1e+5", ""},
        {qzACCEPT_NUMERIC, "5%s", "'5%s' should be numeric."},
        {qzACCEPT_ASCII, "\xE9", "'\xE9' should only contain ASCII characters."},
        {qzACCEPT_ALPHABETIC, "a1", "'a1' should only contain alphabetic characters."},
        // Letters are those of the system code page.
        {qzACCEPT_ALPHABETIC, "\xC9lan\xFF", ""},
        {qzACCEPT_ALPHANUMERIC,
         "\xE9t\xE9"
         "2",
         ""},
        {qzACCEPT_ALPHABETIC, "\xB7", "'\xB7' should only contain alphabetic characters."},
        {qzACCEPT_ALPHANUMERIC, "a 1",
         "'a 1' should only contain alphabetic or numeric characters."},
        {qzACCEPT_INCLUDED_VALUES | qzACCEPT_NUMERIC, "yes", ""},
        {qzACCEPT_INCLUDED_VALUES, "Yes", "'Yes' is invalid"},
        {qzREFUSE_EXCLUDED_VALUES, "no", "'no' is invalid"},
        {qzACCEPT_INCLUDED_CHARS, "", ""},
        {qzREFUSE_EXCLUDED_CHARS, "bar", "'bar' is invalid"}};
    for (const auto& [style, value, complaint] : cases) {
        qzTextCtrl* text = MakeFiltered(style, value);
        g_message.clear();
        EXPECT_EQ(text->GetValidator()->Validate(frame), complaint.empty()) << value;
        EXPECT_EQ(g_message, complaint.empty() ? "" : "Validation conflict: " + complaint);
        text->Disable();
        EXPECT_TRUE(text->GetValidator()->Validate(frame));
    }
}

TEST_F(Validators, ADialogResourceGetsAnObjectForEachStandardControl) {
    const LogCapture errors;
    qzDialog dialog;
    EXPECT_FALSE(dialog.LoadNativeDialog(frame, "missing"));
    ASSERT_TRUE(dialog.LoadNativeDialog(frame, kOrderDialog));
    EXPECT_EQ(errors.Text(), "Don't know how to convert from Windows class MSCTLS_PROGRESS32");

    std::string classes;
    for (const qzWindow* child : dialog.GetChildren())
        classes += child->GetClassInfo()->GetClassName() + std::to_string(child->GetId()) + ' ';
    EXPECT_EQ(classes, "qzStaticText65535 qzTextCtrl11 qzCheckBox12 qzComboBox13 qzListBox14 "
                       "qzSlider15 qzRadioButton16 qzScrollBar17 qzSpinButton18 qzStaticBox19 "
                       "qzButton20 ");
    EXPECT_TRUE(dialog.GetWindowChild(14)->HasFlag(qzVSCROLL));
    EXPECT_FALSE(dialog.GetWindowChild(20)->IsEnabled());

    ::CreateWindowExA(0, "EDIT", "late", WS_CHILD, 0, 0, 9, 9, dialog.GetHWND(),
                      reinterpret_cast<HMENU>(30), nullptr, nullptr);
    EXPECT_EQ(dialog.GetWindowChild1(30), nullptr);
    const qzWindow* late = dialog.GetWindowChild(30);
    ASSERT_NE(qzDynamicCast<qzTextCtrl>(late), nullptr);
    EXPECT_EQ(dialog.GetWindowChild(30), late);
}

// The kind of a native button or static is in the low bits of its style; the bits above it only
// place the text.
TEST_F(Validators, NativeControlsAreAdoptedWhateverTheirTextPlacement) {
    const LogCapture errors;
    qzDialog dialog;
    ASSERT_TRUE(dialog.LoadNativeDialog(frame, kOrderDialog));
    struct Native {
        const char* nativeClass;
        DWORD style;
        const char* libraryClass;
    };
    const Native kNatives[] = {
        {"BUTTON", BS_AUTOCHECKBOX | BS_LEFTTEXT, "qzCheckBox"},
        {"BUTTON", BS_RADIOBUTTON | BS_LEFTTEXT, "qzRadioButton"},
        {"BUTTON", BS_PUSHBUTTON | BS_ICON, "qzButton"},
        {"BUTTON", BS_AUTOCHECKBOX | BS_BITMAP, "qzBitmapButton"},
        {"STATIC", SS_LEFT | SS_NOPREFIX, "qzStaticText"},
        {"STATIC", SS_RIGHT | SS_NOPREFIX, "qzStaticText"},
        {"STATIC", SS_CENTER, "qzStaticText"},
        {"STATIC", SS_LEFTNOWORDWRAP, "qzStaticText"},
    };
    int id = 40;
    for (const Native& native : kNatives) {
        SCOPED_TRACE(id);
        ::CreateWindowExA(0, native.nativeClass, "x", WS_CHILD | native.style, 0, 0, 9, 9,
                          dialog.GetHWND(), reinterpret_cast<HMENU>(qzIntPtr{id}), nullptr,
                          nullptr);
        const qzWindow* adopted = dialog.GetWindowChild(id++);
        ASSERT_NE(adopted, nullptr);
        EXPECT_STREQ(adopted->GetClassInfo()->GetClassName(), native.libraryClass);
    }
    EXPECT_EQ(errors.Text(), "Don't know how to convert from Windows class MSCTLS_PROGRESS32\n"
                             "Have not yet implemented bitmap button as BS_BITMAP button.");
}

// Text placed in the middle or at the right, or wrapped over lines, would move if the box were
// fitted to it.
TEST_F(Validators, ALabelOfADialogResourceKeepsTheBoxItsTextIsPlacedIn) {
    qzDialog dialog;
    ASSERT_TRUE(dialog.LoadNativeDialog(frame, kOrderDialog));
    const struct {
        DWORD native;
        int height;
        long alignment;
        bool keepsBox;
    } kLabels[] = {
        {SS_LEFT, 14, 0, false},
        {SS_CENTER, 14, qzALIGN_CENTRE_HORIZONTAL, true},
        {SS_RIGHT, 14, qzALIGN_RIGHT, true},
        {SS_LEFT, 60, 0, true}, // a paragraph, whose lines would be run into one
    };
    int id = 60;
    for (const auto& each : kLabels) {
        SCOPED_TRACE(each.native);
        SCOPED_TRACE(each.height);
        ::CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE | each.native, 10, 10, 120,
                          each.height, dialog.GetHWND(), reinterpret_cast<HMENU>(qzIntPtr{id}),
                          nullptr, nullptr);
        qzWindow* label = dialog.GetWindowChild(id++);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetWindowStyleFlag() & qzALIGN_MASK, each.alignment);
        label->SetLabel("ab");
        EXPECT_EQ(label->GetSize().width == 120, each.keepsBox);
    }
}

TEST_F(Validators, ADialogResourceSendsEventsAndTransfersItsVariables) {
    const LogCapture errors;
    qzDialog dialog;
    ASSERT_TRUE(dialog.LoadNativeDialog(frame, kOrderDialog));
    auto* list = qzDynamicCast<qzListBox>(dialog.GetWindowChild(14));
    list->Set(3, kItems);

    variable = "Ann";
    bool gift = false;
    int level = 30;
    qzArrayInt colours = {0, 2};
    dialog.GetWindowChild(11)->SetValidator(qzTextValidator(qzACCEPT_ALPHABETIC, &variable));
    dialog.GetWindowChild(12)->SetValidator(qzGenericValidator(&gift));
    dialog.GetWindowChild(15)->SetValidator(qzGenericValidator(&level));
    list->SetValidator(qzGenericValidator(&colours));
    ShowAndActivate(&dialog);
    ASSERT_TRUE(dialog.TransferDataToWindow());

    CommandLog log(&dialog, {qzEVT_COMMAND_CHECKBOX_CLICKED, qzEVT_SCROLL_BOTTOM});
    Click(dialog.GetWindowChild(11), qzPoint(90, 5));
    TypeText("1e");
    PressKey(VK_TAB);
    PressKey(VK_SPACE);
    dialog.GetWindowChild(15)->SetFocus();
    PressKey(VK_END);
    EXPECT_EQ(log.Take(), (Commands{{qzEVT_COMMAND_CHECKBOX_CLICKED, 12, 1, ""},
                                    {qzEVT_SCROLL_BOTTOM, 15, 100, ""}}));

    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    EXPECT_EQ(variable, "Anne");
    EXPECT_TRUE(gift);
    EXPECT_EQ(level, 100);
    EXPECT_EQ(ToVector(colours), (std::vector{0, 2}));
}
