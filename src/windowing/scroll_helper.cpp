/*
 * Keeps a scroll position for each axis in whole scroll units and turns it into scroll bar
 * settings, moved pixels and coordinate offsets. One window carries the bars, and the contents may
 * be in that window or in a separate target. Changes of range go through AdjustScrollbars, which
 * settles both bars before it moves or repaints the contents, while Scroll moves to a position
 * directly. Window calls can run handlers that destroy the window, so several methods check a
 * watch before they go on with their members.
 */
#include <qz/windowing/scrolled_window.h>

#include <qz/graphics/dc.h>

#include "windowing/scroll_helper_input.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <utility>

namespace {

// Given to Scroll as a start, this leaves the axis where it is, so a computed start that comes out
// as -1 does not mean "go to the beginning".
constexpr int kKeepPosition = -1;

// Adding one half before the cast truncates rounds to the nearest unit: 105 / 10 gives 11 and 104
// / 10 gives 10. Callers rule out a zero divisor first.
int RoundedQuotient(int dividend, int divisor) {
    return static_cast<int>(static_cast<double>(dividend) / divisor + 0.5);
}

} // namespace

qzScrollHelper::qzScrollHelper(qzWindow* window) {
    SetWindow(window);
}

// The timer and the event handler both hold plain pointers to this helper, so neither may outlive
// it.
qzScrollHelper::~qzScrollHelper() {
    StopAutoScrolling();
    DeleteEvtHandler();
}

// A null window is ignored, which lets the constructor take one and leave the helper unattached
// until a later call.
void qzScrollHelper::SetWindow(qzWindow* window) {
    if (!window)
        return;

    DeleteEvtHandler(); // from the window that it was pushed on
    m_scrollBarWindow = window;
    DoSetTargetWindow(window);
}

void qzScrollHelper::SetTargetWindow(qzWindow* target) {
    if (target && target != m_targetWindow)
        DoSetTargetWindow(target);
}

void qzScrollHelper::DoSetTargetWindow(qzWindow* target) {
    m_targetWindow = target;

    // A handler that is there stays: it may be in the middle of the event that brought us here.
    if (target && target == m_scrollBarWindow && !m_handler) {
        // Pushed only when the window with the bars also holds the contents. A separate target
        // gets no handler.
        m_handler = new qzScrollHelperEvtHandler(this, target);
        target->PushEventHandler(m_handler);
    }
}

// A non-null m_handler implies that m_scrollBarWindow is set, since the handler is only created
// for that window.
void qzScrollHelper::DeleteEvtHandler() {
    qzScrollHelperEvtHandler* handler = std::exchange(m_handler, nullptr);

    // Whoever has taken it off the window has taken it over.
    if (handler && m_scrollBarWindow->RemoveEventHandler(handler))
        delete handler;
}

// Undoes the flag that the event handler sets before it runs the window's own handlers, so that a
// paint event they processed still goes on to HandleOnPaint.
void qzScrollHelper::LeavePaintingToOnDraw() {
    if (m_handler)
        m_handler->ResetDrawnFlag();
}

qzScrollHelper::ScrollAxis& qzScrollHelper::GetAxis(int orientation) {
    return orientation == qzHORIZONTAL ? m_horizontal : m_vertical;
}

// With a scroll rectangle set, ranges and pages are measured by that rectangle and not by the
// whole client area.
qzSize qzScrollHelper::GetTargetSize() const {
    return GetScrollRect() ? m_targetRect.GetSize() : m_targetWindow->GetClientSize();
}

