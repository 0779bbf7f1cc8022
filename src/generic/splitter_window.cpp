/*
 * Lays out one or two panes around a draggable sash and tells event handlers about its moves.
 * Splitting stores the panes and a requested position, then SizeWindows applies the request,
 * places the panes and redraws border and sash. A drag starts in PressOnSash, moves through
 * ContinueDrag and finishes in EndDrag or CancelDrag, while OnSashPositionChanging lets handlers
 * veto or alter a proposed position. DoSetSashPosition is where m_sashPosition changes, limited by
 * the panes' minimum sizes. Handlers may destroy the splitter, so code that goes on after an event
 * asks a WindowWatch first.
 */
#include <qz/generic/splitter_window.h>

#include <qz/graphics/window_dc.h>
#include <qz/windowing/top_level_window.h>

#include "generic/mouse_entries.h"
#include "windowing/window_watch.h"
#include "windowing/mouse_press.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Negative, zero and positive requests all have a meaning in ConvertSashPosition(), so the mark
// for none has to lie outside the useful range.
constexpr int kNoRequest = INT_MAX;

constexpr int kPlainSashSize = 3;
// The 3D drawing takes two lines on each side of the sash, which leaves 3 of the 7 pixels for its
// face.
constexpr int k3DSashSize = 7;
constexpr int kPlainBorderSize = 1;
constexpr int k3DBorderSize = 2;

/// A sash that is dragged this close to an edge removes the pane there.
constexpr int kUnsplitDistance = 4;

// When shrinking brings the far edge too close, the sash is put back where it can be reached.
constexpr int kTooCloseToEdge = 5;
constexpr int kRescueDistance = 40;
// Lower bound for the rescue in windows so small that subtracting the rescue distance would land
// near or below zero.
constexpr int kLeastRescuePosition = 10;

} // namespace

const qzEventType qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGED = qzNewEventType();
const qzEventType qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGING = qzNewEventType();
const qzEventType qzEVT_COMMAND_SPLITTER_DOUBLECLICKED = qzNewEventType();
const qzEventType qzEVT_COMMAND_SPLITTER_UNSPLIT = qzNewEventType();

// Defined here so that the DLL exports it: a program that binds it to a reference imports it.
constexpr int qzSplitterWindow::kRefused;

QZ_DYNAMIC_CLASS(qzSplitterWindow, qzWindow)
QZ_DYNAMIC_CLASS(qzSplitterEvent, qzNotifyEvent)

QZ_EVENT_TABLE(qzSplitterWindow, qzWindow, qzOn(qzEVT_PAINT, &qzSplitterWindow::OnPaint),
               qzOn(qzEVT_SIZE, &qzSplitterWindow::OnSize),
               qzOn(qzEVT_IDLE, &qzSplitterWindow::OnIdle),
               QZ_ON_MOUSE_EVENTS(&qzSplitterWindow::OnMouseEvent),
               qzOn(qzEVT_SET_CURSOR, &qzSplitterWindow::OnSetCursor),
               qzOn(qzEVT_MOUSE_CAPTURE_CHANGED, &qzSplitterWindow::OnCaptureChanged),
               qzOn(qzEVT_SET_FOCUS, &qzSplitterWindow::OnFocus),
               qzOn(qzEVT_CHILD_FOCUS, &qzSplitterWindow::OnChildFocus),
               qzOn(qzEVT_NAVIGATION_KEY, &qzSplitterWindow::OnNavigationKey))

qzSplitterEvent::qzSplitterEvent(qzEventType type, qzSplitterWindow* splitter)
    : qzNotifyEvent(type, splitter ? splitter->GetId() : 0) {
    SetEventObject(splitter);
}

// Sets up the members without a native window, so Create() can follow later.
qzSplitterWindow::qzSplitterWindow() {
    Init();
}

qzSplitterWindow::qzSplitterWindow(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                                   const qzSize& size, long style, const qzString& name)
    : qzSplitterWindow() {
    Create(parent, id, pos, size, style, name);
}

void qzSplitterWindow::Init() {
    m_container.SetContainerWindow(this);
    // No style is known yet, so this size only holds until Create() reads the flags.
    m_sashSize = kPlainSashSize;
    m_sashCursorWE = qzCursor(qzCURSOR_SIZEWE);
    m_sashCursorNS = qzCursor(qzCURSOR_SIZENS);
    InitColours();
}

