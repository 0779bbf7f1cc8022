// A control made of several native windows is one control for the user: what the program sets on
// it holds over each of them, and Windows itself says so.
#include <qz/controls/button.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/generic/calendar_ctrl.h>
#include <qz/generic/dir_ctrl.h>
#include <qz/grid/grid.h>
#include <qz/windowing/drag_drop.h>
#include <qz/windowing/help_provider.h>
#include <qz/windowing/tooltip.h>

#include "support/window_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace qz::test;

using Parts = std::vector<HWND>;

/// Keeps the help texts, and tells which one a request for help showed.
struct RecordingHelpProvider : qzHelpProvider {
    // An unknown window gives an empty string rather than an error, and ShowHelp relies on that to
    // tell "no text" from a text it can show.
    qzString GetHelp(const qzWindowBase* window) override {
        const auto entry = texts.find(window);
        return entry == texts.end() ? qzString() : entry->second;
    }
    // Overwrites the last result even when nothing is found, so an empty string here means that
    // the latest request found no text. The false result tells the caller that no help was shown.
    bool ShowHelp(qzWindowBase* window) override {
        shown = GetHelp(window);
        return !shown.IsEmpty();
    }
    void AddHelp(qzWindowBase* window, const qzString& text) override { texts[window] = text; }
    void RemoveHelp(qzWindowBase* window) override { texts.erase(window); }

    // Keyed by the window's address, with one text for each window; a second AddHelp for the same
    // window replaces the first. RemoveHelp has to drop the entry of a window that goes, or a
    // later window at the same address would find its text.
    std::map<const qzWindowBase*, qzString> texts;
    qzString shown;
};

// The provider that the fixture Composites installs for the running test. HelpShownFor reads it
// without a null check, so it can be called only from a test of that fixture.
RecordingHelpProvider* helpProvider = nullptr;

// One shared object, made on first use rather than during static initialisation. The checks
// compare native font handles, not font descriptions, so setting and checking must both go through
// this same font.
const qzFont& BigFont() {
    static const qzFont font(20, qzROMAN, qzNORMAL, qzBOLD);
    return font;
}

// Shared for the same reason as BigFont: the cursor check compares HCURSOR values, which match
// only for the same cursor.
const qzCursor& Hand() {
    static const qzCursor hand(qzCURSOR_HAND);
    return hand;
}

// Two pure colours that differ from each other, so a part that swaps text and background fails the
// check as surely as one that keeps its defaults.
const qzColour kBackground(255, 0, 0);
const qzColour kText(0, 0, 255);

/// The library's own window of this handle, where it is of one of the library's classes.
qzWindow* LibraryWindow(HWND hwnd) {
    // A null result means that the window has to be asked through native messages; FontOf and
    // ColoursOf both choose their way by it.
    return qzCheckWindowWndProc(hwnd, qzWndProc) ? qzFindWinFromHandle(hwnd) : nullptr;
}

// True for an up-down control, which paints arrows and no text, so the font row lets such a part
// pass whatever font it reports.
bool DrawsNoText(HWND part) {
    // Starts empty, so that if the class name cannot be read the comparison below simply fails.
    // The comparison ignores case, as Windows does with class names.
    char kind[32] = "";
    ::GetClassNameA(part, kind, sizeof kind);
    return _stricmp(kind, UPDOWN_CLASSA) == 0;
}

// For a library window the font comes from its object, for a native one from WM_GETFONT.
HFONT FontOf(HWND part) {
    if (const qzWindow* window = LibraryWindow(part))
        return static_cast<HFONT>(window->GetFont().GetHFONT());
    // A control that was never given a font answers null here, meaning the system font, and so
    // cannot match the handle of BigFont.
    return reinterpret_cast<HFONT>(::SendMessageA(part, WM_GETFONT, 0, 0));
}