// The unit counts are not stored here. They become a virtual size, such as 50 units of 10 pixels
// giving 500 pixels, from which AdjustScrollbar derives them again.
void qzScrollHelper::SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int unitsX, int unitsY,
                                   int x, int y, bool noRefresh) {
    if (!m_targetWindow)
        return;

    // An axis changes the view when it gets its first units, when a shrinking range ends before
    // the unscrolled position, or when its start moves.
    const auto changesView = [](const ScrollAxis& axis, int extent, int units, int start,
                                int unscrolled) {
        return (units != 0 && axis.units == 0) || (units < axis.units && extent < unscrolled) ||
               start != axis.start;
    };
    const qzSize size(unitsX * pixelsPerUnitX, unitsY * pixelsPerUnitY);
    // This uses the old offsets, so it has to come before the unit sizes and starts are
    // overwritten.
    const qzPoint unscrolled = CalcUnscrolledPosition(qzPoint(x, y));
    const bool refresh = changesView(m_horizontal, size.width, unitsX, x, unscrolled.x) ||
                         changesView(m_vertical, size.height, unitsY, y, unscrolled.y);

    m_horizontal.pixelsPerUnit = pixelsPerUnitX;
    m_vertical.pixelsPerUnit = pixelsPerUnitY;
    m_horizontal.start = x;
    m_vertical.start = y;

    const qz::WindowWatch target(m_targetWindow);
    target->SetVirtualSizeHints(size.width, size.height);
    target->SetVirtualSize(size);
    if (!target)
        return;

    if (refresh && !noRefresh)
        target->Refresh(true, GetScrollRect());
    // A scrolled window that is its own target adjusts its bars when its virtual size is set. A
    // separate target does not, so the bars are brought up to date here.
    if (m_targetWindow != m_scrollBarWindow)
        AdjustScrollbars();
}

void qzScrollHelper::SetScrollRate(int pixelsPerUnitX, int pixelsPerUnitY) {
    // The starts stay the same while the unit size changes, so the pixel offsets differ. The
    // contents are moved by the difference: an offset that grows from 30 to 60 moves them by -30.
    const qzPoint oldOffset(m_horizontal.GetOffset(), m_vertical.GetOffset());
    m_horizontal.pixelsPerUnit = pixelsPerUnitX;
    m_vertical.pixelsPerUnit = pixelsPerUnitY;
    if (!m_scrollBarWindow)
        return;

    m_scrollBarWindow->SetScrollPos(qzHORIZONTAL, m_horizontal.start);
    m_scrollBarWindow->SetScrollPos(qzVERTICAL, m_vertical.start);
    m_targetWindow->ScrollWindow(oldOffset.x - m_horizontal.GetOffset(),
                                 oldOffset.y - m_vertical.GetOffset());
    AdjustScrollbars();
}

void qzScrollHelper::AdjustScrollbars() {
    // A scroll bar that comes or goes causes a size event, which leads back here.
    if (m_adjusting || !m_scrollBarWindow)
        return;

    const qz::WindowWatch window(m_scrollBarWindow);
    // Several passes may each correct a start. Comparing with the values from before the first
    // pass moves the contents once, by the total.
    const qzPoint before(m_horizontal.start, m_vertical.start);
    m_adjusting = true;
    if (AdjustUntilStable())
        ShowNewStart(m_horizontal, before.x);
    if (window)
        ShowNewStart(m_vertical, before.y);
    // The flag belongs to a helper that may have gone with its window, so it is written only while
    // the watch still holds.
    if (window)
        m_adjusting = false;
}

// False if a size handler has destroyed the window.
bool qzScrollHelper::AdjustUntilStable() {
    // Each bar takes room from the other axis, and contents that follow the client size may never
    // settle.
    constexpr int kMaxPasses = 10;

    const qz::WindowWatch window(m_scrollBarWindow);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const int width = GetTargetSize().width;
        AdjustScrollbar(m_horizontal, width, m_targetWindow->GetVirtualSize().width);
        if (!window)
            return false;

        const int height = GetTargetSize().height;
        AdjustScrollbar(m_vertical, height, m_targetWindow->GetVirtualSize().height);
        if (!window)
            return false;
        // If the sizes measured before the bars were set still hold, neither bar has taken room
        // from the other axis. A vertical bar that appears narrows the width and so forces another
        // pass.
        if (GetTargetSize() == qzSize(width, height))
            break;
    }
    return true;
}

