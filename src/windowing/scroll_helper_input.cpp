/*
 * Turns window events and timer ticks into scrolling. The event handler runs the window's own
 * handlers first and gives the helper what they leave, plus size events in any case. Keys move the
 * view through Scroll, whereas wheel notches and timer ticks become scroll events that travel
 * through the window's handlers before HandleOnScroll applies them. Handlers may destroy the
 * window or stop the timer at many of these points, so watches are tested after such calls.
 */
#include "windowing/scroll_helper_input.h"

#include <qz/graphics/window_dc.h>

#include <cstdlib>

namespace {

constexpr int kAutoScrollInterval = 50;
constexpr int kKeepPosition = -1;

/// The lines-per-action of a system that is set to scroll a page for each notch of the wheel.
constexpr int kWheelScrollsPages = -1;

// The same types that GetRequestedStart turns into a position; a type missing there would not move
// the view.
bool IsScrollBarEvent(qzEventType type) {
    return type == qzEVT_SCROLLWIN_TOP || type == qzEVT_SCROLLWIN_BOTTOM ||
           type == qzEVT_SCROLLWIN_LINEUP || type == qzEVT_SCROLLWIN_LINEDOWN ||
           type == qzEVT_SCROLLWIN_PAGEUP || type == qzEVT_SCROLLWIN_PAGEDOWN ||
           type == qzEVT_SCROLLWIN_THUMBTRACK || type == qzEVT_SCROLLWIN_THUMBRELEASE;
}

// A null window gives false, which covers an event object that is not a window in
// SendAutoScrollEvents.
bool HasScrollBarStyle(const qzWindow* window, int orientation) {
    return window && window->HasFlag(orientation == qzHORIZONTAL ? qzHSCROLL : qzVSCROLL);
}

/// The view start that shows the end of the area.
int EndPosition(int virtualExtent, int visibleExtent, int pixelsPerUnit) {
    if (pixelsPerUnit == 0)
        return kKeepPosition;
    // Both divisions round down: 500 virtual and 205 visible pixels at 10 per unit give 50 - 20 =
    // 30. Scroll limits the result to its own range.
    return virtualExtent / pixelsPerUnit - visibleExtent / pixelsPerUnit;
}

} // namespace

bool qzScrollHelperEvtHandler::ProcessEvent(qzEvent& event) {
    const qz::WindowWatch window(m_window);
    // Assume that a handler will draw. LeavePaintingToOnDraw may clear the flag during the call
    // below, and so it has to be set before it.
    m_hasDrawnWindow = true;
    const bool processed = qzEvtHandler::ProcessEvent(event);
    if (!window) // and this handler went with it
        return true;

    // Size events reach the helper even if a handler processed them, because the bars depend on
    // the new size.
    if (event.GetEventType() == qzEVT_SIZE) {
        m_helper->HandleOnSize(static_cast<qzSizeEvent&>(event));
        return true;
    }
    if (processed && (m_hasDrawnWindow || event.GetEventType() != qzEVT_PAINT))
        return true;

    // Clears a skip left by the window's handlers, so that the skip state tested in PassToHelper
    // is the helper's own answer.
    event.Skip(false);
    return PassToHelper(event);
}

bool qzScrollHelperEvtHandler::PassToHelper(qzEvent& event) {
    const qzEventType type = event.GetEventType();
    if (type == qzEVT_PAINT) {
        m_helper->HandleOnPaint(static_cast<qzPaintEvent&>(event));
        return true;
    }
    if (IsScrollBarEvent(type)) {
        m_helper->HandleOnScroll(static_cast<qzScrollWinEvent&>(event));
        return !event.GetSkipped();
    }
    if (type == qzEVT_CHAR) {
        m_helper->HandleOnChar(static_cast<qzKeyEvent&>(event));
        return !event.GetSkipped();
    }

    if (type == qzEVT_ENTER_WINDOW)
        m_helper->HandleOnMouseEnter(static_cast<qzMouseEvent&>(event));
    else if (type == qzEVT_LEAVE_WINDOW)
        m_helper->HandleOnMouseLeave(static_cast<qzMouseEvent&>(event));
    else if (type == qzEVT_MOUSEWHEEL)
        m_helper->HandleOnMouseWheel(static_cast<qzMouseEvent&>(event));
    // Mouse events are reported as unhandled, even when the wheel has scrolled the window.
    return false;
}

