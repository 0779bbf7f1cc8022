// The finer points of XPM, PNM, PCX, PNG, JPEG and TIFF.
#include <qz/images/xpm_decoder.h>

#include "formats.h"
#include "support/child_program.h"
#include "support/files.h"

using namespace qz::test;

namespace {

using Xpm = FormatTest;
using Pnm = FormatTest;
using Pcx = FormatTest;
using Png = FormatTest;
using Jpeg = FormatTest;
using Tiff = FormatTest;

// The pixel's place is split over red and green, so the colours differ for counts up to 65536:
// pixel 92 is #5C0007 and pixel 256 is #000107. The tests use this to pass a limit by exactly one
// colour.
qzImage WithColours(int count) {
    qzImage image(count, 1);
    for (int x = 0; x < count; ++x)
        image.SetRGB(x, 0, x, x >> 8, 7);
    return image;
}

// Enumerators without a number go on from the one before, so kHeight is 257 and kByteCounts 279.
// An entry put into the middle of such a run would shift the tags after it.
enum TiffTag {
    kWidth = 256,
    kHeight,
    kBits,
    kCompression,
    kPhotometric = 262,
    kOffsets = 273,
    kOrientation,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kByteCounts,
    kTileWidth = 322,
    kTileLength,
    kTileOffsets,
    kTileByteCounts,
    kExtraSamples = 338,
    kColourProfile = 34675,
    kFirstPrivateTag = 40000
};
constexpr int kShortField = 3, kLongField = 4, kUndefinedField = 7;
constexpr int kFromTheTop = 1, kFromTheBottom = 4; // orientations, from the left
// The defaults make {tag, value} a single long. TiffFile writes the value as four bytes whatever
// the type; in a little-endian file a single short is read from the low two.
struct TiffField {
    int tag;
    qzInt64 value; // the offset of the field's bytes when they take more than four
    int type = kLongField;
    qzInt64 count = 1;
};
using TiffFields = std::vector<TiffField>;

// Gives the offset of the first byte after the directories, where the tests put strips and tables.
// One page of six fields gives 8 + (2 + 6 * 12 + 4) = 86. The second argument must equal the
// number of fields listed for each page, or the offsets miss their data.
constexpr size_t TiffHeaderSize(size_t pages, size_t fieldsPerPage) {
    constexpr size_t kHeader = 8, kCount = 2, kField = 12, kNext = 4;
    return kHeader + pages * (kCount + fieldsPerPage * kField + kNext);
}

/// A little-endian file with one directory for each page; its fields come in the order of tags.
std::string TiffFile(const std::vector<TiffFields>& pages) {
    std::string file = "II" + Words({42}) + Longs({8});
    for (const TiffFields& fields : pages) {
        file += Words({int(fields.size())});
        // The names bind in the order of the struct, value before type, while the file wants tag,
        // type, count and value: 2 + 2 + 4 + 4 bytes.
        for (const auto& [tag, value, type, count] : fields)
            file += Words({tag, type}) + Longs({count, value});
        // The size is taken before the link is appended, so 4 is added for the link itself; 0 ends
        // the chain. The last page is found by its address, which needs the loop to go by
        // reference.
        file += Longs({&fields == &pages.back() ? 0 : qzInt64(file.size()) + 4});
    }
    return file;
}

/// An uncompressed grey picture in one strip, which is the end of the file.
std::string GreyTiff(qzInt64 width, qzInt64 height, const std::string& strip) {
    // The 6 is the number of fields here and must change with them. The byte count follows from
    // the size and not from the strip, so a test can promise pixels and give none.
    const TiffFields fields = {{kWidth, width},
                               {kHeight, height},
                               {kBits, 8},
                               {kPhotometric, 1},
                               {kOffsets, qzInt64(TiffHeaderSize(1, 6))},
                               {kByteCounts, width * height}};
    return TiffFile({fields}) + strip;
}

} // namespace

