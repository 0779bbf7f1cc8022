#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/dib.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/palette.h>
#include <qz/graphics/region.h>

#include "support/files.h"
#include "support/log_capture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <random>

using namespace qz::test;

namespace {

std::string Shown(const qzBitmap& bitmap) {
    return Letters(bitmap.ConvertToImage());
}

qzBitmap LoadBmp(const std::string& bytes) {
    const TempFolder folder;
    return qzBitmap(folder.Write("a.bmp", bytes).c_str(), qzBITMAP_TYPE_BMP);
}

std::string SaveBmp(const qzBitmap& bitmap) {
    const TempFolder folder;
    bitmap.SaveFile(folder.Path("a.bmp").c_str(), qzBITMAP_TYPE_BMP);
    return folder.Read("a.bmp");
}

class SquareHandler : public qzBitmapHandler {
public:
    SquareHandler() : qzBitmapHandler("Square", "bmp", qzBITMAP_TYPE_BMP) {}

    using qzBitmapHandler::Create;
    bool Create(qzBitmap* bitmap, void*, long, int width, int, int) override {
        return bitmap->Create(width, width);
    }
};

} // namespace

TEST(Bitmap, KeepsPixelsAndMaskAtEveryWidth) {
    std::minstd_rand random;
    for (int width = 1; width <= 35; ++width) {
        std::string letters;
        for (int i = 0; i < 3 * width; ++i)
            letters += (i && i % width == 0 ? "/" : "") + std::string(1, "RGBKWM."[random() % 7]);
        EXPECT_EQ(Shown(Picture(letters)), letters);
    }
}

TEST(Bitmap, ConvertsInStrips) {
    const qzImage image = Photograph(1001, 1000);
    EXPECT_TRUE(PixelBytes(qzImage(image.ConvertToBitmap())) == PixelBytes(image));

    // One row is larger than a strip. Whether Windows allows the width is its own affair.
    qzBitmap wide;
    const bool isMade = wide.CreateFromImage(qzImage(800000, 2));
    EXPECT_EQ(isMade, wide.Ok());
}

TEST(Bitmap, TheMaskColourGivesWayToAnOpaquePixel) {
    qzImage image = Picture("R.");
    EXPECT_EQ(qzBitmap(image).ConvertToImage().GetMaskRed(), 16);
    image.SetRGB(0, 0, 16, 16, 16);
    EXPECT_EQ(Shown(image), "#101010.");
}

TEST(Bitmap, IsMadeFromXBitmapsAndXpm) {
    const char bits[] = {0x01, 0, 0x01, 0x02, char(0x80), 0};
    EXPECT_EQ(Shown(qzBitmap(bits, 17, 2)), "WKKKKKKKKKKKKKKKW/KWKKKKKKKKKKKKKWK");
    const char* const xpm[] = {"2 1 2 1", "r c red", "  c None", "r "};
    EXPECT_EQ(Shown(xpm), "R.");
    EXPECT_FALSE(qzBitmap().CreateFromXpm(nullptr));
}

TEST(Bitmap, HandlesDieWithTheLastOwnerAndSettersReachEveryCopy) {
    qzBitmap bitmap(Picture("RG"));
    qzBitmap copy = bitmap;
    bitmap.SetMask(new qzMask(bitmap, qzColour(255, 0, 0)));
    bitmap.SetMask(bitmap.GetMask());
    const HBITMAP handles[] = {bitmap.GetHBITMAP(), bitmap.GetMask()->GetMaskBitmap()};

    bitmap = qzNullBitmap;
    EXPECT_EQ(Shown(copy), ".G");
    copy = qzNullBitmap;
    for (const HBITMAP handle : handles)
        EXPECT_EQ(::GetObjectType(handle), 0u);
}

TEST(Bitmap, MasksComeFromAPaletteEntryOrAMonochromeBitmap) {
    qzBitmap bitmap(Picture("RG"));
    EXPECT_EQ(qzMask(bitmap, 0).GetMaskBitmap(), nullptr);
    EXPECT_EQ(qzMask(bitmap).GetMaskBitmap(), nullptr);

    const unsigned char full = 255, none = 0;
    bitmap.SetPalette(qzPalette(1, &none, &full, &none));
    bitmap.SetMask(new qzMask(bitmap, 0));
    EXPECT_EQ(Shown(bitmap), "R.");
    bitmap.SetMask(new qzMask(qzBitmap("\x02", 2, 1)));
    EXPECT_EQ(Shown(bitmap), ".G");
}

