// The tree control as a window, and the shape of its tree.
#include <qz/controls/tree_ctrl.h>

#include "controls/label_editor.h"
#include "controls/tree_native.h"
#include "windowing/window_watch.h"

#include <qz/controls/drag_image.h>
#include <qz/windowing/system_settings.h>

#include <algorithm>
#include <cstring>
#include <vector>

using qz::GetRelatedTreeItem;
using qz::HandleOf;
using qz::SendTo;

QZ_DYNAMIC_CLASS(qzTreeCtrl, qzControl)

namespace {

constexpr qz::FlagPair kStyles[] = {{qzTR_PLUS_BUTTONS, TVS_HASBUTTONS},
                                    {qzTR_ROOT_LINES, TVS_LINESATROOT},
                                    {qzTR_RENAME_LABELS, TVS_EDITLABELS}};

constexpr qz::FlagPair kHitFlags[] = {{qzTREE_HIT_ABOVE, TVHT_ABOVE},
                                      {qzTREE_HIT_BELOW, TVHT_BELOW},
                                      {qzTREE_HIT_NOWHERE, TVHT_NOWHERE},
                                      {qzTREE_HIT_BUTTON, TVHT_ONITEMBUTTON},
                                      {qzTREE_HIT_ICON, TVHT_ONITEMICON},
                                      {qzTREE_HIT_INDENT, TVHT_ONITEMINDENT},
                                      {qzTREE_HIT_LABEL, TVHT_ONITEMLABEL},
                                      {qzTREE_HIT_RIGHT, TVHT_ONITEMRIGHT},
                                      {qzTREE_HIT_STATE_ICON, TVHT_ONITEMSTATEICON},
                                      {qzTREE_HIT_TO_LEFT, TVHT_TOLEFT},
                                      {qzTREE_HIT_TO_RIGHT, TVHT_TORIGHT}};

DWORD NativeTreeStyle(long style) {
    const bool wholeRow = (style & qzTR_WHOLE_ROW_HIGHLIGHT) && qz::HasControls(qz::kControls471);
    return WS_TABSTOP | TVS_SHOWSELALWAYS | qz::ToNativeFlags(kStyles, style) |
           (style & qzTR_NO_CONNECTING_LINES ? 0 : TVS_HASLINES) |
           (wholeRow ? TVS_FULLROWSELECT : 0);
}

/// Orders by the ranks that stand in the parameter words while the native control sorts.
int CALLBACK CompareRanks(LPARAM first, LPARAM second, LPARAM) {
    return (first > second) - (first < second);
}

/// A stable merge sort, which stays within the items whatever the comparison answers.
template <typename ComesFirst>
void SortItems(std::vector<qzTreeItemId>& items, const ComesFirst& comesFirst) {
    const size_t count = items.size();
    std::vector<qzTreeItemId> merged(count);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            const auto begin = items.begin() + start;
            const auto middle = items.begin() + std::min(start + width, count);
            const auto end = items.begin() + std::min(start + 2 * width, count);
            std::merge(begin, middle, middle, end, merged.begin() + start, comesFirst);
        }
        items.swap(merged);
    }
}

} // namespace

qzTreeCtrl::qzTreeCtrl() = default;

qzTreeCtrl::qzTreeCtrl(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzValidator& validator, const qzString& name) {
    Create(parent, id, pos, size, style, validator, name);
}

qzTreeCtrl::~qzTreeCtrl() {
    m_isBeingDeleted = true;
    m_attributes.reset();
    DropDragImage();
    DeleteTextCtrl();
    DeleteAllItems();
}

bool qzTreeCtrl::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                        long style, const qzValidator& validator, const qzString& name) {
    style = qz::WithDefaultBorder(style, qzSUNKEN_BORDER);
    if (!CreateControl(parent, id, pos, size, style, validator, name) ||
        !MSWCreateControl(WC_TREEVIEWA, MSWGetStyle(style) | NativeTreeStyle(style)))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    SetForegroundColour(parent->GetForegroundColour());
    SetSize(pos.x, pos.y, size.width, size.height);
    return true;
}

bool qzTreeCtrl::SetBackgroundColour(const qzColour& colour) {
    if (!qzControl::SetBackgroundColour(colour))
        return false;
    SendTo(m_hWnd, TVM_SETBKCOLOR, 0, colour.GetPixel());
    return true;
}

