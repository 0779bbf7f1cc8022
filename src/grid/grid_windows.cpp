/*
 * Implements the child windows of a grid: the row labels, the column labels, the corner and the
 * cell area. Mouse, wheel and key events go to the owning grid, and painting, except in the
 * corner, asks the grid what is exposed and has it draw that. Scrolling the cell area moves the
 * label windows along with it. The two qzGrid methods at the end cut down on the drawing that
 * scroll bars cause.
 */
#include <qz/grid/grid_windows.h>

#include <qz/graphics/window_dc.h>
#include <qz/grid/grid.h>

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <cstdlib>

QZ_DYNAMIC_CLASS(qzGridRowLabelWindow, qzWindow)
QZ_DYNAMIC_CLASS(qzGridColLabelWindow, qzWindow)
QZ_DYNAMIC_CLASS(qzGridCornerLabelWindow, qzWindow)
QZ_DYNAMIC_CLASS(qzGridWindow, qzWindow)

#define QZ_GRID_CHILD_ENTRIES(Class)                                                               \
    qzOn(qzEVT_PAINT, &Class::OnPaint), qzOn(qzEVT_MOUSEWHEEL, &Class::OnMouseWheel),              \
        qzOn(qzEVT_LEFT_DOWN, &Class::OnMouseEvent), qzOn(qzEVT_LEFT_UP, &Class::OnMouseEvent),    \
        qzOn(qzEVT_MIDDLE_DOWN, &Class::OnMouseEvent),                                             \
        qzOn(qzEVT_MIDDLE_UP, &Class::OnMouseEvent), qzOn(qzEVT_RIGHT_DOWN, &Class::OnMouseEvent), \
        qzOn(qzEVT_RIGHT_UP, &Class::OnMouseEvent), qzOn(qzEVT_MOTION, &Class::OnMouseEvent),      \
        qzOn(qzEVT_LEFT_DCLICK, &Class::OnMouseEvent),                                             \
        qzOn(qzEVT_MIDDLE_DCLICK, &Class::OnMouseEvent),                                           \
        qzOn(qzEVT_RIGHT_DCLICK, &Class::OnMouseEvent),                                            \
        qzOn(qzEVT_ENTER_WINDOW, &Class::OnMouseEvent),                                            \
        qzOn(qzEVT_LEAVE_WINDOW, &Class::OnMouseEvent), qzOn(qzEVT_KEY_DOWN, &Class::OnKeyDown),   \
        qzOn(qzEVT_KEY_UP, &Class::OnKeyUp)

QZ_EVENT_TABLE(qzGridRowLabelWindow, qzWindow, QZ_GRID_CHILD_ENTRIES(qzGridRowLabelWindow))
QZ_EVENT_TABLE(qzGridColLabelWindow, qzWindow, QZ_GRID_CHILD_ENTRIES(qzGridColLabelWindow))
QZ_EVENT_TABLE(qzGridCornerLabelWindow, qzWindow, QZ_GRID_CHILD_ENTRIES(qzGridCornerLabelWindow))
QZ_EVENT_TABLE(qzGridWindow, qzWindow, QZ_GRID_CHILD_ENTRIES(qzGridWindow),
               qzOn(qzEVT_ERASE_BACKGROUND, &qzGridWindow::OnEraseBackground))

qzGridChildWindow::qzGridChildWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos,
                                     const qzSize& size, const qzString& name)
    : qzWindow(owner, id, pos, size, qzWANTS_CHARS | qzNO_BORDER, name), m_owner(owner) {}

void qzGridChildWindow::OnMouseWheel(qzMouseEvent& event) {
    m_owner->GetEventHandler()->ProcessEvent(event);
    event.Skip(false); // or Windows would pass the message up to the grid a second time
}

bool qzGridChildWindow::MSWProcessMessage(QZMSG* msg) {
    // Tab and Enter without Ctrl go straight to the window procedure, so that they arrive as key
    // events instead of being dealt with by the base class. A grid without rows or without columns
    // leaves them to the base class.
    const bool isGridKey = msg->message == WM_KEYDOWN &&
                           (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) &&
                           !qz::IsKeyDown(VK_CONTROL);
    if (!isGridKey || m_owner->GetNumberRows() == 0 || m_owner->GetNumberCols() == 0)
        return qzWindow::MSWProcessMessage(msg);
    ::DispatchMessageA(msg);
    return true;
}

void qzGridChildWindow::OnKeyDown(qzKeyEvent& event) {
    Forward(event);
}

void qzGridChildWindow::OnKeyUp(qzKeyEvent& event) {
    Forward(event);
}

void qzGridChildWindow::Forward(qzKeyEvent& event) {
    const bool handled = m_owner->GetEventHandler()->ProcessEvent(event);
    // A key that the grid did not handle is skipped, so that default processing still sees it.
    event.Skip(!handled);
}

qzGridRowLabelWindow::qzGridRowLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos,
                                           const qzSize& size)
    : qzGridChildWindow(owner, id, pos, size, qzPanelNameStr) {}

void qzGridRowLabelWindow::OnMouseEvent(qzMouseEvent& event) {
    m_owner->ProcessRowLabelMouseEvent(event);
}

void qzGridRowLabelWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    // Row labels scroll up and down alone, so x stays 0. Scrolled down by 40 pixels, y is -40, and
    // a label at 100 appears at 60.
    dc.SetDeviceOrigin(0, m_owner->CalcScrolledPosition(qzPoint()).y);
    m_owner->DrawRowLabels(dc, m_owner->CalcRowLabelsExposed(GetUpdateRegion()));
}

