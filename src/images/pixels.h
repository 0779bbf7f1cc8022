// The pixels of an image as the library's own code sees them.
#pragma once

#include <qz/images/image.h>

#include "core/checked_size.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qz {

/// One pixel, laid out as in an image's buffer.
struct Rgb {
    qzUint8 red;
    qzUint8 green;
    qzUint8 blue;

    static constexpr Rgb FromKey(qzUint32 key) {
        return {qzUint8(key >> 16), qzUint8(key >> 8), qzUint8(key)};
    }
    /// 0xRRGGBB, the key of a histogram.
    constexpr qzUint32 Key() const { return red << 16 | green << 8 | blue; }

    constexpr bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    constexpr bool operator!=(const Rgb& other) const { return !(*this == other); }
};
static_assert(sizeof(Rgb) == 3);

/// A sample of a format whose samples run from 0 to `maximum` on the full 8-bit range, rounded to
/// the nearest: the largest value is 255 whatever the format's precision, as every reader gives it.
constexpr qzUint8 ScaleToByte(qzUint64 value, qzUint64 maximum) {
    if (maximum == 0)
        return 0;
    value = value < maximum ? value : maximum;
    return static_cast<qzUint8>((value * 255 + maximum / 2) / maximum);
}

/// The same for a channel of `bits` bits, 1 to 32: a 5-bit channel of 31 is 255.
constexpr qzUint8 ScaleChannel(qzUint32 value, int bits) {
    return ScaleToByte(value, (qzUint64{1} << bits) - 1);
}
static_assert(ScaleChannel(31, 5) == 255 && ScaleChannel(16, 5) == 132 &&
              ScaleChannel(1, 1) == 255);
static_assert(ScaleChannel(0x8000, 16) == 128 && ScaleChannel(0xFFFFFFFF, 32) == 255);

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

/// The mask colour that stands for the transparency of a file, and the neighbours to which an
/// opaque pixel of that colour is moved.
constexpr Rgb kMagenta = {255, 0, 255};
constexpr Rgb kMagentaLessRed = {254, 0, 255};
constexpr Rgb kMagentaLessBlue = {255, 0, 254};

constexpr int kColourTableSize = 256;
using ColourTable = std::array<Rgb, kColourTableSize>;

/// A view of an image's buffer. It is empty for an invalid image.
class Pixels {
public:
    explicit Pixels(const qzImage& image)
        : width(image.GetWidth()), height(image.GetHeight()),
          m_first(reinterpret_cast<Rgb*>(image.GetData())) {}

    size_t size() const { return size_t(width) * height; }
    Rgb* begin() const { return m_first; }
    Rgb* end() const { return m_first + size(); }

    Rgb* Row(int y) const { return m_first + size_t(width) * y; }
    qzUint8* RowBytes(int y) const { return reinterpret_cast<qzUint8*>(Row(y)); }
    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    const int width;
    const int height;

private:
    Rgb* m_first;
};

/// The first colour from `start` on, counting red, then green, then blue and never reaching 255,
/// that no pixel from `first` to `last` has and that is not `alsoUsed`; nothing, after an error
/// message, when every one is taken.
std::optional<Rgb> FindUnusedColour(const Rgb* first, const Rgb* last, std::optional<Rgb> alsoUsed,
                                    Rgb start = {1, 0, 0});

/// What is logged when an image has no colour left to mark its mask with.
constexpr char kNoColourForTheMask[] = "No Unused Color in image being masked";

/// Nothing when the image has no mask.
inline std::optional<Rgb> GetMaskColour(const qzImage& image) {
    if (!image.HasMask())
        return std::nullopt;
    return Rgb{image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()};
}

inline void SetMaskColour(qzImage& image, Rgb colour) {
    image.SetMaskColour(colour.red, colour.green, colour.blue);
}

/// A pixel with its opacity, from 0 (transparent) to 255; the colour is not premultiplied.
struct Rgba {
    Rgb colour;
    qzUint8 alpha;
};
static_assert(sizeof(Rgba) == 4);

/// Below this opacity a pixel belongs to the mask.
constexpr qzUint8 kLeastVisibleAlpha = 128;

/// What an image keeps of a file's alpha, so that Windows can draw the picture blended: the alpha
/// of each pixel, and the colours of the pixels that the mask hides though they are not wholly
/// transparent, whose place in the image holds the mask colour. The other pixels' colours are the
/// image's own.
struct Translucency {
    static constexpr size_t kPieceSize = 1 << 14;

    /// Whether a pixel of this alpha is hidden by the mask, but keeps its colour here.
    static bool KeepsColour(qzUint8 alpha) { return alpha > 0 && alpha < kLeastVisibleAlpha; }

    /// The colour of the `n`th pixel, in the image's order, for which KeepsColour holds.
    Rgb GetHiddenColour(size_t n) const { return hidden[n / kPieceSize][n % kPieceSize]; }

    Block<qzUint8> alpha;           // one for each pixel
    std::vector<Block<Rgb>> hidden; // in pieces of kPieceSize, so that none is copied as they grow
    size_t hiddenCount = 0;
    bool hasHoles = false; // some pixel is below kLeastVisibleAlpha
};

/// Collects the alpha of a picture a row at a time, from the top, for an image of its size.
class TranslucencyBuilder {
public:
    /// False when memory runs out.
    bool Begin(const Pixels& pixels);

    /// The same, but the alpha goes to `alpha`, one byte for each of the image's pixels, which may
    /// hold it already.
    bool Begin(Block<qzUint8> alpha);

    /// Counts `count` pixels that are in the image already, opaque, or holes of the mask colour
    /// magenta.
    void KeepMasked(const Rgb* colours, size_t count);

    /// Writes the colours of `count` pixels to `out`: one below kLeastVisibleAlpha becomes the mask
    /// colour magenta, and an opaque magenta moves to its neighbour. False when memory runs out.
    bool Keep(const Rgba* in, size_t count, Rgb* out);

    /// Gives `image` what was collected, with its mask turned on when there are holes.
    void Finish(qzImage& image);

private:
    bool KeepHiddenColour(Rgb colour);

    std::shared_ptr<Translucency> m_kept;
    size_t m_next = 0;
};

/// Makes the image's pixels and mask from `pixels`, one for each of its pixels, as
/// TranslucencyBuilder does, and keeps their alpha. Short of memory, only the mask is kept.
void SetTranslucentPixels(qzImage& image, Block<Rgba> pixels);

/// What was kept of the image's alpha, or null. Where the image has been painted since, its own
/// colour holds; once the mask that hides its holes is turned off, nothing is translucent.
const Translucency* GetTranslucency(const qzImage& image);

/// Copies `count` pixels, exchanging the first and third byte of each: Windows stores blue first.
void SwapRedAndBlue(const qzUint8* from, qzUint8* to, size_t count);

} // namespace qz
