/*
 * Draws bitmaps, icons and buffers onto small surfaces and compares the resulting pixels with
 * values worked out beside them. The masked tests run twice, with the option "no-maskblt" at 0 and
 * at 1, and expect the same pixels both times. Several share one mask pattern, drawn by
 * MakePattern() from IsOpaque(), so the pixels that must change are known in advance. The buffered
 * tests put the buffer in an inner scope, because the copy to the target is due when the buffer is
 * destroyed.
 */
#include "support/pictures.h"
#include "support/surface.h"

#include <qz/images/image.h>
#include <qz/graphics/buffered_dc.h>
#include <qz/graphics/icon.h>
#include <qz/windowing/system_options.h>

namespace {

using namespace qz::test;

constexpr int kWidth = 21;
constexpr int kHeight = 13;

// Computes what a raster function must give. `function` indexes the table, so its order has to
// follow the constants from qzCLEAR to qzSET. The ~ operator also sets the top byte of a COLORREF;
// masking with kWhite clears it again, so ~0 gives 0xFFFFFF.
COLORREF Apply(int function, COLORREF s, COLORREF d) {
    const COLORREF results[] = {0, s ^ d,    ~d,       s | ~d, s & ~d, s,        s & d, ~s & d,
                                d, ~(s | d), ~(s ^ d), ~s,     ~s | d, ~(s & d), s | d, kWhite};
    return results[function] & kWhite;
}

// Tests below rely on two values: (0, 0) gives 0 and is opaque, (1, 0) gives 3 and is transparent.
bool IsOpaque(int x, int y) {
    return (x * 3 + y * y) % 5 < 3;
}

qzBitmap MakePattern() {
    qzBitmap pattern(kWidth, kHeight, 1);
    qzMemoryDC dc;
    dc.SelectObject(pattern);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ::SetPixel(dc.GetHDC(), x, y, IsOpaque(x, y) ? kWhite : kBlack);
    return pattern;
}

/// Runs with MaskBlt and without.
class MaskedBlit : public testing::TestWithParam<int> {
protected:
    MaskedBlit() { qzSystemOptions::SetOption("no-maskblt", GetParam()); }
    // The option is global, so it goes back to 0 for the tests that follow.
    ~MaskedBlit() override { qzSystemOptions::SetOption("no-maskblt", 0); }
};

INSTANTIATE_TEST_SUITE_P(NoMaskBlt, MaskedBlit, testing::Values(0, 1));

TEST_P(MaskedBlit, AppliesEveryFunctionWhereTheMaskIsWhite) {
    Surface source(kWidth, kHeight);
    source.Scramble(2);
    source.bitmap.SetMask(new qzMask(MakePattern()));
    const std::vector<COLORREF> from = source.Pixels();
    // A mask position of (-1, -1) stands for the source position, here (2, 1). The explicit (0, 3)
    // reaches the mask's last row, as 3 + 10 = 13.
    const struct {
        bool useMask;
        qzPoint given, effective;
    } masks[] = {{false, {-1, -1}, {}}, {true, {-1, -1}, {2, 1}}, {true, {0, 3}, {0, 3}}};

    for (const auto& [useMask, given, maskAt] : masks) {
        for (int function = qzCLEAR; function <= qzSET; ++function) {
            Surface target(32, 24);
            target.Scramble(3);
            target.dc.SetTextForeground(*qzRED);
            target.dc.SetTextBackground(*qzBLUE);
            std::vector<COLORREF> expected = target.Pixels();
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 17; ++x) {
                    // For x = y = 0 this is target index 4 * 32 + 5 = 133 and source index 21 + 2
                    // = 23. Pixels outside the rectangle or the mask keep their scrambled values,
                    // so a stray write shows.
                    COLORREF& pixel = expected[(y + 4) * 32 + x + 5];
                    if (!useMask || IsOpaque(x + maskAt.x, y + maskAt.y))
                        pixel = Apply(function, from[(y + 1) * kWidth + x + 2], pixel);
                }
            }
            EXPECT_TRUE(target.dc.Blit(5, 4, 17, 10, &source.dc, 2, 1, function, useMask, given.x,
                                       given.y));
            EXPECT_TRUE(target.Pixels() == expected) << function << ", mask at " << maskAt.y;
            // GDI uses this colour when it converts between monochrome and colour, so one left
            // over from the blit would change later ones.
            EXPECT_EQ(::GetBkColor(target.Native()), kWhite);
        }
    }
}

