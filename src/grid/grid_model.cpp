/*
 * Changes the table behind the grid and keeps the grid's own state in step with it. The insert,
 * append and delete calls change only the table; the axes, selection and cursor follow when a
 * table message reaches ProcessTableMessage, which passes size changes on to AppendLines or
 * ShiftLines. Both end in FinishRedimension, which renews the layout. While a batch is open,
 * layout and repainting wait for the EndBatch that closes it.
 */
#include <qz/grid/grid.h>

#include <qz/grid/cell_attr_provider.h>
#include <qz/grid/grid_selection.h>

#include "grid/grid_axis.h"
#include "windowing/window_watch.h"

qzString qzGrid::GetCellValue(int row, int col) const {
    return m_table ? m_table->GetValue(row, col) : qzString();
}

void qzGrid::SetCellValue(int row, int col, const qzString& value) {
    if (!m_table)
        return;
    m_table->SetValue(row, col, value);
    RefreshRowsOf({row, col});
    // An editor open on this cell was started with the old value, so it is closed and shown again.
    // Hiding it may destroy the grid, hence the watch.
    if (m_currentCellCoords == qzGridCellCoords(row, col) && IsCellEditControlShown()) {
        const qz::WindowWatch self(this);
        HideCellEditControl();
        if (self)
            ShowCellEditControl();
    }
}

// Stores a pending edit. False if there is no table, or no grid any more.
bool qzGrid::PrepareTableChange() {
    const qz::WindowWatch self(this);
    if (m_cellEditCtrlEnabled)
        EnableCellEditControl(false);
    // The watch must be tested first, as m_table is a member of a grid that may be gone.
    return self && m_table;
}

void qzGrid::ClearGrid() {
    if (!PrepareTableChange())
        return;
    m_table->Clear();
    if (m_batchCount == 0)
        m_gridWin->Refresh();
}

bool qzGrid::InsertRows(int pos, int numRows, bool) {
    // A negative count is refused before the pending edit is touched.
    return numRows >= 0 && PrepareTableChange() && m_table->InsertRows(pos, numRows);
}

bool qzGrid::AppendRows(int numRows, bool) {
    return numRows >= 0 && m_table && m_table->AppendRows(numRows);
}

bool qzGrid::DeleteRows(int pos, int numRows, bool) {
    return numRows >= 0 && PrepareTableChange() && m_table->DeleteRows(pos, numRows);
}

bool qzGrid::InsertCols(int pos, int numCols, bool) {
    return numCols >= 0 && PrepareTableChange() && m_table->InsertCols(pos, numCols);
}

bool qzGrid::AppendCols(int numCols, bool) {
    return numCols >= 0 && m_table && m_table->AppendCols(numCols);
}

bool qzGrid::DeleteCols(int pos, int numCols, bool) {
    return numCols >= 0 && PrepareTableChange() && m_table->DeleteCols(pos, numCols);
}

bool qzGrid::ProcessTableMessage(const qzGridTableMessage& message) {
    const int id = message.GetId();
    if (id == qzGRID_MSG_GET_VALUES)
        return GetModelValues();
    if (id == qzGRID_MSG_SEND_VALUES)
        return SetModelValues();
    return Redimension(message);
}

bool qzGrid::GetModelValues() {
    m_gridWin->Refresh();
    // Read before the editor is hidden, which may destroy the grid; no member is used after that.
    const bool hasTable = m_table != nullptr;
    HideCellEditControl();
    return hasTable;
}

bool qzGrid::SetModelValues() {
    if (!PrepareTableChange())
        return false;
    GetAllCells().ForEachCell(
        [this](int row, int col) { m_table->SetValue(row, col, m_table->GetValue(row, col)); });
    return true;
}

