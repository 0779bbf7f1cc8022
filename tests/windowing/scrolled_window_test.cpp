/*
 * Checks scrolling by comparing the view start, the native scroll bars and the pixels on screen
 * with values worked out by hand. Canvas paints tiles whose colours encode their column and row,
 * so a single pixel tells which part of the virtual area is showing. The tests scroll through
 * calls, native messages, keys, the wheel and dragging, and some install handlers that swallow
 * events or destroy the window in the middle of one. Positions are in scroll units of 10 by 20
 * pixels unless a test sets others.
 */
#include <qz/windowing/scrolled_window.h>

#include <qz/graphics/dc.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/sizer.h>

#include "support/gui.h"

#include <random>

namespace {

using namespace qz::test;

constexpr int kTile = 25;
constexpr int kTiles = 40;

// The largest index is 39, and 6 * 39 = 234 still fits in a colour byte, so no two tiles share a
// colour.
COLORREF TileColour(int column, int row) {
    return RGB(6 * column, 6 * row, 128);
}

/// 1000 by 1000 pixels of tiles that all differ, in units of 10 by 20, seen through 200 by 200.
class Canvas : public qzScrolledWindow {
public:
    explicit Canvas(qzWindow* parent)
        : qzScrolledWindow(parent, qzID_ANY, qzPoint(60, 60), qzSize(100, 100)) {
        // 100 units of 10 and 50 units of 20 both make 1000 pixels, the same as 40 tiles of 25.
        SetScrollbars(10, 20, 100, 50);
        SetClientSize(200, 200);
    }

    void OnDraw(qzDC& dc) override {
        ++drawings;
        for (int row = 0; row < kTiles; ++row)
            for (int column = 0; column < kTiles; ++column) {
                const COLORREF rgb = TileColour(column, row);
                const qzColour colour(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
                // The exposed area is in client coordinates, so the tile is converted before the
                // test, while the drawing below uses virtual coordinates.
                if (!IsExposed(qzRect(CalcScrolledPosition(qzPoint(column * kTile, row * kTile)),
                                      qzSize(kTile, kTile))))
                    continue;
                dc.SetPen(qzPen(colour));
                dc.SetBrush(qzBrush(colour));
                dc.DrawRectangle(column * kTile, row * kTile, kTile, kTile);
            }
    }

    int drawings = 0;
};

struct NativeBar {
    int position, page, units;
    bool operator==(const NativeBar& other) const {
        return position == other.position && page == other.page && units == other.units;
    }
    friend std::ostream& operator<<(std::ostream& out, const NativeBar& bar) {
        return out << bar.position << " + " << bar.page << " of " << bar.units;
    }
};

NativeBar BarOf(const qzWindow* window, int bar) {
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window->GetHWND(), bar, &info);
    // The native range includes its last value, so the number of units is nMax + 1.
    return {info.nPos, static_cast<int>(info.nPage), info.nMax + 1};
}

// Hands the event straight to the handler chain, which allows values such as a delta of 0 or a
// line count of -1.
void SendWheel(qzWindow* window, int rotation, int delta, int linesPerAction) {
    qzMouseEvent event(qzEVT_MOUSEWHEEL);
    event.SetWheelRotation(rotation);
    event.SetWheelDelta(delta);
    event.SetLinesPerAction(linesPerAction);
    window->GetEventHandler()->ProcessEvent(event);
}

class ScrolledWindow : public FrameTest {
protected:
    Canvas* const canvas = new Canvas(frame);
};

TEST_F(ScrolledWindow, AfterAnyScrollingItEqualsAFullRepaint) {
    // The fixed seed gives the same numbers on each run, and the trace names the step that failed.
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM};
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        // In about one step of four a direction has its scrolling disabled, so the steps mix both
        // settings.
        canvas->EnableScrolling(below(4) != 0, below(4) != 0);
        // Scroll gets -1 to 118 across and -1 to 58 down: -1 leaves that direction alone, and
        // values past the end have to be clamped.
        if (const int action = below(4); action == 0)
            canvas->Scroll(below(120) - 1, below(60) - 1);
        else if (action == 1)
            canvas->SetSize(100 + below(300), 100 + below(250));
        else
            ::SendMessageA(canvas->GetHWND(), below(2) ? WM_HSCROLL : WM_VSCROLL, codes[below(6)],
                           0);

