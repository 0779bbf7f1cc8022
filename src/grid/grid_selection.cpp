/*
 * Keeps track of which cells of a grid are selected and tells the grid's event handler about
 * changes. The selection lives in four lists: single cells, blocks, whole rows and whole columns.
 * What a new block or line covers is taken out of the other lists. The Select calls pack their key
 * flags and end in AddCell, AddBlock or AddLine, which change the lists first, then refresh the
 * grid, and send the event last. A handler may destroy the grid, so code that goes on after an
 * event has to watch for that.
 */
#include <qz/grid/grid_selection.h>

#include "grid/selection_lists.h"
#include "windowing/window_watch.h"

using qz::kGridCols;
using qz::kGridRows;

struct qzGridSelection::Lists {
    qz::ArrivalSet<qzGridCellCoords, qz::RowMajorOrder> cells;
    qz::BlockList blocks;
    qz::ArrivalSet<int> rows;
    qz::ArrivalSet<int> cols;

    qz::ArrivalSet<int>& Lines(Direction direction) { return direction.IsRows() ? rows : cols; }

    void RemoveCellsIn(const Block& block) {
        // The two corners bound a run in row-major order, which also holds cells to the left and
        // right of the block. For the block from (1,2) to (3,4) that run includes (2,0) and (2,7),
        // so the predicate has the last word.
        cells.RemoveBetween(block.TopLeft(), block.BottomRight(),
                            [&](const qzGridCellCoords& cell) { return block.Contains(cell); });
    }
};

namespace {

template <typename Array, typename Item>
Array ToArray(const std::vector<Item>& items) {
    Array array;
    for (const Item& item : items)
        array.Add(item);
    return array;
}

} // namespace

qzGridSelection::qzGridSelection(qzGrid* grid, qzGrid::qzGridSelectionModes mode)
    : m_lists(std::make_unique<Lists>()), m_grid(grid), m_mode(mode) {}

qzGridSelection::~qzGridSelection() = default;

int qzGridSelection::BlockContain(int top1, int left1, int bottom1, int right1, int top2, int left2,
                                  int bottom2, int right2) {
    const Block first{top1, left1, bottom1, right1};
    const Block second{top2, left2, bottom2, right2};
    if (first.Contains(second))
        return 1;
    return second.Contains(first) ? -1 : 0;
}

qz::GridBlock qzGridSelection::WholeGrid() const {
    return m_grid->GetAllCells();
}

qz::GridBlock qzGridSelection::WholeLine(Direction direction, int line) const {
    return direction.With(WholeGrid(), line, line);
}

// In row mode the block from (2,3) to (4,5) grows to rows 2 to 4 over all columns, in column mode
// to columns 3 to 5 over all rows. In cell mode it stays as it is.
qz::GridBlock qzGridSelection::FitToMode(const Block& block) const {
    if (m_mode == qzGrid::qzGridSelectionCells)
        return block;
    const Direction direction(m_mode == qzGrid::qzGridSelectionRows);
    return direction.With(WholeGrid(), direction.First(block), direction.Last(block));
}

bool qzGridSelection::Allows(Direction direction) const {
    return m_mode !=
           (direction.IsRows() ? qzGrid::qzGridSelectionColumns : qzGrid::qzGridSelectionRows);
}

// Whether the block consists of whole lines of this direction.
bool qzGridSelection::IsFullLength(Direction direction, const Block& block) const {
    return block.Contains(WholeLine(direction, direction.First(block)));
}

bool qzGridSelection::IsSelection() const {
    return !m_lists->cells.IsEmpty() || !m_lists->blocks.IsEmpty() || !m_lists->rows.IsEmpty() ||
           !m_lists->cols.IsEmpty();
}

bool qzGridSelection::IsInSelection(int row, int col) const {
    return m_lists->cells.Has({row, col}) || m_lists->rows.Has(row) || m_lists->cols.Has(col) ||
           !m_lists->blocks.FindTouching(Block::Of({row, col})).empty();
}

// Runs the handlers before it returns, and they may change the selection or destroy the grid.
// Callers therefore bring the lists up to date first and touch no member afterwards unless a watch
// says the grid is still there.
void qzGridSelection::Announce(const Block& block, bool selecting, const qzGridKeyState& keys) {
    qzGridRangeSelectEvent event(m_grid->GetId(), qzEVT_GRID_RANGE_SELECT, m_grid, block.TopLeft(),
                                 block.BottomRight(), selecting, keys.ControlDown(),
                                 keys.ShiftDown(), keys.AltDown(), keys.MetaDown());
    m_grid->GetEventHandler()->ProcessEvent(event);
}

