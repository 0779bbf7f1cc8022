/*
 * Converts between lines, cells, pixel rectangles and the scrolled view, and lays out the grid's
 * child windows. Line positions come from the two axes, m_rows and m_cols; rectangles are built in
 * content coordinates, and ToDevice turns them into window coordinates. GetSpan resolves cells
 * that are drawn as one block, and the cell rectangles used for visibility and scrolling rest on
 * it. CalcDimensions places the windows and sets the scroll bars until the client size settles;
 * while a batch is open, OnSize only places the windows.
 */
#include <qz/grid/grid.h>

#include <qz/controls/control.h>

#include "grid/grid_axis.h"
#include "windowing/window_watch.h"

#include <utility>

using qz::kGridScrollUnit;

namespace {

// Given to Scroll for an axis that need not move.
constexpr int kKeepPosition = -1;

/// The view start that brings a cell into the view along one axis.
int FindScrollTarget(const qz::GridAxis& axis, const qzRect& cell, const qzRect& view) {
    // Rounding down puts the view start at or before the cell's start, so its beginning is not cut
    // off. With a unit of 10, a cell that starts at 47 gives 4, a view start of 40.
    if (axis.Start(cell) < axis.Start(view))
        return axis.Start(cell) / kGridScrollUnit;
    if (axis.End(cell) <= axis.End(view))
        return kKeepPosition;

    // The smallest view start that still shows the far end of the cell.
    const int earliest = axis.End(cell) - axis.Of(view.GetSize());
    const int firstLineThatFits = axis.GetEnd(axis.FindRowOrColAt(earliest - 1, true));
    // The extra unit makes the division land beyond the line boundary, as a start below the
    // earliest one would cut off the cell's end. The cap keeps the beginning in view when the cell
    // is larger than the view. With a unit of 10, lines of 25, a view of 100 and a cell from 200
    // to 225, earliest and boundary are both 125, and min(135, 200) / 10 gives 13, a view start of
    // 130.
    return std::min(firstLineThatFits + kGridScrollUnit, axis.Start(cell)) / kGridScrollUnit;
}

/// None if the contents fit. The scrolled window rounds its page to the nearest unit; where that is
/// up, the range makes up for it, or the last line could never be seen whole.
int CountScrollUnits(int content, int visible) {
    if (content <= visible)
        return 0;
    const int page = (visible + kGridScrollUnit / 2) / kGridScrollUnit * kGridScrollUnit;
    // With a unit of 10, 96 visible and 209 of content, the page rounds to 100 and the range
    // becomes (209 + 4 + 9) / 10 = 22. The last start is then 120, which shows up to 216; 21 units
    // would stop at 110 and show only up to 206.
    return (content + std::max(page - visible, 0) + kGridScrollUnit - 1) / kGridScrollUnit;
}

} // namespace

int qzGrid::GetRowHeight(int row) const {
    return m_rows->GetSize(row);
}

int qzGrid::GetRowTop(int row) const {
    return m_rows->GetStart(row);
}

int qzGrid::GetRowBottom(int row) const {
    return m_rows->GetEnd(row);
}

int qzGrid::GetColWidth(int col) const {
    return m_cols->GetSize(col);
}

int qzGrid::GetColLeft(int col) const {
    return m_cols->GetStart(col);
}

int qzGrid::GetColRight(int col) const {
    return m_cols->GetEnd(col);
}

int qzGrid::YToRow(int y) const {
    return m_rows->FindRowOrColAt(y, false);
}

int qzGrid::XToCol(int x) const {
    return m_cols->FindRowOrColAt(x, false);
}

int qzGrid::YToEdgeOfRow(int y) const {
    return m_rows->FindEdgeAt(y);
}

int qzGrid::XToEdgeOfCol(int x) const {
    return m_cols->FindEdgeAt(x);
}

void qzGrid::XYToCell(int x, int y, qzGridCellCoords& coords) const {
    // If either lookup finds no line, both parts are reset, so the caller never gets a valid row
    // paired with a missing column.
    const qzGridCellCoords cell(YToRow(y), XToCol(x));
    coords = IsCell(cell) ? cell : qzGridNoCellCoords;
}

