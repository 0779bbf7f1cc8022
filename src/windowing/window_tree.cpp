// Parents and children, and searches among them.
#include "windowing/control_bridge.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/win32.h>
#include <qz/windowing/app.h>

namespace {

template <typename Match>
qzWindow* FindInTree(const qzWindow* root, const Match& matches) {
    if (matches(root))
        return const_cast<qzWindow*>(root);
    for (const qzWindow* child : root->GetChildren())
        if (qzWindow* found = FindInTree(child, matches))
            return found;
    return nullptr;
}

/// Searches the tree of `root`, or without one those of all top-level windows.
template <typename Match>
qzWindow* FindInTrees(const qzWindow* root, const Match& matches) {
    if (root)
        return FindInTree(root, matches);
    for (const qzWindow* top : qzTopLevelWindows)
        if (qzWindow* found = FindInTree(top, matches))
            return found;
    return nullptr;
}

qzWindow* FindByName(const qzWindow* root, const qzString& name) {
    return FindInTrees(root, [&](const qzWindow* window) { return window->GetName() == name; });
}

} // namespace

qzWindow* qzWindowBase::GetGrandParent() const {
    return m_parent ? m_parent->GetParent() : nullptr;
}

void qzWindowBase::SetParent(qzWindowBase* parent) {
    m_parent = static_cast<qzWindow*>(parent);
}

bool qzWindowBase::IsTopLevel() const {
    return false;
}

void qzWindowBase::AddChild(qzWindowBase* child) {
    if (!child)
        return;
    m_children.Append(child->AsWindow());
    child->SetParent(this);
}

void qzWindowBase::RemoveChild(qzWindowBase* child) {
    if (!child)
        return;
    m_children.DeleteObject(child->AsWindow());
    child->SetParent(nullptr);
}

void qzWindow::RemoveChild(qzWindowBase* child) {
    m_childrenDisabled.Remove(static_cast<qzWindow*>(child));
    qzWindowBase::RemoveChild(child);
}

bool qzWindowBase::Reparent(qzWindowBase* newParent) {
    if (newParent == m_parent)
        return false;

    if (m_parent)
        m_parent->RemoveChild(this);
    else
        qzTopLevelWindows.DeleteObject(AsWindow());

    if (newParent)
        newParent->AddChild(this);
    else if (!qzTopLevelWindows.Find(AsWindow()))
        qzTopLevelWindows.Append(AsWindow());
    return true;
}

bool qzWindow::Reparent(qzWindowBase* newParent) {
    if (newParent != m_parent)
        qz::ForgetAsLastFocus(*this);
    if (!qzWindowBase::Reparent(newParent))
        return false;
    ::SetParent(m_hWnd, newParent ? newParent->GetHandle() : nullptr);
    return true;
}

bool qzWindowBase::DestroyChildren() {
    const qz::WindowWatch self(this);
    while (self && !m_children.IsEmpty()) {
        const qz::WindowWatch child(*m_children.begin());
        if (child->IsBeingDeleted()) {
            // Its destructor is further up the stack, and finishes the job.
            RemoveChild(child.Get());
            continue;
        }
        {
            const qz::HidingToDestroy hiding(child.Get());
            child->Show(false);
        }
        delete child.Get();
    }
    return true;
}

void qzWindowBase::MakeModal(bool modal) {
    if (!IsTopLevel())
        return;
    for (const qz::WindowWatch& window : qz::WatchAll(qzTopLevelWindows))
        if (window && window.Get() != this)
            window->Enable(!modal);
}

qzWindow* qzWindowBase::FindWindow(long id) const {
    return FindWindowById(id, AsWindow());
}

qzWindow* qzWindowBase::FindWindow(const qzString& name) const {
    return FindByName(AsWindow(), name);
}

qzWindow* qzWindowBase::FindWindowById(long id, const qzWindow* parent) {
    return FindInTrees(parent, [&](const qzWindow* window) { return window->GetId() == id; });
}

qzWindow* qzWindowBase::FindWindowByName(const qzString& name, const qzWindow* parent) {
    qzWindow* found = FindByName(parent, name);
    return found ? found : FindWindowByLabel(name, parent);
}

qzWindow* qzWindowBase::FindWindowByLabel(const qzString& label, const qzWindow* parent) {
    return FindInTrees(parent, [&](const qzWindow* window) { return window->GetLabel() == label; });
}

qzWindow* qzWindow::FindItem(long id) const {
    return FindInTree(this, [&](const qzWindow* window) {
        const qzArrayLong* ids = qz::GetSubcontrolIds(window);
        return ids && (window->GetId() == id || ids->Index(id) != qzNOT_FOUND);
    });
}

qzWindow* qzWindow::FindItemByHWND(QZHWND hwnd, bool controlOnly) const {
    for (qzWindow* child : GetChildren()) {
        if (qzWindow* found = child->FindItemByHWND(hwnd))
            return found;
        const bool owns = child->GetHWND() == hwnd || child->ContainsHWND(hwnd);
        if (owns && (!controlOnly || qz::IsControl(child)))
            return child;
    }
    return nullptr;
}

qzWindow* qzGetTopLevelParent(qzWindow* window) {
    while (window && !window->IsTopLevel())
        window = window->GetParent();
    return window;
}
