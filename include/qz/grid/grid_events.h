/// \file
/// The events of a grid. They carry its id, and travel on to its parents.
#pragma once

#include <qz/core/event.h>
#include <qz/grid/cell_coords.h>

class qzControl;

/// The grid reacts to the click only if every handler skips the event.
extern QZ_API const qzEventType qzEVT_GRID_CELL_LEFT_CLICK;
extern QZ_API const qzEventType qzEVT_GRID_CELL_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_GRID_CELL_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_GRID_CELL_RIGHT_DCLICK;
/// The grid selects the row, the column or everything only if every handler skips the event.
extern QZ_API const qzEventType qzEVT_GRID_LABEL_LEFT_CLICK;
extern QZ_API const qzEventType qzEVT_GRID_LABEL_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_GRID_LABEL_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_GRID_LABEL_RIGHT_DCLICK;
/// qzGridSizeEvent: the user has dragged an edge.
extern QZ_API const qzEventType qzEVT_GRID_ROW_SIZE;
extern QZ_API const qzEventType qzEVT_GRID_COL_SIZE;
/// qzGridRangeSelectEvent.
extern QZ_API const qzEventType qzEVT_GRID_RANGE_SELECT;
/// An editor has stored a new value. A veto puts the old one back.
extern QZ_API const qzEventType qzEVT_GRID_CELL_CHANGE;
/// The cursor is about to move, and does so only if every handler skips the event.
extern QZ_API const qzEventType qzEVT_GRID_SELECT_CELL;
/// An edit is about to start, unless it is vetoed.
extern QZ_API const qzEventType qzEVT_GRID_EDITOR_SHOWN;
extern QZ_API const qzEventType qzEVT_GRID_EDITOR_HIDDEN;
/// qzGridEditorCreatedEvent: an editor has made its control.
extern QZ_API const qzEventType qzEVT_GRID_EDITOR_CREATED;

/// The modifier keys that were held when a grid event arose.
class qzGridKeyState {
public:
    constexpr qzGridKeyState() = default;
    constexpr qzGridKeyState(bool control, bool shift, bool alt, bool meta)
        : m_control(control), m_meta(meta), m_shift(shift), m_alt(alt) {}

    bool ControlDown() const { return m_control; }
    bool MetaDown() const { return m_meta; }
    bool ShiftDown() const { return m_shift; }
    bool AltDown() const { return m_alt; }

private:
    bool m_control = false;
    bool m_meta = false;
    bool m_shift = false;
    bool m_alt = false;
};

class QZ_API qzGridEvent : public qzNotifyEvent, public qzGridKeyState {
    QZ_CLASS(qzGridEvent)

public:
    qzGridEvent() = default;
    qzGridEvent(int id, qzEventType type, qzObject* object, int row = -1, int col = -1, int x = -1,
                int y = -1, bool selecting = false, bool control = false, bool shift = false,
                bool alt = false, bool meta = false);
    qzEvent* Clone() const override { return new qzGridEvent(*this); }

    /// -1 for a column label and the corner.
    int GetRow() const { return m_row; }
    /// -1 for a row label and the corner.
    int GetCol() const { return m_col; }
    /// Where the mouse was in the grid's client area, over the cells or a label alike; (-1, -1)
    /// if the mouse had no part in it.
    qzPoint GetPosition() const { return m_position; }
    /// True if the mouse had no part in it.
    bool IsSelecting() const { return m_selecting; }

private:
    int m_row = -1;
    int m_col = -1;
    qzPoint m_position{-1, -1};
    bool m_selecting = false;
};

class QZ_API qzGridSizeEvent : public qzNotifyEvent, public qzGridKeyState {
    QZ_CLASS(qzGridSizeEvent)

public:
    qzGridSizeEvent() = default;
    qzGridSizeEvent(int id, qzEventType type, qzObject* object, int rowOrCol = -1, int x = -1,
                    int y = -1, bool control = false, bool shift = false, bool alt = false,
                    bool meta = false);
    qzEvent* Clone() const override { return new qzGridSizeEvent(*this); }

    int GetRowOrCol() const { return m_rowOrCol; }
    /// Where the mouse was in the grid's client area; (-1, -1) if the mouse had no part in it.
    qzPoint GetPosition() const { return m_position; }

private:
    int m_rowOrCol = -1;
    qzPoint m_position{-1, -1};
};

class QZ_API qzGridRangeSelectEvent : public qzNotifyEvent, public qzGridKeyState {
    QZ_CLASS(qzGridRangeSelectEvent)

public:
    qzGridRangeSelectEvent() = default;
    qzGridRangeSelectEvent(int id, qzEventType type, qzObject* object,
                           const qzGridCellCoords& topLeft, const qzGridCellCoords& bottomRight,
                           bool selecting = true, bool control = false, bool shift = false,
                           bool alt = false, bool meta = false);
    qzEvent* Clone() const override { return new qzGridRangeSelectEvent(*this); }

    qzGridCellCoords GetTopLeft() const { return m_topLeft; }
    qzGridCellCoords GetBottomRight() const { return m_bottomRight; }
    int GetTopRow() const { return m_topLeft.GetRow(); }
    int GetLeftCol() const { return m_topLeft.GetCol(); }
    int GetBottomRow() const { return m_bottomRight.GetRow(); }
    int GetRightCol() const { return m_bottomRight.GetCol(); }
    /// False if the block was taken out of the selection.
    bool IsSelecting() const { return m_selecting; }

private:
    qzGridCellCoords m_topLeft;
    qzGridCellCoords m_bottomRight;
    bool m_selecting = false;
};

class QZ_API qzGridEditorCreatedEvent : public qzCommandEvent {
    QZ_CLASS(qzGridEditorCreatedEvent)

public:
    qzGridEditorCreatedEvent() = default;
    qzGridEditorCreatedEvent(int id, qzEventType type, qzObject* object, int row, int col,
                             qzControl* control);
    qzEvent* Clone() const override { return new qzGridEditorCreatedEvent(*this); }

    int GetRow() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    int GetCol() const { return m_col; }
    void SetCol(int col) { m_col = col; }
    /// The editor owns it.
    qzControl* GetControl() const { return m_control; }
    void SetControl(qzControl* control) { m_control = control; }

private:
    int m_row = 0;
    int m_col = 0;
    qzControl* m_control = nullptr;
};