void qzGridSelection::SelectRow(int row, bool control, bool shift, bool alt, bool meta) {
    AddLine(kGridRows, row, {control, shift, alt, meta});
}

void qzGridSelection::SelectCol(int col, bool control, bool shift, bool alt, bool meta) {
    AddLine(kGridCols, col, {control, shift, alt, meta});
}

void qzGridSelection::SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol,
                                  bool control, bool shift, bool alt, bool meta, bool sendEvent) {
    AddBlock(Block::Between({topRow, leftCol}, {bottomRow, rightCol}), {control, shift, alt, meta},
             sendEvent);
}

void qzGridSelection::SelectCell(int row, int col, bool control, bool shift, bool alt, bool meta,
                                 bool sendEvent) {
    AddCell({row, col}, {control, shift, alt, meta}, sendEvent);
}

void qzGridSelection::ToggleCellSelection(int row, int col, bool control, bool shift, bool alt,
                                          bool meta) {
    Toggle({row, col}, {control, shift, alt, meta});
}

// Selects one whole row or column, either by growing a full-length block beside it or by an entry
// in the list of lines. No event is sent if a block holds the line already or if, with no block to
// join, the list has it.
void qzGridSelection::AddLine(Direction direction, int line, const qzGridKeyState& keys) {
    if (!Allows(direction))
        return;
    const Block whole = WholeLine(direction, line);
    m_lists->RemoveCellsIn(whole);

    bool joinedBlock = false;
    // The search reaches one line to each side so that neighbours can be joined: with rows 2 to 4
    // held as a full-length block, selecting row 5 turns it into rows 2 to 5.
    for (const auto id : m_lists->blocks.FindTouching(direction.With(whole, line - 1, line + 1))) {
        const Block block = *m_lists->blocks.Find(id);
        if (direction.First(block) == line && direction.Last(block) == line) {
            m_lists->blocks.Remove(id);
        } else if (IsFullLength(direction, block)) {
            if (block.Contains(whole))
                return;
            m_lists->blocks.Replace(id, block.Union(whole));
            joinedBlock = true;
        }
    }
    if (!joinedBlock && !m_lists->Lines(direction).Add(line))
        return;

    m_grid->RefreshBlock(whole);
    Announce(whole, true, keys);
}

// Removes the blocks that lie within the new one. False if one of them holds it already.
bool qzGridSelection::AbsorbBlocks(const Block& block) {
    const auto ids = m_lists->blocks.FindTouching(block);
    for (const auto id : ids) {
        const Block stored = *m_lists->blocks.Find(id);
        if (stored.Contains(block))
            return false;
        if (block.Contains(stored))
            m_lists->blocks.Remove(id);
    }
    return true;
}

// The same for the selected rows or columns.
bool qzGridSelection::AbsorbLines(Direction direction, const Block& block) {
    qz::ArrivalSet<int>& lines = m_lists->Lines(direction);
    const int first = direction.First(block);
    if (lines.Has(first) && WholeLine(direction, first).Contains(block))
        return false;
    if (IsFullLength(direction, block))
        lines.RemoveBetween(first, direction.Last(block), [](int) { return true; });
    return true;
}

// Stores a block after the mode has widened it, and drops the cells, blocks and lines it covers.
// The block is not stored if another block or a selected line holds it already.
void qzGridSelection::AddBlock(const Block& requested, const qzGridKeyState& keys, bool sendEvent) {
    const Block block = FitToMode(requested);
    if (block.IsEmpty())
        return;
    if (m_mode == qzGrid::qzGridSelectionCells && block.IsOneCell()) {
        // AddCell may send an event whose handler destroys the grid; the members must then not be
        // used again.
        const qz::WindowWatch grid(m_grid);
        AddCell(block.TopLeft(), keys, sendEvent);
        if (!grid)
            return;
    }

    m_lists->RemoveCellsIn(block);
    if (!AbsorbBlocks(block) || !AbsorbLines(kGridRows, block) || !AbsorbLines(kGridCols, block))
        return;
    m_lists->blocks.Add(block);
    m_grid->RefreshBlock(block);
    if (sendEvent)
        Announce(block, true, keys);
}