void qzAutoScrollTimer::Notify() {
    // Losing the capture means that the drag is over, so the scrolling ends with it.
    if (!m_window || qzWindow::GetCapture() != m_window.Get()) {
        Stop();
        return;
    }

    // A handler may delete this timer while the event is processed. The local weak pointer
    // survives that and tells whether members may still be used.
    const std::weak_ptr<bool> self = m_alive;
    qzScrollWinEvent scroll(m_type, m_position, m_orientation);
    scroll.SetEventObject(m_window.Get());
    const bool scrolled =
        m_helper->SendAutoScrollEvents(scroll) && m_window->GetEventHandler()->ProcessEvent(scroll);
    if (self.expired())
        return;
    // At the end of the range HandleOnScroll skips the event, which then counts as not processed
    // and ends the ticking.
    if (!scrolled || !m_window) {
        Stop();
        return;
    }

    // The contents have moved under the pointer, and a selection being dragged has to follow.
    qzMouseEvent motion(qzEVT_MOTION);
    motion.SetPosition(m_window->ScreenToClient(qzGetMousePosition()));
    motion.SetEventObject(m_window.Get());
    // This handler too may delete the timer, so no member may be used after the call.
    m_window->GetEventHandler()->ProcessEvent(motion);
}

// The event takes the full path through the window's handlers, which may process it and keep it
// from HandleOnScroll.
void qzScrollHelper::SendScrollEvent(qzEventType type, int position, int orientation) {
    qzScrollWinEvent event(type, position, orientation);
    event.SetEventObject(m_scrollBarWindow);
    m_scrollBarWindow->GetEventHandler()->ProcessEvent(event);
}

void qzScrollHelper::HandleOnScroll(qzScrollWinEvent& event) {
    const int increment = CalcScrollInc(event);
    // With nothing left to scroll, the event is passed on as unhandled; the auto-scroll timer
    // relies on this to stop.
    if (increment == 0) {
        event.Skip();
        return;
    }

    ScrollAxis& axis = GetAxis(event.GetOrientation());
    axis.start += increment;
    m_scrollBarWindow->SetScrollPos(axis.orientation, axis.start);
    ShowNewStart(axis, axis.start - increment);
}

// The virtual size is refitted before the bars are adjusted, since their range comes from it. The
// bars are adjusted without auto layout too, because the visible part has changed.
void qzScrollHelper::HandleOnSize(qzSizeEvent&) {
    const qz::WindowWatch window(m_scrollBarWindow);
    if (window->GetAutoLayout() || m_targetWindow->GetAutoLayout()) {
        if (m_targetWindow != m_scrollBarWindow)
            m_targetWindow->FitInside();
        if (window)
            window->FitInside();
    }
    if (window)
        AdjustScrollbars();
}

void qzScrollHelper::HandleOnPaint(qzPaintEvent&) {
    qzPaintDC dc(m_scrollBarWindow);
    // Shifts and scales the DC first, so that OnDraw can draw in the coordinates of the whole
    // contents.
    DoPrepareDC(dc);
    OnDraw(dc);
}

// Returns true for each key it knows, even if the view is already at its limit and does not move.
bool qzScrollHelper::ScrollForKey(const qzKeyEvent& event) {
    const qzPoint start = GetViewStart();
    const qzSize visible = GetTargetSize();
    const qzSize whole = m_targetWindow->GetVirtualSize();
    const int rows = m_vertical.pixelsPerUnit ? visible.height / m_vertical.pixelsPerUnit : 0;
    // A view 240 pixels high with units of 10 has 24 rows and pages by 20.
    const int page = rows * 5 / 6; // leaves some of the old page in view

    switch (event.GetKeyCode()) {
    case qzKEY_PAGE_UP:
    case qzKEY_OTHER_PAGE_UP:
        // From start 4 a page of 5 would give -1, which Scroll takes as "keep". Replacing it with
        // 0 reaches the top.
        Scroll(kKeepPosition, start.y - page == kKeepPosition ? 0 : start.y - page);
        return true;
    case qzKEY_PAGE_DOWN:
    case qzKEY_OTHER_PAGE_DOWN: Scroll(kKeepPosition, start.y + page); return true;
    case qzKEY_END:
        Scroll(EndPosition(whole.width, visible.width, m_horizontal.pixelsPerUnit),
               event.ControlDown()
                   ? EndPosition(whole.height, visible.height, m_vertical.pixelsPerUnit)
                   : kKeepPosition);
        return true;
    case qzKEY_HOME: Scroll(0, event.ControlDown() ? 0 : kKeepPosition); return true;
    // At the left edge this gives -1, which keeps the position, so the result is the same as
    // stopping at 0.
    case qzKEY_LEFT: Scroll(start.x - 1, kKeepPosition); return true;
    case qzKEY_UP: Scroll(kKeepPosition, start.y - 1); return true;
    case qzKEY_RIGHT: Scroll(start.x + 1, kKeepPosition); return true;
    case qzKEY_DOWN: Scroll(kKeepPosition, start.y + 1); return true;
    default: return false;
    }
}

