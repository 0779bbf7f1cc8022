/*
 * Checks how bitmaps are made, masked, copied, loaded and saved, mostly by turning them back into
 * images and comparing strings of letters. In such a string a letter or a #rrggbb is one pixel, a
 * slash starts the next row and a dot is a pixel hidden by the mask. BMP files are built or
 * patched in memory and reach the loader through a temporary folder. The alpha test at the end
 * makes its pictures with tools on the host instead and compares them with the raw samples those
 * tools write.
 */
#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/dib.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/palette.h>
#include <qz/graphics/region.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/host.h"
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

// Uses the width for both sides and ignores the height and the data, so a 5 by 1 request that
// comes back as 5 by 5 proves that this handler served it.
class SquareHandler : public qzBitmapHandler {
public:
    SquareHandler() : qzBitmapHandler("Square", "bmp", qzBITMAP_TYPE_BMP) {}

    using qzBitmapHandler::Create;
    bool Create(qzBitmap* bitmap, void*, long, int width, int, int) override {
        return bitmap->Create(width, width);
    }
};

// A palette PNG whose transparency chunk gives its entries alpha of every degree, made of soft.png.
constexpr char kPalettePng[] = R"(
import struct, zlib
pixels = open('soft.png.rgba', 'rb').read()
entries, rows = [], b''
for y in range(47):
    rows += b'\0'
    for x in range(61):
        entry = tuple(v >> 6 << 6 | 0x2A for v in pixels[4 * (61 * y + x):4 * (61 * y + x + 1)])
        if entry not in entries:
            entries.append(entry)
        rows += bytes([entries.index(entry)])
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
with open('palette.png', 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 61, 47, 8, 3, 0, 0, 0)) +
            chunk(b'PLTE', b''.join(bytes(e[:3]) for e in entries)) +
            chunk(b'tRNS', bytes(e[3] for e in entries)) + chunk(b'IDAT', zlib.compress(rows)) +
            chunk(b'IEND', b''))
open('palette.png.rgba', 'wb').write(b''.join(bytes(entries[i]) for r in range(47)
                                                for i in rows[r * 62 + 1:(r + 1) * 62]))
)";

/// Where `image` or the bitmap made from it differs from `rgba`, the file's own pixels with samples
/// of `bytes` bytes, the most significant first: visible pixels keep their colour in the image and
/// the rest are masked, and the bitmap holds the colour and alpha of every pixel that shows at all.
std::string Differences(const qzImage& image, const std::string& rgba, int bytes) {
    const qzBitmap bitmap(image);
    DIBSECTION section = {};
    // For a DIB section GetObject fills the whole DIBSECTION and returns its size; for a plain
    // device bitmap it returns less, and there are no bits to read.
    if (::GetObjectA(static_cast<HBITMAP>(bitmap.GetHBITMAP()), sizeof section, &section) !=
            sizeof section ||
        section.dsBm.bmBitsPixel != 32)
        return "no bitmap with alpha";
    const int width = image.GetWidth();
    // At 32 bits a row needs no padding, so one index serves for these words and for the file's
    // pixels.
    const auto* words = static_cast<const qzUint32*>(section.dsBm.bmBits);
    const qzUint32 mask =
        image.GetMaskRed() << 16 | image.GetMaskGreen() << 8 | image.GetMaskBlue();
    std::string differences;
    for (size_t i = 0; i < rgba.size() / (4 * bytes) && differences.size() < 200; ++i) {
        // Reads the leading byte of sample k of pixel i: with 2 bytes a sample, the alpha of pixel
        // 1 is at (4 + 3) * 2 = 14. The cast to qzUint8 keeps values from 128 up from turning
        // negative.
        const auto sample = [&](int k) { return qzUint32(qzUint8(rgba[(4 * i + k) * bytes])); };
        const int x = int(i % width), y = int(i / width);
        const qzUint32 file = sample(3) << 24 | sample(0) << 16 | sample(1) << 8 | sample(2);
        const qzUint32 loaded =
            image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
        // Pure magenta in the file is expected one step of red lower in the image, but unchanged
        // in the bitmap.
        const qzUint32 shown = (file & 0xFFFFFF) == 0xFF00FF ? 0xFE00FF : file & 0xFFFFFF;
        const bool isImageRight =
            sample(3) >= 128 ? loaded == shown : image.HasMask() && loaded == mask;
        // Colour is left open where alpha is 0. Elsewhere the word must match exactly, so colour
        // is not multiplied by alpha: half-transparent red stays 0x80FF0000.
        const bool isBitmapRight = sample(3) == 0 ? words[i] >> 24 == 0 : words[i] == file;
        if (!isImageRight || !isBitmapRight)
            differences += std::to_string(x) + "," + std::to_string(y) + " ";
    }
    return differences;
}

} // namespace

