#include <qz/generic/sash_window.h>

#include <qz/generic/sash_layout.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include "generic/mouse_entries.h"
#include "generic/sash_drawing.h"
#include "windowing/window_watch.h"
#include "windowing/mouse_press.h"

#include <algorithm>
#include <utility>

namespace {

constexpr qzSashEdgePosition kEdges[] = {qzSASH_TOP, qzSASH_RIGHT, qzSASH_BOTTOM, qzSASH_LEFT};

bool IsUpright(qzSashEdgePosition edge) {
    return edge == qzSASH_LEFT || edge == qzSASH_RIGHT;
}

/// From the point to the edge opposite `edge`; negative when the point lies beyond that.
int DraggedExtent(qzSashEdgePosition edge, const qzPoint& point, const qzSize& size) {
    switch (edge) {
    case qzSASH_TOP: return size.height - point.y;
    case qzSASH_BOTTOM: return point.y;
    case qzSASH_LEFT: return size.width - point.x;
    default: return point.x;
    }
}

} // namespace

const qzEventType qzEVT_SASH_DRAGGED = qzNewEventType();

QZ_DYNAMIC_CLASS(qzSashWindow, qzWindow)
QZ_DYNAMIC_CLASS(qzSashEvent, qzCommandEvent)

QZ_EVENT_TABLE(qzSashWindow, qzWindow, qzOn(qzEVT_PAINT, &qzSashWindow::OnPaint),
               qzOn(qzEVT_SIZE, &qzSashWindow::OnSize),
               QZ_ON_MOUSE_EVENTS(&qzSashWindow::OnMouseEvent),
               qzOn(qzEVT_SET_CURSOR, &qzSashWindow::OnSetCursor),
               qzOn(qzEVT_MOUSE_CAPTURE_CHANGED, &qzSashWindow::OnCaptureChanged))

qzSashWindow::qzSashWindow() {
    Init();
}

qzSashWindow::qzSashWindow(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                           long style, const qzString& name)
    : qzSashWindow() {
    Create(parent, id, pos, size, style, name);
}

void qzSashWindow::Init() {
    m_sashCursorWE = qzCursor(qzCURSOR_SIZEWE);
    m_sashCursorNS = qzCursor(qzCURSOR_SIZENS);
    InitColours();
}

void qzSashWindow::InitColours() {
    m_lightShadowColour = qzSystemSettings::GetColour(qzSYS_COLOUR_3D_LIGHT);
    m_mediumShadowColour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_SHADOW);
    m_darkShadowColour = qzSystemSettings::GetColour(qzSYS_COLOUR_3D_DARK_SHADOW);
    m_highlightColour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_HIGHLIGHT);
    m_faceColour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE);
}

bool qzSashWindow::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                          long style, const qzString& name) {
    return qzWindow::Create(parent, id, pos, size, style, name);
}

qzSashEdge qzSashWindow::GetEdge(qzSashEdgePosition edge) const {
    return edge == qzSASH_NONE ? qzSashEdge() : m_sashes[edge];
}

void qzSashWindow::SetSashVisible(qzSashEdgePosition edge, bool shown) {
    if (edge == qzSASH_NONE)
        return;
    m_sashes[edge].shown = shown;
    m_sashes[edge].margin = shown ? m_borderSize : 0;
}

qzRect qzSashWindow::GetSashRect(qzSashEdgePosition edge) const {
    const auto [width, height] = GetClientSize();
    const int margin = GetEdge(edge).margin;
    switch (edge) {
    case qzSASH_TOP: return qzRect(0, 0, width, margin);
    case qzSASH_RIGHT: return qzRect(width - margin, 0, margin, height);
    case qzSASH_BOTTOM: return qzRect(0, height - margin, width, margin);
    default: return qzRect(0, 0, margin, height);
    }
}

qzSashEdgePosition qzSashWindow::SashHitTest(int x, int y, int) const {
    for (const qzSashEdgePosition edge : kEdges) {
        const qzRect sash = GetSashRect(edge);
        const int depth = IsUpright(edge) ? x - sash.x : y - sash.y;
        if (m_sashes[edge].shown && depth >= 0 && depth <= m_sashes[edge].margin)
            return edge;
    }
    return qzSASH_NONE;
}

