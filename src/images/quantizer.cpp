// Median cut over a coarse histogram chooses the colours; error diffusion maps the pixels to them.
#include <qz/images/quantize.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Every triple is red, green, blue: a colour, or the place of a histogram cell.
using Triple = std::array<int, 3>;
enum Axis { kRed, kGreen, kBlue };
// The values index a Triple and also the three bytes of a pixel, so their order must stay that of
// the bytes.
constexpr Axis kAxes[] = {kRed, kGreen, kBlue};

// An index is written as one byte, so 256 entries are the most it can tell apart.
constexpr int kMaxColours = 256;
constexpr Triple kCellSize = {8, 4, 8};
// Size times count is 256 on each axis (8 x 32, 4 x 64), so every byte value has a cell. Change
// the two together.
constexpr Triple kCellCount = {32, 64, 32};
// A region covers 32 levels on each axis. These counts divide kCellCount exactly, so no region
// reaches past the grid.
constexpr Triple kRegionCells = {4, 8, 4};
constexpr Triple kWeight = {2, 3, 1}; // how much the eye minds a difference

Triple GetCell(const Triple& colour) {
    return {colour[kRed] / kCellSize[kRed], colour[kGreen] / kCellSize[kGreen],
            colour[kBlue] / kCellSize[kBlue]};
}

// Red cell 31 gives 31 * 8 + 4 = 252, and green cell 63 gives 254.
Triple GetCentre(Triple cell) {
    for (const Axis axis : kAxes)
        cell[axis] = cell[axis] * kCellSize[axis] + kCellSize[axis] / 2;
    return cell;
}

// The weight is squared along with the difference: 10 levels count 900 in green, 400 in red and
// 100 in blue.
int WeighDifference(Axis axis, int difference) {
    return difference * kWeight[axis] * difference * kWeight[axis];
}

// The root is left out, since distances are only compared. The largest, 14 * 255 * 255 = 910350,
// fits an int.
int GetDistance(const Triple& a, const Triple& b) {
    int sum = 0;
    for (const Axis axis : kAxes)
        sum += WeighDifference(axis, a[axis] - b[axis]);
    return sum;
}

/// A block of cells, both corners included.
struct Box {
    template <typename Visit>
    void ForEachCell(Visit visit) const {
        for (int red = low[kRed]; red <= high[kRed]; ++red) {
            for (int green = low[kGreen]; green <= high[kGreen]; ++green) {
                for (int blue = low[kBlue]; blue <= high[kBlue]; ++blue)
                    visit(Triple{red, green, blue});
            }
        }
    }

    int GetLength(Axis axis) const {
        return (high[axis] - low[axis]) * kCellSize[axis] * kWeight[axis];
    }
    // Really the squared weighted diagonal between the corner cells' centres, not a product of
    // sides. A box one cell thick still scores above 0; only a single cell gives 0.
    int GetVolume() const { return GetDistance(GetCentre(low), GetCentre(high)); }

    Triple low;
    Triple high;
    int colourCount = 0; // cells that are not empty
};

class CellGrid {
public:
    qzUint16& operator[](const Triple& cell) {
        // Blue varies fastest: cell {1, 2, 3} is at (1 * 64 + 2) * 32 + 3 = 2115.
        return m_cells[(cell[kRed] * kCellCount[kGreen] + cell[kGreen]) * kCellCount[kBlue] +
                       cell[kBlue]];
    }

private:
    std::vector<qzUint16> m_cells =
        std::vector<qzUint16>(kCellCount[kRed] * kCellCount[kGreen] * kCellCount[kBlue]);
};

class QuantizerMedianCut {
public:
    void Count(const unsigned char* pixel) {
        qzUint16& count = m_histogram[GetCell({pixel[kRed], pixel[kGreen], pixel[kBlue]})];
        // The count stops at 65535. Wrapping to 0 would make a heavily used cell look empty.
        count += count != UINT16_MAX;
    }

