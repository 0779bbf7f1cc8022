// Bitmap, icon, cursor and animated-cursor files that other programs would not write.
#include <qz/graphics/palette.h>
#include <qz/images/bmp_handler.h>

#include "formats.h"

using namespace qz::test;

namespace {

using Bmp = FormatTest;
using Ico = FormatTest;

// Cases compare the whole logged text with this, so the space before the full stop has to stay.
constexpr char kUnreadable[] = "Error in reading image DIB .";

// Blue, white, red and green: a first colour that a new image does not have already.
std::string BlueFirst() {
    // 0xFF is stored as FF 00 00 00, which is blue in a table ordered blue, green, red, spare. It
    // takes the place of the four bytes of black.
    return Longs({0xFF}) + FourColours().substr(4);
}

// `data` holds pairs of a count and a colour, or a 0 and an escape: 0 ends the row, 1 ends the
// picture, 2 moves by the next two bytes, and 3 or more is a literal of that many pixels. The
// first row decoded is the bottom one, so expected texts list it last.
std::string Rle8(std::initializer_list<int> data, const std::string& table = FourColours()) {
    return BmpFile(3, 3, 8, BI_RLE8, table, Bytes(data));
}

// The masks for red, green and blue stand where a colour table would. Writing the pixel as 32 bits
// also pads a 16-bit row to the required four bytes.
std::string BitFields(int bits, std::initializer_list<qzInt64> masks, qzInt64 pixel) {
    return BmpFile(1, 1, bits, BI_BITFIELDS, Longs(masks), Longs({pixel}));
}

std::string SaveInFormat(qzImage image, int format) {
    image.SetOption(qzIMAGE_OPTION_BMP_FORMAT, format);
    return SaveToBytes(image, qzBITMAP_TYPE_BMP);
}

// Two rows of two 8-bit pixels, R G above W K when the file runs from the bottom.
const std::string kRows = Bytes({1, 0, 0, 0, 2, 3, 0, 0});

// Only the oldest header has colours of three bytes, and as many as fit before the pixels.
std::string OldestBmp() {
    const std::string table = Bytes({0, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0});
    // The pixels start at 14 + 12 + 12 = 38. This header has no colour count, so the number
    // follows from that offset: (38 - 26) / 3 = 4.
    return "BM" + Longs({0, 0, 14 + 12 + qzInt64(table.size())}) + Longs({12}) +
           Words({2, 2, 1, 8}) + table + kRows;
}

// A one-row icon of 32-bit pixels (0xAARRGGBB) and an AND mask whose first byte is `andBits`.
std::string Icon32(std::initializer_list<qzInt64> argb, int andBits) {
    const int width = static_cast<int>(argb.size());
    // An icon's DIB states the height of colours and AND mask together, so 2 means one row. The
    // mask has one bit per pixel, highest first: 0x40 masks the second pixel, and the zeros pad
    // its row to four bytes.
    const std::string dib = Dib(width, 2, 32, BI_RGB, "", Longs(argb) + Bytes({andBits, 0, 0, 0}));
    return Words({0, 1, 1}) + Bytes({width, 1, 0, 0}) + Words({1, 32}) +
           Longs({qzInt64(dib.size()), 22}) + dib;
}

int CountImages(const std::string& bytes, long type) {
    qzMemoryInputStream stream(bytes.data(), bytes.size());
    return qzImage::FindHandler(type)->GetImageCount(stream);
}

} // namespace

