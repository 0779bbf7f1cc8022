/*
 * Builds monochrome cursors by two routes, both ending in CreateCursor with an AND plane and an
 * XOR plane. The icon route picks one entry from the file's directory, checks the DIB inside it,
 * folds any alpha into the mask and reduces the picture to one bit per pixel. The bitmap route
 * derives both planes by matching colours in the bitmap, then treats what lies beyond its edges. A
 * step that fails on either route gives a null handle.
 */
#include "graphics/cursor_files.h"

#include "graphics/native_bitmap.h"
#include "graphics/packed_dib.h"
#include "images/icon_format.h"
#include "images/pixels.h"

#include <algorithm>
#include <cstring>

namespace qz {
namespace {

constexpr int kAlphaBits = 32;

// The bytes of the chosen entry, inside `file`.
std::optional<ByteReader> qzReadIconFileImage(ByteReader file, qzSize& size) {
    const IconHeader header = IconHeader::Read(file);
    IconEntry entry = IconEntry::Read(file);
    const qzSize wanted = GetSystemIconSize();
    // The first entry has been read already, hence the start at 1. With three entries and no
    // match, the second and third are read and the third stays.
    for (int i = 1; i < header.count && qzSize(entry.width, entry.height) != wanted; ++i)
        entry = IconEntry::Read(file);
    if (header.type != kIconFile || !file.Seek(entry.offset))
        return std::nullopt;

    // Written before the image bytes are checked, so the caller's size may have changed even when
    // no image comes back.
    size = {entry.width, entry.height};
    const qzUint8* image = file.ReadBytes(entry.size);
    return image ? std::optional(ByteReader(image, entry.size)) : std::nullopt;
}

// GDI converts from any accepted depth here. SetDIBits also turns the upward rows over, which is
// why the picture, unlike the mask, does not go through TurnMaskOver.
std::vector<qzUint8> ReduceToMono(FullDibInfo info, const qzUint8* bits) {
    const UniqueBitmap mono = CreateMonoBitmap(info.header.biWidth, info.header.biHeight);
    ::SetDIBits(ScreenDC(), mono, 0, info.header.biHeight, bits, info.Get(), DIB_RGB_COLORS);
    return GetDeviceBits(mono);
}

// From the rows of a 1-bit DIB, which run upwards, to those of a monochrome bitmap.
std::vector<qzUint8> TurnMaskOver(const qzUint8* rows, int width, int height) {
    // DIB rows are padded to four bytes, monochrome bitmap rows to two. At a width of 16, two
    // bytes are copied out of each four.
    const size_t rowSize = GetMonoRowSize(width);
    std::vector<qzUint8> mask(rowSize * height);
    for (int y = height - 1; y >= 0; --y, rows += GetDibRowSize(width, 1))
        std::copy_n(rows, rowSize, &mask[rowSize * y]);
    return mask;
}

// Where a 32-bit picture has alpha that is not all 0, it decides transparency, since its AND mask
// is often empty. Transparent pixels become black, so that they do not invert the screen.
void TakeMaskFromAlpha(std::vector<qzUint8>& picture, std::vector<qzUint8>& mask, int width,
                       int height) {
    constexpr int kAlphaByte = 3;
    bool isUsed = false;
    for (size_t i = kAlphaByte; i < picture.size() && !isUsed; i += sizeof(qzUint32))
        isUsed = picture[i] != 0;
    if (!isUsed)
        return;
    // Picture and mask both still run upwards here, so the same y addresses the same row in each.
    const size_t maskRow = GetDibRowSize(width, 1);
    // The file's own mask is dropped entirely once alpha counts; the loop sets bits for the
    // transparent pixels alone.
    std::fill(mask.begin(), mask.end(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            qzUint8* pixel = &picture[4 * (size_t(width) * y + x)];
            if (pixel[kAlphaByte] < kLeastVisibleAlpha) {
                std::fill_n(pixel, kAlphaByte, 0);
                // The leftmost pixel is the highest bit: x = 10 gives byte 1 and bit 0x20.
                mask[maskRow * y + x / 8] |= 0x80 >> x % 8;
            }
        }
    }
}

HCURSOR qzCursorFromIconImage(ByteReader image, const qzPoint& hotSpot, HINSTANCE instance) {
    const DibHeader header = DibHeader::Read(image);
    const int width = header.width;
    // The stored height covers both parts, so a 32-pixel icon says 64.
    const int height = header.height / 2; // the picture and the mask
    FullDibInfo info = {MakeDibHeader(width, height, header.bits), {}};
    const qzUint32 colourCount = header.GetColourCount();
    // These limits must come before the sizes below: they keep the products small and the colour
    // table within info.colours.
    if (header.size < kDibInfoHeaderSize || header.compression != kDibPlain ||
        !IsDibDepth(header.bits) || width < 1 || width > kLargestIconSide || height < 1 ||
        height > kLargestIconSide || colourCount > std::size(info.colours))
        return nullptr;

    // The header states its own length, so a longer one is skipped up to the colour table.
    image.Seek(header.size);
    const qzUint8* colours = image.ReadBytes(kDibColourSize * colourCount);
    const size_t pictureSize = GetDibRowSize(width, header.bits) * height;
    const size_t maskSize = GetDibRowSize(width, 1) * height;
    const qzUint8* pictureBytes = image.ReadBytes(pictureSize);
    const qzUint8* maskBytes = image.ReadBytes(maskSize);
    // One test covers the three reads above; their pointers must not be used before it.
    if (!image.Ok())
        return nullptr;
    std::memcpy(info.colours, colours, kDibColourSize * colourCount);
    std::vector<qzUint8> picture(pictureBytes, pictureBytes + pictureSize);
    std::vector<qzUint8> mask(maskBytes, maskBytes + maskSize);
    if (header.bits == kAlphaBits)
        TakeMaskFromAlpha(picture, mask, width, height);
    const std::vector<qzUint8> xorPlane = ReduceToMono(info, picture.data());
    if (xorPlane.empty())
        return nullptr;
    return ::CreateCursor(instance, hotSpot.x, hotSpot.y, width, height,
                          TurnMaskOver(mask.data(), width, height).data(), xorPlane.data());
}

// Windows copies nothing from beyond a bitmap's edge, so a bitmap smaller than a cursor would
// leave the rest of it opaque black; it is made transparent instead.
void HideOutside(std::vector<qzUint8>& andPlane, std::vector<qzUint8>& xorPlane,
                 const qzSize& size) {
    const size_t rowSize = GetMonoRowSize(kCursorSize);
    for (int y = 0; y < kCursorSize; ++y) {
        // A bitmap 20 pixels wide is covered up to x = 20 in its own rows and not at all in the
        // rows below it. The limit keeps a wide bitmap from passing the row's end.
        const int covered = y < size.height ? std::min(size.width, kCursorSize) : 0;
        for (int x = covered; x < kCursorSize; ++x) {
            const qzUint8 bit = 0x80 >> x % 8;
            // An AND bit of 1 with an XOR bit of 0 leaves the screen as it is.
            andPlane[rowSize * y + x / 8] |= bit;
            xorPlane[rowSize * y + x / 8] &= ~bit;
        }
    }
}

} // namespace

HCURSOR qzCursorFromIconFile(const qzString& name, HINSTANCE instance, const qzPoint& hotSpot,
                             qzSize& size) {
    // Must outlive `image`, which points into these contents.
    const std::optional<FileContents> file = ReadWholeFile(name);
    const auto image = file ? qzReadIconFileImage(file->GetReader(), size) : std::nullopt;
    return image ? qzCursorFromIconImage(*image, hotSpot, instance) : nullptr;
}

HCURSOR qzCursorFromBitmapHandle(HINSTANCE instance, HBITMAP bitmap, const qzPoint& hotSpot) {
    // Yields a plane with 1 where a pixel has the given colour. Light grey thus sets the AND bit,
    // black the XOR bit, and other colours neither, which shows as black.
    const auto findColour = [bitmap](COLORREF colour) {
        return GetDeviceBits(CopyToMono(bitmap, {0, 0, kCursorSize, kCursorSize}, SRCCOPY, colour));
    };
    std::vector<qzUint8> andPlane = findColour(RGB(191, 191, 191));
    std::vector<qzUint8> xorPlane = findColour(RGB(0, 0, 0));
    if (andPlane.empty() || xorPlane.empty())
        return nullptr;
    const BITMAP described = DescribeBitmap(bitmap);
    HideOutside(andPlane, xorPlane, {described.bmWidth, described.bmHeight});
    return ::CreateCursor(instance, std::min(hotSpot.x, kCursorSize),
                          std::min(hotSpot.y, kCursorSize), kCursorSize, kCursorSize,
                          andPlane.data(), xorPlane.data());
}

} // namespace qz