TEST_P(MaskedBlit, MonochromeBitmapsTakeTheTextColours) {
    qzBitmap pattern = MakePattern();
    const qzBitmap everywhere = [] {
        qzBitmap white(kWidth, kHeight, 1);
        qzMemoryDC dc;
        dc.SelectObject(white);
        dc.Clear();
        return white;
    }();
    pattern.SetMask(new qzMask(everywhere));
    for (const bool useMask : {false, true}) {
        Surface target(kWidth, kHeight);
        target.dc.SetTextForeground(*qzRED);
        target.dc.SetTextBackground(*qzBLUE);
        target.dc.DrawBitmap(pattern, 0, 0, useMask);
        // White bits, such as (0, 0), take the text background and black bits the foreground. The
        // mask shows all pixels, so using it must change nothing.
        EXPECT_EQ(target.At(0, 0), kBlue) << useMask;
        EXPECT_EQ(target.At(1, 0), kRed) << useMask;
    }
}

TEST_P(MaskedBlit, WorksOnAMonochromeSurfaceAndInColourAfterwards) {
    // With an empty cache, scratch objects are made for the monochrome surface first; the colour
    // surface afterwards must not lose its colours by going through them.
    qzDC::ClearCache();
    // 0x05 reads WKWK from the lowest bit up, and the mask 0x03 shows the two left pixels. On KWKW
    // that leaves WKKW; on GGGB with red ink the K turns red, giving WRGB.
    qzBitmap stamp("\x05", 4, 1);
    stamp.SetMask(new qzMask(qzBitmap("\x03", 4, 1)));
    const auto stamped = [&](const qzBitmap& ground, const qzColour& ink) {
        qzMemoryDC dc;
        dc.SelectObject(ground);
        dc.SetTextForeground(ink);
        dc.DrawBitmap(stamp, 0, 0, true);
        dc.SelectObject(qzNullBitmap);
        return Letters(ground.ConvertToImage());
    };
    EXPECT_EQ(stamped(qzBitmap("\x0A", 4, 1), *qzBLACK), "WKKW");
    EXPECT_EQ(stamped(Picture("GGGB"), *qzRED), "WRGB");
}

TEST_P(MaskedBlit, BitmapsAndIconsLeaveTheirTransparentPixelsOut) {
    qzBitmap red = Surface(kWidth, kHeight, kRed).bitmap;
    red.SetMask(new qzMask(MakePattern()));
    Surface masked(32, 24, kBlue), icon(32, 24, kBlue), whole(32, 24, kBlue);
    masked.dc.DrawBitmap(red, 3, 2, true);
    icon.dc.DrawIcon(qzIcon(red), 3, 2);
    whole.dc.DrawBitmap(red, 3, 2, false);
    EXPECT_EQ(masked.At(3, 2), kRed);
    EXPECT_EQ(masked.At(4, 2), kBlue);
    EXPECT_EQ(whole.At(4, 2), kRed);
    EXPECT_TRUE(icon.Pixels() == masked.Pixels());
}

