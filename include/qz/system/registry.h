/// \file
/// One key of the Windows registry.
#pragma once

#include <qz/core/string.h>

/// Names a key and opens it when it is first needed. Failures are logged, except by Exists() and
/// the `Has…` functions. A null or empty value name means the key's default value.
class QZ_API qzRegKey {
public:
    enum StdKey { HKCR, HKCU, HKLM, HKU, HKPD, HKCC, HKDD };
    static const unsigned nStdKeys;

    /// The type codes of the registry; a value may have one that is not listed.
    enum ValueType : int {
        TypeNone = 0,
        TypeString = 1,
        TypeExpandableString = 2,
        TypeNumber = 4,
        TypeBigEndianNumber = 5
    };

    /// "HKEY_CURRENT_USER" and "HKCU"; empty for an index that is no StdKey.
    static const char* GetStdKeyName(unsigned index);
    static const char* GetStdKeyShortName(unsigned index);
    /// Takes the root off a full name. A name without one lies below HKCR.
    static StdKey ExtractKeyName(qzString& name);
    static StdKey GetStdKeyFromHkey(QZHKEY root);

    qzRegKey();
    explicit qzRegKey(const qzString& fullName);
    qzRegKey(StdKey root, const qzString& name);
    qzRegKey(const qzRegKey& parent, const qzString& name);
    qzRegKey(const qzRegKey&) = delete;
    qzRegKey& operator=(const qzRegKey&) = delete;
    ~qzRegKey();

    /// These close the key and make the object name another.
    void SetName(const qzString& fullName);
    void SetName(StdKey root, const qzString& name);
    void SetName(const qzRegKey& parent, const qzString& name);
    /// Takes over an open handle.
    void SetHkey(QZHKEY handle);

    qzString GetName(bool shortPrefix = true) const;
    QZHKEY GetHkey() const { return m_handle; }
    bool IsOpened() const { return m_handle != nullptr; }
    /// The Windows result code of the last registry call.
    long GetLastError() const { return m_lastError; }

    bool Exists() const;
    bool Open();
    /// Opens the key, making it and its parents when they are missing.
    bool Create(bool okIfExists = true);
    bool Close();
    /// The key must be open. Any pointer may be null.
    bool GetKeyInfo(size_t* subkeys, size_t* longestSubkeyName, size_t* values,
                    size_t* longestValueName) const;

    /// False for a value that is not text. Environment references are expanded unless `raw`;
    /// false, too, for an expansion longer than Windows gives whole (32766 characters).
    bool QueryValue(const char* name, qzString& value, bool raw = false) const;
    /// False for a value that is not a 32-bit number.
    bool QueryValue(const char* name, long* value) const;
    /// Empty when it cannot be read.
    qzString QueryDefaultValue() const;
    bool SetValue(const char* name, const qzString& value);
    bool SetValue(const char* name, long value);

    ValueType GetValueType(const char* name) const;
    bool IsNumericValue(const char* name) const;
    bool HasValue(const char* name) const;
    bool HasValues() const;
    bool HasSubKey(const char* name) const;
    bool HasSubkeys() const;

    bool DeleteValue(const char* name);
    /// Values of every type are copied as they are stored; texts are not expanded.
    bool RenameValue(const char* oldName, const char* newName);
    bool CopyValue(const char* name, qzRegKey& destination, const char* newName = nullptr);

    /// `index` keeps the place between calls, and becomes -1 at the end.
    bool GetFirstValue(qzString& name, long& index) const;
    bool GetNextValue(qzString& name, long& index) const;
    bool GetFirstKey(qzString& name, long& index) const;
    bool GetNextKey(qzString& name, long& index) const;

    /// A name without a backslash is that of a sibling; any other is a full name. On failure the
    /// key stays as it was.
    bool Rename(const qzString& newName);
    /// Copies the key and all below it to a new key, which must not lie below this one.
    bool Copy(const qzString& destinationFullName);
    /// The same into a key that exists.
    bool Copy(qzRegKey& destination);

    /// Deletes the key and all below it; true when it does not exist. Refuses the roots, and
    /// their direct children except those of HKCR.
    bool DeleteSelf();
    /// DeleteSelf() of a key below this one. An empty name means this key itself; a name of
    /// backslashes alone names no key, and nothing is deleted.
    bool DeleteKey(const qzString& name);

private:
    // Each records a result code. The last two log a failure, naming the key or the value.
    bool Succeeded(long result) const;
    bool Check(long result, const char* message) const;
    bool CheckValue(long result, const char* message, const char* name) const;

    /// Closes a handle whose named key has been deleted, so that the key is looked up again.
    void ForgetDeletedKey() const;
    QZHKEY GetRootHandle() const;
    qzString GetValueName(const char* name) const;
    bool OpenQuietly() const;
    bool OpenOnDemand() const;
    bool SetData(const char* name, ValueType type, const void* data, unsigned size);

    bool Contains(const qzRegKey& other) const;
    bool CopySubkeys(qzRegKey& destination);
    bool CopyValues(qzRegKey& destination);
    bool CopyToNewKey(qzRegKey& destination);
    bool MayBeDeleted() const;
    bool DeleteTree();

    mutable QZHKEY m_handle = nullptr;
    StdKey m_root = HKCR;
    qzString m_name;
    mutable long m_lastError = 0;
};