TEST(Bitmap, KeepsPixelsAndMaskAtEveryWidth) {
    std::minstd_rand random;
    // One-bit mask rows are padded to whole words, so widths from 1 to 35 pass the boundaries at
    // 8, 16 and 32 pixels on both sides.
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
    // A converted image marks hidden pixels with the colour (16, 16, 16). Once the opaque pixel
    // has that same colour, the conversion must pick another one, or both pixels would come back
    // hidden.
    EXPECT_EQ(qzBitmap(image).ConvertToImage().GetMaskRed(), 16);
    image.SetRGB(0, 0, 16, 16, 16);
    EXPECT_EQ(Shown(image), "#101010.");
}

TEST(Bitmap, IsMadeFromXBitmapsAndXpm) {
    // X bitmap rows fill whole bytes with the leftmost pixel in the lowest bit, so 17 pixels take
    // three bytes. Row one sets pixels 0 and 16, row two (0x02, 0x80) pixels 1 and 15. Set bits
    // show as white.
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
    // Setting the mask that the bitmap already has must not delete it first.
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
    // Bit 1 of 0x02 makes the second pixel white, which is the opaque side of a mask; the black
    // first pixel is hidden.
    bitmap.SetMask(new qzMask(qzBitmap("\x02", 2, 1)));
    EXPECT_EQ(Shown(bitmap), ".G");

    // A monochrome file loads at the screen's depth.
    const qzBitmap loaded = LoadBmp(SaveBmp(qzBitmap("\x01", 2, 1)));
    ASSERT_NE(loaded.GetDepth(), 1);
    bitmap.SetMask(new qzMask(loaded));
    EXPECT_EQ(Shown(bitmap), "R.");
    EXPECT_EQ(qzMask(qzBitmap(Picture("WL"))).GetMaskBitmap(), nullptr);
}

TEST(Bitmap, AColourMaskOfAMonochromeBitmapHidesOnlyThatColour) {
    // The bits read "WK". A mask colour that matches neither pixel hides nothing, rather than
    // being rounded to the nearer of black and white.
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
    // Windows lets a bitmap be selected into one context at a time, so a copy that selects it
    // elsewhere must take it from `holder` and give it back.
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
    // A clear bit is palette entry 0, red, and a set bit entry 1, green. 0x01, 0x02 and 0x04 set
    // one pixel a row, further right each time, which gives the green diagonal.
    qzBitmap indexed("\x01\x02\x04", 3, 3);
    indexed.SetPalette(qzPalette(2, red, green, blue));
    EXPECT_EQ(Shown(indexed.GetBitmapForDC(dc)), "GRR/RGR/RRG");

    // Without a palette of its own, a monochrome bitmap keeps its black and white.
    const qzBitmap mono("\x01\x02\x04", 3, 3);
    EXPECT_EQ(Shown(mono.GetBitmapForDC(dc)), Shown(mono));
    EXPECT_EQ(Shown(mono.GetBitmapForDC(dc)).find_first_not_of("KW/"), std::string::npos);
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

    // Lives on the stack, so the list must not delete it, and it has to be removed before the test
    // ends.
    SquareHandler handler;
    qzGDIImage::InsertHandler(&handler);
    EXPECT_EQ(qzBitmap(&handler, qzBITMAP_TYPE_BMP, 5, 1, 1).GetSize(), qzSize(5, 5));
    EXPECT_TRUE(qzGDIImage::RemoveHandler("Square"));
    EXPECT_FALSE(qzGDIImage::RemoveHandler("Square"));
    EXPECT_FALSE(qzBitmap(&handler, qzBITMAP_TYPE_BMP, 5, 1, 1).Ok());
}

