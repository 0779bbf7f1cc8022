/*
 * Implements the records of the tree and the steps from one to another. Sibling steps go through
 * IndexOf(), which uses an item's stored index only after checking it and renumbers the siblings
 * when it is stale, so inserting and removing need not keep the indices right. GetNext() and
 * GetNextBranch() build the depth-first order on those steps, and the recursive count follows it.
 * Precedes() compares paths of indices instead of walking.
 */
#include "generic/tree_item.h"

#include <algorithm>

namespace {

/// The item's index among its siblings and those of its ancestors, from the top down.
std::vector<size_t> PathOf(const qzGenericTreeItem* item) {
    std::vector<size_t> path;
    for (; item->GetParent(); item = item->GetParent())
        path.push_back(item->GetParent()->IndexOf(item));
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

qzGenericTreeItem::qzGenericTreeItem(qzGenericTreeItem* parent, const qzString& text, int image,
                                     int selectedImage, qzTreeItemData* data)
    : m_text(text),
      m_parent(parent), m_images{static_cast<short>(image), static_cast<short>(selectedImage),
                                 kNoImage, kNoImage} {
    SetData(data);
}

void qzGenericTreeItem::SetText(const qzString& text) {
    m_text = text;
    isMeasured = false;
}

void qzGenericTreeItem::SetData(qzTreeItemData* data) {
    // Gives up the old data without deleting it, which reset() alone would do.
    m_data.release();
    m_data.reset(data);
    if (data)
        data->SetId(GetId());
}

qzTreeItemAttr& qzGenericTreeItem::MakeAttributes() {
    if (!m_attributes)
        m_attributes = std::make_unique<qzTreeItemAttr>();
    return *m_attributes;
}

int qzGenericTreeItem::GetCurrentImage() const {
    int image = kNoImage;
    // A selected and expanded item without an image for both falls back to the expanded image and
    // then to the normal one; the plain selected image is not tried.
    if (isSelected)
        image = m_images[isExpanded ? qzTREE_ICON_SELECTED_EXPANDED : qzTREE_ICON_SELECTED];
    if (image == kNoImage && isExpanded)
        image = m_images[qzTREE_ICON_EXPANDED];
    return image == kNoImage ? m_images[qzTREE_ICON_NORMAL] : image;
}

void qzGenericTreeItem::InsertChild(qzGenericTreeItem* child, size_t index) {
    // An index beyond the end appends. The siblings after the new child keep outdated indices
    // until IndexOf() meets one.
    child->m_index = static_cast<unsigned>(std::min(index, m_children.size()));
    m_children.insert(m_children.begin() + child->m_index, child);
}

void qzGenericTreeItem::RemoveChild(const qzGenericTreeItem* child) {
    // A plain search spares the siblings a renumbering for each one that goes.
    const auto place = GetChild(child->m_index) == child
                           ? m_children.begin() + child->m_index
                           : std::find(m_children.begin(), m_children.end(), child);
    // The child must be in the list, as erase() does not accept the end.
    m_children.erase(place);
}

size_t qzGenericTreeItem::IndexOf(const qzGenericTreeItem* child) const {
    if (!child || child->m_parent != this)
        return m_children.size();
    if (GetChild(child->m_index) != child) {
        unsigned index = 0;
        for (const qzGenericTreeItem* sibling : m_children)
            sibling->m_index = index++;
    }
    return GetChild(child->m_index) == child ? child->m_index : m_children.size();
}

unsigned qzGenericTreeItem::GetChildrenCount(bool recursively) const {
    if (!recursively)
        return static_cast<unsigned>(m_children.size());

    unsigned count = 0;
    for (const qzGenericTreeItem* item = GetNext(this); item; item = item->GetNext(this))
        ++count;
    return count;
}

qzGenericTreeItem* qzGenericTreeItem::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index] : nullptr;
}

qzGenericTreeItem* qzGenericTreeItem::GetNextSibling() const {
    return m_parent ? m_parent->GetChild(m_parent->IndexOf(this) + 1) : nullptr;
}

qzGenericTreeItem* qzGenericTreeItem::GetPrevSibling() const {
    if (!m_parent)
        return nullptr;
    const size_t index = m_parent->IndexOf(this);
    // IndexOf() gives the number of children for an item that is not in the list. Without the
    // GetChild(index) test, the last child would then pass for its sibling.
    return index > 0 && m_parent->GetChild(index) ? m_parent->GetChild(index - 1) : nullptr;
}

qzGenericTreeItem* qzGenericTreeItem::GetNext(const qzGenericTreeItem* top) const {
    return m_children.empty() ? GetNextBranch(top) : m_children.front();
}

qzGenericTreeItem* qzGenericTreeItem::GetNextBranch(const qzGenericTreeItem* top) const {
    // Climbs until an ancestor has a next sibling, but stops before asking for the sibling of top,
    // which keeps the walk inside that branch.
    for (const qzGenericTreeItem* item = this; item && item != top; item = item->m_parent)
        if (qzGenericTreeItem* sibling = item->GetNextSibling())
            return sibling;
    return nullptr;
}

qzGenericTreeItem* qzGenericTreeItem::GetLastShown() {
    qzGenericTreeItem* item = this;
    while (item->isExpanded && !item->m_children.empty())
        item = item->m_children.back();
    return item;
}

bool qzGenericTreeItem::IsShown() const {
    const qzGenericTreeItem* ancestor = m_parent;
    // The item's own expansion plays no part, and a root is shown unless it is deleted.
    while (ancestor && ancestor->isExpanded)
        ancestor = ancestor->m_parent;
    return !ancestor && !isDeleted;
}

bool qzGenericTreeItem::Precedes(const qzGenericTreeItem& other) const {
    // Compares the paths in order, so {0, 2} comes before {0, 2, 1} and that before {1}: a parent
    // precedes its children. The root's path is empty and comes first, and no item precedes
    // itself.
    return PathOf(this) < PathOf(&other);
}
