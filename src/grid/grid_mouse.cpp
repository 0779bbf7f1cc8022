/*
 * Turns mouse events over the cells, the two label windows and the corner into selecting,
 * resizing, editing and grid events. Rows and columns share one code path, which takes the axis as
 * an argument. A press chooses a cursor mode and notes the line at an edge, motion with a button
 * held reads that mode to move a guide line or extend the selection, and the release commits the
 * result and resets the mode. The state between events is the mode, the captured window, the
 * dragged line and the last guide position. Event handlers may destroy the grid, so code that
 * follows a sent event first asks a WindowWatch whether the grid is still there.
 */
#include <qz/grid/grid.h>

#include <qz/graphics/window_dc.h>
#include <qz/grid/grid_selection.h>

#include "grid/grid_axis.h"
#include "grid/grid_input.h"
#include "windowing/window_watch.h"
#include "windowing/mouse_press.h"

#include <cstdlib>
#include <utility>

using qz::KeysOf;

namespace {

/// How far the mouse must move with a button held before that is a drag.
constexpr int kDragThreshold = 4;

qzGrid::CursorMode ResizeMode(const qz::GridAxis& axis) {
    return axis.IsRows() ? qzGrid::qzGRID_CURSOR_RESIZE_ROW : qzGrid::qzGRID_CURSOR_RESIZE_COL;
}

qzGrid::CursorMode SelectMode(const qz::GridAxis& axis) {
    return axis.IsRows() ? qzGrid::qzGRID_CURSOR_SELECT_ROW : qzGrid::qzGRID_CURSOR_SELECT_COL;
}

// Skips a null window and one that no longer holds the capture, so ReleaseMouse is called only on
// the holder.
void ReleaseIfCaptured(qzWindow* window) {
    if (window && window->HasCapture())
        window->ReleaseMouse();
}

} // namespace

bool qzGrid::CanDragSize(const Axis& axis) const {
    return axis.IsRows() ? m_canDragRowSize : m_canDragColSize;
}

// Null means that no resize mode is on. Callers use this both as the test for resizing and as the
// way to the axis concerned.
qz::GridAxis* qzGrid::GetResizedAxis() const {
    if (m_cursorMode == qzGRID_CURSOR_RESIZE_ROW)
        return m_rows.get();
    return m_cursorMode == qzGRID_CURSOR_RESIZE_COL ? m_cols.get() : nullptr;
}

void qzGrid::ReleaseCapturedWindow() {
    // The member is cleared before the mouse is let go, so whatever runs during the release
    // already finds no captured window.
    ReleaseIfCaptured(std::exchange(m_winCapture, nullptr));
}

// Sets mode, cursor and capture together. Only a resize mode captures here: for the other modes
// the function returns before it looks at captureMouse.
void qzGrid::ChangeCursorMode(CursorMode mode, qzWindow* window, bool captureMouse) {
    // Nothing to do only if the capture matches as well. Hovering over an edge sets the resize
    // mode without capture, so the press that follows has the same mode but must still get through
    // to capture the mouse.
    if (mode == m_cursorMode && window == m_winCapture && captureMouse == (window != nullptr))
        return;
    if (!window)
        window = m_gridWin;
    // The old capture goes before the mode changes, so at most one window is held through
    // m_winCapture.
    ReleaseCapturedWindow();
    m_cursorMode = mode;

    const Axis* resized = GetResizedAxis();
    if (!resized) {
        // Away from an edge the grid shows the cursor that the program gave it.
        window->SetCursor(GetCursor().Ok() ? GetCursor() : *qzSTANDARD_CURSOR);
        return;
    }
    window->SetCursor(resized->IsRows() ? m_rowResizeCursor : m_colResizeCursor);
    if (captureMouse) {
        window->CaptureMouse();
        m_winCapture = window;
    }
}

// Inverting the same pixels twice restores them, so one call draws the line and a second call at
// the same position erases it. Each position drawn must therefore be passed again exactly once.
void qzGrid::InvertGuideLine(const Axis& axis, int position) {
    qzClientDC dc(m_gridWin);
    PrepareDC(dc);
    dc.SetLogicalFunction(qzINVERT);
    // Start and end are equal along the axis, which leaves a line across the whole visible area in
    // the other direction.
    const qzRect line = axis.With(GetViewRect(), position, position);
    dc.DrawLine(line.x, line.y, line.x + line.width, line.y + line.height);
}

