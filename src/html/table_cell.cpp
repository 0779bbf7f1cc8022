/*
 * Places the cells of a table in a grid while it is parsed, and works out their sizes when it is
 * laid out. StartRow() and PlaceCell() fill m_slots and m_columns, skipping places that a cell
 * from an earlier row still covers. Layout() then goes from columns to rows: least widths, the
 * table's width, column widths and positions, and last the row tops, which depend on how cells
 * wrap at those widths. The least widths are computed once and kept, so a later Layout() repeats
 * only the rest.
 */
#include "html/table_cell.h"

#include <qz/html/tag.h>

#include "html/lengths.h"
#include "core/text_case.h"

using qz::AddExtents;
using qz::ClampExtent;

namespace {

constexpr int kDefaultSpacing = 2;
constexpr int kDefaultPadding = 3;
constexpr int kMaxSpan = 1000;
/// Beyond this column, cells no longer span.
constexpr int kMaxSpannedColumns = 4096;

qzColour LightEdge() {
    return qzColour(197, 194, 197);
}

qzColour DarkEdge() {
    return qzColour(98, 97, 98);
}

// A negative gap counts as 0; the default stands only when the table gives no number. Either is
// scaled.
int ReadGap(const qzHtmlTag& table, const char* name, int defaultGap, double pixelScale) {
    int gap = 0;
    return qz::ScaleLength(table.GetParamAsInt(name, &gap) ? std::max(gap, 0) : defaultGap,
                           pixelScale);
}

int ReadSpan(const qzHtmlTag& td, const char* name, int limit) {
    int span = 1;
    td.GetParamAsInt(name, &span);
    // The lower bound is applied last, so a limit of zero or less still gives 1: a cell at column
    // 4100 has a limit of -4 and spans one column.
    return std::max(std::min({span, limit, kMaxSpan}), 1);
}

qzString ReadVerticalAlignText(const qzHtmlTag& tag, const qzString& inherited) {
    return tag.HasParam("VALIGN") ? tag.GetParam("VALIGN") : inherited;
}

int ToVerticalAlign(const qzString& text) {
    if (qz::EqualAsciiNoCase(text.View(), "TOP"))
        return qzHTML_ALIGN_TOP;
    return qz::EqualAsciiNoCase(text.View(), "BOTTOM") ? qzHTML_ALIGN_BOTTOM : qzHTML_ALIGN_CENTER;
}

} // namespace

qzHtmlTableCell::qzHtmlTableCell(qzHtmlContainerCell* parent, const qzHtmlTag& table,
                                 double pixelScale)
    : qzHtmlContainerCell(parent),
      m_spacing(ReadGap(table, "CELLSPACING", kDefaultSpacing, pixelScale)),
      m_padding(ReadGap(table, "CELLPADDING", kDefaultPadding, pixelScale)),
      m_hasBorders(table.HasParam("BORDER") && table.GetParam("BORDER") != "0"),
      m_tableVerticalAlign(table.GetParam("VALIGN")), m_pixelScale(pixelScale) {
    table.GetParamAsColour("BGCOLOR", &m_tableBackground);
    if (m_hasBorders)
        SetBorder(LightEdge(), DarkEdge());
}

void qzHtmlTableCell::StartRow(const qzHtmlTag& tr) {
    // Tells MoveToFreeSlot() to begin a row. The row is counted only when a cell arrives, so a TR
    // without cells takes no place in the grid.
    m_column = qzNOT_FOUND;
    m_rowBackground = m_tableBackground;
    tr.GetParamAsColour("BGCOLOR", &m_rowBackground);
    m_rowVerticalAlign = ReadVerticalAlignText(tr, m_tableVerticalAlign);
}

void qzHtmlTableCell::GrowColumns(int count) {
    m_columns.resize(std::max(count, GetColumnCount()));
}

void qzHtmlTableCell::GrowRows(int count) {
    m_rowCount = std::max(count, m_rowCount);
}

// Finds the next column that is free in this row. After a cell with ROWSPAN=2 at row 0, column 0,
// that column has firstFreeRow 2; in row 1, 2 > 1 holds, so the first cell goes to column 1.
void qzHtmlTableCell::MoveToFreeSlot() {
    if (m_column == qzNOT_FOUND)
        ++m_row;
    do
        ++m_column;
    while (m_column < GetColumnCount() && m_columns[m_column].firstFreeRow > m_row);
}

