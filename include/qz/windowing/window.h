#pragma once

#include <qz/core/array.h>
#include <qz/windowing/window_base.h>

struct HDROP__;
struct _COLORMAP;
struct tagCREATESTRUCTA;
struct tagHELPINFO;
struct tagMINMAXINFO;

/// A window: a plain child to draw on, and the base of all frames, dialogs and controls.
/// Create it with `new`; its parent deletes it. Any event handler may Destroy() it.
class QZ_API qzWindow : public qzWindowBase {
    QZ_CLASS(qzWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzWindow();
    qzWindow(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
             const qzSize& size = qzDefaultSize, long style = 0, const qzString& name = "window");
    ~qzWindow() override;

    /// False without a parent, or if Windows refuses.
    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = 0,
                const qzString& name = "window");

    void SetTitle(const qzString& title) override;
    qzString GetTitle() const override;
    void Raise() override;
    void Lower() override;
    bool Show(bool show = true) override;
    /// Children follow, and those that were disabled before stay so when it is enabled again.
    bool Enable(bool enable = true) override;
    void SetWindowStyleFlag(long style) override;
    void SetFocus() override;
    void SetFocusFromKbd() override;
    bool Reparent(qzWindowBase* newParent) override;
    void RemoveChild(qzWindowBase* child) override;
    void WarpPointer(int x, int y) override;
    void Refresh(bool eraseBackground = true, const qzRect* rect = nullptr) override;
    void Update() override;
    void Clear() override;
    void Freeze() override;
    void Thaw() override;
    bool SetCursor(const qzCursor& cursor) override;
    bool SetFont(const qzFont& font) override;
    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;
    int GetCharHeight() const override;
    int GetCharWidth() const override;
    void GetTextExtent(const qzString& text, int* width, int* height, int* descent = nullptr,
                       int* externalLeading = nullptr, const qzFont* font = nullptr) const override;
    void SetScrollbar(int orientation, int position, int thumbSize, int range,
                      bool refresh = true) override;
    void SetScrollPos(int orientation, int position, bool refresh = true) override;
    int GetScrollPos(int orientation) const override;
    int GetScrollThumb(int orientation) const override;
    int GetScrollRange(int orientation) const override;
    void ScrollWindow(int dx, int dy, const qzRect* rect = nullptr) override;
    bool ScrollLines(int lines) override;
    bool ScrollPages(int pages) override;
    void SetDropTarget(qzDropTarget* target) override;
    QZHWND GetHandle() const override { return m_hWnd; }

    /// Files dropped on the window then arrive as qzEVT_DROP_FILES.
    virtual void DragAcceptFiles(bool accept);

    /// Whether the native window under the mouse pointer is this one or lies inside it.
    bool IsMouseInWindow() const;

    /// Whether the controls in this window paint their text without a background. A device
    /// context sets this when it is given a transparent background brush.
    bool GetTransparentBackground() const { return m_backgroundTransparent; }
    void SetTransparentBackground(bool transparent = true) {
        m_backgroundTransparent = transparent;
    }
    bool GetUseCtl3D() const { return m_useCtl3D; }

    // Dialog resources

    /// In place of Create(): makes this window from a dialog resource of the application, with an
    /// object for each of its standard controls. Those of other kinds are logged and stay native.
    virtual bool LoadNativeDialog(qzWindow* parent, qzWindowID id);
    virtual bool LoadNativeDialog(qzWindow* parent, const qzString& name);
    /// This window or the descendant with this id.
    qzWindow* GetWindowChild1(qzWindowID id);
    /// Also finds a native child that has no object yet, and gives it one.
    qzWindow* GetWindowChild(qzWindowID id);
    /// Wraps a native control in a new child of `parent`. Null if no class suits it.
    virtual qzWindow* CreateWindowFromHWND(qzWindow* parent, QZHWND hwnd);
    /// Adds to the style what the native window has.
    virtual void AdoptAttributesFromHWND();

    // Default handlers

    void OnEraseBackground(qzEraseEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);
    /// Notices that the mouse has left, and calls UpdateWindowUI().
    void OnIdle(qzIdleEvent& event);
    /// For the paint handlers of native controls: has the control draw into the open qzPaintDC.
    void OnPaint(qzPaintEvent& event);

    // The rest is for those who write window classes. First, the native window.

    QZHWND GetHWND() const { return m_hWnd; }
    void SetHWND(QZHWND hwnd) { m_hWnd = hwnd; }
    QZWNDPROC MSWGetOldWndProc() const { return m_oldWndProc; }
    void MSWSetOldWndProc(QZWNDPROC procedure) { m_oldWndProc = procedure; }

