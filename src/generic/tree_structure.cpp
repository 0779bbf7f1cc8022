// Adding, removing, finding, expanding, sorting and selecting the items of the generic tree.
#include <qz/generic/generic_tree_ctrl.h>

#include "core/scoped_value.h"
#include "generic/tree_item.h"

#include <algorithm>
#include <climits>

namespace {

bool g_isSorting = false;

/// A stable merge sort that keeps to its range and loses no element even when `before` answers
/// inconsistently, as an application's comparison of changing data may.
template <typename T, typename Before>
void SortWithin(std::vector<T>& items, Before before) {
    std::vector<T> merged(items.size());
    for (size_t run = 1; run < items.size(); run *= 2) {
        for (size_t low = 0; low < items.size(); low += 2 * run) {
            const size_t middle = std::min(low + run, items.size());
            const size_t high = std::min(low + 2 * run, items.size());
            std::merge(items.begin() + low, items.begin() + middle, items.begin() + middle,
                       items.begin() + high, merged.begin() + low, before);
        }
        items.swap(merged);
    }
}

} // namespace

qzTreeItemId qzGenericTreeCtrl::AddRoot(const qzString& text, int image, int selectedImage,
                                        qzTreeItemData* data) {
    if (m_root)
        return qzTreeItemId();

    MarkDirty();
    m_root = new Item(nullptr, text, image, selectedImage, data);
    m_root->promisesChildren = m_root->isExpanded = HasFlag(qzTR_HIDDEN_ROOT);
    if (!HasFlag(qzTR_MULTI_SELECT)) {
        m_current = m_keyCurrent = m_root;
        m_root->isSelected = true;
    }
    return m_root->GetId();
}

qzTreeItemId qzGenericTreeCtrl::DoInsertItem(const qzTreeItemId& parentId, unsigned index,
                                             const qzString& text, int image, int selectedImage,
                                             qzTreeItemData* data) {
    Item* const parent = Item::From(parentId);
    if (!parent)
        return AddRoot(text, image, selectedImage, data);
    if (parent->isDeleted)
        return qzTreeItemId();

    MarkDirty();
    Item* const item = new Item(parent, text, image, selectedImage, data);
    parent->InsertChild(item, index);
    return item->GetId();
}

qzTreeItemId qzGenericTreeCtrl::PrependItem(const qzTreeItemId& parent, const qzString& text,
                                            int image, int selectedImage, qzTreeItemData* data) {
    return DoInsertItem(parent, 0, text, image, selectedImage, data);
}

qzTreeItemId qzGenericTreeCtrl::AppendItem(const qzTreeItemId& parent, const qzString& text,
                                           int image, int selectedImage, qzTreeItemData* data) {
    return DoInsertItem(parent, UINT_MAX, text, image, selectedImage, data);
}

qzTreeItemId qzGenericTreeCtrl::InsertItem(const qzTreeItemId& parent, unsigned index,
                                           const qzString& text, int image, int selectedImage,
                                           qzTreeItemData* data) {
    return DoInsertItem(parent, index, text, image, selectedImage, data);
}

qzTreeItemId qzGenericTreeCtrl::InsertItem(const qzTreeItemId& parent, const qzTreeItemId& previous,
                                           const qzString& text, int image, int selectedImage,
                                           qzTreeItemData* data) {
    size_t index = 0;
    if (parent && GetItemParent(previous) == parent)
        index = Item::From(parent)->IndexOf(Item::From(previous)) + 1;
    return DoInsertItem(parent, static_cast<unsigned>(index), text, image, selectedImage, data);
}

void qzGenericTreeCtrl::Delete(const qzTreeItemId& id) {
    Item* const item = Item::From(id);
    const Guard guard(this);
    if (!guard.Has(item))
        return;

    if (item->GetParent())
        item->GetParent()->RemoveChild(item);
    else
        m_root = nullptr;
    Retire(item);
    DeleteDescendants(item);
    if (guard)
        SendDeleteEvent(item);
    if (guard)
        item->DeleteData();
}

void qzGenericTreeCtrl::DeleteChildren(const qzTreeItemId& id) {
    if (Item* item = Item::From(id); item && !item->isDeleted)
        DeleteDescendants(item);
}

void qzGenericTreeCtrl::DeleteAllItems() {
    Delete(GetRootItem());
}

void qzGenericTreeCtrl::Retire(Item* item) {
    item->isDeleted = true;
    m_deletedItems.emplace_back(item);
}

// Each item lets go of its children before their events, so no walk finds one that has had its own.
void qzGenericTreeCtrl::DeleteDescendants(Item* top) {
    const Guard guard(this);
    Items doomed;
    for (Item* item = top->GetNext(top); item; item = item->GetNext(top)) {
        doomed.push_back(item);
        Retire(item);
    }
    top->SetChildren({});
    MarkDirty();
    ForgetDeletedItems(top->isDeleted ? top->GetParent() : top);

    for (size_t i = 0; guard && i < doomed.size(); ++i) {
        SendDeleteEvent(doomed[i]);
        if (!guard)
            return;
        doomed[i]->SetChildren({});

        // An item keeps its data for as long as one of its descendants is still to come.
        const Item* const needed = i + 1 < doomed.size() ? doomed[i + 1]->GetParent() : top;
        for (Item* done = doomed[i]; done != needed; done = done->GetParent())
            done->DeleteData();
    }
}

