/// \file
/// The portable half of every window. Applications include <qz/windowing/window.h>.
#pragma once

#include <qz/core/event.h>
#include <qz/core/geometry.h>
#include <qz/core/ids.h>
#include <qz/core/list.h>
#include <qz/core/string.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/font.h>
#include <qz/graphics/palette.h>
#include <qz/graphics/region.h>
#include <qz/windowing/accelerator.h>
#include <qz/windowing/events.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/styles.h>
#include <qz/windowing/validator.h>

class qzCaret;
class qzDC;
class qzDropTarget;
class qzLayoutConstraints;
class qzMenu;
class qzSizer;
class qzToolTip;
class qzWindow;

namespace qz {
class WindowWatch;
}

// Flags of SetSize() and Move(), which say what -1 stands for.
constexpr int qzSIZE_USE_EXISTING = 0; ///< the current value
constexpr int qzSIZE_AUTO_WIDTH = 1;   ///< the best width
constexpr int qzSIZE_AUTO_HEIGHT = 2;  ///< the best height
constexpr int qzSIZE_AUTO = qzSIZE_AUTO_WIDTH | qzSIZE_AUTO_HEIGHT;
constexpr int qzSIZE_ALLOW_MINUS_ONE = 4; ///< in a position, the coordinate -1
constexpr int qzSIZE_NO_ADJUSTMENTS = 8;  ///< the position ignores the parent's client origin

/// Added to the direction of Centre().
constexpr int qzCENTRE_ON_SCREEN = 2;

enum qzHitTest { qzHIT_OUTSIDE = 9, qzHIT_INSIDE = 10 };

/// The window tree, layout, validation and everything else that needs no native window.
/// Every object of this class is a qzWindow.
class QZ_API qzWindowBase : public qzEvtHandler {
    QZ_CLASS(qzWindowBase)
    QZ_HAS_EVENT_TABLE

public:
    qzWindowBase(const qzWindowBase&) = delete;
    qzWindowBase& operator=(const qzWindowBase&) = delete;
    ~qzWindowBase() override;

    // Closing and destruction

    /// Deletes the window: a child at once, a top-level window at the next idle time.
    virtual bool Destroy();
    /// Sends qzEVT_CLOSE_WINDOW, whose handlers decide what happens. True if it was handled and
    /// not vetoed; `force` rules the veto out.
    bool Close(bool force = false);
    bool DestroyChildren();
    bool IsBeingDeleted() const { return m_isBeingDeleted; }

    // Identity

    virtual void SetTitle(const qzString& title);
    virtual qzString GetTitle() const;
    virtual void SetLabel(const qzString& label);
    virtual qzString GetLabel() const;
    virtual void SetName(const qzString& name);
    virtual qzString GetName() const;
    void SetId(qzWindowID id) { m_windowId = id; }
    qzWindowID GetId() const { return m_windowId; }
    /// The next automatic id: -201, -202 and so on.
    static qzWindowID NewControlId() { return --ms_lastControlId; }

    // Position and size

    virtual void Raise() = 0;
    virtual void Lower() = 0;

