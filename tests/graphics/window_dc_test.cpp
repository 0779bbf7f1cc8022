#include "support/surface.h"

#include <qz/graphics/buffered_dc.h>
#include <qz/graphics/display.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace qz::test;

class Canvas : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    Canvas(qzWindow* parent, int x) : qzWindow(parent, -1, {x, 0}, {80, 60}, qzSUNKEN_BORDER) {}

    void Paint(std::function<void()> painter) {
        m_painter = std::move(painter);
        ::RedrawWindow(GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_FALSE(m_painter) << "no paint event came";
    }

    COLORREF At(int x, int y) const {
        const HDC dc = ::GetDC(GetHWND());
        const COLORREF pixel = ::GetPixel(dc, x, y);
        ::ReleaseDC(GetHWND(), dc);
        return pixel;
    }

    void PrepareDC(qzDC& dc) override { dc.SetDeviceOrigin(10, 5); }

private:
    void OnPaint(qzPaintEvent& event) {
        if (m_painter)
            std::exchange(m_painter, nullptr)();
        else
            event.Skip();
    }

    std::function<void()> m_painter;
};

QZ_EVENT_TABLE(Canvas, qzWindow, qzOn(qzEVT_PAINT, &Canvas::OnPaint))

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
    whole.DrawPoint(2, 2);
    EXPECT_EQ(left->At(0, 0), kRed);

    const qzScreenDC screen;
    EXPECT_EQ(screen.GetSize(), qzGetDisplaySize());
    EXPECT_EQ(screen.GetSizeMM(), qzGetDisplaySizeMM());
}

TEST_F(WindowDC, PaintContextsOfOneWindowShareACycle) {
    left->Paint([&] {
        auto first = std::make_unique<qzPaintDC>(left);
        qzPaintDC second(left);
        EXPECT_EQ(second.GetHDC(), first->GetHDC());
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
    delete right;
}

TEST_F(WindowDC, BufferedPaintingArrivesAtThePreparedOrigin) {
    left->SetBackgroundColour(*qzBLUE);
    qzClientDC(left).Clear();
    left->Paint([&] {
        qzBufferedPaintDC dc(left);
        EXPECT_EQ(dc.GetSize(), left->GetClientSize());
        dc.SetBackground(*qzRED_BRUSH);
        dc.Clear();
        EXPECT_EQ(left->At(10, 5), kBlue);
    });
    EXPECT_EQ(left->At(10, 5), kRed);
    EXPECT_EQ(left->At(9, 5), kBlue);
}

} // namespace
