#include "generic/sash_drawing.h"

#include <qz/graphics/window_dc.h>
#include <qz/windowing/window.h>

namespace qz {

void InvertTracker(const qzWindow& window, int orientation, int position) {
    constexpr int kThickness = 2;
    constexpr int kInset = 2;

    const qzSize client = window.GetClientSize();
    const bool vertical = orientation == qzVERTICAL;
    const qzPoint from = vertical ? qzPoint(position, kInset) : qzPoint(kInset, position);
    const qzPoint to = vertical ? qzPoint(position, client.height - kInset)
                                : qzPoint(client.width - kInset, position);

    qzScreenDC dc;
    dc.SetLogicalFunction(qzINVERT);
    dc.SetPen(qzPen(*qzBLACK, kThickness));
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.DrawLine(window.ClientToScreen(from), window.ClientToScreen(to));
    dc.SetLogicalFunction(qzCOPY);
    DeselectTools(dc);
}

void DrawPlainBorder(qzDC& dc, const qzSize& client) {
    dc.SetPen(*qzBLACK_PEN);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, client.width - 1, client.height - 1);
}

void DeselectTools(qzDC& dc) {
    dc.SetPen(qzNullPen);
    dc.SetBrush(qzNullBrush);
}

} // namespace qz
