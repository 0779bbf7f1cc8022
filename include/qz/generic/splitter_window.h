#pragma once

#include <qz/graphics/brush.h>
#include <qz/graphics/pen.h>
#include <qz/windowing/control_container.h>
#include <qz/windowing/window.h>

/// The sash is not drawn and cannot be dragged.
constexpr long qzSPLITTER_NO_SASH = 0x0010;
constexpr long qzSPLITTER_BORDER = 0x0020;
/// The user can remove a pane even though there is a minimum pane size.
constexpr long qzSPLITTER_PERMIT_UNSPLIT = 0x0040;
/// The panes follow the sash during a drag, in place of a tracker line.
constexpr long qzSPLITTER_LIVE_UPDATE = 0x0080;
constexpr long qzSPLITTER_3D_SASH = 0x0100;
constexpr long qzSPLITTER_3D_BORDER = 0x0200;
/// Closes a 3D sash at both ends.
constexpr long qzSPLITTER_FULL_SASH = 0x0400;
/// Gives a 3D sash a white face.
constexpr long qzSPLITTER_LIGHT_SASH = 0x0800;

constexpr long qzSPLITTER_DEFAULT_STYLE = qzSPLITTER_3D_SASH | qzSPLITTER_3D_BORDER;

/// The direction in which the sash runs.
enum qzSplitMode { qzSPLIT_HORIZONTAL = 1, qzSPLIT_VERTICAL };

class qzSplitterEvent;

/// Shows one child, or two with a sash between them that the user can drag. Pane one is the left
/// or upper one. Sends qzSplitterEvent.
class QZ_API qzSplitterWindow : public qzWindow {
    QZ_CLASS(qzSplitterWindow)
    QZ_HAS_EVENT_TABLE

public:
    /// The answer of OnSashPositionChanging() that leaves the sash where it is.
    static constexpr int kRefused = -1;