// Erases the old guide line and draws the new one. The position is in unscrolled coordinates, and
// m_dragLastPos below 0 means that no line is on the screen.
void qzGrid::MoveGuideLine(const Axis& axis, int position) {
    if (!axis.Has(m_dragRowOrCol))
        return;
    if (m_dragLastPos >= 0)
        InvertGuideLine(axis, m_dragLastPos);
    // The guide stops at the least size of the line. With a start of 100 and a least size of 15, a
    // mouse at 90 leaves the guide at 115. The clamped value is stored because the next erase must
    // hit the pixels that were really drawn.
    m_dragLastPos =
        std::max(position, axis.GetStart(m_dragRowOrCol) + axis.GetMinimalSize(m_dragRowOrCol));
    InvertGuideLine(axis, m_dragLastPos);
}

void qzGrid::DoEndDragResizeRow() {
    EndDragResize(*m_rows);
}

void qzGrid::DoEndDragResizeCol() {
    EndDragResize(*m_cols);
}

// Turns the guide position into a new size. Without a guide line, as after a press and release
// with no motion, the size stays as it is.
void qzGrid::EndDragResize(Axis& axis) {
    // Taking the position and resetting it in one step marks the guide as gone before any handler
    // can run.
    const int position = std::exchange(m_dragLastPos, -1);
    if (position < 0)
        return;
    // This second inversion erases the guide, and must come before the cells move under it.
    InvertGuideLine(axis, position);

    const qz::WindowWatch self(this);
    // Copied because closing the editor and saving its value can run other code, which may change
    // the member.
    const int line = m_dragRowOrCol;
    HideCellEditControl();
    SaveEditControlValue();
    if (!self)
        return;

    const int least = axis.IsRows() ? GetRowMinimalAcceptableHeight() : axis.GetMinimalSize(line);
    // The size is the distance from the start of the line to the guide: a start of 100 and a guide
    // at 180 give 80, unless the least size is larger.
    SetLineSize(axis, line, std::max(position - axis.GetStart(line), least));
    RefreshCellsFrom(axis, line);
    ShowCellEditControl();
}

// Resizes first and then reports it. The event is sent even if the mouse did not move and the size
// is unchanged.
void qzGrid::FinishResize(const Axis& axis, const qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    // Taken before the resize, whose handlers may change m_dragRowOrCol. The -1 stands in the
    // other direction: row 4 gives (4, -1) and column 4 gives (-1, 4).
    const qzGridCellCoords resized = axis.Cell(m_dragRowOrCol, -1);
    EndDragResize(axis.IsRows() ? *m_rows : *m_cols);
    if (self)
        SendEvent(axis.IsRows() ? qzEVT_GRID_ROW_SIZE : qzEVT_GRID_COL_SIZE, resized.GetRow(),
                  resized.GetCol(), event);
}

void qzGrid::ProcessRowLabelMouseEvent(qzMouseEvent& event) {
    ProcessLabelMouseEvent(*m_rows, event);
}

void qzGrid::ProcessColLabelMouseEvent(qzMouseEvent& event) {
    ProcessLabelMouseEvent(*m_cols, event);
}

