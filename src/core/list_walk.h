// Walking a list whose items a callback may add or take out while the walk goes on.
#pragma once

#include <qz/core/list.h>

#include <type_traits>
#include <vector>

namespace qz {

/// Visits the items that are in the list now and have not left it by their turn; those added
/// meanwhile wait for the next walk, unless one takes the place in memory of one that has left.
/// A visit that returns false ends the walk, and so does this.
template <typename T, typename Visit>
bool ForEachRemaining(const qzTypedList<T>& list, Visit visit) {
    for (T* item : std::vector<T*>(list.begin(), list.end())) {
        if (!list.Find(item))
            continue;
        if constexpr (std::is_same_v<decltype(visit(item)), bool>) {
            if (!visit(item))
                return false;
        } else {
            visit(item);
        }
    }
    return true;
}

} // namespace qz
