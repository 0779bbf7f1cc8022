#pragma once

#include <qz/windowing/window.h>

constexpr long qzSASH_BORDER = 0x0020;
constexpr long qzSASH_3D_SASH = 0x0040;
constexpr long qzSASH_3D_BORDER = 0x0080;

constexpr long qzSASH_DEFAULT_STYLE = qzSASH_3D_SASH | qzSASH_3D_BORDER | qzCLIP_CHILDREN;

enum qzSashEdgePosition { qzSASH_TOP, qzSASH_RIGHT, qzSASH_BOTTOM, qzSASH_LEFT, qzSASH_NONE = 100 };

enum qzSashDragStatus {
    qzSASH_STATUS_OK,
    /// The sash was dragged beyond the opposite edge, and the size is the old one.
    qzSASH_STATUS_OUT_OF_RANGE
};

struct qzSashEdge {
    bool shown = false;
    /// For the application's use.
    bool border = false;
    /// The thickness of the sash.
    int margin = 0;
};

/// A window with sashes on any of its edges. It never resizes itself: a drag only sends
/// qzEVT_SASH_DRAGGED. An only child fills it; several are placed by qzLayoutAlgorithm.
class QZ_API qzSashWindow : public qzWindow {
    QZ_CLASS(qzSashWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzSashWindow();
    explicit qzSashWindow(qzWindow* parent, qzWindowID id = qzID_ANY,
                          const qzPoint& pos = qzDefaultPosition,
                          const qzSize& size = qzDefaultSize, long style = qzSASH_DEFAULT_STYLE,
                          const qzString& name = "sashWindow");

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzSASH_DEFAULT_STYLE,
                const qzString& name = "sashWindow");

    /// The sash gets the border size of this moment as its thickness.
    void SetSashVisible(qzSashEdgePosition edge, bool shown);
    bool GetSashVisible(qzSashEdgePosition edge) const { return GetEdge(edge).shown; }
    /// The room that the children leave for each sash.
    int GetBorderSize() const { return m_borderSize; }
    void SetBorderSize(int size) { m_borderSize = size; }
    /// Further room on every side.
    int GetExtraBorderSize() const { return m_extraBorderSize; }
    void SetExtraBorderSize(int size) { m_extraBorderSize = size; }
    /// The part of the client area that is left for the children.
    qzRect GetContentRect() const;

    // The limits of the size that a drag reports.

    virtual void SetMinimumSizeX(int width) { m_minimumSize.width = width; }
    virtual void SetMinimumSizeY(int height) { m_minimumSize.height = height; }
    virtual int GetMinimumSizeX() const { return m_minimumSize.width; }
    virtual int GetMinimumSizeY() const { return m_minimumSize.height; }
    virtual void SetMaximumSizeX(int width) { m_maximumSize.width = width; }
    virtual void SetMaximumSizeY(int height) { m_maximumSize.height = height; }
    virtual int GetMaximumSizeX() const { return m_maximumSize.width; }
    virtual int GetMaximumSizeY() const { return m_maximumSize.height; }

    /// The tolerance is not used.
    qzSashEdgePosition SashHitTest(int x, int y, int tolerance = 2) const;
    void SizeWindows();
    /// Reads the system colours again.
    void InitColours();

    void DrawBorders(qzDC& dc);
    void DrawSashes(qzDC& dc);
    void DrawSash(qzSashEdgePosition edge, qzDC& dc);
    /// A second call with the same arguments erases the tracker.
    void DrawSashTracker(qzSashEdgePosition edge, int x, int y);

    void OnPaint(qzPaintEvent& event);
    void OnSize(qzSizeEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
    void OnSetCursor(qzSetCursorEvent& event);

private:
    enum class DragMode { None, Dragging, Pressed };

    void Init();
    qzSashEdge GetEdge(qzSashEdgePosition edge) const;
    qzRect GetSashRect(qzSashEdgePosition edge) const;
    void ShowCursorFor(qzSashEdgePosition edge);
    void BeginDrag(const qzPoint& point);
    void ContinueDrag(const qzPoint& point);
    void EndDrag(const qzPoint& point);
    /// Ends a drag without reporting it.
    void CancelDrag();
    void OnCaptureChanged(qzMouseCaptureChangedEvent& event);
    void ReportDrag(qzSashEdgePosition edge, const qzPoint& point);

    qzSashEdge m_sashes[qzSASH_LEFT + 1];
    DragMode m_dragMode = DragMode::None;
    qzSashEdgePosition m_draggingEdge = qzSASH_NONE;
    qzPoint m_trackerPoint;
    int m_borderSize = 3;
    int m_extraBorderSize = 0;
    qzSize m_minimumSize{0, 0};
    qzSize m_maximumSize{10000, 10000};
    qzCursor m_sashCursorWE;
    qzCursor m_sashCursorNS;
    qzColour m_lightShadowColour;
    qzColour m_mediumShadowColour;
    qzColour m_darkShadowColour;
    qzColour m_highlightColour;
    qzColour m_faceColour;
};

extern QZ_API const qzEventType qzEVT_SASH_DRAGGED;

class QZ_API qzSashEvent : public qzCommandEvent {
    QZ_CLASS(qzSashEvent)

public:
    explicit qzSashEvent(int id = 0, qzSashEdgePosition edge = qzSASH_NONE)
        : qzCommandEvent(qzEVT_SASH_DRAGGED, id), m_edge(edge) {}
    qzEvent* Clone() const override { return new qzSashEvent(*this); }

    qzSashEdgePosition GetEdge() const { return m_edge; }
    /// The size that the user asks for, at the point of the parent where the drag ended.
    qzRect GetDragRect() const { return m_dragRect; }
    void SetDragRect(const qzRect& rect) { m_dragRect = rect; }
    qzSashDragStatus GetDragStatus() const { return m_dragStatus; }
    void SetDragStatus(qzSashDragStatus status) { m_dragStatus = status; }

private:
    qzSashEdgePosition m_edge;
    qzRect m_dragRect;
    qzSashDragStatus m_dragStatus = qzSASH_STATUS_OK;
};