TEST_P(MaskedBlit, LeavesTheTransparentPixelsAloneInAZoomedContext) {
    std::string checks;
    for (int y = 0; y < 6; ++y)
        checks += std::string(y ? "/" : "") + (y % 2 ? "WKWKWK" : "KWKWKW");
    const qzBitmap picture(Picture(".R/B."));
    for (const bool blit : {false, true}) {
        const qzBitmap ground(Picture(checks));
        {
            qzMemoryDC dc;
            dc.SelectObject(ground);
            dc.SetUserScale(2, 2);
            // Logical (0, 1) now lands on device x = (0 + 1) * 2 = 2 and y = 1 * 2 = 2, and each
            // picture pixel covers 2 by 2 device pixels. The checks under the transparent ones
            // must stay one pixel fine, not be shrunk and stretched back.
            dc.SetLogicalOrigin(-1, 0);
            qzMemoryDC source;
            source.SelectObject(picture);
            if (blit)
                dc.Blit(0, 1, 2, 2, &source, 0, 0, qzCOPY, true);
            else
                dc.DrawBitmap(picture, 0, 1, true);
        }
        EXPECT_EQ(Letters(ground.ConvertToImage()), "KWKWKW/WKWKWK/KWKWRR/WKWKRR/KWBBKW/WKBBWK")
            << blit;
    }
}

TEST(Blit, RefusesAnUnknownFunction) {
    Surface source(8, 8, kRed), target;
    EXPECT_FALSE(target.dc.Blit(0, 0, 8, 8, &source.dc, 0, 0, 16));
    EXPECT_FALSE(target.dc.Blit(0, 0, 8, 8, &source.dc, 0, 0, -1));
    EXPECT_EQ(target.InkedArea(), qzRect());
}

TEST(Blit, MaskStipplesFillInTheTextColours) {
    qzBitmap stipple(kWidth, kHeight);
    stipple.SetMask(new qzMask(MakePattern()));
    Surface surface;
    surface.dc.SetPen(*qzTRANSPARENT_PEN);
    surface.dc.SetBrush(qzBrush(stipple));
    surface.dc.SetTextForeground(*qzRED);
    surface.dc.SetTextBackground(*qzBLUE);
    surface.dc.SetBackgroundMode(qzSOLID);
    surface.dc.DrawRectangle(0, 0, 8, 8);
    // The other way round from a monochrome bitmap: where the mask is white the brush takes the
    // text foreground.
    EXPECT_EQ(surface.At(0, 0), kRed);
    EXPECT_EQ(surface.At(1, 0), kBlue);
    EXPECT_EQ(::GetBkColor(surface.Native()), kWhite);
}

TEST(Blit, ScratchObjectsAreUsedAgain) {
    qzDC::ClearCache();
    const qzMemoryDC dc;
    const qzDCCacheEntry* first = qzDC::FindDCInCache(nullptr, dc.GetHDC());
    // Passing `first` marks it as taken, so a different entry must come back.
    const qzDCCacheEntry* second = qzDC::FindDCInCache(first, dc.GetHDC());
    EXPECT_NE(first, second);
    EXPECT_EQ(qzDC::FindDCInCache(first, dc.GetHDC()), second);

    const HBITMAP wide = qzDC::FindBitmapInCache(dc.GetHDC(), 100, 20)->GetHBITMAP();
    // 60 by 10 fits into the bitmap of 100 by 20 and gets it again. 50 by 50 is too tall for it,
    // so it is replaced and the old handle is deleted.
    EXPECT_EQ(qzDC::FindBitmapInCache(dc.GetHDC(), 60, 10)->GetHBITMAP(), wide);
    EXPECT_EQ(qzDC::FindBitmapInCache(dc.GetHDC(), 50, 50)->GetSize(), qzSize(50, 50));
    EXPECT_EQ(::GetObjectType(wide), 0u);

    const HDC cached = first->GetHDC();
    qzDC::ClearCache();
    EXPECT_EQ(::GetObjectType(cached), 0u);
}

TEST(Blit, DrawsABitmapThatAContextHolds) {
    Surface source(6, 4, kRed);
    Surface target;
    target.dc.DrawBitmap(source.bitmap, 3, 2);
    EXPECT_EQ(target.InkedArea(), qzRect(3, 2, 6, 4));
    EXPECT_EQ(target.At(3, 2), kRed);
    EXPECT_EQ(::GetCurrentObject(source.Native(), OBJ_BITMAP), source.bitmap.GetHBITMAP());
}

