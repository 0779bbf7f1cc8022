/// \file
/// Settings in the registry.
#pragma once

#include <qz/system/config.h>
#include <qz/system/registry.h>

/// Keeps settings below `HKCU\Software\vendor\application`. With qzCONFIG_GLOBAL_FILE, the same key
/// below HKLM supplies defaults, and the final word on entries whose name begins with '!'.
/// Numbers and strings are stored as different types, and one cannot be read as the other.
/// Strings read back with environment references expanded, unless SetExpandEnvVars(false).
class QZ_API qzRegConfig : public qzConfigBase {
public:
    /// `localName` and `globalName` replace `vendor\application` in the two key names.
    explicit qzRegConfig(const qzString& appName = qzEmptyString,
                         const qzString& vendorName = qzEmptyString,
                         const qzString& localName = qzEmptyString,
                         const qzString& globalName = qzEmptyString, long style = 0);

    void SetPath(const qzString& path) override;
    const qzString& GetPath() const override { return m_path; }

    /// The names that are only machine-wide come first.
    bool GetFirstGroup(qzString& name, long& index) const override;
    bool GetNextGroup(qzString& name, long& index) const override;
    bool GetFirstEntry(qzString& name, long& index) const override;
    bool GetNextEntry(qzString& name, long& index) const override;
    /// These count the current group only, whatever `recursive` says.
    unsigned GetNumberOfEntries(bool recursive = false) const override;
    unsigned GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const qzString& key) const override;
    bool HasEntry(const qzString& key) const override;
    qzConfigEntryType GetEntryType(const qzString& key) const override;

    bool Flush(bool = false) override { return true; }

    bool RenameEntry(const qzString& oldName, const qzString& newName) override;
    bool RenameGroup(const qzString& oldName, const qzString& newName) override;

    bool DeleteEntry(const qzString& key, bool deleteEmptyGroup = true) override;
    bool DeleteGroup(const qzString& key) override;
    /// Also deletes the machine-wide key when the store uses one.
    bool DeleteAll() override;

protected:
    bool DoReadString(const qzString& key, qzString* value) const override;
    bool DoReadLong(const qzString& key, long* value) const override;
    bool DoWriteString(const qzString& key, const qzString& value) override;
    bool DoWriteLong(const qzString& key, long value) override;

private:
    struct Listing;

    bool HasLocalKey() const { return m_hasKeys && m_local.Exists(); }
    bool LocalHasValue(const qzString& name) const { return m_hasKeys && m_local.HasValue(name); }
    bool GlobalHasValue(const qzString& name) const {
        return m_usesGlobal && m_global.HasValue(name);
    }
    bool GetNext(const Listing& listing, qzString& name, long& index) const;
    unsigned Count(const Listing& listing) const;
    template <typename Output>
    bool ReadValue(const qzString& key, Output& output) const;
    template <typename Value>
    bool WriteValue(const qzString& key, const Value& value);

    qzRegKey m_localRoot;
    qzRegKey m_local;
    qzRegKey m_globalRoot;
    qzRegKey m_global;
    qzString m_path;
    bool m_hasKeys = false;
    bool m_usesGlobal = false;
};
