// A bitmap to draw on, whose pixels are read back without the library's help.
#pragma once

#include <qz/graphics/memory_dc.h>
#include <qz/win32.h>

#include "gui.h"
#include "window_pixels.h"

#include <vector>

namespace qz::test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class Surface {
public:
    explicit Surface(int width = 64, int height = 48, COLORREF fill = kWhite)
        : bitmap(width, height) {
        dc.SelectObject(bitmap);
        const RECT all = {0, 0, width, height};
        ::SetDCBrushColor(Native(), fill);
        ::FillRect(Native(), &all, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }

    HDC Native() const { return dc.GetHDC(); }

    /// Gives every pixel another colour, so that no logical function or offset goes unnoticed.
    void Scramble(unsigned seed) {
        std::vector<DWORD> pixels(bitmap.GetWidth() * bitmap.GetHeight());
        for (DWORD& pixel : pixels)
            pixel = (seed = seed * 1664525 + 1013904223) >> 8;
        const BITMAPINFO format = Format();
        ::SetDIBits(Native(), bitmap.GetHBITMAP(), 0, bitmap.GetHeight(), pixels.data(), &format,
                    DIB_RGB_COLORS);
    }

    /// Row by row from the top, whatever the mapping of the context.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels(bitmap.GetWidth() * bitmap.GetHeight());
        BITMAPINFO format = Format();
        EXPECT_TRUE(::GetDIBits(Native(), bitmap.GetHBITMAP(), 0, bitmap.GetHeight(), pixels.data(),
                                &format, DIB_RGB_COLORS));
        for (COLORREF& pixel : pixels)
            pixel = RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
        return pixels;
    }

    COLORREF At(int x, int y) const { return Pixels()[y * bitmap.GetWidth() + x]; }

    /// The box around the pixels that are not white.
    qzRect InkedArea() const {
        const std::vector<COLORREF> pixels = Pixels();
        qzRect area;
        for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
            const qzRect pixel(i % bitmap.GetWidth(), i / bitmap.GetWidth(), 1, 1);
            if (pixels[i] != kWhite)
                area = area.width ? area + pixel : pixel;
        }
        return area;
    }

    qzBitmap bitmap;
    qzMemoryDC dc;

private:
    BITMAPINFO Format() const { return TopDownFormat(bitmap.GetSize()); }
};

inline qzRect BoundsOf(const qzDC& dc) {
    return {dc.MinX(), dc.MinY(), dc.MaxX() - dc.MinX(), dc.MaxY() - dc.MinY()};
}

} // namespace qz::test
