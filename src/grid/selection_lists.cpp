#include "grid/selection_lists.h"

namespace qz {

namespace {

qzInt64 HeightBound(const GridBlock& block) {
    qzInt64 bound = 1;
    while (bound <= qzInt64{block.bottom} - block.top)
        bound *= 2;
    return bound;
}

} // namespace

std::optional<GridBlock> BlockList::Find(Id id) const {
    const auto found = m_blocks.find(id);
    return found != m_blocks.end() ? std::optional(found->second) : std::nullopt;
}

std::vector<BlockList::Id> BlockList::FindTouching(const GridBlock& area) const {
    std::vector<Id> ids;
    for (const auto& [bound, tops] : m_groups) {
        auto it = tops.lower_bound({area.top - bound + 1, 0});
        for (; it != tops.end() && it->first <= area.bottom; ++it) {
            if (!m_blocks.at(it->second).Intersection(area).IsEmpty())
                ids.push_back(it->second);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void BlockList::Insert(Id id, const GridBlock& block) {
    m_blocks.emplace(id, block);
    m_groups[HeightBound(block)].emplace(block.top, id);
}

void BlockList::Remove(Id id) {
    const GridBlock block = m_blocks.at(id);
    m_groups[HeightBound(block)].erase({block.top, id});
    m_blocks.erase(id);
}

void BlockList::Replace(Id id, const GridBlock& block) {
    Remove(id);
    if (!block.IsEmpty())
        Insert(id, block);
}

} // namespace qz
