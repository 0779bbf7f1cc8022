/*
 * Shows a bitmap in a frame of its own until a mouse press, a key or a timeout ends it. The frame
 * owns the timer and the position, while a child window draws the bitmap and takes the input. The
 * child answers input by closing its parent, and the timer handler closes the frame too, so these
 * endings meet in the frame's close handler, which stops the timer and destroys the frame.
 */
#include <qz/dialogs/splash_screen.h>

#include "windowing/mouse_press.h"

#include <qz/graphics/display.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/window_dc.h>

namespace {

// Links the timer to its entry in the frame's event table, so both have to use this same id.
constexpr int kTimerId = 9999;
// Below this many bits per pixel the bitmap's palette is used: at 8 it is, at 16 or 24 it is not.
constexpr int kHighColourDepth = 16;
// Lasts until the constructor fits the client area to the bitmap.
constexpr qzSize kInitialSize(100, 100);

/// The bitmap's palette, if it has one and the display needs it.
const qzPalette* GetNeededPalette(const qzBitmap& bitmap) {
    // Null also covers an invalid bitmap, so callers test the result before they use it.
    return bitmap.Ok() && qzDisplayDepth() < kHighColourDepth ? bitmap.GetPalette() : nullptr;
}

void DrawSplashBitmap(qzDC& dc, const qzBitmap& bitmap) {
    if (!bitmap.Ok())
        return;

    qzMemoryDC source;
    const qzPalette* palette = GetNeededPalette(bitmap);
    if (palette)
        source.SetPalette(*palette);
    source.SelectObject(bitmap);
    dc.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
    // Lets go of the bitmap, since a bitmap can be selected into just one memory DC at a time and
    // the next drawing selects it again.
    source.SelectObject(qzNullBitmap);
    if (palette)
        source.SetPalette(qzNullPalette);
}

qzEventTableEntry OnMouse(const qzEventType& type) {
    return qzOn(type, &qzSplashScreenWindow::OnMouseEvent);
}

} // namespace

QZ_EVENT_TABLE(qzSplashScreenWindow, qzWindow,
               qzOn(qzEVT_ERASE_BACKGROUND, &qzSplashScreenWindow::OnEraseBackground),
               qzOn(qzEVT_CHAR, &qzSplashScreenWindow::OnChar), OnMouse(qzEVT_LEFT_DOWN),
               OnMouse(qzEVT_LEFT_UP), OnMouse(qzEVT_MIDDLE_DOWN), OnMouse(qzEVT_MIDDLE_UP),
               OnMouse(qzEVT_RIGHT_DOWN), OnMouse(qzEVT_RIGHT_UP), OnMouse(qzEVT_MOTION),
               OnMouse(qzEVT_LEFT_DCLICK), OnMouse(qzEVT_MIDDLE_DCLICK),
               OnMouse(qzEVT_RIGHT_DCLICK), OnMouse(qzEVT_ENTER_WINDOW),
               OnMouse(qzEVT_LEAVE_WINDOW), OnMouse(qzEVT_MOUSEWHEEL))

qzSplashScreenWindow::qzSplashScreenWindow(const qzBitmap& bitmap, qzWindow* parent, qzWindowID id,
                                           const qzPoint& pos, const qzSize& size, long style)
    : qzWindow(parent, id, pos, size, style), m_bitmap(bitmap) {
    if (const qzPalette* palette = GetNeededPalette(bitmap))
        SetPalette(*palette);
}

void qzSplashScreenWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    DrawSplashBitmap(dc, m_bitmap);
}

void qzSplashScreenWindow::OnEraseBackground(qzEraseEvent& event) {
    // The event may bring no DC, and then the window opens one on itself. The event is not
    // skipped, so the default erasing does not paint over the bitmap.
    if (event.GetDC()) {
        DrawSplashBitmap(*event.GetDC(), m_bitmap);
    } else {
        qzClientDC dc(this);
        DrawSplashBitmap(dc, m_bitmap);
    }
}

void qzSplashScreenWindow::OnMouseEvent(qzMouseEvent& event) {
    // The table also sends releases, moves and wheel turns here, and these have to be told apart
    // from presses.
    if (qz::IsPress(event) || qz::IsPress(event, qzMOUSE_BUTTON_RIGHT))
        GetParent()->Close(true);
}

void qzSplashScreenWindow::OnChar(qzKeyEvent&) {
    GetParent()->Close(true);
}

QZ_DYNAMIC_CLASS(qzSplashScreen, qzFrame)

QZ_EVENT_TABLE(qzSplashScreen, qzFrame, qzOn(qzEVT_TIMER, kTimerId, &qzSplashScreen::OnNotify),
               qzOn(qzEVT_CLOSE_WINDOW, &qzSplashScreen::OnCloseWindow))

qzSplashScreen::qzSplashScreen(const qzBitmap& bitmap, long splashStyle, int milliseconds,
                               qzWindow* parent, qzWindowID id, const qzPoint& pos,
                               const qzSize& size, long style)
    : qzFrame(parent, id, qzString(), qzPoint(0, 0), kInitialSize, style),
      m_splashStyle(splashStyle), m_milliseconds(milliseconds) {
    m_window = new qzSplashScreenWindow(bitmap, this, qzID_ANY, pos, size);
    // Comes before the centring, which depends on the final size.
    SetClientSize(bitmap.GetWidth(), bitmap.GetHeight());
    // The parent wins if both bits are set. With neither, the frame stays at (0, 0).
    if (splashStyle & qzSPLASH_CENTRE_ON_PARENT)
        CentreOnParent();
    else if (splashStyle & qzSPLASH_CENTRE_ON_SCREEN)
        CentreOnScreen();

    if (splashStyle & qzSPLASH_TIMEOUT) {
        m_timer.SetOwner(this, kTimerId);
        m_timer.Start(milliseconds, /*oneShot=*/true);
    }

    // The application is still starting, so no message loop will paint it soon.
    Show();
    // The child has the key handler, so without the focus a key would not close the splash screen.
    m_window->SetFocus();
    Update();
}

qzSplashScreen::~qzSplashScreen() {
    m_timer.Stop();
}

void qzSplashScreen::OnNotify(qzTimerEvent&) {
    Close(true);
}

void qzSplashScreen::OnCloseWindow(qzCloseEvent&) {
    // Stopped first, so that no timeout arrives for a frame that is being destroyed.
    m_timer.Stop();
    Destroy();
}
