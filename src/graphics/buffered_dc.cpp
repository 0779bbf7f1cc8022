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
    if (qzDC* target = std::exchange(m_target, nullptr))
        target->Blit(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight(), this, 0, 0);
}
