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
    // The buffer holds pixels that its mapping has placed already; read through that mapping
    // again, they would come out shrunk, shifted or mirrored, and partly from outside the bitmap.
    const int saved = ::SaveDC(m_hDC);
    ::SetMapMode(m_hDC, MM_TEXT);
    ::SetWindowOrgEx(m_hDC, 0, 0, nullptr);
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    target->Blit(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight(), this, 0, 0);
    ::RestoreDC(m_hDC, saved);
}
