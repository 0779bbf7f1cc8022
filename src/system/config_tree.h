// A settings file in memory: its groups and entries, each knowing its lines in the user's file.
#pragma once

#include <qz/core/string.h>

#include "core/text_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// The lines that will be written back, without their line ends.
class qzFileConfigLineList {
public:
    using Line = std::list<qzString>::iterator;

    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }

    Line LineListAppend(const qzString& text) { return m_lines.insert(m_lines.end(), text); }
    /// After no line means at the head.
    Line LineListInsert(const qzString& text, std::optional<Line> after) {
        return m_lines.insert(after ? std::next(*after) : m_lines.begin(), text);
    }
    void LineListRemove(Line line) { m_lines.erase(line); }

private:
    std::list<qzString> m_lines;
};

namespace qz {

using ConfigLine = qzFileConfigLineList::Line;

/// Items that stay where they are made, in the order they came: a deque, made at the first item,
/// since an empty deque takes memory of its own and most groups have no subgroups.
template <typename T>
class StableItems {
public:
    size_t size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }

    T& operator[](size_t index) { return (*m_items)[index]; }
    const T& operator[](size_t index) const { return (*m_items)[index]; }
    T& back() { return m_items->back(); }

    void push_back(T&& item) {
        if (!m_items)
            m_items.emplace();
        m_items->push_back(std::move(item));
    }
    void pop_back() { m_items->pop_back(); }

    template <typename Visit>
    void ForEach(const Visit& visit) {
        if (m_items) {
            for (T& item : *m_items)
                visit(item);
        }
    }

private:
    std::optional<std::deque<T>> m_items;
};

/// Items named without regard to case (the letters of the system code page fold, as everywhere in
/// the library), kept in the order they were added and found through a hash of their places, so
/// that reading a file of n of them costs n steps rather than n log n, and the items lie, and are
/// freed, in the order of the file. The sorted list is made only when someone asks for the order,
/// and then kept up to date: an item taken out leaves a gap in it, closed when the gaps are half
/// the list or the whole list is wanted, so that taking out every item, while listing them or
/// after, costs a step each. Adding keeps every item where it is; taking one out moves the last.
template <typename Item>
class NamedItems {
public:
    struct Node {
        qzString first;
        Item second;
        uint32_t hash;
        /// Its place in the sorted list, while there is one, unless names were added before it.
        uint32_t sortedAt = 0;
    };

    NamedItems() = default;
    NamedItems(const NamedItems&) = delete;
    NamedItems& operator=(const NamedItems&) = delete;

    unsigned GetCount() const { return static_cast<unsigned>(m_items.size()); }

    /// Calls `visit` with each item, in no particular order.
    template <typename Visit>
    void ForEach(const Visit& visit) {
        m_items.ForEach(visit);
    }

    /// In the order of the names.
    const std::vector<Node*>& InOrder() {
        Sorted();
        Settle();
        return *m_sorted;
    }

    Item* Find(const qzString& name) {
        if (m_items.empty())
            return nullptr;
        const size_t slot = Seek(name, HashOf(name));
        return m_slots[slot].IsEmpty() ? nullptr : &At(m_slots[slot]).second;
    }

    /// The name must be new.
    Item& Add(const qzString& name, Item item) {
        Item& added = *Place(name).first;
        added = std::move(item);
        return added;
    }

    /// The item of that name, made first if there is none, with whether it was made.
    std::pair<Item*, bool> FindOrAdd(const qzString& name) { return Place(name); }

    /// The name must be known.
    Item Take(const qzString& name) {
        const size_t slot = Seek(name, HashOf(name));
        const unsigned place = m_slots[slot].place - 1;
        Node* const node = &m_items[place];
        Item item = std::move(node->second);
        Node* const last = &m_items.back();
        if (m_sorted) {
            // Both found before the gap is made, which a search by name could not pass; the
            // first again in case finding the last closed the gaps.
            FindSorted(node);
            const size_t lastAt = FindSorted(last);
            const size_t at = FindSorted(node);
            (*m_sorted)[at] = nullptr;
            ++m_gaps;
            if (at < m_listedAt)
                --m_listedBefore;
            if (last != node)
                (*m_sorted)[lastAt] = node;
        }

        // The last item fills the gap, and its slot says so.
        if (last != node) {
            m_slots[FindSlotOf(GetCount() - 1)].place = place + 1;
            *node = std::move(*last);
        }
        m_items.pop_back();
        Vacate(slot);
        if (m_sorted && m_gaps * 2 > m_sorted->size())
            CloseGaps();
        return item;
    }

