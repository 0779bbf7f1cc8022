/*
 * Creates controls inside a panel, drives them with window messages, and reads back what Windows
 * itself holds for them: fonts, rectangles, styles, enabled states and pixels. Wrapper is a bare
 * qzControl over a native edit field that writes down the commands reaching it, and AddWrapper
 * makes one in a given parent. Several tests run over tables of cases. One such table supplies
 * functions that make a control, alter it and find the native window that shows it, so that one
 * test body can serve controls built in different ways.
 */
#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/controls/control.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_text.h>
#include <qz/controls/tool_bar.h>

#include <commctrl.h>

using namespace qz::test;

namespace {

using Control = PanelTest;

/// The least that a native control is.
struct Wrapper : qzControl {
    // Goes in two steps: CreateControl joins the control to its parent, and only if that succeeds
    // does MSWCreateControl make the native window. When the second step fails, the parent
    // therefore stays set.
    bool Create(qzWindow* parent, const qzSize& size = qzDefaultSize, long style = 0,
                const char* className = "EDIT") {
        return CreateControl(parent, qzID_ANY, qzDefaultPosition, size, style, qzDefaultValidator,
                             "wrapper") &&
               MSWCreateControl(className, "", qzDefaultPosition, size, style);
    }

    // The two overrides differ only in the word they record, which tells a command of the control
    // itself from one of a window added with MSWAddPart.
    bool MSWCommand(QZUINT code, QZWORD) override { return Note("own", code); }
    bool MSWPartCommand(QZUINT code, QZWORD) override { return Note("part", code); }

    // Appends one entry such as "own1 ", with a space to end it, and returns true to report the
    // command as handled.
    bool Note(const char* kind, QZUINT code) {
        commands += kind + std::to_string(code) + ' ';
        return true;
    }

    using qzControl::InitCommandEvent;
    using qzControl::m_subControls;
    // Is not emptied between commands, so a comparison covers the whole life of the control, order
    // included.
    std::string commands;
};

// A failed creation marks the test as failed but does not stop it, so the control that comes back
// may lack a native window.
Wrapper* AddWrapper(qzWindow* parent, const qzSize& size = qzDefaultSize, long style = 0) {
    auto* control = new Wrapper;
    EXPECT_TRUE(control->Create(parent, size, style));
    return control;
}

} // namespace

// Width and height are settled separately: -1 asks for the best size and 0 is taken literally. So
// (-1, 30) gives 100 by 30, but (50, 0) gives 50 by 0.
TEST_F(Control, GetsTheParentsFontAndItsBestSizeWhereNoneIsGiven) {
    panel->SetFont(qzFont(20, qzROMAN, qzNORMAL, qzNORMAL));
    const Wrapper* control = AddWrapper(panel);
    EXPECT_EQ(Send(control, WM_GETFONT), reinterpret_cast<LRESULT>(panel->GetFont().GetHFONT()));
    EXPECT_EQ(NativeRect(control), qzRect(0, 0, 100, 80));
    EXPECT_EQ(NativeRect(AddWrapper(panel, qzSize(-1, 30))), qzRect(0, 0, 100, 30));
    EXPECT_EQ(NativeRect(AddWrapper(panel, qzSize(50, 0))), qzRect(0, 0, 50, 0));
}

// Whether the control makes its native window itself or through the common road.
TEST_F(Control, KeepsTheFontGivenBeforeItsCreationAndFitsIt) {
    const qzFont big(30, qzSWISS, qzNORMAL, qzBOLD);
    // The creation is passed in as a callable because the font has to be set before it and the
    // results read after it. The label is measured through the control itself, so the expected
    // size follows the font in use rather than a fixed number.
    const auto check = [&](qzWindow* control, auto create) {
        control->SetFont(big);
        create();
        EXPECT_EQ(control->GetFont(), big);
        EXPECT_EQ(Send(control, WM_GETFONT), reinterpret_cast<LRESULT>(big.GetHFONT()));
        qzSize label;
        control->GetTextExtent("Big label", &label.width, &label.height);
        // The measured text is only a lower bound, as a control may add borders and padding around
        // it.
        EXPECT_GE(control->GetSize().width, label.width);
        EXPECT_GE(control->GetSize().height, label.height);
    };
    auto* button = new qzButton;
    check(button, [&] { button->Create(panel, qzID_ANY, "Big label"); });
    auto* text = new qzStaticText;
    check(text, [&] { text->Create(panel, qzID_ANY, "Big label"); });
}