qzRect qzSashWindow::GetContentRect() const {
    const auto inset = [this](qzSashEdgePosition edge) {
        return m_extraBorderSize + (GetSashVisible(edge) ? m_borderSize : 0);
    };
    const qzSize client = GetClientSize();
    return qzRect(inset(qzSASH_LEFT), inset(qzSASH_TOP),
                  client.width - inset(qzSASH_LEFT) - inset(qzSASH_RIGHT),
                  client.height - inset(qzSASH_TOP) - inset(qzSASH_BOTTOM));
}

void qzSashWindow::SizeWindows() {
    const qz::WindowWatch self(this);
    if (GetChildren().GetCount() == 1) {
        const qzRect area = GetContentRect();
        qzWindow* const child = *GetChildren().begin();
        child->SetSize(area.x, area.y, std::max(area.width, 0), std::max(area.height, 0));
    } else if (!GetChildren().IsEmpty()) {
        qzLayoutAlgorithm().LayoutWindow(this);
    }
    if (!self)
        return;

    qzClientDC dc(this);
    DrawBorders(dc);
    DrawSashes(dc);
}

void qzSashWindow::OnSize(qzSizeEvent&) {
    SizeWindows();
}

void qzSashWindow::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    DrawBorders(dc);
    DrawSashes(dc);
}

void qzSashWindow::DrawBorders(qzDC& dc) {
    const auto [width, height] = GetClientSize();
    if (HasFlag(qzSASH_3D_BORDER)) {
        dc.SetPen(qzPen(m_mediumShadowColour));
        dc.DrawLine(0, 0, width - 1, 0);
        dc.DrawLine(0, 0, 0, height - 1);
        dc.SetPen(qzPen(m_darkShadowColour));
        dc.DrawLine(1, 1, width - 2, 1);
        dc.DrawLine(1, 1, 1, height - 2);
        dc.SetPen(qzPen(m_highlightColour));
        dc.DrawLine(0, height - 1, width - 1, height - 1);
        dc.DrawLine(width - 1, 0, width - 1, height);
        dc.SetPen(qzPen(m_lightShadowColour));
        dc.DrawLine(width - 2, 1, width - 2, height - 2);
        dc.DrawLine(1, height - 2, width - 1, height - 2);
    } else if (HasFlag(qzSASH_BORDER)) {
        qz::DrawPlainBorder(dc, GetClientSize());
    }
    qz::DeselectTools(dc);
}

void qzSashWindow::DrawSashes(qzDC& dc) {
    for (const qzSashEdgePosition edge : kEdges)
        if (m_sashes[edge].shown)
            DrawSash(edge, dc);
}

void qzSashWindow::DrawSash(qzSashEdgePosition edge, qzDC& dc) {
    const qzRect sash = GetSashRect(edge);
    dc.SetPen(qzPen(m_faceColour));
    dc.SetBrush(qzBrush(m_faceColour));
    dc.DrawRectangle(sash);

    if (HasFlag(qzSASH_3D_SASH)) {
        const bool castsShadow = edge == qzSASH_LEFT || edge == qzSASH_TOP;
        dc.SetPen(qzPen(castsShadow ? m_mediumShadowColour : m_highlightColour));
        switch (edge) {
        case qzSASH_TOP: dc.DrawLine(1, sash.height, sash.width - 1, sash.height); break;
        case qzSASH_RIGHT: dc.DrawLine(sash.x, 0, sash.x, sash.height); break;
        case qzSASH_BOTTOM: dc.DrawLine(0, sash.y, sash.width, sash.y); break;
        case qzSASH_LEFT: dc.DrawLine(sash.width, 0, sash.width, sash.height); break;
        case qzSASH_NONE: break;
        }
    }
    qz::DeselectTools(dc);
}

