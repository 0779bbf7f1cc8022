/*
 * Paints what belongs to the splitter itself: the border, the sash between the panes, and the
 * inverted line that follows the pointer during a drag. OnPaint draws border then sash, and
 * SizeWindows does the same on a client DC, so the drawing relies on m_sashPosition, m_sashSize
 * and m_borderSize rather than on the paint event. The pens and face brush come from InitColours,
 * which has to run before the first drawing.
 */
#include <qz/generic/splitter_window.h>

#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include "generic/sash_drawing.h"

#include <algorithm>

// The pens and brush are snapshots of the system colours, so a later change of colours shows only
// after this has run again.
void qzSplitterWindow::InitColours() {
    const auto colour = qzSystemSettings::GetColour;
    m_lightShadowPen = qzPen(colour(qzSYS_COLOUR_3D_LIGHT));
    m_mediumShadowPen = qzPen(colour(qzSYS_COLOUR_BUTTON_SHADOW));
    m_darkShadowPen = qzPen(colour(qzSYS_COLOUR_3D_DARK_SHADOW));
    m_highlightPen = qzPen(colour(qzSYS_COLOUR_BUTTON_HIGHLIGHT));
    m_faceBrush = qzBrush(colour(qzSYS_COLOUR_BUTTON_FACE));
    m_facePen = qzPen(colour(qzSYS_COLOUR_BUTTON_FACE));
}

void qzSplitterWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    // The border goes first because the face of a vertical 3D sash spans the full client height
    // and has to cover the border where they cross.
    if (m_borderSize > 0)
        DrawBorders(dc);
    DrawSash(dc);
}

void qzSplitterWindow::DrawBorders(qzDC& dc) {
    // The 3D border wins when both flags are set, the same choice Create() makes for m_borderSize.
    if (HasFlag(qzSPLITTER_3D_BORDER))
        Draw3DBorder(dc);
    else if (HasFlag(qzSPLITTER_BORDER))
        qz::DrawPlainBorder(dc, GetClientSize());
    qz::DeselectTools(dc);
}

void qzSplitterWindow::Draw3DBorder(qzDC& dc) const {
    const auto [width, height] = GetClientSize();
    // With a border of 2 in a 200 by 100 client, outer is 0, inner 1, right 198 and bottom 98, so
    // the far lines fall on column 199 and row 99.
    const int outer = m_borderSize - 2;
    const int inner = m_borderSize - 1;
    const int right = width - m_borderSize;
    const int bottom = height - m_borderSize;

    dc.SetPen(m_facePen);
    dc.SetBrush(m_faceBrush);
    dc.DrawRectangle(1, 1, width - 1, outer);
    dc.DrawRectangle(1, outer, outer, height - 1);
    dc.DrawRectangle(right + 2, outer, width - 1, height - 1);
    dc.DrawRectangle(outer, bottom + 2, right + 2, height - 1);

    // Dark lines at the top and left with bright ones at the bottom and right make the panes look
    // sunken.
    dc.SetPen(m_mediumShadowPen);
    dc.DrawLine(outer, outer, right + 1, outer);
    dc.DrawLine(outer, outer, outer, bottom + 1);
    dc.SetPen(m_darkShadowPen);
    dc.DrawLine(inner, inner, right, inner);
    dc.DrawLine(inner, inner, inner, bottom);
    dc.SetPen(m_highlightPen);
    dc.DrawLine(outer, bottom + 1, right + 1, bottom + 1);
    dc.DrawLine(right + 1, outer, right + 1, bottom + 2);
    dc.SetPen(m_lightShadowPen);
    dc.DrawLine(right, inner, right, bottom);
    dc.DrawLine(inner, bottom, right + 1, bottom);
}

void qzSplitterWindow::DrawSash(qzDC& dc) {
    // A position of 0 stands for no sash; SashHitTest() applies the same rule, so a sash that
    // isn't drawn can't be grabbed either.
    if (m_sashPosition == 0 || !IsSplit() || HasFlag(qzSPLITTER_NO_SASH))
        return;

    if (HasFlag(qzSPLITTER_3D_SASH)) {
        // The pen and brush set here serve the first rectangle of the two 3D routines, which
        // switch to a transparent brush after it.
        dc.SetPen(m_facePen);
        dc.SetBrush(HasFlag(qzSPLITTER_LIGHT_SASH) ? *qzWHITE_BRUSH : m_faceBrush);
        if (IsVertical())
            DrawVertical3DSash(dc);
        else
            DrawHorizontal3DSash(dc);
    } else {
        DrawPlainSash(dc);
    }
    qz::DeselectTools(dc);
}

