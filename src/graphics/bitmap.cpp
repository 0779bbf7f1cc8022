/*
 * Keeps a device bitmap together with its palette, quality and optional mask in one reference data
 * object, and fills it from raw bits, files, XPM data, images, icons or cursors. Create() and the
 * load and copy methods first let go of the old data, then record size and depth and store a new
 * handle. A type with a bitmap handler goes to that handler; without one, LoadFile() and
 * SaveFile() go through an image. GetSubBitmap() and GetBitmapForDC() draw into a new bitmap
 * instead of changing this one.
 */
#include <qz/graphics/bitmap.h>

#include <qz/graphics/cursor.h>
#include <qz/graphics/dc.h>
#include <qz/graphics/display.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/palette.h>
#include <qz/images/xpm_decoder.h>

#include "graphics/native_bitmap.h"
#include "images/dib_format.h"

#include <algorithm>
#include <memory>

using namespace qz;

class qzBitmapRefData : public qzGDIImageRefData {
public:
    // Free() is final, so the destructor runs this very version, while m_mask still exists.
    ~qzBitmapRefData() override { Free(); }

    void Free() final {
        if (m_handle)
            ::DeleteObject(m_handle);
        m_mask.reset();
    }

    qzPalette m_palette;
    int m_quality = 0;
    // Not owned: the data only remembers the device context and never deletes it.
    qzDC* m_selectedInto = nullptr;
    std::unique_ptr<qzMask> m_mask;
};

namespace {

// Takes the bits lowest first and pushes each in from the right, so bit 0 ends up as bit 7: 0x06
// becomes 0x60.
qzUint8 ReverseBits(qzUint8 byte) {
    qzUint8 reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed = static_cast<qzUint8>(reversed << 1 | (byte >> bit & 1));
    return reversed;
}

// X keeps the leftmost pixel in the lowest bit and pads rows to whole bytes only.
UniqueBitmap CreateFromXBitmap(const char* bits, int width, int height) {
    // With no bits or an empty area there is nothing to convert, so CreateMonoBitmap() gets the
    // size alone.
    if (!bits || width <= 0 || height <= 0)
        return CreateMonoBitmap(width, height);
    // A width of 10 gives (10 + 7) / 8 = 2 bytes a row. Source and target advance by their own row
    // sizes, and the vector starts zeroed, so padding at the end of a target row stays zero.
    const size_t fromRowSize = (static_cast<size_t>(width) + 7) / 8;
    const size_t toRowSize = GetMonoRowSize(width);
    std::vector<qzUint8> rows(toRowSize * height);
    for (int y = 0; y < height; ++y, bits += fromRowSize)
        std::transform(bits, bits + fromRowSize, &rows[toRowSize * y], ReverseBits);
    return CreateMonoBitmap(width, height, rows.data());
}

// Null when no handler is found for the type, or when the one found is not a bitmap handler.
qzBitmapHandler* FindBitmapHandler(long type) {
    return qzDynamicCast<qzBitmapHandler>(qzGDIImage::FindHandler(type));
}

// The bits of a bitmap, with the rows padded as those of a DIB.
std::vector<qzUint8> GetDibBits(HBITMAP bitmap, const BITMAP& info) {
    const std::vector<qzUint8> bits = GetDeviceBits(bitmap);
    // Divides by the height, so the caller must rule out a bitmap without rows, as
    // DrawThroughPalette() does.
    const size_t fromRowSize = bits.size() / info.bmHeight;
    const size_t toRowSize = GetDibRowSize(info.bmWidth, info.bmBitsPixel);
    std::vector<qzUint8> rows(toRowSize * info.bmHeight);
    for (LONG y = 0; y < info.bmHeight; ++y)
        std::copy_n(&bits[fromRowSize * y], fromRowSize, &rows[toRowSize * y]);
    return rows;
}

// A monochrome bitmap without a palette of its own holds black and white, as Windows draws it.
void DrawThroughPalette(HBITMAP target, HBITMAP source, HPALETTE palette, bool isOwnPalette) {
    const BITMAP from = DescribeBitmap(source);
    if (from.bmHeight == 0)
        return;
    // The negative height tells Windows that the rows run from the top down, the order in which
    // GetDibBits() returns them.
    FullDibInfo info = {MakeDibHeader(from.bmWidth, -from.bmHeight, from.bmBitsPixel), {}};
    if (from.bmBitsPixel == 1 && !isOwnPalette) {
        info.colours[0] = RGBQUAD{0, 0, 0, 0};
        info.colours[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    } else {
        // Entries that the palette does not have stay zero and so come out black.
        PALETTEENTRY entries[std::size(info.colours)] = {};
        ::GetPaletteEntries(palette, 0, std::size(entries), entries);
        // PALETTEENTRY begins with red and RGBQUAD with blue, so the entries cannot be copied as
        // they are.
        std::transform(entries, std::end(entries), info.colours, [](const PALETTEENTRY& entry) {
            return RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0};
        });
    }

    // Destruction runs in reverse order: the palette and then the target leave the context before
    // it is deleted.
    const UniqueDC memory(::CreateCompatibleDC(nullptr));
    const ScopedSelect selected(memory, target);
    const ScopedPalette selectedPalette(memory, palette);
    ::SetDIBitsToDevice(memory, 0, 0, from.bmWidth, from.bmHeight, 0, 0, 0, from.bmHeight,
                        GetDibBits(source, from).data(), info.Get(), DIB_RGB_COLORS);
}

} // namespace