void qzGenericTreeCtrl::ForgetDeletedItems(Item* heir) {
    const auto replace = [](Item*& item, Item* replacement) {
        if (item && item->isDeleted)
            item = replacement;
    };
    replace(m_current, heir);
    replace(m_keyCurrent, heir);
    replace(m_dropTarget, nullptr);
    replace(m_oldSelection, nullptr);
    if (m_textCtrl && m_textCtrl->m_item->isDeleted)
        m_textCtrl->Finish();
}

void qzGenericTreeCtrl::SendDeleteEvent(Item* item) {
    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_DELETE_ITEM, item);
    // Through the handlers pushed on the control too, as every other event of the tree.
    GetEventHandler()->ProcessEvent(event);
}

unsigned qzGenericTreeCtrl::GetCount() const {
    return GetChildrenCount(GetRootItem());
}

unsigned qzGenericTreeCtrl::GetChildrenCount(const qzTreeItemId& id, bool recursively) const {
    return id ? Item::From(id)->GetChildrenCount(recursively) : 0;
}

qzTreeItemId qzGenericTreeCtrl::GetItemParent(const qzTreeItemId& id) const {
    return qzTreeItemId(id ? Item::From(id)->GetParent() : nullptr);
}

qzTreeItemId qzGenericTreeCtrl::GetFirstChild(const qzTreeItemId& id, qzIntPtr& cookie) const {
    cookie = 0;
    return GetNextChild(id, cookie);
}

qzTreeItemId qzGenericTreeCtrl::GetNextChild(const qzTreeItemId& id, qzIntPtr& cookie) const {
    Item* const child = id ? Item::From(id)->GetChild(static_cast<size_t>(cookie)) : nullptr;
    if (child)
        ++cookie;
    return qzTreeItemId(child);
}

qzTreeItemId qzGenericTreeCtrl::GetLastChild(const qzTreeItemId& id) const {
    const bool any = id && !Item::From(id)->GetChildren().empty();
    return qzTreeItemId(any ? Item::From(id)->GetChildren().back() : nullptr);
}

qzTreeItemId qzGenericTreeCtrl::GetNextSibling(const qzTreeItemId& id) const {
    return qzTreeItemId(id ? Item::From(id)->GetNextSibling() : nullptr);
}

qzTreeItemId qzGenericTreeCtrl::GetPrevSibling(const qzTreeItemId& id) const {
    return qzTreeItemId(id ? Item::From(id)->GetPrevSibling() : nullptr);
}

qzTreeItemId qzGenericTreeCtrl::GetNext(const qzTreeItemId& id) const {
    return qzTreeItemId(id ? Item::From(id)->GetNext() : nullptr);
}

qzTreeItemId qzGenericTreeCtrl::FindItem(const qzTreeItemId& startId,
                                         const qzString& prefix) const {
    const qzString wanted = prefix.Lower();
    const auto search = [&](Item* item, const Item* end) {
        for (; item != end && item; item = item->GetNext())
            if (!IsHiddenRoot(item) && item->GetText().Left(wanted.Length()).Lower() == wanted)
                return item;
        return static_cast<Item*>(nullptr);
    };

    Item* first = Item::From(startId);
    if (first && prefix.Length() == 1)
        first = first->GetNext();
    Item* const found = search(first, nullptr);
    return qzTreeItemId(found ? found : search(m_root, first));
}

bool qzGenericTreeCtrl::IsExpanded(const qzTreeItemId& id) const {
    return id && Item::From(id)->isExpanded;
}

void qzGenericTreeCtrl::Expand(const qzTreeItemId& id) {
    if (ItemHasChildren(id))
        SetExpanded(Item::From(id), true);
}

void qzGenericTreeCtrl::Collapse(const qzTreeItemId& id) {
    if (id)
        SetExpanded(Item::From(id), false);
}

void qzGenericTreeCtrl::SetExpanded(Item* item, bool expanded) {
    if (item->isExpanded == expanded || item->isDeleted || IsHiddenRoot(item))
        return;

    const Guard guard(this);
    qzTreeEvent event = MakeEvent(
        expanded ? qzEVT_COMMAND_TREE_ITEM_EXPANDING : qzEVT_COMMAND_TREE_ITEM_COLLAPSING, item);
    if ((GetEventHandler()->ProcessEvent(event) && !event.IsAllowed()) || !guard.Has(item))
        return;

    item->isExpanded = expanded;
    if (m_dirty) {
        MarkDirty();
    } else {
        CalculatePositions();
        RefreshSubtree(item);
    }
    if (!guard.Has(item))
        return;

    event.SetEventType(expanded ? qzEVT_COMMAND_TREE_ITEM_EXPANDED
                                : qzEVT_COMMAND_TREE_ITEM_COLLAPSED);
    GetEventHandler()->ProcessEvent(event);
}

