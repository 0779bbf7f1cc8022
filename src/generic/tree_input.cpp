// The generic tree's keyboard and mouse.
#include <qz/generic/generic_tree_ctrl.h>

#include <qz/system/timer.h>
#include <qz/windowing/window_utils.h>

#include "generic/tree_item.h"
#include "windowing/mouse_press.h"

#include "core/text_case.h"
#include <climits>
#include <utility>

namespace {

constexpr int kRenameDelay = 500;
constexpr int kFindDelay = 500;
constexpr int kMotionsToDrag = 3;

/// A character that may begin an item's text: a digit or a letter of the system code page.
bool IsLetterOrDigit(int key) {
    // The cast value counts only after the range test below: key code 321 would become 65, the
    // letter A. The array has no terminator, hence the explicit length.
    const char text[] = {static_cast<char>(key)};
    return (key >= '0' && key <= '9') ||
           (key > 0 && key <= UCHAR_MAX && qz::IsLetters(std::string_view(text, 1)));
}

// The last shown row of the sibling branch above, or the parent for a first child. The result is
// null for the root.
qzGenericTreeItem* RowAbove(const qzGenericTreeItem& item) {
    qzGenericTreeItem* const sibling = item.GetPrevSibling();
    return sibling ? sibling->GetLastShown() : item.GetParent();
}

qzGenericTreeItem* RowBelow(const qzGenericTreeItem& item) {
    return item.isExpanded ? item.GetNext() : item.GetNextBranch();
}

} // namespace

// The tree owns this timer and the one below, so their plain pointers to it need no check.
class qzTreeRenameTimer : public qzTimer {
public:
    explicit qzTreeRenameTimer(qzGenericTreeCtrl* tree) : m_tree(tree) {}
    void Notify() override { m_tree->OnRenameTimer(); }

private:
    qzGenericTreeCtrl* m_tree;
};

// When it runs out, typing starts a new search instead of lengthening the prefix.
class qzTreeFindTimer : public qzTimer {
public:
    explicit qzTreeFindTimer(qzGenericTreeCtrl* tree) : m_tree(tree) {}
    void Notify() override { m_tree->m_findPrefix.Empty(); }

private:
    qzGenericTreeCtrl* m_tree;
};

struct qzGenericTreeCtrl::SelectionMode {
    bool unselectOthers;
    bool extend;
};

qzGenericTreeCtrl::SelectionMode
qzGenericTreeCtrl::GetSelectionMode(const qzInputState& input) const {
    // Shift makes the range from the current item the selection, and with Ctrl adds it.
    if (!HasFlag(qzTR_MULTI_SELECT))
        return {true, false};
    // Gives {true, false} without modifiers, {false, false} with Ctrl, {true, true} with Shift and
    // {false, true} with both.
    return {!input.ControlDown(), input.ShiftDown()};
}

void qzGenericTreeCtrl::OnChar(qzKeyEvent& event) {
    CancelRename();
    qzTreeEvent keyDown = MakeEvent(qzEVT_COMMAND_TREE_KEY_DOWN, nullptr);
    keyDown.SetKeyEvent(event);
    if (SendOwnEvent(keyDown))
        return;

    const int key = event.GetKeyCode();
    // The movement keys read m_current and m_keyCurrent without a check of their own, so both have
    // to be set to get past this branch.
    if (!m_current || !m_keyCurrent) {
        if (!HandleFirstMove(event))
            event.Skip();
    } else if ((key == qzKEY_RETURN || key == qzKEY_SPACE) && !event.HasModifiers()) {
        qzTreeEvent activated = MakeEvent(qzEVT_COMMAND_TREE_ITEM_ACTIVATED, m_current);
        SendOwnEvent(activated);
        event.Skip();
    } else if (key == qzKEY_F2 && !event.HasModifiers() && HasFlag(qzTR_RENAME_LABELS)) {
        // As in the trees of Windows; a hidden root, selected when its last child went, has no
        // label to edit.
        if (!IsHiddenRoot(m_current))
            Edit(GetSelection());
    } else if (IsLetterOrDigit(key) && !event.HasModifiers()) {
        SearchFor(static_cast<char>(key));
    } else if (!HandleExpansionKey(key) && !HandleMovementKey(event)) {
        event.Skip();
    }
}

