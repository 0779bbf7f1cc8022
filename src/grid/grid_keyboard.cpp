/*
 * Turns key presses into cursor moves, selections and cell edits. OnKeyDown offers a key to the
 * parent first, and HandleKey then maps it to a move or the start of an edit. Plain moves go
 * through GoToCell to SetCurrentCell, which asks the application and stores a pending edit before
 * the cursor changes. Expanding moves leave the cursor alone and stretch a rubber band from it,
 * which is committed when shift is released. Handlers can destroy the grid on the way, so
 * OnKeyDown and GoToCell watch for that.
 */
#include <qz/grid/grid.h>

#include <qz/grid/grid_selection.h>

#include "grid/counted.h"
#include "grid/grid_axis.h"
#include "grid/grid_input.h"
#include "windowing/window_watch.h"

#include <utility>

namespace {

constexpr int kBack = -1;
constexpr int kForward = 1;

} // namespace

void qzGrid::SetCurrentCell(const qzGridCellCoords& requested) {
    // Copied because the argument may refer to a member that a handler changes while the event is
    // out.
    const qzGridCellCoords cell = requested;
    // Anything but kEventIgnored ends the move: a veto, a grid that is gone, or a handler that
    // took the event for itself.
    if (!IsCell(cell) ||
        SendEvent(qzEVT_GRID_SELECT_CELL, cell.GetRow(), cell.GetCol()) != kEventIgnored)
        return;

    // A handler may have started another edit, or deleted the cell.
    if (!PrepareTableChange() || m_cellEditCtrlEnabled || !IsCell(cell))
        return;

    const qzGridCellCoords previous = std::exchange(m_currentCellCoords, cell);
    // The far corner belonged to a rubber band that started at the old cursor.
    m_selectingKeyboard = qzGridNoCellCoords;
    // During a batch only the state changes; EndBatch repaints the whole grid.
    if (m_batchCount > 0)
        return;
    // The previous cell may be no cell at all, for which IsVisible is false. Otherwise it is
    // repainted at once, so the old cursor is gone before the new one is drawn.
    if (IsVisible(previous, false)) {
        RefreshBlock(Block::Of(previous));
        m_gridWin->Update();
    }
    DrawCursorNow();
}

void qzGrid::GoToCell(const qzGridCellCoords& cell, bool clearSelection) {
    const qz::WindowWatch self(this);
    if (clearSelection)
        ClearSelection();
    if (!self)
        return;
    // Scrolling comes first, so the view moves even if the application then refuses the cell.
    MakeCellVisible(cell);
    SetCurrentCell(cell);
}

void qzGrid::StretchRubberBand(const qzGridCellCoords& corner) {
    // The cursor stays the fixed corner; only this opposite corner moves.
    m_selectingKeyboard = corner;
    MakeCellVisible(corner);
    HighlightBlock(GetCursorRow(), GetCursorCol(), corner.GetRow(), corner.GetCol());
}

bool qzGrid::MoveCursor(const Axis& axis, int step, bool expandSelection) {
    if (!IsCell(m_currentCellCoords))
        return false;
    // Repeated expanding moves go on from the far corner: with the cursor in row 2, two steps down
    // put the corner in row 3 and then in row 4.
    const qzGridCellCoords from =
        expandSelection && IsCell(m_selectingKeyboard) ? m_selectingKeyboard : m_currentCellCoords;
    const qzGridCellCoords to = axis.With(from, axis.Of(from) + step);
    // At the edge an expanding move still reports success although nothing changes, while a plain
    // move reports failure.
    if (!IsCell(to))
        return expandSelection;

    if (expandSelection)
        StretchRubberBand(to);
    else
        GoToCell(to, true);
    return true;
}

