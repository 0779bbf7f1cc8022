// What a window shows on the screen.
#pragma once

#include <qz/win32.h>
#include <qz/windowing/window.h>

#include <gtest/gtest.h>

#include <vector>

namespace qz::test {

/// The format of pixels of 32 bits, row by row from the top.
inline BITMAPINFO TopDownFormat(const qzSize& size) {
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.width;
    format.bmiHeader.biHeight = -size.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    return format;
}

/// A copy of a window's client area, with its children, after all waiting painting is done.
class WindowPixels {
public:
    explicit WindowPixels(const qzWindow* window);

    qzSize Size() const { return m_size; }
    COLORREF At(int x, int y) const;
    COLORREF At(const qzPoint& point) const { return At(point.x, point.y); }
    int Count(COLORREF colour) const;
    /// The smallest rectangle that holds all pixels of this colour; empty if there are none.
    qzRect BoundsOf(COLORREF colour) const;

    bool operator==(const WindowPixels& other) const;
    bool operator!=(const WindowPixels& other) const { return !(*this == other); }

private:
    qzSize m_size;
    std::vector<RGBQUAD> m_pixels;
};

/// Whether painting the window afresh leaves it looking as it does, so nothing stale was showing.
testing::AssertionResult EqualsFullRepaint(const qzWindow* window);

} // namespace qz::test
