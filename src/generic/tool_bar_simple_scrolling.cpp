/*
 * Scrolls the tool bar by whole units, keeping a separate position, unit size and page size for
 * each axis. Events from the window's own bars are translated by OnScrollBar and join those of
 * scroll bar controls in OnScroll, where CalcScrollInc works out a limited step. The resulting
 * position times the unit size is the pixel offset that PrepareDC applies to drawing and that
 * mouse handling adds back. SetScrollbars sets the axes up, and AdjustScrollbars must run whenever
 * the client size changes, as page sizes depend on it.
 */
#include <qz/generic/tool_bar_simple.h>

#include <qz/graphics/dc.h>

#include "windowing/window_private.h"

#include <algorithm>

namespace {

/// To the nearest whole unit.
int ToUnits(double pixels, int pixelsPerUnit) {
    // With 10 pixels to a unit, 94 pixels give 9 and 95 give 10. Negative input is cut towards
    // zero instead, but both callers raise such results to their own minimum.
    return static_cast<int>(pixels / pixelsPerUnit + 0.5);
}

/// The type that a scroll bar control sends for what one of the window's own bars has reported.
qzEventType ToControlEventType(qzEventType type) {
    if (type == qzEVT_SCROLLWIN_TOP)
        return qzEVT_SCROLL_TOP;
    if (type == qzEVT_SCROLLWIN_BOTTOM)
        return qzEVT_SCROLL_BOTTOM;
    if (type == qzEVT_SCROLLWIN_LINEUP)
        return qzEVT_SCROLL_LINEUP;
    if (type == qzEVT_SCROLLWIN_LINEDOWN)
        return qzEVT_SCROLL_LINEDOWN;
    if (type == qzEVT_SCROLLWIN_PAGEUP)
        return qzEVT_SCROLL_PAGEUP;
    if (type == qzEVT_SCROLLWIN_PAGEDOWN)
        return qzEVT_SCROLL_PAGEDOWN;
    // Dragging and releasing the thumb both end up here, which loses nothing because CalcScrollInc
    // treats the two alike.
    return qzEVT_SCROLL_THUMBTRACK;
}

} // namespace

const qzToolBarSimple::Axis& qzToolBarSimple::GetAxis(int orientation) const {
    // Anything other than qzHORIZONTAL selects the vertical axis.
    return orientation == qzHORIZONTAL ? m_horizontal : m_vertical;
}

qzToolBarSimple::Axis& qzToolBarSimple::GetAxis(int orientation) {
    return orientation == qzHORIZONTAL ? m_horizontal : m_vertical;
}

int qzToolBarSimple::GetClientExtent(const Axis& axis) const {
    return axis.orientation == qzHORIZONTAL ? GetClientSize().width : GetClientSize().height;
}

qzPoint qzToolBarSimple::GetScrollOffset() const {
    return qzPoint(m_horizontal.position * m_horizontal.pixelsPerUnit,
                   m_vertical.position * m_vertical.pixelsPerUnit);
}

void qzToolBarSimple::PrepareDC(qzDC& dc) {
    const qzPoint offset = GetScrollOffset();
    // The origin moves against the scrolling: at position 3 with 10 pixels to a unit it is -30, so
    // a tool at x = 30 appears at the left edge.
    dc.SetDeviceOrigin(-offset.x, -offset.y);
}

void qzToolBarSimple::SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int unitsX, int unitsY,
                                    int x, int y) {
    SetUpAxis(m_horizontal, pixelsPerUnitX, unitsX, x);
    SetUpAxis(m_vertical, pixelsPerUnitY, unitsY, y);
    AdjustScrollbars();
    Refresh();
}

void qzToolBarSimple::SetUpAxis(Axis& axis, int pixelsPerUnit, int units, int position) {
    axis.pixelsPerUnit = pixelsPerUnit;
    axis.units = units;
    // Scrolls is asked only after the new unit values are stored. An axis that doesn't scroll goes
    // back to position 0 and has its bar set to an empty range, since AdjustScrollbars passes it
    // over.
    axis.position = axis.Scrolls() ? position : 0;
    if (axis.Scrolls())
        SetScrollPos(axis.orientation, position);
    else
        SetScrollbar(axis.orientation, 0, 0, 0, false);
}

void qzToolBarSimple::AdjustScrollbars() {
    for (Axis* axis : {&m_horizontal, &m_vertical}) {
        if (!axis->Scrolls())
            continue;
        axis->position = std::min(axis->position, axis->units);
        // A page is what the client area shows, at least one unit, so paging still moves in a tiny
        // window.
        axis->pageSize = std::max(ToUnits(GetClientExtent(*axis), axis->pixelsPerUnit), 1);
        SetScrollbar(axis->orientation, axis->position, axis->pageSize, axis->units);
    }
}

