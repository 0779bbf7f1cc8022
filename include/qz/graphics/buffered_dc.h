/// \file
/// Drawing without flicker: into a bitmap first, and from there to the real context at once.
#pragma once

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/window_dc.h>

#include <array>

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

/// Takes the place of a qzPaintDC in a paint handler. Prepared with the window's PrepareDC, as a
/// paint context is, it leaves the pixels that drawing on that context would have left, in scrolled
/// and zoomed windows too; its buffer need cover only the client area. Drawn without any mapping,
/// the buffer goes to the logical origin that PrepareDC gives the paint context, so that a buffer
/// of the whole scrolled area, drawn in its own units, lands in place.
class QZ_API qzBufferedPaintDC : public qzBufferedDC {
public:
    /// Without a buffer, one of the size of the client area is made.
    explicit qzBufferedPaintDC(qzWindow* window, const qzBitmap& buffer = qzNullBitmap);
    ~qzBufferedPaintDC() override;

private:
    qzPaintDC m_paintDC;
    /// Where this context put two points before the handler drew, to tell whether it mapped it.
    std::array<qzCoord, 4> m_freshMapping{};
};
