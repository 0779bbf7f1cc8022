#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/palette.h>

#include "graphics/native_bitmap.h"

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

void qzMask::SetMaskBitmap(QZHBITMAP maskBitmap) {
    if (m_maskBitmap && m_maskBitmap != maskBitmap)
        ::DeleteObject(m_maskBitmap);
    m_maskBitmap = maskBitmap;
}

bool qzMask::Create(const qzBitmap& bitmap) {
    if (!bitmap.Ok() || bitmap.GetDepth() != 1)
        return false;
    SetMaskBitmap(CreateMonoBitmap(bitmap.GetWidth(), bitmap.GetHeight()).Release());
    const LentBitmap lent(bitmap);
    return BlitBitmap(m_maskBitmap, bitmap.GetHBITMAP(), {{}, bitmap.GetSize()});
}

bool qzMask::Create(const qzBitmap& bitmap, const qzColour& colour) {
    if (!bitmap.Ok())
        return false;
    SetMaskBitmap(CreateMonoBitmap(bitmap.GetWidth(), bitmap.GetHeight()).Release());
    const LentBitmap lent(bitmap);
    return BlitBitmap(m_maskBitmap, bitmap.GetHBITMAP(), {{}, bitmap.GetSize()}, NOTSRCCOPY,
                      PALETTERGB(colour.Red(), colour.Green(), colour.Blue()));
}

bool qzMask::Create(const qzBitmap& bitmap, int paletteIndex) {
    SetMaskBitmap(nullptr);
    unsigned char red, green, blue;
    return bitmap.Ok() && bitmap.GetPalette()->GetRGB(paletteIndex, &red, &green, &blue) &&
           Create(bitmap, qzColour(red, green, blue));
}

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
