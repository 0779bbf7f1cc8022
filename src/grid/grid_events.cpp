/*
 * Defines the grid's event types and classes and sends its events to the application. Both
 * SendEvent overloads choose the event class from the type, build the event on the stack and pass
 * it to Dispatch, which turns the outcome into vetoed, handled or ignored. One overload takes
 * position and modifier keys from a mouse event, the other does without them. Handlers run before
 * SendEvent returns, so a caller must expect the grid to have changed by then.
 */
#include <qz/grid/grid_events.h>

#include <qz/grid/grid.h>

#include "windowing/window_watch.h"

// The numbers come from calls and are not fixed here, so compare with these names and do not rely
// on a value.
const qzEventType qzEVT_GRID_CELL_LEFT_CLICK = qzNewEventType();
const qzEventType qzEVT_GRID_CELL_RIGHT_CLICK = qzNewEventType();
const qzEventType qzEVT_GRID_CELL_LEFT_DCLICK = qzNewEventType();
const qzEventType qzEVT_GRID_CELL_RIGHT_DCLICK = qzNewEventType();
const qzEventType qzEVT_GRID_LABEL_LEFT_CLICK = qzNewEventType();
const qzEventType qzEVT_GRID_LABEL_RIGHT_CLICK = qzNewEventType();
const qzEventType qzEVT_GRID_LABEL_LEFT_DCLICK = qzNewEventType();
const qzEventType qzEVT_GRID_LABEL_RIGHT_DCLICK = qzNewEventType();
const qzEventType qzEVT_GRID_ROW_SIZE = qzNewEventType();
const qzEventType qzEVT_GRID_COL_SIZE = qzNewEventType();
const qzEventType qzEVT_GRID_RANGE_SELECT = qzNewEventType();
const qzEventType qzEVT_GRID_CELL_CHANGE = qzNewEventType();
const qzEventType qzEVT_GRID_SELECT_CELL = qzNewEventType();
const qzEventType qzEVT_GRID_EDITOR_SHOWN = qzNewEventType();
const qzEventType qzEVT_GRID_EDITOR_HIDDEN = qzNewEventType();
const qzEventType qzEVT_GRID_EDITOR_CREATED = qzNewEventType();

QZ_DYNAMIC_CLASS(qzGridEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzGridSizeEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzGridRangeSelectEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzGridEditorCreatedEvent, qzCommandEvent)

namespace {

// These two types carry one index instead of a cell, so both SendEvent overloads build a
// qzGridSizeEvent for them.
bool IsSizeType(qzEventType type) {
    return type == qzEVT_GRID_ROW_SIZE || type == qzEVT_GRID_COL_SIZE;
}

} // namespace

qzGridEvent::qzGridEvent(int id, qzEventType type, qzObject* object, int row, int col, int x, int y,
                         bool selecting, bool control, bool shift, bool alt, bool meta)
    : qzNotifyEvent(type, id), qzGridKeyState(control, shift, alt, meta), m_row(row), m_col(col),
      m_position(x, y), m_selecting(selecting) {
    // The base constructor is given only the type and the id, so the sender has to be set here.
    SetEventObject(object);
}

// One index serves both size types; the event type tells whether it is a row or a column.
qzGridSizeEvent::qzGridSizeEvent(int id, qzEventType type, qzObject* object, int rowOrCol, int x,
                                 int y, bool control, bool shift, bool alt, bool meta)
    : qzNotifyEvent(type, id), qzGridKeyState(control, shift, alt, meta), m_rowOrCol(rowOrCol),
      m_position(x, y) {
    SetEventObject(object);
}

qzGridRangeSelectEvent::qzGridRangeSelectEvent(int id, qzEventType type, qzObject* object,
                                               const qzGridCellCoords& topLeft,
                                               const qzGridCellCoords& bottomRight, bool selecting,
                                               bool control, bool shift, bool alt, bool meta)
    : qzNotifyEvent(type, id), qzGridKeyState(control, shift, alt, meta), m_topLeft(topLeft),
      m_bottomRight(bottomRight), m_selecting(selecting) {
    SetEventObject(object);
}

qzGridEditorCreatedEvent::qzGridEditorCreatedEvent(int id, qzEventType type, qzObject* object,
                                                   int row, int col, qzControl* control)
    : qzCommandEvent(type, id), m_row(row), m_col(col), m_control(control) {
    SetEventObject(object);
}

int qzGrid::Dispatch(qzNotifyEvent& event) {
    // A handler may destroy the grid, so the watch must exist before the event goes out and be
    // read before any member is used again. A grid that is gone is reported as kEventVetoed, the
    // result at which callers stop. A veto also wins over a handler that took the event.
    const qz::WindowWatch self(this);
    const bool handled = GetEventHandler()->ProcessEvent(event);
    if (!self || !event.IsAllowed())
        return kEventVetoed;
    return handled ? kEventHandled : kEventIgnored;
}

// Where the mouse is in the grid, whichever of its windows it is over, so that a menu or a tip
// can be shown there.
qzPoint qzGrid::GetMousePositionInGrid(const qzMouseEvent& mouse) const {
    for (const qzWindow* window :
         {static_cast<qzWindow*>(m_gridWin), static_cast<qzWindow*>(m_rowLabelWin),
          static_cast<qzWindow*>(m_colLabelWin), static_cast<qzWindow*>(m_cornerLabelWin)}) {
        // Mouse positions are relative to the window that sent them, so that window's place in the
        // grid is added. With row labels 80 wide and column labels 20 high, (5, 7) over the cells
        // becomes (85, 27).
        if (window && mouse.GetEventObject() == window)
            return mouse.GetPosition() + window->GetPosition();
    }
    // A position from some other object is taken as relative to the cell area.
    return mouse.GetPosition() + qzPoint(m_rowLabelWidth, m_colLabelHeight);
}

int qzGrid::SendEvent(qzEventType type, int row, int col, const qzMouseEvent& mouse) {
    const qzPoint position = GetMousePositionInGrid(mouse);
    const int x = position.x;
    const int y = position.y;
    const bool control = mouse.ControlDown();
    const bool shift = mouse.ShiftDown();
    const bool alt = mouse.AltDown();
    const bool meta = mouse.MetaDown();

    if (IsSizeType(type)) {
        // A row of -1 means that a column was sized: row -1 and col 3 send index 3.
        qzGridSizeEvent event(GetId(), type, this, row == -1 ? col : row, x, y, control, shift, alt,
                              meta);
        return Dispatch(event);
    }
    if (type == qzEVT_GRID_RANGE_SELECT) {
        // The block comes from the rubber band's corners; row and col are not used for this type.
        qzGridRangeSelectEvent event(GetId(), type, this, m_selectingTopLeft,
                                     m_selectingBottomRight, true, control, shift, alt, meta);
        return Dispatch(event);
    }
    qzGridEvent event(GetId(), type, this, row, col, x, y, false, control, shift, alt, meta);
    return Dispatch(event);
}

int qzGrid::SendEvent(qzEventType type, int row, int col) {
    if (IsSizeType(type)) {
        qzGridSizeEvent event(GetId(), type, this, row == -1 ? col : row);
        return Dispatch(event);
    }
    // Without a mouse event the position is (-1, -1), and the modifier keys keep their default
    // values.
    qzGridEvent event(GetId(), type, this, row, col, -1, -1, true);
    return Dispatch(event);
}