TEST(BitmapFile, ReadsSoundFilesAndSilentlyRefusesTheRest) {
    // Rows are stored bottom first and padded to 4 bytes. The indices 1, 0 of the second group
    // form the top row, white and black; 2, 3 are red and green below.
    const std::string rows = Bytes({2, 3, 0, 0, 1, 0, 0, 0});
    const std::string good = BmpFile(2, 2, 8, BI_RGB, FourColours(), rows);
    // A 12-byte header with 16-bit sizes and 3-byte colours in the order blue, green, red. The top
    // bits of 0x40 are 0 and 1, so the pixels are entry 0, red, and entry 1, blue.
    const std::string os2 = "BM" + Longs({0, 0, 0, 12}) + Words({2, 1, 1, 1}) +
                            Bytes({0, 0, 255, 255, 0, 0, 0x40, 0, 0, 0});
    // Patches go by byte offset: 10 is the start of the pixels, 14 the header size, 18 the width,
    // 22 the height, 34 the image size and 46 the colour count. A negative height puts the top row
    // first. The run 2, 3 writes index 3 twice and 0, 1 ends the picture. Width 0x40000000 times
    // height 0x80000000 is 2^61, which is 0 in 32 bits, and 0x10002 colours would look like 2 in
    // 16 bits.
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
    // Covers the whole loop: the check at the end finds a single message, so none of the refused
    // files logged anything.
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
    // 62 is 14 + 40 bytes of headers plus two colours of 4 bytes. A row of 33 bits is padded to
    // 64, so two rows take 2 * 8 = 16 bytes.
    EXPECT_EQ(mono.substr(10, 4) + mono.substr(34, 4), Longs({62, 16}));
    EXPECT_EQ(Letters(LoadFromBytes(mono)).substr(31, 4), "KW/K");
    EXPECT_EQ(SaveBmp(qzNullBitmap), "");
}

TEST(BitmapFile, APackedDibTurnsBackIntoHandles) {
    // The temporary bitmap dies at the end of this statement, so the DIB has to hold its own copy
    // of the pixels.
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
    // The mask wins over the colour given: the red pixels stay in the region. The blank top row
    // shows in the bitmap, which starts at the origin and not at the first opaque row.
    EXPECT_TRUE(masked.Union(Picture("..../.R.G/RRB."), qzColour(255, 0, 0)));
    EXPECT_EQ(Shown(masked.ConvertToBitmap()), "KKKK/KWKW/WWWK");

    qzRegion keyed(0, 1, 1, 1);
    EXPECT_TRUE(keyed.Union(Picture("KLWR"), qzColour(190, 190, 190), 2));
    EXPECT_EQ(Shown(keyed.ConvertToBitmap()), "WKWW/WKKK");
}

TEST(Bitmap, BlendsWhatAFileWithAlphaStores) {
    qzInitAllImageHandlers();
    const TempFolder folder;
    // Each picture gets a raw .rgba twin written by the same tools, so the expected pixels don't
    // come from the code under test. In holes.png alpha up to 0.05 is set to 0.
    const HostResult made = RunOnHost(R"(set -e
        convert -size 61x47 -seed 3 plasma: \( -size 61x47 radial-gradient:white-black \) \
            -alpha off -compose CopyOpacity -composite -depth 8 soft.png
        convert soft.png -interlace PNG interlaced.png
        convert soft.png -depth 16 deep.png
        convert soft.png -depth 16 -interlace PNG deep-interlaced.png
        convert soft.png -channel A -fx 'u.a > 0.05 ? u.a : 0' +channel -interlace PNG holes.png
        convert soft.png -colorspace Gray -interlace PNG grey.png
        convert soft.png BMP:soft.bmp
        for f in soft.png interlaced.png holes.png grey.png soft.bmp; do
            convert $f -depth 8 rgba:$f.rgba
        done
        for f in deep.png deep-interlaced.png; do convert $f -depth 16 -endian MSB rgba:$f.rgba; done
        )" + Python(kPalettePng),
                                      folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    const LogCapture log;
    const std::pair<const char*, int> files[] = {
        {"soft.png", 1}, {"interlaced.png", 1},      {"palette.png", 1}, {"holes.png", 1},
        {"deep.png", 2}, {"deep-interlaced.png", 2}, {"grey.png", 1},    {"soft.bmp", 1}};
    for (const auto& [name, bytes] : files) {
        const qzImage image(folder.Path(name).c_str());
        const std::string rgba = folder.Read(std::string(name) + ".rgba");
        // Stops here on a mismatch, because Differences() takes its loop count from `rgba` and
        // indexes the image with it.
        ASSERT_EQ(rgba.size(), size_t(4 * bytes * image.GetWidth() * image.GetHeight())) << name;
        EXPECT_EQ(Differences(image, rgba, bytes), "") << name;
        EXPECT_EQ(Differences(image.Copy(), rgba, bytes), "") << name << ", copied";
    }
    EXPECT_EQ(log.Text(), "");
}
