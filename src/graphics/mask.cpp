/*
 * Builds and owns the monochrome bitmap that says which pixels of a picture are drawn: ones are
 * drawn and zeros are transparent. The mask comes from a black and white bitmap, a colour or a
 * palette index, and each way ends in SetMaskBitmap, which frees the bitmap held before.
 */
#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/palette.h>

#include "graphics/native_bitmap.h"

#include <vector>

using namespace qz;

QZ_DYNAMIC_CLASS(qzMask, qzObject)

qzMask::qzMask(const qzBitmap& bitmap, const qzColour& colour) {
    Create(bitmap, colour);
}

qzMask::qzMask(const qzBitmap& bitmap, int paletteIndex) {
    Create(bitmap, paletteIndex);
}

qzMask::qzMask(const qzBitmap& bitmap) {
    Create(bitmap);
}

qzMask::~qzMask() {
    SetMaskBitmap(nullptr);
}

// Takes ownership of the handle. Passing the one already held keeps it alive, and null just
// releases it.
void qzMask::SetMaskBitmap(QZHBITMAP maskBitmap) {
    if (m_maskBitmap && m_maskBitmap != maskBitmap)
        ::DeleteObject(m_maskBitmap);
    m_maskBitmap = maskBitmap;
}

namespace {

/// Whether a bitmap holds nothing but black and white: a monochrome picture kept at the screen's
/// depth, as a bitmap file of one bit a pixel is loaded.
bool IsBlackAndWhite(const qzBitmap& bitmap) {
    const qzRect whole({}, bitmap.GetSize());
    const std::vector<qzUint8> white =
        GetDeviceBits(CopyToMono(bitmap.GetHBITMAP(), whole, SRCCOPY, RGB(255, 255, 255)));
    const std::vector<qzUint8> black =
        GetDeviceBits(CopyToMono(bitmap.GetHBITMAP(), whole, SRCCOPY, RGB(0, 0, 0)));
    // Leaving on empty data also keeps the division below away from a height of zero.
    if (white.empty() || white.size() != black.size())
        return false;
    // Every pixel is one of the two colours exactly when one copy has it and the other does not.
    const size_t rowSize = white.size() / whole.height;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            const size_t at = rowSize * y + x / 8;
            // The leftmost pixel is the highest bit, so x = 10 is tested in byte 1 with 0x20. A
            // grey pixel is 0 in both copies, the XOR gives 0, and the bitmap is rejected.
            if (((white[at] ^ black[at]) & (0x80 >> x % 8)) == 0)
                return false;
        }
    }
    return true;
}

} // namespace

bool qzMask::Create(const qzBitmap& bitmap) {
    if (!bitmap.Ok())
        return false;
    const LentBitmap lent(bitmap);
    // A refused bitmap leaves the former mask in place, since nothing has been replaced yet.
    if (bitmap.GetDepth() != 1 && !IsBlackAndWhite(bitmap))
        return false;
    SetMaskBitmap(CreateMonoBitmap(bitmap.GetWidth(), bitmap.GetHeight()).Release());
    return BlitBitmap(m_maskBitmap, bitmap.GetHBITMAP(), {{}, bitmap.GetSize()});
}

bool qzMask::Create(const qzBitmap& bitmap, const qzColour& colour) {
    if (!bitmap.Ok())
        return false;
    SetMaskBitmap(CreateMonoBitmap(bitmap.GetWidth(), bitmap.GetHeight()).Release());
    const LentBitmap lent(bitmap);
    // Pixels of the given colour turn white in the monochrome conversion and NOTSRCCOPY flips them
    // to 0, so red, blue, red keyed on red gives 0, 1, 0.
    return BlitBitmap(m_maskBitmap, bitmap.GetHBITMAP(), {{}, bitmap.GetSize()}, NOTSRCCOPY,
                      PALETTERGB(colour.Red(), colour.Green(), colour.Blue()));
}

bool qzMask::Create(const qzBitmap& bitmap, int paletteIndex) {
    // The old mask goes first, so an index without a colour leaves no mask at all.
    SetMaskBitmap(nullptr);
    unsigned char red, green, blue;
    return bitmap.Ok() && bitmap.GetPalette()->GetRGB(paletteIndex, &red, &green, &blue) &&
           Create(bitmap, qzColour(red, green, blue));
}

// The caller owns the returned bitmap. If either dimension is zero, both are taken from the mask.
QZHBITMAP qzInvertMask(QZHBITMAP mask, int width, int height) {
    if (!mask)
        return nullptr;
    if (width == 0 || height == 0) {
        const BITMAP info = DescribeBitmap(mask);
        width = info.bmWidth;
        height = info.bmHeight;
    }
    return CopyToMono(mask, {0, 0, width, height}, NOTSRCCOPY).Release();
}
