// Finding and changing the settings of a qzFileConfig.
#include <qz/system/file_config.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/number_text.h"
#include "system/config_support.h"
#include "system/config_syntax.h"
#include "system/config_tree.h"

#include <cstring>

namespace {

std::vector<qzFileConfigGroup*> GroupsToCount(qzFileConfigGroup* group, bool recursive) {
    return recursive ? group->ListSubtree() : std::vector{group};
}

} // namespace

void qzFileConfig::SetPath(const qzString& path) {
    qzArrayString groups;
    qz::SplitPathFrom(m_path, path, groups);
    m_current = m_root.get();
    for (const qzString& name : groups)
        m_current = &m_current->FindOrAddSubgroup(name);
    m_path = qz::JoinPath(groups);
}

bool qzFileConfig::GetFirstGroup(qzString& name, long& index) const {
    index = 0;
    return GetNextGroup(name, index);
}

bool qzFileConfig::GetNextGroup(qzString& name, long& index) const {
    return m_current->GetSubgroups().GetNextName(name, index);
}

bool qzFileConfig::GetFirstEntry(qzString& name, long& index) const {
    index = 0;
    return GetNextEntry(name, index);
}

bool qzFileConfig::GetNextEntry(qzString& name, long& index) const {
    return m_current->GetEntries().GetNextName(name, index);
}

unsigned qzFileConfig::GetNumberOfEntries(bool recursive) const {
    unsigned count = 0;
    for (qzFileConfigGroup* group : GroupsToCount(m_current, recursive))
        count += group->GetEntries().GetCount();
    return count;
}

unsigned qzFileConfig::GetNumberOfGroups(bool recursive) const {
    unsigned count = 0;
    for (qzFileConfigGroup* group : GroupsToCount(m_current, recursive))
        count += group->GetSubgroups().GetCount();
    return count;
}

bool qzFileConfig::HasGroup(const qzString& key) const {
    const qzConfigPathChanger path(this, key);
    return m_current->FindSubgroup(path.GetName()) != nullptr;
}

bool qzFileConfig::HasEntry(const qzString& key) const {
    const qzConfigPathChanger path(this, key);
    return m_current->FindEntry(path.GetName()) != nullptr;
}

bool qzFileConfig::DoReadString(const qzString& key, qzString* value) const {
    const qzConfigPathChanger path(this, key);
    const qzFileConfigEntry* const entry = m_current->FindEntry(path.GetName());
    if (entry)
        *value = entry->value;
    return entry != nullptr;
}

bool qzFileConfig::DoReadLong(const qzString& key, long* value) const {
    qzString text;
    long number;
    if (!Read(key, &text) || !text.ToLong(&number))
        return false;
    *value = number;
    return true;
}

/// Whether such an entry of the current group would be read back as it was written.
bool qzFileConfig::CanStore(const qzString& name, const qzString& value) const {
    if (name[0] == qzCONFIG_IMMUTABLE_MARK) {
        qzLogError(qzTranslate("Config entry name cannot start with '%c'."),
                   qzCONFIG_IMMUTABLE_MARK);
        return false;
    }
    // Unescaped, a value is read from the first character after the blanks that follow '='.
    const bool raw = GetStyle() & qzCONFIG_NO_ESCAPING;
    const bool losesItsStart = !value.IsEmpty() && std::strchr(qz::kConfigSpace, value[0]);
    return !qz::HasLineBreak(m_path) && !qz::HasLineBreak(name) &&
           !(raw && (qz::HasLineBreak(value) || losesItsStart));
}

void qzFileConfig::Store(qzFileConfigEntry& entry, const qzString& value) {
    entry.value = value;
    m_current->WriteEntry(entry,
                          GetStyle() & qzCONFIG_NO_ESCAPING ? value : qz::EscapeConfigValue(value));
    m_changed = true;
}

bool qzFileConfig::DoWriteString(const qzString& key, const qzString& value) {
    if (qz::HasLineBreak(key))
        return false;
    const qzConfigPathChanger path(this, key);
    const qzString& name = path.GetName();
    if (!CanStore(name, value))
        return false;

    if (name.IsEmpty()) {
        m_current->EnsureHeader();
        m_changed = true;
        return true;
    }

    qzFileConfigEntry* const entry = m_current->FindEntry(name);
    if (entry && entry->immutable) {
        qzLogWarning(qzTranslate("attempt to change immutable key '%s' ignored."),
                     entry->name.c_str());
        return false;
    }
    if (!entry || entry->value != value)
        Store(entry ? *entry : m_current->AddEntry(name), value);
    return true;
}

bool qzFileConfig::DoWriteLong(const qzString& key, long value) {
    return DoWriteString(key, qz::IntegerText(value));
}

bool qzFileConfig::RenameEntry(const qzString& oldName, const qzString& newName) {
    const qzFileConfigEntry* const entry = m_current->FindEntry(oldName);
    // A name with a separator could not be read back: it would be taken for a path.
    if (!entry || newName.IsEmpty() || newName.Find(qzCONFIG_SEPARATOR) != qzNOT_FOUND ||
        m_current->FindEntry(newName) || !CanStore(newName, entry->value))
        return false;

    const qzString value = entry->value;
    m_current->DeleteEntry(oldName);
    Store(m_current->AddEntry(newName), value);
    return true;
}

bool qzFileConfig::RenameGroup(const qzString& oldName, const qzString& newName) {
    qzFileConfigGroup* const group = m_current->FindSubgroup(oldName);
    if (!group || m_current->FindSubgroup(newName) || !qz::IsPlainGroupName(newName) ||
        qz::HasLineBreak(m_path + newName))
        return false;

    group->Rename(newName);
    m_changed = true;
    return true;
}

bool qzFileConfig::DeleteEntry(const qzString& key, bool deleteEmptyGroup) {
    const qzString originalPath = m_path;
    const qzConfigPathChanger path(this, key);
    if (!m_current->DeleteEntry(path.GetName()))
        return false;
    m_changed = true;

    if (deleteEmptyGroup && m_current->IsEmpty() && m_current->GetParent()) {
        m_current->GetParent()->DeleteSubgroupByName(qzString(m_current->GetName()));
        qzFileConfig::SetPath(originalPath);
    }
    return true;
}

bool qzFileConfig::DeleteGroup(const qzString& key) {
    const qzConfigPathChanger path(this, key);
    const bool deleted = m_current->DeleteSubgroupByName(path.GetName());
    m_changed |= deleted;
    return deleted;
}
