#include <qz/generic/sash_layout.h>

#include <qz/windowing/mdi.h>

#include "support/window_fixture.h"

namespace {

using namespace qz::test;
using Sash = PanelTest;

qzSashLayoutWindow* Dock(qzWindow* parent, qzLayoutAlignment side, int thickness) {
    auto* window = new qzSashLayoutWindow(parent);
    window->SetAlignment(side);
    window->SetOrientation(side == qzLAYOUT_LEFT || side == qzLAYOUT_RIGHT ? qzLAYOUT_VERTICAL
                                                                           : qzLAYOUT_HORIZONTAL);
    window->SetDefaultSize(qzSize(thickness, thickness));
    return window;
}

TEST_F(Sash, DragsReportLimitedSizesAndLeaveNoTracker) {
    auto* window = new qzSashWindow(panel, qzID_ANY, qzPoint(60, 40), qzSize(100, 80));
    for (const qzSashEdgePosition edge : {qzSASH_TOP, qzSASH_RIGHT, qzSASH_BOTTOM, qzSASH_LEFT})
        window->SetSashVisible(edge, true);
    window->SetMinimumSizeX(50);
    window->SetMaximumSizeY(90);
    window->Refresh();
    const WindowPixels before(panel);
    EventRecorder events(panel, {qzEVT_SASH_DRAGGED});
    Click(window, qzPoint(1, 40));
    EXPECT_EQ(events.Count(), 0u);

    const struct {
        qzPoint from, to;
        qzSashEdgePosition edge;
        qzSize size;
        qzSashDragStatus status = qzSASH_STATUS_OK;
    } drags[] = {{{99, 1}, {99, 20}, qzSASH_TOP, {100, 60}},
                 {{99, 40}, {30, 40}, qzSASH_RIGHT, {50, 80}},
                 {{50, 79}, {50, 120}, qzSASH_BOTTOM, {100, 90}},
                 {{1, 40}, {-20, 40}, qzSASH_LEFT, {120, 80}},
                 {{1, 40}, {110, 40}, qzSASH_LEFT, {100, 80}, qzSASH_STATUS_OUT_OF_RANGE}};
    for (const auto& drag : drags) {
        Drag(window, drag.from, drag.to);
        const auto& event = events.Last<qzSashEvent>();
        EXPECT_EQ(event.GetEdge(), drag.edge);
        EXPECT_EQ(event.GetDragRect(), qzRect(qzPoint(60, 40) + drag.to, drag.size));
        EXPECT_EQ(event.GetDragStatus(), drag.status);
        EXPECT_TRUE(WindowPixels(panel) == before);
    }
}

TEST_F(Sash, ADragWhoseCaptureIsTakenEndsThere) {
    auto* window = new qzSashWindow(panel, qzID_ANY, qzPoint(60, 40), qzSize(100, 80));
    window->SetSashVisible(qzSASH_RIGHT, true);
    EventRecorder events(panel, {qzEVT_SASH_DRAGGED});
    MoveMouse(window, qzPoint(99, 40));
    PressMouse();
    MoveMouse(window, qzPoint(80, 40));
    MoveMouse(window, qzPoint(70, 40));
    // As a dialog or a menu that opens meanwhile would.
    panel->CaptureMouse();
    ReleaseMouse();
    panel->ReleaseMouse();

    Drag(window, qzPoint(40, 40), qzPoint(50, 40));
    EXPECT_EQ(events.Count(), 0u);
    Drag(window, qzPoint(99, 40), qzPoint(70, 40));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzSashEvent>().GetDragRect().width, 70);
}

