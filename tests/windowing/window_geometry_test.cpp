// Where windows are and how large, as Windows sees it.
#include "support/window_fixture.h"

#include <qz/graphics/display.h>
#include <qz/windowing/constraints.h>
#include <qz/windowing/sizer.h>

#include <random>

using namespace qz::test;

namespace {

using WindowGeometry = PanelTest;

/// Keeps a strip of its client area for itself, as a frame with a tool bar does.
struct WindowWithBar : qzWindow {
    using qzWindow::qzWindow;
    qzPoint GetClientAreaOrigin() const override { return qzPoint(3, 30); }
};

struct WindowWithBestSize : qzWindow {
    using qzWindow::qzWindow;
    qzSize DoGetBestSize() const override { return qzSize(77, 33); }
};

} // namespace

TEST_F(WindowGeometry, MinusOneMeansWhatTheFlagsSay) {
    const struct {
        qzRect asked;
        int flags;
        qzRect result;
    } kCases[] = {
        {{-1, -1, -1, -1}, qzSIZE_USE_EXISTING, {10, 20, 100, 50}},
        {{-1, -1, -1, -1}, qzSIZE_ALLOW_MINUS_ONE, {-1, -1, 100, 50}},
        {{-1, 5, -1, -1}, qzSIZE_AUTO_WIDTH, {10, 5, 77, 50}},
        {{5, -1, -1, -1}, qzSIZE_AUTO, {5, 20, 77, 33}},
        {{1, 2, -5, 9}, qzSIZE_AUTO, {1, 2, 0, 9}},
    };
    for (const auto& c : kCases) {
        auto* window = new WindowWithBestSize(panel, qzID_ANY, qzPoint(10, 20), qzSize(100, 50));
        window->SetSize(c.asked, c.flags);
        EXPECT_EQ(NativeRect(window), c.result);
    }
}

TEST_F(WindowGeometry, RandomEditsAgreeWithWindowsAndWithAModel) {
    auto* parent = new WindowWithBar(panel, qzID_ANY, qzPoint(7, 7), qzSize(400, 400));
    auto* window = new qzWindow(parent, qzID_ANY, qzPoint(), qzSize(9, 9), qzSUNKEN_BORDER);
    const qzSize border(2 * ::GetSystemMetrics(SM_CXEDGE), 2 * ::GetSystemMetrics(SM_CYEDGE));
    std::mt19937 random(1);
    const auto number = [&] { return static_cast<int>(10 + random() % 200); };

    qzRect model = window->GetRect();
    for (int step = 0; step < 200; ++step) {
        const qzPoint point(number(), number());
        const qzSize size(number(), number());
        switch (random() % 4) {
        case 0:
            window->Move(point);
            model.SetPosition(point);
            break;
        case 1:
            window->SetSize(size);
            model.SetSize(size);
            break;
        case 2:
            window->SetClientSize(size.width, -1);
            model.width = size.width + border.width;
            break;
        default:
            window->SetSize(qzRect(point, size), qzSIZE_NO_ADJUSTMENTS);
            model = qzRect(point - parent->GetClientAreaOrigin(), size);
        }
        ASSERT_EQ(window->GetRect(), model);
        ASSERT_EQ(window->GetClientSize(), model.GetSize() - border);
        ASSERT_EQ(NativeRect(window).GetPosition(), model.GetPosition() + qzPoint(3, 30));
        ASSERT_EQ(window->ScreenToClient(window->ClientToScreen(point)), point);
    }
}

TEST_F(WindowGeometry, HalfADefaultPositionOrSizeGetsAFixedValue) {
    EXPECT_EQ(NativeRect(new qzWindow(panel, qzID_ANY, qzPoint(10, -1), qzSize(300, -1))),
              qzRect(10, 200, 300, 250));
    // A height given with the default width is kept, for a sizer that gives the width.
    EXPECT_EQ(NativeRect(new qzWindow(panel, qzID_ANY, qzPoint(10, 20), qzSize(-1, 120))),
              qzRect(10, 20, 0, 120));
    EXPECT_EQ(NativeRect(new qzWindow(panel, qzID_ANY, qzPoint(10, 20), qzDefaultSize)),
              qzRect(10, 20, 0, 0));
    auto* sized = new qzWindow(panel, qzID_ANY, qzDefaultPosition, qzSize(-1, 120));
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(sized, 0, qzSF_EXPAND);
    panel->SetSizer(column);
    panel->Layout();
    EXPECT_EQ(sized->GetSize(), qzSize(panel->GetClientSize().width, 120));
}

