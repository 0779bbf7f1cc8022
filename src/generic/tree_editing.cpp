// Editing the labels of the generic tree.
#include <qz/generic/generic_tree_ctrl.h>

#include <qz/win32.h>

#include "generic/tree_item.h"

#include <algorithm>

namespace {

/// What the frame of the editor adds around the label.
constexpr int kFrame = 4;
// Exceeds the frame on the left by 3 pixels, which is how far the editor reaches past the right
// end of the label.
constexpr int kExtraWidth = 7;

} // namespace

void qzGenericTreeCtrl::Edit(const qzTreeItemId& id) {
    Item* const item = Item::From(id);
    // Each event sent below may run a handler that deletes the item or the tree, so both are
    // checked again after every such step.
    const Guard guard(this);
    // Only one editor exists at a time; the previous edit is completed before the new one is
    // announced.
    if (item && m_textCtrl)
        m_textCtrl->FinishAndAccept();
    if (!guard.Has(item))
        return;

    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT, item);
    if (!SendAndAsk(event) || !guard)
        return;
    // The editor takes its place from the item's bounds, which must be up to date by then.
    UpdateIfDirty();
    // The handler may also have started an edit of its own, which then takes precedence.
    if (!guard.Has(item) || m_textCtrl)
        return;

    m_textCtrl = new qzTreeTextCtrl(this, item);
    m_textCtrl->SetFocus();
}

bool qzGenericTreeCtrl::OnRenameAccept(Item* item, const qzString& value) {
    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_END_LABEL_EDIT, item);
    event.SetLabel(value);
    return SendAndAsk(event);
}

void qzGenericTreeCtrl::OnRenameCancelled(Item* item) {
    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_END_LABEL_EDIT, item);
    event.SetEditCancelled(true);
    // The result is ignored, as a cancellation can't be vetoed.
    SendOwnEvent(event);
}

void qzGenericTreeCtrl::RemoveChild(qzWindowBase* child) {
    // Covers an editor that goes away without Finish, so the tree isn't left with a dangling
    // pointer.
    if (child == m_textCtrl)
        ResetTextControl();
    qzScrolledWindow::RemoveChild(child);
}

QZ_EVENT_TABLE(qzTreeTextCtrl, qzTextCtrl, qzOn(qzEVT_CHAR, &qzTreeTextCtrl::OnChar),
               qzOn(qzEVT_KEY_UP, &qzTreeTextCtrl::OnKeyUp),
               qzOn(qzEVT_KILL_FOCUS, &qzTreeTextCtrl::OnKillFocus))

qzTreeTextCtrl::qzTreeTextCtrl(qzGenericTreeCtrl* owner, qzGenericTreeItem* item)
    : m_owner(owner), m_item(item), m_startValue(item->GetText()) {
    // The editor covers the label but not the image. An item at 20,40 of 100 by 16 with an image
    // area of 18 gets an editor at 34,36 of 89 by 24.
    const int imageWidth = owner->GetImageArea(*item).width;
    const qzPoint corner = owner->CalcScrolledPosition(item->bounds.GetPosition());
    Create(owner, qzID_ANY, m_startValue, corner + qzPoint(imageWidth - kFrame, -kFrame),
           item->bounds.GetSize() + qzSize(kExtraWidth - imageWidth, 2 * kFrame));
}

bool qzTreeTextCtrl::AcceptChanges() {
    const qzString value = GetValue();
    // Unchanged text counts as accepted, and no event is sent.
    if (value == m_startValue)
        return true;

    // The handler may run a dialog, in whose idle time a finished editor is deleted.
    qzGenericTreeCtrl* const owner = m_owner;
    qzGenericTreeItem* const item = m_item;
    const qzGenericTreeCtrl::Guard guard(owner);
    const qz::WindowWatch self(this);
    // While this is set, losing the focus to a dialog of the handler doesn't end the edit a second
    // time.
    m_accepting = true;
    const bool accepted = owner->OnRenameAccept(item, value);
    if (self)
        m_accepting = false;
    if (accepted && guard.Has(item))
        owner->SetItemText(item->GetId(), value);
    return accepted;
}

void qzTreeTextCtrl::Finish() {
    if (m_finished)
        return;

    // Set before the focus moves, because that calls OnKillFocus, which would otherwise finish
    // again.
    m_finished = true;
    m_owner->ResetTextControl();
    // Deletion is put off, since one of the editor's own event handlers may still be running.
    qzPendingDelete.Append(this);

    // When the user has moved the focus elsewhere, it stays there.
    const qz::WindowWatch self(this);
    if (FindFocus() == this && !m_owner->IsBeingDeleted())
        m_owner->SetFocus();
    if (self)
        Hide();
}

// Closes the editor first and asks afterwards, so a refusal can't keep it open and is reported as
// a cancellation. If the question is already being asked, it isn't repeated.
void qzTreeTextCtrl::FinishAndAccept() {
    qzGenericTreeCtrl* const owner = m_owner;
    qzGenericTreeItem* const item = m_item;
    const qzGenericTreeCtrl::Guard guard(owner);
    const bool isBeingAccepted = m_accepting;
    Finish();
    if (!isBeingAccepted && guard.Has(item) && !AcceptChanges() && guard.Has(item))
        owner->OnRenameCancelled(item);
}

void qzTreeTextCtrl::OnChar(qzKeyEvent& event) {
    const qzGenericTreeCtrl::Guard guard(m_owner);
    const qz::WindowWatch self(this);
    if (!m_finished && event.GetKeyCode() == qzKEY_RETURN) {
        // Here a refusal leaves the editor open for the user to correct the text.
        if (AcceptChanges() && self)
            Finish();
    } else if (!m_finished && event.GetKeyCode() == qzKEY_ESCAPE) {
        Finish();
        if (self && guard.Has(m_item))
            m_owner->OnRenameCancelled(m_item);
    } else {
        event.Skip();
    }
}

void qzTreeTextCtrl::OnKeyUp(qzKeyEvent& event) {
    event.Skip();
    if (m_finished)
        return;

    int wanted = 0;
    // The extra letter leaves room for the next character. The editor never shrinks and stops at
    // the right edge of the tree: at x = 34 with width 89 in a tree 200 wide, a wanted 60 keeps
    // 89, 120 gives 120 and 300 gives 166.
    GetTextExtent(GetValue() + "M", &wanted, nullptr);
    const qzRect rect = GetRect();
    SetSize(std::max(std::min(wanted, m_owner->GetSize().width - rect.x), rect.width), -1);
}

void qzTreeTextCtrl::OnKillFocus(qzFocusEvent& event) {
    event.Skip();
    // Clicking elsewhere therefore accepts the text; only Escape discards it.
    if (!m_finished && !m_accepting)
        FinishAndAccept();
}

// A dialog around the tree would take these keys for its buttons.
bool qzTreeTextCtrl::MSWShouldPreProcessMessage(QZMSG* msg) {
    const bool endsEdit = (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
                          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
    // Returning false for both messages of these keys lets them reach OnChar.
    return !endsEdit && qzTextCtrl::MSWShouldPreProcessMessage(msg);
}
