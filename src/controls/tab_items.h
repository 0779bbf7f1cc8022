// The tabs of a native tab control, for qzNotebook and qzTabCtrl.
#pragma once

#include "controls/common_controls.h"

namespace qz {

/// The room for a tab's text when it is read back, its end included; the rest is cut off.
constexpr int kTabTextSize = 256;

inline TCITEMA MakeTabItem(UINT mask) {
    TCITEMA item = {};
    item.mask = mask;
    return item;
}

inline bool InsertTab(HWND tabs, int index, const qzString& text, int image, void* data = nullptr) {
    TCITEMA item =
        MakeTabItem(TCIF_PARAM | (text.IsEmpty() ? 0 : TCIF_TEXT) | (image == -1 ? 0 : TCIF_IMAGE));
    item.pszText = ItemText(text);
    item.iImage = image;
    item.lParam = reinterpret_cast<LPARAM>(data);
    return tabs && SendTo<int>(tabs, TCM_INSERTITEMA, index, &item) != -1;
}

inline qzString GetTabText(HWND tabs, int index) {
    char text[kTabTextSize] = "";
    TCITEMA item = MakeTabItem(TCIF_TEXT);
    item.pszText = text;
    item.cchTextMax = sizeof text;
    const bool found = SendTo(tabs, TCM_GETITEMA, index, &item);
    text[sizeof text - 1] = '\0';
    return found && item.pszText ? qzString(item.pszText) : qzString();
}

inline bool SetTabText(HWND tabs, int index, const qzString& text) {
    TCITEMA item = MakeTabItem(TCIF_TEXT);
    item.pszText = ItemText(text);
    return SendTo(tabs, TCM_SETITEMA, index, &item);
}

inline int GetTabImage(HWND tabs, int index) {
    TCITEMA item = MakeTabItem(TCIF_IMAGE);
    return SendTo(tabs, TCM_GETITEMA, index, &item) ? item.iImage : -1;
}

inline bool SetTabImage(HWND tabs, int index, int image) {
    TCITEMA item = MakeTabItem(TCIF_IMAGE);
    item.iImage = image;
    return SendTo(tabs, TCM_SETITEMA, index, &item);
}

/// Leaves `rect` alone if there is no such tab.
inline bool GetTabRect(HWND tabs, int index, qzRect& rect) {
    RECT edges = {};
    if (!SendTo(tabs, TCM_GETITEMRECT, index, &edges))
        return false;
    rect = FromRECT(edges);
    return true;
}

} // namespace qz