// `good` has 74 bytes: the DIB header from 14, the colours from 54, the pixels from 70. The
// patches go by offset (10 is the pixel offset, 18 the width, 22 the height, 28 the depth, 30 the
// encoding), so another layout or picture size would make them hit something else.
TEST_F(Bmp, ChecksItsHeaders) {
    const std::string good = BmpFile(2, 1, 8, BI_RGB, FourColours(), Bytes({2, 3, 0, 0}));
    // Its masks are the last 16 bytes of its header.
    const std::string masksInHeader =
        Patched(BmpFile(2, 1, 16, BI_BITFIELDS, "", Words({0x7C00, 0x3E0}), 56), 54,
                Longs({0x7C00, 0x3E0, 0x1F, 0}));
    // A pixel offset inside what precedes the pixels is refused: 50 is below 54, and 58 falls in
    // the masks at 54 to 69. Damaged pixels still load: index 200 gives the first colour, and a
    // missing pixel stays black. The lowest height has no positive counterpart in 32 bits, so it
    // tests the range check separately from -32768.
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"plain", good, "RG"},
         {"long header", BmpFile(2, 1, 8, BI_RGB, FourColours(), Bytes({2, 3, 0, 0}), 124), "RG"},
         {"gap", Patched(good, 10, Longs({72})).insert(70, "??"), "RG"},
         {"pixels in the header", Patched(good, 10, Longs({50})), kUnreadable},
         {"no pixel offset", Patched(good, 10, Longs({0})), kUnreadable},
         {"masks in the header", masksInHeader, "RG"},
         {"pixels in the masks", Patched(masksInHeader, 10, Longs({58})), kUnreadable},
         {"index beyond the table", Patched(good, 70, Bytes({200})), "KG"},
         {"cut in the pixels", good.substr(0, 71), "RK"},
         {"cut in the header", good.substr(0, 40), kUnreadable},
         {"cut in the table", good.substr(0, 60), kUnreadable},
         {"short header", Patched(good, 14, Longs({8})),
          "DIB Header: Unknown header size in file."},
         {"wide", Patched(good, 18, Longs({32768})),
          "DIB Header: Image width > 32767 pixels for file."},
         {"tall", Patched(good, 22, Longs({32768})),
          "DIB Header: Image height > 32767 pixels for file."},
         {"narrow", Patched(good, 18, Longs({-2, -1})),
          "DIB Header: Image width < 1 pixel for file."},
         {"flat", Patched(good, 22, Longs({0})), "DIB Header: Image height < 1 pixel for file."},
         {"tall from the top", Patched(good, 22, Longs({-32768})),
          "DIB Header: Image height > 32767 pixels for file."},
         {"lowest height", Patched(good, 22, Longs({-0x80000000ll})),
          "DIB Header: Image height > 32767 pixels for file."},
         {"depth", Patched(good, 28, Words({3})), "DIB Header: Unknown bitdepth in file."},
         {"encoding", Patched(good, 30, Longs({4})), "DIB Header: Unknown encoding in file."},
         {"mismatch", Patched(good, 30, Longs({BI_RLE4})),
          "DIB Header: Encoding doesn't match bitdepth."}});

    unsigned char red, green, blue;
    const qzImage image = LoadFromBytes(good);
    // The palette has to keep the file's own count of four colours, not the 256 that 8 bits allow.
    EXPECT_TRUE(image.GetPalette().GetRGB(3, &red, &green, &blue) && green == 255);
    EXPECT_FALSE(image.GetPalette().GetRGB(4, &red, &green, &blue));
}

// Knows its position but cannot go back, as a stream from a peer.
class ForwardStream : public qzMemoryInputStream {
public:
    using qzMemoryInputStream::qzMemoryInputStream;

protected:
    long OnSysSeek(long, qzSeekMode) override { return qzBAD_OFFSET; }
};

// The pixels start at 54 + 16 = 70, but eight colours reach to 54 + 32 = 86, so a reader that
// takes them all has to return 16 bytes. The zero rows make the file 90 bytes long, so that the
// claimed table can be read in full and only the seek fails.
TEST_F(Bmp, FindsPixelsInsideALongerTableOnlyByGoingBack) {
    // Eight colours are claimed and four are there; the pixels start after the four.
    const std::string file =
        Patched(BmpFile(2, 5, 8, BI_RGB, FourColours(),
                        Bytes({1, 2, 0, 0, 3, 3, 0, 0}) + std::string(12, '\0')),
                46, Longs({8}));
    EXPECT_EQ(Outcome(file), "KK/KK/KK/GG/WR");
    ForwardStream stream(file.data(), file.size());
    EXPECT_FALSE(qzImage(stream, qzBITMAP_TYPE_BMP).Ok());
    EXPECT_EQ(m_log.Text(), kUnreadable);
}