    /// Routes the messages of an existing native window to MSWWindowProc().
    void SubclassWin(QZHWND hwnd);
    /// Gives the native window its own procedure back and lets go of it.
    void UnsubclassWin();

    /// Creates the native window in a class whose procedure is qzWndProc(). Logs a failure.
    bool MSWCreate(const char* className, const char* title = nullptr,
                   const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                   QZDWORD style = 0, QZDWORD exStyle = 0);
    /// Replaces -1 by what CreateWindowEx() takes as default. False if both are left to Windows.
    bool MSWGetCreateWindowCoords(const qzPoint& pos, const qzSize& size, int& x, int& y,
                                  int& width, int& height) const;
    static QZDWORD MakeExtendedStyle(long style, bool eliminateBorders = false);
    /// The extended style of a control that chooses between a sunken and a flat look.
    QZDWORD Determine3DEffects(QZDWORD defaultBorderStyle, bool* want3D) const;

    /// Declares a native window that has no object of its own (a button of a radio box, the edit
    /// field of a spin control) a part of this one: qzGetWindowFromHWND() and FindFocus() then
    /// answer with this window, and MSWPartCommand() gets its commands. Undo it with
    /// MSWRemovePart() before destroying the part; this window's destruction does so too.
    void MSWAddPart(QZHWND part);
    void MSWRemovePart(QZHWND part);
    /// Declares a window object one control with this one for the user (the month and year
    /// controls of a calendar): the tip, help text, cursor, colours, font and enabled state that
    /// the program sets on this window from then on are set on it too. Either's destruction ends
    /// it. A part with colours of its own, as a grid's labels have, is declared without them.
    void MSWAddPartWindow(qzWindow* part, bool takesColours = true);

    /// The control with this id or sub-control id, among this window and its descendants.
    qzWindow* FindItem(long id) const;
    /// The descendant that is or contains this native window.
    qzWindow* FindItemByHWND(QZHWND hwnd, bool controlOnly = false) const;

    // Hooks. Those that return bool say whether they processed the message.