    void SetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) {
        DoSetSize(x, y, width, height, sizeFlags);
    }
    void SetSize(const qzRect& rect, int sizeFlags = qzSIZE_AUTO) {
        DoSetSize(rect.x, rect.y, rect.width, rect.height, sizeFlags);
    }
    void SetSize(int width, int height) { DoSetSize(-1, -1, width, height, qzSIZE_USE_EXISTING); }
    void SetSize(const qzSize& size) { SetSize(size.width, size.height); }
    void Move(int x, int y, int flags = qzSIZE_USE_EXISTING) { DoSetSize(x, y, -1, -1, flags); }
    void Move(const qzPoint& pos, int flags = qzSIZE_USE_EXISTING) { Move(pos.x, pos.y, flags); }
    void SetPosition(const qzPoint& pos) { Move(pos); }
    /// -1 keeps that extent.
    void SetClientSize(int width, int height) { DoSetClientSize(width, height); }
    void SetClientSize(const qzSize& size) { DoSetClientSize(size.width, size.height); }

    /// In the parent's client coordinates; for a top-level window, on the screen.
    qzPoint GetPosition() const;
    void GetPosition(int* x, int* y) const { DoGetPosition(x, y); }
    qzSize GetSize() const;
    void GetSize(int* width, int* height) const { DoGetSize(width, height); }
    qzRect GetRect() const { return qzRect(GetPosition(), GetSize()); }
    qzSize GetClientSize() const;
    void GetClientSize(int* width, int* height) const { DoGetClientSize(width, height); }
    /// Where the area for children and drawing begins in the native client area.
    virtual qzPoint GetClientAreaOrigin() const;
    qzRect GetClientRect() const { return qzRect(GetClientAreaOrigin(), GetClientSize()); }
    qzSize GetBestSize() const { return DoGetBestSize(); }
    void GetBestSize(int* width, int* height) const;

    /// Centres the window on its parent, or on the screen if it has none, and keeps it inside the
    /// work area. A coordinate whose direction is not named stays as it is.
    void Centre(int direction = qzBOTH);
    void CentreOnParent(int direction = qzBOTH) { Centre(direction & ~qzCENTRE_ON_SCREEN); }
    void CentreOnScreen(int direction = qzBOTH) { Centre(direction | qzCENTRE_ON_SCREEN); }

    /// Makes the client area as large as the children need. Does nothing without children.
    virtual void Fit();
    /// Like Fit(), for the virtual size.
    virtual void FitInside();

    /// Limits resizing by the user; -1 is no limit. The increments are ignored.
    virtual void SetSizeHints(int minW, int minH, int maxW = -1, int maxH = -1, int incW = -1,
                              int incH = -1);
    virtual void SetVirtualSizeHints(int minW, int minH, int maxW = -1, int maxH = -1);
    virtual int GetMinWidth() const;
    virtual int GetMinHeight() const;
    virtual qzSize GetMaxSize() const;
    qzSize GetMinSize() const { return qzSize(GetMinWidth(), GetMinHeight()); }
    int GetMaxWidth() const { return m_maxWidth; }
    int GetMaxHeight() const { return m_maxHeight; }

    /// The size of the scrollable contents. It never reads as less than the client size.
    void SetVirtualSize(int width, int height) { DoSetVirtualSize(width, height); }
    void SetVirtualSize(const qzSize& size) { DoSetVirtualSize(size.width, size.height); }
    qzSize GetVirtualSize() const { return DoGetVirtualSize(); }
    void GetVirtualSize(int* width, int* height) const;
    virtual void DoSetVirtualSize(int width, int height);
    virtual qzSize DoGetVirtualSize() const;
    virtual qzSize GetBestVirtualSize() const;

    void ClientToScreen(int* x, int* y) const { DoClientToScreen(x, y); }
    void ScreenToClient(int* x, int* y) const { DoScreenToClient(x, y); }
    qzPoint ClientToScreen(const qzPoint& point) const;
    qzPoint ScreenToClient(const qzPoint& point) const;
    qzHitTest HitTest(qzCoord x, qzCoord y) const { return DoHitTest(x, y); }
    qzHitTest HitTest(const qzPoint& point) const { return DoHitTest(point.x, point.y); }

    /// A character is 4 by 8 dialog units. -1 stays -1.
    qzPoint ConvertPixelsToDialog(const qzPoint& point) const;
    qzPoint ConvertDialogToPixels(const qzPoint& point) const;
    qzSize ConvertPixelsToDialog(const qzSize& size) const;
    qzSize ConvertDialogToPixels(const qzSize& size) const;

    // State and style

    /// These return false if the window already was as asked.
    virtual bool Show(bool show = true);
    bool Hide() { return Show(false); }
    virtual bool Enable(bool enable = true);
    bool Disable() { return Enable(false); }
    /// The window's own state, whatever that of its parent.
    bool IsShown() const { return m_isShown; }
    bool IsEnabled() const { return m_isEnabled; }

    virtual void SetWindowStyleFlag(long style);
    virtual long GetWindowStyleFlag() const;
    void SetWindowStyle(long style) { SetWindowStyleFlag(style); }
    long GetWindowStyle() const { return GetWindowStyleFlag(); }
    /// Whether the style has any of these bits.
    bool HasFlag(long bits) const { return (m_windowStyle & bits) != 0; }
    virtual bool IsRetained() const;
    /// One of the border styles.
    long GetBorder() const;
    virtual void SetExtraStyle(long exStyle);
    long GetExtraStyle() const { return m_exStyle; }

    /// Disables, or enables again, all other top-level windows. Does nothing for a child.
    virtual void MakeModal(bool modal = true);
    virtual void SetThemeEnabled(bool enable);
    virtual bool GetThemeEnabled() const;

    // Focus

    virtual void SetFocus() = 0;
    /// As when the user tabs to the window: an edit field also selects its text.
    virtual void SetFocusFromKbd();
    static qzWindow* FindFocus();
    virtual bool AcceptsFocus() const;
    virtual bool AcceptsFocusFromKeyboard() const;

    /// The child that Enter presses. Only panels and dialogs keep one.
    virtual qzWindow* GetDefaultItem() const;
    /// Returns the previous default item.
    virtual qzWindow* SetDefaultItem(qzWindow* item);
    virtual void SetTmpDefaultItem(qzWindow* item);

    // The window tree

    qzWindow* GetParent() const { return m_parent; }
    qzWindow* GetGrandParent() const;
    /// Only stores the pointer; Reparent() moves a window.
    void SetParent(qzWindowBase* parent);
    /// In the order in which they were added. The window deletes its children.
    const qzWindowList& GetChildren() const { return m_children; }
    qzWindowList& GetChildren() { return m_children; }
    virtual bool IsTopLevel() const;
    /// False if `newParent` already is the parent.
    virtual bool Reparent(qzWindowBase* newParent);
    virtual void AddChild(qzWindowBase* child);
    virtual void RemoveChild(qzWindowBase* child);
    /// The child that covers the others, if there is one: the selected page of a notebook.
    virtual qzWindow* GetFrontChild() const { return nullptr; }

    /// These search depth first, a window before its children.
    qzWindow* FindWindow(long id) const;
    qzWindow* FindWindow(const qzString& name) const;
    /// Without `parent`, these search all top-level windows.
    static qzWindow* FindWindowById(long id, const qzWindow* parent = nullptr);
    /// Falls back to the label if no window has that name.
    static qzWindow* FindWindowByName(const qzString& name, const qzWindow* parent = nullptr);
    static qzWindow* FindWindowByLabel(const qzString& label, const qzWindow* parent = nullptr);

    // The handler chain

    /// The first handler of the chain, to which the window's events are sent.
    qzEvtHandler* GetEventHandler() const { return m_eventHandler; }
    void SetEventHandler(qzEvtHandler* handler) { m_eventHandler = handler; }
    /// Puts `handler` in front. The window does not own it.
    void PushEventHandler(qzEvtHandler* handler);
    /// Returns the handler taken off; null if it was deleted, or if none had been pushed.
    qzEvtHandler* PopEventHandler(bool deleteHandler = false);
    /// Unlinks a pushed handler wherever it stands. False if it is not in the chain.
    bool RemoveEventHandler(qzEvtHandler* handler);

    // Validators and dialog data

    /// The window keeps a clone.
    virtual void SetValidator(const qzValidator& validator);
    virtual qzValidator* GetValidator() const;
    /// These three ask the validators of the children, and stop at the first that fails.
    virtual bool Validate();
    virtual bool TransferDataToWindow();
    virtual bool TransferDataFromWindow();
    /// Sends qzEVT_INIT_DIALOG, whose default handler calls TransferDataToWindow().
    virtual void InitDialog();
    /// Sends qzEVT_UPDATE_UI and applies what its handler asks for. Happens at every idle time.
    void UpdateWindowUI();

    // Keyboard and mouse

    virtual void SetAcceleratorTable(const qzAcceleratorTable& table);
    qzAcceleratorTable* GetAcceleratorTable() { return &m_acceleratorTable; }

    /// Moves the mouse pointer to a point of the client area.
    virtual void WarpPointer(int x, int y) = 0;
    /// Captures nest: ReleaseMouse() gives the mouse back to the window that had it before.
    void CaptureMouse();
    void ReleaseMouse();
    static qzWindow* GetCapture();
    virtual bool HasCapture() const;

    /// Shows the menu at a client point. The chosen command has been handled when this returns.
    bool PopupMenu(qzMenu* menu, int x, int y) { return DoPopupMenu(menu, x, y); }
    bool PopupMenu(qzMenu* menu, const qzPoint& pos) { return DoPopupMenu(menu, pos.x, pos.y); }

    // Painting

    /// Marks the rectangle, or the whole client area, for the next paint event.
    virtual void Refresh(bool eraseBackground = true, const qzRect* rect = nullptr) = 0;
    void RefreshRect(const qzRect& rect) { Refresh(true, &rect); }
    /// Paints the marked area now.
    virtual void Update();
    /// Fills the client area with the background colour.
    virtual void Clear() = 0;
    /// Suspends drawing until Thaw(). Calls do not nest.
    virtual void Freeze();
    virtual void Thaw();
    virtual void PrepareDC(qzDC& dc);

    /// What the current paint event has to repaint.
    const qzRegion& GetUpdateRegion() const { return m_updateRegion; }
    qzRegion& GetUpdateRegion() { return m_updateRegion; }
    qzRect GetUpdateClientRect() const;
    bool IsExposed(int x, int y) const;
    bool IsExposed(int x, int y, int width, int height) const;
    bool IsExposed(const qzPoint& point) const { return IsExposed(point.x, point.y); }
    bool IsExposed(const qzRect& r) const { return IsExposed(r.x, r.y, r.width, r.height); }

    // Appearance. The setters return false if nothing changed, and do not repaint.

    virtual bool SetBackgroundColour(const qzColour& colour);
    virtual bool SetForegroundColour(const qzColour& colour);
    const qzColour& GetBackgroundColour() const { return m_backgroundColour; }
    const qzColour& GetForegroundColour() const { return m_foregroundColour; }
    virtual bool SetCursor(const qzCursor& cursor);
    const qzCursor& GetCursor() const { return m_cursor; }
    /// An invalid font stands for qzSWISS_FONT.
    virtual bool SetFont(const qzFont& font);
    const qzFont& GetFont() const { return m_font; }

    void SetPalette(const qzPalette& palette);
    const qzPalette& GetPalette() const { return m_palette; }
    bool HasCustomPalette() const { return m_hasCustomPalette; }
    /// This window or its nearest ancestor that has a palette of its own.
    qzWindow* GetAncestorWithCustomPalette() const;

    /// The metrics of the font in which the window draws its text.
    virtual int GetCharHeight() const = 0;
    virtual int GetCharWidth() const = 0;
    /// Measures one line in `font`, by default the window's. Any of the outputs may be null.
    virtual void GetTextExtent(const qzString& text, int* width, int* height,
                               int* descent = nullptr, int* externalLeading = nullptr,
                               const qzFont* font = nullptr) const = 0;

    // Caret, tooltip and help

    /// The window takes ownership. Null removes the caret.
    void SetCaret(qzCaret* caret);
    qzCaret* GetCaret() const { return m_caret; }

    void SetToolTip(const qzString& tip);
    /// The window takes ownership. Null removes the tooltip.
    void SetToolTip(qzToolTip* tooltip) { DoSetToolTip(tooltip); }
    qzToolTip* GetToolTip() const { return m_tooltip; }

    /// These need an installed qzHelpProvider.
    void SetHelpText(const qzString& text);
    void SetHelpTextForId(const qzString& text);
    qzString GetHelpText() const;

    // The window's own scroll bars. An orientation is qzHORIZONTAL or qzVERTICAL.

    virtual void SetScrollbar(int orientation, int position, int thumbSize, int range,
                              bool refresh = true) = 0;
    virtual void SetScrollPos(int orientation, int position, bool refresh = true) = 0;
    virtual int GetScrollPos(int orientation) const = 0;
    virtual int GetScrollThumb(int orientation) const = 0;
    virtual int GetScrollRange(int orientation) const = 0;
    /// Moves the pixels of the rectangle; without one, those of the window and its children too.
    virtual void ScrollWindow(int dx, int dy, const qzRect* rect = nullptr) = 0;
    /// Scrolls down, or up for a negative count. True if the position changed.
    virtual bool ScrollLines(int lines);
    virtual bool ScrollPages(int pages);

    // Drag and drop

    /// The window takes ownership, and must have been created. Null removes the target.
    virtual void SetDropTarget(qzDropTarget* target) = 0;
    virtual qzDropTarget* GetDropTarget() const { return m_dropTarget; }

    // Layout by a sizer

    /// The window takes ownership, and lays itself out automatically while it has a sizer.
    void SetSizer(qzSizer* sizer, bool deleteOld = true);
    /// Also fits the window to the sizer and makes that its minimum size.
    void SetSizerAndFit(qzSizer* sizer, bool deleteOld = true);
    qzSizer* GetSizer() const { return m_windowSizer; }
    /// The sizer of which this window is an item. Sizers set it.
    void SetContainingSizer(qzSizer* sizer) { m_containingSizer = sizer; }
    qzSizer* GetContainingSizer() const { return m_containingSizer; }
    /// Whether panels and top-level windows call Layout() when they are resized.
    void SetAutoLayout(bool autoLayout) { m_autoLayout = autoLayout; }
    bool GetAutoLayout() const { return m_autoLayout; }

    // Layout by constraints

    /// The window takes ownership. Null removes the constraints.
    void SetConstraints(qzLayoutConstraints* constraints);
    qzLayoutConstraints* GetConstraints() const { return m_constraints; }
    /// Tells the windows that `constraints` refer to that this window no longer depends on them.
    void UnsetConstraints(qzLayoutConstraints* constraints);
    /// The windows whose constraints refer to this one; null if there never were any.
    qzWindowList* GetConstraintsInvolvedIn() const { return m_constraintsInvolvedIn; }
    void AddConstraintReference(qzWindowBase* other);
    void RemoveConstraintReference(qzWindowBase* other);
    /// Resets the constraints of other windows that refer to this one.
    void DeleteRelatedConstraints();
    void ResetConstraints();
    /// Works out the constraint values of the children, without moving anything.
    bool SatisfyConstraints();

    /// Moves the window to where its satisfied constraints put it.
    virtual void SetConstraintSizes(bool recurse = true);
    virtual bool LayoutPhase1(int* changes);
    virtual bool LayoutPhase2(int* changes);
    virtual bool DoPhase(int phase);
    virtual void SetSizeConstraint(int x, int y, int width, int height);
    virtual void MoveConstraint(int x, int y);
    virtual void GetSizeConstraint(int* width, int* height) const;
    virtual void GetClientSizeConstraint(int* width, int* height) const;
    virtual void GetPositionConstraint(int* x, int* y) const;

    /// Places the children by the sizer, or else by their constraints.
    virtual bool Layout();

    /// The native window; null before creation.
    virtual QZHWND GetHandle() const = 0;

    // Default handlers

    void OnSysColourChanged(qzSysColourChangedEvent& event);
    void OnInitDialog(qzInitDialogEvent& event);
    /// With Control and Alt held down, shows the version of the library.
    void OnMiddleClick(qzMouseEvent& event);
    void OnHelp(qzHelpEvent& event);

    /// The last automatic id handed out.
    static int ms_lastControlId;

