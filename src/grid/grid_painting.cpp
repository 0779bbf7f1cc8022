/*
 * Decides which parts of the grid need repainting and draws cells, grid lines, labels and the
 * cursor frame. The refresh methods turn cells or lines into window rectangles and do nothing
 * while a batch is open. For painting, the Calc methods turn an update region into lines or cells,
 * which the Draw methods then take. Drawing works in unscrolled coordinates, while regions and
 * refresh rectangles are in window coordinates, so values are converted between the two. Text that
 * spills over empty neighbours shapes both sides: more is refreshed than the changed cell, and
 * cells outside the exposed area may be drawn again.
 */
#include <qz/grid/grid.h>

#include <qz/graphics/window_dc.h>

#include "grid/counted.h"
#include "grid/drawing_tools.h"
#include "grid/grid_axis.h"

#include <set>

using qz::Adopt;

namespace {

constexpr int kLabelMargin = 2;

/// Text spills to the right only, so in this order nothing is drawn over it.
struct RightToLeft {
    // Comparing with > reverses the usual order of a set: higher columns come first, and within a
    // column higher rows.
    bool operator()(const qzGridCellCoords& a, const qzGridCellCoords& b) const {
        return std::pair(a.GetCol(), a.GetRow()) > std::pair(b.GetCol(), b.GetRow());
    }
};

// The border line lies just past the cell rectangle, so with grid lines a size of 0 still has
// something to draw and only a negative size is hidden. Without them at least 1 pixel is needed.
bool IsHidden(const qzRect& cell, bool gridLines) {
    return std::min(cell.width, cell.height) < (gridLines ? 0 : 1);
}

} // namespace

// The grid window draws nothing itself, but the paint context must still be made: it marks the
// window as painted, and without that Windows would keep asking for a repaint.
void qzGrid::OnPaint(qzPaintEvent&) {
    const qzPaintDC dc(this);
}

void qzGrid::OnEraseBackground(qzEraseEvent&) {}

// Passes the refresh on to the four child windows, each with its own share of the rectangle.
void qzGrid::Refresh(bool eraseBackground, const qzRect* rect) {
    if (m_batchCount > 0)
        return;
    qzWindow::Refresh(eraseBackground, rect);

    qzWindow* const children[] = {m_cornerLabelWin, m_colLabelWin, m_rowLabelWin, m_gridWin};
    for (qzWindow* child : children) {
        const qzRect place = child->GetRect();
        // The share is cut out in the parent's coordinates and then shifted to the child's. A
        // rectangle at (10, 10) of size 100 x 100 and a large child at (50, 20) give a part at (0,
        // 0) of size 60 x 90.
        qzRect part = rect ? qzRect(*rect).Intersect(place) : place;
        part.Offset(-place.x, -place.y);
        if (part.width > 0 && part.height > 0)
            child->Refresh(eraseBackground, rect ? &part : nullptr);
    }
}

void qzGrid::RefreshBlock(const Block& block) {
    // Callers may pass blocks that reach outside the grid or are empty, as HighlightBlock does for
    // strips that have not changed.
    const Block inside = block.Intersection(GetAllCells());
    if (m_batchCount > 0 || inside.IsEmpty())
        return;
    const qzRect rect = BlockToDeviceRect(inside.TopLeft(), inside.BottomRight());
    if (rect.width > 0)
        m_gridWin->Refresh(false, &rect);
}

// A change of one cell changes how far the texts of its rows spill.
void qzGrid::RefreshRowsOf(const qzGridCellCoords& cell) {
    if (m_batchCount > 0 || !IsCell(cell))
        return;
    const qzRect rect = CellToRect(cell);
    // The height comes from the cell and the width from the whole view.
    const qzRect band = ToDevice(m_rows->With(GetViewRect(), rect.y, rect.y + rect.height));
    m_gridWin->Refresh(false, &band);
}

void qzGrid::RefreshLabels(const Axis& axis) {
    if (m_batchCount == 0)
        GetLabelWindow(axis)->Refresh();
}

// Past the last line, `lastLine` stands for the rest of the window.
void qzGrid::RefreshLabels(const Axis& axis, int firstLine, int lastLine) {
    if (m_batchCount > 0)
        return;
    qzWindow* window = GetLabelWindow(axis);
    const qzRect view = GetViewRect();
    // A lastLine that does not exist moves the end to the edge of the view, so the empty space
    // after the last label is repainted too.
    const int end = axis.Has(lastLine) ? axis.GetEnd(lastLine) : axis.End(view);
    // Subtracting the start of the view gives window coordinates: with the view scrolled to 200, a
    // line that starts at 260 is 60 from the edge.
    const qzRect band =
        axis.With(window->GetClientRect(), axis.GetStart(firstLine) - axis.Start(view),
                  end - axis.Start(view));
    window->Refresh(true, &band);
}

