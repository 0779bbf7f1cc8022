// Selecting and dragging. The native control has one caret item; a multiple selection is made by
// highlighting further items behind its back.
#include <qz/controls/tree_ctrl.h>

#include "controls/label_editor.h"
#include "controls/tree_native.h"
#include "windowing/window_watch.h"

#include <qz/controls/drag_image.h>

#include <unordered_set>

using qz::SetTreeItemSelectedState;

namespace {

qzTreeItemId GetCaretItem(HWND tree) {
    return qz::GetTreeItem(tree, TVGN_CARET);
}

bool TreeItemSelectedState(HWND tree, const qzTreeItemId& item) {
    return qz::GetTreeItemState(tree, item, TVIS_SELECTED);
}

void ToggleSelectedState(HWND tree, const qzTreeItemId& item) {
    SetTreeItemSelectedState(tree, item, !TreeItemSelectedState(tree, item));
}

/// Selects the visible items from one end to the other, and unselects the other visible ones.
void SelectTreeItemRange(HWND tree, const qzTreeItemId& oneEnd, const qzTreeItemId& otherEnd) {
    int endsPassed = 0;
    for (qzTreeItemId item = qz::GetTreeItem(tree, TVGN_ROOT); item;
         item = qz::GetRelatedTreeItem(tree, item, TVGN_NEXTVISIBLE)) {
        const int endsHere = (item == oneEnd) + (item == otherEnd);
        SetTreeItemSelectedState(tree, item, endsHere > 0 || endsPassed == 1);
        endsPassed += endsHere;
    }
    ::UpdateWindow(tree);
}

/// Selects the visible items that are among the given ones, and unselects the other visible ones.
void SelectVisibleTreeItems(HWND tree, const qzArrayTreeItemIds& chosen) {
    std::unordered_set<void*> handles;
    for (const qzTreeItemId& item : chosen)
        handles.insert(item.GetHandle());
    for (qzTreeItemId item = qz::GetTreeItem(tree, TVGN_ROOT); item;
         item = qz::GetRelatedTreeItem(tree, item, TVGN_NEXTVISIBLE))
        SetTreeItemSelectedState(tree, item, handles.count(item.GetHandle()) > 0);
    ::UpdateWindow(tree);
}

/// Moves the caret, or removes it, and leaves every highlight as it is.
void SetTreeFocusItem(HWND tree, const qzTreeItemId& item) {
    const qzTreeItemId old = GetCaretItem(tree);
    if (old == item)
        return;

    const bool wasSelected = TreeItemSelectedState(tree, item);
    const bool oldWasSelected = TreeItemSelectedState(tree, old);
    if (oldWasSelected || !item)
        qz::GiveTreeRole(tree, qzTreeItemId(), TVGN_CARET);
    if (oldWasSelected)
        SetTreeItemSelectedState(tree, old, true);
    if (item) {
        qz::GiveTreeRole(tree, item, TVGN_CARET);
        SetTreeItemSelectedState(tree, item, wasSelected);
    }
}

} // namespace

bool qzTreeCtrl::IsSelected(const qzTreeItemId& item) const {
    return TreeItemSelectedState(m_hWnd, item);
}

qzTreeItemId qzTreeCtrl::GetSelection() const {
    return HasFlag(qzTR_MULTI_SELECT) ? qzTreeItemId() : GetCaretItem(m_hWnd);
}

unsigned qzTreeCtrl::GetSelections(qzArrayTreeItemIds& selections) const {
    const auto addIfSelected = [&](const qzTreeItemId& item) {
        if (IsSelected(item))
            selections.Add(item);
    };
    selections.Empty();
    addIfSelected(GetRootItem());
    qz::TraverseTree(*this, GetRootItem(), true, addIfSelected);
    return selections.GetCount();
}

void qzTreeCtrl::SelectItem(const qzTreeItemId& item) {
    if (HasFlag(qzTR_MULTI_SELECT)) {
        SetTreeItemSelectedState(m_hWnd, item, true);
        return;
    }

    const qz::WindowWatch self(this);
    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_SEL_CHANGING, item);
    const bool vetoed = SendOwnEvent(event) && !event.IsAllowed();
    if (self && !vetoed && qz::GiveTreeRole(m_hWnd, item, TVGN_CARET) && self) {
        event.SetEventType(qzEVT_COMMAND_TREE_SEL_CHANGED);
        SendOwnEvent(event);
    }
}

void qzTreeCtrl::Unselect() {
    SelectItem(qzTreeItemId());
}

