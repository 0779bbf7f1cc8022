#include <qz/controls/tree_ctrl.h>

#include "controls/item_drawing.h"
#include "controls/label_editor.h"
#include "controls/tree_native.h"
#include "windowing/window_watch.h"

#include <qz/controls/text_ctrl.h>

#include <utility>

/// One WM_NOTIFY on its way to becoming an event. The functions that return bool say whether it
/// was processed; the tree may be gone by then.
class qzTreeCtrl::Notification {
public:
    Notification(qzTreeCtrl& tree, int id, LPARAM lParam, LRESULT* result)
        : m_tree(tree), m_alive(&tree), m_id(id), m_lParam(lParam), m_result(result),
          m_event(qzEVT_NULL, tree.GetId()), m_outer(tree.m_notification) {
        tree.m_notification = this;
    }
    ~Notification() {
        if (m_alive)
            m_tree.m_notification = m_outer;
    }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    bool Dispatch();

private:
    template <typename Structure>
    Structure& As() const {
        return *reinterpret_cast<Structure*>(m_lParam);
    }

    bool PassToBase() { return m_tree.qzControl::MSWOnNotify(m_id, m_lParam, m_result); }
    bool Send(qzEventType type, HTREEITEM item);
    bool SendVetoable(qzEventType type, HTREEITEM item, HTREEITEM other = nullptr);
    void Watch(HTREEITEM item, HTREEITEM other = nullptr);
    void Forget(HTREEITEM deleted);

    template <typename Structure>
    bool Selection(bool done);
    bool GetInfo();
    bool Expanding();
    bool Expanded();
    bool BeginDrag(qzEventType type);
    bool DeleteItem();
    bool BeginLabelEdit();
    bool EndLabelEdit();
    bool KeyDown();
    bool Click(qzEventType type);

    qzTreeCtrl& m_tree;
    const qz::WindowWatch m_alive;
    const int m_id;
    const LPARAM m_lParam;
    LRESULT* const m_result;
    qzTreeEvent m_event;
    Notification* const m_outer;
    /// The items that the native control goes on to use when the handlers are done.
    HTREEITEM m_watched[2] = {};
    bool m_watchedDeleted = false;
};

namespace {

/// The bit of a key message that says that Alt is down.
constexpr LPARAM kAltDown = MAKELPARAM(0, KF_ALTDOWN);

bool IsCollapse(const NMTREEVIEWA& change) {
    return (change.action & TVE_TOGGLE) == TVE_COLLAPSE;
}

} // namespace

bool qzTreeCtrl::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
    if (header.hwndFrom != m_hWnd || m_sortingByRank)
        return qzControl::MSWOnNotify(id, lParam, result);
    if (header.code != NM_CUSTOMDRAW)
        return Notification(*this, id, lParam, result).Dispatch();

    *result = OnCustomDraw(lParam);
    return true;
}

QZLRESULT qzTreeCtrl::OnCustomDraw(QZLPARAM lParam) const {
    auto& draw = *reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return m_attributes ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;

    const qzTreeItemId item(reinterpret_cast<void*>(draw.nmcd.dwItemSpec));
    const qzTreeItemAttr* attributes = FindAttributes(item);
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || !attributes)
        return CDRF_DODEFAULT;

    const LRESULT answer =
        qz::ApplyItemAttributes(draw, *attributes, GetForegroundColour(), GetBackgroundColour());
    if (draw.nmcd.uItemState & CDIS_SELECTED) {
        draw.clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    return answer;
}

bool qzTreeCtrl::Notification::Dispatch() {
    switch (As<NMHDR>().code) {
    // Some versions send these two in wide characters even to a window that has not asked for it.
    case TVN_SELCHANGINGA: return Selection<NMTREEVIEWA>(false);
    case TVN_SELCHANGINGW: return Selection<NMTREEVIEWW>(false);
    case TVN_SELCHANGEDA: return Selection<NMTREEVIEWA>(true);
    case TVN_SELCHANGEDW: return Selection<NMTREEVIEWW>(true);
    case TVN_GETDISPINFOA: return GetInfo();
    case TVN_SETDISPINFOA: return Send(qzEVT_COMMAND_TREE_SET_INFO, As<NMTVDISPINFOA>().item.hItem);
    case TVN_ITEMEXPANDINGA: return Expanding();
    case TVN_ITEMEXPANDEDA: return Expanded();
    case TVN_BEGINDRAGA: return BeginDrag(qzEVT_COMMAND_TREE_BEGIN_DRAG);
    case TVN_BEGINRDRAGA: return BeginDrag(qzEVT_COMMAND_TREE_BEGIN_RDRAG);
    case TVN_DELETEITEMA: return DeleteItem();
    case TVN_BEGINLABELEDITA: return BeginLabelEdit();
    case TVN_ENDLABELEDITA: return EndLabelEdit();
    case TVN_KEYDOWN: return KeyDown();
    case NM_DBLCLK: return Click(qzEVT_COMMAND_TREE_ITEM_ACTIVATED);
    case NM_RCLICK: return Click(qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK);
    default: return PassToBase();
    }
}