void qzSashWindow::DrawSashTracker(qzSashEdgePosition edge, int x, int y) {
    const qzSize client = GetClientSize();
    switch (edge) {
    case qzSASH_TOP: qz::InvertTracker(*this, qzHORIZONTAL, std::min(y, client.height)); break;
    case qzSASH_RIGHT: qz::InvertTracker(*this, qzVERTICAL, std::max(x, 0)); break;
    case qzSASH_BOTTOM: qz::InvertTracker(*this, qzHORIZONTAL, std::max(y, 0)); break;
    case qzSASH_LEFT: qz::InvertTracker(*this, qzVERTICAL, std::min(x, client.width)); break;
    case qzSASH_NONE: break;
    }
}

void qzSashWindow::OnSetCursor(qzSetCursorEvent& event) {
    if (SashHitTest(event.GetX(), event.GetY()) != qzSASH_NONE)
        event.Skip();
}

void qzSashWindow::ShowCursorFor(qzSashEdgePosition edge) {
    if (edge == qzSASH_NONE)
        SetCursor(qzNullCursor);
    else
        SetCursor(IsUpright(edge) ? m_sashCursorWE : m_sashCursorNS);
}

void qzSashWindow::OnMouseEvent(qzMouseEvent& event) {
    const qzPoint point = event.GetPosition();
    if (qz::IsPress(event))
        BeginDrag(point);
    else if (event.LeftUp())
        EndDrag(point);
    else if (event.Moving())
        ShowCursorFor(SashHitTest(point.x, point.y));
    else if (event.Dragging() && m_dragMode != DragMode::None)
        ContinueDrag(point);
}

void qzSashWindow::BeginDrag(const qzPoint& point) {
    if (!HasCapture())
        CaptureMouse();
    const qzSashEdgePosition edge = SashHitTest(point.x, point.y);
    if (edge == qzSASH_NONE)
        return;

    m_dragMode = DragMode::Pressed;
    m_draggingEdge = edge;
    ShowCursorFor(edge);
}

void qzSashWindow::ContinueDrag(const qzPoint& point) {
    ShowCursorFor(m_draggingEdge);
    if (m_dragMode == DragMode::Dragging)
        DrawSashTracker(m_draggingEdge, m_trackerPoint.x, m_trackerPoint.y);
    m_dragMode = DragMode::Dragging;
    m_trackerPoint = point;
    DrawSashTracker(m_draggingEdge, point.x, point.y);
}

void qzSashWindow::EndDrag(const qzPoint& point) {
    const DragMode mode = std::exchange(m_dragMode, DragMode::None);
    const qzSashEdgePosition edge = std::exchange(m_draggingEdge, qzSASH_NONE);
    if (HasCapture())
        ReleaseMouse();
    if (mode != DragMode::Dragging)
        return;

    DrawSashTracker(edge, m_trackerPoint.x, m_trackerPoint.y);
    ReportDrag(edge, point);
}

void qzSashWindow::CancelDrag() {
    const DragMode mode = std::exchange(m_dragMode, DragMode::None);
    const qzSashEdgePosition edge = std::exchange(m_draggingEdge, qzSASH_NONE);
    if (mode == DragMode::Dragging)
        DrawSashTracker(edge, m_trackerPoint.x, m_trackerPoint.y);
}

// A window that takes the mouse away meanwhile (a dialog, a menu) gets the release, and without
// this a later press and move anywhere in the window would go on with the old drag.
void qzSashWindow::OnCaptureChanged(qzMouseCaptureChangedEvent& event) {
    if (event.GetCapturedWindow() != this)
        CancelDrag();
}

void qzSashWindow::ReportDrag(qzSashEdgePosition edge, const qzPoint& point) {
    qzSashEvent event(GetId(), edge);
    qzSize size = GetSize();
    const int extent = DraggedExtent(edge, point, size);
    if (extent < 0)
        event.SetDragStatus(qzSASH_STATUS_OUT_OF_RANGE);
    else if (IsUpright(edge))
        size.width = std::min(std::max(extent, GetMinimumSizeX()), GetMaximumSizeX());
    else
        size.height = std::min(std::max(extent, GetMinimumSizeY()), GetMaximumSizeY());

    event.SetDragRect(qzRect(GetPosition() + point, size));
    SendOwnEvent(event);
}
