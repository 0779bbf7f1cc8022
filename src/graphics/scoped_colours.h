#pragma once

#include <qz/graphics/colour.h>
#include <qz/win32.h>

namespace qz {

/// Sets a context's text and background colours for a scope. They are also what the 0 and 1 bits of
/// a monochrome bitmap turn into. An invalid colour leaves the present one.
class ScopedColours {
public:
    ScopedColours(HDC dc, const qzColour& text, const qzColour& background)
        : m_dc(dc), m_oldText(text.Ok() ? ::SetTextColor(dc, text.GetPixel()) : CLR_INVALID),
          m_oldBackground(background.Ok() ? ::SetBkColor(dc, background.GetPixel()) : CLR_INVALID) {
    }
    ScopedColours(const ScopedColours&) = delete;
    ScopedColours& operator=(const ScopedColours&) = delete;
    ~ScopedColours() {
        if (m_oldText != CLR_INVALID)
            ::SetTextColor(m_dc, m_oldText);
        if (m_oldBackground != CLR_INVALID)
            ::SetBkColor(m_dc, m_oldBackground);
    }

private:
    HDC m_dc;
    COLORREF m_oldText;
    COLORREF m_oldBackground;
};

/// Applies a background mode for a scope. Outside such scopes the native mode is transparent, so
/// that the gaps of dashes and hatches are not painted.
class ScopedBackgroundMode {
public:
    ScopedBackgroundMode(HDC dc, bool opaque) : m_dc(dc), m_opaque(opaque) {
        ::SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    }
    ScopedBackgroundMode(const ScopedBackgroundMode&) = delete;
    ScopedBackgroundMode& operator=(const ScopedBackgroundMode&) = delete;
    ~ScopedBackgroundMode() {
        if (m_opaque)
            ::SetBkMode(m_dc, TRANSPARENT);
    }

private:
    HDC m_dc;
    bool m_opaque;
};

} // namespace qz
