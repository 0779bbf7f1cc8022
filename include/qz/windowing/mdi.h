/// \file
/// The multiple-document interface: child frames that live inside the client area of one frame.
#pragma once

#include <qz/windowing/frame.h>

struct tagRECT;
struct tagWINDOWPOS;

class qzMDIChildFrame;
class qzMDIClientWindow;

/// Style of a parent frame that has no Window menu.
constexpr long qzFRAME_NO_WINDOW_MENU = 0x0100;
/// The scroll bars are those of the client window, and show only when they are needed.
constexpr long qzDEFAULT_MDI_FRAME_STYLE = qzDEFAULT_FRAME_STYLE | qzHSCROLL | qzVSCROLL;

// Windows lists the open children in the Window menu under the ids of this range.
constexpr int qzID_MDI_FIRST_CHILD = 4100;
constexpr int qzID_MDI_LAST_CHILD = 4600;

/// The frame around the children. It shows the menu bar of the active child in place of its own,
/// and puts its Window menu into every bar: before "Help", or else at the end.
class QZ_API qzMDIParentFrame : public qzFrame {
    QZ_CLASS(qzMDIParentFrame)
    QZ_HAS_EVENT_TABLE

public:
    qzMDIParentFrame() = default;
    qzMDIParentFrame(qzWindow* parent, qzWindowID id, const qzString& title,
                     const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                     long style = qzDEFAULT_MDI_FRAME_STYLE,
                     const qzString& name = qzFrameNameStr) {
        Create(parent, id, title, pos, size, style, name);
    }
    ~qzMDIParentFrame() override;

    bool Create(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_MDI_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    /// Makes the object of the client window, which the frame then creates and owns. A class that
    /// overrides this must call Create() itself rather than through the constructor.
    virtual qzMDIClientWindow* OnCreateClient();
    qzMDIClientWindow* GetClientWindow() const { return m_clientWindow; }

    qzMDIChildFrame* GetActiveChild() const;

    /// The frame takes ownership and deletes the menu that it had. Null removes the Window menu.
    void SetWindowMenu(qzMenu* menu);
    qzMenu* GetWindowMenu() const { return m_windowMenu; }

    virtual void Cascade();
    /// One child above the other.
    virtual void Tile();
    virtual void ArrangeIcons();
    virtual void ActivateNext();
    virtual void ActivatePrevious();

    bool ShowFullScreen(bool show, long style = qzFULL_SCREEN_ALL) override;
    void InternalSetMenuBar() override;
    QZHICON GetDefaultIcon() const override;

    /// Has the client window fill the client area.
    void OnSize(qzSizeEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZLRESULT MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    bool MSWTranslateMessage(QZMSG* msg) override;

    // Message handlers. The frame may be gone when they return.
    bool HandleActivate(int state, bool minimized, QZHWND other);
    bool HandleCommand(QZWORD id, QZWORD code, QZHWND control);

protected:
    void DetachMenuBar() override;

private:
    friend class qzMDIChildFrame;

    bool CreateClientWindow();
    QZHWND GetClientHWND() const;
    QZLRESULT SendToClient(QZUINT message, QZWPARAM wParam = 0, QZLPARAM lParam = 0) const;
    bool ActivateChildWithId(QZWORD id);
    /// Where menu commands and help go: this frame while its own bar is displayed, else the active
    /// child, which may have no bar.
    qzFrame* GetDisplayedMenuOwner();
    bool RouteMenuSelect(QZWPARAM wParam, QZLPARAM lParam);
    /// Has the active child bring its menu up to date; false if this frame's own bar is displayed.
    bool RouteInitMenuPopup(QZWPARAM wParam);

    QZHMENU GetNativeWindowMenu() const;
    void ShowMenu(QZHMENU menu);
    void ShowOwnMenu();
    void ShowChildMenu(QZHMENU menu);
    void WithdrawChildMenu(QZHMENU menu);

    qzMDIClientWindow* m_clientWindow = nullptr;
    qzMDIChildFrame* m_currentChild = nullptr;
    qzMenu* m_windowMenu = nullptr;
    /// The frame's own bar or a child's; full-screen mode may be hiding it.
    QZHMENU m_shownMenu = nullptr;
    /// Whether the frame's own bar is displayed, and so gets the menu commands and the menu help.
    bool m_parentFrameActive = true;
};

/// A frame inside a qzMDIParentFrame. It is shown and activated when it is created. Its position
/// is measured in the client window, and command events that it leaves go on to its parent.
class QZ_API qzMDIChildFrame : public qzFrame {
    QZ_CLASS(qzMDIChildFrame)
    QZ_HAS_EVENT_TABLE

public:
    qzMDIChildFrame() { Init(); }
    qzMDIChildFrame(qzMDIParentFrame* parent, qzWindowID id, const qzString& title,
                    const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                    long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr) {
        Init();
        Create(parent, id, title, pos, size, style, name);
    }
    ~qzMDIChildFrame() override;

    /// False without a parent, or if its client window refuses.
    bool Create(qzMDIParentFrame* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    qzMDIParentFrame* GetMDIParent() const;

    virtual void Activate();
    void Maximize(bool maximize = true) override;
    void Restore() override;

    bool IsTopLevel() const override { return false; }
    bool IsMDIChild() const override { return true; }
    /// Only the active child does, because giving a child the focus activates it.
    bool AcceptsFocus() const override;
    void InternalSetMenuBar() override;
    QZHICON GetDefaultIcon() const override;

    /// Sends the first size event, once the child has been filled.
    void OnIdle(qzIdleEvent& event);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZLRESULT MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    /// Destroys the native window and the menu bar.
    void MSWDestroyWindow() override;

    // Message handlers. The frame may be gone when they return.
    bool HandleCommand(QZWORD id, QZWORD code, QZHWND control);
    bool HandleMDIActivate(long activate, QZHWND activated, QZHWND deactivated);
    bool HandleWindowPosChanging(tagWINDOWPOS* position);
    bool HandleGetMinMaxInfo(tagMINMAXINFO* info);

    /// Takes the client window's sunken edge away while the active child is maximized, and gives
    /// it back afterwards. True if that changed it; `rect`, if given, then is its client area.
    bool ResetWindowStyle(tagRECT* rect);

protected:
    void Init();
    void DetachMenuBar() override;
    void DoGetPosition(int* x, int* y) const override;
    void DoSetClientSize(int width, int height) override;
    void AdjustForParentClientOrigin(int& x, int& y, int sizeFlags = 0) const override;

private:
    friend class qzMDIParentFrame;

    QZHWND GetClientHWND() const;
    void SendHandleToClient(QZUINT message) const;

    bool m_needsResize = false;
};

/// The window that fills a parent frame and holds its children. It is not among the frame's
/// children.
class QZ_API qzMDIClientWindow : public qzWindow {
    QZ_CLASS(qzMDIClientWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzMDIClientWindow() = default;

    /// Of the style, only qzHSCROLL and qzVSCROLL count.
    virtual bool CreateClient(qzMDIParentFrame* parent, long style = qzHSCROLL | qzVSCROLL);

    void OnScroll(qzScrollEvent& event);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;

    /// The positions that the last scroll events reported.
    int m_scrollX = 0;
    int m_scrollY = 0;
};
