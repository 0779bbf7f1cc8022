#include <qz/graphics/effects.h>

#include <qz/graphics/display.h>
#include <qz/graphics/memory_dc.h>
#include <qz/win32.h>

#include "graphics/native_bitmap.h"
#include "graphics/windowing_bridge.h"

namespace {

constexpr int kHighColourDepth = 16;

} // namespace

QZ_ABSTRACT_CLASS(qzEffects, qzObject)

qzEffects::qzEffects()
    : qzEffects(qz::GetSystemColour(COLOR_BTNHIGHLIGHT), qz::GetSystemColour(COLOR_3DLIGHT),
                qz::GetSystemColour(COLOR_BTNFACE), qz::GetSystemColour(COLOR_BTNSHADOW),
                qz::GetSystemColour(COLOR_3DDKSHADOW)) {}

qzEffects::qzEffects(const qzColour& highlight, const qzColour& lightShadow, const qzColour& face,
                     const qzColour& mediumShadow, const qzColour& darkShadow)
    : m_highlight(highlight), m_lightShadow(lightShadow), m_face(face),
      m_mediumShadow(mediumShadow), m_darkShadow(darkShadow) {}

void qzEffects::DrawSunkenEdge(qzDC& dc, const qzRect& rect, int /*borderSize*/) const {
    const int left = rect.GetLeft();
    const int top = rect.GetTop();
    const int right = rect.GetRight();
    const int bottom = rect.GetBottom();

    dc.SetPen(qzPen(m_mediumShadow));
    dc.DrawLine(left, top, right, top);
    dc.DrawLine(left, top, left, bottom);

    dc.SetPen(qzPen(m_darkShadow));
    dc.DrawLine(left + 1, top + 1, right - 1, top + 1);
    dc.DrawLine(left + 1, top + 1, left + 1, bottom);

    dc.SetPen(qzPen(m_highlight));
    dc.DrawLine(right, top, right, bottom);
    dc.DrawLine(left, bottom, right + 1, bottom);

    dc.SetPen(qzPen(m_lightShadow));
    dc.DrawLine(right - 1, top + 1, right - 1, bottom - 1);
    dc.DrawLine(left + 1, bottom - 1, right, bottom - 1);

    dc.SetPen(qzNullPen);
}

bool qzEffects::TileBitmap(const qzRect& rect, qzDC& dc, const qzBitmap& bitmap) const {
    const qzSize tile = bitmap.GetSize();
    if (tile.width <= 0 || tile.height <= 0)
        return false;

    static const bool needsPalette = qzDisplayDepth() < kHighColourDepth;
    const qzPalette& palette = *bitmap.GetPalette();
    const bool selectsPalette = needsPalette && palette.Ok();
    // Selecting a palette into a context replaces its own, which has to come back afterwards.
    const qzPalette previous = dc.GetPalette();
    // Windows selects a bitmap into one context at a time: one that a context is drawing into is
    // borrowed from it meanwhile.
    const qz::LentBitmap lent(bitmap);
    qzMemoryDC source;
    if (selectsPalette) {
        dc.SetPalette(palette);
        source.SetPalette(palette);
    }
    // The source must know what it holds, since a printer reads the bitmap itself rather than the
    // context; the holder gets it back as its own afterwards.
    qzBitmap shared = bitmap;
    qzDC* const holder = shared.GetSelectedInto();
    shared.SetSelectedInto(nullptr);
    source.SelectObject(shared);

    for (int x = rect.x; x < rect.x + rect.width; x += tile.width)
        for (int y = rect.y; y < rect.y + rect.height; y += tile.height)
            dc.Blit(x, y, tile.width, tile.height, &source, 0, 0);

    source.SelectObject(qzNullBitmap);
    shared.SetSelectedInto(holder);
    if (selectsPalette)
        dc.SetPalette(previous);
    return true;
}