/// The colours in which the part paints: those that its parent gives a native control.
std::pair<COLORREF, COLORREF> ColoursOf(HWND part) {
    // A library window is taken at its object's word; no painting is simulated for it.
    if (const qzWindow* window = LibraryWindow(part))
        return {window->GetBackgroundColour().GetPixel(), window->GetForegroundColour().GetPixel()};
    char kind[32] = "";
    ::GetClassNameA(part, kind, sizeof kind);
    // An editable, enabled text field asks its parent with WM_CTLCOLOREDIT, while static texts and
    // radio buttons ask with WM_CTLCOLORSTATIC. A disabled or read-only text field would also use
    // the static message, so this choice fits only parts that are enabled.
    const UINT message = _stricmp(kind, "Edit") == 0 ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const HDC dc = ::GetDC(part);
    // Repeats the question that a native control puts to its parent before it paints: the parent
    // sets the text colour in the device context and returns the brush for the background.
    const auto brush = reinterpret_cast<HBRUSH>(::SendMessageA(
        ::GetParent(part), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(part)));
    LOGBRUSH fill = {};
    // Both a missing brush and one that GetObject cannot describe count as not painted.
    const bool painted = brush && ::GetObjectA(brush, sizeof fill, &fill) == sizeof fill;
    // Has to be read before the device context is released, since the parent's answer lives in it.
    const COLORREF text = ::GetTextColor(dc);
    ::ReleaseDC(part, dc);
    // CLR_INVALID is 0xFFFFFFFF, which RGBOf cuts down to 0x00FFFFFF, white. That still differs
    // from the red of kBackground, so a part without a brush fails the colour check.
    return {painted ? fill.lbColor : CLR_INVALID, text};
}

/// Without the flag that asks for the nearest colour of a palette.
COLORREF RGBOf(COLORREF colour) {
    // The flag sits in the top byte: 0x020000FF and 0x000000FF are both pure red, and both come
    // out as 0x000000FF.
    return RGB(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Walks through the tools of the one tooltip window that the library shares, until the enumeration
// reports no more. It looks for the registration alone and does not compare the tip's text.
bool HasTip(HWND part) {
    TOOLINFOA tool = {};
    // The size must be set before the message is sent, because the tooltip control uses it to tell
    // which layout the caller has. The first layout is accepted by old and new common controls
    // alike.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    for (WPARAM i = 0;
         ::SendMessageA(qzToolTip::ms_hwndTT, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool));
         ++i)
        if ((tool.uFlags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.uId) == part)
            return true;
    return false;
}

// Sends WM_HELP as if the user had asked for help over the middle of the part. A native window
// that does not handle the message passes it to its parent, which is how a request can reach the
// control that holds the text. SendMessage returns after the handling is done, so the result can
// be read at once.
qzString HelpShownFor(HWND part) {
    // Without this, a part whose request reaches no provider would seem to show the text of the
    // part asked before it.
    helpProvider->shown.Empty();
    RECT rect = {};
    ::GetWindowRect(part, &rect);
    HELPINFO request = {sizeof request,
                        HELPINFO_WINDOW,
                        ::GetDlgCtrlID(part),
                        part,
                        0,
                        {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}};
    ::SendMessageA(part, WM_HELP, 0, reinterpret_cast<LPARAM>(&request));
    return helpProvider->shown;
}

// Accepts whatever is dropped. The tests never perform a drop, so what matters is that a target is
// registered, not what it does.
struct AnyText : qzTextDropTarget {
    bool OnTextDropped(qzCoord, qzCoord, const qzString&) override { return true; }
};

/// Whether a drop on the part finds a target: Windows looks from the window under the mouse up
/// through its parents for one that is registered.
bool TakesDrops(HWND part) {
    // OLE marks a registered window with this property. GA_PARENT climbs from a top-level window
    // to the desktop and from there to null, which ends the loop; unlike GetParent it never turns
    // aside to an owner window.
    for (HWND hwnd = part; hwnd; hwnd = ::GetAncestor(hwnd, GA_PARENT))
        if (::GetPropA(hwnd, "OleDropTargetInterface"))
            return true;
    return false;
}