TEST_F(Bmp, ReadsRowsFromTheTopAndOlderHeaders) {
    // The 16-byte header has colours of four bytes, unlike the 12-byte one. 0xB4 is 10 11 01 00 in
    // binary: R, G, W and two unused bits. Encoding 3 means bit fields in a Windows header but
    // Huffman coding in the 64-byte OS/2 one, so there it must not be read as masks.
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"from the bottom", BmpFile(2, 2, 8, BI_RGB, FourColours(), kRows), "RG/WK"},
         {"from the top", BmpFile(2, -2, 8, BI_RGB, FourColours(), kRows), "WK/RG"},
         {"runs from the top", BmpFile(2, -2, 8, BI_RLE8, FourColours(), Bytes({2, 1, 0, 0, 2, 2})),
          "WW/RR"},
         {"24 bits from the top",
          BmpFile(1, -2, 24, BI_RGB, "", Bytes({0, 0, 255, 0, 0, 255, 0, 0})), "R/G"},
         {"oldest", OldestBmp(), "RG/WK"},
         {"short",
          "BM" + Longs({0, 0, 14 + 16 + 16, 16, 2, 2}) + Words({1, 8}) + FourColours() + kRows,
          "RG/WK"},
         {"two bits", BmpFile(3, 1, 2, BI_RGB, FourColours(), Bytes({0xB4, 0, 0, 0})), "RGW"},
         {"compressed by OS/2",
          BmpFile(8, 1, 1, BI_BITFIELDS, Longs({0, 0xFFFFFF}), Longs({15}), 64),
          "DIB Header: Unknown encoding in file."}});
    unsigned char red, green, blue;
    const qzImage oldest = LoadFromBytes(OldestBmp());
    EXPECT_TRUE(oldest.GetPalette().GetRGB(2, &red, &green, &blue) && red == 255 && blue == 0);
    EXPECT_FALSE(oldest.GetPalette().GetRGB(4, &red, &green, &blue));
}

// Alpha that is zero in every pixel counts as absent, and the colours stay opaque. Otherwise a
// pixel below 0x80 is masked: 0x7F gives a dot and 0x80 does not. With one bit of alpha, 0xFC00 is
// opaque red and 0x7C00 is masked. Opaque magenta comes back as #FE00FF, one step off in red.
TEST_F(Bmp, AlphaDecidesTransparencyWhereItIsUsed) {
    const std::string alphaFields =
        Patched(BmpFile(2, 1, 16, BI_BITFIELDS, "", Words({0xFC00, 0x7C00}), 56), 54,
                Longs({0x7C00, 0x3E0, 0x1F, 0x8000}));
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"all zero", BmpFile(3, 1, 32, BI_RGB, "", Longs({0xFF0000, 0xFF00, 0xFF00FF})), "RGM"},
         {"used", BmpFile(3, 1, 32, BI_RGB, "", Longs({0xFFFF0000, 0x7FFFFFFF, 0x80FF00FF})),
          "R.#FE00FF"},
         {"fields without a mask for alpha",
          BmpFile(2, 1, 32, BI_BITFIELDS, Longs({0xFF0000, 0xFF00, 0xFF}),
                  Longs({0x00FF0000, 0xFF00FF00})),
          "RG"},
         {"a bit of alpha", alphaFields, "R."},
         {"four masks, which only Windows CE reads",
          BmpFile(2, 1, 32, 6, Longs({0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
                  Longs({0xFFFF0000, 0x00FF0000})),
          "DIB Header: Unknown encoding in file."}});
    // Alpha in use overrides the AND mask: bit 0x40 would hide the second pixel, but its alpha of
    // 0xFF keeps it. The mask counts when all alpha is zero.
    ExpectOutcomes(qzBITMAP_TYPE_ICO,
                   {{"alpha and an empty mask", Icon32({0xFFFF0000, 0x0000FF00}, 0), "R."},
                    {"alpha over the mask", Icon32({0xFFFF0000, 0xFF00FF00}, 0x40), "RG"},
                    {"mask without alpha", Icon32({0xFF0000, 0xFF00}, 0x40), "R."}});

    // Alpha that never falls below half leaves nothing to mask, and even hides the AND mask.
    for (const std::string& bytes : {BmpFile(2, 1, 32, BI_RGB, "", Longs({0x80FF0000, 0xFFFF00FF})),
                                     Icon32({0x80FF0000, 0xFFFF00FF}, 0x40)}) {
        const qzImage image = LoadFromBytes(bytes);
        EXPECT_EQ(Letters(image), "R#FE00FF");
        EXPECT_FALSE(image.HasMask());
    }
}