QZ_DYNAMIC_CLASS(qzBitmap, qzGDIObject)

qzBitmap qzNullBitmap;

qzBitmap::qzBitmap(int width, int height, int depth) {
    Create(width, height, depth);
}

qzBitmap::qzBitmap(const char bits[], int width, int height, int depth) {
    SetSize(width, height);
    SetDepth(depth);
    // Only depth 1 reads the bits as an X bitmap. For other depths Windows gets them unchanged, so
    // they must already be in its own row layout.
    SetHBITMAP(depth == 1 ? CreateFromXBitmap(bits, width, height).Release()
                          : ::CreateBitmap(width, height, 1, depth, bits));
}

qzBitmap::qzBitmap(void* data, long type, int width, int height, int depth) {
    Create(data, type, width, height, depth);
}

qzBitmap::qzBitmap(const qzString& name, long type) {
    LoadFile(name, type);
}

qzBitmap::qzBitmap(const char* const* xpm) {
    CreateFromXpm(xpm);
}

qzBitmap::qzBitmap(const qzImage& image, int depth) {
    CreateFromImage(image, depth);
}

qzBitmap::qzBitmap(const qzIcon& icon) {
    CopyFromIcon(icon);
}

qzBitmap::qzBitmap(const qzBitmap& bitmap) = default;
qzBitmap& qzBitmap::operator=(const qzBitmap& bitmap) = default;

qzGDIImageRefData* qzBitmap::CreateData() const {
    return new qzBitmapRefData;
}

qzBitmapRefData* qzBitmap::GetBitmapData() const {
    return static_cast<qzBitmapRefData*>(GetRefData());
}

qzBitmapRefData& qzBitmap::EnsureBitmapData() {
    return static_cast<qzBitmapRefData&>(EnsureData());
}

bool qzBitmap::Create(int width, int height, int depth) {
    UnRef();
    SetSize(width, height);
    // A depth of 0 or less asks for a bitmap like the screen, and the display depth is recorded
    // for it.
    SetDepth(depth > 0 ? depth : qzDisplayDepth());
    SetHBITMAP(depth > 0 ? ::CreateBitmap(width, height, 1, depth, nullptr)
                         : ::CreateCompatibleBitmap(ScreenDC(), width, height));
    return Ok();
}

bool qzBitmap::Create(void* data, long type, int width, int height, int depth) {
    UnRef();
    // The old data is gone by now, so an unknown type leaves the bitmap empty.
    qzBitmapHandler* handler = FindBitmapHandler(type);
    if (!handler)
        return false;
    // The handler fills this bitmap in place, so the data has to exist before the call.
    EnsureData();
    return handler->Create(this, data, type, width, height, depth);
}

bool qzBitmap::LoadFile(const qzString& name, long type) {
    UnRef();
    if (qzBitmapHandler* handler = FindBitmapHandler(type)) {
        EnsureData();
        return handler->LoadFile(this, name, type, -1, -1);
    }
    return CreateFromImage(qzImage(name, type));
}

bool qzBitmap::SaveFile(const qzString& name, int type, const qzPalette* palette) const {
    // The handler takes a non-const bitmap, hence the cast. The palette matters only here; saving
    // through an image does not use it.
    if (qzBitmapHandler* handler = FindBitmapHandler(type))
        return handler->SaveFile(const_cast<qzBitmap*>(this), name, type, palette);
    return ConvertToImage().SaveFile(name, type);
}

bool qzBitmap::CreateFromXpm(const char* const* data) {
    return CreateFromImage(qzXPMDecoder().ReadData(data));
}

bool qzBitmap::CopyFromIcon(const qzIcon& icon) {
    return CopyFromIconOrCursor(icon);
}

bool qzBitmap::CopyFromCursor(const qzCursor& cursor) {
    return CopyFromIconOrCursor(cursor);
}

