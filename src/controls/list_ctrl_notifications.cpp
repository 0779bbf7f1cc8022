#include <qz/controls/list_ctrl.h>

#include "controls/label_editor.h"
#include "controls/list_native.h"
#include "windowing/window_watch.h"

#include <qz/core/conversion.h>

#include <utility>

/// One WM_NOTIFY on its way to becoming an event. The functions that return bool say whether it
/// was processed; the list may be gone by then.
class qzListCtrl::Notification {
public:
    Notification(qzListCtrl& list, int id, LPARAM lParam, LRESULT* result)
        : m_list(list), m_alive(&list), m_id(id), m_lParam(lParam), m_result(result),
          m_event(qzEVT_NULL, list.GetId()) {}

    bool FromList();
    bool FromHeadings();

private:
    template <typename Structure>
    Structure& As() const {
        return *reinterpret_cast<Structure*>(m_lParam);
    }

    bool PassToBase() { return m_list.qzControl::MSWOnNotify(m_id, m_lParam, m_result); }
    bool Send(qzEventType type);
    bool SendForItem(qzEventType type, long item);
    void Describe(long item, long fields, int column = 0);

    bool ColumnResize(qzEventType type);
    bool ColumnRightClick();
    bool BeginDrag(qzEventType type);
    bool BeginLabelEdit();
    bool EndLabelEdit(const qzString* label);
    bool EndLabelEditWide();
    bool EndLabelEditNarrow();
    bool ColumnClick();
    bool DeleteAllItems();
    bool DeleteItem();
    bool InsertItem();
    bool SetInfo();
    bool ItemChanging();
    bool ItemChanged();
    bool KeyDown();
    bool DoubleClick();
    bool RightClick();
    bool CacheHint();

    qzListCtrl& m_list;
    const qz::WindowWatch m_alive;
    const int m_id;
    const LPARAM m_lParam;
    LRESULT* const m_result;
    qzListEvent m_event;
};

namespace {

constexpr long kContents = qzLIST_FIELD_TEXT | qzLIST_FIELD_IMAGE | qzLIST_FIELD_DATA;

int HeadingAt(HWND headings, const qzPoint& point) {
    for (int column = 0; column < qz::SendTo<int>(headings, HDM_GETITEMCOUNT); ++column) {
        RECT rect = {};
        if (qz::SendTo(headings, HDM_GETITEMRECT, column, &rect) &&
            ::PtInRect(&rect, {point.x, point.y}))
            return column;
    }
    return -1;
}

/// A change of an item's text or image, which makes no event: a program that fills a list causes
/// two for each cell it sets.
bool IsQuietChange(const NMHDR& header, bool deletingAllItems) {
    if (deletingAllItems)
        return false;
    if (header.code == LVN_ITEMCHANGING)
        return true;
    return header.code == LVN_ITEMCHANGED &&
           !(reinterpret_cast<const NMLISTVIEW&>(header).uChanged & LVIF_STATE);
}

void SupplyVirtualItem(const qzListCtrl& list, LVITEMA& item) {
    if ((item.mask & LVIF_TEXT) && item.cchTextMax > 0)
        ::lstrcpynA(item.pszText, list.OnGetItemText(item.iItem, item.iSubItem).c_str(),
                    item.cchTextMax);
    if (item.mask & LVIF_IMAGE)
        item.iImage = list.OnGetItemImage(item.iItem);
}

} // namespace

bool qzListCtrl::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
    if (header.hwndFrom != m_hWnd) {
        if (header.hwndFrom == qz::SendTo<HWND>(m_hWnd, LVM_GETHEADER))
            return Notification(*this, id, lParam, result).FromHeadings();
        return qzControl::MSWOnNotify(id, lParam, result);
    }

    // These two come for every cell that is painted, and make no event.
    if (header.code == NM_CUSTOMDRAW) {
        *result = OnCustomDraw(lParam);
        return true;
    }
    if (header.code == LVN_GETDISPINFOA && IsVirtual()) {
        SupplyVirtualItem(*this, reinterpret_cast<NMLVDISPINFOA*>(lParam)->item);
        return true;
    }
    if (IsQuietChange(header, m_deletingAllItems))
        return false;
    return Notification(*this, id, lParam, result).FromList();
}