bool qzSplitterWindow::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                              const qzSize& size, long style, const qzString& name) {
    // SizeWindows() redraws border and sash itself after a resize, so a full repaint is not
    // requested.
    if (!qzWindow::Create(parent, id, pos, size,
                          style | qzTAB_TRAVERSAL | qzNO_FULL_REPAINT_ON_RESIZE, name))
        return false;

    m_permitUnsplitAlways = HasFlag(qzSPLITTER_PERMIT_UNSPLIT);
    m_sashSize = HasFlag(qzSPLITTER_3D_SASH) ? k3DSashSize : kPlainSashSize;
    // With neither border flag m_borderSize keeps the value it had.
    if (HasFlag(qzSPLITTER_3D_BORDER))
        m_borderSize = k3DBorderSize;
    else if (HasFlag(qzSPLITTER_BORDER))
        m_borderSize = kPlainBorderSize;
    return true;
}

// A pane may come back after Unsplit() has hidden it.
void qzSplitterWindow::Initialize(qzWindow* window) {
    m_windowOne = window;
    m_windowTwo = nullptr;
    if (window)
        window->Show();
    // The first pane's minimum and the border can lift this 0, for example to 2 with a border of
    // 2. That is why drawing and hit testing ask IsSplit() as well as the position.
    DoSetSashPosition(0);
}

bool qzSplitterWindow::SplitVertically(qzWindow* left, qzWindow* right, int sashPosition) {
    return DoSplit(qzSPLIT_VERTICAL, left, right, sashPosition);
}

bool qzSplitterWindow::SplitHorizontally(qzWindow* top, qzWindow* bottom, int sashPosition) {
    return DoSplit(qzSPLIT_HORIZONTAL, top, bottom, sashPosition);
}

bool qzSplitterWindow::DoSplit(qzSplitMode mode, qzWindow* first, qzWindow* second,
                               int sashPosition) {
    // Both panes must be different direct children of the splitter, and an existing split has to
    // be undone first. A refusal changes nothing.
    if (IsSplit() || !first || !second || first == second || first->GetParent() != this ||
        second->GetParent() != this)
        return false;

    m_splitMode = mode;
    m_windowOne = first;
    m_windowTwo = second;
    first->Show();
    second->Show();
    // The request is kept as given, not converted, so it can be worked out again at a later size.
    // A request of -100 made while the window is 20 wide can't be met, but becomes 700 once the
    // width is 800.
    m_requestedSashPosition = sashPosition;
    DoSetSashPosition(ConvertSashPosition(sashPosition));
    SizeWindows();
    return true;
}

// Removing the first pane moves the second into its place, so a single remaining pane is found in
// m_windowOne. Pointers are only compared here, which also works for a pane that is being
// destroyed.
bool qzSplitterWindow::ForgetPane(const qzWindowBase* pane) {
    // ReplaceWindow() may have made one window both panes.
    if (pane == m_windowOne)
        m_windowOne = pane == m_windowTwo ? nullptr : m_windowTwo;
    else if (pane != m_windowTwo)
        return false;
    m_windowTwo = nullptr;
    return true;
}

bool qzSplitterWindow::Unsplit(qzWindow* toRemove) {
    // Null means the second pane. A window that is neither pane makes the call fail without
    // changing anything.
    qzWindow* const removed = toRemove ? toRemove : m_windowTwo;
    if (!IsSplit() || !ForgetPane(removed))
        return false;

    const qz::WindowWatch self(this);
    OnUnsplit(removed);
    // The handler of the unsplit event may have destroyed the splitter; the unsplit still counts
    // as done.
    if (self) {
        DoSetSashPosition(0);
        SizeWindows();
    }
    return true;
}

bool qzSplitterWindow::ReplaceWindow(qzWindow* oldWindow, qzWindow* newWindow) {
    // The old window is neither hidden nor destroyed here, and the new one is not shown; both are
    // left to the caller.
    if (!oldWindow || !newWindow || (oldWindow != m_windowOne && oldWindow != m_windowTwo))
        return false;

    (oldWindow == m_windowTwo ? m_windowTwo : m_windowOne) = newWindow;
    SizeWindows();
    return true;
}

void qzSplitterWindow::RemoveChild(qzWindowBase* child) {
    // The child is still on its way out, so the layout waits for OnIdle() instead of running in
    // the middle of the removal. The null check matters because ForgetPane() would match null
    // against an empty slot.
    if (child && ForgetPane(child))
        m_needsUpdating = true;
    m_container.HandleOnWindowDestroy(child);
    qzWindow::RemoveChild(child);
}