TEST_F(Bmp, WorksOnlyOnTheRowsThatArrive) {
    // Headers that claim 432 MB of pixels before one row of red, the first row of the file.
    constexpr int kSide = 12000;
    // At three bytes a pixel the whole picture takes 432 MB, and the row that arrives 48000 bytes.
    // A single pass over all rows, to flip, fill or scan them, would go far beyond this limit.
    constexpr qzInt64 kMostGrowth = 64 << 20;
    const auto claim = [](int height, qzInt64 pixel) {
        std::string row;
        for (int x = 0; x < kSide; ++x)
            row += Longs({pixel});
        return BmpFile(kSide, height, 32, BI_RGB, "", row);
    };
    const struct {
        const char* name;
        std::string bytes;
        int redRow;
    } files[] = {{"from the top", claim(-kSide, 0xFF0000), 0},
                 {"with alpha", claim(kSide, 0x80FF0000), kSide - 1}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The peak never falls, so it is read anew before each load and only the growth is
        // compared.
        const qzInt64 before = PeakWorkingSet();
        const qzImage image = LoadFromBytes(file.bytes);
        EXPECT_LT(PeakWorkingSet() - before, kMostGrowth);
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.GetRed(kSide - 1, file.redRow), 255);
        // The far end received nothing and stays black. If such rows counted as alpha 0 beside the
        // 0x80 that arrived, they would be masked.
        EXPECT_EQ(image.GetRed(0, kSide - 1 - file.redRow), 0);
        // The alpha of a file that ends early is not known for every pixel, and is not used.
        EXPECT_FALSE(image.HasMask());
    }
}

TEST_F(Bmp, RunsTouchOnlyTheRowsTheyReach) {
    // A few bytes of runs under a header that claims 144 million pixels, with a first colour that
    // is black or not.
    constexpr int kSide = 12000;
    constexpr qzInt64 kMostGrowth = 64 << 20;
    for (const bool isBlue : {false, true})
        for (const int height : {kSide, -kSide}) {
            SCOPED_TRACE(testing::Message() << height << (isBlue ? " blue" : " black"));
            const std::string table = isBlue ? BlueFirst() : FourColours();
            const qzInt64 before = PeakWorkingSet();
            const qzImage image =
                LoadFromBytes(BmpFile(kSide, height, 8, BI_RLE8, table, Bytes({2, 1, 0, 0, 1, 2})));
            EXPECT_LT(PeakWorkingSet() - before, kMostGrowth);
            ASSERT_TRUE(image.Ok());
            // White, white, then red on the row above, where the rest has the first colour.
            const int bottom = height > 0 ? kSide - 1 : 0, above = height > 0 ? bottom - 1 : 1;
            EXPECT_EQ(image.GetGreen(1, bottom), 255);
            // No green tells red from white here. The last pixel of this row is in no run, so it
            // shows whether a row once begun is filled with the first colour.
            EXPECT_EQ(image.GetGreen(0, above), 0);
            EXPECT_EQ(image.GetRed(0, above), 255);
            EXPECT_EQ(image.GetBlue(kSide - 1, above), isBlue ? 255 : 0);
        }
}

