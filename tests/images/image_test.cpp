/*
 * Checks an image's operations on tiny pictures spelt as text. Picture builds an image from a
 * string in which a slash starts a new row and a dot is a hole, and Letters spells a result the
 * same way, with # and six hex digits for a colour that has no letter. The tests share no image;
 * where a message is expected, a LogCapture is opened just before the call and its text compared.
 */
#include <qz/core/geometry.h>
#include <qz/graphics/palette.h>
#include <qz/images/image_histogram.h>

#include "support/log_capture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace qz::test;

TEST(Image, RefusesSizesThatAreEmptyOrTooLarge) {
    // The last two sizes overflow 32 bits: 65536 * 65536 wraps to 0, and 0x55555556 * 3 bytes is
    // 0x100000002, which wraps to 2. A refused Create also drops the picture held before.
    for (const qzSize size : {qzSize(0, 5), {-2, -2}, {65536, 65536}, {0x55555556, 1}}) {
        qzImage image = Picture("R");
        EXPECT_FALSE(image.Create(size.width, size.height));
        EXPECT_EQ(image.GetRefData(), nullptr);
    }
}

TEST(Image, AnInvalidImageIsInert) {
    qzImage image;
    image.SetMaskColour(1, 2, 3);
    image.SetOption("a", 1);
    image.SetRGB(0, 0, 1, 1, 1);
    image.Paste(Picture("R"), 0, 0);
    EXPECT_FALSE(image.HasMask() || image.HasOption("a") || image.HasPalette());
    EXPECT_EQ(&image.GetPalette(), &qzNullPalette);
    EXPECT_EQ(image.CountColours(), 0u);
    for (const qzImage& made :
         {image.Copy(), image.Scale(2, 2), image.ShrinkBy(2, 2), image.Mirror(), image.Rotate90(),
          image.Rotate(1, {}), image.ConvertToMono(0, 0, 0), image.GetSubImage({0, 0, 1, 1})})
        EXPECT_FALSE(made.Ok());
}

TEST(Image, CopiesSharePixelsButCopyDoesNot) {
    qzImage image = Picture("R.");
    const unsigned char level = 7;
    image.SetPalette(qzPalette(1, &level, &level, &level));
    image.SetOption("Quality", "80");
    // Assignment shares the data, so later changes through image show in shared. Copy takes the
    // pixels and options as they are now, but no palette.
    const qzImage shared = image, separate = image.Copy();

    image.Replace(255, 0, 0, 0, 255, 0);
    image.SetOption("QUALITY", 10);
    EXPECT_EQ(Letters(shared), "G.");
    EXPECT_EQ(shared.GetOptionInt("quality"), 10);
    EXPECT_TRUE(shared.HasPalette());
    EXPECT_EQ(Letters(separate), "R.");
    EXPECT_EQ(separate.GetOptionInt("quality"), 80);
    EXPECT_FALSE(separate.HasPalette());
}

TEST(Image, AdoptsOrBorrowsABuffer) {
    unsigned char borrowed[] = {255, 0, 0};
    // The last argument leaves the buffer with the caller: it lies on the stack and must not be
    // freed by the image.
    qzImage image(1, 1, borrowed, true);
    image.SetMaskColour(0, 0, 0);
    image.SetOption("a", 1);
    const qzImage before = image;

    // Six zero bytes make two black pixels, which read as holes because the mask of 0, 0, 0
    // outlives SetData, while the option does not. The next call hands the image its own buffer,
    // which it must not free first.
    image.SetData(static_cast<unsigned char*>(std::calloc(2, 3)), 2, 1);
    image.SetData(image.GetData());
    EXPECT_EQ(Letters(image), "..");
    EXPECT_FALSE(image.HasOption("a"));
    EXPECT_EQ(Letters(before), "R");
}

TEST(Image, TakesItsOwnBufferInAnotherShape) {
    qzImage image = Picture("RGBWK.").Scale(60, 1);
    const std::string pixels = PixelBytes(image);
    // The 60 pixels of one row become 10 * 6, in the same buffer and with the mask kept.
    image.SetData(image.GetData(), 10, 6);
    EXPECT_EQ(image.GetHeight(), 6);
    EXPECT_EQ(PixelBytes(image), pixels);
    EXPECT_TRUE(image.HasMask());
}