// These make their native windows without the common road; the spin control's text is in an
// edit field of its own.
TEST_F(Control, ControlsMadeTheirOwnWayKeepTheFontGivenBeforeTheirCreation) {
    const qzFont big(30, qzSWISS, qzNORMAL, qzBOLD);
    const LRESULT bigFont = reinterpret_cast<LRESULT>(big.GetHFONT());

    auto* list = new qzListCtrl;
    list->SetFont(big);
    ASSERT_TRUE(list->Create(panel, qzID_ANY));
    EXPECT_EQ(Send(list, WM_GETFONT), bigFont);

    auto* spin = new qzSpinCtrl;
    spin->SetFont(big);
    ASSERT_TRUE(spin->Create(panel, qzID_ANY));
    EXPECT_EQ(spin->GetFont(), big);
    HWND field = nullptr;
    // The edit field is a child of the panel, not of the spin control. Each search starts after
    // the field found before it, and the loop ends at the one that belongs to this spin control,
    // or with null when the panel has no more.
    while ((field = ::FindWindowExA(panel->GetHWND(), field, "EDIT", nullptr)) &&
           qzSpinCtrl::GetSpinForTextCtrl(field) != spin) {
    }
    ASSERT_TRUE(field);
    EXPECT_EQ(::SendMessageA(field, WM_GETFONT, 0, 0), bigFont);
}

// The orphan can live on the stack, since it never gets a parent. The other control fails at its
// native window, after it has joined the panel.
TEST_F(Control, CreationFailsWithoutAParentOrAClass) {
    Wrapper orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
    auto* classless = new Wrapper;
    EXPECT_FALSE(classless->Create(panel, qzDefaultSize, 0, "No such class"));
    EXPECT_EQ(classless->GetParent(), panel);
}

TEST_F(Control, HiddenBeforeCreationStaysHidden) {
    auto* control = new Wrapper;
    // There is no native window yet to hide, so the control has to remember this until Create
    // makes one.
    control->Hide();
    control->Create(panel);
    EXPECT_FALSE(::IsWindowVisible(control->GetHWND()));
    control->Show();
    EXPECT_TRUE(::IsWindowVisible(control->GetHWND()));
}

TEST_F(Control, IsSunkenUnlessItOrItsParentSaysOtherwise) {
    // Without a border style the control gets a sunken edge. qzUSER_COLOURS on the parent takes
    // that default away, but a border style on the control itself still wins, as the last row
    // shows.
    const struct {
        long parentStyle;
        long style;
        DWORD exStyle;
        bool want3D;
    } kCases[] = {
        {0, 0, WS_EX_CLIENTEDGE, true}, {0, qzNO_BORDER, 0, false},
        {0, qzSIMPLE_BORDER, 0, false}, {0, qzSTATIC_BORDER, WS_EX_STATICEDGE, true},
        {qzUSER_COLOURS, 0, 0, false},  {qzUSER_COLOURS, qzSUNKEN_BORDER, WS_EX_CLIENTEDGE, true},
    };
    for (const auto& c : kCases) {
        const Wrapper* control =
            AddWrapper(AddWindow(qzRect(), c.parentStyle), qzDefaultSize, c.style);
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the test.
        bool want3D = !c.want3D;
        EXPECT_EQ(NativeExStyle(control), c.exStyle);
        EXPECT_EQ(control->Determine3DEffects(WS_EX_CLIENTEDGE, &want3D), c.exStyle);
        EXPECT_EQ(want3D, c.want3D);
        EXPECT_TRUE(NativeStyle(control) & WS_TABSTOP);
    }
}

// Code 1 comes with the control's handle and a strange id, code 2 with a strange handle and an id
// from m_subControls. Code 3 has neither and must be dropped. Code 4 repeats it after MSWAddPart
// has made the handle known, and so arrives as a command of a part.
TEST_F(Control, CommandsFindItByHandleByIdAndByItsParts) {
    Wrapper* control = AddWrapper(panel);
    control->m_subControls.Add(-7);
    const HWND part = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, panel->GetHWND(),
                                        nullptr, nullptr, nullptr);
    Send(panel, WM_COMMAND, MAKEWPARAM(99, 1), control->GetHWND());
    // In the low word -7 becomes 65529, so finding it takes a comparison in 16 bits or a sign
    // extension.
    Send(panel, WM_COMMAND, MAKEWPARAM(-7, 2), part);
    Send(panel, WM_COMMAND, MAKEWPARAM(99, 3), part);
    control->MSWAddPart(part);
    Send(panel, WM_COMMAND, MAKEWPARAM(99, 4), part);
    EXPECT_EQ(control->commands, "own1 own2 part4 ");
}

