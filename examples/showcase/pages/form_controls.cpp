/*
 * Builds a form in three columns from the ordinary controls, most of them given a value to start
 * with. Each Make function creates a titled group, fills it and returns its sizer, and Build
 * arranges the groups. The controls are children of the one panel, however deep the sizers that
 * place them are nested. The town names are shared by the radio box and the four kinds of list.
 */
#include "page.h"

namespace {

using namespace showcase;

constexpr int kRow = qzSF_EXPAND | qzSF_ALL_BORDERS;
constexpr int kTight = kGap / 2;
constexpr int kTownCount = 6;
// Controls are given the array and kTownCount separately. A count larger than the number of names
// would still compile and add empty entries, so change both together.
const qzString kTowns[kTownCount] = {"Bergen", "Cork", "Delft", "Graz", "Lyon", "Porto"};

qzSizer* MakeSwitches(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Switches");
    auto* check = new qzCheckBox(parent, qzID_ANY, "&Remember me");
    check->SetValue(true);
    group->Add(check, 0, kRow, kTight);
    // Only the first button carries the group style, and the second joins the group it opens. The
    // style also picks the label: the group flag is not zero, hence "By train", and 0 gives "By
    // boat".
    for (const long style : {qzRADIO_BUTTON_GROUP, 0L})
        group->Add(new qzRadioButton(parent, qzID_ANY, style ? "By train" : "By boat",
                                     qzDefaultPosition, qzDefaultSize, style),
                   0, kRow, kTight);

    auto* buttons = new qzBoxSizer(qzHORIZONTAL);
    auto* toggle = new qzToggleButton(parent, qzID_ANY, "&Pinned");
    toggle->SetValue(true);
    buttons->Add(toggle, 1, kRow, kTight);
    // Shows the same folder button twice, first enabled and then disabled.
    for (const bool enabled : {true, false}) {
        auto* button = new qzBitmapButton(parent, qzID_ANY, qzArtProvider::GetBitmap(qzART_FOLDER));
        button->Enable(enabled);
        buttons->Add(button, 0, qzSF_ALL_BORDERS, kTight);
    }
    group->Add(buttons, 0, qzSF_EXPAND);
    return group;
}

qzSizer* MakeNumbers(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Numbers");
    auto* gauge = new qzGauge(parent, qzID_ANY, 100, qzDefaultPosition, qzSize(-1, 18));
    gauge->SetValue(60);
    auto* bar = new qzScrollBar(parent, qzID_ANY);
    bar->SetScrollbar(30, 20, 100, 20);

    group->Add(new qzSlider(parent, qzID_ANY, 15, -50, 50, qzDefaultPosition, qzSize(230, 24),
                            qzSL_LABELS),
               0, kRow, kTight);
    group->Add(new qzSpinCtrl(parent, qzID_ANY, "12"), 0, kRow, kTight);
    group->Add(gauge, 0, kRow, kTight);
    group->Add(bar, 0, kRow, kTight);
    return group;
}

qzSizer* MakeLists(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Lists");
    const qzPoint at = qzDefaultPosition;
    auto* choice = new qzChoice(parent, qzID_ANY, at, qzDefaultSize, kTownCount, kTowns);
    // Indexes start at 0, so this selects Cork, and the two checks further down fall on Bergen and
    // Delft.
    choice->SetSelection(1);
    group->Add(choice, 0, kRow, kTight);
    // The initial text is not one of the towns, to show that a combo box can hold a value outside
    // its list.
    group->Add(
        new qzComboBox(parent, qzID_ANY, "Somewhere else", at, qzDefaultSize, kTownCount, kTowns),
        0, kRow, kTight);
    // This list and the one with check marks both have proportion 1, so they share the height that
    // the choice and the combo box leave over.
    group->Add(new qzListBox(parent, qzID_ANY, at, qzSize(100, 60), kTownCount, kTowns), 1, kRow,
               kTight);

    auto* checks = new qzCheckListBox(parent, qzID_ANY, at, qzSize(100, 60), kTownCount, kTowns);
    checks->Check(0);
    checks->Check(2);
    group->Add(checks, 1, kRow, kTight);
    return group;
}

qzSizer* MakeTexts(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Text");
    // Adds one text control to the group and returns it, so that the caller can go on to set a
    // tooltip or styles.
    const auto add = [&](const char* value, long style, const qzValidator& validator) {
        auto* text = new qzTextCtrl(parent, qzID_ANY, value, qzDefaultPosition, qzDefaultSize,
                                    style, validator);
        // Fields of several lines share the spare height; the others keep their own.
        group->Add(text, text->IsMultiLine() ? 1 : 0, kRow, kTight);
        return text;
    };
    add("Anything goes here", 0, qzDefaultValidator);
    add("3.14", qzTEXT_RIGHT, qzTextValidator(qzACCEPT_NUMERIC))->SetToolTip("Numbers only");
    add("secret", qzTEXT_PASSWORD, qzDefaultValidator);
    add("Plain text,\nover several lines.", qzTEXT_MULTILINE, qzDefaultValidator);

    qzTextCtrl* rich = add("", qzTEXT_MULTILINE | qzTEXT_AUTO_URL, qzDefaultValidator);
    *rich << "Rich text has colours, fonts\nand links: http://example.org";
    // The ranges count characters from 0 and leave out the end: 14 to 21 covers "colours" and 23
    // to 28 covers "fonts". They must be worked out again if the text above changes.
    rich->SetStyle(14, 21, qzTextAttr(*qzWHITE, qzColour(22, 90, 140)));
    rich->SetStyle(23, 28, qzTextAttr(*qzRED, qzColour(), qzFont(14, qzROMAN, qzITALIC, qzBOLD)));
    // Brings the beginning of the text into view after the insertion.
    rich->ShowPosition(0);
    return group;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* first = new qzBoxSizer(qzVERTICAL);
    first->Add(MakeSwitches(panel), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    // With six towns, the final 3 makes a block of three by two.
    first->Add(new qzRadioBox(panel, qzID_ANY, "A radio box", qzDefaultPosition, qzDefaultSize,
                              kTownCount, kTowns, 3),
               0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    // The only part of this column with a proportion, so it takes up the height left by the
    // switches and the radio box.
    first->Add(MakeNumbers(panel), 1, qzSF_EXPAND);

    auto* columns = new qzBoxSizer(qzHORIZONTAL);
    columns->Add(first, 1, qzSF_EXPAND);
    columns->Add(MakeLists(panel), 1, qzSF_EXPAND | qzSF_LEFT_BORDER, kMargin);
    columns->Add(MakeTexts(panel), 1, qzSF_EXPAND | qzSF_LEFT_BORDER, kMargin);
    SetContents(panel, columns);
    return panel;
}

const Page kPage("Form controls", "Everything that an ordinary form is made of.", Build);

} // namespace