// With 500 virtual pixels, 200 visible and 10 per unit, the axis has 50 units, a page of 20 and a
// last start of 30, so a start of 40 is pulled back to 30.
void qzScrollHelper::AdjustScrollbar(ScrollAxis& axis, int visibleExtent, int virtualExtent) {
    // A unit size of zero switches the axis off. Returning here also keeps the divisions below
    // from dividing by zero.
    if (axis.pixelsPerUnit == 0) {
        axis.units = 0;
        axis.start = 0;
        m_scrollBarWindow->SetScrollbar(axis.orientation, 0, 0, 0, false);
        return;
    }

    axis.units = virtualExtent / axis.pixelsPerUnit;
    // The page is at least one unit but never more than there are units, so empty contents give a
    // page of 0.
    axis.pageSize =
        std::min(std::max(RoundedQuotient(visibleExtent, axis.pixelsPerUnit), 1), axis.units);
    axis.start = std::max(std::min(axis.start, axis.units - axis.pageSize), 0);
    m_scrollBarWindow->SetScrollbar(axis.orientation, axis.start, axis.pageSize, axis.units);
}

// The contents move against the scroll position: going from start 2 to 5 at 10 pixels per unit
// shifts them by -30.
void qzScrollHelper::MovePixels(const ScrollAxis& axis, int oldStart) {
    const int distance = (oldStart - axis.start) * axis.pixelsPerUnit;
    if (axis.orientation == qzHORIZONTAL)
        m_targetWindow->ScrollWindow(distance, 0, GetScrollRect());
    else
        m_targetWindow->ScrollWindow(0, distance, GetScrollRect());
}

// Expects axis.start to hold the new value already, because MovePixels takes the distance from it.
void qzScrollHelper::ShowNewStart(const ScrollAxis& axis, int oldStart) {
    if (axis.start == oldStart)
        return;

    if (axis.movesPixels)
        MovePixels(axis, oldStart);
    else
        m_targetWindow->Refresh(true, GetScrollRect());
}

void qzScrollHelper::Scroll(int x, int y) {
    if (!m_targetWindow || !m_scrollBarWindow)
        return;
    if ((x == kKeepPosition || x == m_horizontal.start) &&
        (y == kKeepPosition || y == m_vertical.start))
        return;

    const qz::WindowWatch window(m_scrollBarWindow);
    const qzSize visible = GetTargetSize();
    ScrollAxisTo(m_horizontal, x, visible.width);
    if (window)
        ScrollAxisTo(m_vertical, y, visible.height);
}

// The start is limited to the range first, and the bar and pixels are touched only if it really
// changed. With 50 units and a page of 20, asking for 40 from 30 does nothing.
void qzScrollHelper::ScrollAxisTo(ScrollAxis& axis, int start, int visibleExtent) {
    if (start == kKeepPosition || axis.pixelsPerUnit == 0)
        return;

    const int page = std::max(RoundedQuotient(visibleExtent, axis.pixelsPerUnit), 1);
    const int oldStart = std::exchange(axis.start, std::max(std::min(start, axis.units - page), 0));
    if (axis.start != oldStart) {
        m_scrollBarWindow->SetScrollPos(axis.orientation, axis.start);
        MovePixels(axis, oldStart);
    }
}

// The result may lie outside the range, such as -1 for a line up at the top or the full unit count
// for the bottom. CalcScrollInc limits it.
int qzScrollHelper::GetRequestedStart(const ScrollAxis& axis, const qzScrollWinEvent& event) {
    const qzEventType type = event.GetEventType();
    if (type == qzEVT_SCROLLWIN_TOP)
        return 0;
    if (type == qzEVT_SCROLLWIN_BOTTOM)
        return axis.units;
    if (type == qzEVT_SCROLLWIN_LINEUP)
        return axis.start - 1;
    if (type == qzEVT_SCROLLWIN_LINEDOWN)
        return axis.start + 1;
    if (type == qzEVT_SCROLLWIN_PAGEUP)
        return axis.start - axis.pageSize;
    if (type == qzEVT_SCROLLWIN_PAGEDOWN)
        return axis.start + axis.pageSize;
    if (type == qzEVT_SCROLLWIN_THUMBTRACK || type == qzEVT_SCROLLWIN_THUMBRELEASE)
        return event.GetPosition();
    return axis.start;
}

