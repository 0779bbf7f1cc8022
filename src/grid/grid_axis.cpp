/*
 * Turns line numbers into pixel positions and back for the rows or the columns of a grid. While no
 * line has a size of its own, positions are multiples of the default size. The first SetSize
 * stores a size for every line, together with a binary indexed tree of sums that GetStart and
 * CountLinesEndingBy walk. Whatever changes a stored size must bring the tree up to date as well.
 */
#include "grid/grid_axis.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace qz {

namespace {

constexpr int kInitialMinimalSize = 15;
/// An edge can be grabbed from less than this many pixels away.
constexpr int kGrabDistance = 2;
/// Where the edges of an absurdly large grid stop, leaving room for arithmetic.
constexpr int kMaxCoordinate = 0x7F000000;

// Unsigned negation keeps only the lowest set bit: 12 (binary 1100) gives 4, and 0 gives 0.
size_t LowestBit(size_t n) {
    return n & (0 - n);
}

} // namespace

// Nothing is clamped here, so the delta must already be one that GetPossibleShift allows.
void GridAxis::Shift(int pos, int delta) {
    m_count += delta;
    if (m_minimalSizes.lower_bound(pos) != m_minimalSizes.end())
        ShiftKeys(m_minimalSizes, pos, delta);
    if (!HasOwnSizes())
        return;
    // Without room for the new lines, sizes of their own can be kept for none.
    if (delta > 0 && !Reserve(m_stored + delta)) {
        // The count has already changed, so the axis stays consistent, with every line at the
        // default size.
        DropOwnSizes();
        return;
    }

    int* const first = m_sizes.get() + pos;
    int* const end = m_sizes.get() + m_stored;
    if (delta > 0) {
        // The ranges overlap, so the tail is moved from its end backwards to avoid overwriting
        // sizes not yet copied.
        std::copy_backward(first, end, end + delta);
        std::fill_n(first, delta, m_defaultSize);
    } else {
        std::copy(first - delta, end, first);
    }
    m_stored += delta;
    // Sums of lines before the position cover nothing that moved and remain valid.
    RebuildSumsFrom(pos);
}

int GridAxis::GetPossibleShift(int pos, int delta) const {
    // With 10 lines, deleting 5 at position 7 is cut to -3. The position must not exceed the
    // count.
    return std::clamp(delta, pos - m_count, std::numeric_limits<int>::max() - m_count);
}

// Room for the sizes of `count` lines, keeping those stored. False, changing nothing, if memory
// is short.
bool GridAxis::Reserve(size_t count) {
    if (count <= m_capacity)
        return true;
    // Grows by half again, so that inserting line after line does not copy them all each time.
    size_t capacity = std::max(count, m_capacity + m_capacity / 2);
    Block<int> sizes = TryAllocate<int>(capacity);
    Block<qzInt64> sums = TryAllocate<qzInt64>(capacity);
    // If the generous size is refused, exactly what is needed may still fit.
    if ((!sizes || !sums) && capacity > count) {
        capacity = count;
        sizes = TryAllocate<int>(capacity);
        sums = TryAllocate<qzInt64>(capacity);
    }
    if (!sizes || !sums)
        return false;
    std::copy_n(m_sizes.get(), m_stored, sizes.get());
    std::copy_n(m_sums.get(), m_stored, sums.get());
    m_sizes = std::move(sizes);
    m_sums = std::move(sums);
    m_capacity = capacity;
    return true;
}

void GridAxis::RebuildSumsFrom(size_t first) {
    for (size_t n = first + 1; n <= m_stored; ++n) {
        qzInt64 sum = m_sizes[n - 1];
        for (size_t half = 1; half < LowestBit(n); half *= 2)
            sum += m_sums[n - half - 1];
        m_sums[n - 1] = sum;
    }
}

bool GridAxis::InitOwnSizes() {
    if (!Reserve(m_count))
        return false;
    std::fill_n(m_sizes.get(), m_count, m_defaultSize);
    m_stored = m_count;
    RebuildSumsFrom(0);
    return true;
}

void GridAxis::DropOwnSizes() {
    m_sizes.reset();
    m_sums.reset();
    m_stored = 0;
    m_capacity = 0;
}

int GridAxis::GetSize(int line) const {
    return HasOwnSizes() && Has(line) ? m_sizes[line] : m_defaultSize;
}

void GridAxis::SetSize(int line, int size) {
    if (!HasOwnSizes() && !InitOwnSizes())
        return;
    const int growth = size - m_sizes[line];
    m_sizes[line] = size;
    for (size_t n = line + 1; n <= m_stored; n += LowestBit(n))
        m_sums[n - 1] += growth;
}

int GridAxis::GetStart(int line) const {
    // Indexes outside the stored lines count at the default size, so a negative line starts at a
    // negative position.
    const int sized = std::clamp(line, 0, static_cast<int>(m_stored));
    qzInt64 start = qzInt64{line - sized} * m_defaultSize;
    for (size_t n = sized; n > 0; n -= LowestBit(n))
        start += m_sums[n - 1];
    return static_cast<int>(std::min<qzInt64>(start, kMaxCoordinate));
}

int GridAxis::CountLinesEndingBy(int coordinate) const {
    if (!HasOwnSizes())
        return m_defaultSize > 0 ? coordinate / m_defaultSize : m_count;

    size_t step = 1;
    while (step * 2 <= m_stored)
        step *= 2;

    size_t count = 0;
    for (qzInt64 rest = coordinate; step > 0; step /= 2) {
        if (count + step <= m_stored && m_sums[count + step - 1] <= rest) {
            count += step;
            rest -= m_sums[count - 1];
        }
    }
    return static_cast<int>(count);
}

int GridAxis::FindRowOrColAt(int coordinate, bool clip) const {
    if (coordinate < 0)
        return clip && m_count > 0 ? 0 : qzNOT_FOUND;
    const int line = CountLinesEndingBy(coordinate);
    if (line < m_count)
        return line;
    return clip ? m_count - 1 : qzNOT_FOUND;
}

int GridAxis::FindEdgeAt(int coordinate) const {
    const int line = FindRowOrColAt(coordinate, true);
    if (line == qzNOT_FOUND || GetSize(line) <= kGrabDistance)
        return qzNOT_FOUND;
    // For a line from 60 to 100, coordinate 99 or 101 grabs its own end, 61 grabs the end of the
    // line before, and 62 grabs nothing.
    if (std::abs(GetEnd(line) - coordinate) < kGrabDistance)
        return line;
    return line > 0 && coordinate - GetStart(line) < kGrabDistance ? line - 1 : qzNOT_FOUND;
}

std::vector<int> GridAxis::GetLinesIn(const qzRect& area) const {
    std::vector<int> lines;
    const int end = std::min(End(area), GetTotal());
    // Jumping to the end of the line just found always moves forward, since a line found this way
    // has a size above 0.
    for (int at = std::max(Start(area), 0); at < end; at = GetEnd(lines.back()))
        lines.push_back(FindRowOrColAt(at, true));
    return lines;
}

int GridAxis::GetMinimalSize(int line) const {
    const auto own = m_minimalSizes.find(line);
    return own != m_minimalSizes.end() ? own->second : MinimalAcceptableSize(*this);
}

int& GridAxis::MinimalAcceptableSize(GridDirection direction) {
    static int height = kInitialMinimalSize;
    static int width = kInitialMinimalSize;
    return direction.IsRows() ? height : width;
}

} // namespace qz
