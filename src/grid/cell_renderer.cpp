/*
 * Draws text cells and works out the size they would like: plain text, text that runs on into
 * empty neighbours, and text wrapped between words. The Draw methods fill the background first and
 * set colours and font before any text goes out, because the context may still hold what another
 * cell left there. Overflow depends on measuring, so Draw leaves the fetched text in m_drawn,
 * where GetBestSize finds it without asking the grid again.
 */
#include <qz/grid/cell_renderer.h>

#include <qz/core/tokenizer.h>
#include <qz/graphics/dc.h>
#include <qz/grid/grid.h>
#include <qz/windowing/system_settings.h>

#include "grid/drawing_tools.h"

#include <algorithm>
#include <utility>

namespace {

struct Alignment {
    int horizontal = qzALIGN_LEFT;
    int vertical = qzALIGN_TOP;

    explicit Alignment(const qzGridCellAttr& attr) { attr.GetAlignment(&horizontal, &vertical); }
};

// Leaves a margin of one pixel on each side: an 80 by 20 cell has 78 by 18 for its text. The
// rectangle is a copy, so the caller's stays whole.
qzRect TextArea(qzRect cell) {
    return cell.Deflate(1);
}

void FillBackground(const qzGrid& grid, const qzGridCellAttr& attr, qzDC& dc, const qzRect& rect,
                    bool isSelected) {
    qzColour colour = isSelected ? grid.GetSelectionBackground() : attr.GetBackgroundColour();
    // A disabled grid overrides the selection colour too, so selected cells do not stand out in
    // it.
    if (!grid.IsEnabled())
        colour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE);
    dc.SetBackgroundMode(qzSOLID);
    qz::UseBrush(dc, qzBrush(colour, qzSOLID));
    qz::UsePen(dc, *qzTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

/// A covered cell is judged by the cell that covers it.
bool AreCellsEmpty(const qzGrid& grid, int firstRow, int rowCount, int col) {
    // The span is cut off at the last row: in a grid of 4 rows, a span of 2 from row 3 checks row
    // 3 alone. A count of zero or less checks nothing and passes as empty.
    for (int row = firstRow; row < std::min(firstRow + rowCount, grid.GetNumberRows()); ++row) {
        int offset = 1;
        grid.GetCellSize(row, col, &offset, nullptr);
        // A covered cell reports an offset of zero or less to its covering cell: row 5 with -2 is
        // judged by row 3. A positive value is a size and leaves the row as it is.
        if (!grid.GetTable()->IsEmptyCell(std::max(row + std::min(offset, 0), 0), col))
            return false;
    }
    return true;
}

} // namespace

void qzGridCellRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int,
                              int, bool isSelected) {
    FillBackground(grid, attr, dc, rect, isSelected);
}

void qzGridCellStringRenderer::SetTextColoursAndFont(const qzGrid& grid, const qzGridCellAttr& attr,
                                                     qzDC& dc, bool isSelected) const {
    // The background is painted already, so the text must not lay boxes of its own over it.
    dc.SetBackgroundMode(qzTRANSPARENT);
    dc.SetTextBackground(isSelected ? grid.GetSelectionBackground() : attr.GetBackgroundColour());
    dc.SetTextForeground(isSelected ? grid.GetSelectionForeground() : attr.GetTextColour());
    qz::UseFont(dc, attr.GetFont());
}

qzSize qzGridCellStringRenderer::DoGetBestSize(const qzGridCellAttr& attr, qzDC& dc,
                                               const qzString& text) const {
    qz::UseFont(dc, attr.GetFont());
    qzSize best;
    for (const qzString& line : qzStringTokenize(text, "\n")) {
        const qzSize size = dc.GetTextExtent(line);
        best.Set(std::max(best.width, size.width), size.height);
    }
    // The newlines are counted rather than the tokens, so that blank lines add height even where
    // the tokenizer drops them: "a\n\nb" comes out three lines high.
    best.height *= text.Freq('\n') + 1;
    return best;
}