void qzSplitterWindow::DrawPlainSash(qzDC& dc) const {
    const qzSize client = GetClientSize();
    // A 3D border keeps the strip inside it: with a border of 2 and a height of 100, the strip
    // starts at 2 and is 96 long. Without that flag it starts at the client edge.
    const int start = HasFlag(qzSPLITTER_3D_BORDER) ? m_borderSize : 0;
    const int length = (IsVertical() ? client.height : client.width) - start - m_borderSize;

    dc.SetPen(*qzTRANSPARENT_PEN);
    dc.SetBrush(m_faceBrush);
    if (IsVertical())
        dc.DrawRectangle(m_sashPosition, start, m_sashSize, length);
    else
        dc.DrawRectangle(start, m_sashPosition, length, m_sashSize);
}

void qzSplitterWindow::DrawVertical3DSash(qzDC& dc) const {
    const bool light = HasFlag(qzSPLITTER_LIGHT_SASH);
    const int height = GetClientSize().height;
    // A sash of 7 at position 100 has its bevel lines on columns 100, 101, 105 and 106, and the
    // face fills 102 to 104.
    const int left = m_sashPosition;
    const int right = m_sashPosition + m_sashSize - 1;
    const int top = m_borderSize;
    const int bottom = height - m_borderSize;
    const int overlap = m_borderSize != 0 ? 1 : 0;

    dc.DrawRectangle(left + 2, 0, m_sashSize - 4, height);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.SetPen(m_lightShadowPen);
    dc.DrawLine(left, top - overlap, left, bottom);
    dc.SetPen(m_highlightPen);
    dc.DrawLine(left + 1, top - 2, left + 1, bottom + 2);
    // A light sash uses the two bright pens on its far side too, so it looks flat instead of
    // raised.
    dc.SetPen(light ? m_highlightPen : m_mediumShadowPen);
    dc.DrawLine(right - 1, top - overlap, right - 1, bottom + overlap);
    dc.SetPen(light ? m_lightShadowPen : m_darkShadowPen);
    dc.DrawLine(right, top, right, bottom);

    // A full sash also gets its two ends closed, bright at the top and dark at the bottom.
    if (HasFlag(qzSPLITTER_FULL_SASH)) {
        dc.SetPen(m_highlightPen);
        dc.DrawLine(left + 1, top, right, top);
        dc.SetPen(m_darkShadowPen);
        dc.DrawLine(left + 1, bottom - 1, right, bottom - 1);
    }
}

void qzSplitterWindow::DrawHorizontal3DSash(qzDC& dc) const {
    const bool light = HasFlag(qzSPLITTER_LIGHT_SASH);
    const int left = m_borderSize;
    const int right = GetClientSize().width - m_borderSize;
    // The same bevel turned by a quarter: a sash of 7 at position 50 has lines on rows 50, 51, 55
    // and 56.
    const int top = m_sashPosition;
    const int bottom = m_sashPosition + m_sashSize - 1;

    dc.DrawRectangle(left - 2, top + 2, right + 2, m_sashSize - 4);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.SetPen(m_lightShadowPen);
    dc.DrawLine(left - 1, top, right, top);
    dc.SetPen(m_highlightPen);
    dc.DrawLine(left - 2, top + 1, right + 1, top + 1);
    dc.SetPen(light ? m_highlightPen : m_mediumShadowPen);
    dc.DrawLine(left - 1, bottom - 1, right + 1, bottom - 1);
    dc.SetPen(light ? m_lightShadowPen : m_darkShadowPen);
    dc.DrawLine(left, bottom, right, bottom);

    if (HasFlag(qzSPLITTER_FULL_SASH)) {
        dc.SetPen(m_highlightPen);
        dc.DrawLine(left, top, left, bottom + 1);
        dc.SetPen(m_darkShadowPen);
        dc.DrawLine(right - 1, top + 1, right - 1, bottom);
    }
}

void qzSplitterWindow::DrawSashTracker(int x, int y) {
    // Drawing twice at one point restores the screen, so the drag code has to pair its calls,
    // erasing at the very point it last drew. The clamp keeps the line in the window when the
    // captured pointer leaves it.
    qz::InvertTracker(*this, IsVertical() ? qzVERTICAL : qzHORIZONTAL,
                      std::clamp(IsVertical() ? x : y, 0, GetWindowSize()));
}