TEST_F(Control, CommonNotificationsBecomeCommandEvents) {
    const std::pair<int, qzEventType> kCases[] = {
        {NM_CLICK, qzEVT_COMMAND_LEFT_CLICK},   {NM_DBLCLK, qzEVT_COMMAND_LEFT_DCLICK},
        {NM_RCLICK, qzEVT_COMMAND_RIGHT_CLICK}, {NM_RDBLCLK, qzEVT_COMMAND_RIGHT_DCLICK},
        {NM_SETFOCUS, qzEVT_COMMAND_SET_FOCUS}, {NM_KILLFOCUS, qzEVT_COMMAND_KILL_FOCUS},
        {NM_RETURN, qzEVT_COMMAND_ENTER}};
    const Wrapper* control = AddWrapper(panel);
    for (const auto& [code, type] : kCases) {
        EventRecorder events(frame, {type});
        // The custom draw notification must not raise the event as well, which keeps the count at
        // one.
        for (const int sent : {code, static_cast<int>(NM_CUSTOMDRAW)}) {
            NMHDR header = {control->GetHWND(), 0, static_cast<UINT>(sent)};
            Send(panel, WM_NOTIFY, 0, &header);
        }
        ASSERT_EQ(events.Count(), 1u);
        EXPECT_EQ(events.Last().GetEventObject(), control);
        EXPECT_EQ(events.Last().GetId(), control->GetId());
    }
}

TEST_F(Control, PaintsInItsOwnColours) {
    Wrapper* control = AddWrapper(panel, qzSize(200, 40), qzNO_BORDER);
    control->SetFont(qzFont(20, qzSWISS, qzNORMAL, qzBOLD));
    control->SetBackgroundColour(qzColour(0, 0, 255));
    control->SetForegroundColour(qzColour(255, 255, 0));
    control->SetLabel("HIH");
    const WindowPixels pixels(control);
    // This point is in the lower right corner, away from the short label, so it shows background
    // alone. The text colour is counted over the window instead, because where its pixels fall
    // depends on the font.
    EXPECT_EQ(pixels.At(190, 35), RGB(0, 0, 255));
    EXPECT_GT(pixels.Count(RGB(255, 255, 0)), 50);

    // A memory device context takes the place of the one Windows passes while an edit field
    // paints. With a transparent panel the reply must still be a brush, and the text mode of the
    // context must be changed.
    const HDC dc = ::CreateCompatibleDC(nullptr);
    panel->SetTransparentBackground();
    EXPECT_NE(Send(panel, WM_CTLCOLOREDIT, dc, control->GetHWND()), 0);
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    ::DeleteDC(dc);
}

TEST_F(Control, LendsItsClientDataToItsEvents) {
    Wrapper* control = AddWrapper(panel);
    qzCommandEvent untyped, typed;
    // Each event is filled while its own kind of data is set, because the client object given next
    // replaces the untyped pointer.
    control->SetClientData(frame);
    control->InitCommandEvent(untyped);
    control->SetClientObject(new qzClientData);
    control->InitCommandEvent(typed);
    EXPECT_EQ(untyped.GetClientData(), frame);
    EXPECT_EQ(typed.GetClientObject(), control->GetClientObject());
}

TEST_F(Control, TheUnionOfItsWindowsMayLieLeftOfTheScreen) {
    const qzPoint offScreen = panel->ScreenToClient(qzPoint(-300, 10));
    // The -1 values have to be read as "nothing yet". Taken as a real rectangle they would hold
    // the right edge at -1, where -230 is wanted.
    RECT all = {-1, -1, -1, -1};
    qzFindMaxSize(AddWindow(qzRect(offScreen, qzSize(20, 20)))->GetHWND(), &all);
    qzFindMaxSize(AddWindow(qzRect(offScreen + qzPoint(50, 5), qzSize(20, 20)))->GetHWND(), &all);
    // The first window covers -300 to -280 across and 10 to 30 down, the second -250 to -230 and
    // 15 to 35.
    const RECT wanted = {-300, 10, -230, 35};
    EXPECT_TRUE(::EqualRect(&all, &wanted));
}