        const qzPoint start = canvas->GetViewStart();
        // The tile in the corner follows from the view start. At (7, 3) the corner is virtual
        // pixel (70, 60), which lies in column 70 / 25 = 2 and row 60 / 25 = 2.
        ASSERT_EQ(qzPoint(BarOf(canvas, SB_HORZ).position, BarOf(canvas, SB_VERT).position), start);
        ASSERT_EQ(WindowPixels(canvas).At(0, 0),
                  TileColour(start.x * 10 / kTile, start.y * 20 / kTile));
        ASSERT_TRUE(EqualsFullRepaint(canvas));
    }
}

TEST_F(ScrolledWindow, TheBarsFollowTheVirtualAndClientSizes) {
    // 1000 is clamped to 100 units less a page of 200 / 10 = 20, which is 80. Client point (1, 2)
    // is then virtual point (80 * 10 + 1, 7 * 20 + 2).
    canvas->Scroll(1000, 7);
    EXPECT_EQ(BarOf(canvas, SB_HORZ), (NativeBar{80, 20, 100}));
    EXPECT_EQ(BarOf(canvas, SB_VERT), (NativeBar{7, 10, 50}));
    EXPECT_EQ(canvas->CalcUnscrolledPosition(qzPoint(1, 2)), qzPoint(801, 142));

    // 305 pixels are 30.5 units and count as a page of 31, so the last valid start drops from 80
    // to 69 and the view moves back.
    canvas->SetClientSize(305, 200);
    EXPECT_EQ(BarOf(canvas, SB_HORZ), (NativeBar{69, 31, 100}));

    // A unit of 0 turns horizontal scrolling off, and 5 * 10 = 50 pixels fit into the height, so
    // the requested start of 3 falls back to 0 and no bar takes up space.
    canvas->SetScrollbars(0, 10, 0, 5, 3, 3);
    EXPECT_EQ(canvas->GetViewStart(), qzPoint(0, 0));
    EXPECT_EQ(canvas->GetClientSize(), canvas->GetSize());
}

TEST_F(ScrolledWindow, KeysMoveTheViewAndTellTheWindow) {
    struct Case {
        int key;
        bool control;
        qzPoint start;
    };
    // Each case starts where the one before it ended. A page key moves 8 units, fewer than the 10
    // in view, so some of the old content stays visible; from 7, page up stops at 0. End and Home
    // act on the horizontal position alone unless Control is down.
    const Case cases[] = {
        {VK_DOWN, false, {0, 1}},  {VK_RIGHT, false, {1, 1}}, {VK_NEXT, false, {1, 9}},
        {VK_UP, false, {1, 8}},    {VK_UP, false, {1, 7}},    {VK_PRIOR, false, {1, 0}},
        {VK_END, false, {80, 0}},  {VK_END, true, {80, 40}},  {VK_LEFT, false, {79, 40}},
        {VK_HOME, false, {0, 40}}, {VK_HOME, true, {0, 0}},
    };
    canvas->SetFocus();
    EventRecorder told(canvas, {qzEVT_SCROLLWIN_THUMBTRACK});
    for (const Case& each : cases) {
        each.control ? PressKey(each.key, {VK_CONTROL}) : PressKey(each.key);
        EXPECT_EQ(canvas->GetViewStart(), each.start) << each.key;
        EXPECT_EQ(told.Take().size(), 1u) << each.key;
    }
}

TEST_F(ScrolledWindow, TheWheelAddsUpPartialTurns) {
    struct Case {
        int rotation, delta, lines, start;
    };
    // Three turns of 40 make one of 120 and move up 3 lines, 20 to 17. Then -200 moves down 3 and
    // leaves -80, which the next -40 completes, now at 2 lines: 20 to 22. A delta of 0 moves
    // nothing. A line count of -1 means a page, and 240 moves by one page of 10, not two.
    const Case cases[] = {
        {40, 120, 3, 20},  {40, 120, 3, 20}, {40, 120, 3, 17},   {-200, 120, 3, 20},
        {-40, 120, 2, 22}, {120, 0, 3, 22},  {240, 120, -1, 12},
    };
    canvas->Scroll(0, 20);
    for (const Case& each : cases) {
        SendWheel(canvas, each.rotation, each.delta, each.lines);
        EXPECT_EQ(canvas->GetViewStart().y, each.start);
    }
}