TEST_F(Xpm, ReadsColourSpecifications) {
    // Digits are scaled to 255 and rounded, not cut to their top bits: 0xFF11 gives 65297 * 255 /
    // 65535 = 254.07, so 0xFE, and 0x12a gives 298 * 255 / 4095 = 18.56, so 0x13. Where a line has
    // several keys, c wins over m and g4.
    const std::pair<const char*, const char*> cases[] = {
        {"a c #ff00FF", "M"},
        {"a c #FF1100220033", "#FE0000"},
        {"a c #f0F", "M"},
        {"a c #1a2", "#11AA22"},
        {"a c #12a34b56c", "#133456"},
        {"a c #fffFFFfff", "W"},
        {"a c Light Grey", "#D3D3D3"},
        {"a c navy", "#000080"},
        {"a c SteelBlue1", "#63B8FF"},
        {"a c gray", "#BEBEBE"},
        {"a\tc none", "."},
        {"a c red s mask", "R"},
        {"a s mask m white c #0000FF g4 black", "B"},
        {"a m white", "W"},
        {"a c grey50", "#7F7F7F"},
        {"a c gray90", "#E5E5E5"},
        {"a c gray30", "#4D4D4D"},
        {"a c aliceblue", "#F0F8FF"},
        {"a c yellowgreen", "#9ACD32"},
    };
    for (const auto& [line, letters] : cases) {
        const char* const data[] = {"1 1 1 1", line, "a"};
        EXPECT_EQ(Letters(qzXPMDecoder().ReadData(data)), letters) << line;
    }
    EXPECT_EQ(m_log.Text(), "");

    // A file cannot claim more pixels than its text holds; an array can.
    const char* const huge[] = {"40000 40000 1 1", "a c red"};
    EXPECT_FALSE(qzXPMDecoder().ReadData(huge).Ok());
    EXPECT_EQ(m_log.Text(),
              "XPM: A picture of 40000 x 40000 pixels is too large: an image holds at most 2 GiB.");
    m_log.Clear();

    // Four digits cannot be shared among three channels, so 'a' turns magenta. The key 'b' is
    // undefined and the third pixel is missing; both turn black and share one message.
    const char* const faulty[] = {"3 1 1 1", "a c #FFFF", "ab"};
    EXPECT_EQ(Letters(qzXPMDecoder().ReadData(faulty)), "MKK");
    EXPECT_EQ(m_log.Text(), "XPM: malformed colour definition 'a c #FFFF'!\n"
                            "XPM: Malformed pixel data!");
}

// A damaged picture costs a message for each kind of fault, however many pixels or colours have it.
TEST_F(Xpm, BadPixelsAndColoursCostOneMessageEach) {
    // The 51 colours are one good one and fifty with two digits. Keys are two characters long, so
    // a row of 3000 characters holds 1500 pixels, and the undefined key 'zz' makes 2,250,000 bad
    // pixels.
    std::string file = "/* XPM */\nstatic char* a[] = {\n\"1500 1500 51 2\",\n\"aa c red\",\n";
    for (int i = 0; i < 50; ++i)
        file += "\"b" + std::string(1, char('A' + i)) + " c #12\",\n";
    for (int y = 0; y < 1500; ++y)
        file += '"' + std::string(3000, 'z') + "\",\n";
    file += "};\n";
    qzMemoryInputStream stream(file.data(), file.size());
    EXPECT_TRUE(qzImage(stream, qzBITMAP_TYPE_XPM).Ok());
    EXPECT_EQ(m_log.Text(), "XPM: malformed colour definition 'bA c #12'!\n"
                            "XPM: Malformed pixel data!");
}