// What follows a full row decides where pixels go. An end-of-line moves up one row, so two in
// succession leave one row empty. Another run goes on in the next row: one R and two G fill the
// second, and nine R are clipped to three. Pixels past the edge with an end-of-line after them are
// dropped, like the single K or the last two of the literal of five.
TEST_F(Bmp, DecodesRuns) {
    // A delta gives columns, then rows upwards: 1, 1 puts R in the centre, and after 200 rows the
    // next run falls outside and is lost. In the four-bit case the literal 1 2 3 1 2 takes three
    // bytes and one of padding, and the run of 0x23 alternates R and G.
    ExpectOutcomes(qzBITMAP_TYPE_BMP,
                   {{"empty row", Rle8({3, 1, 0, 0, 0, 0, 1, 2, 0, 1}), "RKK/KKK/WWW"},
                    {"no end-of-line", Rle8({3, 1, 1, 2, 2, 3, 9, 2}), "RRR/RGG/WWW"},
                    {"padding as a run", Rle8({3, 1, 1, 0, 0, 0, 3, 2, 0, 1}), "KKK/RRR/WWW"},
                    {"delta", Rle8({0, 2, 1, 1, 1, 2, 0, 1}), "KKK/KRK/KKK"},
                    {"delta off the top", Rle8({1, 1, 0, 2, 0, 200, 3, 2}), "KKK/KKK/WKK"},
                    {"long literal", Rle8({0, 5, 1, 2, 3, 1, 1, 0, 0, 0, 1, 2}), "KKK/RKK/WRG"},
                    {"no end", Rle8({2, 3}), "KKK/KKK/GGK"},
                    {"skipped, another first colour",
                     Rle8({1, 1, 0, 2, 0, 1, 1, 2, 0, 1}, BlueFirst()), "BBB/BRB/WBB"},
                    {"empty rows, no end", Rle8({1, 1, 0, 0, 0, 0}, BlueFirst()), "BBB/BBB/WBB"},
                    {"four bits",
                     BmpFile(5, 2, 4, BI_RLE4, FourColours(),
                             Bytes({0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 5, 0x23, 0, 1})),
                     "RGRGR/WRGWR"}});
}

// A channel of any width goes to the full range: a full one is 255, as other readers give it.
TEST_F(Bmp, ScalesBitFieldsToTheFullRange) {
    // A value is scaled by 255 over the channel's maximum and rounded: 16 of 31 gives 132 (0x84),
    // 32 of 63 gives 130 (0x82), 512 of 1023 gives 128 and 4 of 1023 gives 1. A plain shift would
    // leave a full five-bit channel at 248. An empty mask gives 0, so the last case has no green.
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"555", BmpFile(1, 1, 16, BI_RGB, "", Longs({0x7FFF})), "W"},
         {"555 halves", BmpFile(1, 1, 16, BI_RGB, "", Longs({0x4210})), "#848484"},
         {"565", BitFields(16, {0xF800, 0x7E0, 0x1F}, 0xFFFF), "W"},
         {"565 green", BitFields(16, {0xF800, 0x7E0, 0x1F}, 0x0400), "#008200"},
         {"ten bits", BitFields(32, {0x3FF00000, 0xFFC00, 0x3FF}, 0x200FFC04), "#80FF01"},
         {"narrow and zero", BitFields(32, {0xF0000000, 0, 1}, 0xFFFFFFFF), "M"}});
}

TEST_F(Bmp, WritesTheChosenFormat) {
    qzImage image = Picture("RWK");
    // Grey weighs the channels, 0.299 * 255 = 76 (0x4C) for red, while red-as-grey takes the red
    // channel alone, 255. The unknown format 77 falls back to 24 bits.
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_BLACK_WHITE)), "WWK");
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_GREY)), "#4C4C4CWK");
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_RED_AS_GREY)), "WWK");
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_16_COLOURS)), "#FC0204#FCFEFC#040204");
    EXPECT_EQ(SaveInFormat(image, 77),
              Patched(BmpFile(3, 1, 24, BI_RGB, "", Longs({0xFFFF0000, 0xFFFF, 0})), 38,
                      Longs({72, 72})));

    m_log.Clear();
    EXPECT_EQ(SaveInFormat(image, qzBMP_FORMAT_OWN_PALETTE), "");
    EXPECT_EQ(m_log.Text(), "BMP: qzImage doesn't have own qzPalette.");
    const unsigned char reds[] = {0, 250}, others[] = {0, 0};
    // With only black and this red to choose from, white goes to the red, which is nearer, so two
    // pixels come back as #FA0000.
    image.SetPalette(qzPalette(2, reds, others, others));
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_OWN_PALETTE)), "#FA0000#FA0000K");
}

