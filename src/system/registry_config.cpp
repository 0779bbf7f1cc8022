#include <qz/system/registry_config.h>

#include <qz/core/log.h>

#include "core/number_text.h"
#include "system/config_support.h"

/// How the groups, or the entries, are found in a key.
struct qzRegConfig::Listing {
    bool (qzRegKey::*getNext)(qzString& name, long& index) const;
    bool (qzRegKey::*has)(const char* name) const;

    static Listing Groups() { return {&qzRegKey::GetNextKey, &qzRegKey::HasSubKey}; }
    static Listing Entries() { return {&qzRegKey::GetNextValue, &qzRegKey::HasValue}; }
};

namespace {

constexpr char kSoftware[] = "Software\\";

/// An index below this is in the machine-wide key; from here on it is in the user's. So the names
/// of the machine-wide key past this many are not listed.
constexpr long kFirstLocalIndex = 0x8000;

/// Empty when the application has no name.
qzString ApplicationKeyPath(const qzString& appName, const qzString& vendorName) {
    const qzString application = qz::AppNameOrDefault(appName);
    const qzString vendor = qz::VendorNameOrDefault(vendorName);
    return vendor.IsEmpty() || application.IsEmpty() ? application : vendor + '\\' + application;
}

/// Unlike in the other stores, "." is an ordinary name, and the root is "/" unless it was reached
/// by climbing.
qzString NormalisePath(const qzString& path) {
    qzArrayString groups;
    for (const qzString& component : qz::PathComponents(path)) {
        if (component == "..")
            qz::ClimbOneGroup(groups, path);
        else
            groups.Add(component);
    }
    const bool plainRoot = groups.IsEmpty() && !path.EndsWith("..");
    return plainRoot ? qzString(qzCONFIG_SEPARATOR) : qz::JoinPath(groups);
}

} // namespace

qzRegConfig::qzRegConfig(const qzString& appName, const qzString& vendorName,
                         const qzString& localName, const qzString& globalName, long style)
    : qzConfigBase(appName, vendorName, localName, globalName, style) {
    const qzString usualPath = ApplicationKeyPath(appName, vendorName);
    const qzString localPath = localName.IsEmpty() ? usualPath : localName;
    const qzString globalPath = globalName.IsEmpty() ? usualPath : globalName;
    const bool wantsGlobal = style & qzCONFIG_GLOBAL_FILE;

    m_hasKeys = !localPath.IsEmpty() && !(wantsGlobal && globalPath.IsEmpty());
    m_usesGlobal = m_hasKeys && wantsGlobal;
    if (m_hasKeys) {
        m_localRoot.SetName(qzRegKey::HKCU, kSoftware + localPath);
        qzRegKey(m_localRoot, qzEmptyString).Create();
        m_local.SetName(m_localRoot, qzEmptyString);
    }
    if (m_usesGlobal) {
        m_globalRoot.SetName(qzRegKey::HKLM, kSoftware + globalPath);
        m_global.SetName(m_globalRoot, qzEmptyString);
    }
}

void qzRegConfig::SetPath(const qzString& path) {
    qzString fullPath = path;
    if (!path.IsEmpty() && path[0] != qzCONFIG_SEPARATOR)
        fullPath.Prepend(m_path.Last() == qzCONFIG_SEPARATOR ? m_path : m_path + "/");

    const qzString newPath = NormalisePath(fullPath);
    if (newPath == m_path)
        return;
    m_path = newPath;

    qzString keyPath = m_path;
    keyPath.Replace("/", "\\");
    m_local.SetName(m_localRoot, keyPath);
    m_global.SetName(m_globalRoot, keyPath);
}

bool qzRegConfig::GetNext(const Listing& listing, qzString& name, long& index) const {
    const bool hasLocal = HasLocalKey();
    if (index >= 0 && index < kFirstLocalIndex) {
        const bool hasGlobal = m_usesGlobal && m_global.Exists();
        // Past the bound the index would be taken for one in the user's key.
        while (hasGlobal && index < kFirstLocalIndex && (m_global.*listing.getNext)(name, index)) {
            if (!hasLocal || !(m_local.*listing.has)(name))
                return true;
        }
        index = kFirstLocalIndex;
    }

    long localIndex = index - kFirstLocalIndex;
    if (!hasLocal || localIndex < 0 || !(m_local.*listing.getNext)(name, localIndex))
        return false;
    ++index;
    return true;
}

unsigned qzRegConfig::Count(const Listing& listing) const {
    unsigned count = 0;
    qzString name;
    for (long index = 0; GetNext(listing, name, index);)
        ++count;
    return count;
}

bool qzRegConfig::GetFirstGroup(qzString& name, long& index) const {
    index = 0;
    return GetNextGroup(name, index);
}

bool qzRegConfig::GetNextGroup(qzString& name, long& index) const {
    return GetNext(Listing::Groups(), name, index);
}

bool qzRegConfig::GetFirstEntry(qzString& name, long& index) const {
    index = 0;
    return GetNextEntry(name, index);
}

bool qzRegConfig::GetNextEntry(qzString& name, long& index) const {
    return GetNext(Listing::Entries(), name, index);
}

