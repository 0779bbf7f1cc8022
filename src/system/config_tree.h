// A settings file in memory: its groups and entries, each knowing its lines in the user's file.
#pragma once

#include <qz/core/string.h>

#include "core/text_case.h"

#include <algorithm>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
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

/// Items named without regard to case (the letters of the system code page fold, as everywhere in
/// the library), found through a hash so that reading a file of n of them costs n steps rather
/// than n log n. The sorted list is made only when someone asks for the order, and then kept up to
/// date.
template <typename Item>
class NamedItems {
    struct FoldedHash {
        size_t operator()(const qzString& name) const { return HashNoCase(name.View()); }
    };
    struct SameIgnoringCase {
        bool operator()(const qzString& a, const qzString& b) const {
            return EqualNoCase(a.View(), b.View());
        }
    };
    using Hashed = std::unordered_map<qzString, Item, FoldedHash, SameIgnoringCase>;
    using Node = typename Hashed::value_type;

    static bool Precedes(const Node* a, const Node* b) { return a->first.CmpNoCase(b->first) < 0; }

public:
    unsigned GetCount() const { return static_cast<unsigned>(m_hashed.size()); }

    /// Calls `visit` with each item, in no particular order.
    template <typename Visit>
    void ForEach(const Visit& visit) {
        for (Node& node : m_hashed)
            visit(node);
    }

    /// In the order of the names.
    const std::vector<Node*>& InOrder() {
        if (!m_sorted) {
            m_sorted.emplace();
            m_sorted->reserve(GetCount());
            ForEach([this](Node& node) { m_sorted->push_back(&node); });
            std::sort(m_sorted->begin(), m_sorted->end(), Precedes);
        }
        return *m_sorted;
    }

    Item* Find(const qzString& name) {
        const auto found = m_hashed.find(name);
        return found == m_hashed.end() ? nullptr : &found->second;
    }

    /// The name must be new.
    Item& Add(const qzString& name, Item item) {
        auto [node, added] = Place(name);
        node->second = std::move(item);
        return node->second;
    }

    /// The item of that name, made first if there is none, with whether it was made.
    std::pair<Item*, bool> FindOrAdd(const qzString& name) {
        const auto [node, added] = Place(name);
        return {&node->second, added};
    }

    /// The name must be known.
    Item Take(const qzString& name) {
        const auto found = m_hashed.find(name);
        if (m_sorted)
            m_sorted->erase(std::find(m_sorted->begin(), m_sorted->end(), &*found));
        Item item = std::move(found->second);
        m_hashed.erase(found);
        return item;
    }

    /// Gives the name at `index` and advances that.
    bool GetNextName(qzString& name, long& index) {
        if (index < 0 || static_cast<size_t>(index) >= GetCount())
            return false;
        name = InOrder()[index++]->first;
        return true;
    }

private:
    /// One look-up, whether or not the name is new: a file of n entries in one group makes n.
    std::pair<Node*, bool> Place(const qzString& name) {
        const auto [found, added] = m_hashed.try_emplace(name);
        Node* node = &*found;
        if (added && m_sorted)
            m_sorted->insert(std::upper_bound(m_sorted->begin(), m_sorted->end(), node, Precedes),
                             node);
        return {node, added};
    }

    Hashed m_hashed;
    std::optional<std::vector<Node*>> m_sorted;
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
    std::vector<qzFileConfigGroup*> m_sections;

    std::optional<qz::ConfigLine> m_openingLine;
};