TEST_F(Ico, WorksOnlyOnThePictureThatArrives) {
    // Three pixels under headers that claim 64 million and 6400. The second colour of the table is
    // the first that could stand for the mask.
    const std::string table = Longs({0, 0x010000, 0xFF0000, 0xFF00});
    // The entry has one byte for a side, in which 8000 becomes 64, so the true size has to come
    // from the DIB. The AND mask is missing altogether.
    const auto cutIcon = [&](int side, bool isTopDown) {
        const int height = isTopDown ? -2 * side : 2 * side;
        const std::string dib = Dib(side, height, 8, BI_RGB, table, Bytes({1, 2, 3}));
        return Words({0, 1, 1}) + Bytes({side % 256, side % 256, 0, 0}) + Words({1, 8}) +
               Longs({qzInt64(dib.size()), 22}) + dib;
    };
    constexpr int kLarge = 8000, kSmall = 80;
    for (const bool isTopDown : {false, true}) {
        SCOPED_TRACE(isTopDown ? "from the top" : "from the bottom");
        for (const int side : {kLarge, kSmall}) {
            const qzImage image = LoadFromBytes(cutIcon(side, isTopDown));
            ASSERT_TRUE(image.Ok());
            const int firstRow = isTopDown ? 0 : side - 1;
            EXPECT_EQ(image.GetRed(0, firstRow), 1);
            EXPECT_EQ(image.GetRed(2, firstRow), 0);
            EXPECT_EQ(image.GetGreen(2, firstRow), 255);
            // Black and the second colour are used.
            ASSERT_TRUE(image.HasMask());
            // Pixels that never arrived are 0,0,0 and index 1 is 1,0,0, so 2,0,0 is the first
            // colour left for the mask.
            EXPECT_EQ(image.GetMaskRed(), 2);
            EXPECT_EQ(image.GetMaskGreen() + image.GetMaskBlue(), 0);
        }
    }
}

// Without an index, a picture marked 16 loses to one that is not: .B beats G. of the same width,
// and R beats the wider GG.
TEST_F(Ico, ChoosesAmongItsPictures) {
    const std::string file = IconFile({{Picture("R"), 16}, {Picture("G."), 16}, {Picture(".B")}});
    EXPECT_EQ(CountImages(file, qzBITMAP_TYPE_ICO), 3);
    EXPECT_EQ(Outcome(file), ".B");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 1), "G.");
    EXPECT_EQ(Outcome(IconFile({{Picture("R")}, {Picture("GG"), 16}})), "R");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 3), "ICO: Invalid icon index.");
    EXPECT_EQ(Outcome(IconFile({})), "ICO: Invalid icon index.");
}

TEST_F(Ico, ReadsPicturesStoredAsPngBesideTheOthers) {
    const std::string png = SaveToBytes(Picture("R.G"), qzBITMAP_TYPE_PNG);
    const std::string dib = IconFile({{Picture("GG")}}).substr(22);
    const auto entry = [](int width, const std::string& data, size_t offset) {
        return Bytes({width, 1, 0, 0}) + Words({1, 32}) +
               Longs({qzInt64(data.size()), qzInt64(offset)});
    };
    // Two entries end the directory at 6 + 2 * 16 = 38, where the PNG starts. Both state 32 bits,
    // which leaves the width to decide.
    const std::string file =
        Words({0, 1, 2}) + entry(3, png, 38) + entry(2, dib, 38 + png.size()) + png + dib;
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 0), "R.G");
    EXPECT_EQ(Outcome(file), "R.G"); // the widest
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 1), "GG");
    EXPECT_EQ(m_log.Text(), "");
}

// Counts the bytes that its reader takes.
class CountingStream : public qzMemoryInputStream {
public:
    using qzMemoryInputStream::qzMemoryInputStream;

