// Small images written as text, and picture files put together by hand.
#pragma once

#include <qz/images/image.h>
#include <qz/streams/memory_stream.h>

#include <string>
#include <string_view>
#include <vector>

namespace qz::test {

/// One letter for each pixel and '/' between the rows: K black, W white, R, G, B, M magenta,
/// L light grey, and '.' for the mask colour, which is (1, 2, 3).
qzImage Picture(std::string_view letters);

/// The reverse, with '.' for whatever the mask colour is and "#RRGGBB" for other colours.
std::string Letters(const qzImage& image);

/// Smooth changes of colour with a little noise.
qzImage Photograph(int width, int height);

std::string PixelBytes(const qzImage& image);

qzImage LoadFromBytes(const std::string& bytes, long type = qzBITMAP_TYPE_ANY, int index = -1);
/// Empty when saving fails.
std::string SaveToBytes(const qzImage& image, int type);

std::string Bytes(std::initializer_list<int> values);
/// Little-endian fields.
std::string Words(std::initializer_list<int> values);
std::string Longs(std::initializer_list<qzInt64> values);
std::string Patched(std::string bytes, size_t offset, const std::string& patch);

/// A colour table of K, W, R and G.
std::string FourColours();

/// The size of the first version of a bitmap's header.
constexpr int kBitmapInfoHeaderSize = 40;

/// `table` holds the colours or the masks.
std::string Dib(int width, int height, int bits, int compression, const std::string& table,
                const std::string& rows, int headerSize = kBitmapInfoHeaderSize);
std::string BmpFile(int width, int height, int bits, int compression, const std::string& table,
                    const std::string& rows, int headerSize = kBitmapInfoHeaderSize);

struct IconPicture {
    qzImage image;
    int colourCount = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
};

/// An icon file (type 1) or cursor file (type 2) of 24-bit pictures.
std::string IconFile(const std::vector<IconPicture>& pictures, int type = 1);
/// An animated cursor whose header states `frameCount`.
std::string AniFile(const std::vector<std::string>& frames, int frameCount);

} // namespace qz::test