// Moves the real mouse over the middle of the part and reads the cursor that results. The middle
// is worked out in screen coordinates and then turned into those of the stage: a part that spans
// 20 to 140 across is met at 80.
HCURSOR CursorOver(qzWindow* stage, HWND part) {
    RECT rect = {};
    ::GetWindowRect(part, &rect);
    MoveMouse(stage, stage->ScreenToClient(
                         qzPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)));
    return ::GetCursor();
}

/// What the program sets on the control, and whether a native window of it shows that.
struct Attribute {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; they work
    // on the control they are given and on the shared constants above.
    void (*set)(qzWindow* control);
    // Asked once for each native window. The stage is passed along because the cursor check needs
    // it to place the mouse.
    bool (*holds)(qzWindow* stage, HWND part);
};

// The order is part of the contract: an entry's index is its bit in AttributeMask, from 0 for the
// tip to 7 for the cursor. An entry put in the middle shifts those after it, and the masks must
// then be changed too; one added at the end is covered by every existing mask.
const Attribute kAttributes[] = {
    {"tip", [](qzWindow* control) { control->SetToolTip("whole"); },
     [](qzWindow*, HWND part) { return HasTip(part); }},
    {"help text", [](qzWindow* control) { control->SetHelpText("what it is for"); },
     [](qzWindow*, HWND part) { return HelpShownFor(part) == "what it is for"; }},
    {"font", [](qzWindow* control) { control->SetFont(BigFont()); },
     [](qzWindow*, HWND part) {
         return DrawsNoText(part) || FontOf(part) == BigFont().GetHFONT();
     }},
    {"colours",
     [](qzWindow* control) {
         control->SetBackgroundColour(kBackground);
         control->SetForegroundColour(kText);
     },
     [](qzWindow*, HWND part) {
         const auto [background, text] = ColoursOf(part);
         // Both sides go through RGBOf, so a palette flag on one of them does not make equal
         // colours differ.
         return RGBOf(background) == RGBOf(kBackground.GetPixel()) &&
                RGBOf(text) == RGBOf(kText.GetPixel());
     }},
    {"disabled", [](qzWindow* control) { control->Disable(); },
     [](qzWindow*, HWND part) { return !::IsWindowEnabled(part); }},
    {"enabled again",
     [](qzWindow* control) {
         // Turned off first, so that enabling has something to undo; a part that is left behind by
         // Enable shows up here.
         control->Disable();
         control->Enable();
     },
     [](qzWindow*, HWND part) { return ::IsWindowEnabled(part) != FALSE; }},
    {"drop target", [](qzWindow* control) { control->SetDropTarget(new AnyText); },
     [](qzWindow*, HWND part) { return TakesDrops(part); }},
    {"cursor", [](qzWindow* control) { control->SetCursor(Hand()); },
     [](qzWindow* stage, HWND part) { return CursorOver(stage, part) == Hand().GetHCURSOR(); }},
};

// Bit n stands for entry n of kAttributes. Colours are entry 3 and the cursor is entry 7, so
// leaving both out clears 0x08 and 0x80 and gives 0xFFFFFF77.
enum AttributeMask : unsigned {
    kAll = ~0u,
    /// A heading paints itself in the colours of the system and chooses its own cursor.
    kNotColoursNorCursor = ~(1u << 3 | 1u << 7),
    /// A grid's labels and cells are drawn in colours of their own (the label colour, the cells'
    /// attributes), which the grid's would override.
    kNotColours = ~(1u << 3),
};

struct CompositeCase {
    const char* name;
    // Builds the control as a child of the stage, which owns it from then on.
    qzWindow* (*make)(qzWindow* stage);
    // Called after the attribute has been set. A row may therefore change the control here so that
    // it makes a new native window, and the check then shows whether that window takes over what
    // was set earlier.
    Parts (*parts)(qzWindow* control);
    /// The attributes that the row checks.
    unsigned attributes = kAll;
};

// Finds direct children only, not deeper ones, and gives an empty list where there are none. Some
// controls put their parts beside themselves, so rows for those search the control's parent
// instead; that works because the stage holds nothing else of that class.
Parts ChildrenOfClass(HWND parent, const char* kind) {
    Parts found;
    // Each search starts after the child found last; the null at the start means the first child.
    for (HWND child = nullptr; (child = ::FindWindowExA(parent, child, kind, nullptr));)
        found.push_back(child);
    return found;
}