bool qzGenericTreeCtrl::HandleExpansionKey(int key) {
    const qzTreeItemId current = GetSelection();
    switch (key) {
    case '*':
    case qzKEY_MULTIPLY:
    case qzKEY_NUMPAD_MULTIPLY:
        if (IsExpanded(current))
            Collapse(current);
        else
            ExpandAll(current);
        return true;
    case '-':
    case qzKEY_SUBTRACT:
    case qzKEY_NUMPAD_SUBTRACT: Collapse(current); return true;
    case '+':
    case qzKEY_ADD:
    case qzKEY_NUMPAD_ADD: Expand(current); return true;
    default: return false;
    }
}

bool qzGenericTreeCtrl::HandleMovementKey(const qzKeyEvent& event) {
    const Guard guard(this);
    const SelectionMode mode = GetSelectionMode(event);
    // End in an empty tree whose root is hidden finds only the root.
    const auto select = [&](Item* item) {
        if (item && !IsHiddenRoot(item))
            SelectItem(qzTreeItemId(item), mode.unselectOthers, mode.extend);
    };

    switch (event.GetKeyCode()) {
    case qzKEY_HOME: select(IsHiddenRoot(m_root) ? m_root->GetChild(0) : m_root); return true;
    case qzKEY_END: select(m_root->GetLastShown()); return true;
    // Directly under a hidden root there is no parent row to go to, so Left takes the sibling
    // before instead.
    case qzKEY_LEFT:
        select(IsHiddenRoot(m_current->GetParent()) ? m_current->GetPrevSibling()
                                                    : m_current->GetParent());
        return true;
    case qzKEY_UP: MoveKeyCurrent(RowAbove(*m_keyCurrent), event); return true;
    // Right opens the item and then moves like Down, which leads to the first child if there is
    // one.
    case qzKEY_RIGHT: Expand(GetSelection()); [[fallthrough]];
    case qzKEY_DOWN:
        // Expand() can run handlers that delete the tree or its items, so both are asked about
        // again before the step down.
        if (guard && m_keyCurrent)
            MoveKeyCurrent(RowBelow(*m_keyCurrent), event);
        return true;
    default: return false;
    }
}

// Until something is selected, as in a new tree with qzTR_MULTI_SELECT, the arrows start at the
// top.
bool qzGenericTreeCtrl::HandleFirstMove(const qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (!m_root || (key != qzKEY_HOME && key != qzKEY_END && key != qzKEY_UP && key != qzKEY_DOWN))
        return false;

    // End needs only m_root, and Up and Down only m_keyCurrent, so HandleMovementKey() can do
    // these without m_current. Home, or an arrow with no m_keyCurrent, goes to the first row
    // below.
    if (key == qzKEY_END || (m_keyCurrent && key != qzKEY_HOME))
        return HandleMovementKey(event);
    const SelectionMode mode = GetSelectionMode(event);
    SelectItem(qzTreeItemId(IsHiddenRoot(m_root) ? m_root->GetChild(0) : m_root),
               mode.unselectOthers, mode.extend);
    return true;
}

void qzGenericTreeCtrl::MoveKeyCurrent(Item* target, const qzKeyEvent& event) {
    if (!target || IsHiddenRoot(target))
        return;

    const Guard guard(this);
    const SelectionMode mode = GetSelectionMode(event);
    SelectItem(target->GetId(), mode.unselectOthers, mode.extend);
    // Up and Down start from m_keyCurrent, while a Shift range starts from the current item, so
    // the row reached is kept apart. It is set after SelectItem(), and only if no handler has
    // deleted the target.
    if (guard.Has(target))
        m_keyCurrent = target;
}

