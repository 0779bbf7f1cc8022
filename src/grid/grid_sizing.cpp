/*
 * Sets, measures and reports the sizes of a grid's rows, columns and labels. The row and column
 * calls share one implementation that works on an axis object, m_rows or m_cols, and picks width
 * or height through it. The setters store the new size and run CalcDimensions, except inside a
 * batch, where m_batchCount is above zero and the layout is put off. Automatic sizing asks the
 * cell renderers and the label how much room they need and then sets each line to fit.
 */
#include <qz/grid/grid.h>

#include <qz/graphics/display.h>
#include <qz/graphics/window_dc.h>

#include "grid/counted.h"
#include "grid/grid_axis.h"

using qz::kGridScrollUnit;

namespace {

/// What automatic sizing adds to the contents of a column and of a row.
constexpr qzSize kAutoSizePadding(10, 6);

/// Shares the pixels among the lines; the last ones get what does not divide.
void Distribute(qz::GridAxis& axis, int pixels) {
    const int count = axis.GetCount();
    for (int line = 0; line < count; ++line) {
        // 14 pixels for 4 lines give 3 each and 2 over, so the lines grow by 3, 3, 4 and 4. With
        // no lines the loop does not run, and nothing is divided by zero.
        const int extra = line >= count - pixels % count ? 1 : 0;
        axis.SetSize(line, axis.GetSize(line) + pixels / count + extra);
    }
}

int NextScrollStop(int size) {
    // Goes up even from an exact multiple: with a unit of 10, both 40 and 47 would give 50, and 50
    // would give 60.
    return (size / kGridScrollUnit + 1) * kGridScrollUnit;
}

} // namespace

int qzGrid::GetDefaultRowSize() const {
    return m_rows->GetDefaultSize();
}

void qzGrid::SetDefaultRowSize(int height, bool resizeExisting) {
    SetDefaultLineSize(*m_rows, height, resizeExisting);
}

int qzGrid::GetRowSize(int row) const {
    return m_rows->Has(row) ? m_rows->GetSize(row) : 0;
}

void qzGrid::SetRowSize(int row, int height) {
    SetLineSize(*m_rows, row, height);
}

void qzGrid::InitRowHeights() {
    m_rows->InitOwnSizes();
}

int qzGrid::GetRowMinimalHeight(int row) const {
    return m_rows->GetMinimalSize(row);
}

void qzGrid::SetRowMinimalHeight(int row, int height) {
    m_rows->SetMinimalSize(row, height);
}

int qzGrid::GetRowMinimalAcceptableHeight() {
    return Axis::MinimalAcceptableSize(qz::kGridRows);
}

void qzGrid::SetRowMinimalAcceptableHeight(int height) {
    // The call gives a reference to a value kept per direction for the class, not for one grid, so
    // the new minimum holds for other grids too.
    Axis::MinimalAcceptableSize(qz::kGridRows) = height;
}

int qzGrid::GetDefaultColSize() const {
    return m_cols->GetDefaultSize();
}

void qzGrid::SetDefaultColSize(int width, bool resizeExisting) {
    SetDefaultLineSize(*m_cols, width, resizeExisting);
}

int qzGrid::GetColSize(int col) const {
    return m_cols->Has(col) ? m_cols->GetSize(col) : 0;
}

void qzGrid::SetColSize(int col, int width) {
    SetLineSize(*m_cols, col, width);
}

void qzGrid::InitColWidths() {
    m_cols->InitOwnSizes();
}

int qzGrid::GetColMinimalWidth(int col) const {
    return m_cols->GetMinimalSize(col);
}

void qzGrid::SetColMinimalWidth(int col, int width) {
    m_cols->SetMinimalSize(col, width);
}

int qzGrid::GetColMinimalAcceptableWidth() {
    return Axis::MinimalAcceptableSize(qz::kGridCols);
}

void qzGrid::SetColMinimalAcceptableWidth(int width) {
    Axis::MinimalAcceptableSize(qz::kGridCols) = width;
}

void qzGrid::SetDefaultLineSize(Axis& axis, int size, bool resizeExisting) {
    const int old = axis.GetDefaultSize();
    axis.SetDefaultSize(std::max({size, Axis::MinimalAcceptableSize(axis), 0}));
    // Lines of their own size keep it, unless they are all to be reset.
    const bool hadOwnSizes = axis.HasOwnSizes();
    // A new layout is needed if own sizes are dropped, or if the default changes while lines
    // depend on it. This has to be worked out before DropOwnSizes.
    const bool resized = (resizeExisting && hadOwnSizes) ||
                         ((resizeExisting || !hadOwnSizes) && axis.GetDefaultSize() != old);
    if (resizeExisting)
        axis.DropOwnSizes();
    if (resized && m_batchCount == 0)
        CalcDimensions();
}