const CompositeCase kComposites[] = {
    {"a spin control",
     [](qzWindow* stage) -> qzWindow* {
         return new qzSpinCtrl(stage, qzID_ANY, "5", qzPoint(20, 20), qzSize(120, 24));
     },
     [](qzWindow* control) {
         // The part is the text field that the arrows are attached to, a native window apart from
         // the one that GetHWND gives.
         return Parts{static_cast<HWND>(static_cast<qzSpinCtrl*>(control)->GetBuddyHWND())};
     }},
    {"the heading of a list control in report view",
     [](qzWindow* stage) -> qzWindow* {
         auto* list =
             new qzListCtrl(stage, qzID_ANY, qzPoint(20, 20), qzSize(200, 120), qzLIST_REPORT_VIEW);
         list->InsertColumn(0, "Name");
         return list;
     },
     [](qzWindow* control) { return ChildrenOfClass(control->GetHWND(), WC_HEADERA); },
     kNotColoursNorCursor},
    {"the heading that a list control makes when it turns to report view",
     [](qzWindow* stage) -> qzWindow* {
         return new qzListCtrl(stage, qzID_ANY, qzPoint(20, 20), qzSize(200, 120),
                               qzLIST_ICON_VIEW);
     },
     [](qzWindow* control) {
         auto* list = static_cast<qzListCtrl*>(control);
         // The list starts in icon view and turns to report view only now, after the attribute was
         // set, so the heading must pick up the attribute when it is made.
         list->SetSingleStyle(qzLIST_REPORT_VIEW);
         list->InsertColumn(0, "Name");
         return ChildrenOfClass(control->GetHWND(), WC_HEADERA);
     },
     kNotColoursNorCursor},
    {"the text field of a combo box",
     [](qzWindow* stage) -> qzWindow* {
         return new qzComboBox(stage, qzID_ANY, "one", qzPoint(20, 20), qzSize(150, -1));
     },
     [](qzWindow* control) { return ChildrenOfClass(control->GetHWND(), "Edit"); }},
    {"the month and year controls of a calendar",
     [](qzWindow* stage) -> qzWindow* {
         return new qzCalendarCtrl(stage, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024),
                                   qzPoint(20, 40));
     },
     [](qzWindow* control) {
         const auto* calendar = static_cast<qzCalendarCtrl*>(control);
         Parts parts = {static_cast<HWND>(calendar->GetMonthControl()->GetHWND()),
                        static_cast<HWND>(calendar->GetYearControl()->GetHWND())};
         // The year's text field is a window of its own among the calendar's siblings, so it is
         // looked up by class in the parent and checked along with the two controls.
         for (const HWND field : ChildrenOfClass(control->GetParent()->GetHWND(), "Edit"))
             parts.push_back(field);
         return parts;
     }},
    {"the labels of a slider",
     [](qzWindow* stage) -> qzWindow* {
         return new qzSlider(stage, qzID_ANY, 5, 0, 10, qzPoint(20, 20), qzSize(200, -1),
                             qzSL_HORIZONTAL | qzSL_LABELS);
     },
     [](qzWindow* control) { return ChildrenOfClass(control->GetParent()->GetHWND(), "Static"); }},
    {"the buttons of a radio box",
     [](qzWindow* stage) -> qzWindow* {
         const qzString choices[] = {"one", "two"};
         return new qzRadioBox(stage, qzID_ANY, "Pick", qzPoint(20, 20), qzDefaultSize, 2, choices);
     },
     [](qzWindow* control) {
         // Besides the box, and the hidden button that ends its group.
         Parts buttons = ChildrenOfClass(control->GetParent()->GetHWND(), "Button");
         // The box is itself of class "Button" and has to be taken out by its handle.
         // IsWindowVisible also depends on the ancestors, so the stage must be showing, or the
         // list ends up empty and the test stops at its check for that.
         buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                      [&](HWND button) {
                                          return button == control->GetHWND() ||
                                                 !::IsWindowVisible(button);
                                      }),
                       buttons.end());
         return buttons;
     }},
    {"a tool bar that made its window again to show labels",
     [](qzWindow* stage) -> qzWindow* {
         auto* bar = new qzToolBar(stage, qzID_ANY, qzPoint(0, 0), qzSize(300, -1));
         bar->AddTool(1, "One", qzBitmap(16, 15));
         bar->Realize();
         return bar;
     },
     [](qzWindow* control) {
         // Adding the text style after the attribute is set makes the native window anew. The
         // handle must be read after this line, as the earlier one no longer belongs to the bar.
         control->SetWindowStyleFlag(control->GetWindowStyleFlag() | qzTOOLBAR_TEXT);
         return Parts{static_cast<HWND>(control->GetHWND())};
     }},
    {"the tree and filter list of a directory control",
     [](qzWindow* stage) -> qzWindow* {
         return new qzGenericDirCtrl(stage, qzID_ANY, qzString(), qzPoint(0, 0), qzSize(250, 200),
                                     qzDIRCTRL_FILTER_CHOICE, "Text (*.txt)|*.txt|All (*.*)|*.*");
     },
     [](qzWindow* control) {
         const auto* folders = static_cast<qzGenericDirCtrl*>(control);
         return Parts{static_cast<HWND>(folders->GetTreeCtrl()->GetHWND()),
                      static_cast<HWND>(folders->GetFilterListCtrl()->GetHWND())};
     }},
    {"the cells and labels of a grid",
     [](qzWindow* stage) -> qzWindow* {
         auto* grid = new qzGrid(stage, qzID_ANY, qzPoint(0, 0), qzSize(300, 200));
         grid->CreateGrid(3, 3);
         return grid;
     },
     [](qzWindow* control) {
         const auto* grid = static_cast<qzGrid*>(control);
         return Parts{static_cast<HWND>(grid->GetGridWindow()->GetHWND()),
                      static_cast<HWND>(grid->GetRowLabelWindow()->GetHWND()),
                      static_cast<HWND>(grid->GetColLabelWindow()->GetHWND()),
                      static_cast<HWND>(grid->GetCornerLabelWindow()->GetHWND())};
     },
     kNotColours},
};

