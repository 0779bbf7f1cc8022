// Painting and erasing, palettes, and changes of the system's colours.
#include "core/handles.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/graphics/brush.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include <optional>

namespace {

// A null rectangle stays "no rectangle", which the callers pass on as a null pointer for the whole
// client area. The right and bottom edges of a RECT lie just outside it: x 10 and width 5 give
// left 10 and right 15.
std::optional<RECT> ToNative(const qzRect* rect) {
    if (!rect)
        return std::nullopt;
    return RECT{rect->x, rect->y, rect->x + rect->width, rect->y + rect->height};
}

/// Realizes the palette that `owner` has or inherits, and repaints `hwnd` if that changed anything.
void RealizePaletteOf(const qzWindow& owner, HWND hwnd, bool restoreInBackground) {
    const qzWindow* source = owner.GetAncestorWithCustomPalette();
    if (!source)
        return;
    const qz::BorrowedDC dc(hwnd);
    // The old palette goes back in below, so that the borrowed context is returned as it was.
    // Between the two selections, realizing maps the colours and reports how many entries changed.
    const HPALETTE old = ::SelectPalette(dc, source->GetPalette().GetHPALETTE(), FALSE);
    const UINT changed = ::RealizePalette(dc);
    ::SelectPalette(dc, old, restoreInBackground);
    ::RealizePalette(dc);
    // GDI_ERROR is a large unsigned number and would pass for a count of changes without the
    // second test.
    if (changed > 0 && changed != GDI_ERROR)
        ::InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace

void qzWindow::Refresh(bool eraseBackground, const qzRect* rect) {
    const std::optional<RECT> area = ToNative(rect);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, area ? &*area : nullptr, eraseBackground);
}

// One rectangle serves as both the scrolled and the clipping area, so nothing is drawn outside it.
// Without one, Windows scrolls the whole client area and moves the child windows along.
void qzWindow::ScrollWindow(int dx, int dy, const qzRect* rect) {
    const std::optional<RECT> area = ToNative(rect);
    const RECT* limits = area ? &*area : nullptr;
    ::ScrollWindow(m_hWnd, dx, dy, limits, limits);
}

// UpdateWindow() sends WM_PAINT at once if anything is invalid. The flush then carries out the
// drawing calls that GDI still holds in this thread's batch, even without a native window.
void qzWindow::Update() {
    if (m_hWnd)
        ::UpdateWindow(m_hWnd);
    ::GdiFlush();
}

void qzWindow::Clear() {
    if (!m_hWnd)
        return;
    qzClientDC dc(this);
    dc.SetBackground(qzBrush(GetBackgroundColour(), qzSOLID));
    dc.Clear();
}

void qzWindow::Freeze() {
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
}

void qzWindow::Thaw() {
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    // Windows resumes drawing by making the window visible.
    if (!IsShown())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // What changed while drawing was off has not reached the screen, so the whole client area is
    // invalidated.
    Refresh();
}

bool qzWindow::HandlePaint() {
    const HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(m_hWnd, region, FALSE);
    // The region is kept before any handler runs, because BeginPaint() in a handler validates the
    // window and leaves nothing to ask for.
    m_updateRegion = qzRegion(region);

    // The paint handler may delete the window, in which case the second event is skipped. The
    // second event's result is ignored: only the first decides whether default processing follows.
    const qz::WindowWatch self(this);
    qzPaintEvent paint(GetId());
    const bool processed = SendOwnEvent(paint);
    if (self) {
        qzNcPaintEvent nonClientPaint(GetId());
        SendOwnEvent(nonClientPaint);
    }
    return processed;
}

// Hands the cached paint context to the native procedure in wParam, where common controls look for
// a context to draw in. Without a cached one, nothing is drawn here.
void qzWindow::OnPaint(qzPaintEvent&) {
    if (const HDC dc = qzPaintDC::FindDCInCache(this))
        MSWDefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

bool qzWindow::HandleEraseBkgnd(QZHDC hdc) {
    if (::IsIconic(m_hWnd))
        return true;

    qzDCTemp dc(hdc);
    dc.SetWindow(this);
    dc.InitializePalette();
    dc.BeginDrawing();
    qzEraseEvent event(GetId(), &dc);
    // No member is read after this call, as the window may be gone by then.
    const bool processed = SendOwnEvent(event);
    dc.SetWindow(nullptr); // which the handler may have destroyed
    dc.EndDrawing();
    dc.SelectOldObjects(hdc);
    return processed;
}

void qzWindow::OnEraseBackground(qzEraseEvent& event) {
    if (event.GetDC())
        FillClientArea(*event.GetDC(), GetBackgroundColour().GetPixel());
}

void qzWindow::FillClientArea(qzDC& dc, QZCOLORREF colour) const {
    const RECT client = qz::GetClientRectOf(m_hWnd);
    const qz::UniqueBrush brush(::CreateSolidBrush(colour));
    // The client rectangle is in pixels, so it fits only MM_TEXT. The mode that the caller had set
    // is restored afterwards.
    const int oldMode = ::SetMapMode(dc.GetHDC(), MM_TEXT);
    ::FillRect(dc.GetHDC(), &client, brush);
    ::SetMapMode(dc.GetHDC(), oldMode);
}

// Reports the message as unprocessed whatever a handler answers, so the native procedure gets it
// too.
bool qzWindow::HandleSysColorChange() {
    qzSysColourChangedEvent event;
    SendOwnEvent(event);
    return false;
}

void qzWindow::OnSysColourChanged(qzSysColourChangedEvent&) {
    if (IsTopLevel())
        qz::InvalidateStandardColourMap();

    // Windows tells only top-level windows, and native controls need the message itself.
    const qz::WindowWatch self(this);
    // Handlers run during this loop and may delete any of the children, hence the watched copies.
    // A child that comes back to this handler passes the message on to its own children.
    for (const qz::WindowWatch& child : qz::WatchAll(m_children))
        if (child && !child->IsTopLevel())
            ::SendMessageA(child->GetHWND(), WM_SYSCOLORCHANGE, 0, 0);

    // Colours that the program has set stay as they are. Only the defaults follow the system.
    if (self && !m_hasFgCol)
        m_foregroundColour = qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW_TEXT);
    if (self && !m_hasBgCol)
        m_backgroundColour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE);
}

bool qzWindow::HandleDisplayChange() {
    qzDisplayChangedEvent event;
    return SendOwnEvent(event);
}

bool qzWindow::HandleQueryNewPalette() {
    RealizePaletteOf(*this, m_hWnd, true);
    qzQueryNewPaletteEvent event(GetId());
    return SendOwnEvent(event) && event.GetPaletteRealized();
}

bool qzWindow::HandlePaletteChanged(QZHWND changer) {
    // Answering one's own change would cause the next one.
    if (changer != m_hWnd)
        RealizePaletteOf(*this, changer, false);
    qzPaletteChangedEvent event(GetId());
    event.SetChangedWindow(qzFindWinFromHandle(changer));
    return SendOwnEvent(event);
}