    /// At least one pixel must have been counted.
    std::vector<Triple> ChoosePalette(size_t wanted) {
        m_boxes = {Shrink({{0, 0, 0}, GetCell({255, 255, 255})})};
        // With 256 wanted, boxes are chosen by their number of used cells while there are at most
        // 128, and by size from 129 on.
        while (m_boxes.size() < wanted) {
            // The crowded boxes first; then, for the second half of the palette, the large ones.
            Box* box = ChooseBox(2 * m_boxes.size() <= wanted);
            // A picture that uses fewer cells than the colours wanted gets a shorter palette.
            if (!box)
                break;
            // Split finishes with the box before push_back can move the vector's elements and
            // leave the pointer dangling.
            m_boxes.push_back(Split(*box));
        }
        std::vector<Triple> palette;
        for (const Box& box : m_boxes)
            palette.push_back(GetMean(box));
        return palette;
    }

private:
    Box Shrink(const Box& box) {
        // The corners start swapped, so the first used cell found sets both of them.
        Box shrunk = {box.high, box.low};
        box.ForEachCell([&](const Triple& cell) {
            if (m_histogram[cell] == 0)
                return;
            ++shrunk.colourCount;
            for (const Axis axis : kAxes) {
                shrunk.low[axis] = std::min(shrunk.low[axis], cell[axis]);
                shrunk.high[axis] = std::max(shrunk.high[axis], cell[axis]);
            }
        });
        return shrunk;
    }

    // Null when every box is a single cell.
    Box* ChooseBox(bool byColourCount) {
        Box* best = nullptr;
        int bestScore = 0;
        for (Box& box : m_boxes) {
            const int volume = box.GetVolume();
            // A single cell scores 0 either way and so never beats the starting score; it could
            // not be split.
            const int score = byColourCount && volume > 0 ? box.colourCount : volume;
            if (score > bestScore) {
                best = &box;
                bestScore = score;
            }
        }
        return best;
    }

    // Leaves the lower half in `box` and returns the upper.
    Box Split(Box& box) {
        Axis longest = kGreen;
        for (const Axis axis : {kRed, kBlue}) {
            if (box.GetLength(axis) > box.GetLength(longest))
                longest = axis;
        }
        // The box is shrunk, so used cells touch both ends of its longest side. Cutting 3..8 into
        // 3..5 and 6..8 therefore leaves neither half empty, which GetMean needs for its division.
        Box upper = box;
        box.high[longest] = (box.low[longest] + box.high[longest]) / 2;
        upper.low[longest] = box.high[longest] + 1;
        box = Shrink(box);
        return Shrink(upper);
    }

    Triple GetMean(const Box& box) {
        qzInt64 total = 0;
        qzInt64 sums[3] = {};
        box.ForEachCell([&](const Triple& cell) {
            const qzInt64 count = m_histogram[cell];
            total += count;
            for (const Axis axis : kAxes)
                sums[axis] += GetCentre(cell)[axis] * count;
        });
        Triple mean;
        // Adding half the total rounds to the nearest: one pixel at 4 and five at 12 give (64 + 3)
        // / 6 = 11.
        for (const Axis axis : kAxes)
            mean[axis] = static_cast<int>((sums[axis] + total / 2) / total);
        return mean;
    }

    CellGrid m_histogram;
    std::vector<Box> m_boxes;
};

/// Finds the palette entry nearest to a colour's cell, working out a region of cells at a time.
class InverseColourMap {
public:
    explicit InverseColourMap(const std::vector<Triple>& palette) : m_palette(palette) {}

    int Find(const Triple& colour) {
        const Triple cell = GetCell(colour);
        // All colours of a cell share one answer, the entry nearest to the cell's centre.
        if (m_cache[cell] == 0)
            FillRegion(cell);
        return m_cache[cell] - 1;
    }

private:
    void FillRegion(const Triple& member) {
        Box region;
        for (const Axis axis : kAxes) {
            // Rounds down to the region's first cell: red cell 13 gives 12..15, green cell 13
            // gives 8..15.
            region.low[axis] = member[axis] - member[axis] % kRegionCells[axis];
            region.high[axis] = region.low[axis] + kRegionCells[axis] - 1;
        }
        const std::vector<int> candidates = FindCandidates(region);
        region.ForEachCell([&](const Triple& cell) {
            int least = INT_MAX;
            for (const int index : candidates) {
                const int distance = GetDistance(GetCentre(cell), m_palette[index]);
                // On a tie the lower index stays. The candidates are never empty, because the
                // entry that set the bound passes it too, so each cell ends up non-zero.
                if (distance < least) {
                    least = distance;
                    m_cache[cell] = static_cast<qzUint16>(index + 1);
                }
            }
        });
    }