class Composites : public PanelTest {
protected:
    // Set installs the new provider and returns the one before it, while the inner assignment
    // keeps a pointer of the exact type for HelpShownFor.
    Composites() : m_replaced(qzHelpProvider::Set(helpProvider = new RecordingHelpProvider)) {}
    // Putting the old provider back returns the recording one, so it is deleted only once it is no
    // longer in use.
    ~Composites() override { delete qzHelpProvider::Set(m_replaced); }

private:
    qzHelpProvider* m_replaced;
};

// Runs each row against each attribute that its mask allows: 10 rows by 8 attributes, less two for
// each of the list headings and one for the grid, makes 75 rounds.
TEST_F(Composites, WhatIsSetOnAControlHoldsForEachOfItsNativeWindows) {
    for (const CompositeCase& row : kComposites)
        for (const Attribute& attribute : kAttributes) {
            // The shift binds tighter than the &, so this tests one bit; for the cursor, at index
            // 7, it is 128. The index comes from the distance between addresses, which is why the
            // loop must take the attribute by reference.
            if (!(row.attributes & 1u << (&attribute - kAttributes)))
                continue;
            SCOPED_TRACE(std::string(row.name) + ", " + attribute.name);
            // A fresh stage for every round keeps attributes from adding up, and keeps the
            // searches among the stage's children from finding parts of an earlier control.
            auto* stage = new qzPanel(panel, qzID_ANY, qzPoint(), panel->GetClientSize());
            qzWindow* control = row.make(stage);
            Settle();
            // Must come before the parts are collected, because collecting them makes new windows
            // in some rows.
            attribute.set(control);
            const Parts parts = row.parts(control);
            Settle();
            // With no parts the loop below would check nothing and pass.
            ASSERT_FALSE(parts.empty());
            for (size_t i = 0; i < parts.size(); ++i)
                EXPECT_TRUE(attribute.holds(stage, parts[i])) << "part " << i;
            delete stage;
            // The cursor check leaves the mouse over the stage; it is moved off so that the next
            // control does not come up beneath it.
            ParkMouse();
            Settle();
        }
}

