#pragma once

#include <qz/graphics/bitmap.h>
#include <qz/system/timer.h>
#include <qz/windowing/frame.h>

/// On the screen if there is no parent. Holds over qzSPLASH_CENTRE_ON_SCREEN.
constexpr long qzSPLASH_CENTRE_ON_PARENT = 0x1;
constexpr long qzSPLASH_CENTRE_ON_SCREEN = 0x2;
constexpr long qzSPLASH_TIMEOUT = 0x4;

/// Draws a bitmap, and closes its parent at a key or a left or right click.
class QZ_API qzSplashScreenWindow : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    qzSplashScreenWindow(const qzBitmap& bitmap, qzWindow* parent, qzWindowID id = qzID_ANY,
                         const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                         long style = qzNO_BORDER);

    const qzBitmap& GetBitmap() const { return m_bitmap; }

    /// For the table of a derived class. This one draws while its background is erased.
    void OnPaint(qzPaintEvent& event);
    void OnEraseBackground(qzEraseEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
    void OnChar(qzKeyEvent& event);

private:
    qzBitmap m_bitmap;
};

/// A picture for the time that an application takes to start. Make it with `new`: it shows itself,
/// and deletes itself when it is closed.
class QZ_API qzSplashScreen : public qzFrame {
    QZ_CLASS(qzSplashScreen)
    QZ_HAS_EVENT_TABLE

public:
    qzSplashScreen() = default;
    /// `pos` and `size` are those of the picture's window inside the frame.
    qzSplashScreen(const qzBitmap& bitmap, long splashStyle, int milliseconds, qzWindow* parent,
                   qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                   const qzSize& size = qzDefaultSize,
                   long style = qzSIMPLE_BORDER | qzFRAME_NO_TASKBAR | qzSTAY_ON_TOP);
    ~qzSplashScreen() override;

    qzSplashScreenWindow* GetSplashWindow() const { return m_window; }
    long GetSplashStyle() const { return m_splashStyle; }
    int GetTimeout() const { return m_milliseconds; }

    void OnNotify(qzTimerEvent& event);
    void OnCloseWindow(qzCloseEvent& event);

private:
    qzSplashScreenWindow* m_window = nullptr;
    long m_splashStyle = 0;
    int m_milliseconds = 0;
    qzTimer m_timer;
};