void qzGridCellStringRenderer::DrawConfined(const qzGrid& grid, const qzGridCellAttr& attr,
                                            qzDC& dc, const qzRect& rect, const qzString& text,
                                            int horizontalAlign, bool isSelected) const {
    FillBackground(grid, attr, dc, rect, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    qzGrid::DrawTextRectangle(dc, text, TextArea(rect), horizontalAlign, Alignment(attr).vertical);
}

// Draws what lies in the neighbours, each in its own selection colours. True if the text is too
// wide and nothing is in its way, so that it has to start at the left.
bool qzGridCellStringRenderer::DrawOverflow(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                            const qzRect& rect, int row, int col,
                                            const qzString& text) {
    const int wanted = GetBestSize(grid, attr, dc, row, col).width;
    if (wanted <= rect.width || !grid.GetTable())
        return false;

    int spanRows = 1;
    int spanCols = 1;
    attr.GetSize(&spanRows, &spanCols);
    // The first column to the right of the cell's own span; a span below 1 counts as one column.
    const int first = col + std::max(spanCols, 1);
    qzRect area = TextArea(rect);
    int end = first;
    // Takes in columns until the text fits or something is in the way. Text that wants 200 in an
    // 80 wide cell starts with 78; two empty columns of 80 bring it to 158 and then 238, where it
    // stops.
    while (end < grid.GetNumberCols() && area.width < wanted &&
           AreCellsEmpty(grid, row, spanRows, end))
        area.width += grid.GetColSize(end++);

    // Each neighbour gets the whole text drawn from the same origin but clipped to its own column,
    // so the pieces join up while their colours can differ.
    for (int next = first; next < end; ++next) {
        // A new clipping region is intersected with the one in force, so the last column's must go
        // first or nothing would show.
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(grid.GetColLeft(next), area.y, grid.GetColSize(next), area.height);
        SetTextColoursAndFont(grid, attr, dc, grid.IsInSelection(row, next));
        qzGrid::DrawTextRectangle(dc, text, area, qzALIGN_LEFT, Alignment(attr).vertical);
    }
    // Also true at the right edge of the grid, where no neighbour exists. If the first neighbour
    // is filled, the result is false and the cell keeps its own alignment.
    return end > first || first >= grid.GetNumberCols();
}

void qzGridCellStringRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                    const qzRect& rect, int row, int col, bool isSelected) {
    FillBackground(grid, attr, dc, rect, isSelected);
    Alignment alignment(attr);
    qzRect area = TextArea(rect);
    const qzString text = grid.GetCellValue(row, col);
    const DrawnCell drawn{&grid, row, col, &text};
    // The pointer leads to a local variable, so it is put back as soon as the measuring is over.
    // Restoring the outer value instead of null keeps a nested Draw from spoiling the one around
    // it.
    const DrawnCell* const outer = std::exchange(m_drawn, &drawn);
    const bool spills = attr.GetOverflow() && DrawOverflow(grid, attr, dc, rect, row, col, text);
    m_drawn = outer;
    if (spills) {
        alignment.horizontal = qzALIGN_LEFT;
        // Gives up the right margin, so that the text runs to the cell's edge and meets the piece
        // in the next column: 78 becomes 79 in an 80 wide cell.
        ++area.width;
    }
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    qzGrid::DrawTextRectangle(dc, text, area, alignment.horizontal, alignment.vertical);
}

qzSize qzGridCellStringRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row,
                                             int col) {
    // Only the very cell being drawn may use the text at hand; a question about another cell or
    // grid has to fetch its own.
    if (m_drawn && m_drawn->grid == &grid && m_drawn->row == row && m_drawn->col == col)
        return DoGetBestSize(attr, dc, *m_drawn->value);
    return DoGetBestSize(attr, dc, grid.GetCellValue(row, col));
}

qzGridCellRenderer* qzGridCellStringRenderer::Clone() const {
    return new qzGridCellStringRenderer;
}

qzArrayString qzGridCellAutoWrapStringRenderer::GetTextLines(const qzGrid& grid, qzDC& dc,
                                                             const qzGridCellAttr& attr,
                                                             const qzRect& rect, int row,
                                                             int col) const {
    qz::UseFont(dc, attr.GetFont());
    // Starting with one empty line keeps Last() valid and gives an empty cell one line.
    qzArrayString lines{qzString()};
    int lineWidth = 0;
    for (const qzString& token : qzStringTokenize(grid.GetCellValue(row, col))) {
        const qzString word = token + ' ';
        const int width = dc.GetTextExtent(word).width;
        // A word wider than the cell gets a line to itself, and the emptiness test keeps a blank
        // line from appearing before it. At width 100, words of 60, 50 and 120 make three lines.
        if (lineWidth + width > rect.width && !lines.Last().IsEmpty()) {
            lines.Add(qzString());
            lineWidth = 0;
        }
        lines.Last() += word;
        lineWidth += width;
    }
    return lines;
}

void qzGridCellAutoWrapStringRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                            const qzRect& rect, int row, int col, bool isSelected) {
    FillBackground(grid, attr, dc, rect, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    const Alignment alignment(attr);
    const qzRect area = TextArea(rect);
    qzGrid::DrawTextRectangle(dc, GetTextLines(grid, dc, attr, area, row, col), area,
                              alignment.horizontal, alignment.vertical);
}

qzSize qzGridCellAutoWrapStringRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                                     int row, int col) {
    constexpr int kStep = 10;
    constexpr int kMaxPasses = 250;
    constexpr double kWidthPerHeight = 1.68;

    // The lines are measured in the cell's font, and so must their height be.
    dc.SetFont(attr.GetFont());
    const int lineHeight = dc.GetTextExtent("My").height;
    qzRect area(0, 0, grid.GetColSize(col), kStep);
    for (int pass = 1;; ++pass, area.width += kStep) {
        const int lines = GetTextLines(grid, dc, attr, area, row, col).GetCount();
        if (pass == kMaxPasses || lines * lineHeight * kWidthPerHeight <= area.width)
            return qzSize(area.width, lines * lineHeight);
    }
}

qzGridCellRenderer* qzGridCellAutoWrapStringRenderer::Clone() const {
    return new qzGridCellAutoWrapStringRenderer;
}