    unsigned GetBytesRead() const { return m_bytesRead; }

protected:
    // Adds what was delivered, not what was asked for; bytes passed by seeking are not counted.
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const unsigned read = qzMemoryInputStream::OnSysRead(buffer, size);
        m_bytesRead += read;
        return read;
    }

private:
    unsigned m_bytesRead = 0;
};

TEST_F(Ico, ReadsOnlyTheEntryItIsAskedFor) {
    // An icon bundle loads every index in turn, so reading the whole directory for each one would
    // take quadratic time; 4000 entries of one picture stand for the 65535 that a file can hold.
    constexpr int kEntries = 4000;
    const std::string dib = IconFile({{Picture("R")}}).substr(22);
    std::string file = Words({0, 1, kEntries});
    for (int i = 0; i < kEntries; ++i)
        file +=
            Bytes({1, 1, 0, 0}) + Words({1, 24}) + Longs({qzInt64(dib.size()), 6 + 16 * kEntries});
    file += dib;
    for (const int index : {0, kEntries - 1}) {
        CountingStream stream(file.data(), file.size());
        const qzImage image(stream, qzBITMAP_TYPE_ICO, index);
        EXPECT_EQ(Letters(image), "R") << index;
        // Allows the directory's header, one entry and the picture read twice. The whole directory
        // has 64000 bytes, so walking to the last index would exceed this.
        EXPECT_LT(stream.GetBytesRead(), 6 + 16 + 2 * dib.size()) << index;
    }
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, kEntries), "ICO: Invalid icon index.");
}

TEST_F(Ico, ProbesOnlyAPlausibleDirectory) {
    const std::string targa =
        Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255});
    const std::string cursor = IconFile({{Picture("R.")}}, 2);
    // The targa begins with 0, 0, 2, 0 like a cursor, so a probe has to look further, at the count
    // of entries at offset 4, which is 0 here. With one entry the directory ends at 22, so a
    // picture at 21 would overlap it.
    ExpectOutcomes(
        qzBITMAP_TYPE_ANY,
        {{"targa", targa, "No handler found for image type."},
         {"cursor", cursor, "R."},
         {"no entries", Patched(cursor, 4, Words({0})), "No handler found for image type."},
         {"picture inside the directory", Patched(cursor, 18, Longs({21})),
          "No handler found for image type."}});
}

TEST_F(Ico, OnlyTheCursorHandlerKnowsHotSpots) {
    qzImage image = Picture("RRRR/GGGG");
    image.SetOption(qzIMAGE_OPTION_HOTSPOT_X, 3);
    const std::string file = SaveToBytes(image, qzBITMAP_TYPE_CUR);
    // X is the value that was set, since half the width would be 2. Y was not set and becomes the
    // middle, 2 / 2 = 1.
    EXPECT_EQ(LoadFromBytes(file).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_X), 3);
    EXPECT_EQ(LoadFromBytes(file).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_Y), 1);
    EXPECT_FALSE(LoadFromBytes(file, qzBITMAP_TYPE_ICO).HasOption(qzIMAGE_OPTION_HOTSPOT_X));
}

TEST_F(Ico, SavingLeavesTheImageAloneAndStatesItsTrueSize) {
    const qzImage image = Picture("R./.K/KK");
    const std::string file = SaveToBytes(image, qzBITMAP_TYPE_ICO);
    EXPECT_EQ(Letters(image), "R./.K/KK");
    EXPECT_FALSE(image.HasOption(qzIMAGE_OPTION_BMP_FORMAT));
    EXPECT_EQ(file.substr(0, 22), Words({0, 1, 1}) + Bytes({2, 3, 0, 0}) + Words({1, 8}) +
                                      Longs({qzInt64(file.size() - 22), 22}));

    EXPECT_NE(SaveToBytes(qzImage(255, 127), qzBITMAP_TYPE_ICO), "");
    EXPECT_EQ(SaveToBytes(qzImage(1, 257), qzBITMAP_TYPE_ICO), "");
    EXPECT_EQ(SaveToBytes(qzImage(257, 1), qzBITMAP_TYPE_ICO), "");
    EXPECT_EQ(m_log.Text(), "ICO: Image too tall for an icon.\nICO: Image too wide for an icon.");
}

