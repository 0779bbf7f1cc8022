/*
 * Holds the grid's selection interface and the rubber band, the block that is marked while the
 * mouse drags. Finished selections live in m_selection, which may be null, so most methods check
 * it and otherwise do nothing or return an empty result. The band is kept in two corner cells:
 * HighlightBlock sets and moves it, CommitRubberBand hands it to m_selection, and DropRubberBand
 * discards it. Queries for a single cell look at both places, while the lists of selected cells,
 * blocks and lines come from m_selection alone.
 */
#include <qz/grid/grid.h>

#include <qz/grid/grid_selection.h>

#include "grid/grid_axis.h"
#include "windowing/window_watch.h"

void qzGrid::SetSelectionMode(qzGridSelectionModes mode) {
    if (m_selection)
        m_selection->SetSelectionMode(mode);
}

qzGrid::qzGridSelectionModes qzGrid::GetSelectionMode() const {
    // Without a selection object the answer is the mode for single cells.
    return m_selection ? m_selection->GetSelectionMode() : qzGridSelectionCells;
}

// False if there is no table, or no grid any more.
bool qzGrid::PrepareToSelect(bool addToSelected) {
    const qz::WindowWatch self(this);
    if (!addToSelected && IsSelection())
        ClearSelection();
    // The watch is tested first, because m_selection may not be read once the grid is gone.
    return self && m_selection;
}

void qzGrid::SelectRow(int row, bool addToSelected) {
    if (PrepareToSelect(addToSelected))
        m_selection->SelectRow(row, false, addToSelected);
}

void qzGrid::SelectCol(int col, bool addToSelected) {
    if (PrepareToSelect(addToSelected))
        m_selection->SelectCol(col, false, addToSelected);
}

void qzGrid::SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol, bool addToSelected) {
    if (PrepareToSelect(addToSelected))
        m_selection->SelectBlock(topRow, leftCol, bottomRow, rightCol, false, addToSelected);
}

void qzGrid::SelectAll() {
    // An empty grid has no block to add.
    if (!GetAllCells().IsEmpty())
        m_selection->AddBlock(GetAllCells(), {}, true);
}

void qzGrid::DeselectRow(int row) {
    DeselectLine(*m_rows, row);
}

void qzGrid::DeselectCol(int col) {
    DeselectLine(*m_cols, col);
}

// In the mode for such lines, the first cell takes the whole line with it.
void qzGrid::DeselectLine(const Axis& axis, int line) {
    if (!m_selection || !axis.Has(line))
        return;
    // In the cell mode the line can be taken out of the selection directly. The other modes go
    // through DeselectCell, cell by cell.
    if (GetSelectionMode() == qzGridSelectionCells) {
        m_selection->RemoveLine(axis, line);
        return;
    }
    const qz::WindowWatch self(this);
    // Both conditions are tested again on each round, since deselecting may run handlers that
    // destroy the grid or change the number of lines.
    for (int cross = 0; self && cross < GetCrossAxis(axis).GetCount(); ++cross) {
        const qzGridCellCoords cell = axis.Cell(line, cross);
        DeselectCell(cell.GetRow(), cell.GetCol());
    }
}

void qzGrid::DeselectCell(int row, int col) {
    // Toggling an unselected cell would select it, hence the test first.
    if (m_selection && m_selection->IsInSelection(row, col))
        m_selection->ToggleCellSelection(row, col);
}

void qzGrid::ClearSelection() {
    // The band is not part of m_selection and has to be dropped separately.
    DropRubberBand();
    if (m_selection)
        m_selection->ClearSelection();
}

bool qzGrid::IsSelection() const {
    // A band counts as a selection before it is committed. DragRubberBand relies on this to tell
    // its first motion from later ones.
    return m_selection && (m_selection->IsSelection() || HasRubberBand());
}

bool qzGrid::IsInSelection(int row, int col) const {
    if (HasRubberBand() && Block::Between(m_selectingTopLeft, m_selectingBottomRight)
                               .Contains(qzGridCellCoords(row, col)))
        return true;
    return m_selection && m_selection->IsInSelection(row, col);
}

qzGridCellCoordsArray qzGrid::GetSelectedCells() const {
    return m_selection ? m_selection->GetCells() : qzGridCellCoordsArray();
}

qzGridCellCoordsArray qzGrid::GetSelectionBlockTopLeft() const {
    return m_selection ? m_selection->GetBlockTopLefts() : qzGridCellCoordsArray();
}

qzGridCellCoordsArray qzGrid::GetSelectionBlockBottomRight() const {
    return m_selection ? m_selection->GetBlockBottomRights() : qzGridCellCoordsArray();
}

qzArrayInt qzGrid::GetSelectedRows() const {
    return m_selection ? m_selection->GetRows() : qzArrayInt();
}

qzArrayInt qzGrid::GetSelectedCols() const {
    return m_selection ? m_selection->GetCols() : qzArrayInt();
}

bool qzGrid::HasRubberBand() const {
    // Testing one corner is enough, because both are set and cleared together.
    return m_selectingTopLeft != qzGridNoCellCoords;
}

void qzGrid::DropRubberBand() {
    // The area must be refreshed while the corners are still known.
    if (HasRubberBand())
        RefreshBlock(Block::Between(m_selectingTopLeft, m_selectingBottomRight));
    m_selectingTopLeft = m_selectingBottomRight = qzGridNoCellCoords;
}

// Turns the band into a real selection when the button is released. Without a band it does
// nothing, so a plain click can pass through here.
void qzGrid::CommitRubberBand(const qzGridKeyState& keys) {
    if (!HasRubberBand())
        return;
    const Block band = Block::Between(m_selectingTopLeft, m_selectingBottomRight);
    // Dropped before it is added, so code that runs during AddBlock does not find the same cells
    // marked twice.
    DropRubberBand();
    m_selection->AddBlock(band, keys, true);
}

// Sets the band to the given corners, in any order, widened to the selection mode and cut to the
// grid. If nothing is left, the old band stays.
void qzGrid::HighlightBlock(int topRow, int leftCol, int bottomRow, int rightCol) {
    if (!m_selection)
        return;
    const Block band =
        m_selection->FitToMode(Block::Between({topRow, leftCol}, {bottomRow, rightCol}))
            .Intersection(GetAllCells());
    if (band.IsEmpty())
        return;

    // Only the cells that differ between the old and the new band are repainted, as four strips
    // around their common part. Growing from rows 2 to 4 and columns 2 to 4 to rows 2 to 6 and
    // columns 2 to 5 refreshes column 5 in rows 2 to 6, and rows 5 to 6 in columns 2 to 4. The
    // left and top strips are empty, and RefreshBlock drops them.
    if (HasRubberBand()) {
        const Block old = Block::Between(m_selectingTopLeft, m_selectingBottomRight);
        const Block outer = old.Union(band);
        const Block inner = old.Intersection(band);
        RefreshBlock({outer.top, outer.left, outer.bottom, inner.left - 1});
        RefreshBlock({outer.top, inner.left, inner.top - 1, inner.right});
        RefreshBlock({outer.top, inner.right + 1, outer.bottom, outer.right});
        RefreshBlock({inner.bottom + 1, inner.left, outer.bottom, inner.right});
    } else {
        RefreshBlock(band);
    }
    // Stored last, since the comparison above needs the old corners.
    m_selectingTopLeft = band.TopLeft();
    m_selectingBottomRight = band.BottomRight();
}
