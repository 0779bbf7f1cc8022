/// \file
/// Settings kept through the private-profile functions of Windows.
#pragma once

#include <qz/system/config.h>

/// The first group of a path is the section ("_" at the root); deeper groups become a prefix of
/// the key, joined with '_'. Strings that the file lacks are looked for in WIN.INI, and an empty
/// value reads as missing. This store cannot list, count, test or rename anything.
/// Strings read back with environment references expanded, unless SetExpandEnvVars(false).
class QZ_API qzIniConfig : public qzConfigBase {
public:
    /// The longest value, key or group name, in bytes, that is written or looked for: Windows
    /// cannot take a longer one whole.
    static constexpr unsigned kLongestText = 32766;

    /// The file is `localName`, or is named after the application. Without a path it lies in the
    /// Windows directory.
    explicit qzIniConfig(const qzString& appName = qzEmptyString,
                         const qzString& vendorName = qzEmptyString,
                         const qzString& localName = qzEmptyString,
                         const qzString& globalName = qzEmptyString,
                         long style = qzCONFIG_LOCAL_FILE);

    void SetPath(const qzString& path) override;
    /// A '_' in the name of a deeper group comes back as '/'.
    const qzString& GetPath() const override { return m_path; }

    bool GetFirstGroup(qzString&, long&) const override { return false; }
    bool GetNextGroup(qzString&, long&) const override { return false; }
    bool GetFirstEntry(qzString&, long&) const override { return false; }
    bool GetNextEntry(qzString&, long&) const override { return false; }
    /// All bits set: the number is not available.
    unsigned GetNumberOfEntries(bool = false) const override { return ~0u; }
    unsigned GetNumberOfGroups(bool = false) const override { return ~0u; }

    bool HasGroup(const qzString&) const override { return false; }
    bool HasEntry(const qzString&) const override { return false; }

    /// Whether the current section has no key, either in the file or in WIN.INI.
    bool IsEmpty() const;

    bool Flush(bool currentOnly = false) override;

    bool RenameEntry(const qzString&, const qzString&) override { return false; }
    bool RenameGroup(const qzString&, const qzString&) override { return false; }

    bool DeleteEntry(const qzString& key, bool deleteEmptyGroup = true) override;
    /// Only a group directly below the root can be deleted.
    bool DeleteGroup(const qzString& key) override;
    /// Deletes the file; WIN.INI, which this store only reads, keeps its settings.
    bool DeleteAll() override;

    /// What an entry of the current group is called in the file, and in WIN.INI.
    qzString GetPrivateKeyName(const qzString& name) const;
    qzString GetKeyName(const qzString& name) const;

protected:
    bool DoReadString(const qzString& key, qzString* value) const override;
    bool DoReadLong(const qzString& key, long* value) const override;
    bool DoWriteString(const qzString& key, const qzString& value) override;
    bool DoWriteLong(const qzString& key, long value) override;

private:
    /// Whether the entry of the current group can be written and read back under its own name.
    bool NamesAnEntry(const qzString& name) const;

    qzString m_fileName;
    qzString m_section;
    qzString m_keyPrefix;
    qzString m_path;
};