void qzGridSelection::AddCell(const qzGridCellCoords& cell, const qzGridKeyState& keys,
                              bool sendEvent) {
    // Row and column mode have no single cells, so AddBlock widens the cell to its line. AddBlock
    // calls back here in cell mode alone, so the two cannot call each other without end.
    if (m_mode != qzGrid::qzGridSelectionCells) {
        AddBlock(Block::Of(cell), keys, sendEvent);
        return;
    }
    if (IsInSelection(cell.GetRow(), cell.GetCol()))
        return;
    m_lists->cells.Add(cell);
    m_grid->RefreshBlock(Block::Of(cell));
    if (sendEvent)
        Announce(Block::Of(cell), true, keys);
}

// Selects, silently, the parts of the block before and after one of its lines.
void qzGridSelection::KeepAround(Direction direction, const Block& block, int line) {
    // In row mode a row cannot keep its other columns, so the whole row goes, and the same holds
    // for columns.
    if (!Allows(direction))
        return;
    for (const Block& part : {direction.With(block, direction.First(block), line - 1),
                              direction.With(block, line + 1, direction.Last(block))}) {
        if (!part.IsEmpty())
            AddBlock(part, {}, false);
    }
}

// Selects a cell that is not selected. Otherwise takes it out of each list that covers it and puts
// the rest back silently, so that one event reports the change.
void qzGridSelection::Toggle(const qzGridCellCoords& cell, const qzGridKeyState& keys) {
    const int row = cell.GetRow();
    const int col = cell.GetCol();
    if (!IsInSelection(row, col)) {
        AddCell(cell, keys, true);
        return;
    }

    m_lists->cells.Remove(cell);
    for (const auto id : m_lists->blocks.FindTouching(Block::Of(cell))) {
        // Parts put back for an earlier block may have absorbed this one, so its id is looked up
        // again.
        if (const std::optional<Block> block = m_lists->blocks.Find(id)) {
            m_lists->blocks.Remove(id);
            // Cutting (2,1) out of the block from (0,0) to (4,3) leaves rows 0 to 1 and 3 to 4 at
            // full width, then column 0 and columns 2 to 3 of row 2.
            KeepAround(kGridRows, *block, row);
            KeepAround(kGridCols, kGridRows.With(*block, row, row), col);
        }
    }
    if (m_lists->rows.Remove(row))
        KeepAround(kGridCols, WholeLine(kGridRows, row), col);
    if (m_lists->cols.Remove(col))
        KeepAround(kGridRows, WholeLine(kGridCols, col), row);

    // In row or column mode the whole line has gone, so the refresh and the event cover all of it.
    const Block removed = FitToMode(Block::Of(cell));
    m_grid->RefreshBlock(removed);
    Announce(removed, false, keys);
}

// Deselects the cells of a line as toggling each of them would in cell mode, but cuts every block
// once, along the line, instead of once for each of its cells; one event tells of it.
void qzGridSelection::RemoveLine(Direction direction, int line) {
    const Block whole = WholeLine(direction, line);
    bool removed = false;
    m_lists->cells.RemoveBetween(whole.TopLeft(), whole.BottomRight(),
                                 [&](const qzGridCellCoords& cell) {
                                     const bool inside = whole.Contains(cell);
                                     removed |= inside;
                                     return inside;
                                 });
    for (const auto id : m_lists->blocks.FindTouching(whole)) {
        const Block block = *m_lists->blocks.Find(id);
        m_lists->blocks.Remove(id);
        removed = true;
        for (const Block& part : {direction.With(block, direction.First(block), line - 1),
                                  direction.With(block, line + 1, direction.Last(block))}) {
            if (!part.IsEmpty())
                m_lists->blocks.Add(part);
        }
    }
    removed |= m_lists->Lines(direction).Remove(line);

    const Direction crossing = direction.Crossing();
    // A crossing line can no longer be listed as whole: without row 3, column 2 of a 10-row grid
    // becomes two blocks, rows 0 to 2 and rows 4 to 9.
    for (const int other : m_lists->Lines(crossing).InOrder()) {
        m_lists->Lines(crossing).Remove(other);
        removed = true;
        const Block otherLine = WholeLine(crossing, other);
        for (const Block& part : {direction.With(otherLine, direction.First(otherLine), line - 1),
                                  direction.With(otherLine, line + 1, direction.Last(otherLine))}) {
            if (!part.IsEmpty())
                m_lists->blocks.Add(part);
        }
    }
    if (!removed)
        return;
    m_grid->RefreshBlock(whole);
    Announce(whole, false, {});
}

void qzGridSelection::DropLines(Direction direction) {
    for (const int line : m_lists->Lines(direction).InOrder())
        m_grid->RefreshBlock(WholeLine(direction, line));
    m_lists->Lines(direction).Clear();
}

