/*
 * Joins the scroll helper to a panel, so that a change of virtual size first adjusts the bars and
 * then lays out the contents. The sizer covers the whole virtual area, shifted by the scroll
 * position.
 */
#include <qz/windowing/scrolled_window.h>

#include <qz/win32.h>
#include <qz/windowing/sizer.h>

#include "windowing/window_watch.h"

QZ_DYNAMIC_CLASS(qzGenericScrolledWindow, qzPanel)
QZ_ABSTRACT_CLASS(qzScrolledWindow, qzGenericScrolledWindow)

QZ_EVENT_TABLE(qzGenericScrolledWindow, qzPanel,
               qzOn(qzEVT_PAINT, &qzGenericScrolledWindow::OnPaint))

bool qzGenericScrolledWindow::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                                     const qzSize& size, long style, const qzString& name) {
    // Set first, so that anything that creation sets off already finds the target.
    m_targetWindow = this;
    return qzPanel::Create(parent, id, pos, size, style, name);
}

void qzGenericScrolledWindow::DoSetVirtualSize(int width, int height) {
    // Adjusting the bars can run size handlers that destroy this window.
    const qz::WindowWatch self(this);
    qzPanel::DoSetVirtualSize(width, height);
    AdjustScrollbars();
    if (self && GetAutoLayout())
        Layout();
}

bool qzGenericScrolledWindow::Layout() {
    if (!GetSizer() || m_targetWindow != this)
        return qzPanel::Layout();

    // With an offset of 30 the contents' origin lies at -30 in the window.
    const qzPoint origin = CalcScrolledPosition(qzPoint(0, 0));
    const qzSize size = GetVirtualSize();
    GetSizer()->SetDimension(origin.x, origin.y, size.width, size.height);
    return true;
}

void qzGenericScrolledWindow::OnPaint(qzPaintEvent& event) {
    LeavePaintingToOnDraw();
    event.Skip();
}

QZLRESULT qzGenericScrolledWindow::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const LRESULT result = qzPanel::MSWWindowProc(message, wParam, lParam);
    // Asks the dialog code for the arrow keys, which would otherwise move the focus instead of
    // reaching the key handling.
    return message == WM_GETDLGCODE ? result | DLGC_WANTARROWS : result;
}