    // An entry cannot win anywhere in the region if another is nearer even at its own worst.
    std::vector<int> FindCandidates(const Box& region) const {
        const Triple low = GetCentre(region.low);
        const Triple high = GetCentre(region.high);
        std::vector<int> nearest;
        int bound = INT_MAX;
        for (const Triple& colour : m_palette) {
            int least = 0, greatest = 0;
            for (const Axis axis : kAxes) {
                const int value = colour[axis];
                // The clamp gives the nearest point of the region, the next line the farthest. For
                // red centres 4..28 and an entry at 40, the differences are 12 and 36, weighing
                // 576 and 5184.
                least += WeighDifference(axis, value - std::clamp(value, low[axis], high[axis]));
                greatest += WeighDifference(axis, std::max(value - low[axis], high[axis] - value));
            }
            nearest.push_back(least);
            bound = std::min(bound, greatest);
        }
        std::vector<int> candidates;
        for (size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i] <= bound)
                candidates.push_back(static_cast<int>(i));
        }
        return candidates;
    }

    // Only a reference is held, so the palette must outlive the map and stay unchanged, or cached
    // indices go stale.
    const std::vector<Triple>& m_palette;
    CellGrid m_cache; // the index plus one, and 0 where it is not known yet
};

// Small errors are passed on whole and large ones damped, which keeps edges from smearing.
int LimitError(int error) {
    const int size = std::abs(error);
    // 10 stays 10, 24 becomes 20, and 48 or more becomes 32.
    const int limited = size < 16 ? size : std::min(16 + (size - 16) / 2, 32);
    return error < 0 ? -limited : limited;
}

/// Floyd-Steinberg dithering on a serpentine scan. Errors are kept in sixteenths.
class Ditherer {
public:
    Ditherer(const std::vector<Triple>& palette, int width)
        : m_palette(palette), m_map(palette), m_width(width), m_errors(width + 2) {}

    void MapRow(const unsigned char* in, unsigned char* out) {
        // One row of errors serves both rows: a column is read for this row before the next pixel
        // overwrites it with errors for the row below.
        Triple* const below = &m_errors[1]; // there is a spare column at either end
        Triple carried = {}, pending = {}, previous = {};
        int x = m_step > 0 ? 0 : m_width - 1;
        for (int i = 0; i < m_width; ++i, x += m_step) {
            Triple colour;
            for (const Axis axis : kAxes) {
                // Adding 8 before the shift rounds sixteenths to the nearest level: 70 gives 78 >>
                // 4 = 4.
                const int error = LimitError((carried[axis] + below[x][axis] + 8) >> 4);
                colour[axis] = std::clamp(in[3 * x + axis] + error, 0, 255);
            }
            const int index = m_map.Find(colour);
            out[x] = static_cast<unsigned char>(index);
            for (const Axis axis : kAxes) {
                const int error = colour[axis] - m_palette[index][axis];
                // An error is shared as 7 parts ahead, 3 below and behind, 5 below, and 1 below
                // and ahead, 16 in all. A column below is complete only once the pixel after it
                // has added its 3, so its sum waits in `pending`.
                below[x - m_step][axis] = pending[axis] + 3 * error;
                pending[axis] = previous[axis] + 5 * error;
                previous[axis] = error;
                carried[axis] = 7 * error;
            }
        }
        // The loop has stepped past the end, so this stores the last column, which no later pixel
        // completes.
        below[x - m_step] = pending;
        // The next call scans the other way, so rows must be passed in order, each once.
        m_step = -m_step;
    }

private:
    const std::vector<Triple>& m_palette;
    InverseColourMap m_map;
    const int m_width;
    std::vector<Triple> m_errors;
    int m_step = 1;
};

} // namespace

void qzQuantize::DoQuantize(unsigned width, unsigned height, unsigned char** inputRows,
                            unsigned char** outputRows, unsigned char* paletteBytes, int colours) {
    if (colours < 1)
        return;
    colours = std::min(colours, kMaxColours);
    std::fill_n(paletteBytes, 3 * colours, 0);
    // An empty picture would leave ChoosePalette without a counted pixel.
    if (width == 0 || height == 0)
        return;

    QuantizerMedianCut medianCut;
    // The input rows are read twice, here to count and below to map, so the whole palette is
    // settled before the first index is written.
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x)
            medianCut.Count(inputRows[y] + 3 * x);
    }
    const std::vector<Triple> palette = medianCut.ChoosePalette(colours);
    for (const Triple& colour : palette)
        paletteBytes = std::copy(colour.begin(), colour.end(), paletteBytes);

    // One ditherer serves the whole picture, since it carries errors from row to row.
    Ditherer ditherer(palette, width);
    for (unsigned y = 0; y < height; ++y)
        ditherer.MapRow(inputRows[y], outputRows[y]);
}
