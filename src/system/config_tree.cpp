// A file decides how deep the tree is, so nothing that reading it causes may recurse.
#include "system/config_tree.h"

#include <qz/system/config.h>

#include "system/config_syntax.h"

#include <algorithm>

using qz::ConfigLine;

// Freeing the groups through their parents would nest one destructor call for each level, so all
// of them are first moved into one flat list. When that list is freed, the groups in it hold only
// null subgroups and have nothing left to take.
qzFileConfigGroup::~qzFileConfigGroup() {
    std::vector<std::unique_ptr<qzFileConfigGroup>> doomed;
    const auto takeSubgroups = [&doomed](qzFileConfigGroup& group) {
        group.m_subgroups.ForEach([&doomed](auto& node) {
            if (node.second)
                doomed.push_back(std::move(node.second));
        });
    };

    takeSubgroups(*this);
    // By index, because takeSubgroups() appends to the list being walked and may reallocate it.
    for (size_t i = 0; i < doomed.size(); ++i)
        takeSubgroups(*doomed[i]);
}

qzString qzFileConfigGroup::GetFullName() const {
    // Joined from the root down: prepending each name would move the rest for every group, which
    // a header of many thousand groups makes seconds.
    std::vector<const qzString*> names;
    for (const qzFileConfigGroup* group = this; group->m_parent; group = group->m_parent)
        names.push_back(&group->m_name);
    qzString path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += qzCONFIG_SEPARATOR + **name;
    return path;
}

std::vector<qzFileConfigGroup*> qzFileConfigGroup::ListSubtree() {
    std::vector<qzFileConfigGroup*> groups = {this};
    // The list is also the queue of groups still to be expanded, which makes the order breadth
    // first: /a and /b both come before /a/x.
    for (size_t i = 0; i < groups.size(); ++i) {
        for (const auto* node : groups[i]->m_subgroups.InOrder())
            groups.push_back(node->second.get());
    }
    return groups;
}

qzFileConfigEntry& qzFileConfigGroup::AddEntry(const qzString& name) {
    qzFileConfigEntry& entry = m_entries.Add(name, {});
    entry.name = name;
    return entry;
}

std::pair<qzFileConfigEntry*, bool> qzFileConfigGroup::FindOrAddEntry(const qzString& name) {
    const auto [entry, added] = m_entries.FindOrAdd(name);
    // The look-up ignores case, so the first spelling stays: a "size" after "Size" finds the same
    // entry, and WriteEntry() still writes "Size".
    if (added)
        entry->name = name;
    return {entry, added};
}

qzFileConfigGroup* qzFileConfigGroup::FindSubgroup(const qzString& name) {
    const auto* const found = m_subgroups.Find(name);
    return found ? found->get() : nullptr;
}

qzFileConfigGroup& qzFileConfigGroup::FindOrAddSubgroup(const qzString& name) {
    const auto [group, added] = m_subgroups.FindOrAdd(name);
    // A new item starts as a null pointer and must be filled at once, since ListSubtree() and
    // others follow it unchecked. The group has no line of its own until AdoptHeader() or
    // EnsureHeader() gives it one.
    if (added)
        *group = std::make_unique<qzFileConfigGroup>(this, name, m_lines);
    return **group;
}

void qzFileConfigGroup::AdoptHeader(ConfigLine line) {
    m_headers.push_back(line);
    // One section for each header, so a group with a repeated header is listed as often.
    if (m_parent)
        m_placesInParent.push_back(m_parent->m_sections.insert(m_parent->m_sections.end(), this));
}

void qzFileConfigGroup::AdoptEntryLine(qzFileConfigEntry& entry, ConfigLine line) {
    entry.lines.push_back(m_entryLines.insert(m_entryLines.end(), line));
}

qzString qzFileConfigGroup::MakeHeader() const {
    return '[' + qz::EscapeConfigName(GetFullName().Mid(1)) + ']';
}

// Asking the parent for its last line can give the parent a header first: in an empty file, a
// header for /a/b puts "[a]" above "[a/b]".
void qzFileConfigGroup::EnsureHeader() {
    if (m_parent && m_headers.empty())
        AdoptHeader(m_lines.LineListInsert(MakeHeader(), m_parent->GetLastGroupLine()));
}

std::optional<ConfigLine> qzFileConfigGroup::GetGroupLine() {
    EnsureHeader();
    // The root may have neither line; LineListInsert() then puts the new text at the head.
    return m_headers.empty() ? m_openingLine : m_headers.back();
}

// No entry stands between this line and the next header, so a new header can follow it without
// capturing any.
std::optional<ConfigLine> qzFileConfigGroup::GetLastEntryLine() {
    return m_entryLines.empty() ? GetGroupLine() : m_entryLines.back();
}

std::optional<ConfigLine> qzFileConfigGroup::GetLastGroupLine() {
    qzFileConfigGroup* last = this;
    while (!last->m_sections.empty())
        last = last->m_sections.back();
    return last->GetLastEntryLine();
}

// Of a repeated entry only the last line is rewritten, as that is the one that counts.
void qzFileConfigGroup::WriteEntry(qzFileConfigEntry& entry, const qzString& valueText) {
    const qzString text = qz::EscapeConfigName(entry.name) + '=' + valueText;
    if (entry.lines.empty())
        AdoptEntryLine(entry, m_lines.LineListInsert(text, GetLastEntryLine()));
    else
        **entry.lines.back() = text;
}

bool qzFileConfigGroup::DeleteEntry(const qzString& name) {
    if (!FindEntry(name))
        return false;
    // The loop keeps the entry taken out alive through its `lines`. The text is removed first,
    // because it is reached through the place erased next.
    for (const auto place : m_entries.Take(name).lines) {
        m_lines.LineListRemove(*place);
        m_entryLines.erase(place);
    }
    return true;
}

bool qzFileConfigGroup::DeleteSubgroupByName(const qzString& name) {
    if (!FindSubgroup(name))
        return false;

    // Owned here until the end, since the loops below still read its lines and places.
    const std::unique_ptr<qzFileConfigGroup> subgroup = m_subgroups.Take(name);
    for (const qzFileConfigGroup* group : subgroup->ListSubtree()) {
        for (const ConfigLine line : group->m_entryLines)
            m_lines.LineListRemove(line);
        for (const ConfigLine line : group->m_headers)
            m_lines.LineListRemove(line);
    }
    // Pointers left here would dangle, and GetLastGroupLine() would follow them.
    for (const auto place : subgroup->m_placesInParent)
        m_sections.erase(place);
    return true;
}

// Not for the root, which has no parent. The new name must not be that of another subgroup, but
// may differ from the old one in case alone, since the old one is taken out before the new one is
// added.
void qzFileConfigGroup::Rename(const qzString& name) {
    m_parent->m_subgroups.Add(name, m_parent->m_subgroups.Take(m_name));
    m_name = name;

    // Headers spell the full path, so those of the whole subtree change: with a renamed to c,
    // "[a/b]" becomes "[c/b]". MakeHeader() reads m_name, which must be set by now.
    EnsureHeader();
    for (const qzFileConfigGroup* group : ListSubtree()) {
        for (const ConfigLine line : group->m_headers)
            *line = group->MakeHeader();
    }
}
