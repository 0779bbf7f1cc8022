/*
 * Checks where a qzToolBarSimple puts its tools and how it answers the mouse. Make builds a fresh
 * bar from a short string, On turns a tool id into a point to click, and clicks records the menu
 * commands that reach the panel. The recorder is not reset in between, so its counts run on
 * through a whole test.
 */
#include <qz/generic/tool_bar_simple.h>

#include <qz/controls/button.h>
#include <qz/images/image.h>

#include "support/window_fixture.h"

namespace {

using namespace qz::test;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kInvertedRed = RGB(0, 255, 255);

class SimpleToolBar : public PanelTest {
protected:
    /// `tools` has a '|' for a separator, and the digit of its id for a check tool.
    void Make(std::string_view tools, long style = qzTOOLBAR_DEFAULT_STYLE) {
        qzImage red(16, 15);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                red.SetRGB(x, y, 255, 0, 0);
        delete bar;
        bar = new qzToolBarSimple(panel, qzID_ANY, qzPoint(20, 20), qzDefaultSize, style);
        for (const char tool : tools)
            if (tool == '|')
                bar->AddSeparator();
            else
                bar->AddTool(tool - '0', "", qzBitmap(red), "", qzITEM_CHECK);
        bar->Realize();
        Settle();
    }

    // The id must belong to a tool of the bar, since the result of the search is used unchecked.
    qzPoint PlaceOf(int id) const {
        return static_cast<qzToolBarToolSimple*>(bar->FindById(id))->GetRect().GetPosition();
    }
    qzPoint On(int id) const { return PlaceOf(id) + qzPoint(8, 7); }

    qzToolBarSimple* bar = nullptr;
    EventRecorder clicks{panel, {qzEVT_COMMAND_MENU_SELECTED}};
};

TEST_F(SimpleToolBar, ButtonsAreLaidOutInLines) {
    Make("1|23");
    // Each tool takes 17 pixels, one more than its bitmap, and the separator 5: tool 2 starts at
    // 17 + 5 = 22 and the bar is 22 + 2 * 17 = 56 wide.
    EXPECT_EQ(PlaceOf(2), qzPoint(22, 0));
    EXPECT_EQ(NativeRect(bar), qzRect(20, 20, 56, 15));
    EXPECT_EQ(bar->AddControl(new qzButton(bar, qzID_OK, "OK")), nullptr);

    Make("123");
    bar->SetRows(2);
    bar->Realize();
    EXPECT_EQ(PlaceOf(3), qzPoint(0, 16));

    Make("123", qzTOOLBAR_VERTICAL | qzNO_BORDER);
    EXPECT_EQ(bar->GetSize(), qzSize(16, 48));
}

TEST_F(SimpleToolBar, OnlyAReleaseOverAToolChangesIt) {
    Make("|12");
    Click(bar, On(1));
    EXPECT_EQ(clicks.Last().GetId(), 1);
    EXPECT_EQ(WindowPixels(bar).At(On(1)), kInvertedRed);

    // y 60 lies below the bar, so this press ends in no command. The next drag counts for tool 2,
    // where it is released.
    Drag(bar, On(1), qzPoint(10, 60));
    EXPECT_EQ(clicks.Count(), 1u);
    Drag(bar, On(1), On(2));
    EXPECT_EQ(clicks.Last().GetId(), 2);
    EXPECT_TRUE(bar->GetToolState(1) && bar->GetToolState(2));

    bar->ToggleTool(1, false);
    bar->EnableTool(1, false);
    Click(bar, On(1));
    EXPECT_EQ(clicks.Count(), 2u);
    EXPECT_EQ(WindowPixels(bar).At(On(1)), kRed);
}

TEST_F(SimpleToolBar, ADoubleClickKeepsAnotherCaptureAndAHandlerMayDeleteItsTool) {
    Make("12");
    const OnEvent<> remove(panel, qzEVT_COMMAND_MENU_SELECTED,
                           [&](qzEvent& event) { bar->DeleteTool(event.GetId()); });
    Click(bar, On(1));
    EXPECT_EQ(bar->GetToolsCount(), 1u);

    // With the capture held by the panel, a release sent to the bar must not take it away.
    panel->CaptureMouse();
    qzMouseEvent release(qzEVT_LEFT_UP);
    bar->ProcessEvent(release);
    EXPECT_TRUE(panel->HasCapture());
    panel->ReleaseMouse();
}

TEST_F(SimpleToolBar, TakingAwayTheToolUnderThePointerIsLeavingIt) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        Make("123");
        MoveMouse(bar, On(2));
        // Recording starts once the pointer is on tool 2, so that just the leaving, reported as
        // tool -1, is counted.
        const EventRecorder enters(panel, {qzEVT_COMMAND_TOOL_ENTER});
        if (all)
            bar->ClearTools();
        else
            EXPECT_TRUE(bar->DeleteTool(2));
        ASSERT_EQ(enters.Count(), 1u);
        EXPECT_EQ(enters.Last<qzCommandEvent>().GetInt(), -1);
        EXPECT_TRUE(bar->DeleteTool(all ? 9 : 1) == !all);
        EXPECT_EQ(enters.Count(), 1u);
        ParkMouse();
    }
}

TEST_F(SimpleToolBar, ClicksFollowTheScrolling) {
    Make("123456789");
    bar->SetSize(68, 50);
    bar->SetScrollbars(17, 0, 9, 5);
    Send(bar, WM_HSCROLL, SB_LINERIGHT);
    Send(bar, WM_VSCROLL, SB_LINEDOWN);
    // One step of 17 pixels puts x 8 of the window over x 25, in tool 2 (17 to 32). At the right
    // end the offset is 9 * 17 - 68 = 85, and 85 + 8 = 93 lies in tool 6 (85 to 100).
    Click(bar, On(1));
    Send(bar, WM_HSCROLL, SB_RIGHT);
    Click(bar, On(1));
    EXPECT_EQ(clicks.At(0).GetId(), 2);
    EXPECT_EQ(clicks.At(1).GetId(), 6);
    EXPECT_TRUE(EqualsFullRepaint(bar));
}

} // namespace