// Shared by both label windows. Drags and enter or leave events are dealt with first and return;
// any other event ends a running drag before it is handled itself.
void qzGrid::ProcessLabelMouseEvent(const Axis& axis, const qzMouseEvent& event) {
    // Only the coordinate along the axis counts, with scrolling taken into account so that it can
    // be compared with line starts and ends.
    const int position = axis.Of(CalcUnscrolledPosition(event.GetPosition()));
    if (event.Dragging()) {
        OnLabelDrag(axis, position, event);
        return;
    }
    // The other label window may tell late that the mouse left it, after a press here.
    if (event.Entering() || event.Leaving()) {
        if (!m_isDragging && !event.LeftIsDown())
            ChangeCursorMode(qzGRID_CURSOR_SELECT_CELL, GetLabelWindow(axis));
        return;
    }
    // Undoes the capture that OnLabelDrag took on the first motion.
    if (std::exchange(m_isDragging, false))
        ReleaseIfCaptured(GetLabelWindow(axis));

    const qz::WindowWatch self(this);
    if (qz::IsPress(event))
        OnLabelPress(axis, position, event);
    else if (qz::IsPress(event, qzMOUSE_BUTTON_RIGHT))
        SendLabelEvent(qzEVT_GRID_LABEL_RIGHT_CLICK, axis, position, event);
    if (!self)
        return;
    // A double click on an edge sends no double click event. One on a label has already gone
    // through the press above, so handlers get the click first and the double click after it.
    if (event.LeftDClick() && axis.FindEdgeAt(position) == qzNOT_FOUND)
        SendLabelEvent(qzEVT_GRID_LABEL_LEFT_DCLICK, axis, position, event);
    else if (event.RightDClick())
        SendLabelEvent(qzEVT_GRID_LABEL_RIGHT_DCLICK, axis, position, event);
    else if (event.LeftUp())
        OnLabelRelease(axis, event);
    else if (event.Moving())
        OnLabelHover(axis, position);
}

// Where there is no label, nothing is sent and nothing is to be done.
int qzGrid::SendLabelEvent(qzEventType type, const Axis& axis, int position,
                           const qzMouseEvent& event) {
    // False keeps a position beyond the labels from counting as the nearest line.
    const int line = axis.FindRowOrColAt(position, false);
    const qzGridCellCoords label = axis.Cell(line, -1);
    // kEventVetoed makes OnLabelPress stop just as if a handler had refused the click, so a press
    // beside the labels leaves the selection alone.
    return axis.Has(line) ? SendEvent(type, label.GetRow(), label.GetCol(), event) : kEventVetoed;
}

void qzGrid::OnLabelDrag(const Axis& axis, int position, const qzMouseEvent& event) {
    qzWindow* window = GetLabelWindow(axis);
    // Capturing on the first motion keeps the drag going outside the label window. A press on an
    // edge may have captured it already.
    if (!std::exchange(m_isDragging, true) && !window->HasCapture())
        window->CaptureMouse();
    // A drag with another button is tracked, so that its capture is released later, but it changes
    // nothing.
    if (!event.LeftIsDown())
        return;

    // Beyond the first or the last label the mouse has passed every line up to that end.
    const int line = axis.FindRowOrColAt(position, true);
    // The mode was chosen by the press. If a handler took the click, neither mode is set and the
    // drag has no effect.
    if (m_cursorMode == ResizeMode(axis))
        MoveGuideLine(axis, position);
    else if (m_cursorMode == SelectMode(axis) && axis.Has(line))
        SelectLabelsUpTo(axis, line, event);
}

// Adds every line between the last one reached and this one, since a fast mouse skips some. From 2
// to 5 it adds 2, 3, 4 and 5; from 5 to 3 it adds 5, 4 and 3.
void qzGrid::SelectLabelsUpTo(const Axis& axis, int line, const qzMouseEvent& event) {
    // With no valid earlier line the walk starts and ends at the current one.
    const int from = axis.Has(m_labelDragLine) ? m_labelDragLine : line;
    const int step = line < from ? -1 : 1;
    for (int each = from; each != line + step; each += step)
        m_selection->AddLine(axis, each, KeysOf(event));
    m_labelDragLine = line;
}