bool qzTreeCtrl::SetForegroundColour(const qzColour& colour) {
    if (!qzControl::SetForegroundColour(colour))
        return false;
    SendTo(m_hWnd, TVM_SETTEXTCOLOR, 0, colour.GetPixel());
    return true;
}

unsigned qzTreeCtrl::GetIndent() const {
    return SendTo<unsigned>(m_hWnd, TVM_GETINDENT);
}

void qzTreeCtrl::SetIndent(unsigned pixels) {
    SendTo(m_hWnd, TVM_SETINDENT, pixels);
}

void qzTreeCtrl::SetAnyImageList(qzImageList* list, int which) {
    SendTo(m_hWnd, TVM_SETIMAGELIST, which, HandleOf(list));
}

void qzTreeCtrl::SetImageList(qzImageList* list) {
    SetAnyImageList(list, TVSIL_NORMAL);
    m_imageList.Borrow(list);
}

void qzTreeCtrl::SetStateImageList(qzImageList* list) {
    SetAnyImageList(list, TVSIL_STATE);
    m_stateImageList.Borrow(list);
}

void qzTreeCtrl::AssignImageList(qzImageList* list) {
    SetImageList(list);
    m_imageList.TakeOwnership();
}

void qzTreeCtrl::AssignStateImageList(qzImageList* list) {
    SetStateImageList(list);
    m_stateImageList.TakeOwnership();
}

qzTreeItemId qzTreeCtrl::DoInsertItem(const qzTreeItemId& parent, qzTreeItemId insertAfter,
                                      const qzString& text, int image, int selectedImage,
                                      qzTreeItemData* data) {
    // Below a hidden root, an invalid parent adds the one native top-level item.
    if (!parent && qz::GetTreeItem(m_hWnd, TVGN_ROOT))
        return qzTreeItemId();

    TVINSERTSTRUCTA insertion = {};
    insertion.hParent = HandleOf(parent);
    insertion.hInsertAfter = insertAfter ? HandleOf(insertAfter) : TVI_FIRST;
    TVITEMA& native = insertion.item;
    native.pszText = qz::ItemText(text);
    native.iImage = image;
    native.iSelectedImage = selectedImage == -1 ? image : selectedImage;
    native.lParam = reinterpret_cast<LPARAM>(data);
    native.mask = (text.IsEmpty() ? 0 : TVIF_TEXT) | (image == -1 ? 0 : TVIF_IMAGE) |
                  (native.iSelectedImage == -1 ? 0 : TVIF_SELECTEDIMAGE) | (data ? TVIF_PARAM : 0);

    const qzTreeItemId item(SendTo<void*>(m_hWnd, TVM_INSERTITEMA, 0, &insertion));
    if (data)
        data->SetId(item);
    return item;
}

qzTreeItemId qzTreeCtrl::AddRoot(const qzString& text, int image, int selectedImage,
                                 qzTreeItemData* data) {
    if (!HasFlag(qzTR_HIDDEN_ROOT))
        return DoInsertItem(qzTreeItemId(), qzTreeItemId(), text, image, selectedImage, data);
    if (m_virtualRoot)
        return qzTreeItemId();

    m_virtualRoot = std::make_unique<VirtualRoot>();
    SetItemData(GetRootItem(), data);
    return GetRootItem();
}

qzTreeItemId qzTreeCtrl::PrependItem(const qzTreeItemId& parent, const qzString& text, int image,
                                     int selectedImage, qzTreeItemData* data) {
    return DoInsertItem(parent, qzTreeItemId(TVI_FIRST), text, image, selectedImage, data);
}

qzTreeItemId qzTreeCtrl::AppendItem(const qzTreeItemId& parent, const qzString& text, int image,
                                    int selectedImage, qzTreeItemData* data) {
    return DoInsertItem(parent, qzTreeItemId(TVI_LAST), text, image, selectedImage, data);
}

qzTreeItemId qzTreeCtrl::InsertItem(const qzTreeItemId& parent, const qzTreeItemId& previous,
                                    const qzString& text, int image, int selectedImage,
                                    qzTreeItemData* data) {
    return DoInsertItem(parent, previous, text, image, selectedImage, data);
}