// An entry's side is one byte, in which 0 stands for 256: the largest picture of an application's
// icon, which other tools write so.
TEST_F(Ico, TakesASideOf0For256) {
    const qzImage large(256, 256);
    const std::string file = IconFile({{qzImage(32, 32)}, {large}, {qzImage(48, 48)}});
    // Choosing the widest has to treat the stored 0 as 256, or the 48-pixel picture would win.
    EXPECT_EQ(LoadFromBytes(file).GetWidth(), 256);

    for (const auto& [width, height] : {std::pair(256, 256), {128, 128}, {256, 40}}) {
        SCOPED_TRACE(width * 1000 + height);
        const std::string saved = SaveToBytes(qzImage(width, height), qzBITMAP_TYPE_ICO);
        ASSERT_GT(saved.size(), 22u);
        EXPECT_EQ(saved.substr(6, 2), Bytes({width % 256, height % 256}));
        const qzImage loaded = LoadFromBytes(saved);
        EXPECT_EQ(std::pair(loaded.GetWidth(), loaded.GetHeight()), std::pair(width, height));
    }
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(Ico, WalksAnAnimatedCursor) {
    const std::string file =
        AniFile({IconFile({{Picture("R.")}}, 2), IconFile({{Picture(".G"), 0, 1, 0}}, 2)}, 5);
    // The count is the 5 stated in the header, although two frames exist; index 2 therefore fails
    // only on loading.
    EXPECT_EQ(CountImages(file, qzBITMAP_TYPE_ANI), 5);
    EXPECT_EQ(Outcome(file), "R.");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ANI, 1), ".G");
    EXPECT_EQ(LoadFromBytes(file, qzBITMAP_TYPE_ANI, 1).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_X), 1);
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ANI, 2), "ANI: Invalid frame index.");

    for (const char* chunk : {"INAM", "anih"}) {
        // A chunk has 8 bytes of name and size before its data, so a size of -8 leads back to the
        // same chunk. A walk that trusted it would never end.
        const std::string looping = Patched(file, file.find(chunk) + 4, Longs({-8}));
        EXPECT_EQ(CountImages(looping, qzBITMAP_TYPE_ANI), -1);
        EXPECT_EQ(Outcome(looping, qzBITMAP_TYPE_ANI), "ANI: No frame in the file.");
    }
}

TEST_F(Ico, PassesLongChunksWithoutReadingThem) {
    // A sound is no animated cursor, and a cursor may hold a long chunk before its header.
    constexpr qzInt64 kLong = 4 << 20;
    const std::string sound =
        "RIFF" + Longs({4 + 8 + kLong}) + "WAVEdata" + Longs({kLong}) + std::string(kLong, '\0');
    // Goes in after "RIFF", the size and the form type. The stated size is odd, so the reader also
    // has to skip the padding byte to find the next chunk.
    const std::string cursor =
        AniFile({IconFile({{Picture("R.")}}, 2)}, 5)
            .insert(12, "junk" + Longs({kLong - 1}) + std::string(kLong, '\0'));
    constexpr unsigned kMostRead = 64 << 10;

    CountingStream probed(sound.data(), sound.size());
    EXPECT_FALSE(qzImage(probed, qzBITMAP_TYPE_ANY).Ok());
    EXPECT_LT(probed.GetBytesRead(), kMostRead);

    CountingStream counted(cursor.data(), cursor.size());
    EXPECT_EQ(qzImage::FindHandler(qzBITMAP_TYPE_ANI)->GetImageCount(counted), 5);
    CountingStream loaded(cursor.data(), cursor.size());
    EXPECT_EQ(Letters(qzImage(loaded, qzBITMAP_TYPE_ANY)), "R.");
    for (const CountingStream* stream : {&counted, &loaded})
        EXPECT_LT(stream->GetBytesRead(), kMostRead);
}