TEST(Bitmap, AColourMaskOfAMonochromeBitmapHidesOnlyThatColour) {
    const struct {
        const qzColour* colour;
        const char* shown;
    } cases[] = {{qzWHITE, ".K"}, {qzBLACK, "W."}, {qzRED, "WK"}, {qzLIGHT_GREY, "WK"}};
    for (const auto& test : cases) {
        qzBitmap mono("\x01", 2, 1);
        mono.SetMask(new qzMask(mono, *test.colour));
        EXPECT_EQ(Shown(mono), test.shown) << test.shown;
    }
    // So an icon from X bits keeps its white, which has no light grey to hide.
    EXPECT_EQ(Shown(qzBitmap(qzIcon("\x01", 2, 1))), "WK");
}

TEST(Bitmap, CutsOutAPartWithItsMask) {
    const qzBitmap bitmap(Picture("RGB/W.K"), 8);
    EXPECT_EQ(Shown(bitmap.GetSubBitmap({1, 0, 2, 2})), "GB/.K");
    EXPECT_EQ(bitmap.GetSubBitmap({1, 0, 2, 2}).GetDepth(), 8);
    EXPECT_FALSE(bitmap.GetSubBitmap({1, 0, 3, 1}).Ok());
}

TEST(Bitmap, IsCopiedWhileAContextHoldsIt) {
    const qzBitmap bitmap(Picture("RGB/WKR"));
    qzMemoryDC holder;
    holder.SelectObject(bitmap);

    qzBitmap whole = bitmap.GetSubBitmap({0, 0, 3, 2});
    EXPECT_EQ(Shown(bitmap.GetSubBitmap({1, 0, 2, 2})), "GB/KR");
    whole.SetMask(new qzMask(bitmap, *qzRED));
    EXPECT_EQ(Shown(whole), ".GB/WK.");
    EXPECT_EQ(Shown(qzBitmap(qzIcon(bitmap))), "RGB/WKR");

    // And the context has it back.
    EXPECT_EQ(::GetCurrentObject(holder.GetHDC(), OBJ_BITMAP), bitmap.GetHBITMAP());
    EXPECT_EQ(::GetPixel(holder.GetHDC(), 2, 1), RGB(255, 0, 0));
}

TEST(Bitmap, IsCopiedForAContextThroughItsPalette) {
    qzMemoryDC dc;
    const qzBitmap surface(1, 1);
    dc.SelectObject(surface);
    EXPECT_EQ(Shown(qzBitmap(Picture("RGB/BWK"), 8).GetBitmapForDC(dc)), "RGB/BWK");

    const unsigned char red[] = {255, 0}, green[] = {0, 255}, blue[] = {0, 0};
    qzBitmap indexed("\x01\x02\x04", 3, 3);
    indexed.SetPalette(qzPalette(2, red, green, blue));
    EXPECT_EQ(Shown(indexed.GetBitmapForDC(dc)), "GRR/RGR/RRG");
}

TEST(Bitmap, LoadsResourcesAndGoesThroughImagesForOtherTypes) {
    EXPECT_EQ(Shown(qzBitmap("qzBITMAP_STD_COLOURS")), "K#808080LW");
    const LogCapture log;
    EXPECT_FALSE(qzBitmap("missing").Ok());
    EXPECT_EQ(log.Text(), "Can't load bitmap 'missing' from resources! Check .rc file.");

    const TempFolder folder;
    const qzString path = folder.Path("a.xpm").c_str();
    EXPECT_TRUE(qzBitmap(Picture("R.")).SaveFile(path, qzBITMAP_TYPE_XPM));
    EXPECT_EQ(Shown(qzBitmap(path, qzBITMAP_TYPE_XPM)), "R.");
}

TEST(GdiImageHandlers, AreFoundInOrderAndRemovedWithoutBeingDeleted) {
    EXPECT_EQ(qzGDIImage::FindHandler("ico", -1), qzGDIImage::FindHandler("ICO resource"));
    EXPECT_EQ(qzGDIImage::FindHandler("ico", 3), qzGDIImage::FindHandler("ICO icon file"));
    EXPECT_EQ(qzGDIImage::FindHandler(qzBITMAP_TYPE_CUR), nullptr);

    SquareHandler handler;
    qzGDIImage::InsertHandler(&handler);
    EXPECT_EQ(qzBitmap(&handler, qzBITMAP_TYPE_BMP, 5, 1, 1).GetSize(), qzSize(5, 5));
    EXPECT_TRUE(qzGDIImage::RemoveHandler("Square"));
    EXPECT_FALSE(qzGDIImage::RemoveHandler("Square"));
    EXPECT_FALSE(qzBitmap(&handler, qzBITMAP_TYPE_BMP, 5, 1, 1).Ok());
}