void qzGenericTreeCtrl::SearchFor(char character) {
    const qzString prefix = m_findPrefix + character;
    const qzTreeItemId found = FindItem(GetSelection(), prefix);
    // A character that leads nowhere is dropped: if a was found and no item matches ax, the prefix
    // stays a and the timer is not restarted.
    if (!found)
        return;

    const Guard guard(this);
    SelectItem(found);
    if (!guard)
        return;

    m_findPrefix = prefix;
    if (!m_findTimer)
        m_findTimer = std::make_unique<qzTreeFindTimer>(this);
    // Started again on each match, so the prefix lasts as long as the typing goes on without a
    // pause.
    m_findTimer->Start(kFindDelay, qzTIMER_ONE_SHOT);
}

void qzGenericTreeCtrl::OnMouse(qzMouseEvent& event) {
    // A drag comes to its end even if a handler has emptied the tree.
    if (!m_root && !m_isDragging)
        return;

    const qzPoint logical = CalcUnscrolledPosition(event.GetPosition());
    if (m_isDragging && event.GetEventType() == qzEVT_MOTION)
        ContinueDrag(logical);
    else if (m_isDragging && (event.LeftUp() || event.RightUp()))
        EndDrag(logical);
    else if (event.Dragging())
        CountTowardsDrag(event);
    else if (event.Button(qzMOUSE_BUTTON_LEFT) || qz::IsPress(event, qzMOUSE_BUTTON_RIGHT))
        HandleButton(event);
    else
        event.Skip();
}

// A slow click opens the editor on whatever is current when the delay is over, which after
// another click or key would not be the item that was clicked.
void qzGenericTreeCtrl::CancelRename() {
    if (m_renameTimer)
        m_renameTimer->Stop();
}

void qzGenericTreeCtrl::HandleButton(qzMouseEvent& event) {
    CancelRename();
    const qzPoint logical = CalcUnscrolledPosition(event.GetPosition());
    m_dragCount = 0;
    m_dragStart = logical;
    // After a release there is no press to drag from, so CountTowardsDrag() then takes the first
    // motion's position. This is set even if the click hits no item.
    m_hasDragStart = !event.LeftUp();

    int flags = 0;
    Item* const item = FindItemAt(logical, flags);
    if (!item)
        return;

    if (qz::IsPress(event, qzMOUSE_BUTTON_RIGHT)) {
        qzTreeEvent click = MakeEvent(qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK, item);
        click.SetPoint(event.GetPosition());
        SendOwnEvent(click);
    } else if (event.LeftUp()) {
        HandleLeftRelease(item, flags);
    } else {
        HandleLeftPress(item, flags, event);
    }
}

void qzGenericTreeCtrl::HandleLeftPress(Item* item, int flags, const qzMouseEvent& event) {
    // Noted before SelectItem() can change m_current: only a click on the item that was already
    // current may lead to renaming.
    if (event.LeftDown())
        m_lastClickOnSame = item == m_current;
    if (flags & qzTREE_HIT_BUTTON) {
        if (qz::IsPress(event))
            Toggle(item->GetId());
        return;
    }

    const Guard guard(this);
    const SelectionMode mode = GetSelectionMode(event);
    SelectItem(item->GetId(), mode.unselectOthers, mode.extend);
    if (!event.LeftDClick() || !guard.Has(item))
        return;

    // The release that ends a double click must not start the rename timer.
    m_lastClickOnSame = false;
    qzTreeEvent activated = MakeEvent(qzEVT_COMMAND_TREE_ITEM_ACTIVATED, item);
    activated.SetPoint(event.GetPosition());
    // If no handler takes the activation, a double click opens or closes the item, provided it
    // still exists.
    if (!SendOwnEvent(activated) && guard.Has(item) && item->HasChildren())
        Toggle(item->GetId());
}

