/*
 * Times two conversions: an image into a bitmap, against a direct SetDIBits call on the same
 * pixels, and a bitmap into a region, against a bitmap with a quarter of the pixels. The pictures
 * are made before the timing.
 */
#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/region.h>

#include "core/handles.h"
#include "support/bench.h"
#include "support/pictures.h"

using namespace qz;
using namespace qz::bench;

namespace {

qzBitmap Chequerboard(int side) {
    qzImage image(side, side);
    for (int y = 0; y < side; ++y) {
        // Odd rows start one pixel further right, so no two neighbours in a row are alike. A side
        // of 200 gives 100 runs in each of 200 rows, 20,000 in all, and a side of 400 gives
        // 80,000.
        for (int x = y % 2; x < side; x += 2)
            image.SetRGB(x, y, 255, 255, 255);
    }
    return image;
}

} // namespace

QZ_BENCHMARK(ImageToBitmap) {
    const qzImage image = test::Photograph(4000, 3000);
    const auto setBits = [&] {
        BITMAPINFO info = {};
        // The negative height says that the top row comes first. A row takes 4000 * 3 = 12,000
        // bytes, a multiple of 4 as SetDIBits expects, so the image data needs no padding.
        info.bmiHeader = {sizeof info.bmiHeader, 4000, -3000, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        const ScreenDC screen;
        const UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 4000, 3000));
        ::SetDIBits(screen, bitmap, 0, 3000, image.GetData(), &info, DIB_RGB_COLORS);
    };
    Compare(
        "12 MP image to bitmap against SetDIBits", 2, [&] { Keep(qzBitmap(image)); }, setBits);
}

QZ_BENCHMARK(RegionFromBitmap) {
    const qzBitmap small = Chequerboard(200), large = Chequerboard(400);
    const auto unite = [](const qzBitmap& bitmap) { qzRegion().Union(bitmap, qzColour(0, 0, 0)); };
    Compare(
        "Region from a bitmap: 80,000 runs against 20,000", 5, [&] { unite(large); },
        [&] { unite(small); });
}