/// A composite control that the user was typing in, and the native window of it that had the
/// keyboard.
struct FocusCase {
    const char* name;
    qzWindow* (*make)(qzWindow* stage);
    // Gives the native window that receives the keyboard, which need not be the one behind the
    // control's own handle.
    HWND (*typedInto)(qzWindow* control);
};

const FocusCase kFocusCases[] = {
    {"the year field of a calendar",
     [](qzWindow* stage) -> qzWindow* {
         return new qzCalendarCtrl(stage, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024),
                                   qzPoint(20, 40));
     },
     [](qzWindow* control) {
         const HWND year =
             static_cast<HWND>(static_cast<qzCalendarCtrl*>(control)->GetYearControl()->GetHWND());
         const Parts fields = ChildrenOfClass(control->GetParent()->GetHWND(), "Edit");
         // The text field takes the typing where there is one; otherwise the year control's own
         // window stands in.
         return fields.empty() ? year : fields.front();
     }},
    {"the second item of a radio box whose first is turned off alone",
     [](qzWindow* stage) -> qzWindow* {
         const qzString choices[] = {"one", "two", "three"};
         auto* box =
             new qzRadioBox(stage, qzID_ANY, "Pick", qzPoint(20, 40), qzDefaultSize, 3, choices);
         box->SetSelection(1);
         // The item turned off is not the selected one, so "two" can hold the keyboard while "one"
         // shows whether a single item's state outlives the change to the whole box.
         box->Enable(0, false);
         return box;
     },
     [](qzWindow* control) {
         return ::FindWindowExA(static_cast<HWND>(control->GetParent()->GetHWND()), nullptr,
                                "Button", "two");
     }},
    {"the cells of a grid",
     [](qzWindow* stage) -> qzWindow* {
         auto* grid = new qzGrid(stage, qzID_ANY, qzPoint(0, 40), qzSize(300, 150));
         grid->CreateGrid(3, 3);
         return grid;
     },
     [](qzWindow* control) {
         return static_cast<HWND>(static_cast<qzGrid*>(control)->GetGridWindow()->GetHWND());
     }},
    {"the tree of a directory control",
     [](qzWindow* stage) -> qzWindow* {
         return new qzGenericDirCtrl(stage, qzID_ANY, qzString(), qzPoint(0, 40), qzSize(250, 150));
     },
     [](qzWindow* control) {
         return static_cast<HWND>(
             static_cast<qzGenericDirCtrl*>(control)->GetTreeCtrl()->GetHWND());
     }},
};