TEST_F(Sash, DockedWindowsTileWhatTheSashesLeave) {
    auto* parent = new qzSashWindow(panel);
    parent->SetSashVisible(qzSASH_LEFT, true);
    parent->SetExtraBorderSize(2);
    qzSashLayoutWindow* top = Dock(parent, qzLAYOUT_TOP, 30);
    parent->SetSize(0, 0, 207, 154);
    EXPECT_EQ(NativeRect(top), qzRect(5, 2, 200, 150));

    qzSashLayoutWindow* right = Dock(parent, qzLAYOUT_RIGHT, 40);
    Dock(parent, qzLAYOUT_LEFT, 70)->Hide();
    qzWindow* bottom = Dock(parent, qzLAYOUT_BOTTOM, 20);
    qzWindow* last = Dock(parent, qzLAYOUT_LEFT, 10);
    auto* main = new qzWindow(parent, qzID_ANY);
    parent->SizeWindows();
    EXPECT_EQ(NativeRect(top), qzRect(5, 2, 200, 30));
    EXPECT_EQ(NativeRect(right), qzRect(165, 32, 40, 120));
    EXPECT_EQ(NativeRect(bottom), qzRect(5, 132, 160, 20));
    EXPECT_EQ(NativeRect(last), qzRect(5, 32, 160, 100));

    EXPECT_TRUE(qzLayoutAlgorithm().LayoutWindow(parent, main));
    EXPECT_EQ(NativeRect(main), qzRect(15, 32, 150, 100));

    top->SetDefaultSize(qzSize(0, 50));
    right->SetDefaultSize(qzSize(191, 0));
    EXPECT_FALSE(qzLayoutAlgorithm().LayoutWindow(parent, main));
    EXPECT_EQ(NativeRect(top).height, 30);
}

/// Takes part in a layout without taking any room, and notes each pass it sees.
struct LayoutWitness : qzWindow {
    explicit LayoutWitness(qzWindow* parent) : qzWindow(parent, qzID_ANY) {
        Connect(qzEVT_CALCULATE_LAYOUT, &LayoutWitness::OnCalculateLayout);
    }
    void OnCalculateLayout(qzCalculateLayoutEvent& event) { passes.push_back(event.GetFlags()); }
    std::vector<int> passes;
};

TEST_F(Sash, EveryChildIsAskedWhetherItTakesPartEvenBesideAMainWindow) {
    auto* witness = new LayoutWitness(panel);
    auto* main = new LayoutWitness(panel);
    EXPECT_TRUE(qzLayoutAlgorithm().LayoutWindow(panel, main));
    EXPECT_EQ(witness->passes, (std::vector{qzLAYOUT_QUERY_ONLY, qzLAYOUT_QUERY_ONLY, 0}));
    EXPECT_EQ(main->passes, std::vector{qzLAYOUT_QUERY_ONLY});
}

/// A docked window that an application puts back to the defaults, as a derived class may.
struct Redocked : qzSashLayoutWindow {
    explicit Redocked(qzWindow* parent) : qzSashLayoutWindow(parent) {}
    using qzSashLayoutWindow::Init;
};

TEST_F(Sash, InitDocksAtTheTopAgain) {
    auto* window = new Redocked(panel);
    window->SetAlignment(qzLAYOUT_LEFT);
    window->SetOrientation(qzLAYOUT_VERTICAL);
    window->SetDefaultSize(qzSize(40, 25));
    window->Init();
    auto* main = new qzWindow(panel, qzID_ANY);
    EXPECT_TRUE(qzLayoutAlgorithm().LayoutWindow(panel, main));
    const qzSize client = panel->GetClientSize();
    EXPECT_EQ(NativeRect(window), qzRect(0, 0, client.width, 25));
    EXPECT_EQ(NativeRect(main), qzRect(0, 25, client.width, client.height - 25));
}

TEST_F(Sash, TheMdiClientGetsWhatIsLeft) {
    auto* mdi = new qzMDIParentFrame(nullptr, qzID_ANY, "MDI", qzPoint(), qzSize(300, 200));
    Dock(mdi, qzLAYOUT_LEFT, 60);
    const qzRect area(0, 10, 200, 100);
    EXPECT_TRUE(qzLayoutAlgorithm().LayoutMDIFrame(mdi, &area));
    EXPECT_EQ(NativeRect(mdi->GetClientWindow()), qzRect(60, 10, 140, 100));
}

} // namespace
