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

/// A sizer's items, for a walk during which handlers run. They may delete any item, or the sizer
/// with all of them; the entry of a deleted item is null, and the others keep their places.
class ItemSnapshot {
public:
    explicit ItemSnapshot(const qzSizer& sizer);
    ItemSnapshot(const ItemSnapshot&) = delete;
    ItemSnapshot& operator=(const ItemSnapshot&) = delete;
    ~ItemSnapshot();

    /// For the destructor of an item.
    static void Forget(const qzSizerItem* item);

    qzSizerItem* operator[](size_t index) const { return m_items[index]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<qzSizerItem*> m_items;
    ItemSnapshot* m_outer;
};

} // namespace qz
