// The position and size of the native window, and its scroll bars.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// Resizing can wrap a menu bar or bring a scroll bar, which changes the client size once more.
constexpr int kMaxClientSizePasses = 4;

/// The corner of the window as MoveWindow() takes it.
POINT GetNativePosition(const qzWindow& window) {
    const RECT rect = qz::GetWindowRectOf(window.GetHWND());
    POINT corner = {rect.left, rect.top};
    if (!window.IsTopLevel() && window.GetParent())
        ::ScreenToClient(window.GetParent()->GetHWND(), &corner);
    return corner;
}

void ConvertPoint(decltype(&::ClientToScreen) convert, HWND hwnd, int* x, int* y) {
    POINT point = {x ? *x : 0, y ? *y : 0};
    convert(hwnd, &point);
    qz::Store(x, point.x);
    qz::Store(y, point.y);
}

} // namespace

void qzWindow::DoGetPosition(int* x, int* y) const {
    const POINT corner = GetNativePosition(*this);
    const qzPoint origin = !IsTopLevel() && m_parent ? m_parent->GetClientAreaOrigin() : qzPoint();
    qz::Store(x, corner.x - origin.x);
    qz::Store(y, corner.y - origin.y);
}

void qzWindow::DoGetSize(int* width, int* height) const {
    const RECT rect = qz::GetWindowRectOf(m_hWnd);
    qz::Store(width, rect.right - rect.left);
    qz::Store(height, rect.bottom - rect.top);
}

void qzWindow::DoGetClientSize(int* width, int* height) const {
    const RECT rect = qz::GetClientRectOf(m_hWnd);
    qz::Store(width, rect.right);
    qz::Store(height, rect.bottom);
}

void qzWindow::DoClientToScreen(int* x, int* y) const {
    ConvertPoint(::ClientToScreen, m_hWnd, x, y);
}

void qzWindow::DoScreenToClient(int* x, int* y) const {
    ConvertPoint(::ScreenToClient, m_hWnd, x, y);
}

void qzWindow::DoMoveWindow(int x, int y, int width, int height) {
    ::MoveWindow(m_hWnd, x, y, std::max(width, 0), std::max(height, 0), TRUE);
}

void qzWindow::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const qzRect current = GetRect();
    if (current == qzRect(x, y, width, height))
        return;

    if (!(sizeFlags & qzSIZE_ALLOW_MINUS_ONE)) {
        x = x == -1 ? current.x : x;
        y = y == -1 ? current.y : y;
    }
    AdjustForParentClientOrigin(x, y, sizeFlags);

    const bool autoWidth = width == -1 && (sizeFlags & qzSIZE_AUTO_WIDTH);
    const bool autoHeight = height == -1 && (sizeFlags & qzSIZE_AUTO_HEIGHT);
    const qzSize best = autoWidth || autoHeight ? DoGetBestSize() : qzSize();
    if (width == -1)
        width = autoWidth ? best.width : current.width;
    if (height == -1)
        height = autoHeight ? best.height : current.height;
    DoMoveWindow(x, y, width, height);
}

void qzWindow::DoSetClientSize(int width, int height) {
    const qz::WindowWatch self(this);
    for (int pass = 0; self && pass < kMaxClientSizePasses; ++pass) {
        const RECT client = qz::GetClientRectOf(m_hWnd);
        const int widthLacking = width == -1 ? 0 : width - client.right;
        const int heightLacking = height == -1 ? 0 : height - client.bottom;
        if (widthLacking == 0 && heightLacking == 0)
            return;

        const RECT outer = qz::GetWindowRectOf(m_hWnd);
        const POINT corner = GetNativePosition(*this);
        DoMoveWindow(corner.x, corner.y, outer.right - outer.left + widthLacking,
                     outer.bottom - outer.top + heightLacking);
    }
}

void qzWindow::Raise() {
    ::BringWindowToTop(m_hWnd);
}

void qzWindow::Lower() {
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void qzWindow::WarpPointer(int x, int y) {
    ClientToScreen(&x, &y);
    ::SetCursorPos(x, y);
}

void qzWindow::SetScrollbar(int orientation, int position, int thumbSize, int range, bool refresh) {
    // Stored first: a bar that comes or goes sends a size event, whose handler may ask for it.
    (orientation == qzHORIZONTAL ? m_xThumbSize : m_yThumbSize) = thumbSize;
    if (!m_hWnd)
        return;

    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = thumbSize > 1 && range > 0 ? range - 1 : range - thumbSize;
    info.nPage = thumbSize;
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, qz::ScrollBarOf(orientation), &info, refresh);
}

void qzWindow::SetScrollPos(int orientation, int position, bool refresh) {
    if (!m_hWnd)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, qz::ScrollBarOf(orientation), &info, refresh);
}

int qzWindow::GetScrollPos(int orientation) const {
    return m_hWnd ? ::GetScrollPos(m_hWnd, qz::ScrollBarOf(orientation)) : 0;
}

int qzWindow::GetScrollThumb(int orientation) const {
    return orientation == qzHORIZONTAL ? m_xThumbSize : m_yThumbSize;
}

int qzWindow::GetScrollRange(int orientation) const {
    if (!m_hWnd)
        return 0;
    int minimum = 0;
    int maximum = 0;
    ::GetScrollRange(m_hWnd, qz::ScrollBarOf(orientation), &minimum, &maximum);
    return maximum + std::min(qzWindow::GetScrollThumb(orientation), 1);
}

bool qzWindow::ScrollLines(int lines) {
    return ScrollVertically(lines > 0 ? SB_LINEDOWN : SB_LINEUP, std::abs(lines));
}

bool qzWindow::ScrollPages(int pages) {
    return ScrollVertically(pages > 0 ? SB_PAGEDOWN : SB_PAGEUP, std::abs(pages));
}

bool qzWindow::ScrollVertically(QZWORD code, int count) {
    const HWND hwnd = m_hWnd;
    const int start = ::GetScrollPos(hwnd, SB_VERT);
    int position = start;
    for (int step = 0; step < count; ++step) {
        const int before = position;
        ::SendMessageA(hwnd, WM_VSCROLL, code, 0);
        position = ::GetScrollPos(hwnd, SB_VERT);
        if (position == before)
            break;
    }
    return position != start;
}
