/// \file
/// Frames: the main windows of an application, with their menu, tool and status bars.
#pragma once

#include <qz/windowing/bar_styles.h>
#include <qz/windowing/top_level_window.h>

#include <optional>

class qzFrame;
class qzMenuBar;
class qzStatusBarBase;
class qzToolBar;

class QZ_API qzFrameBase : public qzTopLevelWindow {
    QZ_HAS_EVENT_TABLE

public:
    qzFrameBase() = default;

    static qzFrame* New(qzWindow* parent, qzWindowID id, const qzString& title,
                        const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                        long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    bool IsOneOfBars(const qzWindow* window) const override;
    /// Below the tool bar, or beside a vertical one.
    qzPoint GetClientAreaOrigin() const override;
    /// The frame forgets a bar that is deleted or given another parent.
    void RemoveChild(qzWindowBase* child) override;

    /// Has the frame lay out its bars and its client area again, at the next turn of the loop.
    virtual void SendSizeEvent();

    /// The frame takes ownership. The bar that it had is not deleted: it is the caller's again.
    virtual void SetMenuBar(qzMenuBar* bar);
    virtual qzMenuBar* GetMenuBar() const { return m_menuBar; }

    /// Makes the frame's status bar with OnCreateStatusBar(). Null if it has one already.
    virtual qzStatusBarBase* CreateStatusBar(int fields = 1, long style = qzSTATUS_SIZE_GRIP,
                                             qzWindowID id = qzID_ANY,
                                             const qzString& name = qzStatusLineNameStr);
    virtual qzStatusBarBase* OnCreateStatusBar(int fields, long style, qzWindowID id,
                                               const qzString& name);
    virtual qzStatusBarBase* GetStatusBar() const { return m_statusBar; }
    /// These four do nothing without a status bar.
    virtual void SetStatusText(const qzString& text, int field = 0);
    virtual void SetStatusWidths(int count, const int widths[]);
    void PushStatusText(const qzString& text, int field = 0);
    void PopStatusText(int field = 0);
    /// The field that shows the help of menu items and tools; a negative one turns that off.
    void SetStatusBarPane(int field) { m_helpPane = field; }
    int GetStatusBarPane() const { return m_helpPane; }

    /// Makes the frame's tool bar with OnCreateToolBar(). Null if it has one already.
    virtual qzToolBar* CreateToolBar(long style = qzTOOLBAR_DEFAULT_STYLE, qzWindowID id = qzID_ANY,
                                     const qzString& name = qzToolBarNameStr);
    virtual qzToolBar* OnCreateToolBar(long style, qzWindowID id, const qzString& name);
    virtual qzToolBar* GetToolBar() const { return m_toolBar; }
    /// Only stores the pointer to this child of the frame; the next resizing places it.
    virtual void SetToolBar(qzToolBar* bar) { m_toolBar = bar; }

    /// Acts as if the menu item had been chosen: a checkable one is toggled, a disabled one does
    /// nothing. False only for a frame without a menu bar.
    bool ProcessCommand(int id);

    /// Shows the help of a highlighted menu item or tool in the help field, or takes it away and
    /// puts back the text that the field showed before.
    virtual void DoGiveHelp(const qzString& text, bool show);

    /// Passes the item's help to DoGiveHelp(), and tells whether it has any.
    bool ShowMenuHelp(qzStatusBarBase* statusBar, int menuId);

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
    qzStatusBarBase* m_statusBar = nullptr;
    int m_helpPane = 0;
    qzToolBar* m_toolBar = nullptr;

private:
    /// A field that help covers, and what it showed before.
    struct HelpCover {
        int field;
        qzString text;
    };

    /// Gives the covered field its own text back, if help covers one.
    void UncoverHelpField();

    /// Set while help covers a field of the status bar.
    std::optional<HelpCover> m_helpCover;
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

    qzStatusBarBase* OnCreateStatusBar(int fields, long style, qzWindowID id,
                                       const qzString& name) override;
    qzToolBar* CreateToolBar(long style = qzTOOLBAR_DEFAULT_STYLE, qzWindowID id = qzID_ANY,
                             const qzString& name = qzToolBarNameStr) override;
    /// Whether frames make a qzStatusBar, as they do at first, or a qzStatusBarGeneric.
    static bool m_useNativeStatusBar;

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
    /// If `native` is a menu of this frame's bar, sends qzEVT_UPDATE_UI for its items, as
    /// DoMenuUpdates() does, and applies the answers.
    void HandleInitMenuPopup(QZHMENU native);
    bool HandleMenuLoop(const qzEventType& type, QZWORD isPopup);

protected:
    void Init();
    void AttachMenuBar(qzMenuBar* bar) override;
    void PositionStatusBar() override;
    void PositionToolBar() override;

    /// The client area is what the bars leave free.
    void DoGetClientSize(int* width, int* height) const override;
    void DoSetClientSize(int width, int height) override;

private:
    bool RouteFrameMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZLRESULT& result);
    QZHICON GetIconOrDefault() const;
    void PaintIcon();
    void HideBarsForFullScreen(long style);
    void RestoreBarsAfterFullScreen();
    void TellStatusBarOfNewColours();

    int m_toolBarHeightBeforeFullScreen = 0;
    /// The frame was minimized or hidden already when its parent was minimized.
    bool m_wasMinimized = false;
};
