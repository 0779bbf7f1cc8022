#include "core/handles.h"
#include "windowing/window_private.h"

#include <qz/windowing/app.h>

#include <commctrl.h>

#include <array>

namespace {

using ColourMap = std::array<COLORMAP, qzSTD_COLOUR_COUNT>;

constexpr int kSystemColours[qzSTD_COLOUR_COUNT] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE,
                                                    COLOR_BTNHIGHLIGHT};

bool g_isCurrent = false;

/// Loading a bitmap converts its colours to those of the display. A sample that went through the
/// same conversion tells what has become of the four greys.
ColourMap ReadSampleColours() {
    ColourMap map = {{{RGB(0, 0, 0), 0},
                      {RGB(128, 128, 128), 0},
                      {RGB(192, 192, 192), 0},
                      {RGB(255, 255, 255), 0}}};
    const qz::UniqueBitmap sample(::LoadBitmapA(qzGetInstance(), "qzBITMAP_STD_COLOURS"));
    const qz::UniqueDC dc(::CreateCompatibleDC(nullptr));
    if (const qz::ScopedSelect selected{dc, sample})
        for (int x = 0; x < qzSTD_COLOUR_COUNT; ++x)
            map[x].from = ::GetPixel(dc, x, 0);
    return map;
}

} // namespace

void qz::InvalidateStandardColourMap() {
    g_isCurrent = false;
}

COLORMAP* qzLoadStandardColourMap() {
    static ColourMap map = ReadSampleColours();
    if (!g_isCurrent)
        for (int index = 0; index < qzSTD_COLOUR_COUNT; ++index)
            map[index].to = ::GetSysColor(kSystemColours[index]);
    g_isCurrent = true;
    return map.data();
}