TEST(BufferedDC, CopiesOnceAtTheEnd) {
    Surface target;
    target.dc.SetDeviceOrigin(4, 2);
    for (const bool early : {false, true}) {
        qzBufferedDC buffer(&target.dc, qzSize(30, 20));
        buffer.SetBackground(*qzRED_BRUSH);
        buffer.Clear();
        if (early) {
            // Copies the red picture now; the blue drawn afterwards must not reach the target when
            // the buffer is destroyed.
            buffer.UnMask();
            buffer.SetBackground(*qzBLUE_BRUSH);
            buffer.Clear();
        } else {
            EXPECT_EQ(target.InkedArea(), qzRect());
        }
    }
    EXPECT_EQ(target.InkedArea(), qzRect(4, 2, 30, 20));
    EXPECT_EQ(target.At(4, 2), kRed);

    // A buffer that another context holds is refused, and nothing is copied.
    Surface other;
    Surface held(10, 8, kRed);
    { const qzBufferedDC refused(&other.dc, held.bitmap); }
    EXPECT_EQ(other.InkedArea(), qzRect());
}

TEST(BufferedDC, ScalesWhatIsDrawnButNotTheCopy) {
    Surface target;
    {
        qzBufferedDC buffer(&target.dc, qzSize(30, 20));
        buffer.SetUserScale(2, 2);
        buffer.SetBackground(*qzRED_BRUSH);
        buffer.Clear();
        buffer.SetPen(*qzTRANSPARENT_PEN);
        buffer.SetBrush(*qzBLUE_BRUSH);
        // Under the scale of 2 this covers device pixels 0 to 9, while the buffer is still copied
        // as 30 by 20.
        buffer.DrawRectangle(0, 0, 5, 5);
    }
    EXPECT_EQ(target.InkedArea(), qzRect(0, 0, 30, 20));
    EXPECT_EQ(target.At(9, 9), kBlue);
    EXPECT_EQ(target.At(10, 2), kRed);
}

// Whatever mapping the picture was drawn under, the target gets the pixels that a bitmap drawn the
// same way directly would hold.
TEST(BufferedDC, CopiesItsPixelsWhateverTheMapping) {
    struct Mapping {
        const char* name;
        void (*apply)(qzDC& dc);
    };
    const Mapping mappings[] = {
        {"y axis up from the bottom",
         [](qzDC& dc) {
             dc.SetAxisOrientation(true, true);
             dc.SetDeviceOrigin(0, 20);
         }},
        {"scrolled", [](qzDC& dc) { dc.SetDeviceOrigin(-7, -3); }},
        {"logical origin", [](qzDC& dc) { dc.SetLogicalOrigin(4, 6); }},
        {"x axis from the right, points",
         [](qzDC& dc) {
             dc.SetMapMode(qzMM_POINTS);
             dc.SetAxisOrientation(false, false);
             dc.SetDeviceOrigin(30, 0);
         }},
    };
    const auto draw = [](qzDC& dc) {
        dc.SetBackground(*qzRED_BRUSH);
        dc.Clear();
        dc.SetPen(*qzTRANSPARENT_PEN);
        dc.SetBrush(*qzBLUE_BRUSH);
        // Some mappings push this partly off the surface: scrolled by -7 it starts at x = 5 - 7 =
        // -2, and with the logical origin at (4, 6) at y = 5 - 6 = -1.
        dc.DrawRectangle(5, 5, 6, 4);
    };
    for (const Mapping& mapping : mappings) {
        SCOPED_TRACE(mapping.name);
        Surface direct(30, 20);
        mapping.apply(direct.dc);
        draw(direct.dc);
        Surface target(30, 20);
        {
            qzBufferedDC buffer(&target.dc, qzSize(30, 20));
            mapping.apply(buffer);
            draw(buffer);
        }
        // Two blank surfaces would also compare equal, so the direct one must have been drawn on.
        EXPECT_NE(direct.InkedArea(), qzRect());
        EXPECT_TRUE(target.Pixels() == direct.Pixels());
    }
}

} // namespace
