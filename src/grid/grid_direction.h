// Rows and columns obey the same rules. Code that is written once for both speaks of lines, and
// asks a direction which coordinate counts them.
#pragma once

#include <qz/grid/cell_coords.h>

#include <algorithm>
#include <map>
#include <optional>

namespace qz {

/// A rectangle of cells, with all four sides inclusive.
struct GridBlock {
    int top;
    int left;
    int bottom;
    int right;

    static GridBlock Between(const qzGridCellCoords& a, const qzGridCellCoords& b) {
        return {std::min(a.GetRow(), b.GetRow()), std::min(a.GetCol(), b.GetCol()),
                std::max(a.GetRow(), b.GetRow()), std::max(a.GetCol(), b.GetCol())};
    }
    static GridBlock Of(const qzGridCellCoords& cell) { return Between(cell, cell); }

    qzGridCellCoords TopLeft() const { return {top, left}; }
    qzGridCellCoords BottomRight() const { return {bottom, right}; }
    bool IsEmpty() const { return bottom < top || right < left; }
    bool IsOneCell() const { return top == bottom && left == right; }
    bool Contains(const GridBlock& other) const {
        return top <= other.top && left <= other.left && other.bottom <= bottom &&
               other.right <= right;
    }
    bool Contains(const qzGridCellCoords& cell) const { return Contains(Of(cell)); }
    GridBlock Intersection(const GridBlock& other) const {
        return {std::max(top, other.top), std::max(left, other.left),
                std::min(bottom, other.bottom), std::min(right, other.right)};
    }
    GridBlock Union(const GridBlock& other) const {
        return {std::min(top, other.top), std::min(left, other.left),
                std::max(bottom, other.bottom), std::max(right, other.right)};
    }

    template <typename Visit>
    void ForEachCell(Visit visit) const {
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                visit(row, col);
    }

    /// What the attribute of one of its cells stores as its size when this block is a span.
    qzGridCellCoords SpanSizeAt(int row, int col) const {
        if (row == top && col == left)
            return {bottom - top + 1, right - left + 1};
        return {top - row, left - col};
    }
};

class GridDirection {
public:
    constexpr explicit GridDirection(bool rows) : m_rows(rows) {}

    bool IsRows() const { return m_rows; }
    GridDirection Crossing() const { return GridDirection(!m_rows); }

    int Of(const qzGridCellCoords& cell) const { return m_rows ? cell.GetRow() : cell.GetCol(); }
    int Of(const qzPoint& point) const { return m_rows ? point.y : point.x; }
    int Of(const qzSize& size) const { return m_rows ? size.height : size.width; }
    int First(const GridBlock& block) const { return m_rows ? block.top : block.left; }
    int Last(const GridBlock& block) const { return m_rows ? block.bottom : block.right; }
    int Start(const qzRect& rect) const { return Of(rect.GetPosition()); }
    int End(const qzRect& rect) const { return Start(rect) + Of(rect.GetSize()); }

    // These replace the part that lies in this direction and keep the other.

    qzGridCellCoords With(const qzGridCellCoords& cell, int line) const {
        return m_rows ? qzGridCellCoords(line, cell.GetCol())
                      : qzGridCellCoords(cell.GetRow(), line);
    }
    GridBlock With(const GridBlock& block, int first, int last) const {
        return m_rows ? GridBlock{first, block.left, last, block.right}
                      : GridBlock{block.top, first, block.bottom, last};
    }
    qzRect With(const qzRect& rect, int start, int end) const {
        return m_rows ? qzRect(rect.x, start, rect.width, end - start)
                      : qzRect(start, rect.y, end - start, rect.height);
    }

    qzGridCellCoords Cell(int line, int crossLine) const {
        return With(qzGridCellCoords(crossLine, crossLine), line);
    }

private:
    bool m_rows;
};

constexpr GridDirection kGridRows(true);
constexpr GridDirection kGridCols(false);

/// Where a line is after `delta` lines were inserted at `pos`, or deleted there if it is negative.
inline std::optional<int> ShiftLine(int line, int pos, int delta) {
    if (line < pos)
        return line;
    if (line + delta < pos)
        return std::nullopt;
    return line + delta;
}

/// The same for a block, which grows or shrinks. It is empty if all of its lines were deleted.
inline GridBlock ShiftBlock(GridDirection direction, const GridBlock& block, int pos, int delta) {
    return direction.With(block, ShiftLine(direction.First(block), pos, delta).value_or(pos),
                          ShiftLine(direction.Last(block), pos, delta).value_or(pos - 1));
}

/// The same for the keys of a map.
template <typename Value>
void ShiftKeys(std::map<int, Value>& map, int pos, int delta) {
    std::map<int, Value> shifted;
    for (auto& [line, value] : map) {
        if (const std::optional<int> target = ShiftLine(line, pos, delta))
            shifted.emplace_hint(shifted.end(), *target, std::move(value));
    }
    map.swap(shifted);
}

} // namespace qz
