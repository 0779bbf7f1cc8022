// Conversions between regions and bitmaps.
#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/region.h>

#include "core/handles.h"
#include "images/pixels.h"

#include <algorithm>
#include <vector>

using namespace qz;

namespace {

std::vector<RECT> FindOpaqueRuns(const Pixels& pixels, Rgb low, int tolerance) {
    const auto isTransparent = [=](Rgb colour) {
        const auto isNear = [=](int value, int least) {
            return value >= least && value - least <= tolerance;
        };
        return isNear(colour.red, low.red) && isNear(colour.green, low.green) &&
               isNear(colour.blue, low.blue);
    };
    std::vector<RECT> runs;
    for (int y = 0; y < pixels.height; ++y) {
        const Rgb* const row = pixels.Row(y);
        const Rgb* const rowEnd = row + pixels.width;
        for (const Rgb* end = row; end != rowEnd;) {
            const Rgb* const start = std::find_if_not(end, rowEnd, isTransparent);
            end = std::find_if(start, rowEnd, isTransparent);
            if (start != end)
                runs.push_back({LONG(start - row), y, LONG(end - row), y + 1});
        }
    }
    return runs;
}

// By halves: adding the rectangles one by one would copy the whole region for each.
UniqueRegion Unite(const RECT* rects, size_t count) {
    if (count == 1)
        return UniqueRegion(::CreateRectRgnIndirect(rects));
    UniqueRegion region = Unite(rects, count / 2);
    ::CombineRgn(region, region, Unite(rects + count / 2, count - count / 2), RGN_OR);
    return region;
}

} // namespace

bool qzRegion::Union(const qzBitmap& bitmap, const qzColour& transparent, int tolerance) {
    if (!bitmap.GetMask() && !transparent.Ok())
        return false;

    const qzImage image = bitmap.ConvertToImage();
    const Rgb given = {transparent.Red(), transparent.Green(), transparent.Blue()};
    const std::vector<RECT> runs =
        FindOpaqueRuns(Pixels(image), GetMaskColour(image).value_or(given), tolerance);
    if (!runs.empty())
        Combine(qzRegion(Unite(runs.data(), runs.size()).Release()), qzRGN_OR);
    return true;
}

qzBitmap qzRegion::ConvertToBitmap() const {
    const qzRect box = GetBox();
    const int width = box.x + box.width;
    const int height = box.y + box.height;
    if (Empty() || width <= 0 || height <= 0)
        return qzNullBitmap;

    const qzBitmap bitmap(width, height);
    const UniqueDC memory(::CreateCompatibleDC(nullptr));
    const ScopedSelect selected(memory, bitmap.GetHBITMAP());
    ::PatBlt(memory, 0, 0, width, height, BLACKNESS);
    ::FillRgn(memory, GetHRGN(), static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return bitmap;
}
