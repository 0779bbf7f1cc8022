// What the sizers share when they place their items.
#pragma once

#include <qz/windowing/sizer.h>

#include <vector>

namespace qz {

/// What a sizer without items asks for, on each axis.
constexpr int kEmptySizerExtent = 10;

constexpr int kFillingFlags = qzSF_EXPAND | qzSF_SHAPED;

/// How far the alignment flags move an item that leaves `slack` pixels of its space unused.
inline int AlignX(int flags, int slack) {
    if (flags & qzSF_CENTRE_X)
        return slack / 2;
    return (flags & qzSF_RIGHT) ? slack : 0;
}

inline int AlignY(int flags, int slack) {
    if (flags & qzSF_CENTRE_Y)
        return slack / 2;
    return (flags & qzSF_BOTTOM) ? slack : 0;
}

/// The items as they are now. Unlike the list, this survives a window that is destroyed, and so
/// removes its item, while it is being placed.
inline std::vector<qzSizerItem*> ItemsOf(const qzSizer& sizer) {
    std::vector<qzSizerItem*> items;
    items.reserve(sizer.GetChildren().GetCount());
    for (qzSizerItem* item : sizer.GetChildren())
        items.push_back(item);
    return items;
}

} // namespace qz