TEST_F(ScrolledWindow, DraggingOutsideScrollsAndReportsClientPositions) {
    MoveMouse(canvas, qzPoint(50, 50));
    // The mouse is captured so that the move to y = 260, below the client height of 200, still
    // reaches the canvas.
    canvas->CaptureMouse();

    // Set up beforehand: on a slow machine the scrolling runs to its end within one wait.
    const EventRecorder motion(canvas, {qzEVT_MOTION});
    const qz::WindowWatch watch(canvas);
    // Skipping lets the scrolling go on. At the third line the canvas is destroyed inside its own
    // event, so the scrolling has to stop without touching it.
    const OnEvent<> destroy(canvas, qzEVT_SCROLLWIN_LINEDOWN, [&](qzEvent& event) {
        if (canvas->GetViewStart() == qzPoint(0, 3))
            canvas->Destroy();
        else
            event.Skip();
    });
    MoveMouse(canvas, qzPoint(50, 260));
    ASSERT_TRUE(WaitUntil([&] { return !watch; }));
    EXPECT_GT(motion.Count(), 3u);
    // The pointer stands still, so its client position must not drift as the view scrolls.
    EXPECT_EQ(motion.Last<qzMouseEvent>().GetPosition(), qzPoint(50, 260));
}

TEST_F(ScrolledWindow, ItsOwnHandlersComeFirstAndMayDestroyIt) {
    struct Custom : Canvas {
        explicit Custom(qzWindow* parent) : Canvas(parent) {
            Connect(qzEVT_PAINT, &Custom::OnOwnPaint);
            Connect(qzEVT_SCROLLWIN_PAGEDOWN, &Custom::OnIgnore);
            Connect(qzEVT_SCROLLWIN_LINEDOWN, &Custom::OnDie);
        }
        // Constructing the paint context validates the window. Without it Windows would keep
        // sending paint messages.
        void OnOwnPaint(qzPaintEvent&) { const qzPaintDC dc(this); }
        void OnIgnore(qzScrollWinEvent&) {}
        void OnDie(qzScrollWinEvent&) { Destroy(); }
    };
    // The canvas has to go first, as the frame is expected to have no children at the end.
    delete canvas;
    auto* custom = new Custom(frame);
    ::SendMessageA(custom->GetHWND(), WM_VSCROLL, SB_PAGEDOWN, 0);
    Settle();
    EXPECT_EQ(custom->drawings, 0);
    // OnIgnore does not skip the event, so the view must stay where it is.
    EXPECT_EQ(custom->GetViewStart().y, 0);

    // One turn stands for 3 lines, but the first already destroys the window, so the wheel code
    // must not go on to the others.
    SendWheel(custom, -120, 120, 3);
    EXPECT_EQ(frame->GetChildren().GetCount(), 0u);
}

