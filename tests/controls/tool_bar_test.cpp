/*
 * Checks that a tool bar's list of tools, its native buttons and the controls placed on it stay in
 * step while tools are added, removed, toggled and clicked, and while the window is made anew.
 * Tools are first added to the list and get native buttons when the bar is realized, so most cases
 * add, realize, act and then compare the native state. Clicks and pointer moves go to native
 * buttons by index, and their events are recorded at the frame. Other cases check how the frame
 * lays out its bars, full-screen mode, tool tips and drop targets.
 */
#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/status_bar.h>
#include <qz/controls/text_events.h>
#include <qz/controls/tool_bar.h>
#include <qz/images/image.h>
#include <qz/windowing/drag_drop.h>

#include <commctrl.h>

#include <functional>

using namespace qz::test;

namespace {

using Ids = std::vector<int>;

// The bitmap has 16 by 15 pixels of one colour, so a case can tell tools apart by colour or count
// 240 pixels for each image.
qzBitmap Plain(unsigned char red, unsigned char green, unsigned char blue) {
    qzImage image(16, 15);
    for (int i = 0; i < 16 * 15; ++i)
        image.SetRGB(i % 16, i / 16, red, green, blue);
    return qzBitmap(image);
}

class ToolBar : public FrameTest {
protected:
    // The help text is built from the id, so tool 2 shows "help 2". The tools have no native
    // buttons until Realize is called.
    void Add(const Ids& ids, qzItemKind kind = qzITEM_NORMAL) {
        for (const int id : ids)
            bar->AddTool(id, "Tool", Plain(255, 0, 0), qzNullBitmap, kind, "tip",
                         qzString::Format("help %d", id));
    }

    void Realize() {
        EXPECT_TRUE(bar->Realize());
        Settle();
    }

    /// The ids of the native buttons that have all of these states.
    Ids NativeIds(BYTE states = 0) const {
        Ids ids;
        TBBUTTON button = {};
        // TB_GETBUTTON returns 0 past the last button, which ends the loop. Separators are listed
        // too, with id 0, and the default states of 0 match every button.
        for (int index = 0; Send(bar, TB_GETBUTTON, index, &button); ++index) {
            if ((button.fsState & states) == states)
                ids.push_back(button.idCommand);
        }
        return ids;
    }

    // The index counts native buttons, separators and controls included; it is not a tool id. The
    // point lies 8 pixels inside the button, where its image is drawn.
    qzPoint OnButton(int index) const {
        RECT rect = {};
        Send(bar, TB_GETITEMRECT, index, &rect);
        return qzPoint(rect.left + 8, rect.top + 8);
    }

    qzToolBar* bar = frame->CreateToolBar();
};

class RefusingToolBar : public qzToolBar {
public:
    using qzToolBar::qzToolBar;
    // Returning false refuses the click, and the bar then has to take back the toggle that the
    // native button already shows.
    bool OnLeftClick(int, bool) override { return false; }
};

using FrameBars = FrameTest;

} // namespace

TEST_F(ToolBar, TheNativeButtonsFollowTheTools) {
    Add({1, 2});
    bar->AddSeparator();
    Add({3});
    Realize();
    EXPECT_EQ(NativeIds(), (Ids{1, 2, 0, 3}));

    // Both tools go to the front of the list, now 5, 4, 1, 2, separator, 3, but have no buttons
    // yet. Six entries allow positions 0 to 6, so 7 is refused.
    bar->InsertTool(0, 4, "", Plain(0, 255, 0));
    bar->InsertTool(0, 5, "", Plain(0, 0, 255));
    EXPECT_EQ(bar->InsertTool(7, 6, "", qzNullBitmap), nullptr);
    // Native button 1 still belongs to tool 2, so a position must be looked up among the buttons
    // and not in the longer list.
    EXPECT_EQ(bar->FindToolForPosition(OnButton(1).x, OnButton(1).y)->GetId(), 2);
    // Tool 5 has no button yet, so deleting it must not take away the button of another tool.
    EXPECT_TRUE(bar->DeleteTool(5));
    // RemoveTool hands the tool over to the caller, who has to delete it.
    delete bar->RemoveTool(2);
    EXPECT_FALSE(bar->DeleteTool(2));
    EXPECT_EQ(NativeIds(), (Ids{1, 0, 3}));

    Realize();
    // A second Realize must replace the buttons and not add them again.
    Realize();
    EXPECT_EQ(NativeIds(), (Ids{4, 1, 0, 3}));
    EXPECT_EQ(WindowPixels(bar).At(OnButton(0)), RGB(0, 255, 0));
    EXPECT_EQ(WindowPixels(bar).At(OnButton(3)), RGB(255, 0, 0));
    bar->ClearTools();
    EXPECT_EQ(NativeIds(), Ids{});
}

