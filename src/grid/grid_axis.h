#pragma once

#include "core/checked_size.h"
#include "grid/grid_direction.h"

#include <vector>

namespace qz {

/// The pixels by which a grid scrolls at a time.
constexpr int kGridScrollUnit = 15;

/// The rows or the columns of a grid: their number, sizes and edges. Nothing is stored per line
/// until one is sized; from then on, sizing and finding a line take logarithmic time. Any index may
/// be asked for.
class GridAxis : public GridDirection {
public:
    GridAxis(GridDirection direction, int defaultSize)
        : GridDirection(direction), m_defaultSize(defaultSize) {}

    int GetCount() const { return m_count; }
    bool Has(int line) const { return line >= 0 && line < m_count; }
    /// Inserts `delta` lines of the default size at `pos`, or deletes them if it is negative.
    void Shift(int pos, int delta);
    /// The part of such a change that can happen: a deletion stops at the last line, and an
    /// insertion where the number of lines would no longer fit in an int.
    int GetPossibleShift(int pos, int delta) const;

    int GetDefaultSize() const { return m_defaultSize; }
    void SetDefaultSize(int size) { m_defaultSize = size; }
    bool HasOwnSizes() const { return m_stored > 0; }
    /// False, with every line at the default size, if there is no memory for the sizes of all.
    bool InitOwnSizes();
    void DropOwnSizes();
    int GetSize(int line) const;
    /// Ignored if there is no memory for the sizes of all lines.
    void SetSize(int line, int size);

    int GetStart(int line) const;
    int GetEnd(int line) const { return GetStart(line + 1); }
    int GetTotal() const { return GetStart(m_count); }

    /// The line that holds the coordinate. Outside them all, the first or last line if `clip` and
    /// otherwise -1.
    int FindRowOrColAt(int coordinate, bool clip) const;
    /// The line whose end can be grabbed at the coordinate, or -1.
    int FindEdgeAt(int coordinate) const;
    /// The lines, other than hidden ones, that pass through the area.
    std::vector<int> GetLinesIn(const qzRect& area) const;

    int GetMinimalSize(int line) const;
    void SetMinimalSize(int line, int size) { m_minimalSizes[line] = size; }
    /// Shared by all grids.
    static int& MinimalAcceptableSize(GridDirection direction);

private:
    bool Reserve(size_t count);
    void RebuildSumsFrom(size_t first);
    int CountLinesEndingBy(int coordinate) const;

    int m_count = 0;
    int m_defaultSize;
    // Allocated so that a shortage of memory is refused rather than thrown.
    Block<int> m_sizes;
    /// A binary indexed tree: entry n - 1 sums the LowestBit(n) sizes that end with line n - 1.
    Block<qzInt64> m_sums;
    /// The lines whose sizes are stored: all of them, or none.
    size_t m_stored = 0;
    size_t m_capacity = 0;
    std::map<int, int> m_minimalSizes;
};

} // namespace qz