void qzSplitterWindow::SetSashPosition(int position, bool redraw) {
    // A request still waiting would otherwise override this position at the next SizeWindows().
    // Without redraw, the panes stay where they are until then.
    m_requestedSashPosition = kNoRequest;
    DoSetSashPosition(position);
    if (redraw)
        SizeWindows();
}

void qzSplitterWindow::SetMinimumPaneSize(int size) {
    m_minimumPaneSize = size;
    // Setting the present position again pushes the sash to the new limit: at 30, with a minimum
    // of 50 and a border of 2, it moves to 52 if the second pane leaves room.
    DoSetSashPosition(m_sashPosition);
    SizeWindows();
}

int qzSplitterWindow::GetWindowSize() const {
    const qzSize client = GetClientSize();
    return IsVertical() ? client.width : client.height;
}

int qzSplitterWindow::ConvertSashPosition(int position) const {
    // Positive counts from the start, negative from the end, and 0 means the middle. In a window
    // of 400, 150 stays 150, -100 gives 300 and 0 gives 200.
    if (position > 0)
        return position;
    return position < 0 ? GetWindowSize() + position : GetWindowSize() / 2;
}

int qzSplitterWindow::GetMinimumOf(const qzWindow& pane) const {
    return std::max(IsVertical() ? pane.GetMinWidth() : pane.GetMinHeight(), m_minimumPaneSize);
}

int qzSplitterWindow::AdjustSashPosition(int position) const {
    if (m_windowOne)
        position = std::max(position, GetMinimumOf(*m_windowOne) + m_borderSize);
    // The second pane's limit comes last and wins when both minimums don't fit. With a size of
    // 100, no border and two minimums of 60, position 10 goes to 60 and then to 40; at a size of
    // 50 it ends at -10.
    if (m_windowTwo)
        position = std::min(position, GetWindowSize() - GetMinimumOf(*m_windowTwo) - m_borderSize);
    return position;
}

// Returns whether the sash really moved after the limits were applied, which decides if a change
// event is sent.
bool qzSplitterWindow::DoSetSashPosition(int position) {
    const int adjusted = AdjustSashPosition(position);
    if (adjusted == m_sashPosition)
        return false;
    m_sashPosition = adjusted;
    return true;
}

void qzSplitterWindow::SetSashPositionAndNotify(int position) {
    if (!DoSetSashPosition(position))
        return;
    qzSplitterEvent event(qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGED, this);
    event.SetSashPosition(m_sashPosition);
    // The event goes last because its handler may destroy the splitter; no member is touched after
    // it.
    DoSendEvent(event);
}

bool qzSplitterWindow::DoSendEvent(qzSplitterEvent& event) {
    // An event that nobody processes counts as consent; one that was processed can still be
    // vetoed.
    return !GetEventHandler()->ProcessEvent(event) || event.IsAllowed();
}

bool qzSplitterWindow::OnSashPositionChange(int) {
    return true;
}

int qzSplitterWindow::OnSashPositionChanging(int position) {
    // A refusal by this hook ends the proposal before an event is sent.
    if (!OnSashPositionChange(position))
        return kRefused;

    const int size = GetWindowSize();
    // Close to an edge the position snaps to the edge, which DropSash() reads as removing that
    // pane. In a window of 300, 3 becomes 0 and 296 becomes 300.
    if (CanUnsplit() && position <= kUnsplitDistance)
        position = size <= kUnsplitDistance ? size : 0;
    else if (CanUnsplit() && position >= size - kUnsplitDistance)
        position = size;
    else
        position = AdjustSashPosition(position);
    // Minimums that don't fit can push the adjusted position out of the window, so the middle is
    // proposed instead: -10 in a window of 50 becomes 25.
    if (position < 0 || position > size)
        position = size / 2;

    qzSplitterEvent event(qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGING, this);
    event.SetSashPosition(position);
    // Returns the event's own position, since a handler may have replaced the proposed one.
    return DoSendEvent(event) ? event.GetSashPosition() : kRefused;
}

void qzSplitterWindow::OnUnsplit(qzWindow* removed) {
    // The pane is hidden, not destroyed, and that happens before the event. The pointer is not
    // used afterwards, so a handler may delete the pane.
    removed->Show(false);
    qzSplitterEvent event(qzEVT_COMMAND_SPLITTER_UNSPLIT, this);
    event.m_removedWindow = removed;
    DoSendEvent(event);
}