// The block that the cell is drawn as part of. Sizes that make no sense leave the cell on its own.
qz::GridBlock qzGrid::GetSpan(const qzGridCellCoords& cell) const {
    int rows = 1;
    int cols = 1;
    qzGridCellCoords main = cell;
    GetCellSize(main.GetRow(), main.GetCol(), &rows, &cols);
    // A cell covered by a span holds the way back to the span's main cell as zero or negative
    // sizes. Cell (5, 3) with sizes -1 and 0 leads to (4, 3), whose own size is then read.
    if (rows <= 0 || cols <= 0) {
        main.Set(cell.GetRow() + std::min(rows, 0), cell.GetCol() + std::min(cols, 0));
        // If the way back leads off the grid, a size stays at zero or less, the block below cannot
        // contain the cell, and the cell is returned on its own.
        if (IsCell(main))
            GetCellSize(main.GetRow(), main.GetCol(), &rows, &cols);
    }

    // Capping the counts before the addition keeps a huge size from overflowing, and the
    // intersection cuts what hangs over the edge. A span of 5 rows at row 8 of 10 covers rows 8
    // and 9.
    const Block span = GetAllCells().Intersection(
        {main.GetRow(), main.GetCol(), main.GetRow() + std::min(rows, GetNumberRows()) - 1,
         main.GetCol() + std::min(cols, GetNumberCols()) - 1});
    return span.Contains(cell) ? span : Block::Of(cell);
}

qzRect qzGrid::BlockToRect(const Block& block) const {
    const int x = GetColLeft(block.left);
    const int y = GetRowTop(block.top);
    // The grid line takes the last pixel of a row or column, so it is left out: a column from 80
    // to 160 gives a width of 79.
    const int line = m_gridLinesEnabled ? 1 : 0;
    return qzRect(x, y, GetColRight(block.right) - x - line, GetRowBottom(block.bottom) - y - line);
}

qzRect qzGrid::CellToRect(int row, int col) const {
    return CellToRect({row, col});
}

qzRect qzGrid::CellToRect(const qzGridCellCoords& cell) const {
    return IsCell(cell) ? BlockToRect(GetSpan(cell)) : qzGridNoCellRect;
}

qzRect qzGrid::GetViewRect() const {
    // Content coordinates: the window's origin is mapped back through the scroll position, so the
    // result compares directly with CellToRect.
    return qzRect(CalcUnscrolledPosition(qzPoint()), m_gridWin->GetClientSize());
}

qz::GridBlock qzGrid::GetVisibleBlock() const {
    const qzRect view = GetViewRect();
    // Both ends are inclusive, and the far ones are looked up one pixel past the view, so the
    // block can hold a line that begins right behind it. With rows of 25 and a view from 0 to 100,
    // the bottom is row 4.
    return {m_rows->FindRowOrColAt(view.y, true), m_cols->FindRowOrColAt(view.x, true),
            m_rows->FindRowOrColAt(view.y + view.height, true),
            m_cols->FindRowOrColAt(view.x + view.width, true)};
}

qzRect qzGrid::ToDevice(const qzRect& rect) const {
    return qzRect(CalcScrolledPosition(rect.GetPosition()), rect.GetSize());
}

// Adds the spans that reach out of the block, as far as they can matter to the view: such a span
// crosses the border of the part of the block that is in view, or nearest to it.
qz::GridBlock qzGrid::IncludeSpans(const Block& block) const {
    const Block view = GetVisibleBlock();
    const Block nearest{std::clamp(view.top, block.top, block.bottom),
                        std::clamp(view.left, block.left, block.right),
                        std::clamp(view.bottom, block.top, block.bottom),
                        std::clamp(view.right, block.left, block.right)};
    Block bounds = block;
    const auto include = [&](int row, int col) { bounds = bounds.Union(GetSpan({row, col})); };
    // Walking only the border lines ties the cost to the size of the view and not to that of the
    // block, which may be the whole grid.
    for (const qz::GridDirection direction : {qz::kGridRows, qz::kGridCols}) {
        for (const int line : {direction.First(nearest), direction.Last(nearest)})
            direction.With(nearest, line, line).ForEachCell(include);
    }
    return bounds;
}