TEST_F(WindowGeometry, FitEnclosesTheChildrenOrFollowsTheSizer) {
    qzWindow* window = AddWindow();
    window->Fit();
    EXPECT_EQ(window->GetSize(), qzSize(100, 50));

    // An owned frame is no child to enclose: the window keeps its size.
    new qzFrame(window, qzID_ANY, "does not count", qzPoint(300, 300), qzSize(200, 200));
    window->Fit();
    EXPECT_EQ(window->GetSize(), qzSize(100, 50));

    new qzWindow(window, qzID_ANY, qzPoint(30, 5), qzSize(20, 10));
    new qzWindow(window, qzID_ANY, qzPoint(2, 40), qzSize(5, 60));
    window->Fit();
    EXPECT_EQ(window->GetClientSize(), qzSize(50 + 7, 100 + 14));

    auto* sizer = new qzBoxSizer(qzVERTICAL);
    sizer->Add(123, 45);
    window->SetSizer(sizer);
    EXPECT_TRUE(window->GetAutoLayout());
    EXPECT_EQ(window->GetBestSize(), qzSize(123, 45));
    window->SetSizer(nullptr);
    EXPECT_FALSE(window->GetAutoLayout());
}

TEST_F(WindowGeometry, TheVirtualSizeKeepsToItsLimitsAndCoversTheClientArea) {
    qzWindow* window = AddWindow(qzRect(0, 0, 20, 300));
    window->SetVirtualSizeHints(100, 100, 80, 80);
    window->SetVirtualSize(50, 50);
    EXPECT_EQ(window->GetVirtualSize(), qzSize(80, 300));
}

TEST_F(WindowGeometry, SizeHintsBecomeTheTrackingLimits) {
    qzWindow* window = AddWindow();
    window->SetSizeHints(30, -1, -1, 400);
    MINMAXINFO info = {{}, {}, {}, {1, 2}, {3, 4}};
    Send(window, WM_GETMINMAXINFO, 0, &info);
    EXPECT_EQ(qzRect(info.ptMinTrackSize.x, info.ptMinTrackSize.y, info.ptMaxTrackSize.x,
                     info.ptMaxTrackSize.y),
              qzRect(30, 2, 3, 400));
}

TEST_F(WindowGeometry, CentringMovesOnlyAlongTheAxesAskedFor) {
    auto* child =
        new qzWindow(AddWindow(qzRect(0, 0, 201, 101)), qzID_ANY, qzPoint(3, 4), qzSize(50, 20));
    child->Centre(qzHORIZONTAL);
    EXPECT_EQ(NativeRect(child), qzRect(75, 4, 50, 20));
    child->Centre(qzVERTICAL);
    EXPECT_EQ(NativeRect(child), qzRect(75, 40, 50, 20));
}

TEST_F(WindowGeometry, TopLevelWindowsCentreOnTheirFrameAndStayOnTheScreen) {
    auto* owned = new qzFrame(panel, qzID_ANY, "", qzPoint(1, 1), qzSize(200, 100));
    owned->Centre();
    EXPECT_EQ(owned->GetPosition(), frame->GetPosition() + qzPoint(220, 190));

    const qzSize screen = qzGetDisplaySize();
    frame->Move(screen.width - 10, -400);
    owned->Centre();
    EXPECT_EQ(owned->GetPosition(), qzPoint(qzGetClientDisplayRect().width - 201, 0));

    frame->Iconize();
    owned->Centre();
    EXPECT_EQ(owned->GetPosition(), qzPoint((screen.width - 200) / 2, (screen.height - 100) / 2));
}