    qzSplitterWindow();
    explicit qzSplitterWindow(qzWindow* parent, qzWindowID id = qzID_ANY,
                              const qzPoint& pos = qzDefaultPosition,
                              const qzSize& size = qzDefaultSize,
                              long style = qzSPLITTER_DEFAULT_STYLE,
                              const qzString& name = "splitter");

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzSPLITTER_DEFAULT_STYLE,
                const qzString& name = "splitter");

    // The panes. One that stops being a child stops being a pane.

    qzWindow* GetWindow1() const { return m_windowOne; }
    qzWindow* GetWindow2() const { return m_windowTwo; }
    bool IsSplit() const { return m_windowTwo != nullptr; }
    qzSplitMode GetSplitMode() const { return m_splitMode; }

    /// Makes `window` the only pane and shows it. It gets its size with the next SizeWindows().
    void Initialize(qzWindow* window);
    /// Shows both windows, so that a pane that Unsplit() hid comes back. A negative position counts
    /// from the far edge, and 0 is the middle. One that does not fit yet is tried again as the
    /// splitter grows. False if it is split already, or if the windows are not both its children.
    virtual bool SplitVertically(qzWindow* left, qzWindow* right, int sashPosition = 0);
    virtual bool SplitHorizontally(qzWindow* top, qzWindow* bottom, int sashPosition = 0);
    /// Hides a pane, by default the second.
    bool Unsplit(qzWindow* toRemove = nullptr);
    /// The old window is neither hidden nor destroyed.
    bool ReplaceWindow(qzWindow* oldWindow, qzWindow* newWindow);

    // The sash

    int GetSashPosition() const { return m_sashPosition; }
    /// In pixels from the near edge, kept within the minimum sizes. Sends no event.
    void SetSashPosition(int position, bool redraw = true);
    int GetSashSize() const { return m_sashSize; }
    int GetBorderSize() const { return m_borderSize; }
    int GetMinimumPaneSize() const { return m_minimumPaneSize; }
    /// While this is 0, the user can remove a pane by a double click or a drag to the edge.
    void SetMinimumPaneSize(int size);

    // Hooks

    /// Returns the position to move to, or kRefused.
    virtual int OnSashPositionChanging(int position);
    /// False refuses the position.
    virtual bool OnSashPositionChange(int position);
    virtual void OnUnsplit(qzWindow* removed);
    virtual void OnDoubleClickSash(int x, int y);
    virtual void DrawBorders(qzDC& dc);
    virtual void DrawSash(qzDC& dc);
    /// A second call with the same point erases the tracker.
    virtual void DrawSashTracker(int x, int y);
    virtual bool SashHitTest(int x, int y, int tolerance = 2);
    virtual void SizeWindows();
    virtual void OnChildFocus(qzChildFocusEvent& event);

    /// Reads the system colours again.
    void InitColours();

    void SetFocus() override;
    qzWindow* GetDefaultItem() const override;
    qzWindow* SetDefaultItem(qzWindow* item) override;
    void SetTmpDefaultItem(qzWindow* item) override;
    void RemoveChild(qzWindowBase* child) override;

    void OnPaint(qzPaintEvent& event);
    void OnSize(qzSizeEvent& event);
    void OnIdle(qzIdleEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
    void OnSetCursor(qzSetCursorEvent& event);
    void OnFocus(qzFocusEvent& event);
    void OnNavigationKey(qzNavigationKeyEvent& event);

protected:
    void Init();
    bool DoSplit(qzSplitMode mode, qzWindow* first, qzWindow* second, int sashPosition);
    /// The extent of the client area along which the sash moves.
    int GetWindowSize() const;
    int ConvertSashPosition(int position) const;
    int AdjustSashPosition(int position) const;
    /// False if the sash stays where it is.
    bool DoSetSashPosition(int position);
    void SetSashPositionAndNotify(int position);
    /// False if the event was vetoed. The splitter may be gone when this returns.
    bool DoSendEvent(qzSplitterEvent& event);
    void SetResizeCursor();

private:
    bool IsVertical() const { return m_splitMode == qzSPLIT_VERTICAL; }
    bool CanUnsplit() const { return m_permitUnsplitAlways || m_minimumPaneSize == 0; }
    int GetMinimumOf(const qzWindow& pane) const;
    /// Takes a pane out and lets the other one become pane one. False if it is not a pane.
    bool ForgetPane(const qzWindowBase* pane);
    void ApplyRequestedPosition();
    void PlacePanes();

    void PressOnSash(const qzMouseEvent& event);
    void BeginDrag(const qzPoint& point);
    void ContinueDrag(const qzPoint& point);
    void EndDrag(const qzPoint& point);
    /// Ends a drag without moving the sash any further.
    void CancelDrag();
    void OnCaptureChanged(qzMouseCaptureChangedEvent& event);
    int GetDragDistance(const qzPoint& point) const;
    int ProposeDragPosition(const qzPoint& point);
    void DropSash(int position);

    void Draw3DBorder(qzDC& dc) const;
    void DrawPlainSash(qzDC& dc) const;
    void DrawVertical3DSash(qzDC& dc) const;
    void DrawHorizontal3DSash(qzDC& dc) const;

    qzSplitMode m_splitMode = qzSPLIT_VERTICAL;
    bool m_permitUnsplitAlways = true;
    bool m_needsUpdating = false;
    qzWindow* m_windowOne = nullptr;
    qzWindow* m_windowTwo = nullptr;
    bool m_isDragging = false;
    /// Where the tracker is drawn, and from where the next step of the drag is measured.
    qzPoint m_lastDragPoint;
    int m_borderSize = 0;
    int m_sashSize = 0;
    int m_sashPosition = 0;
    int m_requestedSashPosition = 0;
    int m_trackerPosition = 0;
    int m_minimumPaneSize = 0;
    qzCursor m_sashCursorWE;
    qzCursor m_sashCursorNS;
    qzPen m_lightShadowPen;
    qzPen m_mediumShadowPen;
    qzPen m_darkShadowPen;
    qzPen m_highlightPen;
    qzBrush m_faceBrush;
    qzPen m_facePen;
    qzControlContainer m_container;
};

extern QZ_API const qzEventType qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGED;
/// A handler may change the position or veto the move.
extern QZ_API const qzEventType qzEVT_COMMAND_SPLITTER_SASH_POS_CHANGING;
/// A veto keeps the second pane.
extern QZ_API const qzEventType qzEVT_COMMAND_SPLITTER_DOUBLECLICKED;
extern QZ_API const qzEventType qzEVT_COMMAND_SPLITTER_UNSPLIT;

class QZ_API qzSplitterEvent : public qzNotifyEvent {
    QZ_CLASS(qzSplitterEvent)

public:
    explicit qzSplitterEvent(qzEventType type = qzEVT_NULL, qzSplitterWindow* splitter = nullptr);
    qzEvent* Clone() const override { return new qzSplitterEvent(*this); }

    int GetSashPosition() const { return m_sashPosition; }
    void SetSashPosition(int position) { m_sashPosition = position; }
    /// Of a double click.
    int GetX() const { return m_point.x; }
    int GetY() const { return m_point.y; }
    qzWindow* GetRemovedWindow() const { return m_removedWindow; }

private:
    friend class qzSplitterWindow;

    int m_sashPosition = 0;
    qzPoint m_point;
    qzWindow* m_removedWindow = nullptr;
};
