// The items of the native tree view, for the source files of qzTreeCtrl.
#pragma once

#include "controls/common_controls.h"

#include <qz/controls/tree_ctrl.h>

#include <unordered_map>

/// Stands in the parameter word of an item in place of the application's data once the item has
/// an image for its expanded state, of which the native control knows nothing.
class qzTreeItemIndirectData final : public qzTreeItemData {
public:
    int images[qzTREE_ICON_COUNT] = {-1, -1, -1, -1};
    std::unique_ptr<qzTreeItemData> data;
};

struct qzTreeCtrl::AttributeTable : std::unordered_map<void*, qzTreeItemAttr> {};

/// A hidden root, for which there is no native item.
struct qzTreeCtrl::VirtualRoot {
    std::unique_ptr<qzTreeItemData> data;
};

namespace qz {

inline HTREEITEM HandleOf(const qzTreeItemId& item) {
    return static_cast<HTREEITEM>(item.GetHandle());
}

inline bool IsVirtualRoot(const qzTreeItemId& item) {
    return HandleOf(item) == TVI_ROOT;
}

/// The native control would take the other two for the root, or try to read them as an item.
inline bool IsNativeItem(const qzTreeItemId& item) {
    return item.IsOk() && !IsVirtualRoot(item);
}

/// The query or change of some fields of one native item.
struct TreeViewItem : TVITEMA {
    TreeViewItem(const qzTreeItemId& item, UINT fields, UINT states = 0) : TVITEMA() {
        hItem = HandleOf(item);
        mask = TVIF_HANDLE | fields;
        stateMask = states;
    }

    bool Read(HWND tree) { return Send(tree, TVM_GETITEMA); }
    bool Write(HWND tree) { return Send(tree, TVM_SETITEMA); }

private:
    bool Send(HWND tree, UINT message) {
        return IsNativeItem(qzTreeItemId(hItem)) && SendTo(tree, message, 0, this);
    }
};

inline UINT GetTreeItemState(HWND tree, const qzTreeItemId& item, UINT states) {
    TreeViewItem query(item, TVIF_STATE, states);
    return query.Read(tree) ? query.state & states : 0;
}

inline void SetTreeItemState(HWND tree, const qzTreeItemId& item, UINT states, UINT values) {
    TreeViewItem change(item, TVIF_STATE, states);
    change.state = values;
    change.Write(tree);
}

/// Changes only the highlight: the caret stays, and there is no notification.
inline void SetTreeItemSelectedState(HWND tree, const qzTreeItemId& item, bool selected) {
    SetTreeItemState(tree, item, TVIS_SELECTED, selected ? TVIS_SELECTED : 0);
}

/// `which` is a TVGN_ code that needs no item to start from.
inline qzTreeItemId GetTreeItem(HWND tree, UINT which) {
    return qzTreeItemId(SendTo<void*>(tree, TVM_GETNEXTITEM, which));
}

inline qzTreeItemId GetRelatedTreeItem(HWND tree, const qzTreeItemId& item, UINT relation) {
    if (!IsNativeItem(item))
        return qzTreeItemId();
    return qzTreeItemId(SendTo<void*>(tree, TVM_GETNEXTITEM, relation, HandleOf(item)));
}

/// Makes the item the caret, the drop target or the first visible one, as the TVGN_ code says.
inline bool GiveTreeRole(HWND tree, const qzTreeItemId& item, UINT role) {
    return !IsVirtualRoot(item) && SendTo(tree, TVM_SELECTITEM, role, HandleOf(item));
}

/// What the parameter word of the item holds: null, the application's data, or indirect data.
inline qzTreeItemData* GetTreeItemParameter(HWND tree, const qzTreeItemId& item) {
    TreeViewItem query(item, TVIF_PARAM);
    return query.Read(tree) ? reinterpret_cast<qzTreeItemData*>(query.lParam) : nullptr;
}

inline qzTreeItemIndirectData* AsIndirect(qzTreeItemData* parameter) {
    return dynamic_cast<qzTreeItemIndirectData*>(parameter);
}

inline qzTreeItemData* ApplicationDataOf(qzTreeItemData* parameter) {
    const qzTreeItemIndirectData* indirect = AsIndirect(parameter);
    return indirect ? indirect->data.get() : parameter;
}

/// Calls `visit` for the children of the item, and if `recursively` for each child's descendants
/// before the child itself.
template <typename Visit>
void TraverseTree(const qzTreeCtrl& tree, const qzTreeItemId& item, bool recursively,
                  const Visit& visit) {
    qzIntPtr cookie = 0;
    for (qzTreeItemId child = tree.GetFirstChild(item, cookie); child;
         child = tree.GetNextChild(item, cookie)) {
        if (recursively)
            TraverseTree(tree, child, true, visit);
        visit(child);
    }
}

} // namespace qz