TEST_F(ScrolledWindow, AHandlerThatRepaintsStillKeepsItsEventFromTheHelper) {
    struct Repainting : Canvas {
        explicit Repainting(qzWindow* parent) : Canvas(parent) {
            Connect(qzEVT_SCROLLWIN_PAGEDOWN, &Repainting::OnPage);
        }
        void OnPage(qzScrollWinEvent&) {
            // Update paints at once, inside the scroll event. That nested paint event must not
            // make the outer event look unhandled, which would scroll the view.
            Refresh();
            Update();
        }
    };
    delete canvas;
    auto* repainting = new Repainting(frame);
    ::SendMessageA(repainting->GetHWND(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(repainting->drawings, 0);
    EXPECT_EQ(repainting->GetViewStart().y, 0);
}

TEST_F(ScrolledWindow, AdjustingEndsEvenIfTheBarsNeverSettle) {
    struct Restless : qzScrolledWindow {
        using qzScrolledWindow::qzScrolledWindow;
        /// Needs a bar exactly when it has none, until it gives up.
        qzSize DoGetVirtualSize() const override {
            const bool hasBar = GetClientSize().width < GetSize().width;
            // Past 1000 questions the answer stays the same, so an adjustment without a limit of
            // its own fails the test instead of hanging it.
            return {10, ++questions > 1000 || hasBar ? 10 : 1000};
        }
        mutable int questions = 0;
    } restless(frame, qzID_ANY, qzPoint(300, 0), qzSize(100, 100));
    restless.SetScrollRate(0, 10);
    // More than 10 questions show that the size really went back and forth, and fewer than 1000
    // that the adjusting gave up by itself.
    EXPECT_GT(restless.questions, 10);
    EXPECT_LT(restless.questions, 1000);
}

TEST_F(ScrolledWindow, ATargetRectangleConfinesTheScrolling) {
    canvas->SetTargetRect(qzRect(0, 100, 200, 100));
    canvas->AdjustScrollbars();
    // The page is the height of the target rectangle, 100 / 20 = 5 units, not that of the client
    // area.
    EXPECT_EQ(BarOf(canvas, SB_VERT).page, 5);
    Settle();

    // Two units move the rectangle's content by 40 pixels, so y = 110 shows virtual row 150. Point
    // (0, 0) lies above the rectangle and keeps its tile.
    canvas->Scroll(-1, 2);
    const WindowPixels pixels(canvas);
    EXPECT_EQ(pixels.At(0, 0), TileColour(0, 0));
    EXPECT_EQ(pixels.At(0, 110), TileColour(0, 150 / kTile));
}

TEST_F(ScrolledWindow, AHelperLeavesTheWindowThatItWasBoundToBefore) {
    auto* first = new qzWindow(frame, qzID_ANY);
    auto* second = new qzWindow(frame, qzID_ANY);
    qzScrollHelper helper(first);
    helper.SetWindow(second);
    // A window with nothing pushed onto it is its own event handler, so the helper has left the
    // first and sits on the second.
    EXPECT_EQ(first->GetEventHandler(), first);
    EXPECT_NE(second->GetEventHandler(), second);
}

TEST_F(ScrolledWindow, ASizerLaysOutTheVirtualAreaAndNestedOnesGetTheirBars) {
    auto* outer = new qzScrolledWindow(frame, qzID_ANY, qzPoint(300, 0), qzSize(300, 200));
    auto* inner = new Canvas(outer);
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(inner, 0, qzSF_EXPAND);
    column->Add(0, 400);
    outer->SetSizer(column);
    outer->FitInside();

    // The bar that appears here resizes the inner window while the outer one is adjusting.
    outer->SetScrollRate(0, 10);
    EXPECT_EQ(inner->GetSize().width, outer->GetClientSize().width);
    EXPECT_EQ(BarOf(inner, SB_HORZ).page, (inner->GetClientSize().width + 5) / 10);

    outer->Scroll(-1, 5);
    // The new size lays the sizer out again, and that must keep the scroll offset of 5 * 10 = 50
    // pixels.
    outer->SetSize(280, 200);
    EXPECT_EQ(NativeRect(inner).y, -50);
}

TEST_F(ScrolledWindow, AnotherTargetMovesInPlaceOfTheWindow) {
    auto* target = new qzWindow(canvas, qzID_ANY, qzPoint(20, 20), qzSize(100, 100));
    auto* content = new qzWindow(target, qzID_ANY, qzPoint(30, 30), qzSize(10, 10));
    canvas->SetTargetWindow(target);
    canvas->SetScrollbars(5, 5, 60, 60);
    // The page comes from the target, 100 / 5 = 20, though the bar belongs to the canvas. One line
    // then moves the target's child from 30 to 25 and leaves the target itself in place.
    EXPECT_EQ(BarOf(canvas, SB_VERT), (NativeBar{0, 20, 60}));

    ::SendMessageA(canvas->GetHWND(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(NativeRect(target).y, 20);
    EXPECT_EQ(NativeRect(content).y, 25);
}

} // namespace
