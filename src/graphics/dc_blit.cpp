// Icons, bitmaps and blits, and the cache of scratch objects behind the masked ones.
#include <qz/graphics/dc.h>

#include <qz/core/module.h>
#include <qz/graphics/icon.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"
#include "graphics/logical_functions.h"
#include "graphics/native_bitmap.h"
#include "graphics/scoped_colours.h"
#include "graphics/windowing_bridge.h"

#include <memory>
#include <vector>

namespace {

using Cache = std::vector<std::unique_ptr<qzDCCacheEntry>>;
Cache g_bitmapCache;
Cache g_dcCache;

/// A rectangle on its way from one context to another.
struct Transfer {
    HDC target;
    qzRect to;
    HDC source;
    qzPoint from;
    DWORD operation;
};

bool Copy(const Transfer& transfer) {
    const auto& [target, to, source, from, operation] = transfer;
    return ::BitBlt(target, to.x, to.y, to.width, to.height, source, from.x, from.y, operation);
}

/// Whether a context maps each logical unit onto one pixel, in the usual directions.
bool IsUnscaled(HDC dc) {
    constexpr int kProbe = 1000;
    POINT points[] = {{0, 0}, {kProbe, kProbe}};
    ::LPtoDP(dc, points, 2);
    return points[1].x - points[0].x == kProbe && points[1].y - points[0].y == kProbe;
}

bool TryMaskBlt(const Transfer& transfer, HBITMAP mask, const qzPoint& maskFrom) {
    const auto& [target, to, source, from, operation] = transfer;
    // It does not stretch the mask with the pictures: a zoomed target would get black in place of
    // what the mask leaves alone.
    return qz::IsMaskBltAllowed() && IsUnscaled(target) && IsUnscaled(source) &&
           ::MaskBlt(target, to.x, to.y, to.width, to.height, source, from.x, from.y, mask,
                     maskFrom.x, maskFrom.y, MAKEROP4(operation, qz::kKeepDestination));
}

/// Does the work of MaskBlt: carries the operation out in a buffer, blackens the buffer outside the
/// mask and the target inside it, and merges the two.
bool ComposeThroughMask(const Transfer& transfer, HBITMAP mask, const qzPoint& maskFrom) {
    const auto& [target, to, source, from, operation] = transfer;
    const qzDCCacheEntry* maskEntry = qzDC::FindDCInCache(nullptr, source);
    const HDC maskDC = maskEntry->GetHDC();
    const HDC buffer = qzDC::FindDCInCache(maskEntry, target)->GetHDC();
    const qz::ScopedSelect maskSelected(maskDC, mask);
    const qz::ScopedSelect bufferSelected(
        buffer, qzDC::FindBitmapInCache(target, to.width, to.height)->GetHBITMAP());
    if (!maskSelected || !bufferSelected)
        return false;

    const qzRect whole(qzPoint(), to.GetSize());
    Copy({buffer, whole, target, to.GetPosition(), SRCCOPY});
    {
        // A monochrome source must take the colours that it would take on the target.
        const qz::ScopedColours colours(buffer, qzColour::FromRGB(::GetTextColor(target)),
                                        qzColour::FromRGB(::GetBkColor(target)));
        Copy({buffer, whole, source, from, operation});
    }
    Copy({buffer, whole, maskDC, maskFrom, SRCAND});
    {
        // The operation inverts the mask; exchanged colours would not on a monochrome target.
        const qz::ScopedColours plain(target, qzColour(0, 0, 0), qzColour(255, 255, 255));
        Copy({target, to, maskDC, maskFrom, qz::kNotSourceAndDestination});
    }
    return Copy({target, to, buffer, qzPoint(), SRCPAINT});
}

/// The depth of the bitmaps that are compatible with `dc`. A memory context claims that of its
/// device, but they take after the bitmap that it holds.
int CompatibleDepth(HDC dc) {
    if (::GetObjectType(dc) != OBJ_MEMDC)
        return qz::DepthOf(dc);
    const BITMAP held =
        qz::DescribeBitmap(static_cast<HBITMAP>(::GetCurrentObject(dc, OBJ_BITMAP)));
    return held.bmPlanes * held.bmBitsPixel;
}

HBITMAP MaskOf(const qzBitmap& bitmap) {
    return bitmap.Ok() && bitmap.GetMask() ? bitmap.GetMask()->GetMaskBitmap() : nullptr;
}

/// A memory context that holds a bitmap, and its palette when the target needs that, for a scope.
class BitmapSource {
public:
    BitmapSource(const qzDC& target, const qzBitmap& bitmap)
        : m_lent(bitmap), m_dc(::CreateCompatibleDC(target.GetHDC())),
          m_selected(m_dc, bitmap.GetHBITMAP()) {
        const qzPalette* palette = bitmap.GetPalette();
        if (palette && palette->Ok() && target.GetDepth() <= qz::kMaxPaletteDepth) {
            m_oldPalette = ::SelectPalette(m_dc, palette->GetHPALETTE(), FALSE);
            ::RealizePalette(m_dc);
        }
    }
    ~BitmapSource() {
        if (m_oldPalette)
            ::SelectPalette(m_dc, m_oldPalette, FALSE);
    }