// Each control goes through three ways of losing the keyboard: it is disabled, it is hidden, or
// the panel around it is disabled. In all of them the focus must move to a usable window and later
// return to the very native window that had it, not merely to the control.
TEST_F(Composites, TheKeyboardLeavesADisabledOrHiddenControlAndComesBackToTheWindowOfItThatHadIt) {
    for (const FocusCase& row : kFocusCases)
        for (const int way : {0, 1, 2}) {
            const bool hide = way == 1, group = way == 2;
            SCOPED_TRACE(std::string(row.name) + (group  ? ", its panel disabled"
                                                  : hide ? ", hidden"
                                                         : ", disabled"));
            auto* stage = new qzPanel(panel, qzID_ANY, qzPoint(), panel->GetClientSize());
            // Gives the keyboard somewhere to go while the control is away.
            new qzButton(stage, qzID_ANY, "out", qzPoint(0, 0));
            // The group panel begins 30 pixels down and is 30 pixels shorter than the stage, so
            // the "out" button stays outside it and remains enabled when the panel is disabled.
            qzWindow* holder = group ? new qzPanel(stage, qzID_ANY, qzPoint(0, 30),
                                                   stage->GetClientSize() - qzSize(0, 30))
                                     : stage;
            qzWindow* control = row.make(holder);
            qzWindow* away = group ? holder : control;
            Settle();
            // The focus is set by native handle, since the window may be an inner one with no
            // library object of its own.
            const HWND typedInto = row.typedInto(control);
            ::SetFocus(typedInto);
            Settle();
            ASSERT_EQ(::GetFocus(), typedInto);

            // Of this pair only one call changes anything: when hiding, Show(false) and
            // Enable(true); otherwise Show(true) and Enable(false).
            away->Show(!hide);
            away->Enable(hide);
            Settle();
            const HWND meanwhile = ::GetFocus();
            EXPECT_TRUE(meanwhile && ::IsWindowVisible(meanwhile) && ::IsWindowEnabled(meanwhile))
                << "the keyboard has no window";
            EXPECT_NE(meanwhile, typedInto);

            // Undoes either way; the call for the state that was not changed has nothing to do.
            away->Show();
            away->Enable();
            Settle();
            EXPECT_EQ(::GetFocus(), typedInto);
            if (qzDynamicCast<qzRadioBox>(control)) {
                const HWND first =
                    ::FindWindowExA(static_cast<HWND>(stage->GetHWND()), nullptr, "Button", "one");
                EXPECT_FALSE(::IsWindowEnabled(first)) << "the item turned off alone";
            }
            delete stage;
            Settle();
        }
}

// As the items of a radio box, a window of a control that the program turned off alone stays off
// when the whole control is turned off and on again.
TEST_F(Composites, AWindowOfAControlTurnedOffAloneStaysOffWhenTheControlComesBack) {
    auto* folders =
        new qzGenericDirCtrl(panel, qzID_ANY, qzString(), qzPoint(0, 0), qzSize(250, 200),
                             qzDIRCTRL_FILTER_CHOICE, "Text (*.txt)|*.txt|All (*.*)|*.*");
    qzWindow* filter = folders->GetFilterListCtrl();
    // Turned off by itself before the whole control is, so the control has to remember that this
    // part was already off.
    filter->Disable();
    folders->Disable();
    folders->Enable();
    // The library's own state and the native one are checked separately, since they could part
    // ways; the tree shows that the rest of the control did come back.
    EXPECT_FALSE(filter->IsEnabled());
    EXPECT_FALSE(::IsWindowEnabled(static_cast<HWND>(filter->GetHWND())));
    EXPECT_TRUE(::IsWindowEnabled(static_cast<HWND>(folders->GetTreeCtrl()->GetHWND())));
    delete folders;
}

