#include <qz/graphics/buffered_dc.h>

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
    if (target && GetSelectedBitmap() == m_buffer)
        target->Blit(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight(), this, 0, 0);
}
