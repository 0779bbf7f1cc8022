#pragma once

#include <qz/graphics/dc.h>

namespace qz {

// Windows takes about as long to select a font as to draw a short text, and the cells and labels of
// a grid mostly share their tools; so a tool that the context holds already is not selected again.

inline void UseFont(qzDC& dc, const qzFont& font) {
    if (!(dc.GetFont() == font))
        dc.SetFont(font);
}

inline void UsePen(qzDC& dc, const qzPen& pen) {
    if (!(dc.GetPen() == pen))
        dc.SetPen(pen);
}

/// A patterned brush is always selected, since that also anchors its pattern.
inline void UseBrush(qzDC& dc, const qzBrush& brush) {
    const qzBitmap* stipple = brush.GetStipple();
    if (!(dc.GetBrush() == brush) || (stipple && stipple->Ok()))
        dc.SetBrush(brush);
}

} // namespace qz