bool qzBitmap::CopyFromIconOrCursor(const qzGDIImage& source) {
    UnRef();
    IconBitmaps parts(static_cast<HICON>(source.GetHandle()));
    if (!parts.mask)
        return false;

    // A cursor records 32 x 32 whatever it holds, so ask the handle.
    const qzSize size = qzGetHiconSize(static_cast<HICON>(source.GetHandle()));
    // A black and white icon has no colour bitmap. Its mask bitmap is twice as high, with the
    // picture below the transparency part, so at 32 x 32 the copy starts at row 32.
    if (!parts.colours) {
        parts.colours.Reset(::CreateCompatibleBitmap(ScreenDC(), size.width, size.height));
        if (!BlitBitmap(parts.colours, parts.mask, {{0, size.height}, size}))
            return false;
    }
    // An icon's mask has its bits set where the screen shows through, whereas a qzMask is black
    // there, hence the inversion.
    auto mask = std::make_unique<qzMask>(qzInvertMask(parts.mask, size.width, size.height));
    MaskByAlpha(parts.colours, mask->GetMaskBitmap(), size);
    SetSize(size);
    SetDepth(qzDisplayDepth());
    SetHBITMAP(parts.colours.Release());
    SetMask(mask.release());
    return true;
}

// The limits are subtracted, not added, so that a huge width cannot overflow: with a bitmap 120
// wide and x = 100, the width is compared with 20.
qzBitmap qzBitmap::GetSubBitmap(const qzRect& rect) const {
    if (!Ok() || rect.x < 0 || rect.y < 0 || rect.width > GetWidth() - rect.x ||
        rect.height > GetHeight() - rect.y)
        return qzNullBitmap;

    // The recorded depth need not be the real one, and Windows can draw on no others than these.
    const bool isMono = DescribeBitmap(GetHBITMAP()).bmBitsPixel == 1;
    // Depth -1 makes Create() match the screen. The recorded depth is copied over afterwards, so
    // the part reports the same depth as its source.
    qzBitmap part(rect.width, rect.height, isMono ? 1 : -1);
    part.SetDepth(GetDepth());
    const LentBitmap lent(*this);
    BlitBitmap(part.GetHBITMAP(), GetHBITMAP(), rect);
    // The mask is cut with the same rectangle, which keeps it aligned with the part's pixels.
    if (const qzMask* mask = GetMask())
        part.SetMask(new qzMask(CopyToMono(mask->GetMaskBitmap(), rect).Release()));
    return part;
}

qzBitmap qzBitmap::GetBitmapForDC(qzDC& dc) const {
    if (!Ok())
        return qzNullBitmap;
    qzPalette palette = *GetPalette();
    // Must be read before the stock palette goes in. Afterwards the palette would pass for the
    // bitmap's own, and a monochrome bitmap would be drawn in its first two entries instead of
    // black and white.
    const bool isOwnPalette = palette.Ok();
    if (!isOwnPalette)
        palette.SetHPALETTE(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));

    qzBitmap copy(GetWidth(), GetHeight(), dc.GetDepth());
    copy.SetPalette(palette);
    DrawThroughPalette(copy.GetHBITMAP(), GetHBITMAP(), palette.GetHPALETTE(), isOwnPalette);
    return copy;
}

// The mask still belongs to the bitmap data, so the caller must not delete it.
qzMask* qzBitmap::GetMask() const {
    return GetBitmapData() ? GetBitmapData()->m_mask.get() : nullptr;
}

void qzBitmap::SetMask(qzMask* mask) {
    qzBitmapRefData& data = EnsureBitmapData();
    // The bitmap takes ownership of the mask. Resetting to the pointer already held would delete
    // the mask and keep its address, so that case is left out.
    if (mask != data.m_mask.get())
        data.m_mask.reset(mask);
}

qzPalette* qzBitmap::GetPalette() const {
    return GetBitmapData() ? &GetBitmapData()->m_palette : nullptr;
}

void qzBitmap::SetPalette(const qzPalette& palette) {
    EnsureBitmapData().m_palette = palette;
}

int qzBitmap::GetQuality() const {
    return GetBitmapData() ? GetBitmapData()->m_quality : 0;
}

void qzBitmap::SetQuality(int quality) {
    EnsureBitmapData().m_quality = quality;
}

qzDC* qzBitmap::GetSelectedInto() const {
    return GetBitmapData() ? GetBitmapData()->m_selectedInto : nullptr;
}

// Unlike the other setters, this creates no data: an empty bitmap has nothing to be selected.
void qzBitmap::SetSelectedInto(qzDC* dc) {
    if (qzBitmapRefData* data = GetBitmapData())
        data->m_selectedInto = dc;
}