TEST_F(ToolBar, StandardGreysBecomeSystemColours) {
    // The standard greys are 192 and 128. Here 190 and 125 are close enough to be replaced, while
    // 180 stays as it is.
    for (const auto& [grey, expected] :
         {std::pair(190, ::GetSysColor(COLOR_BTNFACE)), std::pair(180, RGB(180, 180, 180)),
          std::pair(125, ::GetSysColor(COLOR_BTNSHADOW))}) {
        const qzBitmap bitmap = Plain(grey, grey, grey);
        qzToolBar::MapBitmap(bitmap.GetHBITMAP(), 16, 15);
        EXPECT_EQ(bitmap.ConvertToImage().GetRed(15, 14), GetRValue(expected));
    }
}

TEST_F(ToolBar, EachRadioGroupHasOneToggledTool) {
    Add({1, 2, 3}, qzITEM_RADIO);
    bar->AddSeparator();
    Add({4, 5}, qzITEM_RADIO);
    Realize();
    // The separator divides the radio tools into two groups, and realizing the bar toggles the
    // first tool of each.
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), (Ids{1, 4}));

    EventRecorder clicks(frame, {qzEVT_COMMAND_MENU_SELECTED});
    Click(bar, OnButton(2));
    ASSERT_EQ(clicks.Count(), 1u);
    EXPECT_EQ(clicks.Last().GetId(), 3);
    EXPECT_TRUE(clicks.Last<qzCommandEvent>().IsChecked());
    bar->ToggleTool(5, true);
    EXPECT_FALSE(bar->GetToolState(1) || bar->GetToolState(4));
    // Realizing again must keep the tools chosen since; falling back to the first of each group
    // would give 1 and 4.
    Realize();
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), (Ids{3, 5}));
}

TEST_F(ToolBar, ARefusedClickIsUndone) {
    // The frame must forget a bar that is deleted, as it accepts no second one while it still has
    // the first.
    delete bar;
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    bar = new RefusingToolBar(frame, qzID_ANY);
    frame->SetToolBar(bar);
    Add({1}, qzITEM_CHECK);
    Add({2, 3}, qzITEM_RADIO);
    Realize();
    Click(bar, OnButton(0));
    Click(bar, OnButton(2));
    // The check tool stays released, and tool 2, toggled as the first of its group, stays toggled
    // although tool 3 was clicked.
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{2});
    EXPECT_FALSE(bar->GetToolState(1) || bar->GetToolState(3));
}

TEST_F(ToolBar, ThePointerShowsHelpAndNamesTools) {
    const qzStatusBarBase* status = frame->CreateStatusBar();
    Add({1, 2});
    Realize();
    // The second visit shows that leaving the bar also forgets the last tool, so that its help
    // appears again.
    for (int visit = 0; visit < 2; ++visit) {
        MoveMouse(bar, OnButton(1));
        EXPECT_STREQ(status->GetStatusText().c_str(), "help 2");
        ParkMouse();
        EXPECT_TRUE(WaitUntil([&] { return status->GetStatusText().IsEmpty(); }));
    }

    EventRecorder clicks(frame, {qzEVT_COMMAND_TOOL_RCLICKED});
    Click(bar, OnButton(1), Button::Right);
    EXPECT_EQ(clicks.Last().GetId(), 2);
    // This point lies beyond both buttons, so the event carries -1 in place of a tool id.
    Click(bar, qzPoint(200, 8), Button::Right);
    EXPECT_EQ(clicks.Last().GetId(), -1);
}

TEST_F(ToolBar, TakingAwayTheToolUnderThePointerClearsItsHelp) {
    const qzStatusBarBase* status = frame->CreateStatusBar();
    const std::pair<const char*, std::function<void()>> takings[] = {
        {"DeleteTool", [&] { EXPECT_TRUE(bar->DeleteTool(2)); }},
        {"DeleteToolByPos", [&] { EXPECT_TRUE(bar->DeleteToolByPos(1)); }},
        {"RemoveTool", [&] { delete bar->RemoveTool(2); }},
        {"ClearTools", [&] { bar->ClearTools(); }},
    };
    for (const auto& [name, take] : takings) {
        SCOPED_TRACE(name);
        bar->ClearTools();
        Add({1, 2});
        Realize();
        MoveMouse(bar, OnButton(1));
        ASSERT_STREQ(status->GetStatusText().c_str(), "help 2");

        // The recorder starts after the pointer has reached the tool, so the one event it counts,
        // with -1 for no tool, comes from the removal.
        const EventRecorder enters(frame, {qzEVT_COMMAND_TOOL_ENTER});
        take();
        EXPECT_STREQ(status->GetStatusText().c_str(), "");
        ASSERT_EQ(enters.Count(), 1u);
        EXPECT_EQ(enters.Last<qzCommandEvent>().GetInt(), -1);
        ParkMouse();
    }
}

