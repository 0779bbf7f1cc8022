/// \file
/// Windows without a caption that float above all others, as the list of a combo box does.
#pragma once

#include <qz/windowing/window.h>

class QZ_API qzPopupWindowBase : public qzWindow {
public:
    qzPopupWindowBase() = default;

    bool Create(qzWindow* parent, int flags = qzNO_BORDER);

    /// Moves the popup below and to the right of a rectangle on the screen; on an axis where it
    /// only fits on the other side, it goes there. A width of 0 aligns the left edges.
    virtual void Position(const qzPoint& origin, const qzSize& size);
};

/// A popup may reach beyond its parent and never takes the activation from it. It is created
/// hidden, and its position is in screen coordinates.
class QZ_API qzPopupWindow : public qzPopupWindowBase {
    QZ_CLASS(qzPopupWindow)

public:
    qzPopupWindow() = default;
    explicit qzPopupWindow(qzWindow* parent, int flags = qzNO_BORDER) { Create(parent, flags); }

    /// Of the flags, only the border shapes the native window. False without a parent.
    bool Create(qzWindow* parent, int flags = qzNO_BORDER);

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    QZHWND MSWGetParent() const override;
    bool MSWRaisesWhenShown() const override { return true; }

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoSetClientSize(int width, int height) override;
    bool CountsForParentBestSize() const override { return false; }
    void AdjustForParentClientOrigin(int& x, int& y, int sizeFlags = 0) const override;
};

/// A popup that hides itself at a click outside it (which still reaches the window clicked), when
/// the focus moves to another window, and at a key that it does not handle.
class QZ_API qzPopupTransientWindow : public qzPopupWindow {
    QZ_CLASS(qzPopupTransientWindow)

public:
    qzPopupTransientWindow() { Init(); }
    explicit qzPopupTransientWindow(qzWindow* parent, int style = qzNO_BORDER);
    ~qzPopupTransientWindow() override;

    /// Shows the popup. Its first child, or else the popup itself, captures the mouse, and the
    /// focus is offered to `focus` or else to the popup. A popup that is up starts afresh.
    virtual void Popup(qzWindow* focus = nullptr);
    /// Hides the popup without calling OnDismiss().
    virtual void Dismiss();
    /// For the application to ask; the popup itself does not.
    virtual bool CanDismiss() { return true; }
    /// Sees every left click first, in the coordinates of the window that captures the mouse.
    /// True keeps the click from everybody else.
    virtual bool ProcessLeftDown(qzMouseEvent& event);

    /// Dismiss(), then OnDismiss(). The popup may be gone afterwards.
    void DismissAndNotify();

protected:
    /// The popup has closed itself. It may Destroy() itself here.
    virtual void OnDismiss();

    void Init();
    /// Stops watching the mouse and the focus.
    void PopHandlers();

private:
    class Hook;

    Hook* m_mouseHook;
    Hook* m_focusHook;
};