    /// Composite controls answer true for their other native windows.
    virtual bool ContainsHWND(QZHWND hwnd) const;
    /// The Windows style, and the extended style if asked for, that go with a library style.
    virtual QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const;
    virtual QZHWND MSWGetParent() const;
    /// A WM_COMMAND that this window sent to its parent.
    virtual bool MSWCommand(QZUINT code, QZWORD id);
    /// Takes over the background colour of the parent.
    virtual void SetupColours();
    virtual bool MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control);
    virtual bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result);
    virtual bool MSWOnDrawItem(int id, QZDRAWITEMSTRUCT* item);
    virtual bool MSWOnMeasureItem(int id, QZMEASUREITEMSTRUCT* item);
    /// The window may have been deleted by the time this returns.
    virtual QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
    virtual QZLRESULT MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
    /// False keeps a message away from accelerators and dialog navigation.
    virtual bool MSWShouldPreProcessMessage(QZMSG* msg);
    /// Dialog navigation. True if the message was consumed.
    virtual bool MSWProcessMessage(QZMSG* msg);
    /// Accelerators. True if the message was consumed.
    virtual bool MSWTranslateMessage(QZMSG* msg);
    virtual void MSWDestroyWindow();
    /// Prepares the context in which a control paints, and returns its background brush or null.
    virtual QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message,
                                QZWPARAM wParam, QZLPARAM lParam);

    /// A WM_COMMAND from one of the parts (see MSWAddPart()) whose id no control claims.
    virtual bool MSWPartCommand(QZUINT code, QZWORD id);
    /// A further native window that shows this window's tooltip: the edit field of a combo box.
    virtual QZHWND MSWGetToolTipPart() const;
    /// True for a text control, which makes its focus events from its own notifications.
    virtual bool MSWSendsOwnFocusEvents() const;
    /// Whether Show() also raises the window: true for top-level and popup windows.
    virtual bool MSWRaisesWhenShown() const;

    // Message handlers. They return whether the message was processed, and since they send
    // events, the window may be gone afterwards.

    bool HandleCreate(tagCREATESTRUCTA* creation, bool* mayCreate);
    bool HandleDestroy();
    bool HandleMove(int x, int y);
    bool HandleSize(int width, int height, QZUINT type);
    bool HandleSysCommand(QZWPARAM command, QZLPARAM lParam);
    bool HandleMinimize();
    bool HandleMaximize();
    bool HandleGetMinMaxInfo(tagMINMAXINFO* info);
    bool HandleShow(bool show, int status);
    bool HandleActivate(int state, bool minimized, QZHWND other);
    bool HandleInitDialog(QZHWND focus);
    bool HandleSetFocus(QZHWND previous);
    bool HandleKillFocus(QZHWND next);
    bool HandlePaint();
    bool HandleEraseBkgnd(QZHDC hdc);
    bool HandleSysColorChange();
    bool HandleDisplayChange();
    bool HandleQueryNewPalette();
    bool HandlePaletteChanged(QZHWND changer);
    bool HandleQueryEndSession(QZLPARAM logOff, bool* mayEnd);
    bool HandleEndSession(bool endSession, QZLPARAM logOff);
    bool HandleSetCursor(QZHWND hwnd, short hitTest, int mouseMessage);
    bool HandleCaptureChanged(QZHWND gainer);
    bool HandleNotify(int id, QZLPARAM lParam, QZLRESULT* result);
    /// Answers a tooltip's request for its text. `text` need not outlive the call.
    bool HandleTooltipNotify(QZUINT code, QZLPARAM lParam, const qzString& text);
    bool HandleCommand(QZWORD id, QZWORD code, QZHWND control);
    bool HandleCtlColor(QZHBRUSH* brush, QZHDC hdc, QZHWND control, QZUINT ctlColor, QZUINT message,
                        QZWPARAM wParam, QZLPARAM lParam);
    bool HandleDropFiles(HDROP__* drop);

    qzKeyEvent CreateKeyEvent(qzEventType type, int keyCode, QZLPARAM lParam = 0,
                              QZWPARAM wParam = 0) const;
    bool HandleKeyDown(QZWPARAM virtualKey, QZLPARAM lParam);
    bool HandleKeyUp(QZWPARAM virtualKey, QZLPARAM lParam);
    /// `code` is a character if `isASCII`, else a virtual key.
    bool HandleChar(QZWPARAM code, QZLPARAM lParam, bool isASCII = false);

    /// `flags` are the MK_ bits of a mouse message.
    void InitMouseEvent(qzMouseEvent& event, int x, int y, QZUINT flags);
    bool HandleMouseEvent(QZUINT message, int x, int y, QZUINT flags);
    bool HandleMouseMove(int x, int y, QZUINT flags);
    bool HandleMouseWheel(QZWPARAM wParam, QZLPARAM lParam);
    bool HandleJoystickEvent(QZUINT message, int x, int y, QZUINT flags);

    // These take the parameters of a message apart.

    static void UnpackCommand(QZWPARAM wParam, QZLPARAM lParam, QZWORD* id, QZHWND* control,
                              QZWORD* code);
    static void UnpackActivate(QZWPARAM wParam, QZLPARAM lParam, QZWORD* state, QZWORD* minimized,
                               QZHWND* other);
    static void UnpackScroll(QZWPARAM wParam, QZLPARAM lParam, QZWORD* code, QZWORD* position,
                             QZHWND* control);
    static void UnpackCtlColor(QZWPARAM wParam, QZLPARAM lParam, QZWORD* ctlColor, QZHDC* hdc,
                               QZHWND* control);
    static void UnpackMenuSelect(QZWPARAM wParam, QZLPARAM lParam, QZWORD* item, QZWORD* flags,
                                 QZHMENU* menu);

protected:
    /// Sends qzEVT_LEAVE_WINDOW if the mouse has gone since it entered; idle time calls this.
    void NoticeMouseLeaving();

    void DoClientToScreen(int* x, int* y) const override;
    void DoScreenToClient(int* x, int* y) const override;
    void DoCaptureMouse() override;
    void DoReleaseMouse() override;
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    void DoGetClientSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;
    void DoSetClientSize(int width, int height) override;
    void DoMoveWindow(int x, int y, int width, int height) override;
    void DoSetToolTip(qzToolTip* tooltip) override;
    bool DoPopupMenu(qzMenu* menu, int x, int y) override;

    /// Fills the client area on `dc` with a plain colour.
    void FillClientArea(qzDC& dc, QZCOLORREF colour) const;
    /// Gives a native window that the window has made again (a restyled tool bar), or native
    /// parts that it made since (a list's heading in report view), what the program set on the
    /// window before: its font, its enabled state, its tooltip over every part, its drop target.
    void MSWReapplyToNativeWindow();

    QZHWND m_hWnd = nullptr;
    /// The procedure of a subclassed native control; null for the library's own classes.
    QZWNDPROC m_oldWndProc = nullptr;
    bool m_useCtl3D = false;
    bool m_mouseInWindow = false;
    /// A handled key-down suppresses the character that follows from it.
    bool m_lastKeydownProcessed = false;
    bool m_backgroundTransparent = false;
    int m_xThumbSize = 0;
    int m_yThumbSize = 0;
    /// The menu bar of a frame.
    QZHMENU m_hMenu = nullptr;

