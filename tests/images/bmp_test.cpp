// Bitmap, icon, cursor and animated-cursor files that other programs would not write.
#include <qz/graphics/palette.h>
#include <qz/images/bmp_handler.h>

#include "formats.h"

using namespace qz::test;

namespace {

using Bmp = FormatTest;
using Ico = FormatTest;

constexpr char kUnreadable[] = "Error in reading image DIB .";

std::string Rle8(std::initializer_list<int> data) {
    return BmpFile(3, 3, 8, BI_RLE8, FourColours(), Bytes(data));
}

std::string BitFields(int bits, std::initializer_list<qzInt64> masks, qzInt64 pixel) {
    return BmpFile(1, 1, bits, BI_BITFIELDS, Longs(masks), Longs({pixel}));
}

std::string SaveInFormat(qzImage image, int format) {
    image.SetOption(qzIMAGE_OPTION_BMP_FORMAT, format);
    return SaveToBytes(image, qzBITMAP_TYPE_BMP);
}

int CountImages(const std::string& bytes, long type) {
    qzMemoryInputStream stream(bytes.data(), bytes.size());
    return qzImage::FindHandler(type)->GetImageCount(stream);
}

} // namespace

TEST_F(Bmp, ChecksItsHeaders) {
    const std::string good = BmpFile(2, 1, 8, BI_RGB, FourColours(), Bytes({2, 3, 0, 0}));
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"plain", good, "RG"},
         {"long header", BmpFile(2, 1, 8, BI_RGB, FourColours(), Bytes({2, 3, 0, 0}), 124), "RG"},
         {"gap", Patched(good, 10, Longs({72})).insert(70, "??"), "RG"},
         {"index beyond the table", Patched(good, 70, Bytes({200})), "KG"},
         {"cut in the pixels", good.substr(0, 71), "RK"},
         {"cut in the header", good.substr(0, 40), kUnreadable},
         {"cut in the table", good.substr(0, 60), kUnreadable},
         {"short header", Patched(good, 14, Longs({12})), kUnreadable},
         {"wide", Patched(good, 18, Longs({32768})),
          "DIB Header: Image width > 32767 pixels for file."},
         {"tall", Patched(good, 22, Longs({32768})),
          "DIB Header: Image height > 32767 pixels for file."},
         {"negative", Patched(good, 18, Longs({-2, -1})),
          std::string("BMP: Couldn't allocate memory.\n") + kUnreadable},
         {"depth", Patched(good, 28, Words({2})), "DIB Header: Unknown bitdepth in file."},
         {"encoding", Patched(good, 30, Longs({4})), "DIB Header: Unknown encoding in file."},
         {"mismatch", Patched(good, 30, Longs({BI_RLE4})),
          "DIB Header: Encoding doesn't match bitdepth."}});

    unsigned char red, green, blue;
    const qzImage image = LoadFromBytes(good);
    EXPECT_TRUE(image.GetPalette().GetRGB(3, &red, &green, &blue) && green == 255);
    EXPECT_FALSE(image.GetPalette().GetRGB(4, &red, &green, &blue));
}

TEST_F(Bmp, DecodesRuns) {
    ExpectOutcomes(qzBITMAP_TYPE_BMP,
                   {{"empty row", Rle8({3, 1, 0, 0, 0, 0, 1, 2, 0, 1}), "RKK/KKK/WWW"},
                    {"no end-of-line", Rle8({3, 1, 1, 2, 2, 3, 9, 2}), "RRR/RGG/WWW"},
                    {"padding as a run", Rle8({3, 1, 1, 0, 0, 0, 3, 2, 0, 1}), "KKK/RRR/WWW"},
                    {"delta", Rle8({0, 2, 1, 1, 1, 2, 0, 1}), "KKK/KRK/KKK"},
                    {"delta off the top", Rle8({1, 1, 0, 2, 0, 200, 3, 2}), "KKK/KKK/WKK"},
                    {"long literal", Rle8({0, 5, 1, 2, 3, 1, 1, 0, 0, 0, 1, 2}), "KKK/RKK/WRG"},
                    {"no end", Rle8({2, 3}), "KKK/KKK/GGK"},
                    {"four bits",
                     BmpFile(5, 2, 4, BI_RLE4, FourColours(),
                             Bytes({0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 5, 0x23, 0, 1})),
                     "RGRGR/WRGWR"}});
}

