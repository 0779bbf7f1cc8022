// What the wrappers of the common controls share.
#pragma once

#include "controls/control_support.h"
#include "windowing/controls_version.h"

#include <qz/graphics/image_list.h>

#include <commctrl.h>

namespace qz {

/// A flag of the library and the one of Windows that means the same.
struct FlagPair {
    long library;
    UINT native;
};

template <size_t Count>
UINT ToNativeFlags(const FlagPair (&pairs)[Count], long flags) {
    UINT native = 0;
    for (const FlagPair& pair : pairs)
        native |= flags & pair.library ? pair.native : 0;
    return native;
}

template <size_t Count>
long FromNativeFlags(const FlagPair (&pairs)[Count], UINT native) {
    long flags = 0;
    for (const FlagPair& pair : pairs)
        flags |= native & pair.native ? pair.library : 0;
    return flags;
}

inline LPARAM PackSize(const qzSize& size) {
    return MAKELPARAM(size.width, size.height);
}

/// Where the mouse pointer is in the client area of `hwnd`.
inline qzPoint GetPointerIn(HWND hwnd) {
    POINT point = {};
    ::GetCursorPos(&point);
    ::ScreenToClient(hwnd, &point);
    return qzPoint(point.x, point.y);
}

/// For the item structures, whose text pointers are not const even where they are only read.
inline char* ItemText(const qzString& text) {
    return const_cast<char*>(text.c_str());
}

inline HIMAGELIST HandleOf(const qzImageList* list) {
    return list ? list->GetHIMAGELIST() : nullptr;
}

/// Where a list or tab control stands, given the arguments of its Create().
inline qzRect InitialRect(const qzPoint& pos, const qzSize& size) {
    constexpr qzSize kFallback(100, 30);
    return qzRect(pos.x < 0 ? 0 : pos.x, pos.y < 0 ? 0 : pos.y,
                  size.width > 0 ? size.width : kFallback.width,
                  size.height > 0 ? size.height : kFallback.height);
}

} // namespace qz