TEST(BitmapFile, ReadsSoundFilesAndSilentlyRefusesTheRest) {
    const std::string rows = Bytes({2, 3, 0, 0, 1, 0, 0, 0});
    const std::string good = BmpFile(2, 2, 8, BI_RGB, FourColours(), rows);
    const std::string os2 = "BM" + Longs({0, 0, 0, 12}) + Words({2, 1, 1, 1}) +
                            Bytes({0, 0, 255, 255, 0, 0, 0x40, 0, 0, 0});
    const struct {
        const char* name;
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"plain", good, "WK/RG"},
        {"no offset", Patched(good, 10, Longs({0})), "WK/RG"},
        {"no image size", Patched(good, 34, Longs({0})), "WK/RG"},
        {"top down", Patched(good, 22, Longs({-2})), "RG/WK"},
        {"long header", BmpFile(2, 2, 8, BI_RGB, FourColours(), rows, 124), "WK/RG"},
        {"runs", BmpFile(2, 1, 8, BI_RLE8, FourColours(), Bytes({2, 3, 0, 1})), "GG"},
        {"masks", BmpFile(1, 1, 32, BI_BITFIELDS, Longs({0xFF, 0xFF00, 0xFF0000}), Longs({0xFF})),
         "R"},
        {"OS/2", os2, "RB"},
        {"signature", Patched(good, 1, "A"), "invalid"},
        {"cut", good.substr(0, good.size() - 1), "invalid"},
        {"header size", Patched(good, 14, Longs({-4})), "invalid"},
        {"wider than its bits", Patched(good, 18, Longs({5000})), "invalid"},
        {"overflowing", Patched(good, 18, Longs({0x40000000, 0x80000000})), "invalid"},
        {"colour count", Patched(good, 46, Longs({0x10002})), "invalid"},
    };
    const LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(Shown(LoadBmp(c.bytes)), c.shown) << c.name;
    EXPECT_EQ(LoadBmp(good).GetPalette()->GetPixel(0, 250, 0), 3);

    EXPECT_FALSE(qzBitmap("missing.bmp", qzBITMAP_TYPE_BMP).Ok());
    EXPECT_EQ(log.Text(), "Can't open file 'missing.bmp'");
}

TEST(BitmapFile, WritesTheLeastDepthThatHoldsTheBitmap) {
    const std::string colour = SaveBmp(Picture("RGB/WKM"));
    EXPECT_EQ(colour.substr(10, 4) + colour.substr(28, 2), Longs({54}) + Words({24}));
    EXPECT_EQ(Letters(LoadFromBytes(colour)), "RGB/WKM");

    const std::string mono = SaveBmp(qzBitmap("\x01\0\0\0\x01\0\0\0\0\0", 33, 2));
    EXPECT_EQ(mono.substr(10, 4) + mono.substr(34, 4), Longs({62, 16}));
    EXPECT_EQ(Letters(LoadFromBytes(mono)).substr(31, 4), "KW/K");
    EXPECT_EQ(SaveBmp(qzNullBitmap), "");
}

TEST(BitmapFile, APackedDibTurnsBackIntoHandles) {
    const HGLOBAL dib = qzBitmapToDIB(qzBitmap(Picture("RG")).GetHBITMAP());
    const HDC screen = ::GetDC(nullptr);
    HPALETTE palette;
    HBITMAP handle;
    ASSERT_TRUE(qzDIBToHandles(screen, dib, &palette, &handle));
    ::ReleaseDC(nullptr, screen);
    ::GlobalFree(dib);

    qzBitmap bitmap;
    bitmap.SetHBITMAP(handle);
    bitmap.SetSize(2, 1);
    EXPECT_EQ(Shown(bitmap), "RG");
    EXPECT_EQ(palette, ::GetStockObject(DEFAULT_PALETTE));
}

TEST(RegionBitmap, HoldsExactlyTheOpaquePixels) {
    qzRegion masked;
    EXPECT_FALSE(masked.Union(Picture("R"), qzNullColour));
    EXPECT_FALSE(masked.ConvertToBitmap().Ok());
    EXPECT_TRUE(masked.Union(Picture("..../.R.G/RRB."), qzColour(255, 0, 0)));
    EXPECT_EQ(Shown(masked.ConvertToBitmap()), "KKKK/KWKW/WWWK");

    qzRegion keyed(0, 1, 1, 1);
    EXPECT_TRUE(keyed.Union(Picture("KLWR"), qzColour(190, 190, 190), 2));
    EXPECT_EQ(Shown(keyed.ConvertToBitmap()), "WKWW/WKKK");
}
