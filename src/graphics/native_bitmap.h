// Operations on bitmap and icon handles that bitmaps, masks, icons and cursors share.
#pragma once

#include <qz/core/geometry.h>

#include "core/handles.h"

#include <vector>

class qzBitmap;

namespace qz {

/// All zero for a handle that is no bitmap.
BITMAP DescribeBitmap(HBITMAP bitmap);

/// Stores the handle in `bitmap` together with its size and depth.
void AdoptBitmap(qzBitmap& bitmap, HBITMAP handle);

UniqueBitmap CopyBitmap(HBITMAP bitmap);

/// True for a 32-bit section whose alpha is not all 0, which Windows blends when it is part of an
/// icon.
bool HasAlpha(HBITMAP bitmap);

UniqueBitmap CreateMonoBitmap(int width, int height, const void* bits = nullptr);

/// Combines the `area` of `source` into the top left corner of `target`. Where colours become
/// monochrome, `background` becomes white, and so it does from a monochrome `source` too. False
/// when either bitmap is selected into a context.
bool BlitBitmap(HBITMAP target, HBITMAP source, const qzRect& area, DWORD operation = SRCCOPY,
                COLORREF background = RGB(255, 255, 255));

/// Takes `bitmap` out of the memory context that holds it for as long as it lives, and puts it
/// back, so that the handle can be selected elsewhere: Windows selects a bitmap into one context
/// at a time. The holder keeps drawing nothing meanwhile.
class LentBitmap {
public:
    explicit LentBitmap(const qzBitmap& bitmap);
    LentBitmap(const LentBitmap&) = delete;
    LentBitmap& operator=(const LentBitmap&) = delete;
    ~LentBitmap();

private:
    HDC m_holder = nullptr;
    HBITMAP m_bitmap = nullptr;
    UniqueBitmap m_standIn;
};

/// The same into a new monochrome bitmap.
UniqueBitmap CopyToMono(HBITMAP source, const qzRect& area, DWORD operation = SRCCOPY,
                        COLORREF background = RGB(255, 255, 255));

/// The header of uncompressed rows, which run from the top when `height` is negative.
BITMAPINFOHEADER MakeDibHeader(int width, int height, int bits);

/// A BITMAPINFO with room for the largest colour table.
struct FullDibInfo {
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }

    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

/// The bits of a device-dependent bitmap, whose rows are padded to an even number of bytes.
std::vector<qzUint8> GetDeviceBits(HBITMAP bitmap);

constexpr size_t GetMonoRowSize(int width) {
    return (static_cast<size_t>(width) + 15) / 16 * 2;
}

/// Copies of an icon's bitmaps. Without `colours`, the lower half of `mask` holds the picture.
struct IconBitmaps {
    explicit IconBitmaps(HICON icon);

    UniqueBitmap mask;
    UniqueBitmap colours;
};

/// Where the colours of an icon have alpha that is not all 0, makes `mask` (white where opaque) say
/// what the alpha shows: Windows then draws the icon by its alpha alone, and its AND mask is often
/// empty or says something else.
void MaskByAlpha(HBITMAP colours, HBITMAP mask, const qzSize& size);

qzSize GetSystemIconSize();

/// Selects and realises a palette for a scope. Null selects nothing.
class ScopedPalette {
public:
    ScopedPalette(HDC dc, HPALETTE palette, bool inBackground = false);
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;
    ~ScopedPalette();

private:
    HDC m_dc;
    HPALETTE m_old;
};

} // namespace qz