    /// Gives the name at `index` and advances that. Asked for the names in turn, it goes on from
    /// the last one given, over the gaps that items taken out since have left.
    bool GetNextName(qzString& name, long& index) {
        if (index < 0 || static_cast<size_t>(index) >= GetCount())
            return false;
        const auto wanted = static_cast<size_t>(index);
        const std::vector<Node*>& sorted = Sorted();
        if (m_sortedEnd != sorted.size())
            Settle();
        if (wanted < m_listedBefore)
            CloseGaps();
        if (m_gaps == 0) {
            name = sorted[wanted]->first;
        } else {
            while (!sorted[m_listedAt] || m_listedBefore < wanted)
                m_listedBefore += sorted[m_listedAt++] != nullptr;
            name = sorted[m_listedAt]->first;
        }
        ++index;
        return true;
    }

private:
    /// A place in the table: the item's place from 1 (0 for none), with part of its name's hash,
    /// which settles most comparisons without reaching the item.
    struct Slot {
        uint32_t hash = 0;
        uint32_t place = 0;
        bool IsEmpty() const { return place == 0; }
    };

    static bool Precedes(const Node* a, const Node* b) { return a->first.CmpNoCase(b->first) < 0; }

    /// The sorted list, made if there is none, with any gaps it has.
    const std::vector<Node*>& Sorted() {
        if (!m_sorted) {
            m_sorted.emplace();
            m_sorted->reserve(GetCount());
            ForEach([this](Node& node) { m_sorted->push_back(&node); });
            std::sort(m_sorted->begin(), m_sorted->end(), Precedes);
            m_sortedEnd = m_sorted->size();
            Renumber(0);
        }
        return *m_sorted;
    }

    void Renumber(size_t from) {
        for (size_t i = from; i < m_sorted->size(); ++i)
            (*m_sorted)[i]->sortedAt = static_cast<uint32_t>(i);
    }

    /// Takes the gaps out of the sorted list. Its places are then known again only if it is to
    /// `renumber` them; otherwise FindSorted finds them when it needs them.
    void CloseGaps(bool renumber = true) {
        if (m_gaps != 0) {
            std::vector<Node*>& sorted = *m_sorted;
            const auto added = sorted.begin() + static_cast<std::ptrdiff_t>(m_sortedEnd);
            const auto inOrder = std::remove(sorted.begin(), added, nullptr);
            const auto end = std::move(added, std::remove(added, sorted.end(), nullptr), inOrder);
            m_sortedEnd = static_cast<size_t>(inOrder - sorted.begin());
            sorted.erase(end, sorted.end());
            m_gaps = 0;
            if (renumber)
                Renumber(0);
        }
        m_listedAt = m_listedBefore = 0;
    }

    /// Sorts in the names added since the list was last in order, which wait at its end, so
    /// that adding many names to a listed group costs a sort of them rather than a move of the
    /// list for each. Their places are found when they are looked for.
    void Settle() {
        CloseGaps(false);
        std::vector<Node*>& sorted = *m_sorted;
        const auto added = sorted.begin() + static_cast<std::ptrdiff_t>(m_sortedEnd);
        if (sorted.end() - added <= kFewAdded) {
            // Each by a search and a move, where a merge would compare every name.
            for (auto next = added; next != sorted.end(); ++next)
                std::rotate(std::upper_bound(sorted.begin(), next, *next, Precedes), next,
                            next + 1);
        } else {
            std::sort(added, sorted.end(), Precedes);
            std::inplace_merge(sorted.begin(), added, sorted.end(), Precedes);
        }
        m_sortedEnd = sorted.size();
    }