unsigned qzRegConfig::GetNumberOfEntries(bool) const {
    return Count(Listing::Entries());
}

unsigned qzRegConfig::GetNumberOfGroups(bool) const {
    return Count(Listing::Groups());
}

bool qzRegConfig::HasGroup(const qzString& key) const {
    const qzConfigPathChanger path(this, key);
    return (m_hasKeys && m_local.HasSubKey(path.GetName())) ||
           (m_usesGlobal && m_global.HasSubKey(path.GetName()));
}

bool qzRegConfig::HasEntry(const qzString& key) const {
    const qzConfigPathChanger path(this, key);
    return LocalHasValue(path.GetName()) || GlobalHasValue(path.GetName());
}

qzConfigEntryType qzRegConfig::GetEntryType(const qzString& key) const {
    const qzConfigPathChanger path(this, key);
    const qzString& name = path.GetName();
    const bool local = LocalHasValue(name);
    if (!local && !GlobalHasValue(name))
        return ENTRY_NONE;
    return (local ? m_local : m_global).IsNumericValue(name) ? ENTRY_INTEGER : ENTRY_STRING;
}

template <typename Output>
bool qzRegConfig::ReadValue(const qzString& key, Output& output) const {
    const qzConfigPathChanger path(this, key);
    const qzString name = path.GetName();
    const auto readGlobal = [&] {
        return GlobalHasValue(name) && m_global.QueryValue(name, output);
    };

    const bool immutable = name[0] == qzCONFIG_IMMUTABLE_MARK;
    if (immutable && readGlobal()) {
        if (LocalHasValue(name))
            qzLogWarning("User value for immutable key '%s' ignored.", name.c_str());
        return true;
    }
    return (LocalHasValue(name) && m_local.QueryValue(name, output)) ||
           (!immutable && readGlobal());
}

// Programs store numbers in the registry as numbers or as text: each is read as the other too,
// as the stores of files give a number's text and read a number from text.
bool qzRegConfig::DoReadString(const qzString& key, qzString* value) const {
    long number = 0;
    long* const target = &number;
    if (GetEntryType(key) != ENTRY_INTEGER || !ReadValue(key, target))
        return ReadValue(key, *value);
    *value = qz::IntegerText(number);
    return true;
}

bool qzRegConfig::DoReadLong(const qzString& key, long* value) const {
    if (GetEntryType(key) != ENTRY_STRING)
        return ReadValue(key, value);
    qzString text;
    long number = 0;
    if (!ReadValue(key, text) || !text.Strip(qzString::both).ToLong(&number))
        return false;
    *value = number;
    return true;
}

template <typename Value>
bool qzRegConfig::WriteValue(const qzString& key, const Value& value) {
    const qzConfigPathChanger path(this, key);
    const qzString& name = path.GetName();
    if (name[0] == qzCONFIG_IMMUTABLE_MARK) {
        qzLogError("Can't change immutable entry '%s'.", name.c_str());
        return false;
    }
    return m_hasKeys && m_local.Create() && m_local.SetValue(name, value);
}

bool qzRegConfig::DoWriteString(const qzString& key, const qzString& value) {
    return WriteValue(key, value);
}

bool qzRegConfig::DoWriteLong(const qzString& key, long value) {
    return WriteValue(key, value);
}

bool qzRegConfig::RenameEntry(const qzString& oldName, const qzString& newName) {
    // The value would keep the separator in its name, where no path could reach it.
    if (newName.Find(qzCONFIG_SEPARATOR) != qzNOT_FOUND)
        return false;
    return HasEntry(oldName) && !HasEntry(newName) && m_local.RenameValue(oldName, newName);
}

bool qzRegConfig::RenameGroup(const qzString& oldName, const qzString& newName) {
    // The key would take a backslash for the sign of a full name, and no name for its own.
    if (oldName.IsEmpty() || !qz::IsPlainGroupName(newName) || newName.Contains("\\"))
        return false;
    return HasGroup(oldName) && !HasGroup(newName) && qzRegKey(m_local, oldName).Rename(newName);
}

bool qzRegConfig::DeleteEntry(const qzString& key, bool deleteEmptyGroup) {
    const qzConfigPathChanger path(this, key);
    if (!HasLocalKey())
        return m_hasKeys;
    if (!m_local.DeleteValue(path.GetName()))
        return false;

    const bool atRoot = m_path.IsEmpty() || m_path == "/";
    if (!deleteEmptyGroup || atRoot || m_local.HasValues() || m_local.HasSubkeys())
        return true;
    return m_local.DeleteSelf();
}

bool qzRegConfig::DeleteGroup(const qzString& key) {
    const qzConfigPathChanger path(this, key);
    if (!HasLocalKey())
        return m_hasKeys;

    // With an empty name it is the open key itself that goes.
    const bool deleted = m_local.DeleteKey(path.GetName());
    m_local.Close();
    return deleted;
}

bool qzRegConfig::DeleteAll() {
    m_local.Close();
    m_global.Close();
    return m_hasKeys && m_localRoot.DeleteSelf() && (!m_usesGlobal || m_globalRoot.DeleteSelf());
}