// Scroll has already moved the view when the events go out. They carry the new start, so
// HandleOnScroll finds no increment left and does not move it twice.
void qzScrollHelper::HandleOnChar(qzKeyEvent& event) {
    const qz::WindowWatch window(m_scrollBarWindow);
    const qzPoint before(m_horizontal.start, m_vertical.start);
    if (!ScrollForKey(event))
        event.Skip();

    // The window's own handlers learn of the move as if the thumb had been dragged there.
    if (window && m_horizontal.start != before.x)
        SendScrollEvent(qzEVT_SCROLLWIN_THUMBTRACK, m_horizontal.start, qzHORIZONTAL);
    if (window && m_vertical.start != before.y)
        SendScrollEvent(qzEVT_SCROLLWIN_THUMBTRACK, m_vertical.start, qzVERTICAL);
}

void qzScrollHelper::HandleOnMouseWheel(qzMouseEvent& event) {
    if (event.GetWheelDelta() == 0)
        return;

    // Small rotations add up until they make a notch. With a delta of 120, three turns of 50 make
    // 150: one notch is used and 30 is kept for the next event.
    m_wheelRotation += event.GetWheelRotation();
    const int notches = m_wheelRotation / event.GetWheelDelta();
    m_wheelRotation %= event.GetWheelDelta();
    if (notches == 0)
        return;

    if (event.GetLinesPerAction() == kWheelScrollsPages) {
        SendScrollEvent(notches > 0 ? qzEVT_SCROLLWIN_PAGEUP : qzEVT_SCROLLWIN_PAGEDOWN, 0,
                        qzVERTICAL);
        return;
    }

    const qz::WindowWatch window(m_scrollBarWindow);
    // Two notches at three lines each send six separate line events. The watch is tested before
    // each, as a handler may destroy the window.
    const int lines = notches * event.GetLinesPerAction();
    for (int sent = 0; window && sent < std::abs(lines); ++sent)
        SendScrollEvent(lines > 0 ? qzEVT_SCROLLWIN_LINEUP : qzEVT_SCROLLWIN_LINEDOWN, 0,
                        qzVERTICAL);
}

void qzScrollHelper::HandleOnMouseEnter(qzMouseEvent& event) {
    // The pointer is back inside, so the drag no longer needs the timer.
    StopAutoScrolling();
    event.Skip();
}

void qzScrollHelper::HandleOnMouseLeave(qzMouseEvent& event) {
    event.Skip();
    // Only a drag that holds the mouse capture for the target scrolls on outside it.
    if (qzWindow::GetCapture() != m_targetWindow)
        return;

    const qzPoint pointer = event.GetPosition();
    const qzSize client = m_targetWindow->GetClientSize();
    const bool before = pointer.x < 0 || pointer.y < 0;
    if (!before && pointer.x <= client.width && pointer.y <= client.height)
        return;

    // Leaving by the left or top edge takes precedence, and the horizontal axis wins at a corner:
    // a pointer at (-5, -5) scrolls left.
    const bool sideways = before ? pointer.x < 0 : pointer.x > client.width;
    const ScrollAxis& axis = sideways ? m_horizontal : m_vertical;
    if (!HasScrollBarStyle(m_targetWindow, axis.orientation))
        return;

    const int position = before ? 0 : axis.units;
    // Assigning the new timer deletes the previous one, so at most one runs for this helper.
    m_autoScrollTimer = std::make_unique<qzAutoScrollTimer>(
        m_targetWindow, this, position == 0 ? qzEVT_SCROLLWIN_LINEUP : qzEVT_SCROLLWIN_LINEDOWN,
        position, axis.orientation);
    m_autoScrollTimer->Start(kAutoScrollInterval);
}

bool qzScrollHelper::SendAutoScrollEvents(qzScrollWinEvent& event) const {
    return HasScrollBarStyle(qzDynamicCast<qzWindow>(event.GetEventObject()),
                             event.GetOrientation());
}

// May be called from a handler that runs inside Notify, which then has its timer deleted under it
// and checks for that.
void qzScrollHelper::StopAutoScrolling() {
    m_autoScrollTimer.reset();
}
