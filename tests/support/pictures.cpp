/*
 * Turns letters into images and back, and builds bitmap, icon and animated cursor files byte by
 * byte, without the library's own writers. Colours travel as 0xRRGGBB numbers between the letter
 * table and the pixels. The file builders are layered: Fields writes little-endian numbers, Dib
 * puts a header before its table and rows, and BmpFile and IconFile wrap the result with their
 * offsets. AniFile takes whole icon or cursor files as frames and nests them in chunks. Sizes and
 * counts are mostly taken from the strings already built, while values passed in are written
 * unchecked, so a test can also state false ones.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace qz::test {
namespace {

constexpr qzUint32 kMaskColour = 0x010203;
constexpr int kBitmapFileHeaderSize = 14;
/// An icon file starts with a directory of 6 bytes and 16 for each picture.
constexpr int kIconDirectorySize = 6;
constexpr int kIconEntrySize = 16;
constexpr std::pair<char, qzUint32> kLetters[] = {
    {'K', 0x000000}, {'W', 0xFFFFFF}, {'R', 0xFF0000}, {'G', 0x00FF00},
    {'B', 0x0000FF}, {'M', 0xFF00FF}, {'L', 0xC0C0C0},
};

qzUint32 ColourAt(const qzImage& image, int x, int y) {
    return image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
}

// A pixel counts as masked when its colour equals the mask colour, however it came by it; without
// a mask none does.
bool IsMasked(const qzImage& image, int x, int y) {
    const qzUint32 key = image.GetMaskRed() << 16 | image.GetMaskGreen() << 8 | image.GetMaskBlue();
    return image.HasMask() && ColourAt(image, x, y) == key;
}

std::string NameOf(qzUint32 colour) {
    for (const auto& [letter, value] : kLetters) {
        if (value == colour)
            return {letter};
    }
    char name[16];
    std::snprintf(name, sizeof name, "#%06X", colour);
    return name;
}

// A character that is not in the table, such as '.', gives the mask colour.
qzUint32 ColourOf(char name) {
    for (const auto& [letter, value] : kLetters) {
        if (letter == name)
            return value;
    }
    return kMaskColour;
}

// Writes the low `width` bytes of each value, lowest first: 300 is 0x012C, so with a width of 2 it
// becomes 2C 01. Higher bytes are dropped without notice.
template <typename Values>
std::string Fields(const Values& values, int width) {
    std::string bytes;
    for (const auto value : values) {
        for (int i = 0; i < width; ++i)
            bytes += static_cast<char>(value >> 8 * i);
    }
    return bytes;
}

// Icon pictures hold the colour rows and then a mask of one bit per pixel, both from the bottom
// row up.
std::string IconDib(const qzImage& image) {
    const int width = image.GetWidth();
    std::string colours, mask;
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        // Mask rows are padded to a multiple of 4 bytes: 32 pixels take 4 bytes, 33 take 8.
        std::string maskRow((width + 31) / 32 * 4, '\0');
        for (int x = 0; x < width; ++x) {
            // The low three bytes of 0xRRGGBB come out as blue, green, red, the order of a 24-bit
            // bitmap. Masked pixels are black, so that combining them with the screen by XOR
            // leaves it unchanged.
            colours += Longs({IsMasked(image, x, y) ? 0 : ColourAt(image, x, y)}).substr(0, 3);
            // The leftmost pixel is the highest bit: x = 9 sets bit 6 of byte 1.
            maskRow[x / 8] |= IsMasked(image, x, y) << (7 - x % 8);
        }
        // Since a pixel has 3 bytes, width % 4 more bytes complete the row: 5 pixels take 15 bytes
        // and 1 of padding.
        colours.append(width % 4, '\0');
        mask += maskRow;
    }
    // The height in the header counts the colour rows and the mask rows together, hence the
    // doubling.
    return Dib(width, 2 * image.GetHeight(), 24, 0, "", colours + mask);
}

// The size field leaves out the padding byte, which brings the next chunk to an even offset. "odd"
// gets the size 3 but takes up 4 bytes.
std::string Chunk(const std::string& name, const std::string& data) {
    return name + Longs({qzInt64(data.size())}) + data + std::string(data.size() % 2, '\0');
}

} // namespace

qzImage Picture(std::string_view letters) {
    const int width = std::min(letters.find('/'), letters.size());
    // For "KW/RG" the width is 2 and the height (5 + 1) / 3 = 2. A single row has no slash, so
    // find gives npos and min picks the whole length.
    qzImage image(width, (letters.size() + 1) / (width + 1));
    for (size_t i = 0; i < letters.size(); ++i) {
        const qzUint32 colour = ColourOf(letters[i]);
        image.SetRGB(i % (width + 1), i / (width + 1), colour >> 16, colour >> 8, colour);
        // The mask is set here alone, so a picture without dots has none.
        if (letters[i] == '.')
            image.SetMaskColour(colour >> 16, colour >> 8, colour);
    }
    return image;
}

std::string Letters(const qzImage& image) {
    std::string letters = image.Ok() ? "" : "invalid";
    for (int y = 0; y < image.GetHeight(); ++y) {
        letters += y > 0 ? "/" : "";
        for (int x = 0; x < image.GetWidth(); ++x)
            letters += IsMasked(image, x, y) ? "." : NameOf(ColourAt(image, x, y));
    }
    return letters;
}

qzImage Photograph(int width, int height) {
    const qzImage image(width, height);
    // The default seed makes the noise, and so the picture, the same on every run.
    std::minstd_rand noise;
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double wave = 0.5 + 0.5 * std::sin(5.0 * x / width + 3.0 * y / height);
            // The levels lie between 0 and 1, so the largest result is 10 + 230 + 7 = 247, which
            // fits in a byte.
            for (const double level : {double(x) / width, double(y) / height, wave})
                *out++ = static_cast<unsigned char>(10 + 230 * level + noise() % 8);
        }
    }
    return image;
}

std::string PixelBytes(const qzImage& image) {
    const unsigned char* data = image.GetData();
    return std::string(data, data + 3 * image.GetWidth() * image.GetHeight());
}

qzImage LoadFromBytes(const std::string& bytes, long type, int index) {
    qzMemoryInputStream stream(bytes.data(), bytes.size());
    return qzImage(stream, type, index);
}

std::string SaveToBytes(const qzImage& image, int type) {
    qzMemoryOutputStream stream;
    if (!image.SaveFile(stream, type))
        return {};
    return std::string(static_cast<const char*>(stream.GetData()), stream.GetSize());
}

std::string Bytes(std::initializer_list<int> values) {
    return Fields(values, 1);
}

std::string Words(std::initializer_list<int> values) {
    return Fields(values, 2);
}

std::string Longs(std::initializer_list<qzInt64> values) {
    return Fields(values, 4);
}

// Overwrites without moving what follows. A patch that runs past the end lengthens the string, and
// an offset beyond the end throws.
std::string Patched(std::string bytes, size_t offset, const std::string& patch) {
    return bytes.replace(offset, patch.size(), patch);
}

std::string FourColours() {
    return Longs({ColourOf('K'), ColourOf('W'), ColourOf('R'), ColourOf('G')});
}

// headerSize must be at least 40. The bytes of a longer header are filled with 0x55 instead of
// zeros, so a reader that uses them gets noticeable values.
std::string Dib(int width, int height, int bits, int compression, const std::string& table,
                const std::string& rows, int headerSize) {
    // A table beside deeper pixels holds masks, so it is not counted as colours.
    const qzInt64 colours = bits <= 8 ? table.size() / 4 : 0;
    return Longs({headerSize, width, height}) + Words({1, bits}) +
           Longs({compression, qzInt64(rows.size()), 0, 0, colours, 0}) +
           std::string(headerSize - kBitmapInfoHeaderSize, '\x55') + table + rows;
}

std::string BmpFile(int width, int height, int bits, int compression, const std::string& table,
                    const std::string& rows, int headerSize) {
    // Where the rows start: with a header of 40 bytes and four colours, 14 + 40 + 16 = 70.
    const qzInt64 offset = kBitmapFileHeaderSize + headerSize + table.size();
    return "BM" + Longs({offset + qzInt64(rows.size()), 0, offset}) +
           Dib(width, height, bits, compression, table, rows, headerSize);
}

std::string IconFile(const std::vector<IconPicture>& pictures, int type) {
    std::string directory = Words({0, type, int(pictures.size())});
    std::string data;
    for (const IconPicture& picture : pictures) {
        const std::string dib = IconDib(picture.image);
        // A side of 256 does not fit in a byte and is stored as 0. The offset counts the whole
        // directory and the pictures so far: the first of two starts at 6 + 2 * 16 = 38, which is
        // why data grows after its entry is written.
        directory +=
            Bytes({picture.image.GetWidth() % 256, picture.image.GetHeight() % 256,
                   picture.colourCount, 0}) +
            Words({picture.hotSpotX, picture.hotSpotY}) +
            Longs({qzInt64(dib.size()),
                   qzInt64(kIconDirectorySize + kIconEntrySize * pictures.size() + data.size())});
        data += dib;
    }
    return directory + data;
}

std::string AniFile(const std::vector<std::string>& frames, int frameCount) {
    std::string list = "fram";
    for (const std::string& frame : frames)
        list += Chunk("icon", frame);
    // The 36 is the header's own size, nine fields of 4 bytes. frameCount need not match the
    // frames that follow.
    const std::string header = Longs({36, frameCount, frameCount, 0, 0, 0, 0, 10, 1});
    return Chunk("RIFF",
                 "ACON" + Chunk("INAM", "odd") + Chunk("anih", header) + Chunk("LIST", list));
}

} // namespace qz::test