// Repaints what moves when the line changes its size.
void qzGrid::RefreshCellsFrom(const Axis& axis, int line) {
    if (m_batchCount > 0 || !axis.Has(line))
        return;
    // The count is one past the last line and so asks for everything to the end of the window.
    RefreshLabels(axis, line, axis.GetCount());

    const Block whole = axis.With(GetAllCells(), line, line);
    // A span that began earlier and crosses this line changes too, so the repaint starts at its
    // first line. For row 5 and a span over rows 3 to 6 that is row 3. With no cells across there
    // are no spans to look for.
    const int first = whole.IsEmpty() ? line : axis.First(IncludeSpans(whole));
    const qzRect view = GetViewRect();
    const qzRect rest = ToDevice(axis.With(view, axis.GetStart(first), axis.End(view)));
    m_gridWin->Refresh(false, &rest);
}

// Draws the cursor frame outside a paint event, so it needs its own context and a window that
// already exists.
void qzGrid::DrawCursorNow() {
    if (!IsCell(m_currentCellCoords) || IsCellEditControlShown() || !GetHWND())
        return;
    qzClientDC dc(m_gridWin);
    PrepareDC(dc);
    // The adopted attribute lives until the end of the whole statement, so the plain pointer stays
    // valid during the call.
    DrawCellHighlight(dc, Adopt(GetCellAttr(GetCursorRow(), GetCursorCol())).get());
}

void qzGrid::DrawGridLinesNow() {
    if (!GetHWND())
        return;
    qzClientDC dc(m_gridWin);
    PrepareDC(dc);
    // The region is empty because DrawAllGridLines ignores it and works out its own.
    DrawAllGridLines(dc, qzRegion());
}

qzArrayInt qzGrid::CalcRowLabelsExposed(const qzRegion& region) const {
    return CalcLinesExposed(*m_rows, region);
}

qzArrayInt qzGrid::CalcColLabelsExposed(const qzRegion& region) const {
    return CalcLinesExposed(*m_cols, region);
}

// Each line comes once: smoothed text gets darker every time that it is drawn.
qzArrayInt qzGrid::CalcLinesExposed(const Axis& axis, const qzRegion& region) const {
    qzArrayInt lines;
    for (qzRegionIterator it(region); it; ++it) {
        qzRect rect = it.GetRect();
        // Region rectangles are in window coordinates, whereas the axis looks up lines in
        // unscrolled ones. Only the position shifts; the size stays.
        rect.SetPosition(CalcUnscrolledPosition(rect.GetPosition()));
        for (const int line : axis.GetLinesIn(rect)) {
            // A region can consist of several rectangles, and one line may cross more than one of
            // them.
            if (lines.Index(line) == qzNOT_FOUND)
                lines.Add(line);
        }
    }
    return lines;
}

// A cell that crosses several rectangles of the region is listed more than once; DrawGridCellArea
// removes the repeats through its set.
qzGridCellCoordsArray qzGrid::CalcCellsExposed(const qzRegion& region) const {
    qzGridCellCoordsArray cells;
    for (qzRegionIterator it(region); it; ++it) {
        qzRect rect = it.GetRect();
        rect.SetPosition(CalcUnscrolledPosition(rect.GetPosition()));
        const std::vector<int> cols = m_cols->GetLinesIn(rect);
        for (const int row : m_rows->GetLinesIn(rect))
            for (const int col : cols)
                cells.Add({row, col});
    }
    return cells;
}

// The cell whose text may spill into this one from the left.
qzGridCellCoords qzGrid::FindSpillingCell(int row, int col) const {
    // Walks left from the neighbour. The first cell with text decides: it is the source if it may
    // overflow, and otherwise it blocks whatever lies further left. With text in column 0 and
    // columns 1 and 2 empty, a search from column 2 finds column 0.
    while (--col >= 0) {
        // The quick skip holds only without an attribute provider. With one, an empty cell may be
        // part of a span whose text sits in its top left cell.
        if (m_table->IsEmptyCell(row, col) && !m_table->GetAttrProvider())
            continue;
        const qzGridCellCoords main = GetSpan({row, col}).TopLeft();
        if (!m_table->IsEmptyCell(main.GetRow(), main.GetCol()))
            return GetCellOverflow(main.GetRow(), main.GetCol()) ? main : qzGridNoCellCoords;
    }
    return qzGridNoCellCoords;
}