bool qzGrid::MoveCursorBlock(const Axis& axis, int step, bool expandSelection) {
    int line = axis.Of(m_currentCellCoords);
    if (!IsCell(m_currentCellCoords) || !axis.Has(line + step))
        return false;

    const auto isFilled = [&](int index) {
        const qzGridCellCoords cell = axis.With(m_currentCellCoords, index);
        return !m_table->IsEmptyCell(cell.GetRow(), cell.GetCol());
    };
    // Within a run of filled cells the move goes to the run's last cell, otherwise to the next
    // filled cell or the last line. With rows 2 to 4 and 7 filled, a move down from 2 stops at 4,
    // and one from 4 passes 5 and 6 and stops at 7.
    const bool insideRun = isFilled(line) && isFilled(line + step);
    line += step;
    while (axis.Has(line + step) && (insideRun ? isFilled(line + step) : !isFilled(line)))
        line += step;

    const qzGridCellCoords to = axis.With(m_currentCellCoords, line);
    if (expandSelection)
        StretchRubberBand(to);
    else
        GoToCell(to, true);
    return true;
}

bool qzGrid::MovePage(int step) {
    const int row = GetCursorRow();
    if (!IsCell(m_currentCellCoords) || !m_rows->Has(row + step))
        return false;
    const int height = m_gridWin->GetClientSize().height;
    // With rows of 25, a view of 100 and the cursor in row 8, whose top is 200, a page forward
    // looks at 300 and finds row 12; a page back looks at 101 and finds row 4.
    const int distance = step == kForward ? height : 1 - height;
    const int target = m_rows->FindRowOrColAt(GetRowTop(row) + distance, true);
    // In a row taller than the view the lookup can return the same row, so the move is at least
    // one row. The product with step makes one test serve both directions, and the check above
    // made sure that the neighbour exists.
    GoToCell({(target - row) * step > 0 ? target : row + step, GetCursorCol()}, false);
    return true;
}

bool qzGrid::MoveCursorUp(bool expandSelection) {
    return MoveCursor(*m_rows, kBack, expandSelection);
}

bool qzGrid::MoveCursorDown(bool expandSelection) {
    return MoveCursor(*m_rows, kForward, expandSelection);
}

bool qzGrid::MoveCursorLeft(bool expandSelection) {
    return MoveCursor(*m_cols, kBack, expandSelection);
}

bool qzGrid::MoveCursorRight(bool expandSelection) {
    return MoveCursor(*m_cols, kForward, expandSelection);
}

bool qzGrid::MoveCursorUpBlock(bool expandSelection) {
    return MoveCursorBlock(*m_rows, kBack, expandSelection);
}

bool qzGrid::MoveCursorDownBlock(bool expandSelection) {
    return MoveCursorBlock(*m_rows, kForward, expandSelection);
}

bool qzGrid::MoveCursorLeftBlock(bool expandSelection) {
    return MoveCursorBlock(*m_cols, kBack, expandSelection);
}

bool qzGrid::MoveCursorRightBlock(bool expandSelection) {
    return MoveCursorBlock(*m_cols, kForward, expandSelection);
}

bool qzGrid::MovePageUp() {
    return MovePage(kBack);
}

bool qzGrid::MovePageDown() {
    return MovePage(kForward);
}

bool qzGrid::MoveOrEndEdit(const Axis& axis, int step, bool expandSelection) {
    // At the last line there is nowhere to go, so the key ends the edit instead. It counts as
    // taken either way.
    if (axis.Has(axis.Of(m_currentCellCoords) + step))
        MoveCursor(axis, step, expandSelection);
    else
        EnableCellEditControl(false);
    return true;
}

bool qzGrid::StartEditWithKey(qzKeyEvent& event) {
    // Shift alone is the start of a selection, even for an editor that takes every key.
    if (m_cellEditCtrlEnabled || !CanEnableCellControl() || event.GetKeyCode() == qzKEY_SHIFT)
        return false;
    // In a span the main cell is the one edited; without a cursor the first cell is tried.
    const qzGridCellCoords cell = IsCell(m_currentCellCoords)
                                      ? GetSpan(m_currentCellCoords).TopLeft()
                                      : qzGridCellCoords(0, 0);
    const auto editor = qz::Adopt(GetCellEditor(cell.GetRow(), cell.GetCol()));
    const bool isEditKey = event.GetKeyCode() == qzKEY_F2 && !event.HasModifiers();
    if (!editor || !(isEditKey || editor->IsAcceptedKey(event)))
        return false;

    const qz::WindowWatch self(this);
    MakeCellVisible(cell);
    EnableCellEditControl(true);
    // The editor gets the key only if it really opened, as a handler may have prevented that or
    // destroyed the grid. Passing the key on keeps the first typed character from being lost.
    if (self && IsCellEditControlShown())
        qz::Adopt(qz::Share(m_activeEditor))->StartingKey(event);
    return true;
}