TEST_F(Xpm, ReadsSourceText) {
    // An outcome is the picture in letters or, if none was loaded, the logged text. Beside a
    // transparent colour, visible magenta moves to #FF00FE so that it is not taken for the mask.
    // Comment signs inside a string belong to the string.
    ExpectOutcomes(
        qzBITMAP_TYPE_XPM,
        {{"magenta first", R"("2 1 2 1", "a c magenta", "b c None", "ab")", "#FF00FE."},
         {"comments", R"(/* "x" *//* ' */ "1 1 1 2", /**/ "/* c red", "/*" /* open)", "R"},
         {"too few lines", R"("1 2 1 1", "a c red", "a")", "XPM: Not XPM data!"},
         {"no colours", R"("16 16 0 1")", "XPM: Not XPM data!"},
         {"long keys", R"("16 16 2 64")", ""},
         {"no strings", "/* XPM */", ""}});
}

TEST_F(Xpm, WritesValidSource) {
    // Black is the mask colour, so it is written as None. The array's name comes from the file
    // name without folder and extension: characters that C does not allow become underscores, and
    // one more goes before the leading digit.
    qzImage image = Picture("KR/WK");
    image.SetMaskColour(0, 0, 0);
    image.SetOption(qzIMAGE_OPTION_FILENAME, "c:\\art\\2 a;b.bmp");
    EXPECT_EQ(SaveToBytes(image, qzBITMAP_TYPE_XPM), R"(/* XPM */
static char *_2_a_b_xpm[] = {
/* columns rows colors chars-per-pixel */
"2 2 3 1",
"  c None",
". c #FF0000",
"X c #FFFFFF",
/* pixels */
" .",
"X "
};
)");
    // One colour more than single characters can tell apart. Colour 92 gets the key space, full
    // stop, which are the digits 0 and 1 in base 92 with the low digit first.
    const std::string text = SaveToBytes(WithColours(93), qzBITMAP_TYPE_XPM);
    EXPECT_NE(text.find("\" . c #5C0007\""), text.npos);
    EXPECT_EQ(Outcome(text), Letters(WithColours(93)));
}

TEST_F(Pnm, ParsesByWhiteSpaceAndScalesSamples) {
    constexpr char kUnrecognised[] = "PNM: File format is not recognized.";
    // Exactly one white space ends a binary header, so in the first case the bytes 0A 20 23 are
    // already the pixel, '#' included; a CR LF pair counts as one. Samples are scaled by the
    // maximum, 4 of 9 giving 113 or 0x71, and larger ones are held to it. Missing bytes leave
    // black pixels, but missing text refuses the picture.
    ExpectOutcomes(
        qzBITMAP_TYPE_PNM,
        {{"one line", "P6 1 1 255 \n #", "#0A2023"},
         {"comments", "#a\nP6\r\n#b\r\n1 #c\n1\n#d\n255\r\nABC", "#414243"},
         {"no final line end", "P3\n1 1\n15\n15 0 5", "#FF0055"},
         {"samples above the maximum", "P3 1 1 15 99999999999 16 5", "#FFFF55"},
         {"two bytes", "P6 1 1 65535\n" + Bytes({255, 255, 0, 1, 128, 0}), "#FF0080"},
         {"cut bytes", "P6 2 1 255\nA", "#410000K"},
         {"cut text", "P3 1 1 255 1 2", "PNM: File seems truncated."},
         {"no maximum", "P6 1 1 0\nABC", kUnrecognised},
         {"huge", "P6 99999999999 4 255\n",
          "PNM: A picture of 99999999999 x 4 pixels is too large: an image holds at most 2 GiB."},
         {"grey text", "P2 # c\n3 1 9 9 0 4", "WK#717171"},
         {"grey bytes", "P5 1 1 9 \x01", "#1C1C1C"},
         {"grey words", "P5 2 1 65535\n" + Bytes({255, 255, 0x80, 0}), "W#808080"},
         {"cut grey bytes", "P5 2 2 255\n\xFF", "WK/KK"},
         {"cut grey text", "P2 2 1 255 7", "PNM: File seems truncated."},
         {"bitmap text", "P1\n3 2\n101\n0 1 #c\n 0", "KWK/WKW"},
         {"bitmap bytes with rows padded", "P4 10 2 " + Bytes({0x80, 0x7F, 0xFF, 0xC0}),
          "KWWWWWWWWK/KKKKKKKKKK"},
         {"cut bitmap bytes", "P4 9 2\n" + Bytes({0, 0}), "WWWWWWWWW/KKKKKKKKK"},
         {"cut bitmap text", "P1 2 1 1", "PNM: File seems truncated."},
         {"bitmap digit that is no bit", "P1 2 1 12", "PNM: File seems truncated."},
         {"two pictures", "P5 1 1 255\n\x00P5 1 1 255\n\xFF", "K"},
         {"grey without maximum", "P5 1 1 0\n\x01", kUnrecognised},
         {"arbitrary map", "P7\nWIDTH 1\nENDHDR\n", kUnrecognised}});
    EXPECT_EQ(SaveToBytes(Picture("WW"), qzBITMAP_TYPE_PNM),
              "P6\n2 1\n255\n" + std::string(6, '\xFF'));
}

TEST_F(Pnm, WritesGreyMapsAndBitmapsWhereTheNameAsksAndThePixelsAllow) {
    qzImage grey(2, 1);
    grey.SetRGB(0, 0, 0x40, 0x40, 0x40);
    grey.SetRGB(1, 0, 0xFF, 0xFF, 0xFF);
    const qzImage bits = Picture("KWWWWWWWWK/KKKKKKKKKK");
    const struct {
        const char* name;
        // Picture("RW") below is a temporary. It lives as long as the array because the struct is
        // an aggregate set up with braces; a constructor would leave this reference dangling.
        const qzImage& image;
        std::string header;
    } cases[] = {{"grey.pgm", grey, "P5\n2 1\n255\n\x40\xFF"},
                 {"bits.PBM", bits, "P4\n10 2\n" + Bytes({0x80, 0x40, 0xFF, 0xC0})},
                 {"bits.pgm", bits, "P5\n10 2\n255\n"},
                 {"colour.pgm", Picture("RW"), "P6\n2 1\n255\n\xFF"},
                 {"grey.pbm", grey, "P6\n2 1\n255\n\x40"}};
    const TempFolder folder;
    for (const auto& c : cases) {
        // No type is passed, so the extension chooses the format. A picture whose colours do not
        // fit the grey map or bitmap asked for is written as P6.
        ASSERT_TRUE(c.image.SaveFile(folder.Path(c.name).c_str())) << c.name;
        const std::string bytes = folder.Read(c.name);
        EXPECT_EQ(bytes.substr(0, c.header.size()), c.header) << c.name;
        EXPECT_EQ(Outcome(bytes, qzBITMAP_TYPE_PNM), Letters(c.image)) << c.name;
    }
}

TEST_F(Pcx, RefusesWhatItCannotRead) {
    constexpr char kUnsupported[] = "PCX: image format unsupported";
    // The pixels start at 128, after the header. 0xFF there is a run of 63, far longer than the
    // line, and its excess is dropped. A left edge of 9 with a right edge of 2 leaves no width.
    // The palette's marker stands 769 bytes from the end, before 256 * 3 bytes.
    const std::string good = SaveToBytes(Picture("RRG"), qzBITMAP_TYPE_PCX);
    ExpectOutcomes(qzBITMAP_TYPE_PCX,
                   {{"good", good, "RRG"},
                    {"long run", Patched(good, 128, Bytes({0xFF})).erase(130, 2), "RRR"},
                    {"maker", Patched(good, 0, "x"), "PCX: this is not a PCX file."},
                    {"version", Patched(good, 1, Bytes({3})), "PCX: version number too low"},
                    {"depth", Patched(good, 3, Bytes({4})), kUnsupported},
                    {"no width", Patched(good, 4, Words({9})), "PCX: couldn't allocate memory"},
                    {"short lines", Patched(good, 66, Words({2})), kUnsupported},
                    {"no palette", Patched(good, good.size() - 769, "x"), kUnsupported},
                    {"cut", good.substr(0, 129), kUnsupported}});
}

TEST_F(Pcx, WritesAPaletteWhenTheColoursFit) {
    // The three bytes are the number of planes and the length of a line, low byte first. With 256
    // colours that is one plane of 0x0100 bytes; with 257 it is three planes of 0x0102, as 257 is
    // rounded up to an even length.
    EXPECT_EQ(SaveToBytes(WithColours(256), qzBITMAP_TYPE_PCX).substr(65, 3), Bytes({1, 0, 1}));
    EXPECT_EQ(SaveToBytes(WithColours(257), qzBITMAP_TYPE_PCX).substr(65, 3), Bytes({3, 2, 1}));
    EXPECT_EQ(SaveToBytes(qzImage(100, 1), qzBITMAP_TYPE_PCX).substr(128, 5),
              Bytes({0xC0 | 63, 0, 0xC0 | 37, 0, 12}));
    // Both sizes are one step too large for 16-bit fields: a line of 65535 bytes would be rounded
    // up to 65536, and the last row of 65537 has the number 65536.
    EXPECT_EQ(SaveToBytes(qzImage(65535, 1), qzBITMAP_TYPE_PCX), "");
    EXPECT_EQ(SaveToBytes(qzImage(1, 65537), qzBITMAP_TYPE_PCX), "");
}

TEST_F(Png, KeepsOpaqueMagentaVisibleAndRefusesACutFile) {
    // Magenta marks the masked pixel, so the visible magenta beside it must move by one step, here
    // in red. A picture without a masked pixel must not gain a mask.
    const std::string file = SaveToBytes(Picture("M.R"), qzBITMAP_TYPE_PNG);
    EXPECT_EQ(Outcome(file), "#FE00FF.R");
    EXPECT_FALSE(LoadFromBytes(SaveToBytes(Picture("R"), qzBITMAP_TYPE_PNG)).HasMask());
    // The closing chunk takes 12 bytes, so cutting 20 also takes 8 from the chunk before it.
    EXPECT_EQ(Outcome(file.substr(0, file.size() - 20)),
              "Read Error\nCouldn't load a PNG image - file is corrupted or not enough memory.");
}

TEST_F(Png, PassesOverTheChunksBesideThePicture) {
    constexpr size_t kAfterHeader = 33;
    // A colour profile of zeros, in a stored block, which libpng would refuse by its name, quoting
    // it; unread, only its checksum is found wrong.
    const std::string profile =
        "%d%%" + Bytes({0, 0, 0x78, 1, 1}) + Words({200, ~200}) + std::string(200, '\0');
    // The length goes into one byte, so the profile must stay below 256 bytes; it has 4 + 5 + 4 +
    // 200 = 213. The question marks stand where the checksum belongs.
    const std::string chunk = Bytes({0, 0, 0, int(profile.size())}) + "iCCP" + profile + "????";
    EXPECT_EQ(Outcome(SaveToBytes(Picture("R"), qzBITMAP_TYPE_PNG).insert(kAfterHeader, chunk)),
              "R");
    EXPECT_EQ(m_log.Text(), "iCCP: CRC error");
}

TEST_F(Jpeg, QualityDefaultsTo75) {
    qzImage image = Photograph(64, 64);
    // Whole files are compared, so the default must be exactly 75 and not merely close to it.
    const std::string usual = SaveToBytes(image, qzBITMAP_TYPE_JPEG);
    image.SetOption(qzIMAGE_OPTION_QUALITY, 75);
    EXPECT_EQ(SaveToBytes(image, qzBITMAP_TYPE_JPEG), usual);
    image.SetOption(qzIMAGE_OPTION_QUALITY, 10);
    EXPECT_LT(SaveToBytes(image, qzBITMAP_TYPE_JPEG).size(), usual.size());
    EXPECT_EQ(Outcome(usual.substr(0, 30)), "JPEG: Couldn't load - file is probably corrupted.");
}

TEST_F(Tiff, RefusesMissingPixelsAndAnOverflowingSize) {
    // The last picture has no pixels either, yet the message is about its size, so the size is
    // checked first. Its 2^30 pixels at four bytes each make 2^32, which is 0 in 32 bits.
    ExpectOutcomes(
        qzBITMAP_TYPE_TIFF,
        {{"whole", GreyTiff(2, 1, "\xFF\xC0"), "WL"},
         {"no pixels", GreyTiff(2, 1, ""), "TIFF: Error reading image."},
         {"overflowing", GreyTiff(0x8000, 0x8000, ""),
          "TIFF: A picture of 32768 x 32768 pixels is too large: an image holds at most 2 GiB."}});
}

// Depths that libtiff's own converter does not take: 12-bit grey with alpha, 10-bit grey in which
// zero is white, each scaled to the full range.
TEST_F(Tiff, ReadsDeepGreyWithAlphaAndWhiteAsZero) {
    // Two shorts fill the four bytes of the value, the first one in the low half.
    const qzInt64 twoDepths = 12 | 12 << 16;
    const TiffFields withAlpha = {{kWidth, 2},
                                  {kHeight, 1},
                                  {kBits, twoDepths, kShortField, 2},
                                  {kPhotometric, 1},
                                  {kOffsets, qzInt64(TiffHeaderSize(1, 8))},
                                  {kSamplesPerPixel, 2},
                                  {kByteCounts, 6},
                                  {kExtraSamples, 2}};
    const TiffFields whiteZero = {{kWidth, 3},
                                  {kHeight, 1},
                                  {kBits, 10},
                                  {kPhotometric, 0},
                                  {kOffsets, qzInt64(TiffHeaderSize(1, 6))},
                                  {kByteCounts, 4}};
    // With alpha, the samples are FFF FFF and 800 000: opaque white, then a grey that is fully
    // transparent. With white as zero, the 10-bit samples are 0, 1023 and 512; the last gives
    // (1023 - 512) * 255 / 1023 = 127, or 0x7F.
    ExpectOutcomes(
        qzBITMAP_TYPE_TIFF,
        {{"alpha", TiffFile({withAlpha}) + Bytes({0xFF, 0xFF, 0xFF, 0x80, 0, 0}), "W."},
         {"white zero", TiffFile({whiteZero}) + Bytes({0, 0x3F, 0xF8, 0}), "WK#7F7F7F"}});
}

TEST_F(Tiff, AStripThatCannotBeReadStaysBlack) {
    // Grey rows of a strip each, of which only the first (white) and the last (light grey) lie in
    // the file.
    const auto rows = [](int width, int height, int orientation) {
        // Behind the directory come the table of offsets, the table of byte counts and then the
        // samples. For three rows these start at 110, 122 and 134.
        const qzInt64 offsets = TiffHeaderSize(1, 8), counts = offsets + 4 * height;
        const qzInt64 samples = counts + 4 * height;
        // The samples are two rows long, so an offset of 2 * width + row lies past the end of the
        // file for each middle row. The first and last rows are placed by hand, so the height must
        // be at least two.
        std::string places = Longs({samples}), sizes;
        for (int row = 1; row < height - 1; ++row)
            places += Longs({samples + 2 * width + row});
        places += Longs({samples + width});
        for (int row = 0; row < height; ++row)
            sizes += Longs({width});
        const TiffFields fields = {{kWidth, width},
                                   {kHeight, height},
                                   {kBits, 8},
                                   {kPhotometric, 1},
                                   {kOffsets, offsets, kLongField, height},
                                   {kOrientation, orientation},
                                   {kRowsPerStrip, 1},
                                   {kByteCounts, counts, kLongField, height}};
        return TiffFile({fields}) + places + sizes + std::string(width, '\xFF') +
               std::string(width, '\xC0');
    };
    EXPECT_EQ(Outcome(rows(1, 3, kFromTheTop), qzBITMAP_TYPE_TIFF), "W/K/L");
    EXPECT_EQ(Outcome(rows(1, 3, kFromTheBottom), qzBITMAP_TYPE_TIFF), "L/K/W");

    // 144 megapixels, which once came out as copies of the first row.
    constexpr int kSide = 12000;
    // The image takes 432 million bytes at three a pixel, so this bound can hold only if the rows
    // that stay black are never written to.
    constexpr qzInt64 kMostGrowth = 64 << 20;
    const qzInt64 before = PeakWorkingSet();
    const qzImage image = LoadFromBytes(rows(kSide, kSide, kFromTheTop), qzBITMAP_TYPE_TIFF);
    EXPECT_LT(PeakWorkingSet() - before, kMostGrowth);
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetRed(0, 1), 0);
    EXPECT_EQ(image.GetRed(0, kSide - 1), 0xC0);
}

TEST_F(Tiff, MemoryFollowsTheBytesOfADamagedFile) {
    constexpr unsigned kFewMiB = 4;
    // Each page claims a million strips and gives the place of one.
    const TiffFields strips = {{kWidth, 1},       {kHeight, 1000000}, {kBits, 8},
                               {kPhotometric, 1}, {kOffsets, 8},      {kRowsPerStrip, 1},
                               {kByteCounts, 1}};
    // Two hundred fields of a kind libtiff does not know, each made of the same last 128 KiB.
    constexpr int kSharers = 200, kShared = 1 << 17;
    TiffFields sharers = {{kWidth, 1},       {kHeight, 1},  {kBits, 8},
                          {kPhotometric, 1}, {kOffsets, 8}, {kByteCounts, 1}};
    // Worked out before the loop adds its fields, hence the added kSharers. A copy for each field
    // would take 200 * 128 KiB = 25 MiB. The tags rise from 40000, which keeps the directory in
    // order.
    const qzInt64 sharedAt = TiffHeaderSize(1, sharers.size() + kSharers);
    for (int i = 0; i < kSharers; ++i)
        sharers.push_back({kFirstPrivateTag + i, sharedAt, kUndefinedField, kShared});
    // One LZW strip that claims forty million bytes in a file of a hundred.
    const TiffFields claim = {{kWidth, 2000},        {kHeight, 2000},        {kBits, 8},
                              {kCompression, 5},     {kPhotometric, 1},      {kOffsets, 8},
                              {kRowsPerStrip, 2000}, {kByteCounts, 39000000}};
    // A picture of one pixel in a tile of sixteen million, packed in runs of 128 bytes.
    constexpr int kTileSide = 4096, kRun = 128, kPackBits = 32773;
    // The zero is the literal's own terminator, which is why two characters are appended for each
    // run.
    constexpr char kRunOfZeros[] = "\x81"; // the next byte, a zero, 128 times
    // The tile unpacks to 16 MiB, four times the memory allowed, from 131072 runs of two bytes, so
    // it cannot be held whole for its one pixel.
    const TiffFields tile = {{kWidth, 1},
                             {kHeight, 1},
                             {kBits, 8},
                             {kCompression, kPackBits},
                             {kPhotometric, 1},
                             {kTileWidth, kTileSide},
                             {kTileLength, kTileSide},
                             {kTileOffsets, qzInt64(TiffHeaderSize(1, 9))},
                             {kTileByteCounts, kTileSide * kTileSide / kRun * 2}};
    std::string runs;
    for (int i = 0; i < kTileSide * kTileSide / kRun; ++i)
        runs.append(kRunOfZeros, 2);
    const std::pair<const char*, std::string> files[] = {
        {"strips", TiffFile(std::vector<TiffFields>(40, strips))},
        {"sharers", TiffFile({sharers}) + std::string(kShared, '\0')},
        {"claim", TiffFile({claim}) + "\x80"},
        {"tile", TiffFile({tile}) + runs}};

    const TempFolder folder;
    for (const auto& [name, bytes] : files) {
        const std::string path = folder.Write(std::string(name) + ".tif", bytes);
        // Each file gets a process of its own, so the memory one file took cannot hide that of the
        // next.
        const ProgramResult result =
            RunProgram("memory_probe.exe", '"' + path + "\" " + std::to_string(qzBITMAP_TYPE_TIFF));
        ASSERT_EQ(result.exitCode, 0) << name << result.output;
        // The growth, in KiB, is what follows the last line break. Without a break, rfind gives
        // npos, and adding 1 wraps to 0, which takes the whole output. A break at the very end
        // would leave nothing to convert, and stoul would throw.
        const unsigned long growth =
            std::stoul(result.output.substr(result.output.rfind('\n') + 1));
        EXPECT_LT(growth, kFewMiB * 1024) << name << result.output;
    }
}

TEST_F(Tiff, CountsAndLoadsPagesThatShareTheirBytes) {
    // Each page holds the same colour profile, which is larger than the file is small.
    constexpr int kPages = 20, kProfile = 300000;
    // The directories take 8 + 20 * 90 = 1808 bytes, and each points to the one profile behind
    // them. A reader that charged each page for its own copy would count 6 MB in a file of about
    // 302 kB.
    const TiffFields page = {
        {kWidth, 1},
        {kHeight, 1},
        {kBits, 8},
        {kPhotometric, 1},
        {kOffsets, 8},
        {kByteCounts, 1},
        {kColourProfile, qzInt64(TiffHeaderSize(kPages, 7)), kUndefinedField, kProfile}};
    const std::string file =
        TiffFile(std::vector<TiffFields>(kPages, page)) + std::string(kProfile, '\0');
    qzMemoryInputStream stream(file.data(), file.size());
    EXPECT_EQ(qzImage::GetImageCount(stream, qzBITMAP_TYPE_TIFF), kPages);
    EXPECT_TRUE(LoadFromBytes(file, qzBITMAP_TYPE_TIFF, kPages - 1).Ok()) << m_log.Text();
}