bool qzTreeCtrl::Notification::Send(qzEventType type, HTREEITEM item) {
    m_event.SetEventType(type);
    m_event.SetItem(qzTreeItemId(item));
    return m_tree.SendOwnEvent(m_event);
}

void qzTreeCtrl::Notification::Watch(HTREEITEM item, HTREEITEM other) {
    m_watched[0] = item;
    m_watched[1] = other;
}

/// Tells the notifications under way that an item is being deleted.
void qzTreeCtrl::Notification::Forget(HTREEITEM deleted) {
    for (Notification* outer = m_outer; outer; outer = outer->m_outer) {
        if (deleted && (outer->m_watched[0] == deleted || outer->m_watched[1] == deleted))
            outer->m_watchedDeleted = true;
    }
}

/// A veto counts even if the handler has skipped the event. A handler that deletes an item
/// concerned vetoes too, since the native control would go on to use the item.
bool qzTreeCtrl::Notification::SendVetoable(qzEventType type, HTREEITEM item, HTREEITEM other) {
    Watch(item, other);
    const bool processed = Send(type, item);
    const bool vetoed = !m_event.IsAllowed() || m_watchedDeleted;
    *m_result = vetoed;
    return processed || vetoed;
}

template <typename Structure>
bool qzTreeCtrl::Notification::Selection(bool done) {
    const Structure& change = As<Structure>();
    // After a key or click, the native control goes on to use the new item, so that change is
    // reported once it has finished with the message. A change that a program asks for is
    // reported at once, so that reports keep their order and each one names the item that is
    // selected while it runs.
    const bool byUser = change.action == TVC_BYKEYBOARD || change.action == TVC_BYMOUSE;
    if (done && byUser && m_tree.m_messageDepth) {
        m_tree.m_heldSelectionReports.push_back({change.itemNew.hItem, change.itemOld.hItem});
        return false;
    }
    m_event.SetOldItem(qzTreeItemId(change.itemOld.hItem));
    return done ? Send(qzEVT_COMMAND_TREE_SEL_CHANGED, change.itemNew.hItem)
                : SendVetoable(qzEVT_COMMAND_TREE_SEL_CHANGING, change.itemNew.hItem,
                               change.itemOld.hItem);
}

bool qzTreeCtrl::Notification::GetInfo() {
    TVITEMA& wanted = As<NMTVDISPINFOA>().item;
    const bool processed = Send(qzEVT_COMMAND_TREE_GET_INFO, wanted.hItem);
    if (!m_alive)
        return processed;

    const qzTreeItemId item(wanted.hItem);
    const qzTreeItemIndirectData* indirect = m_tree.FindIndirectData(item);
    const bool expanded = m_tree.IsExpanded(item);
    const auto imageFor = [&](qzTreeItemIcon whenCollapsed, qzTreeItemIcon whenExpanded) {
        return indirect ? indirect->images[expanded ? whenExpanded : whenCollapsed] : -1;
    };
    if (wanted.mask & TVIF_IMAGE)
        wanted.iImage = imageFor(qzTREE_ICON_NORMAL, qzTREE_ICON_EXPANDED);
    if (wanted.mask & TVIF_SELECTEDIMAGE)
        wanted.iSelectedImage = imageFor(qzTREE_ICON_SELECTED, qzTREE_ICON_SELECTED_EXPANDED);
    return processed;
}

bool qzTreeCtrl::Notification::Expanding() {
    const NMTREEVIEWA& change = As<NMTREEVIEWA>();
    return SendVetoable(IsCollapse(change) ? qzEVT_COMMAND_TREE_ITEM_COLLAPSING
                                           : qzEVT_COMMAND_TREE_ITEM_EXPANDING,
                        change.itemNew.hItem);
}

bool qzTreeCtrl::Notification::Expanded() {
    const NMTREEVIEWA& change = As<NMTREEVIEWA>();
    const qzTreeItemId item(change.itemNew.hItem);
    ++m_tree.m_expansionReports;
    // Before the event, whose handler may delete the item.
    if (m_tree.GetItemImage(item, qzTREE_ICON_EXPANDED) != -1)
        m_tree.RefreshItem(item);
    return Send(IsCollapse(change) ? qzEVT_COMMAND_TREE_ITEM_COLLAPSED
                                   : qzEVT_COMMAND_TREE_ITEM_EXPANDED,
                change.itemNew.hItem);
}

bool qzTreeCtrl::Notification::BeginDrag(qzEventType type) {
    const NMTREEVIEWA& drag = As<NMTREEVIEWA>();
    m_event.SetPoint(qzPoint(drag.ptDrag.x, drag.ptDrag.y));
    m_event.Veto();
    const bool processed = Send(type, drag.itemNew.hItem);
    if (m_alive && m_event.IsAllowed())
        m_tree.BeginItemDrag(qzTreeItemId(drag.itemNew.hItem), m_event.GetPoint());
    return processed;
}

