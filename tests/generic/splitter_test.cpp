#include <qz/generic/splitter_window.h>

#include "support/window_fixture.h"

#include <set>

namespace {

using namespace qz::test;

class Splitter : public PanelTest {
protected:
    void Make(long style, bool vertical = true, int position = 0) {
        delete splitter;
        splitter = new qzSplitterWindow(panel, qzID_ANY, qzPoint(20, 10), qzSize(200, 200), style);
        one = new qzWindow(splitter, qzID_ANY);
        two = new qzWindow(splitter, qzID_ANY);
        ASSERT_TRUE(vertical ? splitter->SplitVertically(one, two, position)
                             : splitter->SplitHorizontally(one, two, position));
        Settle();
    }

    void DragSashTo(int position) {
        const auto point = [&](int at) { return IsVertical() ? qzPoint(at, 50) : qzPoint(50, at); };
        Drag(splitter, point(splitter->GetSashPosition()), point(position));
    }

    void ExpectTiling(int sash) {
        const int border = splitter->GetBorderSize();
        const int beyond = sash + splitter->GetSashSize();
        const auto [width, height] = splitter->GetClientSize();
        const qzPoint corner(border, border);
        const qzPoint end(width - border - 1, height - border - 1);
        EXPECT_EQ(NativeRect(one), qzRect(corner, IsVertical() ? qzPoint(sash - 1, end.y)
                                                               : qzPoint(end.x, sash - 1)));
        EXPECT_EQ(NativeRect(two),
                  qzRect(IsVertical() ? qzPoint(beyond, border) : qzPoint(border, beyond), end));
        EXPECT_TRUE(EqualsFullRepaint(splitter));
    }

    bool IsVertical() const { return splitter->GetSplitMode() == qzSPLIT_VERTICAL; }

    qzSplitterWindow* splitter = nullptr;
    qzWindow* one = nullptr;
    qzWindow* two = nullptr;
};

TEST_F(Splitter, PanesTileTheClientAreaAfterDragsAndResizes) {
    for (const long style : {0L, qzSPLITTER_DEFAULT_STYLE | qzSPLITTER_FULL_SASH,
                             qzSPLITTER_DEFAULT_STYLE | qzSPLITTER_LIVE_UPDATE})
        for (const bool vertical : {true, false}) {
            SCOPED_TRACE(testing::Message() << style << " " << vertical);
            Make(style, vertical, -50);
            ExpectTiling(150);
            DragSashTo(70);
            ExpectTiling(70);
            splitter->SetSize(220, 220);
            ExpectTiling(70);
            splitter->SetSize(72, 72);
            ExpectTiling(32);
        }
}

TEST_F(Splitter, TheEdgesRemoveAPaneUnlessThereIsAMinimumSize) {
    EventRecorder events(panel, {qzEVT_COMMAND_SPLITTER_UNSPLIT});
    Make(qzSPLITTER_DEFAULT_STYLE);
    splitter->SetMinimumPaneSize(20);
    DragSashTo(1);
    DoubleClick(splitter, qzPoint(24, 50));
    ExpectTiling(22);

    splitter->SetMinimumPaneSize(0);
    DragSashTo(4);
    EXPECT_EQ(events.Last<qzSplitterEvent>().GetRemovedWindow(), one);
    EXPECT_FALSE(one->IsShown());
    EXPECT_EQ(NativeRect(two), qzRect(2, 2, 196, 196));

    Make(0);
    DoubleClick(splitter, qzPoint(101, 50));
    EXPECT_EQ(events.Last<qzSplitterEvent>().GetRemovedWindow(), two);
}

TEST_F(Splitter, AHandlerChangesOrVetoesThePosition) {
    Make(0);
    bool veto = false;
    EventRecorder events(panel, {qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGED});
    const OnEvent<qzSplitterEvent> handler(panel, qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGING,
                                           [&](qzSplitterEvent& event) {
                                               event.SetSashPosition(veto ? 30 : 60);
                                               if (veto)
                                                   event.Veto();
                                           });
    DragSashTo(150);
    veto = true;
    DragSashTo(150);
    ExpectTiling(60);
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzSplitterEvent>().GetSashPosition(), 60);
}

TEST_F(Splitter, APositionThatDoesNotFitWaitsUntilAnotherIsChosen) {
    Make(0, true, 250);
    splitter->SetMinimumPaneSize(10);
    splitter->SetSize(300, 200);
    ExpectTiling(250);

    Make(0, true, 250);
    splitter->SetMinimumPaneSize(30);
    DragSashTo(80);
    ExpectTiling(80);

    Make(0, true, 250);
    splitter->SetSashPosition(40);
    ExpectTiling(40);
}

