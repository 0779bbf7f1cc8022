/*
 * Paints into real windows and reads pixels back to check client, window, screen, paint and
 * buffered contexts. Most tests hand their drawing to Paint, which forces a synchronous paint
 * event, so the result can be examined as soon as the call returns. Cases with several paint
 * contexts check when a native handle is shared, when a paint cycle ends and that mapping and
 * clipping do not leak. The buffered cases draw the same scene directly and through a buffer and
 * demand identical windows.
 */
#include "support/surface.h"

#include <qz/graphics/buffered_dc.h>
#include <qz/graphics/display.h>
#include <qz/windowing/scrolled_window.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace qz::test;

// A window whose next paint event runs the given work in place of its own painting.
template <class Base>
class PaintedBy : public Base {
public:
    using Base::Base;

    // The painter may capture locals by reference, because RDW_UPDATENOW delivers the paint event
    // before RedrawWindow returns. The handler is connected once, however often this runs.
    void Paint(std::function<void()> painter) {
        if (!m_hooked)
            this->Connect(qzEVT_PAINT, &PaintedBy::OnPaint);
        m_hooked = true;
        m_painter = std::move(painter);
        ::RedrawWindow(this->GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_FALSE(m_painter) << "no paint event came";
    }

private:
    void OnPaint(qzPaintEvent& event) {
        // Emptying the member before the call makes the work run once; a later paint event finds
        // nothing and goes on to the window's own painting. Paint also relies on this to tell that
        // the event came.
        if (m_painter)
            std::exchange(m_painter, nullptr)();
        else
            event.Skip();
    }

    std::function<void()> m_painter;
    bool m_hooked = false;
};

class Canvas : public PaintedBy<qzWindow> {
public:
    // The sunken border takes 2 pixels on each side, leaving a client area of 76 by 56.
    Canvas(qzWindow* parent, int x) : PaintedBy(parent, -1, {x, 0}, {80, 60}, qzSUNKEN_BORDER) {}

    COLORREF At(int x, int y) const {
        const HDC dc = ::GetDC(GetHWND());
        const COLORREF pixel = ::GetPixel(dc, x, y);
        ::ReleaseDC(GetHWND(), dc);
        return pixel;
    }

    /// As a scrolled window prepares its contexts.
    void PrepareDC(qzDC& dc) override {
        dc.SetDeviceOrigin(origin.x, origin.y);
        dc.SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
        dc.SetAxisOrientation(true, upward);
    }

    qzPoint origin{10, 5};
    qzPoint logicalOrigin;
    bool upward = false;
};

class WindowDC : public FrameTest {
protected:
    Canvas* left = new Canvas(frame, 0);
    Canvas* right = new Canvas(frame, 100);
};

TEST_F(WindowDC, EachKindCoversItsArea) {
    left->SetBackgroundColour(*qzBLUE);
    qzClientDC client(left);
    EXPECT_EQ(client.GetSize(), qzSize(76, 56));
    client.Clear();
    EXPECT_EQ(left->At(75, 55), kBlue);

    qzWindowDC whole(left);
    EXPECT_EQ(whole.GetSize(), qzSize(80, 60));
    whole.SetPen(*qzRED_PEN);
    // Window coordinates count from the outer corner of the border, so (2, 2) is client pixel (0,
    // 0).
    whole.DrawPoint(2, 2);
    EXPECT_EQ(left->At(0, 0), kRed);
    whole.SetBackground(*qzGREEN_BRUSH);
    whole.Clear();
    EXPECT_EQ(::GetPixel(whole.GetHDC(), 79, 59), ::GetPixel(whole.GetHDC(), 0, 0));
    EXPECT_EQ(left->At(75, 55), ::GetPixel(whole.GetHDC(), 0, 0));

    const qzScreenDC screen;
    EXPECT_EQ(screen.GetSize(), qzGetDisplaySize());
    EXPECT_EQ(screen.GetSizeMM(), qzGetDisplaySizeMM());
}

TEST_F(WindowDC, PaintContextsOfOneWindowShareACycle) {
    left->Paint([&] {
        auto first = std::make_unique<qzPaintDC>(left);
        qzPaintDC second(left);
        EXPECT_EQ(second.GetHDC(), first->GetHDC());
        // The context opened first goes away first, so the shared handle must last until the
        // remaining one is gone, not just as long as its creator.
        first.reset();
        EXPECT_EQ(qzPaintDC::FindDCInCache(left), second.GetHDC());
        second.SetBackground(*qzRED_BRUSH);
        second.Clear();
    });
    EXPECT_EQ(left->At(5, 5), kRed);
    EXPECT_EQ(qzPaintDC::FindDCInCache(left), nullptr);
}

TEST_F(WindowDC, AnInnerPaintContextKeepsItsMappingToItself) {
    left->SetBackgroundColour(*qzWHITE);
    qzClientDC(left).Clear();
    left->Paint([&] {
        qzPaintDC outer(left);
        outer.SetUserScale(2, 2);
        {
            qzPaintDC inner(left);
            inner.SetPen(*qzRED_PEN);
            inner.DrawPoint(3, 3);
            // Were this origin and the 1 by 1 clip to reach outer, its point would move or vanish.
            // Outer keeps its scale of 2, so (4, 4) lands on pixel (8, 8), while the unscaled
            // inner context hits (3, 3).
            inner.SetDeviceOrigin(20, 20);
            inner.SetClippingRegion(0, 0, 1, 1);
        }
        outer.SetPen(qzPen(*qzBLUE));
        outer.DrawPoint(4, 4);
    });
    EXPECT_EQ(left->At(3, 3), kRed);
    EXPECT_EQ(left->At(8, 8), kBlue);
}

// Windows hands the erase handler the context that the paint handler gets next.
class Erased : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    explicit Erased(qzWindow* parent) : qzWindow(parent, -1, {0, 100}, {80, 60}) {}