    /// The place of `node` in the sorted list: the one it knows, unless a name added since moved
    /// it on; then a search by name, unless gaps bar that.
    size_t FindSorted(Node* node) {
        std::vector<Node*>& sorted = *m_sorted;
        if (node->sortedAt < sorted.size() && sorted[node->sortedAt] == node)
            return node->sortedAt;
        if (m_gaps != 0 || m_sortedEnd != sorted.size()) {
            Settle();
            Renumber(0);
            return node->sortedAt;
        }
        const auto found = std::lower_bound(sorted.begin(), sorted.end(), node, Precedes);
        node->sortedAt = static_cast<uint32_t>(found - sorted.begin());
        return node->sortedAt;
    }

    static uint32_t HashOf(const qzString& name) {
        const uint64_t hash = HashNoCase(name.View());
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }

    size_t Mask() const { return m_slots.size() - 1; }
    Node& At(const Slot& slot) { return m_items[slot.place - 1]; }

    /// The slot that holds the name, or the empty one where it would go. The table is never full.
    size_t Seek(const qzString& name, uint32_t hash) {
        if (m_slots.empty()) {
            m_slots.resize(kFirstSlots);
            m_shift = 32 - kFirstSlotBits;
        }
        size_t slot = Spread(hash);
        while (!m_slots[slot].IsEmpty() &&
               !(m_slots[slot].hash == hash &&
                 EqualNoCase(At(m_slots[slot]).first.View(), name.View())))
            slot = (slot + 1) & Mask();
        return slot;
    }

    /// The first slot to try: the top bits of the hash times the golden ratio, which spreads
    /// hashes that differ only in their low bits.
    size_t Spread(uint32_t hash) const {
        return static_cast<uint32_t>(hash * UINT32_C(2654435769)) >> m_shift;
    }

    /// The slot that names the item at `index`.
    size_t FindSlotOf(unsigned index) const {
        size_t slot = Spread(m_items[index].hash);
        while (m_slots[slot].place != index + 1)
            slot = (slot + 1) & Mask();
        return slot;
    }

    /// One look-up, whether or not the name is new: a file of n entries in one group makes n.
    std::pair<Item*, bool> Place(const qzString& name) {
        const uint32_t hash = HashOf(name);
        size_t slot = Seek(name, hash);
        if (!m_slots[slot].IsEmpty())
            return {&At(m_slots[slot]).second, false};

        // At most half full, so that a probe stays short.
        if ((m_items.size() + 1) * 2 > m_slots.size()) {
            Grow();
            slot = Seek(name, hash);
        }
        m_items.push_back({name, Item(), hash});
        m_slots[slot] = {hash, GetCount()};
        Node* const node = &m_items.back();
        if (m_sorted) {
            node->sortedAt = static_cast<uint32_t>(m_sorted->size());
            m_sorted->push_back(node);
        }
        return {&node->second, true};
    }

    void Grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        --m_shift;
        for (const Slot& entry : old) {
            if (entry.IsEmpty())
                continue;
            size_t slot = Spread(entry.hash);
            while (!m_slots[slot].IsEmpty())
                slot = (slot + 1) & Mask();
            m_slots[slot] = entry;
        }
    }

    /// Empties a slot and moves back the ones after it that it would hide from their look-ups.
    void Vacate(size_t slot) {
        for (size_t next = (slot + 1) & Mask(); !m_slots[next].IsEmpty();
             next = (next + 1) & Mask()) {
            const size_t home = Spread(m_slots[next].hash);
            // Whether `home` lies cyclically in (slot, next]: if not, the entry may move to `slot`.
            const bool stays =
                slot <= next ? slot < home && home <= next : slot < home || home <= next;
            if (!stays) {
                m_slots[slot] = m_slots[next];
                slot = next;
            }
        }
        m_slots[slot] = Slot();
    }

    static constexpr std::ptrdiff_t kFewAdded = 16;
    static constexpr int kFirstSlotBits = 3;
    static constexpr size_t kFirstSlots = size_t{1} << kFirstSlotBits;

    StableItems<Node> m_items;
    std::vector<Slot> m_slots;
    int m_shift = 32; // 32 less the bits of a slot's number
    /// Null where an item was taken out.
    std::optional<std::vector<Node*>> m_sorted;
    size_t m_gaps = 0;
    /// The list is in order up to here; what comes after was added since.
    size_t m_sortedEnd = 0;
    // Where the last name was given from while there were gaps: the items before that place in
    // the sorted list, gaps left out.
    size_t m_listedAt = 0;
    size_t m_listedBefore = 0;
};

} // namespace qz