void qzHtmlTableCell::PlaceCell(qzHtmlContainerCell* cell, const qzHtmlTag& td) {
    MoveToFreeSlot();
    const int rowSpan = ReadSpan(td, "ROWSPAN", kMaxSpan);
    // The limit depends on m_column, so the cell must have its place by now.
    const int columnSpan = ReadSpan(td, "COLSPAN", kMaxSpannedColumns - m_column);
    const int verticalAlign = ToVerticalAlign(ReadVerticalAlignText(td, m_rowVerticalAlign));
    m_slots.push_back({cell, m_row, m_column, rowSpan, columnSpan, verticalAlign});

    GrowRows(m_row + rowSpan);
    // Must come before the loop, which writes to every column that the cell covers.
    GrowColumns(m_column + columnSpan);
    // A wide cell can run into a column that a taller one still holds, so the later of the two
    // rows is kept.
    for (int i = m_column; i < m_column + columnSpan; ++i)
        m_columns[i].firstFreeRow = std::max(m_columns[i].firstFreeRow, m_row + rowSpan);

    // The width goes to the first column of a span. Of several cells that give one for the same
    // column, the last wins.
    if (const std::optional<qz::HtmlWidth> width = qz::ReadWidth(td, m_pixelScale)) {
        m_columns[m_column].requestedWidth = width->value;
        m_columns[m_column].units = width->units;
    }
    Decorate(cell, td);
}

void qzHtmlTableCell::Decorate(qzHtmlContainerCell* cell, const qzHtmlTag& td) const {
    // Colours pass down from the table to the row and from the row to the cell; each level may set
    // its own.
    qzColour background = m_rowBackground;
    td.GetParamAsColour("BGCOLOR", &background);
    cell->SetBackgroundColour(background);
    if (m_hasBorders)
        cell->SetBorder(DarkEdge(), LightEdge());
    cell->SetIndent(m_padding, qzHTML_INDENT_ALL);
}

void qzHtmlTableCell::EndTable() {
    m_columns.shrink_to_fit();
    m_slots.shrink_to_fit();
}

void qzHtmlTableCell::Layout(int width) {
    ComputeMinWidths();
    qzHtmlCell::Layout(width);
    // Only a first value: ComputeColumnPositions() widens the table if its columns need more.
    m_width = std::max(GetRequestedWidth(width), 0);
    ComputeColumnWidths();
    ComputeColumnPositions();

    const std::vector<int> tops = ComputeRowTops();
    for (const CellSlot& slot : m_slots) {
        // The distance between tops includes the spacing below the cell, which is no part of it.
        // With a spacing of 2 and tops 2 and 24, the cell is 20 high.
        const int height = tops[slot.row + slot.rowSpan] - tops[slot.row] - m_spacing;
        slot.cell->SetMinHeight(height, slot.verticalAlign);
        slot.cell->Layout(GetFullWidth(slot));
        slot.cell->SetPos(m_columns[slot.column].left, tops[slot.row]);
    }
    m_height = tops.back();
}

// A span covers no more than the rows and columns in which cells start: past them it would only
// add empty columns, which take their share of the width, and empty rows, which take spacing.
void qzHtmlTableCell::TrimSpans() {
    // One past the last row and column in which a cell starts, so the spans below stay at least 1.
    // A lone cell with COLSPAN=5 ends up with a span of 1 in a table of one column.
    int rows = 0;
    int columns = 0;
    for (const CellSlot& slot : m_slots) {
        rows = std::max(rows, slot.row + 1);
        columns = std::max(columns, slot.column + 1);
    }
    for (CellSlot& slot : m_slots) {
        slot.rowSpan = std::min(slot.rowSpan, rows - slot.row);
        slot.columnSpan = std::min(slot.columnSpan, columns - slot.column);
    }
    m_rowCount = rows;
    m_columns.resize(columns);
}