private:
    void Init();
    bool LoadDialogResource(qzWindow* parent, const char* resource);
    void AdoptNativeWindow(QZHWND hwnd);
    void RegisterDropTargetSetEarlier();
    void KeepStateForParent(bool enable);
    void PassFocusOn(QZHWND lost);
    void TakeFocusBack();
    void EnableChildren();
    void DisableChildren();
    void EnableNativeParts(bool enable);
    bool ScrollVertically(QZWORD code, int count);

    bool RouteMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZLRESULT& result);
    bool HandleGetDlgCode(QZLRESULT& result) const;
    bool HandleContextMenu(int x, int y);
    bool HandleHelp(const tagHELPINFO& request);
    bool HandleKeyDownMessage(QZWPARAM wParam, QZLPARAM lParam);
    bool HandleKeyUpMessage(QZWPARAM wParam, QZLPARAM lParam);
    bool HandleCharMessage(QZWPARAM wParam, QZLPARAM lParam);
    bool HandleButtonMessage(QZUINT message, int x, int y, QZUINT flags);
    bool SendFocusEvent(qzEventType type, QZHWND other);
    bool SendMouseEvent(qzEventType type, const qzPoint& position, QZUINT flags);

    /// The children that stay disabled when this window is enabled again: those that were disabled
    /// already when it was, and those that the program disabled meanwhile.
    qzArray<qzWindow*> m_childrenDisabled;
    /// The same for the native windows without an object that are part of this one.
    qzArray<QZHWND> m_partsDisabled;
    qzArray<QZHWND> m_parts;
};

/// While this lives, the first unknown native window that gets a message in qzWndProc() becomes
/// that of `window`, so that the object also sees the messages sent during creation.
class QZ_API qzWindowCreationHook {
public:
    explicit qzWindowCreationHook(qzWindow* window);
    qzWindowCreationHook(const qzWindowCreationHook&) = delete;
    qzWindowCreationHook& operator=(const qzWindowCreationHook&) = delete;
    ~qzWindowCreationHook();
};

/// The procedure of the library's window classes, and of the native windows that it subclasses.
QZ_API QZLRESULT __stdcall qzWndProc(QZHWND hwnd, QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
/// Whether the class of `hwnd` is registered with this procedure.
QZ_API bool qzCheckWindowWndProc(QZHWND hwnd, QZWNDPROC procedure);

/// Enters a handle in the map from native windows to objects, unless it is there already.
QZ_API void qzAssociateWinWithHandle(QZHWND hwnd, qzWindow* window);
/// Takes the window's current handle out of the map.
QZ_API void qzRemoveHandleAssociation(qzWindow* window);
/// The object of exactly this native window.
QZ_API qzWindow* qzFindWinFromHandle(QZHWND hwnd);
/// The object of this native window or of the nearest one around it.
QZ_API qzWindow* qzGetWindowFromHWND(QZHWND hwnd);
QZ_API qzWindow* qzGetActiveWindow();

/// These three work in screen coordinates.
QZ_API qzPoint qzGetMousePosition();
QZ_API qzWindow* qzFindWindowAtPoint(const qzPoint& point);
QZ_API qzWindow* qzFindWindowAtPointer(qzPoint& point);

/// The average character width and the line height of `font`, or else of the system font.
QZ_API void qzGetCharSize(QZHWND hwnd, int* width, int* height, const qzFont* font);

/// The key code of a virtual key; 0 for letters, digits and other keys without one.
QZ_API int qzCharCodeMSWToQZ(int virtualKey);
/// The virtual key of a special key code. Other codes come back unchanged, with `isVirtual` false.
QZ_API int qzCharCodeQZToMSW(int keyCode, bool* isVirtual = nullptr);
/// Installs or removes the keyboard hook that sends qzEVT_CHAR_HOOK.
QZ_API void qzSetCharHook(bool install);

/// The pairs of qzLoadStandardColourMap().
enum qzStandardColour {
    qzSTD_COLOUR_TEXT,
    qzSTD_COLOUR_SHADOW,
    qzSTD_COLOUR_FACE,
    qzSTD_COLOUR_HIGHLIGHT,
    qzSTD_COLOUR_COUNT
};

/// The COLORMAP entries that turn the greys of button bitmaps into the current system colours.
QZ_API _COLORMAP* qzLoadStandardColourMap();