namespace {

/// A native window that the program never sees, and which shows the control all the same.
struct NativePartCase {
    // Names the row in the messages of a failed check.
    const char* name;
    qzControl* (*make)(qzWindow* parent);
    // Is called after `remake`, which may replace the native window and leave an earlier handle
    // stale.
    HWND (*part)(const qzControl* control);
    /// Changes the control after what is set on it, as a restyled tool bar does.
    void (*remake)(qzControl* control);
};

// Takes the first edit field among the children of the parent, so it gives the right one only
// while no other control there has such a field. Window class names are compared without regard to
// case.
HWND TextFieldBeside(const qzControl* control) {
    return ::FindWindowExA(control->GetParent()->GetHWND(), nullptr, "Edit", nullptr);
}

const NativePartCase kNativePartCases[] = {
    {"the text field of a spin control",
     [](qzWindow* parent) -> qzControl* {
         return new qzSpinCtrl(parent, qzID_ANY, "5", qzPoint(20, 20), qzSize(120, 24));
     },
     TextFieldBeside, [](qzControl*) {}},
    {"a tool bar made again to show its labels",
     [](qzWindow* parent) -> qzControl* {
         auto* bar = new qzToolBar(parent, qzID_ANY, qzPoint(0, 0), qzSize(300, -1));
         bar->AddTool(1, "One", qzBitmap(16, 15));
         bar->Realize();
         return bar;
     },
     [](const qzControl* control) { return control->GetHWND(); },
     [](qzControl* control) {
         // The bar is already realized here, so the new style makes it build its native window
         // again. The font and the disabled state set earlier have to be carried over.
         control->SetWindowStyleFlag(control->GetWindowStyleFlag() | qzTOOLBAR_TEXT);
     }},
};

} // namespace

TEST_F(Control, WhatIsSetOnItHoldsForEveryNativeWindowOfIt) {
    const qzFont font(20, qzROMAN, qzNORMAL, qzBOLD);
    for (const NativePartCase& row : kNativePartCases) {
        SCOPED_TRACE(row.name);
        qzControl* control = row.make(panel);
        control->SetFont(font);
        control->SetBackgroundColour(qzColour(255, 0, 0));
        control->Disable();
        row.remake(control);
        Settle();
        const HWND part = row.part(control);
        ASSERT_TRUE(part);
        EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(part, WM_GETFONT, 0, 0)), font.GetHFONT());
        EXPECT_FALSE(::IsWindowEnabled(part));
        control->Enable();
        EXPECT_TRUE(::IsWindowEnabled(part));
        // Clears the panel for the next search, since TextFieldBeside would otherwise find the
        // field of an earlier control.
        control->Destroy();
    }

    // Its cursor and its colours, where the part asks its parent for them.
    const qzCursor hand(qzCURSOR_HAND);
    auto* other = new qzSpinCtrl(panel, qzID_ANY, "", qzPoint(20, 80), qzSize(120, 24));
    other->SetCursor(hand);
    Settle();
    RECT text = {};
    const HWND otherField = ::FindWindowExA(panel->GetHWND(), nullptr, "Edit", nullptr);
    ASSERT_TRUE(otherField);
    ::GetWindowRect(otherField, &text);
    // The rectangle of the field is in screen coordinates while MoveMouse takes a point in the
    // panel. The 5 pixels keep the pointer off the edge of the field.
    MoveMouse(panel, panel->ScreenToClient(qzPoint(text.left + 5, text.top + 5)));
    EXPECT_EQ(::GetCursor(), hand.GetHCURSOR());
    other->Destroy();

    // Its colours, where the part asks its parent for them.
    auto* spin = new qzSpinCtrl(panel, qzID_ANY, "", qzPoint(20, 20), qzSize(120, 24));
    spin->SetBackgroundColour(qzColour(255, 0, 0));
    spin->Refresh();
    const HWND field = TextFieldBeside(spin);
    ::InvalidateRect(field, nullptr, TRUE);
    Settle();
    RECT inside = {};
    ::GetClientRect(field, &inside);
    // The text is empty, so the middle of the field shows nothing but background. The point is
    // mapped to the panel because the pixels are read from there.
    POINT middle = {inside.right / 2, inside.bottom / 2};
    ::MapWindowPoints(field, panel->GetHWND(), &middle, 1);
    EXPECT_EQ(WindowPixels(panel).At(middle.x, middle.y), RGB(255, 0, 0));
}