void qzGenericTreeCtrl::ExpandAll(const qzTreeItemId& id) {
    if (!id)
        return;

    // Being dirty meanwhile makes it one layout in all, not one for each branch.
    const Guard guard(this);
    const bool wasDirty = m_dirty;
    MarkDirty();
    for (Items pending{Item::From(id)}; !pending.empty();) {
        Item* const item = pending.back();
        pending.pop_back();
        Expand(item->GetId());
        if (!guard)
            return;
        if (item->isExpanded)
            pending.insert(pending.end(), item->GetChildren().rbegin(), item->GetChildren().rend());
    }
    if (!wasDirty)
        UpdateIfDirty();
}

void qzGenericTreeCtrl::CollapseAndReset(const qzTreeItemId& id) {
    const Guard guard(this);
    Collapse(id);
    if (guard)
        DeleteChildren(id);
}

void qzGenericTreeCtrl::Toggle(const qzTreeItemId& id) {
    if (IsExpanded(id))
        Collapse(id);
    else
        Expand(id);
}

int qzGenericTreeCtrl::OnCompareItems(const qzTreeItemId& first, const qzTreeItemId& second) {
    const int order = GetItemText(first).View().compare(GetItemText(second).View());
    return (order > 0) - (order < 0);
}

void qzGenericTreeCtrl::SortChildren(const qzTreeItemId& id) {
    Item* const item = Item::From(id);
    if (!item || g_isSorting || item->GetChildren().size() < 2)
        return;

    // A copy is sorted, so that the comparison finds the tree whole.
    const qz::ScopedValue sorting(g_isSorting, true);
    const Guard guard(this);
    const Items before = item->GetChildren();
    Items sorted = before;
    SortWithin(sorted, [&](Item* first, Item* second) {
        return guard && OnCompareItems(first->GetId(), second->GetId()) < 0;
    });
    if (guard && item->GetChildren() == before) {
        item->SetChildren(std::move(sorted));
        MarkDirty();
    }
}

bool qzGenericTreeCtrl::IsSelected(const qzTreeItemId& id) const {
    return id && Item::From(id)->isSelected;
}

unsigned qzGenericTreeCtrl::GetSelections(qzArrayTreeItemIds& selections) const {
    selections.Empty();
    for (Item* item = m_root; item; item = item->GetNext())
        if (item->isSelected)
            selections.Add(item->GetId());
    return selections.GetCount();
}

void qzGenericTreeCtrl::SetSelected(Item* item, bool selected) {
    if (item->isSelected == selected)
        return;

    const int oldImage = item->GetCurrentImage();
    item->isSelected = selected;
    if ((oldImage == Item::kNoImage) != (item->GetCurrentImage() == Item::kNoImage))
        ResizeItem(item);
    else
        RefreshLine(item);
}

void qzGenericTreeCtrl::Unselect() {
    if (m_current)
        SetSelected(std::exchange(m_current, nullptr), false);
}

void qzGenericTreeCtrl::UnselectAll() {
    UnselectAllChildren(m_root);
}

void qzGenericTreeCtrl::UnselectAllChildren(Item* top) {
    for (Item* item = top; item; item = item->GetNext(top))
        SetSelected(item, false);
}

void qzGenericTreeCtrl::SelectItem(const qzTreeItemId& id, bool unselectOthers, bool extend) {
    Item* const item = Item::From(id);
    const Guard guard(this);
    if (!guard.Has(item))
        return;

    const bool multiple = HasFlag(qzTR_MULTI_SELECT);
    qzArrayTreeItemIds selections;
    if (item->isSelected && (!multiple || (unselectOthers && GetSelections(selections) == 1)))
        return;

    Item* const previous = m_current;
    qzTreeEvent event = MakeEvent(qzEVT_COMMAND_TREE_SEL_CHANGING, item);
    event.SetOldItem(qzTreeItemId(previous));
    if (!SendAndAsk(event) || !guard.Has(item))
        return;
    EnsureVisible(id);
    if (!guard.Has(item))
        return;

    if (!multiple)
        Unselect();
    else if (unselectOthers)
        UnselectAll();

    if (multiple && extend) {
        if (!m_current)
            m_current = m_keyCurrent =
                IsHiddenRoot(m_root) && m_root->GetChild(0) ? m_root->GetChild(0) : m_root;
        // A range that replaces the selection is selected, whatever its first item was.
        if (unselectOthers)
            SetSelected(m_current, true);
        SelectItemRange(m_current, item);
    } else {
        m_current = m_keyCurrent = item;
        SetSelected(item, !multiple || !item->isSelected);
    }

    event.SetEventType(qzEVT_COMMAND_TREE_SEL_CHANGED);
    if (!guard.Has(previous))
        event.SetOldItem(qzTreeItemId());
    SendOwnEvent(event);
}

void qzGenericTreeCtrl::SelectItemRange(Item* first, Item* last) {
    if (last->Precedes(*first))
        std::swap(first, last);

    const bool selected = m_current && m_current->isSelected;
    const Item* const end = last->GetNext();
    for (Item* item = first; item != end; item = item->GetNext())
        SetSelected(item, selected);
}
