#include <qz/windowing/mdi.h>

#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/system_settings.h>

#include "windowing/window_watch.h"

QZ_DYNAMIC_CLASS(qzMDIClientWindow, qzWindow)

QZ_EVENT_TABLE(qzMDIClientWindow, qzWindow, qzOn(qzEVT_SCROLL_TOP, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_BOTTOM, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_LINEUP, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_LINEDOWN, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_PAGEUP, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_PAGEDOWN, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_THUMBTRACK, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_THUMBRELEASE, &qzMDIClientWindow::OnScroll),
               qzOn(qzEVT_SCROLL_ENDSCROLL, &qzMDIClientWindow::OnScroll))

bool qzMDIClientWindow::CreateClient(qzMDIParentFrame* parent, long style) {
    m_backgroundColour = qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE);
    m_windowStyle = style;
    m_parent = parent;

    const qzMenu* windowMenu = parent->GetWindowMenu();
    CLIENTCREATESTRUCT creation = {windowMenu ? windowMenu->GetNativeMenu() : nullptr,
                                   qzID_MDI_FIRST_CHILD};
    const DWORD nativeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                              MDIS_ALLCHILDSTYLES | (style & qzHSCROLL ? WS_HSCROLL : 0) |
                              (style & qzVSCROLL ? WS_VSCROLL : 0);
    m_hWnd = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, nativeStyle, 0, 0, 0, 0,
                               parent->GetHWND(), nullptr, qzhInstance, &creation);
    SubclassWin(m_hWnd);
    return m_hWnd != nullptr;
}

void qzMDIClientWindow::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const qz::WindowWatch self(this);
    const qzPoint before = GetPosition();
    qzWindow::DoSetSize(x, y, width, height, sizeFlags);
    if (!self || !m_parent || GetPosition() == before)
        return;

    // Windows leaves traces of the children where they were.
    for (qzWindow* child : m_parent->GetChildren())
        if (qzDynamicCast<qzMDIChildFrame>(child) && child->GetHWND())
            ::RedrawWindow(child->GetHWND(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

void qzMDIClientWindow::OnScroll(qzScrollEvent& event) {
    (event.GetOrientation() == qzHORIZONTAL ? m_scrollX : m_scrollY) = event.GetPosition();
    event.Skip();
}