qzGridColLabelWindow::qzGridColLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos,
                                           const qzSize& size)
    : qzGridChildWindow(owner, id, pos, size, qzPanelNameStr) {}

void qzGridColLabelWindow::OnMouseEvent(qzMouseEvent& event) {
    m_owner->ProcessColLabelMouseEvent(event);
}

void qzGridColLabelWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    // The same sideways: column labels follow the horizontal scroll position and keep y at 0.
    dc.SetDeviceOrigin(m_owner->CalcScrolledPosition(qzPoint()).x, 0);
    m_owner->DrawColLabels(dc, m_owner->CalcColLabelsExposed(GetUpdateRegion()));
}

qzGridCornerLabelWindow::qzGridCornerLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos,
                                                 const qzSize& size)
    : qzGridChildWindow(owner, id, pos, size, qzPanelNameStr) {}

void qzGridCornerLabelWindow::OnMouseEvent(qzMouseEvent& event) {
    m_owner->ProcessCornerLabelMouseEvent(event);
}

void qzGridCornerLabelWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    const qzRect rect = GetClientRect();
    // Black along the right and bottom, white along the top and left: this makes the corner look
    // raised.
    dc.SetPen(*qzBLACK_PEN);
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetRight(), 0);
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), 0, rect.GetBottom());
    dc.SetPen(*qzWHITE_PEN);
    dc.DrawLine(0, 0, rect.width, 0);
    dc.DrawLine(0, 0, 0, rect.height);
}

qzGridWindow::qzGridWindow(qzGrid* owner, qzGridRowLabelWindow* rowLabelWin,
                           qzGridColLabelWindow* colLabelWin, qzWindowID id, const qzPoint& pos,
                           const qzSize& size)
    : qzGridChildWindow(owner, id, pos, size, "grid window"), m_rowLabelWin(rowLabelWin),
      m_colLabelWin(colLabelWin) {
    SetBackgroundColour(qzColour("WHITE"));
}

namespace {

/// Moved by its whole size or more, a window keeps none of its pixels, and Windows takes longer
/// to scroll it than to have it painted. Child windows, which scrolling would move, rule that out.
void ScrollOrRepaint(qzWindow& window, int dx, int dy, const qzRect* rect) {
    const qzSize size = window.GetClientSize();
    // Not moving at all is ruled out first, because in a window of width 0 a distance of 0 would
    // otherwise count as the whole size.
    const bool allOut =
        (dx != 0 || dy != 0) && (std::abs(dx) >= size.width || std::abs(dy) >= size.height);
    if (allOut && !rect && window.GetChildren().IsEmpty())
        window.Refresh();
    else
        window.qzWindow::ScrollWindow(dx, dy, rect);
}

} // namespace

void qzGridWindow::ScrollWindow(int dx, int dy, const qzRect* rect) {
    // ScrollOrRepaint names the base class version of ScrollWindow; a plain call on this window
    // would lead back here without end.
    ScrollOrRepaint(*this, dx, dy, rect);
    // Row labels take just the vertical part and column labels the horizontal one, which keeps
    // both in line with the cells. Either pointer may be null.
    if (m_rowLabelWin)
        ScrollOrRepaint(*m_rowLabelWin, 0, dy, rect);
    if (m_colLabelWin)
        ScrollOrRepaint(*m_colLabelWin, dx, 0, rect);
}

void qzGridWindow::OnMouseEvent(qzMouseEvent& event) {
    m_owner->ProcessGridCellMouseEvent(event);
}

void qzGridWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    // Shifts the origin to the scroll position, so that the grid can draw in its own coordinates.
    m_owner->PrepareDC(dc);
    const qzRegion region = GetUpdateRegion();
    const qzGridCellCoordsArray cells = m_owner->CalcCellsExposed(region);
    m_owner->DrawGridCellArea(dc, cells);
    m_owner->DrawAllGridLines(dc, region);
    // The erase handler does nothing, so the room that the cells leave free must be painted here
    // as well.
    m_owner->DrawGridSpace(dc);
    // The highlight comes last, or the cells and grid lines would be drawn over it.
    m_owner->DrawHighlight(dc, cells);
}

// Painting covers every pixel.
void qzGridWindow::OnEraseBackground(qzEraseEvent&) {}

// A layout may set a scroll bar several times, and Windows draws the bar each time, and the whole
// frame when one comes or goes. Here nothing is drawn meanwhile, and all is drawn once afterwards.
void qzGrid::CalcDimensionsDrawingScrollbarsOnce() {
    const HWND hwnd = GetHWND();
    // A hidden window takes the plain way: turning its drawing on again with WM_SETREDRAW would
    // make it visible.
    if (!hwnd || !::IsWindowVisible(hwnd)) {
        CalcDimensions();
        return;
    }

    // The layout may run handlers that destroy the grid, and then its handle must not be used. If
    // the grid is still there, drawing has to be turned on again, or the window would stay frozen.
    const qz::WindowWatch self(this);
    ::SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
    CalcDimensions();
    if (!self)
        return;
    ::SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    // Turning drawing off has also dropped what was waiting to be painted.
    ::RedrawWindow(hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void qzGrid::ShowScrollbarsTogether() {
    const HWND hwnd = GetHWND();
    // Acts if neither bar is there yet, and shows both in one call, so that the frame changes once
    // instead of twice. With one bar present it does nothing.
    if (hwnd && !(::GetWindowLongA(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)))
        ::ShowScrollBar(hwnd, SB_BOTH, TRUE);
}
