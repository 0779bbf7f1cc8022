#include <qz/generic/sash_layout.h>

#include <qz/windowing/mdi.h>

#include "windowing/window_watch.h"

#include <algorithm>

namespace {

using Windows = std::vector<qz::WindowWatch>;

/// Takes a band of `size` out of `room` and returns it.
qzRect CutBand(qzRect& room, qzLayoutAlignment side, const qzSize& size) {
    qzRect band(room.GetPosition(), size);
    switch (side) {
    case qzLAYOUT_TOP:
        room.y += size.height;
        room.height -= size.height;
        return band;
    case qzLAYOUT_LEFT:
        room.x += size.width;
        room.width -= size.width;
        return band;
    case qzLAYOUT_RIGHT:
        room.width -= size.width;
        band.x += room.width;
        return band;
    case qzLAYOUT_BOTTOM:
        room.height -= size.height;
        band.y += room.height;
        return band;
    default: return qzRect();
    }
}

/// Lets the window take its share of `room`. False if it takes no part in the layout.
bool Offer(qzWindow& window, qzRect& room, int flags) {
    qzCalculateLayoutEvent event(window.GetId());
    event.SetEventObject(&window);
    event.SetFlags(flags);
    event.SetRect(room);
    const bool takesPart = window.GetEventHandler()->ProcessEvent(event);
    room = event.GetRect();
    return takesPart;
}

/// Returns what is left.
qzRect OfferToShown(const Windows& windows, const qz::WindowWatch& except, qzRect room, int flags) {
    for (const qz::WindowWatch& window : windows)
        if (window && window->IsShown() && window.Get() != except.Get())
            Offer(*window.Get(), room, flags);
    return room;
}

qzWindow* FindLastTakingPart(const Windows& windows, const qzRect& area) {
    qz::WindowWatch last;
    for (const qz::WindowWatch& window : windows) {
        qzRect room = area;
        if (window && window->IsShown() && Offer(*window.Get(), room, qzLAYOUT_QUERY_ONLY))
            last = window;
    }
    return last.Get();
}

void Fill(qzWindow* window, const qzRect& room) {
    if (window)
        window->SetSize(room.x, room.y, std::max(room.width, 0), std::max(room.height, 0));
}

} // namespace

const qzEventType qzEVT_QUERY_LAYOUT_INFO = qzNewEventType();
const qzEventType qzEVT_CALCULATE_LAYOUT = qzNewEventType();

QZ_DYNAMIC_CLASS(qzQueryLayoutInfoEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzCalculateLayoutEvent, qzEvent)
QZ_ABSTRACT_CLASS(qzSashLayoutWindow, qzSashWindow)

QZ_EVENT_TABLE(qzSashLayoutWindow, qzSashWindow,
               qzOn(qzEVT_CALCULATE_LAYOUT, &qzSashLayoutWindow::OnCalculateLayout),
               qzOn(qzEVT_QUERY_LAYOUT_INFO, &qzSashLayoutWindow::OnQueryLayoutInfo))

void qzSashLayoutWindow::Init() {
    m_alignment = qzLAYOUT_TOP;
    m_orientation = qzLAYOUT_HORIZONTAL;
}

void qzSashLayoutWindow::OnQueryLayoutInfo(qzQueryLayoutInfoEvent& event) {
    const int length = event.GetRequestedLength();
    event.SetOrientation(m_orientation);
    event.SetAlignment(m_alignment);
    event.SetSize(m_orientation == qzLAYOUT_HORIZONTAL ? qzSize(length, m_defaultSize.height)
                                                       : qzSize(m_defaultSize.width, length));
}

void qzSashLayoutWindow::OnCalculateLayout(qzCalculateLayoutEvent& event) {
    if (!IsShown())
        return;

    qzRect room = event.GetRect();
    const bool vertical = m_orientation == qzLAYOUT_VERTICAL;
    qzQueryLayoutInfoEvent query(GetId());
    query.SetRequestedLength(vertical ? room.height : room.width);
    query.SetFlags(m_orientation | (vertical ? qzLAYOUT_LENGTH_IS_HEIGHT : 0));
    const qz::WindowWatch self(this);
    if (!SendOwnEvent(query) || !self || query.GetSize() == qzSize(0, 0))
        return;

    const qzRect band = CutBand(room, m_alignment, query.GetSize());
    event.SetRect(room);
    if (!(event.GetFlags() & qzLAYOUT_QUERY_ONLY))
        MoveToBand(band);
}

void qzSashLayoutWindow::MoveToBand(const qzRect& band) {
    const bool hasSash = GetSashVisible(qzSASH_TOP) || GetSashVisible(qzSASH_RIGHT) ||
                         GetSashVisible(qzSASH_BOTTOM) || GetSashVisible(qzSASH_LEFT);
    const bool moves = band != GetRect();
    const qz::WindowWatch self(this);
    SetSize(band);
    if (self && moves && hasSash)
        Refresh();
}

bool qzLayoutAlgorithm::LayoutWindow(qzWindow* parent, qzWindow* mainWindow) {
    const auto* sashWindow = qzDynamicCast<qzSashWindow>(parent);
    const qzRect area =
        sashWindow ? sashWindow->GetContentRect() : qzRect(qzPoint(), parent->GetClientSize());
    const Windows children = qz::WatchAll(parent->GetChildren());
    // The children are asked whether they take part even when a main window is named, so that
    // each sees the same passes either way.
    qzWindow* const last = FindLastTakingPart(children, area);
    const qz::WindowWatch filler(mainWindow ? mainWindow : last);

    const qzRect left = OfferToShown(children, filler, area, qzLAYOUT_QUERY_ONLY);
    if (left.width < 0 || left.height < 0)
        return false;

    const qzRect room = OfferToShown(children, filler, area, 0);
    Fill(filler.Get(), room);
    return true;
}

bool qzLayoutAlgorithm::LayoutFrame(qzFrame* frame, qzWindow* mainWindow) {
    return LayoutWindow(frame, mainWindow);
}

bool qzLayoutAlgorithm::LayoutMDIFrame(qzMDIParentFrame* frame, const qzRect* rect) {
    qzRect room = rect ? *rect : qzRect(qzPoint(), frame->GetClientSize());
    const qz::WindowWatch client(frame->GetClientWindow());
    for (const qz::WindowWatch& child : qz::WatchAll(frame->GetChildren()))
        if (child)
            Offer(*child.Get(), room, 0);
    Fill(client.Get(), room);
    return true;
}