protected:
    qzWindowBase();

    /// Sets the initial values that depend on the system. Runs once, during construction.
    void InitBase();
    /// Stores the arguments that all windows share; an id of -1 becomes an automatic one. The
    /// caller then adds the window to its parent.
    bool CreateBase(qzWindowBase* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                    long style, const qzValidator& validator, const qzString& name);

    /// Names this window as the source of `event` and sends it to the handler chain. The window
    /// may be gone when this returns.
    bool SendOwnEvent(qzEvent& event);

    qzEvtHandler* GetValidatingHandler() override;
    qzEvtHandler* GetParentHandler() override;

    virtual long GetDefaultBorder() const;
    virtual void DoClientToScreen(int* x, int* y) const = 0;
    virtual void DoScreenToClient(int* x, int* y) const = 0;
    virtual qzHitTest DoHitTest(qzCoord x, qzCoord y) const;
    virtual void DoCaptureMouse() = 0;
    virtual void DoReleaseMouse() = 0;
    virtual void DoGetPosition(int* x, int* y) const = 0;
    virtual void DoGetSize(int* width, int* height) const = 0;
    virtual void DoGetClientSize(int* width, int* height) const = 0;
    virtual qzSize DoGetBestSize() const;
    virtual void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) = 0;
    virtual void DoSetClientSize(int width, int height) = 0;
    /// Places the native window; no value has a special meaning here.
    virtual void DoMoveWindow(int x, int y, int width, int height) = 0;
    virtual void DoSetToolTip(qzToolTip* tooltip);
    virtual bool DoPopupMenu(qzMenu* menu, int x, int y) = 0;
    virtual void AdjustForParentClientOrigin(int& x, int& y, int sizeFlags = 0) const;

    /// Applies the text that an update-UI handler asked for. Plain windows ignore it, controls
    /// make it their label and text controls their value.
    virtual void DoUpdateUIText(const qzString& text);
    /// Applies the check mark that an update-UI handler asked for, in check boxes and radio
    /// buttons.
    virtual void DoUpdateUIChecked(bool checked);
    /// Whether the best size of the parent has to enclose this window. False for top-level
    /// windows and status bars.
    virtual bool CountsForParentBestSize() const;

    qzWindowID m_windowId = -1;
    qzWindow* m_parent = nullptr;
    qzWindowList m_children;
    int m_minWidth = -1;
    int m_minHeight = -1;
    int m_maxWidth = -1;
    int m_maxHeight = -1;
    qzEvtHandler* m_eventHandler = this;
    qzValidator* m_windowValidator = nullptr;
    qzDropTarget* m_dropTarget = nullptr;
    qzCursor m_cursor;
    qzFont m_font;
    qzColour m_backgroundColour;
    qzColour m_foregroundColour;
    qzCaret* m_caret = nullptr;
    qzRegion m_updateRegion;
    qzAcceleratorTable m_acceleratorTable;
    qzToolTip* m_tooltip = nullptr;
    qzLayoutConstraints* m_constraints = nullptr;
    qzWindowList* m_constraintsInvolvedIn = nullptr;
    qzSizer* m_windowSizer = nullptr;
    qzSizer* m_containingSizer = nullptr;
    bool m_autoLayout = false;
    bool m_isShown = false;
    bool m_isEnabled = true;
    bool m_isBeingDeleted = false;
    /// Whether the colours and the font were set explicitly.
    bool m_hasBgCol = false;
    bool m_hasFgCol = false;
    bool m_hasFont = false;
    long m_windowStyle = 0;
    long m_exStyle = 0;
    qzString m_windowName;
    bool m_themeEnabled = false;
    qzPalette m_palette;
    bool m_hasCustomPalette = false;
    qzSize m_virtualSize = qzSize(-1, -1);
    int m_minVirtualWidth = -1;
    int m_minVirtualHeight = -1;
    int m_maxVirtualWidth = -1;
    int m_maxVirtualHeight = -1;

private:
    friend class qz::WindowWatch;

    qzWindow* AsWindow() const;
    qzSize GetConstrainedChildrenExtent() const;
    qzSize GetChildrenExtent() const;
    bool HasChildrenForBestSize() const;
    void LeaveCaptureStack();

    /// The windows that get the mouse back as the later captures end.
    struct CaptureNode;
    static CaptureNode* ms_winCaptureNext;

    qz::WindowWatch* m_firstWatch = nullptr;
};

/// The window itself or its nearest ancestor that is a top-level window; null if there is none.
QZ_API qzWindow* qzGetTopLevelParent(qzWindow* window);
