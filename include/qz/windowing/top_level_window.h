/// \file
/// What frames and dialogs share: windows that stand on the desktop rather than inside another.
#pragma once

#include <qz/graphics/icon_bundle.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/window.h>

// Styles of top-level windows.
/// A dialog without a parent is not given the application's top window as its owner.
constexpr long qzDIALOG_NO_PARENT = 0x0001;
constexpr long qzFRAME_NO_TASKBAR = 0x0002;
/// A thin caption and no task-bar button.
constexpr long qzFRAME_TOOL_WINDOW = 0x0004;
/// The frame always stays above its parent.
constexpr long qzFRAME_FLOAT_ON_PARENT = 0x0008;
/// Allows SetShape().
constexpr long qzFRAME_SHAPED = 0x0010;
constexpr long qzRESIZE_BORDER = 0x0040;
/// Windows has one kind of caption, which either of these two asks for.
constexpr long qzTINY_CAPTION_VERTICAL = 0x0080;
constexpr long qzTINY_CAPTION_HORIZONTAL = 0x0100;
constexpr long qzMAXIMIZE_BOX = 0x0200;
constexpr long qzMINIMIZE_BOX = 0x0400;
constexpr long qzSYSTEM_MENU = 0x0800;
constexpr long qzSTART_MAXIMIZED = 0x2000;
constexpr long qzSTART_MINIMIZED = 0x4000;
constexpr long qzSTAY_ON_TOP = 0x8000;
constexpr long qzCAPTION = 0x20000000;

constexpr long qzDEFAULT_FRAME_STYLE =
    qzCAPTION | qzSYSTEM_MENU | qzMINIMIZE_BOX | qzMAXIMIZE_BOX | qzRESIZE_BORDER | qzCLIP_CHILDREN;
constexpr long qzDEFAULT_DIALOG_STYLE = qzCAPTION | qzSYSTEM_MENU;

// Their extra styles, which must be set before Create().
/// A question-mark button in the caption.
constexpr long qzEX_CONTEXT_HELP = 0x4;
/// The same bit, for a window that is too short-lived to become the default owner of a dialog.
constexpr long qzEX_TRANSIENT = qzEX_CONTEXT_HELP;
/// The native window is a dialog box. qzDialog sets this.
constexpr long qzEX_DIALOG = 0x8;

// What ShowFullScreen() takes away.
constexpr long qzFULL_SCREEN_NO_MENU_BAR = 0x01;
constexpr long qzFULL_SCREEN_NO_TOOL_BAR = 0x02;
constexpr long qzFULL_SCREEN_NO_STATUS_BAR = 0x04;
constexpr long qzFULL_SCREEN_NO_BORDER = 0x08;
constexpr long qzFULL_SCREEN_NO_CAPTION = 0x10;
constexpr long qzFULL_SCREEN_ALL = 0x1F;

/// Every frame, and the dialogs that were made modeless with SetModal(false).
extern QZ_API qzWindowList qzModelessWindows;

class QZ_API qzTopLevelWindowBase : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    qzTopLevelWindowBase() = default;

    /// Ends the main loop if IsLastBeforeExit().
    ~qzTopLevelWindowBase() override;

    /// Has the window deleted at the next idle time, when its handlers have returned.
    bool Destroy() override;
    bool IsTopLevel() const override { return true; }

    /// An axis without a limit of its own has that of the work area.
    qzSize GetMaxSize() const override;

    /// On a hidden window this takes effect at the next Show().
    virtual void Maximize(bool maximize = true) = 0;
    virtual void Restore() = 0;
    virtual void Iconize(bool iconize = true) = 0;
    virtual bool IsMaximized() const = 0;
    virtual bool IsIconized() const = 0;

    /// Windows is given the icons that measure exactly 16 by 16 and 32 by 32.
    virtual void SetIcon(const qzIcon& icon);
    virtual void SetIcons(const qzIconBundle& icons);
    const qzIcon& GetIcon() const { return m_icons.GetIcon(); }
    const qzIconBundle& GetIcons() const { return m_icons; }

    /// False if the window already is as asked. `style` counts only when entering.
    virtual bool ShowFullScreen(bool show, long style = qzFULL_SCREEN_ALL) = 0;
    virtual bool IsFullScreen() const = 0;

    /// Whether the window places this child itself, outside the client area.
    virtual bool IsOneOfBars(const qzWindow* window) const;

    /// Whether the application ends with this window: it is the only top-level window, or the
    /// only one besides those that the program does not wait for (a log window's frame).
    bool IsLastBeforeExit() const;

    bool SendIconizeEvent(bool iconized = true);

    /// Calls Destroy().
    void OnCloseWindow(qzCloseEvent& event);

    /// Lays the window out if that is automatic; otherwise an only child fills the client area.
    void OnSize(qzSizeEvent& event);

