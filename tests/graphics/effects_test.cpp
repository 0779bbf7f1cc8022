// Alone in its process: the effects decide once per process whether the screen needs palettes.
#include "support/import_hook.h"
#include "support/surface.h"

#include <qz/graphics/effects.h>

namespace {

using namespace qz::test;

// Stands in for GetDeviceCaps and reports 8 bits in one plane, a screen that needs palettes. Other
// questions go on to GDI, because the hook is set for the library's import and not for this call.
int WINAPI FewColours(HDC dc, int index) {
    if (index == BITSPIXEL)
        return 8;
    return index == PLANES ? 1 : ::GetDeviceCaps(dc, index);
}

TEST(Effects, TilingOnAFewColourScreenLeavesTheContextsPalette) {
    const unsigned char grey = 128, red[] = {255}, none[] = {0};
    const qzPalette own(1, &grey, &grey, &grey);
    qzBitmap withPalette = Surface(16, 16, kRed).bitmap;
    withPalette.SetPalette(qzPalette(1, red, none, none));
    // One tile brings a palette of its own and one does not; neither may replace the palette the
    // context had.
    const qzBitmap tiles[] = {Surface(16, 16, kRed).bitmap, withPalette};

    Surface surface;
    const qzEffects effects;
    // Has to be in place before the first tiling, as the answer is kept for the process.
    const ImportHook hook("qz24core.dll", "GetDeviceCaps", FewColours);
    ASSERT_TRUE(hook.IsInstalled());
    for (const qzBitmap& tile : tiles) {
        SCOPED_TRACE(tile.GetPalette()->Ok() ? "tile with a palette" : "tile without one");
        surface.dc.SetPalette(own);
        EXPECT_TRUE(effects.TileBitmap({0, 0, 40, 20}, surface.dc, tile));
        EXPECT_EQ(surface.dc.GetPalette(), own);
        EXPECT_EQ(::GetCurrentObject(surface.Native(), OBJ_PAL), own.GetHPALETTE());
        EXPECT_EQ(surface.At(39, 19), kRed);
    }
}

} // namespace
