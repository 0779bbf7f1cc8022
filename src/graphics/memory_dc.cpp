/*
 * Gives drawing a device context in memory whose surface is the selected bitmap. The bitmap and
 * the context refer to each other, and SelectObject keeps both sides in step.
 */
#include <qz/graphics/memory_dc.h>

#include "graphics/gdi_support.h"

QZ_DYNAMIC_CLASS(qzMemoryDC, qzDC)

qzMemoryDC::qzMemoryDC() {
    CreateCompatible(nullptr);
    Init();
}

qzMemoryDC::qzMemoryDC(qzDC* dc) {
    if (!dc) {
        m_ok = false;
        return;
    }
    dc->BeginDrawing();
    CreateCompatible(dc);
    dc->EndDrawing();
    Init();
}

bool qzMemoryDC::CreateCompatible(const qzDC* dc) {
    // Without a source, the new context is compatible with the screen.
    SetHDC(::CreateCompatibleDC(dc ? dc->GetHDC() : nullptr), true);
    m_ok = m_hDC != nullptr;
    return m_ok;
}

void qzMemoryDC::Init() {
    if (!m_ok)
        return;
    // Without the stock objects, the native context's own tools are the same two.
    if (qzWHITE_BRUSH && qzBLACK_PEN) {
        SetBrush(*qzWHITE_BRUSH);
        SetPen(*qzBLACK_PEN);
    }
    ::SetBkMode(m_hDC, TRANSPARENT);
}

void qzMemoryDC::SelectObject(const qzBitmap& bitmap) {
    // The argument may be the very member that is emptied below.
    qzBitmap next = bitmap;
    // The context's original bitmap goes back in before the held one is marked as free.
    if (m_oldBitmap)
        ::SelectObject(m_hDC, m_oldBitmap);
    if (m_selectedBitmap.Ok())
        m_selectedBitmap.SetSelectedInto(nullptr);
    m_selectedBitmap.UnRef();

    // An invalid bitmap therefore just deselects the current one. A bitmap still held by a context
    // is refused, as GDI permits only one at a time.
    if (!next.Ok() || next.GetSelectedInto())
        return;
    const HGDIOBJ replaced = ::SelectObject(m_hDC, next.GetHBITMAP());
    if (!replaced)
        return;
    m_oldBitmap = replaced;
    next.SetSelectedInto(this);
    m_selectedBitmap = next;
}

void qzMemoryDC::DoGetSize(int* width, int* height) const {
    qz::Store(width, height, m_selectedBitmap.GetSize());
}