void qzTreeCtrl::UnselectAll() {
    if (!HasFlag(qzTR_MULTI_SELECT)) {
        Unselect();
        return;
    }

    qzArrayTreeItemIds selections;
    GetSelections(selections);
    for (const qzTreeItemId& item : selections)
        SetTreeItemSelectedState(m_hWnd, item, false);
}

/// The native control repaints only its caret item when the focus comes or goes.
void qzTreeCtrl::RefreshSelections() {
    qzArrayTreeItemIds selections;
    GetSelections(selections);
    for (const qzTreeItemId& item : selections) {
        qzRect rect;
        if (GetBoundingRect(item, rect, true))
            Refresh(false, &rect);
    }
}

bool qzTreeCtrl::HandleSelectionKey(QZWPARAM key, QZLPARAM lParam) {
    const UINT modifiers = qz::GetModifierFlags();
    const qzTreeItemId caret = GetCaretItem(m_hWnd);
    if (!m_selectionAnchor)
        m_selectionAnchor = caret;

    // A range that Shift makes next starts where a key without it has left the one selection.
    if (key == VK_SPACE) {
        if (!(modifiers & MK_CONTROL)) {
            UnselectAll();
            m_selectionAnchor = caret;
        }
        ToggleSelectedState(m_hWnd, caret);
        return true;
    }
    if (key != VK_UP && key != VK_DOWN)
        return MoveCaret(WM_KEYDOWN, key, lParam, modifiers);
    if (!modifiers) {
        UnselectAll();
        m_selectionAnchor = qzTreeItemId();
    }
    if (!modifiers || !caret)
        return false;

    const qzTreeItemId neighbour = key == VK_UP ? GetPrevVisible(caret) : GetNextVisible(caret);
    const qzTreeItemId target = neighbour ? neighbour : caret;
    const qz::WindowWatch self(this);
    qzControl::MSWWindowProc(WM_KEYDOWN, key, lParam);
    if (self && (modifiers & MK_SHIFT))
        SelectTreeItemRange(m_hWnd, m_selectionAnchor, target);
    else if (self)
        SetTreeFocusItem(m_hWnd, target);
    return true;
}

/// Home, End, the page keys, Left to the parent and the typed start of a label move the caret as
/// Up and Down do, and like them extend the range with Shift, leave the highlights with Ctrl, and
/// otherwise leave the item they reach the only one selected.
bool qzTreeCtrl::MoveCaret(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZUINT modifiers) {
    const qzTreeItemId before = GetCaretItem(m_hWnd);
    qzArrayTreeItemIds selections;
    GetSelections(selections);
    const qz::WindowWatch self(this);
    qzControl::MSWWindowProc(message, wParam, lParam);
    const qzTreeItemId after = self ? GetCaretItem(m_hWnd) : before;
    if (after == before)
        return true;
    if (modifiers & MK_SHIFT) {
        SelectTreeItemRange(m_hWnd, m_selectionAnchor ? m_selectionAnchor : after, after);
        return true;
    }
    if (modifiers & MK_CONTROL) {
        // A key handler may have deleted items, so only the items still shown are compared.
        SelectVisibleTreeItems(m_hWnd, selections);
        return true;
    }
    UnselectAll();
    SetTreeItemSelectedState(m_hWnd, after, true);
    m_selectionAnchor = qzTreeItemId();
    return true;
}

bool qzTreeCtrl::HandleSelectionClick(const qzPoint& point, QZWPARAM buttons) {
    const HWND tree = m_hWnd;
    int flags = 0;
    const qzTreeItemId item = HitTest(point, flags);
    // The expand button only expands or collapses, and leaves the selection alone.
    if (!item || (flags & qzTREE_HIT_BUTTON))
        return false;

    if (buttons & MK_CONTROL) {
        m_selectionAnchor = qzTreeItemId();
        SetFocus();
        ToggleSelectedState(tree, item);
    } else if (buttons & MK_SHIFT) {
        if (!m_selectionAnchor)
            m_selectionAnchor = GetCaretItem(tree);
        SelectTreeItemRange(tree, m_selectionAnchor ? m_selectionAnchor : item, item);
    } else {
        m_selectionAnchor = qzTreeItemId();
        qzArrayTreeItemIds selections;
        if (GetSelections(selections) != 1 || selections[0] != item) {
            UnselectAll();
            qz::GiveTreeRole(tree, qzTreeItemId(), TVGN_CARET);
        }
        return false;
    }
    SetTreeFocusItem(tree, item);
    return true;
}