TEST_F(Bmp, AlignsBitFieldsToTheTopBit) {
    ExpectOutcomes(
        qzBITMAP_TYPE_BMP,
        {{"555", BmpFile(1, 1, 16, BI_RGB, "", Longs({0x7FFF})), "#F8F8F8"},
         {"565", BitFields(16, {0xF800, 0x7E0, 0x1F}, 0xFFFF), "#F8FCF8"},
         {"ten bits", BitFields(32, {0x3FF00000, 0xFFC00, 0x3FF}, 0x200FFC04), "#80FF01"},
         {"narrow and zero", BitFields(32, {0xF0000000, 0, 1}, 0xFFFFFFFF), "#F00080"}});
}

TEST_F(Bmp, WritesTheChosenFormat) {
    qzImage image = Picture("RWK");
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
    image.SetPalette(qzPalette(2, reds, others, others));
    EXPECT_EQ(Outcome(SaveInFormat(image, qzBMP_FORMAT_OWN_PALETTE)), "#FA0000#FA0000K");
}

TEST_F(Ico, ChoosesAmongItsPictures) {
    const std::string file = IconFile({{Picture("R"), 16}, {Picture("G."), 16}, {Picture(".B")}});
    EXPECT_EQ(CountImages(file, qzBITMAP_TYPE_ICO), 3);
    EXPECT_EQ(Outcome(file), ".B");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 1), "G.");
    EXPECT_EQ(Outcome(IconFile({{Picture("R")}, {Picture("GG"), 16}})), "R");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ICO, 3), "ICO: Invalid icon index.");
    EXPECT_EQ(Outcome(IconFile({})), "ICO: Invalid icon index.");
}

TEST_F(Ico, OnlyTheCursorHandlerKnowsHotSpots) {
    qzImage image = Picture("RRRR/GGGG");
    image.SetOption(qzIMAGE_OPTION_HOTSPOT_X, 3);
    const std::string file = SaveToBytes(image, qzBITMAP_TYPE_CUR);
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
    EXPECT_EQ(SaveToBytes(qzImage(1, 128), qzBITMAP_TYPE_ICO), "");
    EXPECT_EQ(SaveToBytes(qzImage(256, 1), qzBITMAP_TYPE_ICO), "");
    EXPECT_EQ(m_log.Text(), "ICO: Image too tall for an icon.\nICO: Image too wide for an icon.");
}

TEST_F(Ico, WalksAnAnimatedCursor) {
    const std::string file =
        AniFile({IconFile({{Picture("R.")}}, 2), IconFile({{Picture(".G"), 0, 1, 0}}, 2)}, 5);
    EXPECT_EQ(CountImages(file, qzBITMAP_TYPE_ANI), 5);
    EXPECT_EQ(Outcome(file), "R.");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ANI, 1), ".G");
    EXPECT_EQ(LoadFromBytes(file, qzBITMAP_TYPE_ANI, 1).GetOptionInt(qzIMAGE_OPTION_HOTSPOT_X), 1);
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_ANI, 2), "");

    for (const char* chunk : {"INAM", "anih"}) {
        const std::string looping = Patched(file, file.find(chunk) + 4, Longs({-8}));
        EXPECT_EQ(CountImages(looping, qzBITMAP_TYPE_ANI), -1);
        EXPECT_EQ(Outcome(looping, qzBITMAP_TYPE_ANI), "");
    }
}