TEST(Image, TurnsMirrorsAndCuts) {
    const qzImage image = Picture("RGB/W.K");
    EXPECT_EQ(Letters(image.Rotate90(true)), "WR/.G/KB");
    EXPECT_EQ(Letters(image.Rotate90(false)), "BK/G./RW");
    EXPECT_EQ(Letters(image.Mirror(true)), "BGR/K.W");
    EXPECT_EQ(Letters(image.Mirror(false)), "W.K/RGB");
    EXPECT_EQ(Letters(image.GetSubImage({1, 0, 2, 2})), "GB/.K");
    EXPECT_EQ(Letters(image.ConvertToMono(1, 2, 3)), "KKK/K.K");
    // Each rectangle is empty or leaves the 3x2 picture; the last would overflow an int if x and
    // width were added.
    for (const qzRect outside :
         {qzRect(1, 0, 3, 1), {-1, 0, 1, 1}, {0, 0, 0, 1}, {1, 1, INT_MAX, 1}})
        EXPECT_FALSE(image.GetSubImage(outside).Ok());
}

TEST(Image, ScalesByAveragingOrByTheNearestPixel) {
    EXPECT_EQ(Letters(Picture("RGB/WKM/LLL").Scale(2, 2)), "RG/WK");
    EXPECT_EQ(Letters(Picture("R.").Scale(4, 2)), "RR../RR..");
    // Holes stay out of the average. The first 2x2 box holds three reds and a black, 3 * 255 / 4 =
    // 191 = 0xBF; the second is all holes; the third has one green pixel.
    EXPECT_EQ(Letters(Picture("RK...G/RR....").Scale(3, 1)), "#BF0000.G");
    EXPECT_EQ(Letters(Picture("RRG/RRG").ShrinkBy(2, 2)), "R");
    EXPECT_EQ(Letters(qzImage(70000, 1).Scale(69999, 1)), std::string(69999, 'K'));

    qzImage cursor(32, 32);
    cursor.SetOption(qzIMAGE_OPTION_HOTSPOT_X, 15);
    cursor.SetOption("other", 1);
    // The hotspot scales and rounds down: 15 * 16 / 32 = 7.5 gives 7, and 15 * 20 / 32 = 9.4 gives
    // 9. Other options survive only a Scale to the same size.
    EXPECT_EQ(cursor.Scale(16, 16).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_X), 7);
    EXPECT_EQ(cursor.Scale(20, 20).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_X), 9);
    EXPECT_FALSE(cursor.Scale(20, 20).HasOption(qzIMAGE_OPTION_HOTSPOT_Y));
    EXPECT_FALSE(cursor.Scale(16, 16).HasOption("other"));
    EXPECT_TRUE(cursor.Scale(32, 32).HasOption("other"));
}

TEST(Image, RotatesCounterClockwiseIntoALargerImage) {
    for (const bool interpolating : {false, true}) {
        qzPoint offset(9, 9);
        EXPECT_EQ(Letters(Picture("R./GB").Rotate(0, {}, interpolating, &offset)), "R../GB./...");
        EXPECT_EQ(offset, qzPoint(0, 0));

        const qzImage turned = Picture("RGB").Rotate(std::acos(0.0), {}, interpolating, &offset);
        // The offset is where the result's corner lies relative to the source's origin, so R, the
        // centre of the turn, is at minus the offset, with G and B above it.
        EXPECT_EQ(Letters(turned.GetSubImage({-offset.x, -offset.y - 2, 1, 3})), "B/G/R");
    }
    EXPECT_FALSE(Picture("R").Rotate(NAN, {}).Ok());
}

