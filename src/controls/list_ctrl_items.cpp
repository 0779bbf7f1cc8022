#include <qz/controls/list_ctrl.h>

#include "controls/label_editor.h"
#include "controls/list_native.h"
#include "windowing/window_watch.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include <vector>

using qz::SendTo;

namespace {

constexpr qz::FlagPair kReadableFields[] = {{qzLIST_FIELD_STATE, LVIF_STATE},
                                            {qzLIST_FIELD_TEXT, LVIF_TEXT},
                                            {qzLIST_FIELD_IMAGE, LVIF_IMAGE},
                                            {qzLIST_FIELD_DATA, LVIF_PARAM}};

constexpr qz::FlagPair kSearchedStates[] = {{qzLIST_DROP_TARGET, LVNI_DROPHILITED},
                                            {qzLIST_FOCUSED, LVNI_FOCUSED},
                                            {qzLIST_SELECTED, LVNI_SELECTED},
                                            {qzLIST_CUT, LVNI_CUT}};

constexpr qz::FlagPair kHitFlags[] = {
    {qzLIST_HIT_BELOW, LVHT_BELOW},     {qzLIST_HIT_NOWHERE, LVHT_NOWHERE},
    {qzLIST_HIT_ICON, LVHT_ONITEMICON}, {qzLIST_HIT_LABEL, LVHT_ONITEMLABEL},
    {qzLIST_HIT_TO_LEFT, LVHT_TOLEFT},  {qzLIST_HIT_TO_RIGHT, LVHT_TORIGHT}};

// In the order of the library's enumerations.
constexpr int kParts[] = {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL};
constexpr int kSearches[] = {LVNI_ABOVE, LVNI_ALL, LVNI_BELOW, LVNI_TOLEFT, LVNI_TORIGHT};
constexpr int kDirections[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
constexpr int kArrangements[] = {LVA_DEFAULT, LVA_ALIGNLEFT, LVA_ALIGNTOP, LVA_SNAPTOGRID};

template <int Count>
int Pick(const int (&values)[Count], int index, int fallback) {
    return index >= 0 && index < Count ? values[index] : fallback;
}

qzListItem Describe(long index, long mask = 0) {
    qzListItem item;
    item.SetId(index);
    item.SetMask(mask);
    return item;
}

bool NeedsRecord(const qzListItem& item) {
    return item.HasAttributes() || (item.GetMask() & qzLIST_FIELD_DATA);
}

void StoreInRecord(const qzListItem& item, qzListItemInternalData& record) {
    if (item.GetMask() & qzLIST_FIELD_DATA)
        record.data = item.GetData();
    if (item.HasAttributes())
        record.attributes = *item.GetAttributes();
}

struct Sorting {
    qzListCompareFunction compare;
    qzIntPtr data;
};

int CALLBACK ListSortCompareProc(LPARAM first, LPARAM second, LPARAM block) {
    const Sorting& sorting = *reinterpret_cast<const Sorting*>(block);
    return sorting.compare(qz::DataOfListRecord(first), qz::DataOfListRecord(second), sorting.data);
}

/// The text of an item that filled the buffer of an ordinary reading, which the native control
/// cuts without saying so.
qzString ReadLongItemText(HWND list, long index, int column) {
    std::vector<char> text;
    for (size_t size = 2 * qz::kListTextSize;; size *= 2) {
        text.assign(size + 1, '\0');
        LVITEMA native = {};
        native.iSubItem = column;
        native.pszText = text.data();
        native.cchTextMax = static_cast<int>(size);
        const auto length = SendTo<size_t>(list, LVM_GETITEMTEXTA, index, &native);
        if (length < size - 1 || size >= qz::kLongestListText)
            return qzString(text.data());
    }
}

} // namespace

long qzListCtrl::InsertItem(const qzListItem& item) {
    if (m_nativeDeleting)
        return -1;
    LVITEMA native = qz::FillNativeListItem(*this, item);
    qzListItemInternalData* record = nullptr;
    // A virtual list would accept the item and forget the record.
    if (NeedsRecord(item) && !IsVirtual()) {
        record = new qzListItemInternalData;
        StoreInRecord(item, *record);
        native.mask |= LVIF_PARAM;
        native.lParam = reinterpret_cast<LPARAM>(record);
        m_hasRecords = true;
        m_hasAttributes |= item.HasAttributes();
    }

    const long index = m_hWnd ? SendTo<int>(m_hWnd, LVM_INSERTITEMA, 0, &native) : -1;
    if (index == -1)
        delete record;
    return index;
}

long qzListCtrl::InsertItem(long index, const qzString& label) {
    qzListItem item = Describe(index);
    item.SetText(label);
    return InsertItem(item);
}

long qzListCtrl::InsertItem(long index, int image) {
    qzListItem item = Describe(index);
    item.SetImage(image);
    return InsertItem(item);
}

long qzListCtrl::InsertItem(long index, const qzString& label, int image) {
    qzListItem item = Describe(index);
    item.SetText(label);
    item.SetImage(image);
    return InsertItem(item);
}

bool qzListCtrl::DeleteItem(long item) {
    if (m_nativeDeleting)
        return false;
    const qz::WindowWatch self(this);
    m_nativeDeleting = true;
    const bool deleted = SendTo(m_hWnd, LVM_DELETEITEM, item);
    if (self)
        m_nativeDeleting = false;
    if (!deleted)
        return false;
    if (self)
        CloseStrandedLabelEdit();
    // A virtual list does not repaint the items that move up.
    if (self && IsVirtual())
        RefreshBelow(item - 1);
    return true;
}

void qzListCtrl::RefreshBelow(long item) {
    qzRect above;
    const bool found = item >= 0 && GetItemCount() > 0 && GetItemRect(item, above);
    const int top = found ? above.GetBottom() : 0;
    const qzSize client = GetClientSize();
    RefreshRect(qzRect(0, top, client.width, client.height - top));
}

bool qzListCtrl::DeleteAllItems() {
    if (m_nativeDeleting)
        return false;
    const qz::WindowWatch self(this);
    m_deletingAllItems = true;
    m_nativeDeleting = true;
    FreeAllInternalData();
    const bool deleted = SendTo(m_hWnd, LVM_DELETEALLITEMS);
    if (self)
        m_deletingAllItems = m_nativeDeleting = false;
    if (self && deleted)
        CloseStrandedLabelEdit();
    return deleted;
}

/// Once no item has the index by which the native control knows the item being renamed, it can no
/// longer end the edit: Enter does nothing and the box stays open. The edit is then cancelled, but
/// not while it is ending, when the native control no longer needs the index.
void qzListCtrl::CloseStrandedLabelEdit() {
    const HWND editBox = SendTo<HWND>(m_hWnd, LVM_GETEDITCONTROL);
    if (m_endingLabelEdit || !m_renamedItem || !editBox || !::IsWindow(editBox) ||
        m_nativeEditItem < GetItemCount())
        return;
    m_renamedItem.reset();
    qz::DeleteLabelEditor(m_textCtrl);
    ::DestroyWindow(editBox);
}

void qzListCtrl::FreeAllInternalData() {
    if (!m_hasRecords)
        return;
    for (long item = 0, count = GetItemCount(); item < count; ++item)
        qz::DeleteListItemRecord(m_hWnd, item);
    m_hasRecords = false;
}

bool qzListCtrl::ClearAll() {
    const qz::WindowWatch self(this);
    const bool deleted = DeleteAllItems();
    return self && m_columnCount > 0 ? DeleteAllColumns() : deleted;
}

int qzListCtrl::GetItemCount() const {
    return SendTo<int>(m_hWnd, LVM_GETITEMCOUNT);
}

void qzListCtrl::SetItemCount(long count) {
    SendTo(m_hWnd, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
}

bool qzListCtrl::GetItem(qzListItem& item) const {
    char text[qz::kListTextSize + 1] = "";
    LVITEMA native = {};
    native.mask = qz::ToNativeFlags(kReadableFields, item.GetMask());
    native.iItem = item.GetId();
    native.iSubItem = item.GetColumn();
    native.stateMask =
        qz::ToNativeFlags(qz::kListStates, qzLIST_FOCUSED | qzLIST_SELECTED | item.GetStateMask());
    native.pszText = text;
    native.cchTextMax = qz::kListTextSize;
    if (!SendTo(m_hWnd, LVM_GETITEMA, 0, &native)) {
        qzLogError(qzTranslate("Couldn't retrieve information about list control item %d."),
                   native.iItem);
        return false;
    }

    qz::ReadNativeListItem(native, item);
    if ((native.mask & LVIF_TEXT) && item.GetText().length() >= qz::kListTextSize - 1)
        item.SetText(ReadLongItemText(m_hWnd, item.GetId(), item.GetColumn()));
    return true;
}

bool qzListCtrl::SetItem(const qzListItem& item) {
    const qz::WindowWatch self(this);
    const LVITEMA native = qz::FillNativeListItem(*this, item);
    if (native.mask && !SendTo(m_hWnd, LVM_SETITEMA, 0, &native))
        return false;
    if (!self)
        return true;

    if (NeedsRecord(item)) {
        qzListItemInternalData* record = MakeRecord(item.GetId());
        if (!record)
            return false;
        StoreInRecord(item, *record);
        m_hasAttributes |= item.HasAttributes();
    }
    if (item.HasAttributes() || (item.GetMask() & qzLIST_FIELD_IMAGE))
        RefreshItem(item.GetId());
    return true;
}

qzListItemInternalData* qzListCtrl::FindRecord(long item) const {
    return m_hasRecords ? qz::GetListItemRecord(m_hWnd, item) : nullptr;
}

/// The record that the item has, or a new one. Null if the item cannot have any.
qzListItemInternalData* qzListCtrl::MakeRecord(long item) {
    if (qzListItemInternalData* existing = FindRecord(item))
        return existing;

    auto record = std::make_unique<qzListItemInternalData>();
    if (!qz::SetListItemRecord(m_hWnd, item, record.get()))
        return nullptr;
    m_hasRecords = true;
    return record.release();
}

const qzListItemAttr* qzListCtrl::FindAttributes(long item) const {
    const qzListItemInternalData* record = FindRecord(item);
    return record && record->attributes ? &*record->attributes : nullptr;
}

long qzListCtrl::SetItem(long index, int column, const qzString& label, int image) {
    qzListItem item = Describe(index);
    item.SetColumn(column);
    item.SetText(label);
    if (image >= 0)
        item.SetImage(image);
    return SetItem(item);
}

int qzListCtrl::GetItemState(long index, long stateMask) const {
    qzListItem item = Describe(index);
    item.SetStateMask(stateMask);
    return GetItem(item) ? item.GetState() & stateMask : 0;
}

bool qzListCtrl::SetItemState(long item, long state, long stateMask) {
    const bool movesFocus = IsVirtual() && (state & stateMask & qzLIST_FOCUSED);
    const long unfocused = movesFocus ? GetNextItem(-1, qzLIST_SEARCH_ALL, qzLIST_FOCUSED) : -1;

    const qz::WindowWatch self(this);
    LVITEMA native = {};
    qz::ListItemStateToNative(state, stateMask, native);
    if (!SendTo(m_hWnd, LVM_SETITEMSTATE, item, &native))
        return false;

    // A virtual list does not repaint the item that loses the focus.
    if (self && unfocused != -1 && !GetItemState(unfocused, qzLIST_SELECTED))
        RefreshItem(unfocused);
    return true;
}

bool qzListCtrl::SetItemImage(long index, int image, int) {
    qzListItem item = Describe(index);
    item.SetImage(image);
    return SetItem(item);
}

qzString qzListCtrl::GetItemText(long index) const {
    qzListItem item = Describe(index, qzLIST_FIELD_TEXT);
    GetItem(item);
    return item.GetText();
}

void qzListCtrl::SetItemText(long index, const qzString& text) {
    SetItem(index, 0, text);
}

qzIntPtr qzListCtrl::GetItemData(long index) const {
    qzListItem item = Describe(index, qzLIST_FIELD_DATA);
    GetItem(item);
    return item.GetData();
}

bool qzListCtrl::SetItemData(long index, qzIntPtr data) {
    qzListItem item = Describe(index);
    item.SetData(data);
    return SetItem(item);
}

qzColour qzListCtrl::GetItemTextColour(long item) const {
    const qzListItemAttr* attributes = FindAttributes(item);
    return attributes ? attributes->GetTextColour() : qzNullColour;
}

qzColour qzListCtrl::GetItemBackgroundColour(long item) const {
    const qzListItemAttr* attributes = FindAttributes(item);
    return attributes ? attributes->GetBackgroundColour() : qzNullColour;
}

void qzListCtrl::SetItemTextColour(long item, const qzColour& colour) {
    SetItemColour(item, &qzItemAttributes::SetTextColour, colour);
}

void qzListCtrl::SetItemBackgroundColour(long item, const qzColour& colour) {
    SetItemColour(item, &qzItemAttributes::SetBackgroundColour, colour);
}

void qzListCtrl::SetItemColour(long item, void (qzItemAttributes::*set)(const qzColour&),
                               const qzColour& colour) {
    qzListItemInternalData* record = MakeRecord(item);
    if (!record)
        return;

    qzListItemAttr& attributes =
        record->attributes ? *record->attributes : record->attributes.emplace();
    (attributes.*set)(colour);
    m_hasAttributes = true;
    RefreshItem(item);
}

bool qzListCtrl::GetItemRect(long item, qzRect& rect, int part) const {
    RECT edges = {Pick(kParts, part, LVIR_BOUNDS), 0, 0, 0};
    if (!SendTo(m_hWnd, LVM_GETITEMRECT, item, &edges))
        return false;
    rect = qz::FromRECT(edges);
    return true;
}

bool qzListCtrl::GetItemPosition(long item, qzPoint& pos) const {
    POINT point = {};
    if (!SendTo(m_hWnd, LVM_GETITEMPOSITION, item, &point))
        return false;
    pos = qzPoint(point.x, point.y);
    return true;
}

bool qzListCtrl::SetItemPosition(long item, const qzPoint& pos) {
    return SendTo(m_hWnd, LVM_SETITEMPOSITION, item, MAKELPARAM(pos.x, pos.y));
}

long qzListCtrl::GetTopItem() const {
    return SendTo<int>(m_hWnd, LVM_GETTOPINDEX);
}

int qzListCtrl::GetCountPerPage() const {
    return SendTo<int>(m_hWnd, LVM_GETCOUNTPERPAGE);
}

int qzListCtrl::GetItemSpacing(bool isSmall) const {
    return SendTo<int>(m_hWnd, LVM_GETITEMSPACING, isSmall);
}

bool qzListCtrl::Arrange(int arrangement) {
    return SendTo(m_hWnd, LVM_ARRANGE, Pick(kArrangements, arrangement, LVA_DEFAULT));
}

bool qzListCtrl::EnsureVisible(long item) {
    return SendTo(m_hWnd, LVM_ENSUREVISIBLE, item, FALSE);
}

bool qzListCtrl::ScrollList(int dx, int dy) {
    return SendTo(m_hWnd, LVM_SCROLL, dx, dy);
}

void qzListCtrl::RefreshItem(long item) {
    qzRect rect;
    if (GetItemRect(item, rect))
        RefreshRect(rect);
}

void qzListCtrl::RefreshItems(long first, long last) {
    qzRect top;
    qzRect bottom;
    if (GetItemRect(first, top) && GetItemRect(last, bottom))
        RefreshRect(qzRect(top.x, top.y, top.width, bottom.GetBottom() - top.y));
}

int qzListCtrl::GetSelectedItemCount() const {
    return SendTo<int>(m_hWnd, LVM_GETSELECTEDCOUNT);
}

long qzListCtrl::GetNextItem(long item, int search, int state) const {
    return SendTo<int>(m_hWnd, LVM_GETNEXTITEM, item,
                       Pick(kSearches, search, LVNI_ALL) |
                           qz::ToNativeFlags(kSearchedStates, state));
}

long qzListCtrl::FindItem(long start, const qzString& text, bool partial) const {
    LVFINDINFOA query = {};
    query.flags = LVFI_STRING | (partial ? LVFI_PARTIAL : 0);
    query.psz = text.c_str();
    // The native search leaves out the item that it is given.
    return SendTo<int>(m_hWnd, LVM_FINDITEMA, start == -1 ? -1 : start - 1, &query);
}

long qzListCtrl::FindItem(long start, qzIntPtr data) const {
    for (long item = start + 1, count = GetItemCount(); item < count; ++item) {
        if (GetItemData(item) == data)
            return item;
    }
    return -1;
}

long qzListCtrl::FindItem(long start, const qzPoint& point, int direction) const {
    LVFINDINFOA query = {};
    query.flags = LVFI_NEARESTXY;
    query.pt = {point.x, point.y};
    query.vkDirection = Pick(kDirections, direction, VK_RIGHT);
    return SendTo<int>(m_hWnd, LVM_FINDITEMA, start, &query);
}

long qzListCtrl::HitTest(const qzPoint& point, int& flags) const {
    LVHITTESTINFO hit = {};
    hit.pt = {point.x, point.y};
    const long item = SendTo<int>(m_hWnd, LVM_HITTEST, 0, &hit);
    flags = qz::FromNativeFlags(kHitFlags, hit.flags);

    static_assert(LVHT_ABOVE == LVHT_ONITEMSTATEICON);
    if (hit.flags & LVHT_ABOVE)
        flags |= item == -1 ? qzLIST_HIT_ABOVE : qzLIST_HIT_STATE_ICON;
    return item;
}

bool qzListCtrl::SortItems(qzListCompareFunction compare, qzIntPtr sortData) {
    const Sorting sorting = {compare, sortData};
    // An item being renamed is found again by its record; without one it is lost.
    const qzListItemInternalData* renamed = m_renamedItem ? FindRecord(*m_renamedItem) : nullptr;
    if (!compare || m_nativeDeleting ||
        !SendTo(m_hWnd, LVM_SORTITEMS, &sorting, &ListSortCompareProc))
        return false;
    if (m_renamedItem) {
        LVFINDINFOA query = {};
        query.flags = LVFI_PARAM;
        query.lParam = reinterpret_cast<LPARAM>(renamed);
        m_renamedItem = renamed ? SendTo<int>(m_hWnd, LVM_FINDITEMA, -1, &query) : -1;
    }
    return true;
}
