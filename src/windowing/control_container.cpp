/*
 * Moves the keyboard focus among the children of a window and remembers the child that had it
 * last. A navigation key either enters the container from its parent or moves on from the current
 * child: first to the siblings that follow, then to the ancestors, and at last round to the other
 * end. Event handlers may destroy windows on the way, so a WindowWatch is held across such calls
 * and asked before the window is used again.
 */
#include <qz/windowing/control_container.h>

#include <qz/windowing/window.h>

#include "windowing/window_watch.h"

#include <utility>

namespace {

using ChildNode = qzWindowList::Node;

/// The child of `parent` that is or contains `window`, within one top-level window.
qzWindow* FindChildContaining(const qzWindow* parent, qzWindow* window) {
    // Climbing stops at a top-level window, so a dialog opened from a child does not count as part
    // of the container.
    for (; window && !window->IsTopLevel(); window = window->GetParent())
        if (window->GetParent() == parent)
            return window;
    return nullptr;
}

ChildNode* FirstInDirection(const qzWindow* parent, bool forward) {
    return forward ? parent->GetChildren().GetFirst() : parent->GetChildren().GetLast();
}

/// The first child from `node` on, and before `end`, at which the Tab key stops.
qzWindow* FindTabStop(const ChildNode* node, const ChildNode* end, bool forward) {
    for (; node && node != end; node = forward ? node->GetNext() : node->GetPrevious())
        if (!node->GetData()->IsTopLevel() && node->GetData()->AcceptsFocusFromKeyboard())
            return node->GetData();
    return nullptr;
}

} // namespace

// Returns the previous item, which lets the caller put it back later.
qzWindow* qzControlContainer::SetDefaultItem(qzWindow* item) {
    return std::exchange(m_defaultItem, item);
}

// More than one of the pointers may name the same child, so the loop goes on after a match.
void qzControlContainer::HandleOnWindowDestroy(qzWindowBase* child) {
    for (qzWindow** remembered : {&m_lastFocus, &m_defaultItem, &m_tmpDefaultItem})
        if (*remembered == child)
            *remembered = nullptr;
}

// A window deeper down is remembered as the direct child around it. One outside the container
// changes nothing and sends no event; the container itself leaves the remembered child alone but
// is still reported.
void qzControlContainer::SetLastFocus(qzWindow* window) {
    if (!window) {
        m_lastFocus = nullptr;
    } else if (window != m_window) {
        qzWindow* child = FindChildContaining(m_window, window);
        if (!child)
            return;
        m_lastFocus = child;
    }

    if (qzWindow* parent = m_window->GetParent()) {
        qzChildFocusEvent event(m_window);
        parent->GetEventHandler()->ProcessEvent(event);
    }
}

// An event sent down by the parent is not handed back to it, or it would go back and forth between
// the two.
void qzControlContainer::HandleOnNavigationKey(qzNavigationKeyEvent& event) {
    qzWindow* parent = m_window->GetParent();
    const bool fromParent = parent && event.GetEventObject() == parent;

    bool handled = false;
    if (m_window->GetChildren().GetCount() == 0 || event.IsWindowChange())
        handled = !fromParent && parent && parent->GetEventHandler()->ProcessEvent(event);
    else
        handled = fromParent ? EnterFromParent(event) : MoveFocus(event);
    event.Skip(!handled);
}

// The remembered child is dropped, so that Tab enters at the first stop and the backward direction
// at the last.
bool qzControlContainer::EnterFromParent(qzNavigationKeyEvent& event) {
    m_lastFocus = nullptr;
    const bool forward = event.GetDirection();
    return OfferToChild(FindTabStop(FirstInDirection(m_window, forward), nullptr, forward), event);
}

bool qzControlContainer::MoveFocus(qzNavigationKeyEvent& event) {
    qzWindow* focus = event.GetCurrentFocus() ? event.GetCurrentFocus() : m_lastFocus;
    const qzWindowList& children = m_window->GetChildren();
    const ChildNode* start = children.Find(focus ? focus : qzWindow::FindFocus());
    if (!start)
        start = children.Find(m_lastFocus);
    // HandleOnNavigationKey() comes here only if there are children, so `start` is not null from
    // here on.
    if (!start)
        start = children.GetFirst();

    const bool forward = event.GetDirection();
    const ChildNode* next = forward ? start->GetNext() : start->GetPrevious();
    if (OfferToChild(FindTabStop(next, nullptr, forward), event))
        return true;

    const qz::WindowWatch self(m_window);
    const qz::WindowWatch origin(start->GetData());
    // Once the container is gone none of its members may be touched, so the key counts as handled.
    if (OfferToAncestors(event) || !self)
        return true;

    // With children A, B and C and a start at B, going forward has tried C already, which leaves
    // A. The node of the origin is looked up again because handlers may have changed the list.
    const ChildNode* first = FirstInDirection(m_window, forward);
    return OfferToChild(FindTabStop(first, children.Find(origin.Get()), forward), event);
}

// Each ancestor is told through the current focus from which of its children the key comes, so it
// can go on from there.
bool qzControlContainer::OfferToAncestors(qzNavigationKeyEvent& event) {
    qz::WindowWatch child(m_window);
    while (child && !child->IsTopLevel() && child->GetParent()) {
        event.SetCurrentFocus(child.Get());
        child.Reset(child->GetParent());
        if (child->GetEventHandler()->ProcessEvent(event))
            return true;
    }
    return false;
}

bool qzControlContainer::OfferToChild(qzWindow* child, qzNavigationKeyEvent& event) {
    if (!child)
        return false;

    // A child that is a container itself sees from the event object that it is being entered.
    const qz::WindowWatch alive(child);
    event.SetEventObject(m_window);
    // A child that does not process the event takes the focus itself, unless its handler has
    // destroyed it.
    if (!child->GetEventHandler()->ProcessEvent(event) && alive) {
        m_lastFocus = child;
        child->SetFocusFromKbd();
    }
    return true;
}

void qzControlContainer::HandleOnFocus(qzFocusEvent& event) {
    // Windows hands the keyboard of a control that is being destroyed to the window around it,
    // where keys would reach no control: one of the container's controls takes it.
    const qzWindow* previous = event.GetWindow();
    if (previous && previous->IsBeingDeleted() && !m_window->IsBeingDeleted() &&
        qzWindow::FindFocus() == m_window)
        SetFocusToChild();
    else
        DoSetFocus();
    event.Skip();
}

// Focus that is already on the window or inside it stays where it is.
bool qzControlContainer::DoSetFocus() {
    qzWindow* focus = qzWindow::FindFocus();
    return focus == m_window || FindChildContaining(m_window, focus) || SetFocusToChild();
}

bool qzControlContainer::SetFocusToChild() {
    return qzSetFocusToChild(m_window, &m_lastFocus);
}

// A remembered child that has moved to another parent is forgotten, and the first child that
// accepts the focus takes its place.
bool qzSetFocusToChild(qzWindow* window, qzWindow** lastFocus) {
    if (!window || !lastFocus)
        return false;

    if (*lastFocus && (*lastFocus)->GetParent() == window) {
        (*lastFocus)->SetFocus();
        return true;
    }

    *lastFocus = nullptr;
    for (qzWindow* child : window->GetChildren()) {
        if (child->AcceptsFocus() && !child->IsTopLevel()) {
            *lastFocus = child;
            // Stored before the call, since a change of focus can run handlers that read or
            // replace the remembered child.
            child->SetFocusFromKbd();
            return true;
        }
    }
    return false;
}