// The control and its windows may go in either order, and a handler that the control's change sets
// off may take the whole control away.
TEST_F(Composites, AControlAndItsWindowsMayGoInEitherOrderAndFromTheirOwnHandlers) {
    auto* folders =
        new qzGenericDirCtrl(panel, qzID_ANY, qzString(), qzPoint(0, 0), qzSize(250, 200),
                             qzDIRCTRL_FILTER_CHOICE, "Text (*.txt)|*.txt|All (*.*)|*.*");
    // The part goes before its owner. The control must then answer null for it, and everything
    // below that reaches out to the parts has to cope with the gap.
    delete folders->GetFilterListCtrl();
    EXPECT_EQ(folders->GetFilterListCtrl(), nullptr);
    folders->SetSize(qzSize(260, 210));
    // With the filter list gone, a new layout gives the tree the full height of the client area.
    EXPECT_EQ(folders->GetTreeCtrl()->GetSize().height, folders->GetClientSize().height);
    folders->SetFont(BigFont());
    folders->SetBackgroundColour(kBackground);
    folders->SetCursor(Hand());
    folders->SetToolTip("whole");
    folders->SetHelpText("what it is for");
    folders->SetDropTarget(new AnyText);
    folders->Disable();
    folders->Enable();
    EXPECT_EQ(FontOf(static_cast<HWND>(folders->GetTreeCtrl()->GetHWND())), BigFont().GetHFONT());
    EXPECT_TRUE(HasTip(static_cast<HWND>(folders->GetTreeCtrl()->GetHWND())));
    delete folders;

    auto* stage = new qzPanel(panel, qzID_ANY, qzPoint(), panel->GetClientSize());
    new qzButton(stage, qzID_ANY, "out", qzPoint(0, 0));
    auto* calendar =
        new qzCalendarCtrl(stage, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024), qzPoint(20, 40));
    qzWindow* year = calendar->GetYearControl();
    // The watch turns false once its window is destroyed, so the test can ask about the calendar
    // without touching a pointer that may be dead.
    const qz::WindowWatch watch(calendar);
    Settle();
    year->SetFocus();
    Settle();
    // Disabling the calendar takes the focus from the year control, so this handler runs, and
    // deletes the calendar, while Disable is still at work on it. Skip comes first so that the
    // event is already marked when its window goes.
    const OnEvent<> gone(year, qzEVT_KILL_FOCUS, [&](qzEvent& event) {
        event.Skip();
        delete calendar;
    });
    calendar->Disable();
    EXPECT_FALSE(watch);

    auto* spin = new qzSpinCtrl(stage, qzID_ANY, "5", qzPoint(20, 40), qzSize(120, 24));
    const qz::WindowWatch spinWatch(spin);
    Settle();
    spin->SetFocus();
    Settle();
    // The same for a spin control, where the window that loses the focus is the very one being
    // disabled and deleted.
    const OnEvent<> spinGone(spin, qzEVT_KILL_FOCUS, [&](qzEvent& event) {
        event.Skip();
        delete spin;
    });
    spin->Disable();
    EXPECT_FALSE(spinWatch);
    calendar =
        new qzCalendarCtrl(stage, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024), qzPoint(20, 40));
    calendar->SetFont(BigFont());
    // Destroy is the library's own way of ending a window, unlike the plain deletes above; the
    // messages are allowed to run before the stage goes.
    calendar->Destroy();
    Settle();
    delete stage;
}

// The month and year controls take a calendar's font and grow with it; they push the days down
// rather than cover them, and the calendar stays where it was.
TEST_F(Composites, ADirectoryControlGivenABiggerFontMakesRoomForItsFilterList) {
    auto* folders =
        new qzGenericDirCtrl(panel, qzID_ANY, qzString(), qzPoint(0, 0), qzSize(250, 200),
                             qzDIRCTRL_FILTER_CHOICE, "Text (*.txt)|*.txt|All (*.*)|*.*");
    Settle();
    folders->SetFont(BigFont());
    Settle();
    const qzRect filter = folders->GetFilterListCtrl()->GetRect();
    const qzRect tree = folders->GetTreeCtrl()->GetRect();
    // GetBottom names the last row inside the rectangle, hence the minus one: in a client area 200
    // high, that row is 199.
    EXPECT_LE(filter.GetBottom(), folders->GetClientSize().height - 1);
    EXPECT_LE(tree.GetBottom(), filter.GetTop());
    delete folders;
}

TEST_F(Composites, ACalendarGivenABiggerFontMakesRoomForItsMonthAndYear) {
    auto* calendar =
        new qzCalendarCtrl(panel, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024), qzPoint(20, 40));
    Settle();
    const qzRect before = calendar->GetRect();
    calendar->SetFont(BigFont());
    Settle();
    // Making room must happen within the calendar's own rectangle; neither its position nor its
    // size may change.
    EXPECT_EQ(calendar->GetRect(), before);
    // The native rectangle of the days, in screen coordinates like those of the month and year
    // below, so that they can be compared directly. A RECT's bottom lies just past the last row,
    // so a bottom equal to the top of the days means touching without overlap.
    RECT days = {};
    ::GetWindowRect(static_cast<HWND>(calendar->GetHWND()), &days);
    for (const qzWindow* part : {calendar->GetMonthControl(), calendar->GetYearControl()}) {
        RECT rect = {};
        ::GetWindowRect(static_cast<HWND>(part->GetHWND()), &rect);
        EXPECT_LE(rect.bottom, days.top) << part->GetClassInfo()->GetClassName();
    }
    delete calendar;
}

} // namespace