qzTreeItemId qzTreeCtrl::InsertItem(const qzTreeItemId& parent, unsigned index,
                                    const qzString& text, int image, int selectedImage,
                                    qzTreeItemData* data) {
    qzIntPtr cookie = 0;
    qzTreeItemId previous;
    for (qzTreeItemId child = GetFirstChild(parent, cookie); child && index > 0; --index) {
        previous = child;
        child = GetNextChild(parent, cookie);
    }
    return DoInsertItem(parent, previous, text, image, selectedImage, data);
}

qzTreeItemId qzTreeCtrl::InsertItem(const qzTreeItemId& parent, const qzString& text, int image,
                                    int selectedImage, qzIntPtr insertAfter) {
    const qzTreeItemId previous(reinterpret_cast<void*>(insertAfter));
    return DoInsertItem(parent, previous, text, image, selectedImage, nullptr);
}

void qzTreeCtrl::Delete(const qzTreeItemId& item) {
    if (item) {
        m_pendingDeletions.push_back(item.GetHandle());
        RunDeletions();
    }
}

void qzTreeCtrl::DeleteChildren(const qzTreeItemId& item) {
    qz::TraverseTree(*this, item, false, [&](const qzTreeItemId& child) {
        m_pendingDeletions.push_back(child.GetHandle());
    });
    RunDeletions();
}

void qzTreeCtrl::DeleteAllItems() {
    m_virtualRoot.reset();
    if (!m_deleting) {
        m_pendingDeletions.push_back(TVI_ROOT);
        RunDeletions();
        return;
    }
    // The items of now wait for the deletion under way, so that a handler that builds the tree
    // again keeps what it adds.
    for (qzTreeItemId item = qz::GetTreeItem(m_hWnd, TVGN_ROOT); item;
         item = GetRelatedTreeItem(m_hWnd, item, TVGN_NEXT))
        m_pendingDeletions.push_back(item.GetHandle());
}

/// The native control frees items while it walks a subtree, and would walk freed ones if a delete
/// report's handler deleted more. Deletions asked for meanwhile wait until it has finished, and
/// run when the tree's message that caused the reports has been handled.
void qzTreeCtrl::RunDeletions() {
    if (m_deleting)
        return;
    const qz::WindowWatch self(this);
    m_deleting = true;
    while (self && !m_pendingDeletions.empty()) {
        void* const next = m_pendingDeletions.front();
        m_pendingDeletions.erase(m_pendingDeletions.begin());
        SendTo(m_hWnd, TVM_DELETEITEM, 0, next);
    }
    if (self)
        m_deleting = false;
}

/// What waits to be done or reported must not name a freed item.
void qzTreeCtrl::ForgetDeletedItem(void* deleted) {
    auto& pending = m_pendingDeletions;
    pending.erase(std::remove(pending.begin(), pending.end(), deleted), pending.end());
    for (HeldSelectionReport& report : m_heldSelectionReports) {
        if (report.item == deleted)
            report.item = nullptr;
        if (report.old == deleted)
            report.old = nullptr;
    }
}

unsigned qzTreeCtrl::GetCount() const {
    return SendTo<unsigned>(m_hWnd, TVM_GETCOUNT);
}

unsigned qzTreeCtrl::GetChildrenCount(const qzTreeItemId& item, bool recursively) const {
    unsigned count = 0;
    qz::TraverseTree(*this, item, recursively, [&count](const qzTreeItemId&) { ++count; });
    return count;
}

qzTreeItemId qzTreeCtrl::GetRootItem() const {
    return m_virtualRoot ? qzTreeItemId(TVI_ROOT) : qz::GetTreeItem(m_hWnd, TVGN_ROOT);
}

qzTreeItemId qzTreeCtrl::GetItemParent(const qzTreeItemId& item) const {
    const qzTreeItemId parent = GetRelatedTreeItem(m_hWnd, item, TVGN_PARENT);
    const bool underHiddenRoot = !parent && qz::IsNativeItem(item) && HasFlag(qzTR_HIDDEN_ROOT);
    return underHiddenRoot ? qzTreeItemId(TVI_ROOT) : parent;
}

qzTreeItemId qzTreeCtrl::GetFirstChild(const qzTreeItemId& item, qzIntPtr& cookie) const {
    const qzTreeItemId child = qz::IsVirtualRoot(item)
                                   ? qz::GetTreeItem(m_hWnd, TVGN_ROOT)
                                   : GetRelatedTreeItem(m_hWnd, item, TVGN_CHILD);
    cookie = reinterpret_cast<qzIntPtr>(child.GetHandle());
    return child;
}