void qzGenericTreeCtrl::HandleLeftRelease(const Item* item, int flags) {
    // Each release that gets here clears the flag, whatever the other tests say, so it serves one
    // click only. The release must also land on the label of the current item, not on its icon.
    if (!std::exchange(m_lastClickOnSame, false) || item != m_current ||
        !(flags & qzTREE_HIT_LABEL) || !HasFlag(qzTR_RENAME_LABELS))
        return;

    if (!m_renameTimer)
        m_renameTimer = std::make_unique<qzTreeRenameTimer>(this);
    m_renameTimer->Start(kRenameDelay, qzTIMER_ONE_SHOT);
}

void qzGenericTreeCtrl::OnRenameTimer() {
    Edit(GetSelection());
}

void qzGenericTreeCtrl::CountTowardsDrag(const qzMouseEvent& event) {
    // The first motion may be rows away from the press, which is what the user means.
    if (!std::exchange(m_hasDragStart, true))
        m_dragStart = CalcUnscrolledPosition(event.GetPosition());
    // Only the third motion asks. Later ones pass 3 and are ignored until HandleButton() resets
    // the count, so a refused drag is not proposed again.
    if (++m_dragCount != kMotionsToDrag)
        return;

    int flags = 0;
    Item* const item = FindItemAt(m_dragStart, flags);
    if (!item)
        return;

    const Guard guard(this);
    qzTreeEvent begin = MakeEvent(
        event.RightIsDown() ? qzEVT_COMMAND_TREE_BEGIN_RDRAG : qzEVT_COMMAND_TREE_BEGIN_DRAG, item);
    begin.SetPoint(CalcScrolledPosition(m_dragStart));
    // Vetoed beforehand, so that a drag begins only if a handler takes the event and allows it.
    begin.Veto();
    if (!SendOwnEvent(begin) || !begin.IsAllowed() || !guard)
        return;

    m_isDragging = true;
    m_savedCursor = GetCursor();
    // In a single-selection tree the selected item is shown unselected during the drag, and
    // EndDrag() restores it from m_oldSelection.
    if (!HasFlag(qzTR_MULTI_SELECT) && m_current && m_current->isSelected) {
        m_oldSelection = m_current;
        SetSelected(m_oldSelection, false);
    }
    // With the capture, the release reaches EndDrag() even when it happens outside the window.
    CaptureMouse();
}

void qzGenericTreeCtrl::ContinueDrag(const qzPoint& logical) {
    // Painting that comes after the feedback would spoil its erasure.
    Update();
    int flags = 0;
    Item* const item = FindItemAt(logical, flags);
    if (item == m_dropTarget)
        return;

    // The effect is erased by drawing it again on the old target; m_dropTarget already holds the
    // new one by then.
    DrawDropEffect(std::exchange(m_dropTarget, item));
    DrawDropEffect(item);
    qzYieldIfNeeded();
}

void qzGenericTreeCtrl::EndDrag(const qzPoint& logical) {
    DrawDropEffect(std::exchange(m_dropTarget, nullptr));
    if (m_oldSelection)
        SetSelected(std::exchange(m_oldSelection, nullptr), true);

    // All is put back first, since the handler of a right drag is likely to open a menu.
    const Guard guard(this);
    // Cleared before the event is sent, so mouse events that arrive while a handler shows its menu
    // are not taken for the drag.
    m_isDragging = false;
    SetCursor(m_savedCursor);
    if (HasCapture())
        ReleaseMouse();
    if (!guard)
        return;

    int flags = 0;
    // Sent even when the drop hits no row, with a null item in the event.
    qzTreeEvent end = MakeEvent(qzEVT_COMMAND_TREE_END_DRAG, FindItemAt(logical, flags));
    end.SetPoint(logical);
    SendOwnEvent(end);
    qzYieldIfNeeded();
}