TEST_F(WindowGeometry, DialogUnitsAndHitTests) {
    const qzWindow* window = AddWindow();
    const qzPoint character(window->GetCharWidth(), window->GetCharHeight());
    EXPECT_EQ(window->ConvertDialogToPixels(qzPoint(4, 8)), character);
    EXPECT_EQ(window->ConvertPixelsToDialog(character), qzPoint(4, 8));
    EXPECT_EQ(window->ConvertDialogToPixels(qzSize(-1, -16)), qzSize(-1, -2 * character.y));

    EXPECT_EQ(window->HitTest(99, 49), qzHIT_INSIDE);
    EXPECT_EQ(window->HitTest(100, 0), qzHIT_OUTSIDE);
    EXPECT_EQ(window->HitTest(0, -1), qzHIT_OUTSIDE);
}

TEST_F(WindowGeometry, ConstraintsAreSolvedInAnyOrderAndForgetDestroyedSiblings) {
    qzWindow* follower = AddWindow();
    qzWindow* leader = AddWindow();
    auto* lead = new qzLayoutConstraints;
    lead->left.Absolute(5);
    lead->top.Absolute(6);
    lead->width.Absolute(70);
    lead->height.Absolute(80);
    leader->SetConstraints(lead);
    const auto follow = [&] {
        auto* constraints = new qzLayoutConstraints;
        constraints->left.RightOf(leader, 10);
        constraints->top.Absolute(1);
        constraints->width.AsIs();
        constraints->height.AsIs();
        return constraints;
    };
    follower->SetConstraints(follow());
    panel->Layout();
    EXPECT_EQ(NativeRect(leader), qzRect(5, 6, 70, 80));
    EXPECT_EQ(NativeRect(follower), qzRect(85, 1, 100, 50));

    qzWindow* shortLived = AddWindow();
    shortLived->SetConstraints(follow());
    shortLived->Destroy();
    EXPECT_EQ(leader->GetConstraintsInvolvedIn()->GetCount(), 1u);
    leader->Destroy();
    panel->Layout();
    EXPECT_EQ(NativeRect(follower), qzRect(85, 1, 100, 50));
}

TEST_F(WindowGeometry, ScrollBarsReadBackAsTheyWereSet) {
    qzWindow* window = AddWindow(qzRect(0, 0, 200, 200), qzVSCROLL | qzHSCROLL);
    for (const auto& [thumb, nativeMaximum] : {std::pair(10, 99), {1, 99}, {0, 100}}) {
        window->SetScrollbar(qzVERTICAL, 7, thumb, 100);
        SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(window->GetHWND(), SB_VERT, &info);
        EXPECT_EQ(info.nMax, nativeMaximum);
        EXPECT_EQ(info.nPos, 7);
        EXPECT_EQ(window->GetScrollRange(qzVERTICAL), 100);
        EXPECT_EQ(window->GetScrollThumb(qzVERTICAL), thumb);
    }
    EXPECT_EQ(window->GetScrollPos(qzHORIZONTAL), 0);

    // A bar that appears resizes the client area, and the size handler sees the new bar.
    qzWindow* plain = AddWindow(qzRect(0, 0, 200, 200));
    std::vector<int> seen;
    const OnEvent<> resized(plain, qzEVT_SIZE, [&](qzEvent&) {
        seen = {plain->GetScrollThumb(qzVERTICAL), plain->GetScrollRange(qzVERTICAL)};
    });
    plain->SetScrollbar(qzVERTICAL, 0, 10, 100);
    EXPECT_EQ(seen, (std::vector<int>{10, 100}));
}

TEST_F(WindowGeometry, ScrollingByLinesStopsAtTheEnd) {
    qzWindow* window = AddWindow(qzRect(0, 0, 200, 200), qzVSCROLL);
    window->SetScrollbar(qzVERTICAL, 2, 10, 100);
    int requests = 0;
    const OnEvent<> up(window, qzEVT_SCROLLWIN_LINEUP, [&](qzEvent&) {
        ++requests;
        window->SetScrollPos(qzVERTICAL, window->GetScrollPos(qzVERTICAL) - 1);
    });

    EXPECT_TRUE(window->ScrollLines(-50));
    EXPECT_EQ(requests, 3);
    EXPECT_FALSE(window->ScrollLines(-1));
}