bool qzListCtrl::Notification::FromHeadings() {
    m_event.SetIndex(-1);
    // The headings may use either character set, whichever their list uses.
    switch (As<NMHDR>().code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW: return ColumnResize(qzEVT_COMMAND_LIST_COL_BEGIN_DRAG);
    case HDN_TRACKA:
    case HDN_TRACKW: return ColumnResize(qzEVT_COMMAND_LIST_COL_DRAGGING);
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW: return ColumnResize(qzEVT_COMMAND_LIST_COL_END_DRAG);
    case NM_RCLICK: return ColumnRightClick();
    case HDN_GETDISPINFOW: return As<NMHDDISPINFOW>().iItem >= m_list.m_columnCount || PassToBase();
    default: return PassToBase();
    }
}

bool qzListCtrl::Notification::FromList() {
    switch (As<NMHDR>().code) {
    case LVN_BEGINDRAG: return BeginDrag(qzEVT_COMMAND_LIST_BEGIN_DRAG);
    case LVN_BEGINRDRAG: return BeginDrag(qzEVT_COMMAND_LIST_BEGIN_RDRAG);
    case LVN_BEGINLABELEDITA:
    case LVN_BEGINLABELEDITW: return BeginLabelEdit();
    case LVN_ENDLABELEDITA: return EndLabelEditNarrow();
    case LVN_ENDLABELEDITW: return EndLabelEditWide();
    case LVN_COLUMNCLICK: return ColumnClick();
    case LVN_DELETEALLITEMS: return DeleteAllItems();
    case LVN_DELETEITEM: return DeleteItem();
    case LVN_INSERTITEM: return InsertItem();
    case LVN_SETDISPINFOA: return SetInfo();
    case LVN_ITEMCHANGING: return ItemChanging();
    case LVN_ITEMCHANGED: return ItemChanged();
    case LVN_KEYDOWN: return KeyDown();
    case NM_DBLCLK: return DoubleClick();
    case NM_RCLICK: return RightClick();
    case LVN_ODCACHEHINT: return CacheHint();
    default: return PassToBase();
    }
}

bool qzListCtrl::Notification::Send(qzEventType type) {
    m_event.SetEventType(type);
    const bool processed = m_list.SendOwnEvent(m_event);
    if (processed)
        *m_result = !m_event.IsAllowed();
    return processed;
}

bool qzListCtrl::Notification::SendForItem(qzEventType type, long item) {
    m_event.SetIndex(item);
    m_event.GetItem().SetId(item);
    if (const qzListItemInternalData* record = m_list.FindRecord(item))
        m_event.GetItem().SetData(record->data);
    return Send(type);
}

void qzListCtrl::Notification::Describe(long item, long fields, int column) {
    qzListItem& description = m_event.GetItem();
    m_event.SetIndex(item);
    description.SetId(item);
    description.SetColumn(column);
    if (item >= 0 && item < m_list.GetItemCount()) {
        description.SetMask(fields);
        m_list.GetItem(description);
    }
}

bool qzListCtrl::Notification::ColumnResize(qzEventType type) {
    const NMHEADERA& heading = As<NMHEADERA>();
    m_event.SetColumn(heading.iItem);
    if (heading.pitem)
        m_event.GetItem().SetWidth(heading.pitem->cxy);
    return Send(type);
}

bool qzListCtrl::Notification::ColumnRightClick() {
    const HWND headings = As<NMHDR>().hwndFrom;
    m_event.SetPoint(qz::GetPointerIn(headings));
    m_event.SetColumn(HeadingAt(headings, m_event.GetPoint()));
    return Send(qzEVT_COMMAND_LIST_COL_RIGHT_CLICK);
}

bool qzListCtrl::Notification::BeginDrag(qzEventType type) {
    const NMLISTVIEW& drag = As<NMLISTVIEW>();
    m_event.SetPoint(qzPoint(drag.ptAction.x, drag.ptAction.y));
    return SendForItem(type, drag.iItem);
}