void qzSplitterWindow::OnDoubleClickSash(int x, int y) {
    qzSplitterEvent event(qzEVT_COMMAND_SPLITTER_DOUBLECLICKED, this);
    event.m_point = qzPoint(x, y);
    const qz::WindowWatch self(this);
    // The order of the tests matters: self must be asked before CanUnsplit() reads the window. A
    // veto keeps the split.
    if (DoSendEvent(event) && self && CanUnsplit())
        Unsplit();
}

bool qzSplitterWindow::SashHitTest(int x, int y, int tolerance) {
    const int position = IsVertical() ? x : y;
    // Both ends count as hits: a sash of 7 at 100 with a tolerance of 2 is hit from 98 to 109.
    return IsSplit() && m_sashPosition != 0 && position >= m_sashPosition - tolerance &&
           position <= m_sashPosition + m_sashSize + tolerance;
}

void qzSplitterWindow::OnSize(qzSizeEvent& event) {
    const auto* top = qzDynamicCast<qzTopLevelWindow>(qzGetTopLevelParent(this));
    // The size of a minimized window says nothing about the layout and would make the rescue below
    // move the sash.
    if (top && top->IsIconized()) {
        event.Skip();
        return;
    }

    const qz::WindowWatch self(this);
    const int size = GetWindowSize();
    // At a width of 200 a sash at 196 moves back to 160. At a width of 45 the difference would be
    // 5, so 10 is used. The panes' minimum sizes still apply on top.
    if (IsSplit() && m_sashPosition >= size - kTooCloseToEdge)
        SetSashPositionAndNotify(std::max(kLeastRescuePosition, size - kRescueDistance));

    // A window too small for both minimum sizes has put the sash before the first pane's, or even
    // out of reach; once there is room, the sash comes back to where it can be dragged. A position
    // still waiting to fit is applied by SizeWindows() instead.
    if (self && IsSplit() && m_requestedSashPosition == kNoRequest &&
        m_sashPosition < AdjustSashPosition(m_sashPosition))
        SetSashPositionAndNotify(m_sashPosition);
    if (self)
        SizeWindows();
}

void qzSplitterWindow::OnIdle(qzIdleEvent& event) {
    event.Skip();
    // Catches up on layouts put off by RemoveChild() and by live dragging; SizeWindows() clears
    // the flag.
    if (m_needsUpdating)
        SizeWindows();
}

void qzSplitterWindow::SizeWindows() {
    const qz::WindowWatch self(this);
    // The position has to be settled before the panes are placed, since their rectangles are
    // computed from it.
    ApplyRequestedPosition();
    PlacePanes();
    // Resizing a pane can run handlers that destroy the splitter, so nothing may be drawn without
    // this check.
    if (!self)
        return;

    qzClientDC dc(this);
    if (m_borderSize > 0)
        DrawBorders(dc);
    DrawSash(dc);
    m_needsUpdating = false;
}

void qzSplitterWindow::ApplyRequestedPosition() {
    if (m_requestedSashPosition == kNoRequest)
        return;

    // Converted anew at each layout, so a request from the end or for the middle follows the
    // current size.
    const int wanted = ConvertSashPosition(m_requestedSashPosition);
    if (wanted != m_sashPosition)
        DoSetSashPosition(wanted);
    // The request is met when the sash is at most a border's width beyond it. With a border of 2
    // and no minimum, a wish for 1 ends at 2 and counts as met; a sash held at 98 when 300 is
    // wanted keeps the request waiting.
    if (m_sashPosition - m_borderSize <= wanted && wanted <= m_sashPosition)
        m_requestedSashPosition = kNoRequest;
}