TEST(Image, InterpolationBlendsNeighboursAndKeepsFlatAreasFlat) {
    const qzImage edge = Picture("KKWW/KKWW/KKWW/KKWW");
    EXPECT_EQ(edge.Rotate(0.4, {2, 2}, false).CountColours(), 2u);
    EXPECT_GT(edge.Rotate(0.4, {2, 2}, true).CountColours(), 2u);
    // Two colours are the flat one and the background: blending may neither round the colour away
    // nor mix in the outside.
    EXPECT_EQ(Picture("L").Scale(30, 30).Rotate(0.4, {2, 2}, true).CountColours(), 2u);
}

TEST(Image, PasteClipsAndLeavesOutTransparentPixels) {
    const struct {
        const char *target, *source;
        int x, y;
        const char* result;
    } cases[] = {
        {"KK/KK", "LLL/LRG/LBW", -1, -1, "RG/BW"},
        {"KK/KK", "RG/BW", 1, 1, "KK/KR"},
        {"KK", "R", INT_MAX, 0, "KK"},
        {"KK", "R", 0, INT_MIN, "KK"},
        {"KK", ".R", 0, 0, "KR"},
        {"K.", ".R", 0, 0, ".R"},
        {"K.", "GR", 0, 0, "GR"},
    };
    // Where both images have the same mask colour, holes are copied like other pixels, so ".R"
    // turns "K." into ".R". Otherwise holes of the source leave the target as it was.
    for (const auto& c : cases) {
        qzImage target = Picture(c.target);
        target.Paste(Picture(c.source), c.x, c.y);
        EXPECT_EQ(Letters(target), c.result) << c.source << " into " << c.target;
    }

    qzImage target = Picture("K."), otherMask = Picture("MR");
    otherMask.SetMaskColour(255, 0, 255);
    target.Paste(otherMask, 0, 0);
    EXPECT_EQ(Letters(target), "KR");

    // Source and target overlap here: rows copied from the top down would give R/R/R.
    qzImage column = Picture("R/G/B");
    column.Paste(column, 0, 1);
    EXPECT_EQ(Letters(column), "R/R/G");
}

TEST(Image, CountsColoursInTheOrderOfAppearance) {
    const qzImage image = Picture("GRG/BGR");
    EXPECT_EQ(image.CountColours(), 3u);
    // Counting stops as soon as it passes the limit, so a limit of 0 gives 1.
    EXPECT_EQ(image.CountColours(0), 1u);

    qzImageHistogram histogram;
    // A stale entry, which ComputeHistogram has to clear for the size to be 3.
    histogram[1].value = 1;
    EXPECT_EQ(image.ComputeHistogram(histogram), 3u);
    EXPECT_EQ(histogram.size(), 3u);
    EXPECT_EQ(histogram[0x00FF00].value, 3u);
    EXPECT_EQ(histogram[0x0000FF].index, 2u);
}

TEST(Image, FindsAnUnusedColour) {
    qzImage image(2, 1);
    image.SetRGB(0, 0, 254, 0, 0);
    image.SetRGB(1, 0, 254, 254, 254);
    unsigned char red, green;
    // The search counts red up first and no channel reaches 255, so after 254, 0, 0 comes 0, 1, 0.
    // It does not start over, which is why it fails from 254, 254, 254.
    ASSERT_TRUE(image.FindFirstUnusedColour(&red, &green, nullptr, 254, 0, 0));
    EXPECT_EQ(Bytes({red, green}), Bytes({0, 1}));

    const LogCapture log;
    EXPECT_FALSE(image.FindFirstUnusedColour(&red, &green, nullptr, 254, 254, 254));
    EXPECT_EQ(log.Text(), "GetUnusedColour:: No Unused Color in image ");
}

TEST(Image, TakesItsMaskFromAnother) {
    qzImage image = Picture("RGB");
    image.SetRGB(2, 0, 1, 0, 0);
    // The last pixel is 1, 0, 0 and must stay opaque, so the mask needs a colour that the picture
    // does not use.
    ASSERT_TRUE(image.SetMaskFromImage(Picture("KWK"), 255, 255, 255));
    EXPECT_EQ(Letters(image), "R.#010000");

    const LogCapture log;
    EXPECT_FALSE(image.SetMaskFromImage(Picture("KW"), 0, 0, 0));
    EXPECT_EQ(log.Text(), "Image and Mask have different sizes");
}