bool qzListCtrl::Notification::BeginLabelEdit() {
    // Only the indices are taken from the structure, so its character set does not matter.
    const LVITEMA& item = As<NMLVDISPINFOA>().item;
    Describe(item.iItem, kContents, item.iSubItem);
    const bool processed = Send(qzEVT_COMMAND_LIST_BEGIN_LABEL_EDIT);
    // An END_LABEL_EDIT handler that begins the next edit still renames its own item.
    if (m_alive && !m_list.m_endingLabelEdit) {
        m_list.m_renamedItem =
            processed && !m_event.IsAllowed() ? std::nullopt : std::optional<long>(item.iItem);
        m_list.m_nativeEditItem = item.iItem;
    }
    return processed;
}

bool qzListCtrl::Notification::EndLabelEditNarrow() {
    const char* text = As<NMLVDISPINFOA>().item.pszText;
    const qzString label(text ? text : "");
    return EndLabelEdit(text ? &label : nullptr);
}

bool qzListCtrl::Notification::EndLabelEditWide() {
    const wchar_t* text = As<NMLVDISPINFOW>().item.pszText;
    const qzString label(text ? text : L"", qzConvLocal);
    return EndLabelEdit(text ? &label : nullptr);
}

/// Without a label, the user has cancelled. The native control reports, and would store the label
/// at, the index that the item had when the edit began, though items may have been inserted or
/// deleted since.
bool qzListCtrl::Notification::EndLabelEdit(const qzString* label) {
    const long nativeItem = As<NMLVDISPINFOA>().item.iItem;
    const long item = nativeItem == -1 ? -1 : m_list.m_renamedItem.value_or(nativeItem);
    const bool accepted = label && item != -1;
    *m_result = FALSE;
    if (accepted) {
        m_event.GetItem().SetText(*label);
        m_list.m_renamedItem = item;
        m_list.m_endingLabelEdit = true;
        SendForItem(qzEVT_COMMAND_LIST_END_LABEL_EDIT, item);
        if (!m_alive)
            return true;
        m_list.m_endingLabelEdit = false;
        const long now = m_list.m_renamedItem.value_or(-1);
        const bool allowed = m_event.IsAllowed();
        *m_result = allowed && now == nativeItem;
        if (allowed && now != nativeItem && now != -1)
            m_list.SetItemText(now, *label);
    }
    if (m_alive) {
        m_list.m_renamedItem.reset();
        qz::DeleteLabelEditor(m_list.m_textCtrl);
    }
    return accepted;
}

bool qzListCtrl::Notification::ColumnClick() {
    m_event.SetIndex(-1);
    m_event.SetColumn(As<NMLISTVIEW>().iSubItem);
    return Send(qzEVT_COMMAND_LIST_COL_CLICK);
}

bool qzListCtrl::Notification::DeleteAllItems() {
    if (m_list.m_renamedItem)
        m_list.m_renamedItem = -1;
    m_event.SetIndex(-1);
    Send(qzEVT_COMMAND_LIST_DELETE_ALL_ITEMS);
    // The answer turns off the reports of the single items, on which their records would be freed.
    if (m_alive)
        m_list.FreeAllInternalData();
    *m_result = TRUE;
    return true;
}

bool qzListCtrl::Notification::DeleteItem() {
    if (m_list.m_deletingAllItems)
        return false;

    const long item = As<NMLISTVIEW>().iItem;
    m_list.FollowRenamedItem(item, -1);
    if (const qzListItemInternalData* record = m_list.FindRecord(item)) {
        m_event.GetItem().SetData(record->data);
        qz::DeleteListItemRecord(m_list.m_hWnd, item);
    }
    return SendForItem(qzEVT_COMMAND_LIST_DELETE_ITEM, item);
}

bool qzListCtrl::Notification::InsertItem() {
    const long item = As<NMLISTVIEW>().iItem;
    m_list.FollowRenamedItem(item, +1);
    return SendForItem(qzEVT_COMMAND_LIST_INSERT_ITEM, item);
}