void qzHtmlTableCell::ComputeMinWidths() {
    if (m_minWidthsAreKnown)
        return;
    TrimSpans();
    for (const CellSlot& slot : m_slots) {
        // Given a single pixel, a cell grows to its widest unbreakable line.
        slot.cell->Layout(2 * m_padding + 1);
        // A spanning cell also covers the spacing between its columns, so they share only the
        // rest: a cell 100 wide over 3 columns with a spacing of 2 asks (100 - 4) / 3 = 32 of
        // each.
        const qzInt64 gaps = qzInt64{slot.columnSpan - 1} * m_spacing;
        const int share = ClampExtent((slot.cell->GetWidth() - gaps) / slot.columnSpan);
        for (int i = slot.column; i < slot.column + slot.columnSpan; ++i)
            m_columns[i].minWidth = std::max(m_columns[i].minWidth, share);
    }
    m_minWidthsAreKnown = true;
}

// Serves columns in pixels first, then those in percent, then the automatic ones, whose requested
// width is 0. At a width of 400 with three columns and a spacing of 2, 392 is free; a column of 92
// pixels leaves 300, one of 50 percent takes 150, and 150 is left for the automatic one. No column
// goes below its least width, even when nothing is left.
void qzHtmlTableCell::ComputeColumnWidths() {
    int free = ClampExtent(m_width - qzInt64{GetColumnCount() + 1} * m_spacing);
    for (ColumnInfo& column : m_columns) {
        if (column.units == qzHTML_UNITS_PIXELS) {
            column.width = std::max(column.requestedWidth, column.minWidth);
            free = AddExtents(free, -column.width);
        }
    }

    int left = free;
    int automaticCount = 0;
    for (ColumnInfo& column : m_columns) {
        if (column.requestedWidth == 0) {
            ++automaticCount;
        } else if (column.units == qzHTML_UNITS_PERCENT) {
            // Each percentage is taken of `free`, not of what earlier columns left, so the order
            // of the columns does not matter.
            column.width = std::max(qz::PercentOf(free, column.requestedWidth), column.minWidth);
            left = AddExtents(left, -column.width);
        }
    }

    for (ColumnInfo& column : m_columns) {
        // The same test as in the count above, so automaticCount is not 0 here.
        if (column.requestedWidth == 0)
            column.width = std::max(left / automaticCount, column.minWidth);
    }
}

// With a spacing of 2, columns of 100 and 50 start at 2 and 104, and the table is at least 156
// wide.
void qzHtmlTableCell::ComputeColumnPositions() {
    int x = m_spacing;
    for (ColumnInfo& column : m_columns) {
        column.left = x;
        x = AddExtents(x, column.width + m_spacing);
        m_width = std::max(m_width, x);
    }
}

// Includes the spacing inside a span: for columns of 100 and 50 that start at 2 and 104, it is 104
// - 2 + 50 = 152.
int qzHtmlTableCell::GetFullWidth(const CellSlot& slot) const {
    const ColumnInfo& last = m_columns[slot.column + slot.columnSpan - 1];
    return AddExtents(last.left - m_columns[slot.column].left, last.width);
}

// The last entry is the top of the row that would follow the table.
std::vector<int> qzHtmlTableCell::ComputeRowTops() {
    std::vector<int> tops(m_rowCount + 1, m_spacing);
    // PlaceCell() adds slots row by row, so one pass over them serves all rows.
    auto slot = m_slots.begin();
    for (int row = 0; row < m_rowCount; ++row) {
        for (; slot != m_slots.end() && slot->row == row; ++slot) {
            // Drops the height that an earlier Layout() gave the cell, so that its natural height
            // is measured and rows can shrink again.
            slot->cell->SetMinHeight(0, slot->verticalAlign);
            slot->cell->Layout(GetFullWidth(*slot));
            const qzInt64 height = slot->cell->GetHeight() + qzInt64{slot->rowSpan} * m_spacing;
            // A cell pushes down only the row after its span. Its own top is final by now, since
            // whatever ends above it started in an earlier row.
            int& below = tops[row + slot->rowSpan];
            below = std::max(below, ClampExtent(tops[row] + height));
        }
        // Keeps the tops in order where no cell ends with this row.
        tops[row + 1] = std::max(tops[row + 1], tops[row]);
    }
    return tops;
}