TEST_F(ToolBar, ACheckToolIsReleasedWhenItCanNoLongerBeToggled) {
    Add({1}, qzITEM_CHECK);
    Realize();
    bar->ToggleTool(1, true);
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{1});

    bar->SetToggle(1, false);
    EXPECT_FALSE(bar->GetToolState(1));
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{});
    // The released state must also be in the tool itself, or realizing the bar would bring the
    // check back.
    Realize();
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{});

    bar->SetToggle(1, true);
    bar->ToggleTool(1, true);
    EXPECT_TRUE(bar->GetToolState(1));
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{1});
}

TEST_F(ToolBar, IdleTimeUpdatesTheTools) {
    Add({1});
    Add({2}, qzITEM_CHECK);
    const OnEvent<qzUpdateUIEvent> update(frame, qzEVT_UPDATE_UI, [](qzUpdateUIEvent& event) {
        event.Enable(event.GetId() != 1);
        // Tool 1 is asked to be checked as well but is no check tool, so only tool 2 may show it.
        event.Check(true);
    });
    Realize();
    EXPECT_EQ(NativeIds(TBSTATE_ENABLED), Ids{2});
    EXPECT_EQ(NativeIds(TBSTATE_CHECKED), Ids{2});
}

TEST_F(ToolBar, AControlKeepsItsPlace) {
    Add({1, 2});
    auto* button = new qzButton(bar, 9, "Go", qzDefaultPosition, qzSize(100, 20));
    // A control can be added only if it is a child of the bar; this one belongs to the frame.
    EXPECT_EQ(bar->AddControl(new qzButton(frame, qzID_ANY, "Stranger")), nullptr);
    bar->AddControl(button);
    Add({3});
    Realize();
    const int toolWidth = bar->GetToolSize().width;
    EXPECT_EQ(NativeRect(button).x, 2 * toolWidth);
    // Native button 2 is the place kept for the control, so the next one starts as far behind it
    // as the control is wide.
    EXPECT_EQ(OnButton(3).x - OnButton(2).x, 100);
    bar->DeleteTool(1);
    EXPECT_EQ(NativeRect(button).x, toolWidth);

    const HWND old = bar->GetHWND();
    // The new style makes the bar's window anew. The control has to move to the new window with
    // its place, which the old handle, the ids and the click below confirm.
    bar->SetWindowStyleFlag(bar->GetWindowStyleFlag() | qzTOOLBAR_TEXT);
    Settle();
    EXPECT_FALSE(::IsWindow(old));
    EXPECT_EQ(NativeIds(), (Ids{2, 9, 3}));
    EventRecorder clicks(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    Click(button);
    EXPECT_EQ(clicks.Count(), 1u);
}

// Where the control goes when a tool before it does is where laying the bar out anew puts it, the
// tool gone being a button or a control with the margins around it.
TEST_F(ToolBar, AControlMovesUpTheBarWhenAToolBeforeItGoes) {
    for (const long style : {qzTOOLBAR_HORIZONTAL, qzTOOLBAR_VERTICAL})
        for (const int gone : {1, 8}) {
            SCOPED_TRACE(testing::Message() << style << ", tool " << gone);
            delete bar;
            bar = frame->CreateToolBar(style);
            bar->SetMargins(3, 5);
            bar->AddControl(new qzButton(bar, 8, "In", qzDefaultPosition, qzSize(30, 20)));
            Add({1, 2});
            auto* button = new qzButton(bar, 9, "Go", qzDefaultPosition, qzSize(20, 20));
            bar->AddControl(button);
            Realize();
            const qzRect before = NativeRect(button);
            ASSERT_TRUE(bar->DeleteTool(gone));
            const qzRect moved = NativeRect(button);
            // Without this check the comparison below would also pass if the control had not moved
            // at all.
            EXPECT_NE(moved, before);
            Realize();
            EXPECT_EQ(moved, NativeRect(button));
        }
}

TEST_F(FrameBars, TheClientAreaIsWhatTheBarsLeave) {
    const qzSize whole = frame->GetClientSize();
    const auto* child = new qzWindow(frame, qzID_ANY);
    const qzStatusBarBase* status = frame->CreateStatusBar();
    EXPECT_EQ(frame->CreateStatusBar(), nullptr);
    const int above = whole.height - NativeRect(status).height;

    for (const long style : {qzTOOLBAR_HORIZONTAL, qzTOOLBAR_FLAT, qzTOOLBAR_VERTICAL}) {
        SCOPED_TRACE(style);
        qzToolBar* bar = frame->CreateToolBar(style);
        EXPECT_EQ(frame->CreateToolBar(), nullptr);
        bar->AddTool(1, "", Plain(255, 0, 0));
        bar->AddTool(2, "", Plain(255, 0, 0));
        bar->Realize();
        Settle();

        const qzRect tools = NativeRect(bar);
        const qzPoint origin =
            style == qzTOOLBAR_VERTICAL ? qzPoint(tools.width, 0) : qzPoint(0, tools.height);
        // Two images of 16 by 15 pixels must show in full, with no part covered or cut off.
        EXPECT_EQ(WindowPixels(bar).Count(RGB(255, 0, 0)), 2 * 16 * 15);
        EXPECT_EQ(NativeRect(child),
                  qzRect(origin, qzSize(whole.width - origin.x, above - origin.y)));
        // A vertical bar takes the left edge down to the bottom, so the status bar begins beside
        // it.
        EXPECT_EQ(NativeRect(status).GetPosition(), qzPoint(origin.x, above));
        // Another layout with nothing changed must leave the bar where it is, not shift it by its
        // own size.
        frame->SendSizeEvent();
        Settle();
        EXPECT_EQ(NativeRect(bar), tools);
        // The bar has to go before the next style is tried, because the frame makes no second one.
        bar->Destroy();
    }
}

TEST_F(ToolBar, FullScreenHidesTheBarsAndBringsThemBack) {
    const qzStatusBarBase* status = frame->CreateStatusBar();
    Add({1});
    Realize();
    frame->SetClientSize(300, 150);
    EXPECT_EQ(frame->GetClientSize(), qzSize(300, 150));
    const qzRect tools = NativeRect(bar);

    frame->ShowFullScreen(true);
    EXPECT_FALSE(::IsWindowVisible(bar->GetHWND()) || ::IsWindowVisible(status->GetHWND()));
    frame->ShowFullScreen(false);
    Settle();
    EXPECT_EQ(NativeRect(bar), tools);
    EXPECT_EQ(frame->GetClientSize(), qzSize(300, 150));
}

TEST_F(ToolBar, TypingInASpinControlOnTheBarIsReportedOnce) {
    auto* spin = new qzSpinCtrl(bar, 9);
    bar->AddControl(spin);
    Realize();
    spin->SetFocus();
    const EventRecorder edits(frame, {qzEVT_COMMAND_TEXT_UPDATED});
    TypeText("4");
    EXPECT_EQ(edits.Count(), 1u);
}

TEST_F(ToolBar, TheShortHelpIsTheToolTip) {
    Add({1});
    Realize();
    NMTTDISPINFOA request = {};
    // This is the request a tool tip sends for the tool with id 1; the bar answers by filling in
    // lpszText.
    request.hdr = {reinterpret_cast<HWND>(Send(bar, TB_GETTOOLTIPS)), 1, TTN_NEEDTEXTA};
    Send(bar, WM_NOTIFY, 1, &request);
    EXPECT_STREQ(request.lpszText, "tip");
}

struct TakesText : qzTextDropTarget {
    bool OnTextDropped(qzCoord, qzCoord, const qzString&) override { return true; }
};

TEST_F(ToolBar, ItsDropTargetFollowsItsWindowWhenTheBarIsMadeAnew) {
    Add({1});
    Realize();
    bar->SetDropTarget(new TakesText);
    const HWND old = bar->GetHWND();
    bar->SetWindowStyleFlag(bar->GetWindowStyleFlag() | qzTOOLBAR_TEXT);
    ASSERT_NE(bar->GetHWND(), old);
    TakesText other;
    // Windows refuses a second drop target for one window, so the refusal shows that the bar
    // registered its own on the new window.
    EXPECT_FALSE(other.Register(bar->GetHWND())) << "the bar's own target is registered there";
}