    operator HDC() const { return m_dc; }

private:
    const qz::LentBitmap m_lent;
    qz::UniqueDC m_dc;
    qz::ScopedSelect m_selected;
    HPALETTE m_oldPalette = nullptr;
};

/// `masked` is the source's bitmap if its mask is to be used, else the null bitmap.
/// Monochrome sources come out in the text colours of `dc`.
bool Transmit(const qzDC& dc, const Transfer& transfer, const qzBitmap& masked,
              const qzPoint& maskFrom) {
    const qz::ScopedColours colours(dc.GetHDC(), dc.GetTextForeground(), dc.GetTextBackground());
    const HBITMAP mask = MaskOf(masked);
    if (!mask)
        return Copy(transfer);
    // Not every MaskBlt applies those colours.
    const bool monochrome = masked.GetDepth() == 1;
    return (!monochrome && TryMaskBlt(transfer, mask, maskFrom)) ||
           ComposeThroughMask(transfer, mask, maskFrom);
}

} // namespace

class qzDCModule : public qzModule {
    QZ_CLASS(qzDCModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override { qzDC::ClearCache(); }
};

QZ_DYNAMIC_CLASS(qzDCModule, qzModule)

void qzDC::DoDrawIcon(const qzIcon& icon, qzCoord x, qzCoord y) {
    if (!icon.Ok())
        return;
    ::DrawIconEx(m_hDC, x, y, icon.GetHICON(), icon.GetWidth(), icon.GetHeight(), 0, nullptr,
                 DI_NORMAL);
    CalcBoundingBox(x, y);
    CalcBoundingBox(x + icon.GetWidth(), y + icon.GetHeight());
}

void qzDC::DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) {
    if (!bitmap.Ok())
        return;
    const BitmapSource source(*this, bitmap);
    Transmit(*this, {m_hDC, qzRect({x, y}, bitmap.GetSize()), source, qzPoint(), SRCCOPY},
             useMask ? bitmap : qzNullBitmap, qzPoint());
}

bool qzDC::DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                  qzCoord xsrc, qzCoord ysrc, int function, bool useMask, qzCoord xsrcMask,
                  qzCoord ysrcMask) {
    const qz::RasterOperations* operations = qz::FindRasterOperations(function);
    if (!source || !operations)
        return false;
    const qzPoint from(xsrc, ysrc);
    const qzPoint maskFrom(xsrcMask, ysrcMask);
    return Transmit(*this,
                    {m_hDC, {xdest, ydest, width, height}, source->m_hDC, from, operations->blit},
                    useMask ? source->m_selectedBitmap : qzNullBitmap,
                    maskFrom == qzDefaultPosition ? from : maskFrom);
}

qzDCCacheEntry::~qzDCCacheEntry() {
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    if (m_dc)
        ::DeleteDC(m_dc);
}

qzDCCacheEntry* qzDC::FindBitmapInCache(QZHDC dc, int width, int height) {
    const int depth = CompatibleDepth(dc);
    for (const auto& entry : g_bitmapCache) {
        if (entry->m_depth != depth)
            continue;
        if (!entry->m_bitmap || entry->m_size.width < width || entry->m_size.height < height) {
            ::DeleteObject(entry->m_bitmap);
            entry->m_bitmap = ::CreateCompatibleBitmap(dc, width, height);
            entry->m_size = {width, height};
        }
        return entry.get();
    }
    AddToBitmapCache(
        new qzDCCacheEntry(::CreateCompatibleBitmap(dc, width, height), width, height, depth));
    return g_bitmapCache.back().get();
}

qzDCCacheEntry* qzDC::FindDCInCache(const qzDCCacheEntry* notThis, QZHDC dc) {
    const int depth = qz::DepthOf(dc);
    for (const auto& entry : g_dcCache)
        if (entry->m_depth == depth && entry.get() != notThis)
            return entry.get();
    AddToDCCache(new qzDCCacheEntry(::CreateCompatibleDC(dc), depth));
    return g_dcCache.back().get();
}

void qzDC::AddToBitmapCache(qzDCCacheEntry* entry) {
    g_bitmapCache.emplace_back(entry);
}

void qzDC::AddToDCCache(qzDCCacheEntry* entry) {
    g_dcCache.emplace_back(entry);
}

void qzDC::ClearCache() {
    g_dcCache.clear();
    g_bitmapCache.clear();
}
