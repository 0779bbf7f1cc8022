#include <qz/graphics/palette.h>
#include <qz/images/quantize.h>

#include "formats.h"

#include <jpeglib.h>
#include <memory>

using namespace qz::test;

namespace {

using Quantize = FormatTest;

// libjpeg can reduce the colours as it decodes, by the same method.
qzImage ReduceWithLibjpeg(const std::string& file, int colours) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&codec, TRUE);
    codec.quantize_colors = TRUE;
    codec.desired_number_of_colors = colours;
    jpeg_start_decompress(&codec);

    qzImage image(codec.output_width, codec.output_height);
    std::vector<JSAMPLE> indices(codec.output_width);
    const JSAMPARRAY map = codec.colormap;
    for (int y = 0; y < image.GetHeight(); ++y) {
        JSAMPROW row = indices.data();
        jpeg_read_scanlines(&codec, &row, 1);
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetRGB(x, y, map[0][row[x]], map[1][row[x]], map[2][row[x]]);
    }
    jpeg_destroy_decompress(&codec);
    return image;
}

std::string Entry(const qzPalette& palette, int index) {
    unsigned char red, green, blue;
    return palette.GetRGB(index, &red, &green, &blue) ? Bytes({red, green, blue}) : "none";
}

} // namespace

TEST_F(Quantize, AgreesWithAnIndependentQuantiser) {
    const std::string file = SaveToBytes(Photograph(97, 61), qzBITMAP_TYPE_JPEG);
    for (const int colours : {8, 33, 256}) {
        qzImage reduced;
        ASSERT_TRUE(qzQuantize::Quantize(LoadFromBytes(file), reduced, colours, nullptr,
                                         qzQUANTIZE_FILL_DESTINATION));
        EXPECT_TRUE(PixelBytes(reduced) == PixelBytes(ReduceWithLibjpeg(file, colours))) << colours;
    }
}

TEST_F(Quantize, UsesNoMoreColoursThanThereAre) {
    qzImage reduced = Picture("W"); // too small, so it is replaced
    ASSERT_TRUE(
        qzQuantize::Quantize(Picture("RGB"), reduced, 8, nullptr, qzQUANTIZE_FILL_DESTINATION));
    EXPECT_EQ(Letters(reduced), "#FC0204#04FE04#0402FC");
    EXPECT_EQ(Entry(reduced.GetPalette(), 3), Bytes({0, 0, 0}));
    EXPECT_EQ(Entry(reduced.GetPalette(), 255), Bytes({0, 0, 0}));
}

TEST_F(Quantize, LeavesRoomForTheSystemColours) {
    qzImage reduced;
    qzPalette* palette = nullptr;
    unsigned char* indices = nullptr;
    ASSERT_TRUE(qzQuantize::Quantize(Photograph(50, 40), reduced, &palette, 256, &indices));
    const std::unique_ptr<qzPalette> ownedPalette(palette);
    const std::unique_ptr<unsigned char[]> ownedIndices(indices);

    std::string lookedUp;
    for (int i = 0; i < 50 * 40; ++i)
        lookedUp += indices[i] >= 20 ? Entry(*palette, indices[i]) : "system";
    EXPECT_TRUE(lookedUp == PixelBytes(reduced));
}

TEST_F(Quantize, ChangesNothingForAnInvalidSource) {
    qzImage destination = Picture("R");
    qzPalette* palette = nullptr;
    EXPECT_FALSE(qzQuantize::Quantize(qzImage(), destination, &palette));
    EXPECT_FALSE(qzQuantize::Quantize(qzImage(), destination));
    EXPECT_EQ(Letters(destination), "R");
    EXPECT_FALSE(palette || destination.HasPalette());
}