void qzTreeCtrl::SelectForRightClick(const qzPoint& point) {
    const qz::WindowWatch self(this);
    const qzTreeItemId item = HitTest(point);
    if (!IsSelected(item)) {
        UnselectAll();
        // After a veto, going on would leave two items highlighted.
        if (!self || GetSelection())
            return;
    }
    SetTreeItemSelectedState(m_hWnd, item, true);
    SetTreeFocusItem(m_hWnd, item);
}

void qzTreeCtrl::BeginItemDrag(const qzTreeItemId& item, const qzPoint& point) {
    DropDragImage();
    m_dragImage = std::make_unique<qzDragImage>();
    // A tree without an image list makes no picture of its items.
    if (!m_dragImage->Create(*this, item))
        m_dragImage->Create(GetItemText(item));
    m_dragImage->BeginDrag(qzPoint(0, 0), this);
    m_dragImage->Move(point);
    m_dragImage->Show();
}

void qzTreeCtrl::MoveItemDrag(const qzPoint& point) {
    m_dragImage->Move(point);
    if (const qzTreeItemId target = HitTest(point)) {
        m_dragImage->Hide();
        qz::GiveTreeRole(m_hWnd, target, TVGN_DROPHILITE);
        Update();
        m_dragImage->Show();
    }
}

void qzTreeCtrl::DropDragImage() {
    if (const std::unique_ptr<qzDragImage> image = std::move(m_dragImage)) {
        image->Hide();
        image->EndDrag();
    }
}

void qzTreeCtrl::EndItemDrag(const qzPoint& point, bool dropped) {
    const HWND tree = m_hWnd;
    DropDragImage();
    qzTreeEvent event =
        MakeEvent(qzEVT_COMMAND_TREE_END_DRAG, dropped ? HitTest(point) : qzTreeItemId());
    event.SetPoint(point);
    SendOwnEvent(event);

    // Wine ignores the request for no drop target while nothing is selected.
    qz::SetTreeItemState(tree, qz::GetTreeItem(tree, TVGN_DROPHILITE), TVIS_DROPHILITED, 0);
    qz::GiveTreeRole(tree, qzTreeItemId(), TVGN_DROPHILITE);
}

bool qzTreeCtrl::HandleMultipleSelection(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: RefreshSelections(); return false;
    case WM_KEYDOWN: return HandleSelectionKey(wParam, lParam);
    case WM_CHAR:
        return !(qz::GetModifierFlags() & MK_CONTROL) && MoveCaret(message, wParam, lParam, 0);
    case WM_LBUTTONDOWN: return HandleSelectionClick(qz::UnpackPoint(lParam), wParam);
    default: return false;
    }
}

QZLRESULT qzTreeCtrl::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    ++m_messageDepth;
    const QZLRESULT result = HandleTreeMessage(message, wParam, lParam);
    if (self && --m_messageDepth == 0) {
        RunDeletions();
        SendHeldSelectionReports();
    }
    return result;
}

void qzTreeCtrl::SendHeldSelectionReports() {
    const qz::WindowWatch self(this);
    while (self && !m_heldSelectionReports.empty()) {
        const HeldSelectionReport report = m_heldSelectionReports.front();
        m_heldSelectionReports.erase(m_heldSelectionReports.begin());
        qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_SEL_CHANGED, qzTreeItemId(report.item));
        event.SetOldItem(qzTreeItemId(report.old));
        SendOwnEvent(event);
    }
}

QZLRESULT qzTreeCtrl::HandleTreeMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    if (message == WM_RBUTTONDOWN)
        SelectForRightClick(qz::UnpackPoint(lParam));
    else if (m_dragImage && message == WM_MOUSEMOVE)
        MoveItemDrag(qz::UnpackPoint(lParam));
    else if (m_dragImage && (message == WM_LBUTTONUP || message == WM_RBUTTONUP))
        EndItemDrag(qz::UnpackPoint(lParam), true);
    // Without the mouse the tree would not see the button come up, and the drag would go on
    // under the pointer until some later click ended it there.
    else if (m_dragImage && message == WM_CAPTURECHANGED && HWND(lParam) != m_hWnd)
        EndItemDrag(qz::GetPointerIn(m_hWnd), false);
    else if (HasFlag(qzTR_MULTI_SELECT) && HandleMultipleSelection(message, wParam, lParam))
        return 0;
    return self ? qz::PassOnWithLabelEditor(*this, TVM_GETEDITCONTROL, message, wParam, lParam) : 0;
}
