/*
 * Paints the strip that names the current page: a gradient, an accent line along the bottom, then
 * the title and the summary. SetPage only stores the two strings and asks for a repaint; the
 * drawing is left to OnPaint.
 */
#include "banner.h"

namespace showcase {

namespace {

constexpr int kHeight = 72;
constexpr int kAccentHeight = 3;
constexpr int kBands = 64;

void FillRectangle(qzDC& dc, const qzRect& rect, const qzColour& colour) {
    // The pen draws the outline, so it needs the same colour as the brush or each band would show
    // a border.
    dc.SetPen(qzPen(colour));
    dc.SetBrush(qzBrush(colour));
    dc.DrawRectangle(rect);
}

/// From navy on the left to teal on the right.
void DrawGradient(qzDC& dc, const qzSize& size) {
    // Rounded up so that the bands reach the right edge: a width of 860 gives 14, and 64 * 14 =
    // 896.
    const int bandWidth = size.width / kBands + 1;
    for (int band = 0; band < kBands; ++band)
        FillRectangle(dc, qzRect(band * bandWidth, 0, bandWidth, size.height),
                      qzColour(22, 50 + band, 92 + band * 3 / 4));
}

} // namespace

QZ_EVENT_TABLE(Banner, qzWindow, qzOn(qzEVT_PAINT, &Banner::OnPaint),
               qzOn(qzEVT_ERASE_BACKGROUND, &Banner::OnEraseBackground))

Banner::Banner(qzWindow* parent) : qzWindow(parent, qzID_ANY, qzPoint(0, 0), qzSize(0, kHeight)) {}

void Banner::SetPage(const Page& page) {
    m_title = page.title;
    m_summary = page.summary;
    Refresh();
}

void Banner::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    const qzSize size = GetClientSize();
    DrawGradient(dc, size);
    FillRectangle(dc, qzRect(0, size.height - kAccentHeight, size.width, kAccentHeight),
                  qzColour(245, 166, 35));

    // Lets the gradient show between the letters.
    dc.SetBackgroundMode(qzTRANSPARENT);
    dc.SetFont(qzFont(16, qzSWISS, qzNORMAL, qzBOLD));
    dc.SetTextForeground(*qzWHITE);
    dc.DrawText(m_title, kMargin, 11);

    dc.SetFont(qzFont(9, qzSWISS, qzNORMAL, qzNORMAL));
    dc.SetTextForeground(qzColour(200, 222, 240));
    dc.DrawText(m_summary, kMargin, 42);
}

} // namespace showcase