void qzGrid::SetLineSize(Axis& axis, int line, int size) {
    if (!axis.Has(line))
        return;
    axis.SetSize(line, std::max(size, 0));
    if (m_batchCount == 0)
        CalcDimensions();
}

void qzGrid::SetMargins(int extraWidth, int extraHeight) {
    m_extraWidth = extraWidth;
    m_extraHeight = extraHeight;
    if (m_batchCount == 0)
        CalcDimensions();
}

void qzGrid::SetRowLabelSize(int width) {
    SetLabelSize(m_rowLabelWidth, width, m_rowLabelsToShow);
}

void qzGrid::SetColLabelSize(int height) {
    SetLabelSize(m_colLabelHeight, height, m_colLabelsToShow);
}

void qzGrid::SetLabelSize(int& size, int newSize, bool& toShow) {
    newSize = std::max(newSize, 0);
    if (newSize == size)
        return;
    // Marks a label that comes or goes, such as from 20 to 0 or back. A mere change of size leaves
    // the mark as it was, and a mark set earlier stays.
    toShow = toShow || (size == 0) != (newSize == 0);
    size = newSize;
    if (m_batchCount > 0)
        return;
    CalcDimensions();
    qzWindow::Refresh();
}

// What the largest of the line's cells, or its label, needs.
int qzGrid::MeasureLine(const Axis& axis, int line) {
    qzClientDC dc(m_gridWin);
    int extent = 0;
    // Asks the renderer of each cell, so the time grows with the length of the line.
    axis.With(GetAllCells(), line, line).ForEachCell([&](int row, int col) {
        const auto attr = qz::Adopt(GetCellAttr(row, col));
        if (const auto renderer = qz::Adopt(attr->GetRenderer(this, row, col)))
            extent = std::max(extent, axis.Of(renderer->GetBestSize(*this, *attr, dc, row, col)));
    });

    dc.SetFont(m_labelFont);
    const qzString label = axis.IsRows() ? GetRowLabelValue(line) : GetColLabelValue(line);
    return std::max(extent, axis.Of(dc.GetTextExtent(label)));
}

void qzGrid::AutoSizeColOrRow(int index, bool setAsMin, bool column) {
    AutoSizeLine(column ? *m_cols : *m_rows, index, setAsMin);
}

void qzGrid::AutoSizeLine(Axis& axis, int line, bool setAsMin) {
    if (!axis.Has(line))
        return;
    const int extent = MeasureLine(axis, line);
    // A column whose widest content takes 50 pixels asks for 60, a row of 14 for 20. A line with
    // nothing to measure gets the default size without padding.
    const int size = extent > 0 ? extent + axis.Of(kAutoSizePadding) : axis.GetDefaultSize();
    if (setAsMin)
        axis.SetMinimalSize(line, size);
    SetLineSize(axis, line, size);
    RefreshCellsFrom(axis, line);
}

int qzGrid::SetOrCalcColumnSizes(bool calcOnly, bool setAsMin) {
    return SetOrCalcSizes(*m_cols, calcOnly, setAsMin);
}

int qzGrid::SetOrCalcRowSizes(bool calcOnly, bool setAsMin) {
    return SetOrCalcSizes(*m_rows, calcOnly, setAsMin);
}

int qzGrid::SetOrCalcSizes(Axis& axis, bool calcOnly, bool setAsMin) {
    if (!calcOnly) {
        // The batch keeps SetLineSize from running a layout for each line.
        BeginBatch();
        for (int line = 0; line < axis.GetCount(); ++line)
            AutoSizeLine(axis, line, setAsMin);
        EndBatch();
    }
    return GetTotalSize(axis);
}

int qzGrid::GetTotalSize(const Axis& axis) const {
    // The row labels stand beside the columns, so the total width is the row label width plus the
    // columns. For the height it is the column label plus the rows.
    return GetLabelSize(GetCrossAxis(axis)) + axis.GetTotal();
}

void qzGrid::AutoSize() {
    BeginBatch();
    const int height = SetOrCalcRowSizes(false, true) + m_extraHeight;
    const int width = SetOrCalcColumnSizes(false, true) + m_extraWidth;
    const qzSize fit(NextScrollStop(width), NextScrollStop(height));
    // The spare room is between 1 pixel and one scroll unit, and one pixel of it is kept back, so
    // what is shared out is never negative.
    Distribute(*m_cols, fit.width - width - 1);
    Distribute(*m_rows, fit.height - height - 1);
    EndBatch();

    // The first call makes the scroll bars go, which leaves their room over.
    SetClientSize(fit);
    SetClientSize(fit);
}

void qzGrid::Fit() {
    AutoSize();
}

qzSize qzGrid::DoGetBestSize() const {
    const qzSize display = qzGetDisplaySize();
    return qzSize(std::min(GetTotalSize(*m_cols), display.width),
                  std::min(GetTotalSize(*m_rows), display.height));
}