// Handles a press on an edge as the start of a resize, and a press elsewhere as a click that
// selects unless a handler deals with it.
void qzGrid::OnLabelPress(const Axis& axis, int position, const qzMouseEvent& event) {
    m_dragRowOrCol = axis.FindEdgeAt(position);
    // An edge press ends here even if resizing is not allowed: it sends no click and selects
    // nothing.
    if (m_dragRowOrCol != qzNOT_FOUND) {
        if (CanDragSize(axis))
            ChangeCursorMode(ResizeMode(axis), GetLabelWindow(axis));
        return;
    }

    const qz::WindowWatch self(this);
    // Only kEventIgnored lets the grid go on with its own selecting.
    if (SendLabelEvent(qzEVT_GRID_LABEL_LEFT_CLICK, axis, position, event) != kEventIgnored)
        return;
    if (!event.ShiftDown() && !event.ControlDown())
        ClearSelection();
    // Looked up after the handlers have run, because they may have removed lines or the grid
    // itself.
    const int line = self ? axis.FindRowOrColAt(position, false) : qzNOT_FOUND;
    if (line == qzNOT_FOUND)
        return;

    // Setting the select mode is what lets the following drag add more lines.
    ChangeCursorMode(SelectMode(axis), GetLabelWindow(axis));
    m_labelDragLine = line;
    if (event.ShiftDown()) {
        // Shift selects from the cursor cell to the pressed line. With the cursor in row 3, a
        // press on row label 7 takes rows 3 to 7 in full.
        const int anchor = IsCell(m_currentCellCoords) ? axis.Of(m_currentCellCoords) : line;
        m_selection->AddBlock(
            axis.With(GetAllCells(), std::min(anchor, line), std::max(anchor, line)), KeysOf(event),
            true);
    } else {
        m_selection->AddLine(axis, line, KeysOf(event));
    }
}

void qzGrid::OnLabelRelease(const Axis& axis, const qzMouseEvent& event) {
    // Read before the next call, which resets the mode.
    const bool resizing = m_cursorMode == ResizeMode(axis);
    // The capture is released before FinishResize sends its event, so a handler that opens a
    // window does not find the mouse held.
    ChangeCursorMode(qzGRID_CURSOR_SELECT_CELL, GetLabelWindow(axis));
    if (resizing)
        FinishResize(axis, event);
}

// Prepares a possible resize while no button is down: it notes the edge under the mouse and shows
// the matching cursor. The mouse is not captured until the press.
void qzGrid::OnLabelHover(const Axis& axis, int position) {
    m_dragRowOrCol = axis.FindEdgeAt(position);
    const bool canResize = m_dragRowOrCol != qzNOT_FOUND && CanDragSize(axis);
    const CursorMode mode = canResize ? ResizeMode(axis) : qzGRID_CURSOR_SELECT_CELL;
    if (mode != m_cursorMode)
        ChangeCursorMode(mode, GetLabelWindow(axis), false);
}

// The corner belongs to no row or column, so its events carry -1 for both. An ignored left click
// selects all cells.
void qzGrid::ProcessCornerLabelMouseEvent(qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    if (qz::IsPress(event, qzMOUSE_BUTTON_RIGHT))
        SendEvent(qzEVT_GRID_LABEL_RIGHT_CLICK, -1, -1, event);
    else if (qz::IsPress(event) &&
             SendEvent(qzEVT_GRID_LABEL_LEFT_CLICK, -1, -1, event) == kEventIgnored && self)
        SelectAll();
    if (!self)
        return;
    if (event.LeftDClick())
        SendEvent(qzEVT_GRID_LABEL_LEFT_DCLICK, -1, -1, event);
    else if (event.RightDClick())
        SendEvent(qzEVT_GRID_LABEL_RIGHT_DCLICK, -1, -1, event);
}

// Sorts events over the cell area. Drags, releases and hovering are handled wherever the mouse is,
// while presses need a cell under them.
void qzGrid::ProcessGridCellMouseEvent(qzMouseEvent& event) {
    const qzPoint point = CalcUnscrolledPosition(event.GetPosition());
    qzGridCellCoords cell;
    XYToCell(point.x, point.y, cell);
    // Any part of a span counts as its top left cell.
    if (IsCell(cell))
        cell = GetSpan(cell).TopLeft();

    if (event.Dragging()) {
        OnCellDrag(cell, event);
        return;
    }
    m_isDragging = false;
    // A drag is measured from the press, which the first motion may already be some way from.
    m_startDragPos = event.LeftDown() ? event.GetPosition() : qzDefaultPosition;

    // A drag with another button has to let go of the mouse as well.
    if (event.LeftUp() || (event.ButtonUp() && m_winCapture && !event.ButtonIsDown()))
        OnCellRelease(event);
    else if (event.Moving())
        OnCellHover(point);
    else if (!IsCell(cell))
        return;
    else if (qz::IsPress(event)) {
        // The second press of a double click is a press too: it selects and is told as a click,
        // and then as the double click.
        const qz::WindowWatch self(this);
        // The handlers of the click may destroy the grid, so the double click is sent only if it
        // survives.
        OnCellPress(cell, event);
        if (self && event.LeftDClick())
            OnOtherCellClick(qzEVT_GRID_CELL_LEFT_DCLICK, cell, event);
    } else if (qz::IsPress(event, qzMOUSE_BUTTON_RIGHT)) {
        // A menu that a right click opens opens again on the second press.
        const qz::WindowWatch self(this);
        OnOtherCellClick(qzEVT_GRID_CELL_RIGHT_CLICK, cell, event);
        if (self && event.RightDClick())
            OnOtherCellClick(qzEVT_GRID_CELL_RIGHT_DCLICK, cell, event);
    }
}

