/// \file
/// Drawing without flicker: into a bitmap first, and from there to the real context at once.
#pragma once

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/window_dc.h>

/// Copies its buffer to the target's logical (0, 0) when it is destroyed, pixel for pixel whatever
/// scale, origins and axes it was drawn with. The target must live until then. A new buffer holds
/// anything: clear it first.
class QZ_API qzBufferedDC : public qzMemoryDC {
public:
    qzBufferedDC() = default;
    qzBufferedDC(qzDC* target, const qzBitmap& buffer) { Init(target, buffer); }
    qzBufferedDC(qzDC* target, const qzSize& area) { Init(target, area); }
    ~qzBufferedDC() override;

    void Init(qzDC* target, const qzBitmap& buffer);
    void Init(qzDC* target, const qzSize& area);

    /// Copies the buffer now instead, and forgets the target.
    void UnMask();

private:
    qzDC* m_target = nullptr;
    qzBitmap m_buffer;
};

/// Takes the place of a qzPaintDC in a paint handler: it is prepared by the window's PrepareDC,
/// as a paint context is, and leaves the pixels that drawing on that context would have left, in
/// scrolled and zoomed windows too. Its buffer covers the client area, not the whole scrolled area.
class QZ_API qzBufferedPaintDC : public qzBufferedDC {
public:
    /// Without a buffer, one of the size of the client area is made.
    explicit qzBufferedPaintDC(qzWindow* window, const qzBitmap& buffer = qzNullBitmap);
    ~qzBufferedPaintDC() override;

private:
    qzPaintDC m_paintDC;
};
