#include <qz/graphics/palette.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

namespace {

constexpr WORD kLogPaletteVersion = 0x300;
constexpr int kMaxEntries = 0xFFFF;
constexpr int kMaxReadableIndex = 255;

struct qzPaletteRefData : qzGDIRefData {
    qz::UniquePalette handle;
};

qzPaletteRefData* DataOf(const qzPalette& palette) {
    return static_cast<qzPaletteRefData*>(palette.GetRefData());
}

} // namespace

QZ_DYNAMIC_CLASS(qzPalette, qzGDIObject)

qzPalette qzNullPalette;

qzPalette::qzPalette(int count, const unsigned char* red, const unsigned char* green,
                     const unsigned char* blue) {
    Create(count, red, green, blue);
}

bool qzPalette::Create(int count, const unsigned char* red, const unsigned char* green,
                       const unsigned char* blue) {
    UnRef();
    SetRefData(new qzPaletteRefData);
    if (count < 1 || count > kMaxEntries)
        return false;

    const qz::UniqueGlobal block(
        ::GlobalAlloc(GMEM_FIXED, sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY)));
    auto* description = static_cast<LOGPALETTE*>(block.Get());
    if (!description)
        return false;
    description->palVersion = kLogPaletteVersion;
    description->palNumEntries = static_cast<WORD>(count);
    PALETTEENTRY* entries = description->palPalEntry;
    for (int i = 0; i < count; ++i)
        entries[i] = {red[i], green[i], blue[i], 0};

    SetHPALETTE(::CreatePalette(description));
    return GetHPALETTE() != nullptr;
}

bool qzPalette::FreeResource(bool /*force*/) {
    if (Ok())
        DataOf(*this)->handle.Reset();
    return true;
}

int qzPalette::GetPixel(unsigned char red, unsigned char green, unsigned char blue) const {
    const HPALETTE handle = GetHPALETTE();
    return handle ? ::GetNearestPaletteIndex(handle, PALETTERGB(red, green, blue)) : 0;
}

bool qzPalette::GetRGB(int index, unsigned char* red, unsigned char* green,
                       unsigned char* blue) const {
    PALETTEENTRY entry = {};
    if (!Ok() || index < 0 || index > kMaxReadableIndex ||
        !::GetPaletteEntries(GetHPALETTE(), index, 1, &entry))
        return false;
    qz::Store(red, entry.peRed);
    qz::Store(green, entry.peGreen);
    qz::Store(blue, entry.peBlue);
    return true;
}

QZHPALETTE qzPalette::GetHPALETTE() const {
    return Ok() ? DataOf(*this)->handle.Get() : nullptr;
}

void qzPalette::SetHPALETTE(QZHPALETTE handle) {
    if (!Ok())
        SetRefData(new qzPaletteRefData);
    DataOf(*this)->handle.Release();
    DataOf(*this)->handle.Reset(handle);
}
