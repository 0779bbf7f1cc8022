// The properties of single items.
#include <qz/controls/tree_ctrl.h>

#include "controls/tree_native.h"

using qz::TreeViewItem;

namespace {

constexpr int kTextSize = 512;

constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

bool IsIconKind(qzTreeItemIcon which) {
    return which >= qzTREE_ICON_NORMAL && which < qzTREE_ICON_COUNT;
}

bool IsNativeIconKind(qzTreeItemIcon which) {
    return which == qzTREE_ICON_NORMAL || which == qzTREE_ICON_SELECTED;
}

bool SetParameter(HWND tree, const qzTreeItemId& item, qzTreeItemData* parameter) {
    TreeViewItem change(item, TVIF_PARAM);
    change.lParam = reinterpret_cast<LPARAM>(parameter);
    return change.Write(tree);
}

/// An image for an unselected item also serves for the selected one, until that has its own.
void StoreImage(qzTreeItemIndirectData& indirect, int image, qzTreeItemIcon which) {
    indirect.images[which] = image;
    if (which == qzTREE_ICON_NORMAL && indirect.images[qzTREE_ICON_SELECTED] == -1)
        indirect.images[qzTREE_ICON_SELECTED] = image;
    if (which == qzTREE_ICON_EXPANDED && indirect.images[qzTREE_ICON_SELECTED_EXPANDED] == -1)
        indirect.images[qzTREE_ICON_SELECTED_EXPANDED] = image;
}

} // namespace

qzString qzTreeCtrl::GetItemText(const qzTreeItemId& item) const {
    char text[kTextSize] = "";
    TreeViewItem query(item, TVIF_TEXT);
    query.pszText = text;
    query.cchTextMax = kTextSize;
    const bool found = query.Read(m_hWnd);
    text[kTextSize - 1] = '\0';
    return found && query.pszText ? qzString(query.pszText) : qzString();
}

void qzTreeCtrl::SetItemText(const qzTreeItemId& item, const qzString& text) {
    TreeViewItem change(item, TVIF_TEXT);
    change.pszText = qz::ItemText(text);
    if (!change.Write(m_hWnd))
        return;

    const HWND editBox = qz::SendTo<HWND>(m_hWnd, TVM_GETEDITCONTROL);
    if (editBox && item == m_editedItem)
        ::SetWindowTextA(editBox, text.c_str());
}

qzTreeItemIndirectData* qzTreeCtrl::FindIndirectData(const qzTreeItemId& item) const {
    return qz::AsIndirect(qz::GetTreeItemParameter(m_hWnd, item));
}

/// Moves the item's images and data into new indirect data. Null if there is no such item.
qzTreeItemIndirectData* qzTreeCtrl::MakeIndirectData(const qzTreeItemId& item) {
    auto indirect = std::make_unique<qzTreeItemIndirectData>();
    StoreImage(*indirect, GetItemImage(item, qzTREE_ICON_SELECTED), qzTREE_ICON_SELECTED);
    StoreImage(*indirect, GetItemImage(item, qzTREE_ICON_NORMAL), qzTREE_ICON_NORMAL);
    qzTreeItemData* data = GetItemData(item);
    if (!SetParameter(m_hWnd, item, indirect.get()))
        return nullptr;

    indirect->data.reset(data);
    return indirect.release();
}

int qzTreeCtrl::GetItemImage(const qzTreeItemId& item, qzTreeItemIcon which) const {
    if (const qzTreeItemIndirectData* indirect = FindIndirectData(item))
        return IsIconKind(which) ? indirect->images[which] : -1;

    const bool selected = which == qzTREE_ICON_SELECTED;
    TreeViewItem query(item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE);
    if (!IsNativeIconKind(which) || !query.Read(m_hWnd))
        return -1;
    return selected ? query.iSelectedImage : query.iImage;
}

void qzTreeCtrl::SetItemImage(const qzTreeItemId& item, int image, qzTreeItemIcon which) {
    qzTreeItemIndirectData* indirect = FindIndirectData(item);
    if (!indirect && IsNativeIconKind(which)) {
        const bool selected = which == qzTREE_ICON_SELECTED;
        DoSetItemImages(item, selected ? GetItemImage(item, qzTREE_ICON_NORMAL) : image,
                        selected ? image : GetItemImage(item, qzTREE_ICON_SELECTED));
        return;
    }

    if (!IsIconKind(which) || (!indirect && !(indirect = MakeIndirectData(item))))
        return;
    StoreImage(*indirect, image, which);
    DoSetItemImages(item, I_IMAGECALLBACK, I_IMAGECALLBACK);
    RefreshItem(item);
}