qzRect qzGrid::BlockToDeviceRect(const qzGridCellCoords& topLeft,
                                 const qzGridCellCoords& bottomRight) const {
    if (!IsCell(bottomRight))
        return qzGridNoCellRect;

    const Block block = Block::Between(topLeft, bottomRight).Intersection(GetAllCells());
    const qzRect rect = ToDevice(BlockToRect(IncludeSpans(block)));
    const qzSize window = m_gridWin->GetClientSize();
    // The extra pixel takes in the grid line that BlockToRect leaves out. The window is enlarged
    // by the same amount, or the clipping would take that line away again at the far edges.
    qzRect shown(rect.x, rect.y, rect.width + 1, rect.height + 1);
    shown.Intersect(qzRect(0, 0, window.width + 1, window.height + 1));
    return shown.width > 0 ? shown : qzRect();
}

bool qzGrid::IsVisible(int row, int col, bool wholeCellVisible) const {
    return IsVisible({row, col}, wholeCellVisible);
}

bool qzGrid::IsVisible(const qzGridCellCoords& cell, bool wholeCellVisible) const {
    if (!IsCell(cell))
        return false;
    // This is the rectangle of the whole span, so a covered cell counts as visible when another
    // part of its span is in view.
    const qzRect rect = CellToRect(cell);
    const qzRect view = GetViewRect();
    if (!wholeCellVisible)
        return rect.Intersects(view);
    return rect.x >= view.x && rect.GetRight() <= view.x + view.width && rect.y >= view.y &&
           rect.GetBottom() <= view.y + view.height;
}

void qzGrid::MakeCellVisible(int row, int col) {
    MakeCellVisible({row, col});
}

void qzGrid::MakeCellVisible(const qzGridCellCoords& cell) {
    if (!IsCell(cell))
        return;
    const qzRect rect = CellToRect(cell);
    // Both targets are worked out before scrolling, so that they refer to the same view.
    const int x = FindScrollTarget(*m_cols, rect, GetViewRect());
    const int y = FindScrollTarget(*m_rows, rect, GetViewRect());
    if (x == kKeepPosition && y == kKeepPosition)
        return;
    Scroll(x, y);
    AdjustScrollbars();
}

qzSize qzGrid::GetContentSize() const {
    // An axis without lines has no extent at all; the extra space and the closing pixel count only
    // where there are lines.
    qzSize size(GetNumberCols() > 0 ? m_cols->GetTotal() + m_extraWidth + 1 : 0,
                GetNumberRows() > 0 ? m_rows->GetTotal() + m_extraHeight + 1 : 0);
    // An editor may be larger than its cell, so the content grows until the editor can be scrolled
    // into view whole.
    if (IsCellEditControlShown()) {
        const qzSize editor = m_activeEditor->GetControl()->GetSize();
        size.width = std::max(size.width, GetColLeft(GetCursorCol()) + editor.width);
        size.height = std::max(size.height, GetRowTop(GetCursorRow()) + editor.height);
    }
    return size;
}

qzSize qzGrid::CountScrollbarUnits() const {
    // Taken from the client size less the labels and not from m_gridWin, which CalcDimensions has
    // not yet placed when it first asks.
    const qzSize visible = GetClientSize() - qzSize(m_rowLabelWidth, m_colLabelHeight);
    const qzSize content = GetContentSize();
    return {CountScrollUnits(content.width, visible.width),
            CountScrollUnits(content.height, visible.height)};
}

void qzGrid::UpdateScrollbars() {
    const qzSize units = CountScrollbarUnits();
    const qzPoint before = GetViewStart();
    // Content that shrank may end before the old start: with a start of 30 and only 20 units left,
    // the start drops to 20.
    const qzPoint start(std::min(before.x, units.width), std::min(before.y, units.height));

    // A start that is set this way moves no pixels, and the labels would not follow it.
    if (start != before)
        Refresh();
    SetScrollbars(kGridScrollUnit, kGridScrollUnit, units.width, units.height, start.x, start.y,
                  m_batchCount > 0);
}