    // Both must be set before the window gets an erase or paint event, as the handlers call them
    // unchecked and an empty std::function throws.
    std::function<void(qzDC&)> eraser;
    std::function<void(qzDC&)> painter;

private:
    void OnErase(qzEraseEvent& event) { eraser(*event.GetDC()); }
    void OnPaint(qzPaintEvent&) {
        qzPaintDC dc(this);
        painter(dc);
    }
};

QZ_EVENT_TABLE(Erased, qzWindow, qzOn(qzEVT_ERASE_BACKGROUND, &Erased::OnErase),
               qzOn(qzEVT_PAINT, &Erased::OnPaint))

TEST_F(WindowDC, AnEraseHandlerLeavesNoScaleOrClippingToThePainting) {
    auto* window = new Erased(frame);
    window->eraser = [](qzDC& dc) {
        dc.SetBackground(*qzWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(2, 2);
        dc.SetLogicalOrigin(-3, 0);
        dc.SetClippingRegion(0, 0, 5, 5);
        dc.SetLogicalFunction(qzXOR);
    };
    // Drawn unscaled and unclipped, the square covers pixels 20 to 29. A leftover scale of 2 would
    // start it beyond 40, and leftover clipping would hide it.
    window->painter = [](qzDC& dc) {
        dc.SetPen(*qzTRANSPARENT_PEN);
        dc.SetBrush(*qzBLUE_BRUSH);
        dc.DrawRectangle(20, 20, 10, 10);
    };
    ::RedrawWindow(window->GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const HDC screen = ::GetDC(window->GetHWND());
    EXPECT_EQ(::GetPixel(screen, 20, 20), kBlue);
    EXPECT_EQ(::GetPixel(screen, 29, 29), kBlue);
    EXPECT_EQ(::GetPixel(screen, 30, 30), kWhite);
    EXPECT_EQ(::GetPixel(screen, 19, 19), kWhite);
    ::ReleaseDC(window->GetHWND(), screen);
}

TEST_F(WindowDC, CyclesOfTwoWindowsEndSeparately) {
    std::unique_ptr<qzPaintDC> inner;
    left->Paint([&] {
        const qzPaintDC outer(left);
        ::InvalidateRect(right->GetHWND(), nullptr, FALSE);
        // The invalidation gives right an area to paint. Held outside the lambda, inner outlives
        // outer, so left's cycle ends while right's is still open.
        inner = std::make_unique<qzPaintDC>(right);
        EXPECT_NE(inner->GetHDC(), outer.GetHDC());
    });
    EXPECT_EQ(::WindowFromDC(inner->GetHDC()), right->GetHWND());
    inner->SetBackground(*qzBLUE_BRUSH);
    inner->Clear();
    inner.reset();
    EXPECT_EQ(right->At(5, 5), kBlue);
    EXPECT_EQ(qzPaintDC::FindDCInCache(right), nullptr);
}

TEST_F(WindowDC, MayOutliveItsWindow) {
    const qzClientDC client(right);
    const qzPaintDC paint(right);
    // Both contexts are destroyed after their window, at the closing brace, and have to cope with
    // its absence.
    delete right;
}

/// Scrolled and zoomed as a user leaves it: its PrepareDC moves a context's origin by the scroll
/// position each time it runs.
class View : public PaintedBy<qzScrolledWindow> {
public:
    // Starting at 70 keeps the views below the canvases, which end at 60. One pixel per scroll
    // unit makes scroll positions plain pixels.
    View(qzWindow* parent, int x) : PaintedBy(parent, -1, {x, 70}, {120, 100}, qzNO_BORDER) {
        SetScrollbars(1, 1, kVirtual, kVirtual);
    }

    static constexpr int kVirtual = 400;
};

// The rectangles are spread out so that some red stays in view at the scroll positions used:
// scrolled by (50, 50) at scale 1, the first is out of view and the second shows at (10, 5).
void DrawScene(qzDC& dc) {
    dc.SetBackground(*qzBLUE_BRUSH);
    dc.Clear();
    dc.SetPen(*qzTRANSPARENT_PEN);
    dc.SetBrush(*qzRED_BRUSH);
    dc.DrawRectangle(0, 0, 12, 8);
    dc.DrawRectangle(60, 55, 25, 15);
    dc.DrawRectangle(150, 120, 10, 10);
}

TEST_F(WindowDC, BufferedPaintingLeavesThePixelsThatDirectPaintingWould) {
    View* direct = new View(frame, 0);
    View* buffered = new View(frame, 140);
    struct Case {
        const char* name;
        std::function<void(View*)> paint;
    };
    const Case cases[] = {
        {"prepared as a paint context",
         [](View* view) {
             qzBufferedPaintDC dc(view);
             view->PrepareDC(dc);
             DrawScene(dc);
         }},
        {"in a buffer bigger than the window, prepared",
         [](View* view) {
             qzBufferedPaintDC dc(view, qzBitmap(300, 250));
             view->PrepareDC(dc);
             DrawScene(dc);
         }},
        {"in a buffer of the whole scrolled area, in its own units",
         [](View* view) {
             // PrepareDC is not called on this context, so the buffered context itself has to
             // account for scroll position and scale when its buffer reaches the window.
             qzBufferedPaintDC dc(view, qzBitmap(View::kVirtual, View::kVirtual));
             DrawScene(dc);
         }},
    };
    struct Mapping {
        qzPoint scrolled;
        double scale;
    };
    for (const Case& test : cases) {
        for (const Mapping& mapping :
             {Mapping{{0, 0}, 1}, Mapping{{50, 50}, 1}, Mapping{{0, 0}, 2}, Mapping{{70, 60}, 2}}) {
            SCOPED_TRACE(std::string(test.name) + ", scrolled " +
                         std::to_string(mapping.scrolled.x) + ", scale " +
                         std::to_string(mapping.scale));
            for (View* view : {direct, buffered}) {
                view->SetScale(mapping.scale, mapping.scale);
                view->Scroll(mapping.scrolled.x, mapping.scrolled.y);
            }
            direct->Paint([&] {
                qzPaintDC dc(direct);
                direct->PrepareDC(dc);
                DrawScene(dc);
            });
            buffered->Paint([&] { test.paint(buffered); });
            const WindowPixels want(direct), got(buffered);
            // Guards against two blank windows comparing equal.
            EXPECT_GT(want.Count(kRed), 0);
            EXPECT_GT(want.Count(kBlue), 0);
            EXPECT_EQ(got.BoundsOf(kRed), want.BoundsOf(kRed));
            EXPECT_TRUE(got == want);
        }
    }
}

TEST_F(WindowDC, BufferedPaintingFollowsALogicalOriginAndAxesThatGoUp) {
    // With y growing upward, logical (0, 0) lands at x = 0 + 20 = 20 and y = 50 - 10 = 40, inside
    // the 76 by 56 client area.
    for (Canvas* canvas : {left, right}) {
        canvas->origin = {0, 50};
        canvas->logicalOrigin = {-20, -10};
        canvas->upward = true;
    }
    const auto draw = [](qzDC& dc) {
        dc.SetBackground(*qzBLUE_BRUSH);
        dc.Clear();
        dc.SetPen(*qzTRANSPARENT_PEN);
        dc.SetBrush(*qzRED_BRUSH);
        dc.DrawRectangle(0, 0, 12, 8);
    };
    left->Paint([&] {
        qzPaintDC dc(left);
        left->PrepareDC(dc);
        draw(dc);
    });
    right->Paint([&] {
        qzBufferedPaintDC dc(right);
        right->PrepareDC(dc);
        draw(dc);
    });
    const WindowPixels want(left), got(right);
    EXPECT_GT(want.Count(kRed), 0);
    EXPECT_EQ(got.BoundsOf(kRed), want.BoundsOf(kRed));
    EXPECT_TRUE(got == want);
}

} // namespace