void qzGridSelection::ClearSelection() {
    for (const qzGridCellCoords& cell : m_lists->cells.InOrder())
        m_grid->RefreshBlock(Block::Of(cell));
    m_lists->cells.Clear();
    for (const auto& entry : m_lists->blocks.GetAll())
        m_grid->RefreshBlock(entry.second);
    m_lists->blocks = {};
    DropLines(kGridRows);
    DropLines(kGridCols);
    // Sent once for the whole grid, even if nothing was selected.
    Announce(WholeGrid(), false, {});
}

void qzGridSelection::WidenBlocks(Direction direction) {
    // A copy, because AddBlock changes the list during the loop. A block widened earlier may also
    // have absorbed a later one, whose id then finds nothing.
    const auto before = m_lists->blocks.GetAll();
    for (const auto& [id, block] : before) {
        if (!m_lists->blocks.Find(id) || IsFullLength(direction, block))
            continue;
        m_lists->blocks.Remove(id);
        AddBlock(direction.With(WholeGrid(), direction.First(block), direction.Last(block)), {},
                 false);
    }
}

// From cell mode the selection is widened to whole lines, between row and column mode it is
// cleared, and towards cell mode it stays as it is. m_mode changes last, so the old mode is in
// force while the lists are rebuilt.
void qzGridSelection::SetSelectionMode(qzGrid::qzGridSelectionModes mode) {
    if (mode == m_mode)
        return;

    const qz::WindowWatch grid(m_grid);
    if (m_mode == qzGrid::qzGridSelectionCells) {
        const Direction direction(mode == qzGrid::qzGridSelectionRows);
        DropLines(direction.Crossing());
        const std::vector<qzGridCellCoords> cells = m_lists->cells.InOrder();
        for (auto cell = cells.rbegin(); grid && cell != cells.rend(); ++cell) {
            // AddLine removes the other cells of the line from the list, so Remove fails for those
            // and the line is not added again. It can also send an event, hence the test of the
            // watch before each step.
            if (m_lists->cells.Remove(*cell))
                AddLine(direction, direction.Of(*cell), {});
        }
        if (grid)
            WidenBlocks(direction);
    } else if (mode != qzGrid::qzGridSelectionCells) {
        ClearSelection();
    }
    if (grid)
        m_mode = mode;
}

void qzGridSelection::UpdateRows(unsigned pos, int numRows) {
    Update(kGridRows, pos, numRows);
}

void qzGridSelection::UpdateCols(unsigned pos, int numCols) {
    Update(kGridCols, pos, numCols);
}

void qzGridSelection::Update(Direction direction, int pos, int delta) {
    m_lists->cells.Transform([&](const qzGridCellCoords& cell) {
        const std::optional<int> line = qz::ShiftLine(direction.Of(cell), pos, delta);
        return line ? std::optional(direction.With(cell, *line)) : std::nullopt;
    });
    const auto before = m_lists->blocks.GetAll();
    for (const auto& [id, block] : before)
        m_lists->blocks.Replace(id, qz::ShiftBlock(direction, block, pos, delta));
    m_lists->Lines(direction).Transform([&](int line) { return qz::ShiftLine(line, pos, delta); });

    // With no rows left, a whole column holds no cell, and the same the other way round. The grid
    // is asked for its present size, so that must be up to date before this call.
    if (direction.Last(WholeGrid()) < 0)
        m_lists->Lines(direction.Crossing()).Clear();
}

qzGridCellCoordsArray qzGridSelection::GetCells() const {
    return ToArray<qzGridCellCoordsArray>(m_lists->cells.InOrder());
}

// Both corner getters follow the order of the block list, so entries with the same index belong to
// one block as long as the selection does not change in between.
qzGridCellCoordsArray qzGridSelection::GetBlockTopLefts() const {
    qzGridCellCoordsArray corners;
    for (const auto& entry : m_lists->blocks.GetAll())
        corners.Add(entry.second.TopLeft());
    return corners;
}

qzGridCellCoordsArray qzGridSelection::GetBlockBottomRights() const {
    qzGridCellCoordsArray corners;
    for (const auto& entry : m_lists->blocks.GetAll())
        corners.Add(entry.second.BottomRight());
    return corners;
}

// A row that AddLine joined to a block, or that was selected as a block, is not listed here; the
// block corners report it.
qzArrayInt qzGridSelection::GetRows() const {
    return ToArray<qzArrayInt>(m_lists->rows.InOrder());
}

qzArrayInt qzGridSelection::GetCols() const {
    return ToArray<qzArrayInt>(m_lists->cols.InOrder());
}
