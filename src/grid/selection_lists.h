// The containers of a selection. They remember the order in which their items came, and find an
// item without looking at the others.
#pragma once

#include "grid/grid_direction.h"

#include <set>
#include <vector>

namespace qz {

/// Gives each item the serial number of its arrival.
template <typename Item, typename Less = std::less<Item>>
class ArrivalSet {
public:
    bool IsEmpty() const { return m_serials.empty(); }
    bool Has(const Item& item) const { return m_serials.count(item) != 0; }
    /// These two return whether anything changed.
    bool Add(const Item& item) { return m_serials.emplace(item, m_nextSerial++).second; }
    bool Remove(const Item& item) { return m_serials.erase(item) != 0; }
    void Clear() { m_serials.clear(); }

    /// Removes the items from `first` to `last` for which `matches` holds.
    template <typename Predicate>
    void RemoveBetween(const Item& first, const Item& last, Predicate matches) {
        auto it = m_serials.lower_bound(first);
        while (it != m_serials.end() && !Less()(last, it->first))
            it = matches(it->first) ? m_serials.erase(it) : std::next(it);
    }

    /// Replaces each item by what `change` returns for it, or drops it if that is nothing.
    template <typename Change>
    void Transform(Change change) {
        decltype(m_serials) changed;
        for (const auto& [item, serial] : m_serials) {
            if (const std::optional<Item> result = change(item))
                changed.emplace_hint(changed.end(), *result, serial);
        }
        m_serials.swap(changed);
    }

    std::vector<Item> InOrder() const {
        std::map<qzUint64, Item> bySerial;
        for (const auto& [item, serial] : m_serials)
            bySerial.emplace(serial, item);
        std::vector<Item> items;
        for (const auto& entry : bySerial)
            items.push_back(entry.second);
        return items;
    }

private:
    std::map<Item, qzUint64, Less> m_serials;
    qzUint64 m_nextSerial = 0;
};

struct RowMajorOrder {
    bool operator()(const qzGridCellCoords& a, const qzGridCellCoords& b) const {
        return std::pair(a.GetRow(), a.GetCol()) < std::pair(b.GetRow(), b.GetCol());
    }
};

/// Blocks, indexed by their rows. They are grouped by the power of two above their height, so a
/// search knows for each group how far above a row a block that reaches it can begin.
class BlockList {
public:
    using Id = qzUint64;

    bool IsEmpty() const { return m_blocks.empty(); }
    /// In the order of arrival.
    const std::map<Id, GridBlock>& GetAll() const { return m_blocks; }
    /// Nothing if it has been removed.
    std::optional<GridBlock> Find(Id id) const;
    /// The blocks that share a cell with `area`, in the order of arrival.
    std::vector<Id> FindTouching(const GridBlock& area) const;

    void Add(const GridBlock& block) { Insert(m_nextId++, block); }
    void Remove(Id id);
    /// The block keeps its place in the order. An empty one removes it.
    void Replace(Id id, const GridBlock& block);

private:
    void Insert(Id id, const GridBlock& block);

    std::map<Id, GridBlock> m_blocks;
    /// For each bound on the height, the top rows and ids.
    std::map<qzInt64, std::set<std::pair<qzInt64, Id>>> m_groups;
    Id m_nextId = 0;
};

} // namespace qz
