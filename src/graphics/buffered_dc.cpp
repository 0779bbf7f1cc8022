#include <qz/graphics/buffered_dc.h>

#include <qz/win32.h>

#include <utility>

qzBufferedDC::~qzBufferedDC() {
    UnMask();
}

void qzBufferedDC::Init(qzDC* target, const qzBitmap& buffer) {
    m_target = target;
    m_buffer = buffer;
    SelectObject(m_buffer);
}

void qzBufferedDC::Init(qzDC* target, const qzSize& area) {
    Init(target, qzBitmap(area.width, area.height));
}

void qzBufferedDC::UnMask() {
    // A buffer that a context refused (one held elsewhere) holds none of the drawing.
    qzDC* target = std::exchange(m_target, nullptr);
    if (!target || GetSelectedBitmap() != m_buffer)
        return;
    // The buffer holds pixels that are scaled already; its scale must not shrink them again on
    // the way out. Its origins and its axes stay as they are.
    const int saved = ::SaveDC(m_hDC);
    SIZE viewport = {};
    ::GetViewportExtEx(m_hDC, &viewport);
    ::SetWindowExtEx(m_hDC, viewport.cx * m_sign.x, viewport.cy * m_sign.y, nullptr);
    target->Blit(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight(), this, 0, 0);
    ::RestoreDC(m_hDC, saved);
}