TEST_F(Splitter, APaneThatUnsplitHidComesBackWithTheNextSplit) {
    Make(0);
    splitter->Unsplit();
    ASSERT_TRUE(splitter->SplitVertically(one, two, 60));
    ExpectTiling(60);
    splitter->Unsplit(one);
    ASSERT_TRUE(splitter->SplitHorizontally(one, two, 70));
    ExpectTiling(70);
    EXPECT_TRUE(::IsWindowVisible(one->GetHWND()) && ::IsWindowVisible(two->GetHWND()));

    splitter->Unsplit();
    one->Hide();
    splitter->Initialize(two);
    Settle();
    EXPECT_TRUE(::IsWindowVisible(two->GetHWND()));
}

// Too small for both minimum sizes, the splitter puts the sash before its left edge.
TEST_F(Splitter, ASashSqueezedOutOfReachComesBackWhenThereIsRoom) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        Make(0, vertical);
        splitter->SetMinimumPaneSize(50);
        splitter->SetSize(30, 30);
        Settle();
        splitter->SetSize(200, 200);
        Settle();
        ExpectTiling(50);
        DragSashTo(120);
        ExpectTiling(120);
    }
}

// A frame splits its window before it has its size; the position asked for is what it gets, and
// no handler hears of the least one on the way.
TEST_F(Splitter, ARequestedPositionIsNotRescuedOnTheWay) {
    Make(0);
    splitter->Unsplit();
    splitter->SetMinimumPaneSize(50);
    splitter->SetSize(30, 30);
    Settle();
    ASSERT_TRUE(splitter->SplitVertically(one, two, 120));
    Settle();
    const EventRecorder events(splitter, {qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGED});
    splitter->SetSize(200, 200);
    Settle();
    ExpectTiling(120);
    EXPECT_EQ(events.Count(), 0u);
}

struct Tracked : qzSplitterWindow {
    using qzSplitterWindow::qzSplitterWindow;
    void DrawSashTracker(int x, int y) override {
        // Each drawing inverts, so a line drawn twice is gone.
        if (!shown.erase(x))
            shown.insert(x);
        qzSplitterWindow::DrawSashTracker(x, y);
    }
    std::set<int> shown;
};

TEST_F(Splitter, TheTrackerComesBackToTheSashWithTheMouse) {
    auto* tracked = new Tracked(panel, qzID_ANY, qzPoint(20, 10), qzSize(200, 200), 0);
    splitter = tracked;
    one = new qzWindow(splitter, qzID_ANY);
    two = new qzWindow(splitter, qzID_ANY);
    splitter->SetMinimumPaneSize(30);
    ASSERT_TRUE(splitter->SplitVertically(one, two, 30));
    Settle();

    MoveMouse(splitter, qzPoint(31, 50));
    PressMouse();
    MoveMouse(splitter, qzPoint(90, 50));
    EXPECT_EQ(tracked->shown, std::set<int>{89});
    MoveMouse(splitter, qzPoint(5, 50));
    EXPECT_EQ(tracked->shown, std::set<int>{30});
    ReleaseMouse();
    EXPECT_TRUE(tracked->shown.empty());
    ExpectTiling(30);
}

TEST_F(Splitter, ADragWhoseCaptureIsTakenEndsThere) {
    auto* tracked = new Tracked(panel, qzID_ANY, qzPoint(20, 10), qzSize(200, 200), 0);
    splitter = tracked;
    one = new qzWindow(splitter, qzID_ANY);
    two = new qzWindow(splitter, qzID_ANY);
    ASSERT_TRUE(splitter->SplitVertically(one, two, 100));
    Settle();
    MoveMouse(splitter, qzPoint(101, 50));
    PressMouse();
    MoveMouse(splitter, qzPoint(130, 50));
    ASSERT_EQ(tracked->shown.size(), 1u);
    // As a dialog or a menu that opens meanwhile would.
    panel->CaptureMouse();
    ReleaseMouse();
    panel->ReleaseMouse();
    EXPECT_TRUE(tracked->shown.empty());

    DragSashTo(60);
    EXPECT_TRUE(tracked->shown.empty());
    ExpectTiling(60);
}

TEST_F(Splitter, StrangersAreRefusedAndDestroyedPanesForgotten) {
    Make(0);
    EXPECT_FALSE(splitter->SplitHorizontally(two, one));
    EXPECT_FALSE(splitter->Unsplit(panel));
    one->Destroy();
    Settle();
    EXPECT_EQ(splitter->GetWindow1(), two);
    EXPECT_EQ(NativeRect(two), qzRect(0, 0, 200, 200));
    EXPECT_FALSE(splitter->SplitVertically(two, AddWindow()));

    Make(0);
    splitter->ReplaceWindow(one, two);
    two->Destroy();
    EXPECT_EQ(splitter->GetWindow1(), nullptr);
}

} // namespace
