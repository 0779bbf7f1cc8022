#include "window_pixels.h"

#include "core/handles.h"
#include "pump.h"

#include <cstring>

namespace qz::test {

WindowPixels::WindowPixels(const qzWindow* window) {
    Settle();
    const HWND hwnd = window->GetHWND();
    RECT client = {};
    ::GetClientRect(hwnd, &client);
    m_size = qzSize(client.right, client.bottom);
    m_pixels.resize(m_size.width * m_size.height);

    const BITMAPINFO format = TopDownFormat(m_size);
    void* bits = nullptr;
    const UniqueBitmap copy(
        ::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy)
        return;

    const UniqueDC memory(::CreateCompatibleDC(nullptr));
    const ScopedSelect selected(memory, copy);
    // Unlike GetDC(), this does not leave out the children of a window that clips them.
    const HDC source = ::GetDCEx(hwnd, nullptr, DCX_CACHE);
    ::BitBlt(memory, 0, 0, m_size.width, m_size.height, source, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, source);
    ::GdiFlush();
    std::memcpy(m_pixels.data(), bits, m_pixels.size() * sizeof(RGBQUAD));
}

COLORREF WindowPixels::At(int x, int y) const {
    if (!qzRect(qzPoint(), m_size).Inside(x, y))
        return CLR_INVALID;
    const RGBQUAD& pixel = m_pixels[y * m_size.width + x];
    return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
}

int WindowPixels::Count(COLORREF colour) const {
    int count = 0;
    for (int y = 0; y < m_size.height; ++y)
        for (int x = 0; x < m_size.width; ++x)
            count += At(x, y) == colour;
    return count;
}

qzRect WindowPixels::BoundsOf(COLORREF colour) const {
    qzRect bounds;
    for (int y = 0; y < m_size.height; ++y)
        for (int x = 0; x < m_size.width; ++x)
            if (At(x, y) == colour)
                bounds = bounds.width ? bounds + qzRect(x, y, 1, 1) : qzRect(x, y, 1, 1);
    return bounds;
}

namespace {

testing::AssertionResult Compare(const WindowPixels& shown, const WindowPixels& wanted) {
    if (shown.Size() != wanted.Size())
        return testing::AssertionFailure() << "the sizes differ";
    for (int y = 0; y < shown.Size().height; ++y)
        for (int x = 0; x < shown.Size().width; ++x)
            if (shown.At(x, y) != wanted.At(x, y))
                return testing::AssertionFailure() << "the first stale pixel is " << x << ", " << y;
    return testing::AssertionSuccess();
}

} // namespace

bool WindowPixels::operator==(const WindowPixels& other) const {
    return static_cast<bool>(Compare(*this, other));
}

testing::AssertionResult EqualsFullRepaint(const qzWindow* window) {
    const WindowPixels shown(window);
    ::RedrawWindow(window->GetHWND(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return Compare(shown, WindowPixels(window));
}

} // namespace qz::test