bool qzGrid::IsOnEdge(const qzMouseEvent& event) const {
    const qzPoint point = CalcUnscrolledPosition(event.GetPosition());
    return XToEdgeOfCol(point.x) != qzNOT_FOUND || YToEdgeOfRow(point.y) != qzNOT_FOUND;
}

// Starts a drag once the mouse has moved far enough; after that each motion goes straight to the
// guide line or the selection.
void qzGrid::OnCellDrag(const qzGridCellCoords& cell, const qzMouseEvent& event) {
    if (!m_isDragging) {
        // With no press known, this motion becomes the start, so the distance is 0 and the drag
        // can begin at a later motion at the earliest.
        if (m_startDragPos == qzDefaultPosition)
            m_startDragPos = event.GetPosition();
        const qzPoint moved = event.GetPosition() - m_startDragPos;
        // Each direction is measured alone: a move of (3, 3) is no drag yet, while (4, 0) is.
        if (std::abs(moved.x) < kDragThreshold && std::abs(moved.y) < kDragThreshold)
            return;
        m_isDragging = true;
    }

    if (const Axis* resized = GetResizedAxis())
        MoveGuideLine(*resized, resized->Of(CalcUnscrolledPosition(event.GetPosition())));
    else if (m_cursorMode == qzGRID_CURSOR_SELECT_CELL)
        DragRubberBand(cell, event);
}

void qzGrid::DragRubberBand(const qzGridCellCoords& cell, const qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    // The open editor is closed and its value saved before the selection grows. Either step may
    // run handlers, hence the test that follows.
    if (IsCellEditControlShown()) {
        HideCellEditControl();
        SaveEditControlValue();
    }
    if (!self)
        return;
    // Captured before the cell is tested, so that a drag past the last cell still gets its later
    // motions and the release.
    if (!m_winCapture) {
        m_winCapture = m_gridWin;
        m_gridWin->CaptureMouse();
    }
    if (!IsCell(cell))
        return;

    // The first motion has no selection yet and starts at the cell under the mouse. The band it
    // sets counts as a selection, so later motions span from the cursor cell.
    qzGridCellCoords anchor = IsSelection() ? m_currentCellCoords : cell;
    // A Ctrl drag may add to a selection that lies elsewhere, so it has its own anchor: the cell
    // that ClickCell stored, or else the first cell dragged over.
    if (event.ControlDown()) {
        if (!IsCell(m_selectingKeyboard))
            m_selectingKeyboard = cell;
        anchor = m_selectingKeyboard;
    }
    HighlightBlock(anchor.GetRow(), anchor.GetCol(), cell.GetRow(), cell.GetCol());
    if (!IsVisible(cell))
        MakeCellVisible(cell);
}

// Sends the click and, if it is ignored, selects. Shift extends from the cursor cell and leaves
// the cursor in place; other presses go to ClickCell.
void qzGrid::OnCellPress(const qzGridCellCoords& cell, const qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    if (SendEvent(qzEVT_GRID_CELL_LEFT_CLICK, cell.GetRow(), cell.GetCol(), event) != kEventIgnored)
        return;
    if (!event.ControlDown())
        ClearSelection();
    if (!self)
        return;

    // An edge press gets no further than clearing the selection, as it may start a resize. The
    // cell is checked again after PrepareTableChange, since the table may have changed by then.
    if (event.ShiftDown()) {
        const qzGridCellCoords anchor = IsCell(m_currentCellCoords) ? m_currentCellCoords : cell;
        m_selection->AddBlock(Block::Between(anchor, cell), KeysOf(event), true);
    } else if (!IsOnEdge(event) && PrepareTableChange() && IsCell(cell)) {
        ClickCell(cell, event);
    }
}