qzGrid::ScrollbarValues qzGrid::GetScrollbarValues(int orientation) const {
    return {GetScrollPos(orientation), GetScrollThumb(orientation), GetScrollRange(orientation)};
}

void qzGrid::SetScrollbar(int orientation, int position, int thumbSize, int range, bool refresh) {
    // A call that repeats the current values is dropped, together with its refresh.
    if (GetScrollbarValues(orientation) == ScrollbarValues{position, thumbSize, range})
        return;
    qzScrolledWindow::SetScrollbar(orientation, position, thumbSize, range, refresh);
}

void qzGrid::CalcDimensions() {
    // A scroll bar that comes or goes sends a size event, and changes what fits the other way.
    constexpr int kMaxPasses = 3;

    // A nested call, such as one from the size event of a scroll bar, only places the windows; the
    // loop of the outer call settles the scroll bars.
    if (m_inCalcDimensions) {
        CalcWindowSizes();
        return;
    }
    // Changing scroll bars can run handlers that destroy the grid. After each such step the watch
    // is tested first, and the flag is left alone if the grid is gone.
    const qz::WindowWatch self(this);
    m_inCalcDimensions = true;
    // Bars that come one by one each change the frame, and the windows are placed again each time.
    const qzSize units = CountScrollbarUnits();
    if (units.width > 0 && units.height > 0)
        ShowScrollbarsTogether();
    if (!self)
        return;
    CalcWindowSizes();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const qzSize before = GetClientSize();
        UpdateScrollbars();
        if (!self)
            return;
        // An unchanged client size means that no bar came or went, so the units just set still
        // hold. The limit on passes ends the case where the bars keep changing each other.
        if (GetClientSize() == before)
            break;
    }
    m_inCalcDimensions = false;
}

void qzGrid::CalcWindowSizes() {
    // Only labels that go or come back show or hide their windows; what the application hid stays.
    const bool rows = std::exchange(m_rowLabelsToShow, false);
    const bool cols = std::exchange(m_colLabelsToShow, false);
    if (rows)
        m_rowLabelWin->Show(m_rowLabelWidth > 0);
    if (cols)
        m_colLabelWin->Show(m_colLabelHeight > 0);
    if (rows || cols)
        m_cornerLabelWin->Show(m_rowLabelWidth > 0 && m_colLabelHeight > 0);

    const ChildPlaces places = GetChildPlaces();
    const auto place = [](qzWindow* window, const qzRect& rect) {
        // Windows are shown or hidden above, before this test, so labels that have just come back
        // are given their place in the same call.
        if (window->IsShown())
            window->SetSize(rect);
    };
    place(m_cornerLabelWin, places.corner);
    place(m_colLabelWin, places.colLabels);
    place(m_rowLabelWin, places.rowLabels);
    place(m_gridWin, places.cells);
}

qzGrid::ChildPlaces qzGrid::GetChildPlaces() const {
    const qzSize client = GetClientSize();
    // A client area smaller than the labels leaves the cells a size of zero and not a negative
    // one.
    const int width = std::max(client.width - m_rowLabelWidth, 0);
    const int height = std::max(client.height - m_colLabelHeight, 0);
    return {{0, 0, m_rowLabelWidth, m_colLabelHeight},
            {m_rowLabelWidth, 0, width, m_colLabelHeight},
            {0, m_colLabelHeight, m_rowLabelWidth, height},
            {m_rowLabelWidth, m_colLabelHeight, width, height}};
}

void qzGrid::OnSize(qzSizeEvent& event) {
    // Skipping lets other handlers see the size event too.
    event.Skip();
    // During a batch the scroll bars wait, since EndBatch calculates the dimensions anyway.
    if (m_batchCount == 0)
        CalcDimensions();
    else
        CalcWindowSizes();
}
