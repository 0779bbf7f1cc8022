/// \file
/// Windows that show a part of a larger area. Positions count in scroll units unless they are said
/// to be pixels.
#pragma once

#include <qz/windowing/panel.h>

#include <memory>

class qzAutoScrollTimer;
class qzScrollHelperEvtHandler;

/// Makes any window scrollable: derive from it after the window class and pass `this`. It acts on
/// the scroll-bar, key and mouse events that the window's own handlers leave.
class QZ_API qzScrollHelper {
public:
    explicit qzScrollHelper(qzWindow* window = nullptr);
    qzScrollHelper(const qzScrollHelper&) = delete;
    qzScrollHelper& operator=(const qzScrollHelper&) = delete;
    virtual ~qzScrollHelper();

    /// Binds the helper to the window whose scroll bars it drives.
    void SetWindow(qzWindow* window);

    /// Sets the unit, the virtual size and the view start. An axis with 0 pixels does not scroll.
    virtual void SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int unitsX, int unitsY,
                               int x = 0, int y = 0, bool noRefresh = false);

    /// Sets only the unit, for a window whose virtual size comes from elsewhere, such as a sizer.
    void SetScrollRate(int pixelsPerUnitX, int pixelsPerUnitY);

    /// Moves the view start, as far as the area allows. -1 leaves an axis alone.
    virtual void Scroll(int x, int y);

    virtual void GetScrollPixelsPerUnit(int* x, int* y) const;

    /// With false, the scroll bars repaint the window rather than move its pixels.
    virtual void EnableScrolling(bool x, bool y);

    /// The first visible unit.
    virtual void GetViewStart(int* x, int* y) const;
    qzPoint GetViewStart() const;

    int GetScrollPageSize(int orientation) const;
    void SetScrollPageSize(int orientation, int size);

    /// From pixels of the virtual area to pixels of the target window.
    void CalcScrolledPosition(int x, int y, int* windowX, int* windowY) const {
        DoCalcScrolledPosition(x, y, windowX, windowY);
    }
    qzPoint CalcScrolledPosition(const qzPoint& point) const;

    /// From pixels of the target window to pixels of the virtual area.
    void CalcUnscrolledPosition(int x, int y, int* virtualX, int* virtualY) const {
        DoCalcUnscrolledPosition(x, y, virtualX, virtualY);
    }
    qzPoint CalcUnscrolledPosition(const qzPoint& point) const;

    virtual void DoCalcScrolledPosition(int x, int y, int* windowX, int* windowY) const;
    virtual void DoCalcUnscrolledPosition(int x, int y, int* virtualX, int* virtualY) const;

    /// Brings the scroll bars and the view start into line with the target's sizes.
    virtual void AdjustScrollbars();

    /// By how many units the event moves the view.
    virtual int CalcScrollInc(qzScrollWinEvent& event);

    /// The window whose contents move, if that is not the one with the scroll bars.
    virtual void SetTargetWindow(qzWindow* target);
    virtual qzWindow* GetTargetWindow() const { return m_targetWindow; }

    /// Confines scrolling to a part of the target. A width of 0 stands for all of it.
    void SetTargetRect(const qzRect& rect) { m_targetRect = rect; }
    qzRect GetTargetRect() const { return m_targetRect; }

    /// Draws the contents, in the coordinates of the virtual area. Not called for a window that
    /// handles the paint event itself.
    virtual void OnDraw(qzDC& dc);

    /// Shifts the origin of `dc` by the scroll position and gives it the scale.
    virtual void DoPrepareDC(qzDC& dc);
    void SetScale(double x, double y);
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }

    /// Whether to scroll while a drag has left the window. True where it has that scroll-bar style.
    virtual bool SendAutoScrollEvents(qzScrollWinEvent& event) const;
    void StopAutoScrolling();

    void HandleOnScroll(qzScrollWinEvent& event);
    void HandleOnSize(qzSizeEvent& event);
    void HandleOnPaint(qzPaintEvent& event);
    void HandleOnChar(qzKeyEvent& event);
    void HandleOnMouseEnter(qzMouseEvent& event);
    void HandleOnMouseLeave(qzMouseEvent& event);
    void HandleOnMouseWheel(qzMouseEvent& event);

protected:
    /// The state of one direction.
    struct ScrollAxis {
        int orientation;
        int pixelsPerUnit = 0;
        int start = 0;
        int units = 0;
        int pageSize = 0;
        bool movesPixels = true;

        int GetOffset() const { return start * pixelsPerUnit; }
    };

    void DoSetTargetWindow(qzWindow* target);
    void DeleteEvtHandler();

    /// Tells the helper that the paint event under way is left for OnDraw().
    void LeavePaintingToOnDraw();

    /// The size of the target rectangle, or else of the target's client area.
    qzSize GetTargetSize() const;

    /// The target rectangle; null for the whole target.
    const qzRect* GetScrollRect() const { return m_targetRect.width ? &m_targetRect : nullptr; }

    qzWindow* m_scrollBarWindow = nullptr;
    qzWindow* m_targetWindow = nullptr;
    ScrollAxis m_horizontal{qzHORIZONTAL};
    ScrollAxis m_vertical{qzVERTICAL};

private:
    ScrollAxis& GetAxis(int orientation);
    bool AdjustUntilStable();
    void AdjustScrollbar(ScrollAxis& axis, int visibleExtent, int virtualExtent);
    static int GetRequestedStart(const ScrollAxis& axis, const qzScrollWinEvent& event);
    void ScrollAxisTo(ScrollAxis& axis, int start, int visibleExtent);
    void MovePixels(const ScrollAxis& axis, int oldStart);
    void ShowNewStart(const ScrollAxis& axis, int oldStart);
    bool ScrollForKey(const qzKeyEvent& event);
    void SendScrollEvent(qzEventType type, int position, int orientation);

    qzRect m_targetRect;
    std::unique_ptr<qzAutoScrollTimer> m_autoScrollTimer;
    double m_scaleX = 1;
    double m_scaleY = 1;
    int m_wheelRotation = 0;
    bool m_adjusting = false;
    qzScrollHelperEvtHandler* m_handler = nullptr;
};

constexpr long qzDEFAULT_SCROLLED_STYLE = qzHSCROLL | qzVSCROLL;

/// A panel that scrolls. Draw in OnDraw(), or give it a sizer and a scroll rate.
class QZ_API qzGenericScrolledWindow : public qzPanel, public qzScrollHelper {
    QZ_CLASS(qzGenericScrolledWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzGenericScrolledWindow() : qzScrollHelper(this) {}
    explicit qzGenericScrolledWindow(qzWindow* parent, qzWindowID id = qzID_ANY,
                                     const qzPoint& pos = qzDefaultPosition,
                                     const qzSize& size = qzDefaultSize,
                                     long style = qzDEFAULT_SCROLLED_STYLE,
                                     const qzString& name = qzPanelNameStr)
        : qzGenericScrolledWindow() {
        Create(parent, id, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzDEFAULT_SCROLLED_STYLE,
                const qzString& name = qzPanelNameStr);

    void DoSetVirtualSize(int width, int height) override;
    void PrepareDC(qzDC& dc) override { DoPrepareDC(dc); }
    bool Layout() override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

    void OnPaint(qzPaintEvent& event);
};

class QZ_API qzScrolledWindow : public qzGenericScrolledWindow {
    QZ_CLASS(qzScrolledWindow)

public:
    using qzGenericScrolledWindow::qzGenericScrolledWindow;
};
