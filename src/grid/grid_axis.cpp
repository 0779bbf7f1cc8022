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

size_t LowestBit(size_t n) {
    return n & (0 - n);
}

} // namespace

void GridAxis::Shift(int pos, int delta) {
    m_count += delta;
    if (m_minimalSizes.lower_bound(pos) != m_minimalSizes.end())
        ShiftKeys(m_minimalSizes, pos, delta);
    if (!HasOwnSizes())
        return;

    const auto first = m_sizes.begin() + pos;
    if (delta > 0)
        m_sizes.insert(first, delta, m_defaultSize);
    else
        m_sizes.erase(first, first - delta);
    RebuildSumsFrom(pos);
}

int GridAxis::GetPossibleShift(int pos, int delta) const {
    return std::clamp(delta, pos - m_count, std::numeric_limits<int>::max() - m_count);
}

void GridAxis::RebuildSumsFrom(size_t first) {
    m_sums.resize(m_sizes.size());
    for (size_t n = first + 1; n <= m_sizes.size(); ++n) {
        qzInt64 sum = m_sizes[n - 1];
        for (size_t half = 1; half < LowestBit(n); half *= 2)
            sum += m_sums[n - half - 1];
        m_sums[n - 1] = sum;
    }
}

void GridAxis::InitOwnSizes() {
    m_sizes.assign(m_count, m_defaultSize);
    RebuildSumsFrom(0);
}

void GridAxis::DropOwnSizes() {
    m_sizes = std::vector<int>();
    m_sums = std::vector<qzInt64>();
}

int GridAxis::GetSize(int line) const {
    return HasOwnSizes() && Has(line) ? m_sizes[line] : m_defaultSize;
}

void GridAxis::SetSize(int line, int size) {
    if (!HasOwnSizes())
        InitOwnSizes();
    const int growth = size - m_sizes[line];
    m_sizes[line] = size;
    for (size_t n = line + 1; n <= m_sums.size(); n += LowestBit(n))
        m_sums[n - 1] += growth;
}

int GridAxis::GetStart(int line) const {
    const int sized = std::clamp(line, 0, static_cast<int>(m_sums.size()));
    qzInt64 start = qzInt64{line - sized} * m_defaultSize;
    for (size_t n = sized; n > 0; n -= LowestBit(n))
        start += m_sums[n - 1];
    return static_cast<int>(std::min<qzInt64>(start, kMaxCoordinate));
}

int GridAxis::CountLinesEndingBy(int coordinate) const {
    if (!HasOwnSizes())
        return m_defaultSize > 0 ? coordinate / m_defaultSize : m_count;

    size_t step = 1;
    while (step * 2 <= m_sums.size())
        step *= 2;

    size_t count = 0;
    for (qzInt64 rest = coordinate; step > 0; step /= 2) {
        if (count + step <= m_sums.size() && m_sums[count + step - 1] <= rest) {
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
    if (std::abs(GetEnd(line) - coordinate) < kGrabDistance)
        return line;
    return line > 0 && coordinate - GetStart(line) < kGrabDistance ? line - 1 : qzNOT_FOUND;
}

std::vector<int> GridAxis::GetLinesIn(const qzRect& area) const {
    std::vector<int> lines;
    const int end = std::min(End(area), GetTotal());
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