qzTreeItemId qzTreeCtrl::GetNextChild(const qzTreeItemId&, qzIntPtr& cookie) const {
    const qzTreeItemId child = GetNextSibling(qzTreeItemId(reinterpret_cast<void*>(cookie)));
    cookie = reinterpret_cast<qzIntPtr>(child.GetHandle());
    return child;
}

qzTreeItemId qzTreeCtrl::GetLastChild(const qzTreeItemId& item) const {
    qzTreeItemId last;
    qz::TraverseTree(*this, item, false, [&last](const qzTreeItemId& child) { last = child; });
    return last;
}

qzTreeItemId qzTreeCtrl::GetNextSibling(const qzTreeItemId& item) const {
    return GetRelatedTreeItem(m_hWnd, item, TVGN_NEXT);
}

qzTreeItemId qzTreeCtrl::GetPrevSibling(const qzTreeItemId& item) const {
    return GetRelatedTreeItem(m_hWnd, item, TVGN_PREVIOUS);
}

qzTreeItemId qzTreeCtrl::GetFirstVisibleItem() const {
    return qz::GetTreeItem(m_hWnd, TVGN_FIRSTVISIBLE);
}

qzTreeItemId qzTreeCtrl::GetNextVisible(const qzTreeItemId& item) const {
    return GetRelatedTreeItem(m_hWnd, item, TVGN_NEXTVISIBLE);
}

qzTreeItemId qzTreeCtrl::GetPrevVisible(const qzTreeItemId& item) const {
    return GetRelatedTreeItem(m_hWnd, item, TVGN_PREVIOUSVISIBLE);
}

qzTreeEvent qzTreeCtrl::MakeEvent(qzEventType type, const qzTreeItemId& item) {
    qzTreeEvent event(type, GetId());
    event.SetItem(item);
    return event;
}

bool qzTreeCtrl::IsExpanded(const qzTreeItemId& item) const {
    return qz::GetTreeItemState(m_hWnd, item, TVIS_EXPANDED);
}

void qzTreeCtrl::Expand(const qzTreeItemId& item) {
    ExpandItem(item, TVE_EXPAND);
}

void qzTreeCtrl::Collapse(const qzTreeItemId& item) {
    ExpandItem(item, TVE_COLLAPSE);
}

