/*
 * Builds small GIF files byte by byte and checks what the decoder makes of them. Header, Control
 * and Frame return pieces that a test joins in file order, closing with ';' unless the missing end
 * is the point; Patched then overwrites single fields at fixed offsets. Pictures are compared
 * through Outcome, while Decoded keeps a decoder alive for tests that ask about frames. The
 * offsets hold only while Header stays 25 bytes long and the frame follows it directly.
 */
#include <qz/images/gif_decoder.h>

#include "formats.h"

using namespace qz::test;

namespace {

using Gif = FormatTest;

// Both follow from the code size of 2 that Frame writes: codes 0 to 3 are colours, 4 clears, 5
// ends, and 6 is the first code the data itself defines.
constexpr int kClear = 4;
constexpr int kEnd = 5;
constexpr int kInterlaced = 0x40;
constexpr char kBadFormat[] = "GIF: error in GIF image format.";

// The colours are R, G, B and M.
std::string Header(const char* version = "89a") {
    // These 25 bytes put a following frame's width at 30, its height at 32, its flags at 34 and
    // its code size at 35, where the tests patch them.
    return std::string("GIF") + version + Words({9, 8}) + Bytes({0x81, 2, 0}) +
           Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255});
}

std::string Control(int flags, int ticks, int transparent) {
    return Bytes({'!', 0xF9, 4, flags, ticks, 0, transparent, 0});
}

// Codes are three bits wide until the third after a clear.
std::string Frame(int width, std::initializer_list<int> codes, const std::string& moreBlocks = "") {
    // The first code takes the lowest bits: {4, 1, 5} packs to 4 + 8 + 320 = 0x14C. The block is
    // four bytes long, so at most ten codes fit.
    qzInt64 bits = 0;
    int count = 0;
    for (const int code : codes)
        bits |= qzInt64{code} << 3 * count++;
    return "," + Words({3, 4, width, 1}) + Bytes({0, 2, 4}) + Longs({bits}) + moreBlocks + '\0';
}

std::string Dot(int colour) {
    return Frame(1, {kClear, colour, kEnd});
}

struct Decoded {
    explicit Decoded(std::string file, bool animation = true)
        : bytes(std::move(file)), stream(bytes.data(), bytes.size()), decoder(&stream, animation),
          result(decoder.ReadGIF()) {}

    // The order matters: members are built as declared, and each one uses the one before it.
    std::string bytes;
    qzMemoryInputStream stream;
    qzGIFDecoder decoder;
    int result;
};

} // namespace

TEST_F(Gif, DecodesOrRefusesOddRasterData) {
    // After a clear and code 1, the next code to be defined is 6, which stands for the last string
    // and its first colour again, so GGG comes out. A 7 is taken the same way. Straight after a
    // clear there is no last string, so 6 is refused.
    ExpectOutcomes(
        qzBITMAP_TYPE_GIF,
        {{"newest code", Header() + Frame(3, {kClear, 1, 6}) + ";", "GGG"},
         {"string past the end", Header() + Frame(2, {kClear, 1, 6}) + ";", "GG"},
         {"early end code", Header() + Frame(2, {kClear, 1, kEnd}) + ";", "GK"},
         {"code too high", Header() + Frame(3, {kClear, 1, 7}) + ";", "GGG"},
         {"undefined after clear", Header() + Frame(3, {kClear, 6}) + ";", kBadFormat},
         {"code size", Patched(Header() + Dot(1) + ";", 35, Bytes({12})), kBadFormat},
         {"no width", Header() + Frame(0, {kClear}) + ";", kBadFormat},
         {"no frame", Header() + ";", kBadFormat},
         {"huge", Patched(Header() + Dot(1), 30, Words({-1, -1})),
          "GIF: A picture of 65535 x 65535 pixels is too large: an image holds at most 2 GiB."}});
}

