#include <qz/graphics/dib.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/palette.h>

#include "graphics/packed_dib.h"
#include "images/codec_support.h"

#include <algorithm>

using namespace qz;

namespace {

constexpr WORD kPaletteVersion = 0x300;

bool CreateHandles(HDC screen, CheckedDib& dib, HPALETTE* palette, HBITMAP* bitmap) {
    UniquePalette colours(qzPaletteFromDIB(&dib.info));
    const ScopedPalette selected(screen, colours, true);
    *bitmap = ::CreateDIBitmap(screen, &dib.info.header, CBM_INIT, dib.bits, dib.info.Get(),
                               DIB_RGB_COLORS);
    *palette = *bitmap ? colours.Release() : nullptr;
    return *bitmap != nullptr;
}

int ChooseDibDepth(const BITMAP& bitmap) {
    const int depth = bitmap.bmPlanes * bitmap.bmBitsPixel;
    return depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;
}

} // namespace

QZHPALETTE qzPaletteFromDIB(const void* dib) {
    const auto& header = *static_cast<const BITMAPINFOHEADER*>(dib);
    if (header.biSize < sizeof header || header.biClrUsed == 0)
        return static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));

    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } palette = {kPaletteVersion, static_cast<WORD>(std::min<DWORD>(header.biClrUsed, 256)), {}};
    const bool masksFollow = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header;
    const auto colours = reinterpret_cast<const RGBQUAD*>(
        static_cast<const char*>(dib) + header.biSize + (masksFollow ? kDibMasksSize : 0));
    std::transform(colours, colours + palette.count, palette.entries, [](const RGBQUAD& colour) {
        return PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
    });
    return ::CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
}

bool qzDIBToHandles(QZHDC screen, QZHGLOBAL dib, QZHPALETTE* palette, QZHBITMAP* bitmap) {
    *palette = nullptr;
    *bitmap = nullptr;
    const GlobalLocked<> block(dib);
    ByteReader data(block.Get(), block.GetSize());
    std::optional<CheckedDib> checked = CheckedDib::Read(data);
    return checked && CreateHandles(screen, *checked, palette, bitmap);
}

bool qzBMPFileToHandles(const qzString& name, QZHBITMAP* bitmap, QZHPALETTE* palette) {
    *palette = nullptr;
    *bitmap = nullptr;
    const std::optional<FileContents> file = ReadWholeFile(name);
    if (!file) {
        qzLogError(qzTranslate("Can't open file '%s'"), name.c_str());
        return false;
    }

    ByteReader data = file->GetReader();
    if (data.Read16() != kDibSignature)
        return false;
    data.Skip(8); // file size, reserved
    const qzUint32 bitsOffset = data.Read32();
    std::optional<CheckedDib> checked = CheckedDib::Read(data, bitsOffset);
    return checked && CreateHandles(ScreenDC(), *checked, palette, bitmap);
}

bool qzBMPFileToBitmap(const qzString& name, qzBitmap* bitmap, qzPalette** palette) {
    if (palette)
        *palette = nullptr;
    HBITMAP handle;
    UniquePalette colours;
    if (!qzBMPFileToHandles(name, &handle, colours.Receive()))
        return false;

    if (bitmap->Ok())
        bitmap->UnRef();
    AdoptBitmap(*bitmap, handle);
    if (palette && colours) {
        *palette = new qzPalette;
        (*palette)->SetHPALETTE(colours.Release());
    }
    return true;
}

QZHGLOBAL qzBitmapToDIB(QZHBITMAP bitmap, QZHPALETTE palette) {
    const BITMAP source = DescribeBitmap(bitmap);
    const int depth = ChooseDibDepth(source);
    const size_t bitsOffset = kDibInfoHeaderSize + (depth <= 8 ? kDibColourSize << depth : 0);
    const auto bitsSize = CheckedProduct({GetDibRowSize(source.bmWidth, depth), source.bmHeight});
    if (bitsSize.value_or(0) == 0)
        return nullptr;

    UniqueGlobal dib(::GlobalAlloc(GHND, bitsOffset + *bitsSize));
    const GlobalLocked<BITMAPINFO> info(dib);
    if (!info)
        return nullptr;
    info->bmiHeader = MakeDibHeader(source.bmWidth, source.bmHeight, depth);

    const ScreenDC screen;
    const ScopedPalette selected(screen, palette);
    char* const bits = reinterpret_cast<char*>(info.Get()) + bitsOffset;
    if (!::GetDIBits(screen, bitmap, 0, source.bmHeight, bits, info.Get(), DIB_RGB_COLORS))
        return nullptr;
    return dib.Release();
}

bool qzDIBToBMPFile(const qzString& name, QZHGLOBAL dib) {
    const GlobalLocked<qzUint8> block(dib);
    ByteReader data(block.Get(), block.GetSize());
    const std::optional<CheckedDib> checked = CheckedDib::Read(data);
    if (!checked)
        return false;

    FieldWriter header;
    header.Put16(kDibSignature).Put32(kDibFileHeaderSize + block.GetSize()).Put32(0);
    header.Put32(kDibFileHeaderSize + (checked->bits - block.Get()));
    const std::string_view contents(reinterpret_cast<char*>(block.Get()), block.GetSize());
    return WriteWholeFile(name, {header.GetBytes(), contents});
}

bool qzBitmapToBMPFile(const qzString& name, const qzBitmap* bitmap, const qzPalette* palette) {
    const UniqueGlobal dib(
        qzBitmapToDIB(bitmap->GetHBITMAP(), palette ? palette->GetHPALETTE() : nullptr));
    return qzDIBToBMPFile(name, dib);
}