struct qzFileConfigEntry {
    /// As it was first spelt, without the mark of an immutable entry.
    qzString name;
    qzString value;
    bool immutable = false;
    /// Where a file first mentioned it, from 1.
    unsigned lineNumber = 0;
    /// Its places among its group's entry lines; several if the file repeats it, the last counting.
    std::vector<std::list<qz::ConfigLine>::iterator> lines;
};

class qzFileConfigGroup {
public:
    using ArrayEntries = qz::NamedItems<qzFileConfigEntry>;
    using ArrayGroups = qz::NamedItems<std::unique_ptr<qzFileConfigGroup>>;

    /// The root has no parent and no name.
    qzFileConfigGroup(qzFileConfigGroup* parent, const qzString& name, qzFileConfigLineList& lines)
        : m_lines(lines), m_parent(parent), m_name(name) {}
    ~qzFileConfigGroup();

    qzFileConfigGroup* GetParent() const { return m_parent; }
    const qzString& GetName() const { return m_name; }
    /// "/a/b"; empty for the root.
    qzString GetFullName() const;

    ArrayEntries& GetEntries() { return m_entries; }
    ArrayGroups& GetSubgroups() { return m_subgroups; }
    bool IsEmpty() const { return m_entries.GetCount() == 0 && m_subgroups.GetCount() == 0; }

    /// This group and all below it, each before its own subgroups.
    std::vector<qzFileConfigGroup*> ListSubtree();

    qzFileConfigEntry* FindEntry(const qzString& name) { return m_entries.Find(name); }
    qzFileConfigEntry& AddEntry(const qzString& name);
    /// The entry of that name, added if there is none, with whether it was added.
    std::pair<qzFileConfigEntry*, bool> FindOrAddEntry(const qzString& name);
    qzFileConfigGroup* FindSubgroup(const qzString& name);
    qzFileConfigGroup& FindOrAddSubgroup(const qzString& name);

    // While the user's file is read, these say what its latest line is.
    void AdoptHeader(qz::ConfigLine line);
    void AdoptEntryLine(qzFileConfigEntry& entry, qz::ConfigLine line);
    /// For the root: a first line that means nothing stays above whatever is added.
    void AdoptOpeningLine(qz::ConfigLine line) { m_openingLine = line; }

    /// Rewrites the line of an entry, or adds one after the group's other entries.
    void WriteEntry(qzFileConfigEntry& entry, const qzString& valueText);
    /// Gives the group a header if it has none. The root needs none.
    void EnsureHeader();

    // These remove or rewrite every line concerned, repeated ones included.
    bool DeleteEntry(const qzString& name);
    bool DeleteSubgroupByName(const qzString& name);
    void Rename(const qzString& name);

private:
    qzString MakeHeader() const;
    std::optional<qz::ConfigLine> GetGroupLine();
    std::optional<qz::ConfigLine> GetLastEntryLine();
    std::optional<qz::ConfigLine> GetLastGroupLine();

    qzFileConfigLineList& m_lines;
    qzFileConfigGroup* m_parent;
    qzString m_name;
    ArrayEntries m_entries;
    ArrayGroups m_subgroups;

    // All three are in the order of the file.
    std::vector<qz::ConfigLine> m_headers;
    std::list<qz::ConfigLine> m_entryLines;
    /// The subgroups, once for each of their headers.
    std::list<qzFileConfigGroup*> m_sections;
    /// Its places among its parent's sections, so that deleting it need not search them.
    std::vector<std::list<qzFileConfigGroup*>::iterator> m_placesInParent;

    std::optional<qz::ConfigLine> m_openingLine;
};