TEST_F(Gif, WorksOnlyOnThePixelsThatArrive) {
    // One pixel wide and three high, whose data ends after two rows: the first and the last when
    // the rows are interlaced.
    const std::string column =
        Patched(Header() + Frame(1, {kClear, 1, 2, kEnd}) + ";", 32, Words({3}));
    EXPECT_EQ(Outcome(column), "G/B/K");
    EXPECT_EQ(Outcome(Patched(column, 34, Bytes({kInterlaced}))), "G/K/B");

    // Descriptors that claim 144 megapixels before three of them.
    constexpr int kSide = 12000;
    constexpr qzInt64 kMostGrowth = 64 << 20;
    // Code 6 repeats the green pixel twice, which makes the three pixels.
    const std::string claim =
        Patched(Header() + Frame(1, {kClear, 1, 6}) + ";", 30, Words({kSide, kSide}));
    for (const int flags : {0, kInterlaced}) {
        SCOPED_TRACE(flags);
        const qzInt64 before = PeakWorkingSet();
        const qzImage image = LoadFromBytes(Patched(claim, 34, Bytes({flags})));
        EXPECT_LT(PeakWorkingSet() - before, kMostGrowth);
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.GetGreen(2, 0), 255);
        // Black is not in the colour table, and colour 0 is red, so pixels that never arrived must
        // not come out as colour 0.
        EXPECT_EQ(image.GetRed(kSide - 1, kSide - 1), 0);
    }
}

TEST_F(Gif, TellsTruncationFromLeftOverBlocks) {
    // The first code already fills the frame. The spare block holds the bytes that start a frame
    // and an extension, so it must be skipped by its length and not searched.
    const std::string spare = Header() + Frame(1, {kClear, 1}, Bytes({3, ',', '!', 'x'})) + Dot(2);
    for (const bool animation : {false, true}) {
        EXPECT_EQ(Decoded(spare + ";", animation).result, qzGIF_OK);
        EXPECT_EQ(Decoded(spare, animation).result, qzGIF_TRUNCATED);
        EXPECT_EQ(Decoded(spare + ",12", animation).result, qzGIF_BAD_FORMAT);
    }
    EXPECT_EQ(Outcome(spare), "G");
    EXPECT_EQ(m_log.Text(), "GIF: data stream seems to be truncated.");
}

TEST_F(Gif, AControlExtensionAppliesToTheNextFrameOnly) {
    const std::string pair = Frame(2, {kClear, 1, 3});
    // 0x09 sets the transparent flag and disposal method 2. Before the third frame, the second
    // control replaces the first, so nothing is transparent there.
    const std::string file = Header() + Control(0x09, 7, 1) + pair + pair + Control(0x01, 0, 1) +
                             Control(0, 0, 1) + pair + ";";
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_GIF, 0), ".#FF00FE");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_GIF, 1), "GM");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_GIF, 2), "GM");
    EXPECT_EQ(Outcome(file, qzBITMAP_TYPE_GIF, 3), "GIF: Invalid gif index.");

    Decoded gif(file);
    // Seven hundredths of a second, given in milliseconds. A frame without a control of its own
    // reports -1.
    EXPECT_EQ(gif.decoder.GetDelay(), 70);
    EXPECT_EQ(gif.decoder.GetDisposalMethod(), qzGIF_DISPOSAL_TO_BACKGROUND);
    EXPECT_EQ(gif.decoder.GetTop(), 4u);
    EXPECT_EQ(gif.decoder.GetLogicalScreenWidth(), 9u);
    EXPECT_EQ(gif.decoder.GetBackgroundColour(), 2);
    gif.decoder.GoNextFrame();
    EXPECT_EQ(gif.decoder.GetDelay(), -1);
}

TEST_F(Gif, StepsThroughFrames) {
    const std::string frames = Dot(0) + Dot(1) + Dot(2) + ";";
    Decoded gif(Header() + frames);
    qzGIFDecoder& decoder = gif.decoder;
    const auto current = [&] { return Bytes({decoder.GetFrameIndex(), *decoder.GetData()}); };

    // GoFrame counts from 0 and GetFrameIndex from 1, so GoFrame(2) leads to frame 3.
    EXPECT_FALSE(decoder.GoPrevFrame() || decoder.GoFrame(0) || decoder.GoFrame(3));
    EXPECT_TRUE(decoder.GoFrame(2));
    EXPECT_EQ(current(), Bytes({3, 2}));
    EXPECT_FALSE(decoder.GoNextFrame());
    EXPECT_TRUE(decoder.GoNextFrame(true));
    EXPECT_EQ(current(), Bytes({1, 0}));
    EXPECT_TRUE(decoder.GoPrevFrame(true) && decoder.GoPrevFrame());
    EXPECT_EQ(current(), Bytes({2, 1}));

    // With version 87a, decoding stops after one frame, and even a cyclic step is refused.
    Decoded old(Header("87a") + frames);
    EXPECT_EQ(old.decoder.GetNumberOfFrames(), 1);
    EXPECT_FALSE(old.decoder.GoFirstFrame() || old.decoder.GoNextFrame(true));
}