bool qzTreeCtrl::Notification::DeleteItem() {
    const TVITEMA& deleted = As<NMTREEVIEWA>().itemOld;
    const qzTreeItemId item(deleted.hItem);
    Forget(deleted.hItem);
    // The native tree need not end the edit of an item that it deletes, and would then use the
    // item after it is gone.
    if (item == m_tree.m_editedItem) {
        qz::SendTo(m_tree.m_hWnd, TVM_ENDEDITLABELNOW, TRUE);
        if (!m_alive)
            return true;
    }
    if (m_tree.m_attributes)
        m_tree.m_attributes->erase(item.GetHandle());
    if (m_tree.m_selectionAnchor == item)
        m_tree.m_selectionAnchor = qzTreeItemId();

    // The native control is walking the items it deletes, so the handlers' deletions wait.
    const bool deleting = std::exchange(m_tree.m_deleting, true);
    Send(qzEVT_COMMAND_TREE_DELETE_ITEM, deleted.hItem);
    if (!m_alive)
        return true;
    m_tree.m_deleting = deleting;
    m_tree.ForgetDeletedItem(deleted.hItem);

    // Read again, because a handler may have taken the data back.
    qz::TreeViewItem current(item, TVIF_PARAM);
    const LPARAM parameter = current.Read(m_tree.m_hWnd) ? current.lParam : deleted.lParam;
    if (parameter) {
        // Deleting the item can still change the selection, whose handlers may ask for its data.
        current.lParam = 0;
        current.Write(m_tree.m_hWnd);
        delete reinterpret_cast<qzTreeItemData*>(parameter);
    }
    return true;
}

bool qzTreeCtrl::Notification::BeginLabelEdit() {
    const TVITEMA& edited = As<NMTVDISPINFOA>().item;
    m_event.SetLabel(edited.pszText ? edited.pszText : "");
    const bool processed = SendVetoable(qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT, edited.hItem);
    if (!m_alive || *m_result)
        return processed;

    if (const HWND editBox = qz::SendTo<HWND>(m_tree.m_hWnd, TVM_GETEDITCONTROL)) {
        // One without a native window is what EditLabel() has prepared.
        qzTextCtrl*& editor = m_tree.m_textCtrl;
        if (editor && editor->GetHWND())
            m_tree.DeleteTextCtrl();
        if (!editor)
            editor = qz::CreateLabelEditor(nullptr);
        qz::AttachLabelEditor(*editor, &m_tree, editBox, qzTEXT_PROCESS_ENTER);
        m_tree.m_editedItem = qzTreeItemId(edited.hItem);
    }
    return processed;
}

bool qzTreeCtrl::Notification::EndLabelEdit() {
    m_tree.m_editedItem = qzTreeItemId();
    // Told to end an edit, Wine's tree reports the end twice, the second time with the box's text
    // even when the edit was cancelled. The first report took the wrapper, and its answer stands.
    if (!m_tree.m_textCtrl) {
        *m_result = FALSE;
        return true;
    }
    const TVITEMA& edited = As<NMTVDISPINFOA>().item;
    m_event.SetLabel(edited.pszText ? edited.pszText : "");
    m_event.SetEditCancelled(!edited.pszText);
    Watch(edited.hItem);
    Send(qzEVT_COMMAND_TREE_END_LABEL_EDIT, edited.hItem);
    // The native control would put the new text into an item that a handler has deleted.
    *m_result = m_event.IsAllowed() && !m_watchedDeleted;
    if (m_alive)
        m_tree.DeleteTextCtrl();
    return true;
}

bool qzTreeCtrl::Notification::KeyDown() {
    const int key = As<NMTVKEYDOWN>().wVKey;
    const int code = qzCharCodeMSWToQZ(key);
    m_event.SetKeyEvent(m_tree.CreateKeyEvent(qzEVT_KEY_DOWN, code ? code : key,
                                              qz::IsKeyDown(VK_MENU) ? kAltDown : 0, key));

    if ((key == VK_SPACE || key == VK_RETURN) && !qz::GetModifierFlags()) {
        qzTreeEvent activated =
            m_tree.MakeEvent(qzEVT_COMMAND_TREE_ITEM_ACTIVATED, m_tree.GetSelection());
        m_tree.SendOwnEvent(activated);
    }
    return !m_alive || Send(qzEVT_COMMAND_TREE_KEY_DOWN, nullptr);
}

bool qzTreeCtrl::Notification::Click(qzEventType type) {
    int flags = 0;
    m_event.SetPoint(qz::GetPointerIn(m_tree.m_hWnd));
    const qzTreeItemId item = m_tree.HitTest(m_event.GetPoint(), flags);
    if (!item)
        return PassToBase();

    if (!(flags & (qzTREE_HIT_ICON | qzTREE_HIT_LABEL | qzTREE_HIT_STATE_ICON)))
        return false;
    Watch(qz::HandleOf(item));
    const bool processed = Send(type, qz::HandleOf(item));
    if (type != qzEVT_COMMAND_TREE_ITEM_ACTIVATED || !m_watchedDeleted)
        return processed;

    // The result stays 0, so that a double click still expands or collapses the item, unless a
    // handler deleted it: the native control would then toggle freed memory.
    *m_result = TRUE;
    return true;
}