void qzTreeCtrl::CollapseAndReset(const qzTreeItemId& item) {
    ExpandItem(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
}

void qzTreeCtrl::Toggle(const qzTreeItemId& item) {
    ExpandItem(item, TVE_TOGGLE);
}

void qzTreeCtrl::ExpandItem(const qzTreeItemId& item, int action) {
    if (!qz::IsNativeItem(item))
        return;

    // The native control reports only the first expansion, unless it is made to forget that.
    qz::SetTreeItemState(m_hWnd, item, TVIS_EXPANDEDONCE, 0);
    const qz::WindowWatch self(this);
    const unsigned reports = m_expansionReports;
    // A change that the native control has reported is not reported again.
    if (!SendTo(m_hWnd, TVM_EXPAND, action, HandleOf(item)) || !self ||
        m_expansionReports != reports)
        return;

    qzTreeEvent event = MakeEvent(IsExpanded(item) ? qzEVT_COMMAND_TREE_ITEM_EXPANDED
                                                   : qzEVT_COMMAND_TREE_ITEM_COLLAPSED,
                                  item);
    SendOwnEvent(event);
}

bool qzTreeCtrl::IsVisible(const qzTreeItemId& item) const {
    qzRect rect;
    return GetBoundingRect(item, rect);
}

bool qzTreeCtrl::GetBoundingRect(const qzTreeItemId& item, qzRect& rect, bool textOnly) const {
    // The message takes the item from where it then writes the rectangle.
    union {
        HTREEITEM item;
        RECT edges;
    } exchange = {HandleOf(item)};
    if (!qz::IsNativeItem(item) || !SendTo(m_hWnd, TVM_GETITEMRECT, textOnly, &exchange))
        return false;

    const RECT& edges = exchange.edges;
    rect = qzRect(qzPoint(edges.left, edges.top), qzPoint(edges.right, edges.bottom));
    return true;
}

qzTreeItemId qzTreeCtrl::HitTest(const qzPoint& point, int& flags) const {
    TVHITTESTINFO hit = {{point.x, point.y}, 0, nullptr};
    const qzTreeItemId item(SendTo<void*>(m_hWnd, TVM_HITTEST, 0, &hit));
    flags = qz::FromNativeFlags(kHitFlags, hit.flags);
    return item;
}

qzTreeItemId qzTreeCtrl::HitTest(const qzPoint& point) const {
    int flags = 0;
    return HitTest(point, flags);
}

void qzTreeCtrl::EnsureVisible(const qzTreeItemId& item) {
    if (qz::IsNativeItem(item))
        SendTo(m_hWnd, TVM_ENSUREVISIBLE, 0, HandleOf(item));
}

void qzTreeCtrl::ScrollTo(const qzTreeItemId& item) {
    if (item)
        qz::GiveTreeRole(m_hWnd, item, TVGN_FIRSTVISIBLE);
}

void qzTreeCtrl::RefreshItem(const qzTreeItemId& item) {
    qzRect rect;
    if (GetBoundingRect(item, rect))
        RefreshRect(rect);
}

qzTextCtrl* qzTreeCtrl::EditLabel(const qzTreeItemId& item, qzClassInfo* textClass) {
    // Otherwise the end of an edit that is under way would take the new wrapper with it.
    const qz::WindowWatch self(this);
    if (SendTo(m_hWnd, TVM_GETEDITCONTROL))
        SendTo(m_hWnd, TVM_ENDEDITLABELNOW, FALSE);
    if (!self)
        return nullptr;

    DeleteTextCtrl();
    m_textCtrl = qz::IsNativeItem(item) ? qz::CreateLabelEditor(textClass) : nullptr;
    if (m_textCtrl && !SendTo(m_hWnd, TVM_EDITLABELA, 0, HandleOf(item)) && self)
        DeleteTextCtrl();
    return self ? m_textCtrl : nullptr;
}

void qzTreeCtrl::EndEditLabel(const qzTreeItemId&, bool discardChanges) {
    const qz::WindowWatch self(this);
    SendTo(m_hWnd, TVM_ENDEDITLABELNOW, discardChanges);
    if (self)
        DeleteTextCtrl();
}

void qzTreeCtrl::DeleteTextCtrl() {
    qz::DeleteLabelEditor(m_textCtrl);
}

bool qzTreeCtrl::MSWCommand(QZUINT code, QZWORD id) {
    return qz::SendLabelEditorEvent(*this, code, id);
}

void qzTreeCtrl::SortChildren(const qzTreeItemId& item) {
    if (!item)
        return;

    if (GetClassInfo() == qzClassOf<qzTreeCtrl>()) {
        SendTo(m_hWnd, TVM_SORTCHILDREN, FALSE, HandleOf(item));
        return;
    }

    // The native control hands a comparison only the parameter words, which cannot tell apart
    // the items that have no data. So the order is found first, and each item's parameter word
    // holds its rank while the native control puts the items in that order.
    std::vector<qzTreeItemId> children;
    qz::TraverseTree(*this, item, false,
                     [&children](const qzTreeItemId& child) { children.push_back(child); });
    const qz::WindowWatch self(this);
    SortItems(children, [this](const qzTreeItemId& first, const qzTreeItemId& second) {
        return OnCompareItems(first, second) < 0;
    });
    if (!self || children.size() < 2)
        return;

    std::vector<LPARAM> parameters;
    for (const qzTreeItemId& child : children) {
        qz::TreeViewItem word(child, TVIF_PARAM);
        parameters.push_back(word.Read(m_hWnd) ? word.lParam : 0);
        word.lParam = static_cast<LPARAM>(parameters.size());
        word.Write(m_hWnd);
    }
    const TVSORTCB sorting = {HandleOf(item), CompareRanks, 0};
    m_sortingByRank = true;
    SendTo(m_hWnd, TVM_SORTCHILDRENCB, FALSE, &sorting);
    m_sortingByRank = false;
    for (size_t i = 0; i < children.size(); ++i) {
        qz::TreeViewItem word(children[i], TVIF_PARAM);
        word.lParam = parameters[i];
        word.Write(m_hWnd);
    }
}

int qzTreeCtrl::OnCompareItems(const qzTreeItemId& first, const qzTreeItemId& second) {
    const int order = std::strcmp(GetItemText(first).c_str(), GetItemText(second).c_str());
    return (order > 0) - (order < 0);
}