// False for a key that is left to others.
bool qzGrid::HandleKey(qzKeyEvent& event) {
    const bool control = event.ControlDown();
    const bool shift = event.ShiftDown();
    // Both methods have the same signature, so control only chooses between single steps and jumps
    // over blocks.
    const auto move = control ? &qzGrid::MoveCursorBlock : &qzGrid::MoveCursor;

    switch (event.GetKeyCode()) {
    case qzKEY_UP: (this->*move)(*m_rows, kBack, shift); return true;
    case qzKEY_DOWN: (this->*move)(*m_rows, kForward, shift); return true;
    case qzKEY_LEFT: (this->*move)(*m_cols, kBack, shift); return true;
    case qzKEY_RIGHT: (this->*move)(*m_cols, kForward, shift); return true;
    case qzKEY_RETURN:
    // With control held this returns false, and OnKeyDown skips the event.
    case qzKEY_NUMPAD_ENTER: return !control && MoveOrEndEdit(*m_rows, kForward, shift);
    // Shift reverses the direction here, so it is not passed on as a wish to expand the selection.
    case qzKEY_TAB: return MoveOrEndEdit(*m_cols, shift ? kBack : kForward, false);
    case qzKEY_ESCAPE: ClearSelection(); return true;
    case qzKEY_PAGE_UP: MovePageUp(); return true;
    case qzKEY_PAGE_DOWN: MovePageDown(); return true;
    case qzKEY_HOME:
    case qzKEY_END:
        if (control)
            GoToCell(event.GetKeyCode() == qzKEY_HOME ? GetAllCells().TopLeft()
                                                      : GetAllCells().BottomRight(),
                     false);
        // Without control these keys are left to others.
        return control;
    case qzKEY_SPACE:
        // Control toggles the cursor's cell. Without it, space moves on in a grid that cannot be
        // edited and may start an edit in one that can.
        if (control && IsCell(m_currentCellCoords))
            m_selection->Toggle(m_currentCellCoords, qz::KeysOf(event));
        else if (!m_editable)
            MoveCursorRight(false);
        else
            return StartEditWithKey(event);
        return true;
    default: return StartEditWithKey(event);
    }
}

void qzGrid::OnKeyDown(qzKeyEvent& event) {
    const qz::WindowWatch self(this);
    bool taken = false;

    // A parent may hand its keys on to the grid; they must not bounce between the two.
    if (m_parent && !m_inOnKeyDown) {
        // The parent gets a copy that names it as the sender, so the original event still belongs
        // to the grid.
        qzKeyEvent copy(event);
        copy.SetEventObject(m_parent);
        m_inOnKeyDown = true;
        taken = m_parent->GetEventHandler()->ProcessEvent(copy);
        // The flag is a member, so it may be reset only while the grid still exists.
        if (!self)
            return;
        m_inOnKeyDown = false;
    }
    // A key that the parent took never reaches HandleKey. With no cells there is nothing to move
    // to or edit, so the key is passed on.
    if (!taken && (GetAllCells().IsEmpty() || !HandleKey(event)))
        event.Skip();
}

void qzGrid::OnKeyUp(qzKeyEvent& event) {
    if (event.GetKeyCode() != qzKEY_SHIFT)
        return;
    m_selectingKeyboard = qzGridNoCellCoords;
    // Shift is reported as held although it has just been released, because the selection was made
    // with it.
    CommitRubberBand({event.ControlDown(), true, event.AltDown(), event.MetaDown()});
}
