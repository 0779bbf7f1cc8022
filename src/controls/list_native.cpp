#include "controls/list_native.h"

namespace qz {

namespace {

LVITEMA ParameterOf(long item) {
    LVITEMA native = {};
    native.mask = LVIF_PARAM;
    native.iItem = item;
    return native;
}

int ColumnFormatToNative(int format) {
    switch (format) {
    case qzLIST_COLUMN_RIGHT: return LVCFMT_RIGHT;
    case qzLIST_COLUMN_CENTRE: return LVCFMT_CENTER;
    default: return LVCFMT_LEFT;
    }
}

} // namespace

qzListItemInternalData* GetListItemRecord(HWND list, long item) {
    LVITEMA native = ParameterOf(item);
    const bool found = item >= 0 && SendTo(list, LVM_GETITEMA, 0, &native);
    return found ? reinterpret_cast<qzListItemInternalData*>(native.lParam) : nullptr;
}

bool SetListItemRecord(HWND list, long item, qzListItemInternalData* record) {
    LVITEMA native = ParameterOf(item);
    native.lParam = reinterpret_cast<LPARAM>(record);
    return item >= 0 && SendTo(list, LVM_SETITEMA, 0, &native);
}

void DeleteListItemRecord(HWND list, long item) {
    if (qzListItemInternalData* record = GetListItemRecord(list, item)) {
        SetListItemRecord(list, item, nullptr);
        delete record;
    }
}

void ListItemStateToNative(long state, long stateMask, LVITEMA& native) {
    native.stateMask = ToNativeFlags(kListStates, stateMask);
    native.state = ToNativeFlags(kListStates, state & stateMask);
}

LVITEMA FillNativeListItem(const qzListCtrl& list, const qzListItem& item) {
    LVITEMA native = {};
    native.iItem = item.GetId();
    native.iSubItem = item.GetColumn();
    native.iImage = item.GetImage();
    if (item.GetMask() & qzLIST_FIELD_STATE) {
        native.mask |= LVIF_STATE;
        ListItemStateToNative(item.GetState(), item.GetStateMask(), native);
    }
    if (item.GetMask() & qzLIST_FIELD_TEXT) {
        native.mask |= LVIF_TEXT;
        native.pszText = list.IsVirtual() ? LPSTR_TEXTCALLBACKA : ItemText(item.GetText());
    }
    if (item.GetMask() & qzLIST_FIELD_IMAGE)
        native.mask |= LVIF_IMAGE;
    return native;
}

void ReadNativeListItem(const LVITEMA& native, qzListItem& item) {
    const bool hasState = native.mask & LVIF_STATE;
    item.SetId(native.iItem);
    item.SetColumn(native.iSubItem);
    item.SetState(hasState ? FromNativeFlags(kListStates, native.state & native.stateMask) : 0);
    item.SetStateMask(hasState ? FromNativeFlags(kListStates, native.stateMask) : 0);
    item.SetMask((hasState ? qzLIST_FIELD_STATE : 0) |
                 (native.mask & LVIF_DI_SETITEM ? qzLIST_FIELD_STORE : 0));

    if (native.mask & LVIF_TEXT)
        item.SetText(native.pszText && native.pszText != LPSTR_TEXTCALLBACKA ? native.pszText : "");
    if (native.mask & LVIF_IMAGE)
        item.SetImage(native.iImage);
    if (native.mask & LVIF_PARAM)
        item.SetData(DataOfListRecord(native.lParam));
}

LVCOLUMNA FillNativeListColumn(const qzListItem& item) {
    LVCOLUMNA native = {};
    if (item.GetMask() & qzLIST_FIELD_TEXT) {
        native.mask |= LVCF_TEXT;
        native.pszText = ItemText(item.GetText());
    }
    if (item.GetMask() & qzLIST_FIELD_FORMAT) {
        native.mask |= LVCF_FMT;
        native.fmt = ColumnFormatToNative(item.GetFormat());
    }
    if (item.GetMask() & qzLIST_FIELD_WIDTH) {
        native.mask |= LVCF_WIDTH;
        native.cx = item.GetWidth();
    }
    if ((item.GetMask() & qzLIST_FIELD_IMAGE) && HasControls(kControls470)) {
        native.mask |= LVCF_FMT | LVCF_IMAGE;
        native.fmt |= LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT;
        native.iImage = item.GetImage();
    }
    return native;
}

int ColumnFormatFromNative(int format) {
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_LEFT: return qzLIST_COLUMN_LEFT;
    case LVCFMT_RIGHT: return qzLIST_COLUMN_RIGHT;
    case LVCFMT_CENTER: return qzLIST_COLUMN_CENTRE;
    default: return -1;
    }
}

} // namespace qz