void qzTreeCtrl::DoSetItemImages(const qzTreeItemId& item, int image, int selectedImage) {
    TreeViewItem change(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
    change.iImage = image;
    change.iSelectedImage = selectedImage;
    change.Write(m_hWnd);
}

qzTreeItemData* qzTreeCtrl::GetItemData(const qzTreeItemId& item) const {
    if (qz::IsVirtualRoot(item))
        return m_virtualRoot ? m_virtualRoot->data.get() : nullptr;
    return qz::ApplicationDataOf(qz::GetTreeItemParameter(m_hWnd, item));
}

void qzTreeCtrl::SetItemData(const qzTreeItemId& item, qzTreeItemData* data) {
    if (data)
        data->SetId(item);

    if (qz::IsVirtualRoot(item)) {
        if (m_virtualRoot && m_virtualRoot->data.get() != data)
            m_virtualRoot->data.reset(data);
    } else if (qzTreeItemIndirectData* indirect = FindIndirectData(item)) {
        static_cast<void>(indirect->data.release());
        indirect->data.reset(data);
    } else {
        SetParameter(m_hWnd, item, data);
    }
}

bool qzTreeCtrl::ItemHasChildren(const qzTreeItemId& item) const {
    TreeViewItem query(item, TVIF_CHILDREN);
    return query.Read(m_hWnd) && query.cChildren != 0;
}

void qzTreeCtrl::SetItemHasChildren(const qzTreeItemId& item, bool has) {
    TreeViewItem change(item, TVIF_CHILDREN);
    change.cChildren = has;
    change.Write(m_hWnd);
}

bool qzTreeCtrl::IsBold(const qzTreeItemId& item) const {
    return qz::GetTreeItemState(m_hWnd, item, TVIS_BOLD);
}

void qzTreeCtrl::SetItemBold(const qzTreeItemId& item, bool bold) {
    qz::SetTreeItemState(m_hWnd, item, TVIS_BOLD, bold ? TVIS_BOLD : 0);
}

void qzTreeCtrl::SetItemDropHighlight(const qzTreeItemId& item, bool highlight) {
    qz::SetTreeItemState(m_hWnd, item, TVIS_DROPHILITED, highlight ? TVIS_DROPHILITED : 0);
}

bool qzTreeCtrl::IsItemChecked(const qzTreeItemId& item) const {
    return qz::GetTreeItemState(m_hWnd, item, TVIS_STATEIMAGEMASK) == kChecked;
}

void qzTreeCtrl::SetItemCheck(const qzTreeItemId& item, bool check) {
    qz::SetTreeItemState(m_hWnd, item, TVIS_STATEIMAGEMASK, check ? kChecked : kUnchecked);
}

const qzTreeItemAttr* qzTreeCtrl::FindAttributes(const qzTreeItemId& item) const {
    if (!m_attributes)
        return nullptr;
    const auto found = m_attributes->find(item.GetHandle());
    return found == m_attributes->end() ? nullptr : &found->second;
}

template <typename Value>
void qzTreeCtrl::SetAttribute(const qzTreeItemId& item, void (qzItemAttributes::*set)(const Value&),
                              const Value& value) {
    if (!qz::IsNativeItem(item))
        return;
    if (!m_attributes)
        m_attributes = std::make_unique<AttributeTable>();
    ((*m_attributes)[item.GetHandle()].*set)(value);
    RefreshItem(item);
}

qzColour qzTreeCtrl::GetItemTextColour(const qzTreeItemId& item) const {
    const qzTreeItemAttr* attributes = FindAttributes(item);
    return attributes ? attributes->GetTextColour() : qzNullColour;
}

qzColour qzTreeCtrl::GetItemBackgroundColour(const qzTreeItemId& item) const {
    const qzTreeItemAttr* attributes = FindAttributes(item);
    return attributes ? attributes->GetBackgroundColour() : qzNullColour;
}

qzFont qzTreeCtrl::GetItemFont(const qzTreeItemId& item) const {
    const qzTreeItemAttr* attributes = FindAttributes(item);
    return attributes ? attributes->GetFont() : qzNullFont;
}

void qzTreeCtrl::SetItemTextColour(const qzTreeItemId& item, const qzColour& colour) {
    SetAttribute(item, &qzItemAttributes::SetTextColour, colour);
}

void qzTreeCtrl::SetItemBackgroundColour(const qzTreeItemId& item, const qzColour& colour) {
    SetAttribute(item, &qzItemAttributes::SetBackgroundColour, colour);
}

void qzTreeCtrl::SetItemFont(const qzTreeItemId& item, const qzFont& font) {
    SetAttribute(item, &qzItemAttributes::SetFont, font);
}
