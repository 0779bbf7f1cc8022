#include <qz/windowing/sizer.h>

#include "windowing/sizer_placement.h"

#include <algorithm>

namespace {

int DivideRoundingUp(int count, int divisor) {
    return (count + divisor - 1) / divisor;
}

void FillWithZeros(qzArrayInt& extents, int count) {
    extents.Empty();
    extents.Add(0, count);
}

int TotalExtent(const qzArrayInt& extents, int gap) {
    int total = -gap;
    for (const int extent : extents)
        total += extent + gap;
    return total;
}

/// Shares the surplus among those growable rows or columns that exist.
void Grow(qzArrayInt& extents, const qzArrayInt& growable, int surplus) {
    const auto exists = [&](int index) { return static_cast<size_t>(index) < extents.GetCount(); };
    const auto shares = static_cast<int>(std::count_if(growable.begin(), growable.end(), exists));
    if (surplus <= 0 || shares == 0)
        return;

    for (const int index : growable)
        if (exists(index))
            extents[index] += surplus / shares;
}

void RemoveFirst(qzArrayInt& indices, size_t index) {
    const int position = indices.Index(static_cast<int>(index));
    if (position != qzNOT_FOUND)
        indices.RemoveAt(position);
}

} // namespace

QZ_ABSTRACT_CLASS(qzGridSizer, qzSizer)
QZ_ABSTRACT_CLASS(qzFlexGridSizer, qzGridSizer)

qzGridSizer::qzGridSizer(int rows, int cols, int vgap, int hgap) : m_vgap(vgap), m_hgap(hgap) {
    SetCounts(rows, cols);
}

qzGridSizer::qzGridSizer(int cols, int vgap, int hgap) : qzGridSizer(0, cols, vgap, hgap) {}

void qzGridSizer::SetCounts(int rows, int cols) {
    m_cols = std::max(cols, 0);
    m_rows = std::max(rows, m_cols == 0 ? 1 : 0);
}

int qzGridSizer::CalcRowsCols(int& rows, int& cols) const {
    const auto count = static_cast<int>(m_children.GetCount());
    if (count == 0)
        return 0;

    rows = m_cols ? DivideRoundingUp(count, m_cols) : m_rows;
    cols = m_cols ? m_cols : DivideRoundingUp(count, m_rows);
    return count;
}

qzSize qzGridSizer::CalcMin() {
    int rows, cols;
    if (CalcRowsCols(rows, cols) == 0)
        return {qz::kEmptySizerExtent, qz::kEmptySizerExtent};

    qzSize cell(0, 0);
    for (qzSizerItem* item : m_children) {
        const qzSize minimum = item->CalcMin();
        cell = qzSize(std::max(cell.width, minimum.width), std::max(cell.height, minimum.height));
    }
    return {cols * cell.width + (cols - 1) * m_hgap, rows * cell.height + (rows - 1) * m_vgap};
}

void qzGridSizer::RecalcSizes() {
    int rows, cols;
    const int count = CalcRowsCols(rows, cols);
    if (count == 0)
        return;

    const int width = (m_size.width - (cols - 1) * m_hgap) / cols;
    const int height = (m_size.height - (rows - 1) * m_vgap) / rows;
    const qz::ItemSnapshot items(*this);
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row * cols + col < count; ++row)
            if (qzSizerItem* item = items[row * cols + col])
                SetItemBounds(item, m_position.x + col * (width + m_hgap),
                              m_position.y + row * (height + m_vgap), width, height);
}

void qzGridSizer::SetItemBounds(qzSizerItem* item, int x, int y, int width, int height) {
    const int flags = item->GetFlag();
    const qzSize size = (flags & qz::kFillingFlags) ? qzSize(width, height) : item->CalcMin();
    item->SetDimension(qzPoint(x + qz::AlignX(flags, width - size.width),
                               y + qz::AlignY(flags, height - size.height)),
                       size);
}

qzSize qzFlexGridSizer::CalcMin() {
    int rows, cols;
    if (CalcRowsCols(rows, cols) == 0)
        return {qz::kEmptySizerExtent, qz::kEmptySizerExtent};

    FillWithZeros(m_rowHeights, rows);
    FillWithZeros(m_colWidths, cols);
    int index = 0;
    for (qzSizerItem* item : m_children) {
        const qzSize minimum = item->CalcMin();
        int& height = m_rowHeights[index / cols];
        int& width = m_colWidths[index % cols];
        height = std::max(height, minimum.height);
        width = std::max(width, minimum.width);
        ++index;
    }
    return {TotalExtent(m_colWidths, GetHGap()), TotalExtent(m_rowHeights, GetVGap())};
}

void qzFlexGridSizer::RecalcSizes() {
    int rows, cols;
    const int count = CalcRowsCols(rows, cols);
    if (count == 0)
        return;

    // Copies, because a size handler may have the arrays made anew, or delete the sizer.
    const qzSize minimum = CalcMin();
    qzArrayInt heights = m_rowHeights;
    qzArrayInt widths = m_colWidths;
    Grow(heights, m_growableRows, m_size.height - minimum.height);
    Grow(widths, m_growableCols, m_size.width - minimum.width);

    const qz::ItemSnapshot items(*this);
    const qzPoint origin = m_position;
    const qzPoint farCorner(origin.x + m_size.width, origin.y + m_size.height);
    const qzSize gap(GetHGap(), GetVGap());
    int x = origin.x;
    for (int col = 0; col < cols; ++col) {
        const int width = std::max(0, std::min(widths[col], farCorner.x - x));
        int y = origin.y;
        for (int row = 0; row * cols + col < count; ++row) {
            const int height = std::max(0, std::min(heights[row], farCorner.y - y));
            if (qzSizerItem* item = items[row * cols + col])
                SetItemBounds(item, x, y, width, height);
            y += heights[row] + gap.height;
        }
        x += widths[col] + gap.width;
    }
}

void qzFlexGridSizer::AddGrowableRow(size_t index) {
    m_growableRows.Add(static_cast<int>(index));
}

void qzFlexGridSizer::AddGrowableCol(size_t index) {
    m_growableCols.Add(static_cast<int>(index));
}

void qzFlexGridSizer::RemoveGrowableRow(size_t index) {
    RemoveFirst(m_growableRows, index);
}

void qzFlexGridSizer::RemoveGrowableCol(size_t index) {
    RemoveFirst(m_growableCols, index);
}
