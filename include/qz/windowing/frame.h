/// \file
/// Frames: the main windows of an application, with their menu bars.
#pragma once

#include <qz/windowing/top_level_window.h>

class qzFrame;
class qzMenuBar;
class qzStatusBar;

class QZ_API qzFrameBase : public qzTopLevelWindow {
    QZ_HAS_EVENT_TABLE

public:
    qzFrameBase() = default;

    static qzFrame* New(qzWindow* parent, qzWindowID id, const qzString& title,
                        const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                        long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    bool IsOneOfBars(const qzWindow* window) const override;

    /// Has the frame lay out its bars and its client area again, at the next turn of the loop.
    virtual void SendSizeEvent();

    /// The frame takes ownership. The bar that it had is not deleted: it is the caller's again.
    virtual void SetMenuBar(qzMenuBar* bar);
    virtual qzMenuBar* GetMenuBar() const { return m_menuBar; }

    /// Acts as if the menu item had been chosen: a checkable one is toggled, a disabled one does
    /// nothing. False only for a frame without a menu bar.
    bool ProcessCommand(int id);

    /// Shows the help of a highlighted menu item or tool, or takes it away.
    virtual void DoGiveHelp(const qzString& text, bool show);

    /// Passes the item's help to DoGiveHelp(), and tells whether it has any.
    bool ShowMenuHelp(qzStatusBar* statusBar, int menuId);

    /// Sends qzEVT_UPDATE_UI for every menu item, to the focused descendant if there is one, and
    /// applies the answers. Happens at every idle time.
    void DoMenuUpdates();
    void DoMenuUpdates(qzMenu* menu, qzWindow* focus);

    void OnIdle(qzIdleEvent& event);
    void OnMenuHighlight(qzMenuEvent& event);

protected:
    void DeleteAllBars();

    virtual void PositionMenuBar();
    virtual void DetachMenuBar();
    virtual void AttachMenuBar(qzMenuBar* bar);

    /// The frame calls these when it is resized, before it sends the size event.
    virtual void PositionStatusBar();
    virtual void PositionToolBar();

    qzMenuBar* m_menuBar = nullptr;
};

/// A resizable top-level window. Closing it destroys it, unless a handler decides otherwise.
class QZ_API qzFrame : public qzFrameBase {
    QZ_CLASS(qzFrame)
    QZ_HAS_EVENT_TABLE

public:
    qzFrame() = default;
    qzFrame(qzWindow* parent, qzWindowID id, const qzString& title,
            const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
            long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr) {
        Create(parent, id, title, pos, size, style, name);
    }
    ~qzFrame() override;

    bool Create(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    /// Also brings the application to the foreground.
    void Raise() override;
    bool ShowFullScreen(bool show, long style = qzFULL_SCREEN_ALL) override;
    void SendSizeEvent() override;

    /// Hands the native menu to Windows.
    virtual void InternalSetMenuBar();
    virtual bool IsMDIChild() const { return false; }

    /// What stands for a frame that has no icon of its own; may be null.
    virtual QZHICON GetDefaultIcon() const;

    /// Minimizes the visible child frames, or restores those that were minimized in this way.
    void IconizeChildFrames(bool iconize);

    void OnSysColourChanged(qzSysColourChangedEvent& event);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    bool MSWTranslateMessage(QZMSG* msg) override;

    // Message handlers. The frame may be gone when they return.
    bool HandlePaint();
    bool HandleSize(int width, int height, QZUINT type);
    bool HandleCommand(QZWORD id, QZWORD code, QZHWND control);
    bool HandleMenuSelect(QZWORD item, QZWORD flags, QZHMENU menu);
    bool HandleMenuLoop(const qzEventType& type, QZWORD isPopup);

protected:
    void Init();
    void AttachMenuBar(qzMenuBar* bar) override;

private:
    bool RouteFrameMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZLRESULT& result);
    QZHICON GetIconOrDefault() const;
    void PaintIcon();
    void HideBarsForFullScreen(long style);
    void RestoreBarsAfterFullScreen();

    /// The frame was minimized or hidden already when its parent was minimized.
    bool m_wasMinimized = false;
};
