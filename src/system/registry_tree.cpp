// Copying, renaming and deleting values and whole keys.
#include <qz/system/registry.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr long kEndOfListing = -1;

/// The name as the registry takes it: lower case, with one backslash after each level.
qzString CanonicalName(const qzString& name) {
    qzString canonical;
    for (const char ch : name + '\\') {
        if (ch != '\\' || (!canonical.IsEmpty() && canonical.Last() != '\\'))
            canonical += ch;
    }
    return canonical.MakeLower();
}

/// A value as it is stored, its bytes unread. Another process may lengthen it at any time.
struct RawValue {
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::unique_ptr<BYTE[]> data;

    LONG Read(HKEY key, const char* name) {
        LONG result = ::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        while (result == ERROR_SUCCESS) {
            data.reset(new (std::nothrow) BYTE[size + 1]);
            if (!data)
                return ERROR_OUTOFMEMORY;
            DWORD room = size;
            result = ::RegQueryValueExA(key, name, nullptr, &type, data.get(), &room);
            if (result != ERROR_MORE_DATA) {
                size = room;
                return result;
            }
            result = ::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        }
        return result;
    }
};

} // namespace

bool qzRegKey::CopyValue(const char* name, qzRegKey& destination, const char* newName) {
    if (!newName)
        newName = name;

    const ValueType type = GetValueType(name);
    if (type == TypeString) {
        qzString text;
        return QueryValue(name, text, true) && destination.SetValue(newName, text);
    }
    if (type == TypeNumber) {
        long number;
        return QueryValue(name, &number) && destination.SetValue(newName, number);
    }
    // Texts with environment references, lists of texts and binary data are copied as they are
    // stored, so that a key holding them can still be copied or renamed.
    RawValue value;
    if (type == TypeNone ||
        !CheckValue(value.Read(m_handle, name), qzTranslate("Can't read value of '%s'"), name))
        return false;
    return destination.SetData(newName, ValueType(value.type), value.data.get(), value.size);
}

bool qzRegKey::RenameValue(const char* oldName, const char* newName) {
    const qzString from = oldName;
    const qzString to = newName;
    if (HasValue(to))
        qzLogError(qzTranslate("Registry value '%s' already exists."), to.c_str());
    else if (CopyValue(from, *this, to) && DeleteValue(from))
        return true;

    qzLogError(qzTranslate("Failed to rename registry value '%s' to '%s'."), from.c_str(),
               to.c_str());
    return false;
}

/// Whether `other` is this key or lies below it.
bool qzRegKey::Contains(const qzRegKey& other) const {
    return other.m_root == m_root && CanonicalName(other.m_name).StartsWith(CanonicalName(m_name));
}

bool qzRegKey::CopySubkeys(qzRegKey& destination) {
    qzString name;
    long index;
    for (bool more = GetFirstKey(name, index); more; more = GetNextKey(name, index)) {
        if (!qzRegKey(*this, name).Copy(destination.GetName() + '\\' + name))
            return false;
    }
    return index == kEndOfListing;
}

bool qzRegKey::CopyValues(qzRegKey& destination) {
    qzString name;
    long index;
    for (bool more = GetFirstValue(name, index); more; more = GetNextValue(name, index)) {
        if (!CopyValue(name, destination)) {
            qzLogSysError(m_lastError, qzTranslate("Failed to copy registry value '%s'"),
                          name.c_str());
            return false;
        }
    }
    return index == kEndOfListing;
}

bool qzRegKey::Copy(qzRegKey& destination) {
    if (!Contains(destination) && CopySubkeys(destination) && CopyValues(destination))
        return true;
    qzLogError(qzTranslate("Failed to copy the contents of registry key '%s' to '%s'."),
               GetName().c_str(), destination.GetName().c_str());
    return false;
}

bool qzRegKey::Copy(const qzString& destinationFullName) {
    qzRegKey destination(destinationFullName);
    return CopyToNewKey(destination);
}

/// Leaves nothing of a copy that failed.
bool qzRegKey::CopyToNewKey(qzRegKey& destination) {
    if (Contains(destination) || !destination.Create(false))
        return false;
    if (Copy(destination))
        return true;
    destination.DeleteTree();
    return false;
}

bool qzRegKey::Rename(const qzString& newName) {
    if (m_name.IsEmpty())
        return false;
    if (!Exists()) {
        qzLogError(qzTranslate("Registry key '%s' does not exist, cannot rename it."),
                   GetName().c_str());
        return false;
    }

    qzRegKey destination(newName);
    if (!newName.Contains("\\"))
        destination.SetName(qzRegKey(m_root, m_name.BeforeLast('\\')), newName);

    // When the source is only partly deleted, the copy is the one whole version and has to stay.
    if (destination.Exists()) {
        qzLogError(qzTranslate("Registry key '%s' already exists."), destination.GetName().c_str());
    } else if (MayBeDeleted() && CopyToNewKey(destination) && DeleteTree()) {
        SetName(destination.m_root, destination.m_name);
        return true;
    }
    qzLogError(qzTranslate("Failed to rename the registry key '%s' to '%s'."), GetName().c_str(),
               destination.GetName().c_str());
    return false;
}

bool qzRegKey::MayBeDeleted() const {
    const int depth = CanonicalName(m_name).Freq('\\');
    if (depth > (m_root == HKCR ? 0 : 1))
        return true;
    qzLogError(qzTranslate("Registry key '%s' is needed for normal system operation,\n"
                           "deleting it will leave your system in unusable state:\n"
                           "operation aborted."),
               GetName().c_str());
    return false;
}

bool qzRegKey::DeleteTree() {
    // Deleting a subkey renumbers the others.
    std::vector<qzString> subkeys;
    qzString name;
    long index;
    for (bool more = GetFirstKey(name, index); more; more = GetNextKey(name, index))
        subkeys.push_back(name);

    for (const qzString& subkey : subkeys) {
        if (!qzRegKey(*this, subkey).DeleteSelf())
            return false;
    }
    Close();
    return Check(::RegDeleteKeyA(GetRootHandle(), m_name), qzTranslate("Can't delete key '%s'"));
}

bool qzRegKey::DeleteSelf() {
    if (!OpenQuietly()) {
        return m_lastError == ERROR_FILE_NOT_FOUND ||
               Check(m_lastError, qzTranslate("Can't delete key '%s'"));
    }
    return MayBeDeleted() && DeleteTree();
}

bool qzRegKey::DeleteKey(const qzString& name) {
    qzRegKey subkey(*this, name);
    // Backslashes alone would name this key itself, which no program finds below it.
    if (!name.IsEmpty() && CanonicalName(subkey.m_name) == CanonicalName(m_name))
        return false;
    return Open() && subkey.DeleteSelf();
}
