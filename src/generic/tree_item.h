// The records behind the ids of the generic tree.
#pragma once

#include <qz/generic/generic_tree_ctrl.h>

#include "windowing/window_watch.h"

#include <memory>
#include <vector>

using qzArrayGenericTreeItems = std::vector<qzGenericTreeItem*>;

/// No walk here is recursive, so a tree may be of any depth. An item does not delete its children.
class qzGenericTreeItem {
public:
    static constexpr int kNoImage = -1;

    qzGenericTreeItem(qzGenericTreeItem* parent, const qzString& text, int image, int selectedImage,
                      qzTreeItemData* data);

    static qzGenericTreeItem* From(const qzTreeItemId& id) {
        return static_cast<qzGenericTreeItem*>(id.GetHandle());
    }
    qzTreeItemId GetId() { return qzTreeItemId(this); }

    const qzString& GetText() const { return m_text; }
    void SetText(const qzString& text);
    qzTreeItemData* GetData() const { return m_data.get(); }
    /// Does not delete the previous data.
    void SetData(qzTreeItemData* data);
    void DeleteData() { m_data.reset(); }
    const qzTreeItemAttr* GetAttributes() const { return m_attributes.get(); }
    qzTreeItemAttr& MakeAttributes();
    int GetImage(qzTreeItemIcon which) const { return m_images[which]; }
    void SetImage(qzTreeItemIcon which, int image) { m_images[which] = static_cast<short>(image); }
    /// The image that goes with the item's state.
    int GetCurrentImage() const;

    qzGenericTreeItem* GetParent() const { return m_parent; }
    const qzArrayGenericTreeItems& GetChildren() const { return m_children; }
    void SetChildren(qzArrayGenericTreeItems children) { m_children = std::move(children); }
    void InsertChild(qzGenericTreeItem* child, size_t index);
    void RemoveChild(const qzGenericTreeItem* child);
    /// The number of children if it is not one of them.
    size_t IndexOf(const qzGenericTreeItem* child) const;
    bool HasChildren() const { return promisesChildren || !m_children.empty(); }
    unsigned GetChildrenCount(bool recursively) const;

    // Each of these is null if there is no such item.
    qzGenericTreeItem* GetChild(size_t index) const;
    qzGenericTreeItem* GetNextSibling() const;
    qzGenericTreeItem* GetPrevSibling() const;
    /// In depth-first order, without leaving the branch of `top`.
    qzGenericTreeItem* GetNext(const qzGenericTreeItem* top = nullptr) const;
    /// As GetNext(), but passing over this item's descendants.
    qzGenericTreeItem* GetNextBranch(const qzGenericTreeItem* top = nullptr) const;

    /// The item in the last row of this branch.
    qzGenericTreeItem* GetLastShown();
    /// Whether all ancestors are expanded.
    bool IsShown() const;
    /// In depth-first order.
    bool Precedes(const qzGenericTreeItem& other) const;

    /// Of image and label, in the tree's logical coordinates. The height is the item's own.
    qzRect bounds;
    qzSize textExtent;
    bool isMeasured = false;
    bool isExpanded = false;
    bool isSelected = false;
    bool isBold = false;
    bool promisesChildren = false;
    bool isDeleted = false;

private:
    qzString m_text;
    std::unique_ptr<qzTreeItemData> m_data;
    std::unique_ptr<qzTreeItemAttr> m_attributes;
    qzGenericTreeItem* m_parent;
    qzArrayGenericTreeItems m_children;
    /// Where the item was last seen among its siblings; IndexOf() checks and renews it.
    mutable unsigned m_index = 0;
    short m_images[qzTREE_ICON_COUNT];
};

/// For code that goes on after sending an event. While a guard lives, the items that handlers
/// delete stay in memory, so that it can still ask whether they are part of the tree.
class qzGenericTreeCtrl::Guard {
public:
    explicit Guard(qzGenericTreeCtrl* tree) : m_tree(tree), m_watch(tree) { ++tree->m_guardCount; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
        if (m_watch && --m_tree->m_guardCount == 0)
            m_tree->m_deletedItems.clear();
    }

    /// Whether the tree still exists.
    explicit operator bool() const { return static_cast<bool>(m_watch); }
    /// Whether the tree and the item both do.
    bool Has(const Item* item) const { return m_watch && item && !item->isDeleted; }

private:
    qzGenericTreeCtrl* m_tree;
    qz::WindowWatch m_watch;
};
