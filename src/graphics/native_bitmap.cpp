#include "graphics/native_bitmap.h"

#include <qz/graphics/bitmap.h>
#include <qz/graphics/dc.h>

#include "core/checked_size.h"
#include "images/dib_format.h"
#include "images/pixels.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qz {

BITMAP DescribeBitmap(HBITMAP bitmap) {
    BITMAP info = {};
    return ::GetObjectA(bitmap, sizeof info, &info) ? info : BITMAP{};
}

void AdoptBitmap(qzBitmap& bitmap, HBITMAP handle) {
    const BITMAP info = DescribeBitmap(handle);
    bitmap.SetHBITMAP(handle);
    bitmap.SetSize(info.bmWidth, info.bmHeight);
    bitmap.SetDepth(info.bmPlanes * info.bmBitsPixel);
}

UniqueBitmap CopyBitmap(HBITMAP bitmap) {
    return UniqueBitmap(static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)));
}

bool HasAlpha(HBITMAP bitmap) {
    constexpr int kAlphaBits = 32;
    DIBSECTION section = {};
    if (::GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
        section.dsBm.bmBitsPixel != kAlphaBits || !section.dsBm.bmBits)
        return false;
    ::GdiFlush(); // drawing into the section may still be queued
    const auto* pixels = static_cast<const qzUint32*>(section.dsBm.bmBits);
    const size_t count = size_t(section.dsBm.bmWidthBytes / sizeof *pixels) * section.dsBm.bmHeight;
    return std::any_of(pixels, pixels + count, [](qzUint32 pixel) { return pixel >> 24 != 0; });
}

UniqueBitmap CreateMonoBitmap(int width, int height, const void* bits) {
    return UniqueBitmap(::CreateBitmap(width, height, 1, 1, bits));
}

namespace {

constexpr COLORREF kColourBits = 0xFFFFFF;

bool IsMono(HBITMAP bitmap) {
    return DescribeBitmap(bitmap).bmBitsPixel == 1;
}

// Between two monochrome bitmaps Windows copies the bits as they are and ignores the background
// colour. This makes the bitmap that a colour source would have given: white where the `area` of
// `source` has the colour `background`, black elsewhere.
UniqueBitmap MatchMonoColour(HBITMAP source, const qzRect& area, COLORREF background) {
    UniqueBitmap matched = CreateMonoBitmap(area.width, area.height);
    const UniqueDC from(::CreateCompatibleDC(nullptr));
    const UniqueDC to(::CreateCompatibleDC(nullptr));
    const ScopedSelect selectedSource(from, source);
    const ScopedSelect selectedTarget(to, matched);
    const bool isBlack = (background & kColourBits) == RGB(0, 0, 0);
    const bool isMatched =
        selectedSource && selectedTarget &&
        (isBlack ? ::BitBlt(to, 0, 0, area.width, area.height, from, area.x, area.y, NOTSRCCOPY)
                 : ::PatBlt(to, 0, 0, area.width, area.height, BLACKNESS));
    return isMatched ? std::move(matched) : UniqueBitmap();
}

} // namespace

bool BlitBitmap(HBITMAP target, HBITMAP source, const qzRect& area, DWORD operation,
                COLORREF background) {
    if ((background & kColourBits) != RGB(255, 255, 255) && IsMono(source) && IsMono(target)) {
        const UniqueBitmap matched = MatchMonoColour(source, area, background);
        return matched && BlitBitmap(target, matched, {{}, area.GetSize()}, operation);
    }
    const UniqueDC from(::CreateCompatibleDC(nullptr));
    const UniqueDC to(::CreateCompatibleDC(nullptr));
    const ScopedSelect selectedSource(from, source);
    const ScopedSelect selectedTarget(to, target);
    ::SetBkColor(from, background);
    return selectedSource && selectedTarget &&
           ::BitBlt(to, 0, 0, area.width, area.height, from, area.x, area.y, operation);
}

LentBitmap::LentBitmap(const qzBitmap& bitmap) {
    const qzDC* holder = bitmap.GetSelectedInto();
    const HDC dc = holder ? holder->GetHDC() : nullptr;
    // A lender further up the stack may have taken it out already.
    if (!dc || ::GetCurrentObject(dc, OBJ_BITMAP) != bitmap.GetHBITMAP())
        return;
    m_standIn = CreateMonoBitmap(1, 1);
    if (m_standIn && ::SelectObject(dc, m_standIn)) {
        m_holder = dc;
        m_bitmap = bitmap.GetHBITMAP();
    }
}

LentBitmap::~LentBitmap() {
    if (m_holder)
        ::SelectObject(m_holder, m_bitmap);
}

UniqueBitmap CopyToMono(HBITMAP source, const qzRect& area, DWORD operation, COLORREF background) {
    UniqueBitmap copy = CreateMonoBitmap(area.width, area.height);
    BlitBitmap(copy, source, area, operation, background);
    return copy;
}

BITMAPINFOHEADER MakeDibHeader(int width, int height, int bits) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(GetDibRowSize(width, bits) * std::abs(height));
    return header;
}

std::vector<qzUint8> GetDeviceBits(HBITMAP bitmap) {
    const BITMAP info = DescribeBitmap(bitmap);
    std::vector<qzUint8> bits(GetMonoRowSize(info.bmWidth * info.bmBitsPixel) * info.bmHeight);
    ::GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    return bits;
}

IconBitmaps::IconBitmaps(HICON icon) {
    ICONINFO info;
    if (icon && ::GetIconInfo(icon, &info)) {
        mask.Reset(info.hbmMask);
        colours.Reset(info.hbmColor);
    }
}

void MaskByAlpha(HBITMAP colours, HBITMAP mask, const qzSize& size) {
    constexpr int kAlphaBits = 32;
    BITMAPINFO info = {MakeDibHeader(size.width, -size.height, kAlphaBits), {}};
    const Block<qzUint32> pixels = TryAllocate<qzUint32>(qzInt64(size.width) * size.height);
    if (!pixels ||
        !::GetDIBits(ScreenDC(), colours, 0, size.height, pixels.get(), &info, DIB_RGB_COLORS))
        return;
    const auto alphaOf = [&pixels, &size](int x, int y) {
        return pixels[size_t(size.width) * y + x] >> 24;
    };
    if (std::none_of(pixels.get(), pixels.get() + size_t(size.width) * size.height,
                     [](qzUint32 pixel) { return pixel >> 24 != 0; }))
        return;

    const size_t rowSize = GetMonoRowSize(size.width);
    const Block<> visible = TryAllocate(qzInt64(rowSize) * size.height);
    if (!visible)
        return;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (alphaOf(x, y) >= kLeastVisibleAlpha)
                visible[rowSize * y + x / 8] |= 0x80 >> x % 8;
        }
    }
    BlitBitmap(mask, CreateMonoBitmap(size.width, size.height, visible.get()), {{}, size});
}

qzSize GetSystemIconSize() {
    return {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)};
}

ScopedPalette::ScopedPalette(HDC dc, HPALETTE palette, bool inBackground)
    : m_dc(dc), m_old(palette ? ::SelectPalette(dc, palette, inBackground) : nullptr) {
    if (m_old)
        ::RealizePalette(dc);
}

ScopedPalette::~ScopedPalette() {
    if (m_old) {
        ::SelectPalette(m_dc, m_old, TRUE);
        ::RealizePalette(m_dc);
    }
}

} // namespace qz