// Draws the given cells, and also those outside the list whose text spills into them. Otherwise
// repainting an empty cell would wipe out the text that runs across it.
void qzGrid::DrawGridCellArea(qzDC& dc, const qzGridCellCoordsArray& cells) {
    std::set<qzGridCellCoords, RightToLeft> pending;
    for (const qzGridCellCoords& cell : cells) {
        if (IsCell(cell))
            pending.insert(GetSpan(cell).TopLeft());
    }

    // What is added meanwhile lies further left, so the walk still comes to it.
    for (const qzGridCellCoords& cell : pending) {
        // Inserting into a std::set leaves its iterators valid, which is why the loop can add
        // cells while it walks.
        DrawCell(dc, cell);
        if (!m_table->IsEmptyCell(cell.GetRow(), cell.GetCol()))
            continue;
        const Block span = GetSpan(cell);
        for (int row = span.top; row <= span.bottom; ++row) {
            // If the left neighbour is still to come, it is either the source itself or does its
            // own search, so this row needs none.
            if (pending.count({row, span.left - 1}) != 0)
                continue;
            if (const qzGridCellCoords source = FindSpillingCell(row, span.left); IsCell(source))
                pending.insert(source);
        }
    }
}

void qzGrid::DrawCell(qzDC& dc, const qzGridCellCoords& cell) {
    const qzRect rect = CellToRect(cell);
    if (IsHidden(rect, m_gridLinesEnabled))
        return;

    const int row = cell.GetRow();
    const int col = cell.GetCol();
    const auto attr = Adopt(GetCellAttr(row, col));
    // The cell being edited gets its background from the editor, and its renderer is left out so
    // that the old text does not show around the control.
    if (cell == m_currentCellCoords && IsCellEditControlShown())
        m_activeEditor->PaintBackground(rect, attr.get());
    else if (const auto renderer = Adopt(attr->GetRenderer(this, row, col)))
        renderer->Draw(*this, *attr, dc, rect, row, col, IsInSelection(row, col));
}

void qzGrid::DrawCellBorder(qzDC& dc, const qzGridCellCoords& cell) {
    const qzRect rect = CellToRect(cell);
    if (IsHidden(rect, m_gridLinesEnabled))
        return;
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    dc.SetPen(qzPen(m_gridLineColour, 1, qzSOLID));
    // DrawLine leaves out its end point, so the + 1 is needed to fill the corner where the two
    // lines meet.
    dc.DrawLine(right, rect.y, right, bottom + 1);
    dc.DrawLine(rect.x, bottom, right, bottom);
}

// Fills the space after the last column and below the last row. If the columns end at 300 and the
// view at 500, the strip from 300 to 500 is painted.
void qzGrid::DrawGridSpace(qzDC& dc) {
    const qzRect view = GetViewRect();
    dc.SetBrush(qzBrush(GetDefaultCellBackgroundColour(), qzSOLID));
    dc.SetPen(*qzTRANSPARENT_PEN);
    for (const Axis* axis : {m_cols.get(), m_rows.get()}) {
        if (axis->End(view) > axis->GetTotal())
            dc.DrawRectangle(axis->With(view, axis->GetTotal(), axis->End(view)));
    }
}

// The window without the insides of the spans.
qzRegion qzGrid::GetGridLineRegion() const {
    const qzRect view = GetViewRect();
    qzRegion region(ToDevice(view));
    // The list is complete before the loop starts, so cutting spans out of the region does not
    // disturb the walk. A span met through several of its cells is cut out again with no further
    // effect.
    for (const qzGridCellCoords& cell : CalcCellsExposed(region)) {
        if (const Block span = GetSpan(cell); !span.IsOneCell())
            region.Combine(ToDevice(BlockToRect(span)), qzRGN_DIFF);
    }
    return region;
}

// Draws each visible line across the whole area in one stroke and leaves it to the clipping region
// to keep the strokes out of spans.
void qzGrid::DrawAllGridLines(qzDC& dc, const qzRegion&) {
    if (!m_gridLinesEnabled || GetAllCells().IsEmpty())
        return;

    qzRect area = GetViewRect();
    // Keeps the lines from running on into the empty space past the last row and column.
    area.Intersect(qzRect(0, 0, m_cols->GetTotal(), m_rows->GetTotal()));
    dc.SetClippingRegion(GetGridLineRegion());
    dc.SetPen(qzPen(m_gridLineColour, 1, qzSOLID));
    for (const Axis* axis : {m_rows.get(), m_cols.get()}) {
        for (const int index : axis->GetLinesIn(area)) {
            // The line takes the last pixel of its row or column: one that runs from 0 to 20 has
            // its grid line at 19.
            const int edge = axis->GetEnd(index) - 1;
            const qzRect line = axis->With(area, edge, edge);
            dc.DrawLine(line.x, line.y, line.x + line.width, line.y + line.height);
        }
    }
    // Removed again so that later drawing on this context is not held to the same region.
    dc.DestroyClippingRegion();
}