// Returns the change in units, not the new start. With 50 units of 10 pixels and 200 visible, a
// page down of 20 from start 28 asks for 48, is limited to 30 and returns 2.
int qzScrollHelper::CalcScrollInc(qzScrollWinEvent& event) {
    const ScrollAxis& axis = GetAxis(event.GetOrientation());
    const int requested = GetRequestedStart(axis, event);
    if (axis.pixelsPerUnit <= 0) {
        m_targetWindow->Refresh(true, GetScrollRect());
        return requested - axis.start;
    }

    const qzSize visible = GetTargetSize();
    const int hidden = axis.units * axis.pixelsPerUnit -
                       (axis.orientation == qzHORIZONTAL ? visible.width : visible.height);
    // Contents smaller than the view make the hidden extent negative. Raising the result to 0
    // keeps the bounds of std::clamp in order.
    const int last = std::max(RoundedQuotient(hidden, axis.pixelsPerUnit), 0);
    return std::clamp(requested, 0, last) - axis.start;
}

void qzScrollHelper::GetScrollPixelsPerUnit(int* x, int* y) const {
    qz::Store(x, m_horizontal.pixelsPerUnit);
    qz::Store(y, m_vertical.pixelsPerUnit);
}

// Scrolling stays possible with false: ShowNewStart then repaints the target instead of moving its
// pixels.
void qzScrollHelper::EnableScrolling(bool x, bool y) {
    m_horizontal.movesPixels = x;
    m_vertical.movesPixels = y;
}

void qzScrollHelper::GetViewStart(int* x, int* y) const {
    qz::Store(x, m_horizontal.start);
    qz::Store(y, m_vertical.start);
}

qzPoint qzScrollHelper::GetViewStart() const {
    qzPoint start;
    GetViewStart(&start.x, &start.y);
    return start;
}

int qzScrollHelper::GetScrollPageSize(int orientation) const {
    return (orientation == qzHORIZONTAL ? m_horizontal : m_vertical).pageSize;
}

// Holds only until the next AdjustScrollbar for this axis, which works out the page size anew.
void qzScrollHelper::SetScrollPageSize(int orientation, int size) {
    GetAxis(orientation).pageSize = size;
}

// From contents to window coordinates: with an offset of 30, x = 100 in the contents is at 70 in
// the window. DoCalcUnscrolledPosition is the inverse.
void qzScrollHelper::DoCalcScrolledPosition(int x, int y, int* windowX, int* windowY) const {
    qz::Store(windowX, x - m_horizontal.GetOffset());
    qz::Store(windowY, y - m_vertical.GetOffset());
}

void qzScrollHelper::DoCalcUnscrolledPosition(int x, int y, int* virtualX, int* virtualY) const {
    qz::Store(virtualX, x + m_horizontal.GetOffset());
    qz::Store(virtualY, y + m_vertical.GetOffset());
}

qzPoint qzScrollHelper::CalcScrolledPosition(const qzPoint& point) const {
    qzPoint result;
    DoCalcScrolledPosition(point.x, point.y, &result.x, &result.y);
    return result;
}

qzPoint qzScrollHelper::CalcUnscrolledPosition(const qzPoint& point) const {
    qzPoint result;
    DoCalcUnscrolledPosition(point.x, point.y, &result.x, &result.y);
    return result;
}

void qzScrollHelper::OnDraw(qzDC&) {}

// The offset is taken from whatever origin the DC already has, so preparing the same DC twice
// shifts it twice.
void qzScrollHelper::DoPrepareDC(qzDC& dc) {
    const qzPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x - m_horizontal.GetOffset(), origin.y - m_vertical.GetOffset());
    dc.SetUserScale(m_scaleX, m_scaleY);
}

// Takes effect when the next DC is prepared; nothing is repainted here.
void qzScrollHelper::SetScale(double x, double y) {
    m_scaleX = x;
    m_scaleY = y;
}
