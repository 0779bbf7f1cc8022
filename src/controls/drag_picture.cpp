#include "controls/drag_picture.h"

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>
#include <qz/graphics/window_dc.h>
#include <qz/images/image.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window.h>

namespace qz {

qzBitmap DrawDragText(const qzString& text, double widthFactor) {
    constexpr int kHalo = 1;
    constexpr qzPoint kHaloOffsets[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};

    const qzFont font = qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI);
    qzScreenDC screen;
    screen.SetFont(font);
    const qzSize extent = screen.GetTextExtent(text);
    const qzBitmap bitmap(static_cast<int>((extent.width + 2 * kHalo) * widthFactor),
                          extent.height + 2 * kHalo);

    qzMemoryDC dc;
    dc.SetFont(font);
    dc.SelectObject(bitmap);
    dc.SetBackground(*qzWHITE_BRUSH);
    dc.Clear();
    dc.SetBackgroundMode(qzTRANSPARENT);
    dc.SetTextForeground(*qzLIGHT_GREY);
    for (const qzPoint& offset : kHaloOffsets)
        dc.DrawText(text, offset);
    dc.SetTextForeground(*qzBLACK);
    dc.DrawText(text, kHalo, kHalo);
    dc.SelectObject(qzNullBitmap);

    qzImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 255, 255);
    return qzBitmap(image);
}

qzRect GetDragBounds(const qzWindow& window) {
    const qzRect rect = window.GetRect();
    if (!window.GetParent() || window.IsTopLevel())
        return rect;
    return qzRect(window.GetParent()->ClientToScreen(rect.GetPosition()), rect.GetSize());
}

} // namespace qz
