// The upward calls from images to palettes and bitmaps.
#include "images/graphics_bridge.h"

#include <qz/graphics/bitmap.h>
#include <qz/graphics/palette.h>

#include "core/handles.h"
#include "images/image_data.h"

namespace qz {
namespace {

// The palette takes its colours as three separate arrays, one for each channel, so the table is
// split first. All 256 entries are copied whatever `count` is, but the palette is told to use the
// first `count`, which must not exceed kColourTableSize.
qzPalette MakePalette(const ColourTable& colours, int count) {
    qzUint8 red[kColourTableSize], green[kColourTableSize], blue[kColourTableSize];
    for (int i = 0; i < kColourTableSize; ++i) {
        red[i] = colours[i].red;
        green[i] = colours[i].green;
        blue[i] = colours[i].blue;
    }
    return qzPalette(count, red, green, blue);
}

} // namespace

void AttachPalette(qzImage& image, const ColourTable& colours, int count) {
    image.SetPalette(MakePalette(colours, count));
}

ColourTable ReadPalette(const qzImage& image) {
    ColourTable colours = {};
    for (int i = 0; i < kColourTableSize; ++i)
        image.GetPalette().GetRGB(i, &colours[i].red, &colours[i].green, &colours[i].blue);
    return colours;
}

qzUint8 FindInPalette(const qzImage& image, Rgb colour) {
    return static_cast<qzUint8>(image.GetPalette().GetPixel(colour.red, colour.green, colour.blue));
}

qzPalette* NewPalette(const ColourTable& colours) {
    return new qzPalette(MakePalette(colours, kColourTableSize));
}

void ReadSystemPalette(ColourTable& colours, int count) {
    PALETTEENTRY entries[kColourTableSize] = {};
    ::GetSystemPaletteEntries(ScreenDC(), 0, count, entries);
    for (int i = 0; i < count; ++i)
        colours[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
}

} // namespace qz

// Ref shares the record of the temporary image, so the pixels are not copied a second time.
qzImage::qzImage(const qzBitmap& bitmap) {
    Ref(bitmap.ConvertToImage());
}

qzBitmap qzImage::ConvertToBitmap() const {
    return qzBitmap(*this);
}

bool qzImage::HasPalette() const {
    return GetPalette().Ok();
}

// Gives qzNullPalette for an image that is empty or has no palette, so callers need no test for
// null.
const qzPalette& qzImage::GetPalette() const {
    return Ok() && GetImageData()->m_palette ? *GetImageData()->m_palette : qzNullPalette;
}

// An empty image is left as it is. Images that share this record, as after an assignment, see the
// new palette too.
void qzImage::SetPalette(const qzPalette& palette) {
    qzImageRefData* data = GetImageData();
    if (!data)
        return;
    // Assigned in place, so that a reference from GetPalette() stays good.
    if (!data->m_palette)
        data->m_palette = std::make_shared<qzPalette>();
    *data->m_palette = palette;
}