// Draws the cursor frame if a painted cell belongs to the cursor's span. If there is no cursor
// yet, it is first put on cell (0, 0).
void qzGrid::DrawHighlight(qzDC& dc, const qzGridCellCoordsArray& cells) {
    if (GetAllCells().IsEmpty() || IsCellEditControlShown())
        return;
    if (m_currentCellCoords == qzGridNoCellCoords) {
        m_currentCellCoords.Set(0, 0);
        // A context of its own is slow to get, and needed only where part of the frame would lie
        // outside what is being painted.
        if (!IsCursorPaintedWhole()) {
            // This context is clipped to what is being painted and would cut the frame off, so the
            // whole frame goes through a separate one.
            DrawCursorNow();
            return;
        }
    }

    const Block span = GetSpan(m_currentCellCoords);
    for (const qzGridCellCoords& cell : cells) {
        if (span.Contains(cell)) {
            DrawCellHighlight(dc, Adopt(GetCellAttr(GetCursorRow(), GetCursorCol())).get());
            // One hit is enough, because the frame is drawn whole each time.
            return;
        }
    }
}

bool qzGrid::IsCursorPaintedWhole() const {
    // Which of the two widths applies depends on the cell's attribute, so the larger one covers
    // both cases.
    const int penWidth = std::max(m_cellHighlightPenWidth, m_cellHighlightROPenWidth);
    qzRegion outside(ToDevice(CellToRect(m_currentCellCoords)).Inflate(penWidth));
    // What remains after the update region is taken away would not be painted; nothing left means
    // that the frame fits.
    outside.Combine(m_gridWin->GetUpdateRegion(), qzRGN_DIFF);
    return outside.Empty();
}

void qzGrid::DrawCellHighlight(qzDC& dc, const qzGridCellAttr* attr) {
    const qzRect rect = CellToRect(m_currentCellCoords);
    const int width = attr->IsReadOnly() ? m_cellHighlightROPenWidth : m_cellHighlightPenWidth;
    // A pen width of 0 switches the frame off, separately for read-only and editable cells.
    if (width < 1 || IsHidden(rect, m_gridLinesEnabled))
        return;
    dc.SetPen(qzPen(m_cellHighlightColour, width, qzSOLID));
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    // The pen is centred on the outline, so the frame moves inwards by half its width. With a pen
    // of 2, a cell at 10 that is 50 wide gets a frame at 11 that is 49 wide.
    dc.DrawRectangle(rect.x + width / 2, rect.y + width / 2, rect.width - width + 1,
                     rect.height - width + 1);
}

void qzGrid::DrawRowLabels(qzDC& dc, const qzArrayInt& rows) {
    for (const int row : rows)
        DrawRowLabel(dc, row);
}

void qzGrid::DrawColLabels(qzDC& dc, const qzArrayInt& cols) {
    for (const int col : cols)
        DrawColLabel(dc, col);
}

void qzGrid::DrawRowLabel(qzDC& dc, int row) {
    DrawLabel(dc, *m_rows, row);
}

void qzGrid::DrawColLabel(qzDC& dc, int col) {
    DrawLabel(dc, *m_cols, col);
}

// Shared by rows and columns: a raised box with the label text inside. Lines of size 0 are hidden
// and skipped.
void qzGrid::DrawLabel(qzDC& dc, const Axis& axis, int line) {
    if (!axis.Has(line) || axis.GetSize(line) <= 0)
        return;
    // Starts from the full label size and replaces only the extent along the axis, so a row label
    // keeps the label width and a column label the label height.
    qzRect rect = axis.With(qzRect(0, 0, m_rowLabelWidth, m_colLabelHeight), axis.GetStart(line),
                            axis.GetEnd(line));
    dc.SetPen(*qzBLACK_PEN);
    dc.DrawLine(rect.GetRight(), rect.y, rect.GetRight(), rect.GetBottom());
    dc.DrawLine(rect.x, rect.GetBottom(), rect.GetRight(), rect.GetBottom());
    dc.SetPen(*qzWHITE_PEN);
    // The light edges come after the dark ones and so win at the corners where they meet.
    dc.DrawLine(rect.x, rect.y, rect.x, rect.GetBottom());
    dc.DrawLine(rect.x, rect.y, rect.GetRight(), rect.y);

    dc.SetBackgroundMode(qzTRANSPARENT);
    dc.SetTextForeground(m_labelTextColour);
    qz::UseFont(dc, m_labelFont);
    // Keeps the text clear of the edges drawn above.
    rect.Deflate(kLabelMargin);
    if (axis.IsRows())
        DrawTextRectangle(dc, GetRowLabelValue(line), rect, m_rowLabelHorizAlign,
                          m_rowLabelVertAlign);
    else
        DrawTextRectangle(dc, GetColLabelValue(line), rect, m_colLabelHorizAlign,
                          m_colLabelVertAlign);
}