protected:
    void DoClientToScreen(int* x, int* y) const override;
    void DoScreenToClient(int* x, int* y) const override;

    qzIconBundle m_icons;

private:
    qzWindow* FindOnlyChild() const;
};

class QZ_API qzTopLevelWindowMSW : public qzTopLevelWindowBase {
    QZ_HAS_EVENT_TABLE

public:
    qzTopLevelWindowMSW() { Init(); }
    ~qzTopLevelWindowMSW() override;

    /// The window stays hidden until Show(). The parent, which may be null, deletes it with itself.
    bool Create(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    /// Showing also raises the window and sends it qzEVT_ACTIVATE.
    bool Show(bool show = true) override;
    void Maximize(bool maximize = true) override;
    void Restore() override;
    void Iconize(bool iconize = true) override;
    bool IsMaximized() const override;
    bool IsIconized() const override;
    void SetIcon(const qzIcon& icon) override;
    void SetIcons(const qzIconBundle& icons) override;
    bool ShowFullScreen(bool show, long style = qzFULL_SCREEN_ALL) override;
    bool IsFullScreen() const override { return m_fullScreen; }

    /// Greys the close box and its menu item. False for a window without a system menu.
    bool EnableCloseButton(bool enable = true);

    /// Cuts a window with the style qzFRAME_SHAPED to a region in client coordinates. An empty
    /// region gives it its rectangle back.
    bool SetShape(const qzRegion& region);

    /// The descendant that gets the focus back when the window is activated.
    qzWindow* GetLastFocus() const { return m_lastFocus; }
    void SetLastFocus(qzWindow* window) { m_lastFocus = window; }

    void OnActivate(qzActivateEvent& event);

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    QZHWND MSWGetParent() const override;

protected:
    void Init();

    /// The two ways in which Create() makes the native window.
    bool CreateFrame(const qzString& title, const qzPoint& pos, const qzSize& size);
    bool CreateDialog(const void* dialogTemplate, const qzString& title, const qzPoint& pos,
                      const qzSize& size);

    /// `command` is one of the SW_ values.
    void DoShowWindow(int command);

    /// What the window last heard of its state; IsIconized() asks Windows.
    mutable bool m_iconized = false;
    bool m_maximizeOnShow = false;
    long m_fullScreenStyle = 0;

private:
    QZDWORD GetTopLevelExStyle(long style) const;
    QZHWND FindDialogOwner() const;
    void ApplyDialogExStyle();
    void PlaceDialog(const qzPoint& pos, const qzSize& size);
    void GiveIconToWindows(const qzIcon& icon, bool large);
    void EnterFullScreen(long style);
    void LeaveFullScreen();

    qzRect m_savedRect;
    QZDWORD m_savedNativeStyle = 0;
    bool m_savedMaximized = false;
    bool m_fullScreen = false;
    qzWindow* m_lastFocus = nullptr;

    /// Windows only borrows its icons, and keeps them when a new bundle has none of their size.
    qzIcon m_smallIcon;
    qzIcon m_largeIcon;
};

class QZ_API qzTopLevelWindow : public qzTopLevelWindowMSW {
    QZ_CLASS(qzTopLevelWindow)

public:
    qzTopLevelWindow() = default;
    qzTopLevelWindow(qzWindow* parent, qzWindowID id, const qzString& title,
                     const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                     long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr) {
        Create(parent, id, title, pos, size, style, name);
    }
};
