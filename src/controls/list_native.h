// Between qzListItem and the item structures of the native list view.
#pragma once

#include "controls/common_controls.h"

#include <qz/controls/list_ctrl.h>

/// What the parameter word of a native item points to, if the item has data or attributes.
struct qzListItemInternalData {
    std::optional<qzListItemAttr> attributes;
    qzIntPtr data = 0;
};

namespace qz {

/// Texts are read into a buffer of this size; longer item texts again, into larger ones.
constexpr int kListTextSize = 512;
/// The most of an item's text that is read back.
constexpr size_t kLongestListText = size_t(1) << 20;

constexpr FlagPair kListStates[] = {{qzLIST_DROP_TARGET, LVIS_DROPHILITED},
                                    {qzLIST_FOCUSED, LVIS_FOCUSED},
                                    {qzLIST_SELECTED, LVIS_SELECTED},
                                    {qzLIST_CUT, LVIS_CUT}};

inline qzIntPtr DataOfListRecord(LPARAM record) {
    return record ? reinterpret_cast<qzListItemInternalData*>(record)->data : 0;
}

/// Null if the item has no record, or does not exist.
qzListItemInternalData* GetListItemRecord(HWND list, long item);
/// The item takes ownership on success.
bool SetListItemRecord(HWND list, long item, qzListItemInternalData* record);
void DeleteListItemRecord(HWND list, long item);

void ListItemStateToNative(long state, long stateMask, LVITEMA& native);
/// Leaves out the parameter word. The result points into the text of `item`.
LVITEMA FillNativeListItem(const qzListCtrl& list, const qzListItem& item);
/// Takes over the fields that the mask of `native` names.
void ReadNativeListItem(const LVITEMA& native, qzListItem& item);
/// The result points into the text of `item`.
LVCOLUMNA FillNativeListColumn(const qzListItem& item);
/// -1 for an alignment that has no qzListColumnFormat.
int ColumnFormatFromNative(int format);

} // namespace qz