void qzSplitterWindow::PlacePanes() {
    // SetSize() would take an extent of -1 for the best size.
    const auto place = [](qzWindow* pane, const qzRect& rect) {
        if (pane)
            pane->SetSize(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
    };

    const qzSize client = GetClientSize();
    qzRect first(m_borderSize, m_borderSize, client.width - 2 * m_borderSize,
                 client.height - 2 * m_borderSize);
    qzRect second = first;
    if (IsSplit() && IsVertical()) {
        // In a client 300 wide with a border of 2 and a sash of 7 at 100, the first pane starts at
        // 2 and is 98 wide. The second starts at 107 and is 191 wide, ending at 298 before the
        // border.
        first.width = m_sashPosition - m_borderSize;
        second.x = m_sashPosition + m_sashSize;
        second.width -= first.width + m_sashSize;
    } else if (IsSplit()) {
        first.height = m_sashPosition - m_borderSize;
        second.y = m_sashPosition + m_sashSize;
        second.height -= first.height + m_sashSize;
    }

    // Placing the first pane may destroy the second or the splitter itself, so the second is put
    // under watch beforehand and m_windowTwo is not read again.
    const qz::WindowWatch paneTwo(m_windowTwo);
    place(m_windowOne, first);
    place(paneTwo.Get(), second);
}

void qzSplitterWindow::OnMouseEvent(qzMouseEvent& event) {
    if (HasFlag(qzSPLITTER_NO_SASH))
        return;

    const qzPoint point = event.GetPosition();
    // Any motion outside a sash drag counts as hovering and is used up by those branches.
    // ContinueDrag(), which doesn't check m_isDragging itself, is thus reached only during a drag.
    const bool hovering = !m_isDragging && (event.GetEventType() == qzEVT_MOTION ||
                                            event.Entering() || event.Leaving());
    if (qz::IsPress(event))
        PressOnSash(event);
    else if (event.LeftUp() && m_isDragging)
        EndDrag(point);
    else if (hovering && !event.Leaving() && SashHitTest(point.x, point.y))
        SetResizeCursor();
    else if (hovering)
        SetCursor(*qzSTANDARD_CURSOR);
    else if (event.Dragging())
        ContinueDrag(point);
}

void qzSplitterWindow::PressOnSash(const qzMouseEvent& event) {
    const qzPoint point = event.GetPosition();
    // Remembered now because a double-click handler may move or remove the sash.
    const bool onSash = SashHitTest(point.x, point.y);
    BeginDrag(point);
    if (!event.LeftDClick() || !onSash)
        return;
    const qz::WindowWatch self(this);
    OnDoubleClickSash(point.x, point.y);
    // The handler or the default action has removed the split, so the drag just begun has no sash
    // left to move.
    if (self && !IsSplit() && HasCapture()) {
        CancelDrag();
        ReleaseMouse();
    }
}

void qzSplitterWindow::BeginDrag(const qzPoint& point) {
    if (!SashHitTest(point.x, point.y))
        return;

    m_isDragging = true;
    // With the mouse captured, moves and the release arrive even when the pointer leaves the
    // window.
    if (!HasCapture())
        CaptureMouse();
    SetResizeCursor();
    // Tracker position and drag point belong together: grabbed at 103 with the sash at 100, a move
    // to 123 proposes 120.
    m_trackerPosition = m_sashPosition;
    m_lastDragPoint = point;
    if (!HasFlag(qzSPLITTER_LIVE_UPDATE))
        DrawSashTracker(point.x, point.y);
}

int qzSplitterWindow::GetDragDistance(const qzPoint& point) const {
    return IsVertical() ? point.x - m_lastDragPoint.x : point.y - m_lastDragPoint.y;
}

// The result is also kRefused when a handler has destroyed the splitter or one of its panes.
int qzSplitterWindow::ProposeDragPosition(const qzPoint& point) {
    const qz::WindowWatch self(this);
    // In live mode the sash itself moves along; otherwise only the tracker does, and the sash
    // stays put until the drop.
    const int base = HasFlag(qzSPLITTER_LIVE_UPDATE) ? m_sashPosition : m_trackerPosition;
    const int position = OnSashPositionChanging(base + GetDragDistance(point));
    if (!self || !IsSplit() || position == kRefused)
        return kRefused;

    // A position chosen by dragging replaces a waiting request, or the next layout would pull the
    // sash back.
    m_requestedSashPosition = kNoRequest;
    return position;
}

void qzSplitterWindow::ContinueDrag(const qzPoint& point) {
    // Movement along the sash changes nothing, so handlers aren't asked about it.
    if (GetDragDistance(point) == 0)
        return;
    // The tracker is compared with where it is drawn, so that it comes back to the sash.
    const int position = ProposeDragPosition(point);
    const bool live = HasFlag(qzSPLITTER_LIVE_UPDATE);
    if (position == kRefused || position == (live ? m_sashPosition : m_trackerPosition))
        return;

    const qzPoint previous = m_lastDragPoint;
    // The accepted position, not the pointer's, becomes the new reference. If the sash stops at
    // 120 with the pointer at 150, going back to 140 still proposes 140, and the sash leaves its
    // limit only once the pointer has passed 120.
    m_lastDragPoint = qzPoint(std::max(IsVertical() ? position : point.x, 0),
                              std::max(IsVertical() ? point.y : position, 0));
    if (live) {
        // Set before the notification because nothing may follow that call; the panes are then
        // laid out in OnIdle().
        m_needsUpdating = true;
        SetSashPositionAndNotify(position);
        return;
    }
    // This first call erases the line at the old point, the second one draws it at the new point.
    DrawSashTracker(previous.x, previous.y);
    m_trackerPosition = position;
    DrawSashTracker(m_lastDragPoint.x, m_lastDragPoint.y);
}

void qzSplitterWindow::EndDrag(const qzPoint& point) {
    // Cleared before the capture is released, so a capture event arriving from ReleaseMouse()
    // finds no drag to cancel and doesn't invert the tracker a second time.
    m_isDragging = false;
    if (HasCapture())
        ReleaseMouse();
    SetCursor(*qzSTANDARD_CURSOR);
    if (!HasFlag(qzSPLITTER_LIVE_UPDATE))
        DrawSashTracker(m_lastDragPoint.x, m_lastDragPoint.y);
    // A pane may have gone away during the drag.
    if (!IsSplit())
        return;

    // The release point is proposed like any other move, so handlers can still refuse the drop,
    // which leaves the sash where it is.
    const int position = ProposeDragPosition(point);
    if (position != kRefused)
        DropSash(position);
}

void qzSplitterWindow::CancelDrag() {
    // Only the first call for a drag gets past here, so the tracker is erased exactly once.
    if (!std::exchange(m_isDragging, false))
        return;
    SetCursor(*qzSTANDARD_CURSOR);
    if (!HasFlag(qzSPLITTER_LIVE_UPDATE))
        DrawSashTracker(m_lastDragPoint.x, m_lastDragPoint.y);
}

// A window that takes the mouse away meanwhile (a dialog, a menu) gets the release, and without
// this the tracker would stay on the screen and the next drag would start from it.
void qzSplitterWindow::OnCaptureChanged(qzMouseCaptureChangedEvent& event) {
    if (event.GetCapturedWindow() != this)
        CancelDrag();
}

void qzSplitterWindow::DropSash(int position) {
    const qz::WindowWatch self(this);
    if (CanUnsplit() && (position == 0 || position == GetWindowSize())) {
        // The pointer is saved first because ForgetPane() moves or clears the pane members.
        qzWindow* const removed = position == 0 ? m_windowOne : m_windowTwo;
        ForgetPane(removed);
        OnUnsplit(removed);
        // With one pane left there is no sash. The notification that follows can run a handler
        // too, hence the second check of self.
        position = 0;
    }
    if (self)
        SetSashPositionAndNotify(position);
    if (self)
        SizeWindows();
}

void qzSplitterWindow::SetResizeCursor() {
    SetCursor(IsVertical() ? m_sashCursorWE : m_sashCursorNS);
}

// Handling the event without naming a cursor keeps the sash's own away from the panes.
void qzSplitterWindow::OnSetCursor(qzSetCursorEvent& event) {
    if (SashHitTest(event.GetX(), event.GetY()))
        event.Skip();
}

void qzSplitterWindow::SetFocus() {
    // The focus goes to a child if the container finds one to take it; the splitter takes it
    // itself only when that fails.
    if (!m_container.DoSetFocus())
        qzWindow::SetFocus();
}

void qzSplitterWindow::OnFocus(qzFocusEvent& event) {
    m_container.HandleOnFocus(event);
}

void qzSplitterWindow::OnChildFocus(qzChildFocusEvent& event) {
    // Remembers which child had the focus, so that the container can work with it later.
    m_container.SetLastFocus(event.GetWindow());
}

void qzSplitterWindow::OnNavigationKey(qzNavigationKeyEvent& event) {
    m_container.HandleOnNavigationKey(event);
}

qzWindow* qzSplitterWindow::GetDefaultItem() const {
    return m_container.GetDefaultItem();
}

qzWindow* qzSplitterWindow::SetDefaultItem(qzWindow* item) {
    return m_container.SetDefaultItem(item);
}

void qzSplitterWindow::SetTmpDefaultItem(qzWindow* item) {
    m_container.SetTmpDefaultItem(item);
}