void qzToolBarSimple::OnSize(qzSizeEvent&) {
    if (GetAutoLayout())
        Layout();
    AdjustScrollbars();
}

// Returns the units to move by, already limited to what can be scrolled, or 0. With 50 units of 10
// pixels and a client area of 200, 300 pixels are hidden, so the last position is 30; paging down
// by 20 from 28 aims at 48, stops at 30 and returns 2.
int qzToolBarSimple::CalcScrollInc(qzScrollEvent& event) const {
    const Axis& axis = GetAxis(event.GetOrientation());
    if (!axis.Scrolls())
        return 0;

    const qzEventType type = event.GetEventType();
    // An event type that matches no branch keeps this target, though the limits below still apply
    // to it.
    int target = axis.position;
    if (type == qzEVT_SCROLL_TOP)
        target = 0;
    else if (type == qzEVT_SCROLL_BOTTOM)
        target = axis.units;
    else if (type == qzEVT_SCROLL_LINEUP || type == qzEVT_SCROLL_LINEDOWN)
        target += type == qzEVT_SCROLL_LINEUP ? -1 : 1;
    else if (type == qzEVT_SCROLL_PAGEUP || type == qzEVT_SCROLL_PAGEDOWN)
        target += type == qzEVT_SCROLL_PAGEUP ? -axis.pageSize : axis.pageSize;
    else if (type == qzEVT_SCROLL_THUMBTRACK || type == qzEVT_SCROLL_THUMBRELEASE)
        target = event.GetPosition();

    // Computed as double, so a large product can't overflow an int. It is negative when everything
    // fits, and the limit then becomes 0.
    const double hidden =
        static_cast<double>(axis.units) * axis.pixelsPerUnit - GetClientExtent(axis);
    return std::clamp(target, 0, std::max(ToUnits(hidden, axis.pixelsPerUnit), 0)) - axis.position;
}

void qzToolBarSimple::OnScroll(qzScrollEvent& event) {
    const int increment = CalcScrollInc(event);
    if (increment == 0)
        return;

    Axis& axis = GetAxis(event.GetOrientation());
    const qzPoint before = GetScrollOffset();
    axis.position += increment;
    SetScrollPos(axis.orientation, axis.position);
    // The contents move opposite to the position: going from 0 to 20 pixels gives a shift of -20.
    // The other axis contributes 0.
    const qzPoint shift = before - GetScrollOffset();
    if (axis.movesPixels)
        ScrollWindow(shift.x, shift.y);
    else
        Refresh();
}

void qzToolBarSimple::OnScrollBar(qzScrollWinEvent& event) {
    qzScrollEvent scroll(ToControlEventType(event.GetEventType()), GetId(), event.GetPosition(),
                         event.GetOrientation());
    OnScroll(scroll);
}

void qzToolBarSimple::Scroll(int x, int y) {
    for (const auto& [axis, position] : {std::pair(&m_horizontal, x), std::pair(&m_vertical, y)}) {
        // A negative value leaves that axis alone, so a caller can scroll just one of them.
        if (position < 0 || position == axis->position)
            continue;
        axis->position = position;
        SetScrollPos(axis->orientation, position);
        Refresh();
    }
}

void qzToolBarSimple::GetScrollPixelsPerUnit(int* x, int* y) const {
    qz::Store(x, m_horizontal.pixelsPerUnit);
    qz::Store(y, m_vertical.pixelsPerUnit);
}

void qzToolBarSimple::ViewStart(int* x, int* y) const {
    qz::Store(x, m_horizontal.position);
    qz::Store(y, m_vertical.position);
}

void qzToolBarSimple::GetVirtualSize(int* width, int* height) const {
    qz::Store(width, m_horizontal.pixelsPerUnit * m_horizontal.units);
    qz::Store(height, m_vertical.pixelsPerUnit * m_vertical.units);
}

int qzToolBarSimple::GetScrollPageSize(int orientation) const {
    return GetAxis(orientation).pageSize;
}

void qzToolBarSimple::SetScrollPageSize(int orientation, int size) {
    // Lasts until AdjustScrollbars next computes the page of a scrolling axis from the client
    // size.
    GetAxis(orientation).pageSize = size;
}

// Chooses how OnScroll updates the window, by moving the existing pixels or by a full repaint.
// False doesn't stop the axis from scrolling.
void qzToolBarSimple::EnableScrolling(bool x, bool y) {
    m_horizontal.movesPixels = x;
    m_vertical.movesPixels = y;
}