// Opens the editor, toggles the cell or moves the cursor there, depending on Ctrl and on whether
// the cursor was already in this cell.
void qzGrid::ClickCell(const qzGridCellCoords& cell, const qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    MakeCellVisible(cell);
    // With Ctrl the click selects, also on the cursor cell.
    // The second press of a double click is quick, and opens no editor.
    const bool slowClick = m_waitForSlowClick && !event.ControlDown() && !event.LeftDClick() &&
                           cell == m_currentCellCoords && CanEnableCellControl();
    // A click that opens no editor arms the next one. The first click on a cell moves the cursor
    // and sets this to true; a second, separate click there opens the editor and sets it to false.
    m_waitForSlowClick = !slowClick;

    if (slowClick) {
        EnableCellEditControl(true);
        // m_activeEditor is used only if the editor really opened and the grid still exists.
        if (self && IsCellEditControlShown())
            m_activeEditor->StartingClick();
    } else if (event.ControlDown()) {
        DropRubberBand();
        // This cell becomes the anchor if the press turns into a Ctrl drag.
        m_selectingKeyboard = cell;
        m_selection->Toggle(cell, KeysOf(event));
    } else {
        SetCurrentCell(cell);
        // In the other selection modes even a plain click marks something, since HighlightBlock
        // widens the cell to fit the mode.
        if (self && GetSelectionMode() != qzGridSelectionCells)
            HighlightBlock(cell.GetRow(), cell.GetCol(), cell.GetRow(), cell.GetCol());
    }
}

void qzGrid::OnOtherCellClick(qzEventType type, const qzGridCellCoords& cell,
                              const qzMouseEvent& event) {
    // A left double click on an edge is not reported, but right clicks there are.
    // PrepareTableChange comes first and can hold the event back.
    if (PrepareTableChange() && !(event.LeftDClick() && IsOnEdge(event)))
        SendEvent(type, cell.GetRow(), cell.GetCol(), event);
}

void qzGrid::OnCellRelease(const qzMouseEvent& event) {
    // The axis must be fetched before the mode is reset, because it is derived from the mode.
    if (const Axis* resized = GetResizedAxis()) {
        ChangeCursorMode(qzGRID_CURSOR_SELECT_CELL);
        // The release of another button finishes the resize only if a guide line was drawn, which
        // also takes that line off the screen.
        if (event.LeftUp() || m_dragLastPos >= 0)
            FinishResize(*resized, event);
        return;
    }

    const qz::WindowWatch self(this);
    // The mouse is let go before the band is committed, since committing may run handlers.
    ReleaseCapturedWindow();
    CommitRubberBand(KeysOf(event));
    if (self && !IsCellEditControlShown())
        ShowCellEditControl();
}

void qzGrid::OnCellHover(const qzPoint& point) {
    const int rowEdge = YToEdgeOfRow(point.y);
    const int colEdge = XToEdgeOfCol(point.x);
    // Where a row edge and a column edge cross, it is unclear which one is meant, so neither is
    // offered.
    const bool onOneEdge = (rowEdge == qzNOT_FOUND) != (colEdge == qzNOT_FOUND);

    CursorMode mode = qzGRID_CURSOR_SELECT_CELL;
    if (onOneEdge && IsCell({YToRow(point.y), XToCol(point.x)})) {
        const Axis& axis = rowEdge != qzNOT_FOUND ? *m_rows : *m_cols;
        // Exactly one of the two is qzNOT_FOUND, which lies below every line number, so the larger
        // one is the edge that was found.
        m_dragRowOrCol = std::max(rowEdge, colEdge);
        if (m_canDragGridSize && CanDragSize(axis))
            mode = ResizeMode(axis);
    }
    // The cursor is set only when the mode changes, not on every motion.
    if (mode != m_cursorMode)
        ChangeCursorMode(mode);
}