bool qzListCtrl::Notification::SetInfo() {
    const LVITEMA& item = As<NMLVDISPINFOA>().item;
    Describe(item.iItem, kContents, item.iSubItem);
    const long fetched = m_event.GetItem().GetMask();
    qz::ReadNativeListItem(item, m_event.GetItem());
    m_event.GetItem().SetMask(m_event.GetItem().GetMask() | fetched);
    return Send(qzEVT_COMMAND_LIST_SET_INFO);
}

// Otherwise the change is a quiet one, passed over before this.
bool qzListCtrl::Notification::ItemChanging() {
    // Taking the records off the items is a change too, and has to go through.
    *m_result = (As<NMLISTVIEW>().uChanged & LVIF_STATE) != 0;
    return true;
}

bool qzListCtrl::Notification::ItemChanged() {
    if (m_list.m_deletingAllItems)
        return true;

    const NMLISTVIEW& change = As<NMLISTVIEW>();
    const bool focused = change.uNewState & ~change.uOldState & LVIS_FOCUSED;
    const bool selectionChanged = (change.uNewState ^ change.uOldState) & LVIS_SELECTED;
    if (!(change.uChanged & LVIF_STATE) || change.iItem == -1 || (!focused && !selectionChanged))
        return false;

    Describe(change.iItem, kContents);
    const bool processed = focused && Send(qzEVT_COMMAND_LIST_ITEM_FOCUSED);
    if (!m_alive || !selectionChanged)
        return processed;
    return Send(change.uNewState & LVIS_SELECTED ? qzEVT_COMMAND_LIST_ITEM_SELECTED
                                                 : qzEVT_COMMAND_LIST_ITEM_DESELECTED);
}

bool qzListCtrl::Notification::KeyDown() {
    const int key = As<NMLVKEYDOWN>().wVKey;
    const long item = m_list.GetNextItem(-1, qzLIST_SEARCH_ALL, qzLIST_SELECTED);
    Describe(item, qzLIST_FIELD_TEXT | qzLIST_FIELD_DATA);
    if (item != -1 && (key == VK_RETURN || key == VK_SPACE) && !qz::GetModifierFlags())
        return Send(qzEVT_COMMAND_LIST_ITEM_ACTIVATED);

    const int code = qzCharCodeMSWToQZ(key);
    m_event.SetKeyCode(code ? code : key);
    return Send(qzEVT_COMMAND_LIST_KEY_DOWN);
}

bool qzListCtrl::Notification::DoubleClick() {
    if (PassToBase() || !m_alive)
        return true;

    const long item = As<NMITEMACTIVATE>().iItem;
    if (item == -1)
        return false;
    Describe(item, qzLIST_FIELD_TEXT | qzLIST_FIELD_DATA);
    return Send(qzEVT_COMMAND_LIST_ITEM_ACTIVATED);
}

bool qzListCtrl::Notification::RightClick() {
    if (PassToBase() || !m_alive)
        return true;

    int flags = 0;
    m_event.SetPoint(qz::GetPointerIn(m_list.m_hWnd));
    const long item = m_list.HitTest(m_event.GetPoint(), flags);
    return (flags & (qzLIST_HIT_ICON | qzLIST_HIT_LABEL | qzLIST_HIT_STATE_ICON)) &&
           SendForItem(qzEVT_COMMAND_LIST_ITEM_RIGHT_CLICK, item);
}

bool qzListCtrl::Notification::CacheHint() {
    const NMLVCACHEHINT& hint = As<NMLVCACHEHINT>();
    if (hint.iFrom >= hint.iTo)
        return false;

    const int last = m_list.GetItemCount() - 1;
    m_event.SetOldIndex(hint.iFrom);
    m_event.SetIndex(hint.iTo < last ? hint.iTo : last);
    return Send(qzEVT_COMMAND_LIST_CACHE_HINT);
}

void qzListCtrl::FollowRenamedItem(long index, int change) {
    if (!m_renamedItem || *m_renamedItem < 0)
        return;
    long& item = *m_renamedItem;
    if (change < 0 && index == item)
        item = -1;
    else if (index < item || (change > 0 && index == item))
        item += change;
}