bool qzGrid::Redimension(const qzGridTableMessage& message) {
    if (!m_table)
        return false;
    // For inserted and deleted lines the first argument is the position and the second the count;
    // for appended lines the first is the count.
    const int first = message.GetFirstArgument();
    // Without the lower limit, a negative count would turn a deletion into an insertion when its
    // sign is changed below.
    const int count = std::max(message.GetSecondArgument(), 0);
    switch (message.GetId()) {
    case qzGRID_MSG_ROWS_INSERTED: ShiftLines(*m_rows, first, count); return true;
    case qzGRID_MSG_ROWS_APPENDED: AppendLines(*m_rows, first); return true;
    case qzGRID_MSG_ROWS_DELETED: ShiftLines(*m_rows, first, -count); return true;
    case qzGRID_MSG_COLS_INSERTED: ShiftLines(*m_cols, first, count); return true;
    case qzGRID_MSG_COLS_APPENDED: AppendLines(*m_cols, first); return true;
    case qzGRID_MSG_COLS_DELETED: ShiftLines(*m_cols, first, -count); return true;
    default: return false;
    }
}

// Lines added at the end move no cell, so an edit under way stays open where it is, with what the
// user has typed so far.
void qzGrid::AppendLines(Axis& axis, int count) {
    ClearAttrCache();
    axis.Shift(axis.GetCount(), axis.GetPossibleShift(axis.GetCount(), std::max(count, 0)));
    FinishRedimension(axis, true);
}

void qzGrid::ShiftLines(Axis& axis, int pos, int delta) {
    // Position and count are limited to what the axis can do before anything changes. The same
    // pair then goes to the sizes, the selection, the changed cell and the attributes, which would
    // otherwise drift apart.
    pos = std::clamp(pos, 0, axis.GetCount());
    delta = axis.GetPossibleShift(pos, delta);
    ClearAttrCache();
    axis.Shift(pos, delta);
    m_selection->Update(axis, pos, delta);
    // A changed cell whose line was deleted gets qzNOT_FOUND on this axis and so names no cell any
    // more.
    m_changedCell = axis.With(
        m_changedCell, qz::ShiftLine(axis.Of(m_changedCell), pos, delta).value_or(qzNOT_FOUND));
    if (qzGridCellAttrProvider* provider = m_table->GetAttrProvider()) {
        if (axis.IsRows())
            provider->UpdateAttrRows(pos, delta);
        else
            provider->UpdateAttrCols(pos, delta);
    }

    // After a deletion the rubber band's corners may name lines that are gone, so it is dropped. A
    // cursor left outside the grid goes to the first cell, or to none if the grid is now empty.
    if (delta < 0) {
        m_selectingTopLeft = m_selectingBottomRight = m_selectingKeyboard = qzGridNoCellCoords;
        if (!IsCell(m_currentCellCoords))
            m_currentCellCoords = IsCell({0, 0}) ? qzGridCellCoords(0, 0) : qzGridNoCellCoords;
    }

    // The cell that was being edited has moved, or is gone.
    const qz::WindowWatch self(this);
    AbandonEdit();
    if (self)
        FinishRedimension(axis, delta > 0);
}

void qzGrid::FinishRedimension(const Axis& axis, bool grown) {
    if (m_batchCount == 0) {
        CalcDimensions();
        RefreshLabels(axis);
        m_gridWin->Refresh();
    }
    // A grid that gets its first cells also gets a cursor. While the other axis is still empty,
    // SetCurrentCell rejects the cell. This comes last because it sends an event.
    if (grown && m_currentCellCoords == qzGridNoCellCoords)
        SetCurrentCell({0, 0});
}

void qzGrid::EndBatch() {
    // Only the call that brings the count from 1 to 0 goes on. A call without an open batch does
    // nothing, so the count cannot become negative.
    if (m_batchCount == 0 || --m_batchCount > 0)
        return;
    const qz::WindowWatch self(this);
    CalcDimensionsDrawingScrollbarsOnce();
    if (self)
        Refresh();
}

void qzGrid::ForceRefresh() {
    // An empty batch borrows the layout and repaint of EndBatch. Inside an open batch the count
    // does not reach zero, so the refresh waits for the outer EndBatch.
    BeginBatch();
    EndBatch();
}
