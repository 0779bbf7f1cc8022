/*
 * Keeps the text, alignment, colours and font of the grid's labels, and the look of its lines and
 * of the cell highlight. Label text lives in the table, the rest in members of the grid. A setter
 * stores the new value first and then repaints the labels, lines or cell concerned. The colour,
 * width and on/off setters compare the new value with the one it replaced and stop if they are
 * equal.
 */
#include <qz/grid/grid.h>

#include <qz/graphics/pen.h>

#include "grid/grid_axis.h"
#include "windowing/window_private.h"

#include <utility>

namespace {

// Maps the old and new names of an alignment to the qzALIGN_ one. A value that is none of these
// leaves the stored one alone, so a caller can change one direction and keep the other.
void StoreHorizontalAlignment(int& stored, int value) {
    if (value == qzALIGN_LEFT || value == qzLEFT)
        stored = qzALIGN_LEFT;
    else if (value == qzALIGN_RIGHT || value == qzRIGHT)
        stored = qzALIGN_RIGHT;
    else if (value == qzALIGN_CENTRE || value == qzCENTRE)
        stored = qzALIGN_CENTRE;
}

void StoreVerticalAlignment(int& stored, int value) {
    if (value == qzALIGN_TOP || value == qzTOP)
        stored = qzALIGN_TOP;
    else if (value == qzALIGN_BOTTOM || value == qzBOTTOM)
        stored = qzALIGN_BOTTOM;
    else if (value == qzALIGN_CENTRE || value == qzCENTRE)
        stored = qzALIGN_CENTRE;
}

} // namespace

// Without a table the label is the zero-based index itself, so row 0 reads "0".
qzString qzGrid::GetRowLabelValue(int row) const {
    return m_table ? m_table->GetRowLabelValue(row) : qzString::Format("%d", row);
}

void qzGrid::SetRowLabelValue(int row, const qzString& label) {
    if (!m_table)
        return;
    m_table->SetRowLabelValue(row, label);
    RefreshLabels(*m_rows, row, row);
}

void qzGrid::GetRowLabelAlignment(int* horizontal, int* vertical) const {
    qz::Store(horizontal, m_rowLabelHorizAlign);
    qz::Store(vertical, m_rowLabelVertAlign);
}

void qzGrid::SetRowLabelAlignment(int horizontal, int vertical) {
    StoreHorizontalAlignment(m_rowLabelHorizAlign, horizontal);
    StoreVerticalAlignment(m_rowLabelVertAlign, vertical);
    RefreshLabels(*m_rows);
}

qzString qzGrid::GetColLabelValue(int col) const {
    return m_table ? m_table->GetColLabelValue(col) : qzString::Format("%d", col);
}

// Without a table there is nowhere to keep a label, and the call does nothing.
void qzGrid::SetColLabelValue(int col, const qzString& label) {
    if (!m_table)
        return;
    m_table->SetColLabelValue(col, label);
    RefreshLabels(*m_cols, col, col);
}

void qzGrid::GetColLabelAlignment(int* horizontal, int* vertical) const {
    qz::Store(horizontal, m_colLabelHorizAlign);
    qz::Store(vertical, m_colLabelVertAlign);
}

void qzGrid::SetColLabelAlignment(int horizontal, int vertical) {
    StoreHorizontalAlignment(m_colLabelHorizAlign, horizontal);
    StoreVerticalAlignment(m_colLabelVertAlign, vertical);
    RefreshLabels(*m_cols);
}

void qzGrid::SetLabelBackgroundColour(const qzColour& colour) {
    if (std::exchange(m_labelBackgroundColour, colour) == colour)
        return;
    qzWindow* const windows[] = {m_rowLabelWin, m_colLabelWin, m_cornerLabelWin};
    for (qzWindow* window : windows) {
        // The windows take the colour even during a batch; only the repaint is left out then.
        window->SetBackgroundColour(colour);
        if (m_batchCount == 0)
            window->Refresh();
    }
}

void qzGrid::SetLabelTextColour(const qzColour& colour) {
    if (std::exchange(m_labelTextColour, colour) == colour)
        return;
    RefreshLabels(*m_rows);
    RefreshLabels(*m_cols);
}

// Fonts are not compared, so setting the same one again still repaints both sets of labels.
void qzGrid::SetLabelFont(const qzFont& font) {
    m_labelFont = font;
    RefreshLabels(*m_rows);
    RefreshLabels(*m_cols);
}

void qzGrid::SetGridLineColour(const qzColour& colour) {
    if (std::exchange(m_gridLineColour, colour) != colour)
        DrawGridLinesNow();
}

void qzGrid::EnableGridLines(bool enable) {
    // The exchange comes first in the condition, so the flag is stored even when a batch
    // suppresses the drawing.
    if (std::exchange(m_gridLinesEnabled, enable) == enable || m_batchCount > 0)
        return;
    DrawGridLinesNow();
    m_gridWin->Refresh(); // the lines take a pixel from every cell
}

void qzGrid::SetCellHighlightColour(const qzColour& colour) {
    if (std::exchange(m_cellHighlightColour, colour) != colour)
        DrawCursorNow();
}

void qzGrid::SetCellHighlightPenWidth(int width) {
    if (std::exchange(m_cellHighlightPenWidth, width) != width)
        RefreshBlock(Block::Of(m_currentCellCoords));
}

void qzGrid::SetCellHighlightROPenWidth(int width) {
    if (std::exchange(m_cellHighlightROPenWidth, width) != width)
        RefreshBlock(Block::Of(m_currentCellCoords));
}

const qzPen& qzGrid::GetDividerPen() const {
    return qzNullPen;
}
