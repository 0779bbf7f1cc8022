/// \file
/// Settings in text files that keep their comments and layout.
#pragma once

#include <memory>

#include <qz/system/config.h>

class qzFileConfigGroup;
class qzFileConfigLineList;
class qzInputStream;
class qzTextBuffer;
struct qzFileConfigEntry;

/// Reads a machine-wide file and then the user's, whose values win, and writes the user's back on
/// Flush() and on destruction. Only the lines of changed entries are touched. Names compare
/// without regard to case; merely looking into a group creates it, though not in the file.
/// Strings read back with environment references expanded, unless SetExpandEnvVars(false).
class QZ_API qzFileConfig : public qzConfigBase {
public:
    /// The Windows directory and the user's home directory, each with a closing backslash.
    static qzString GetGlobalDir();
    static qzString GetLocalDir();
    /// The name within that directory, with ".ini" unless it has a dot.
    static qzString GetGlobalFileName(const qzString& name);
    static qzString GetLocalFileName(const qzString& name);

    /// A file that is given no name is named after the application, if the style asks for it.
    explicit qzFileConfig(const qzString& appName = qzEmptyString,
                          const qzString& vendorName = qzEmptyString,
                          const qzString& localName = qzEmptyString,
                          const qzString& globalName = qzEmptyString,
                          long style = qzCONFIG_LOCAL_FILE | qzCONFIG_GLOBAL_FILE);
    /// Reads the stream to its end. Changes stay in memory.
    explicit qzFileConfig(qzInputStream& stream);
    ~qzFileConfig() override;

    void SetPath(const qzString& path) override;
    /// Empty at the root.
    const qzString& GetPath() const override { return m_path; }

    bool GetFirstGroup(qzString& name, long& index) const override;
    bool GetNextGroup(qzString& name, long& index) const override;
    bool GetFirstEntry(qzString& name, long& index) const override;
    bool GetNextEntry(qzString& name, long& index) const override;
    unsigned GetNumberOfEntries(bool recursive = false) const override;
    unsigned GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const qzString& key) const override;
    bool HasEntry(const qzString& key) const override;

    /// Replaces the user's file whole or not at all. A file that could not be read is left alone.
    bool Flush(bool currentOnly = false) override;

    bool RenameEntry(const qzString& oldName, const qzString& newName) override;
    bool RenameGroup(const qzString& oldName, const qzString& newName) override;

    bool DeleteEntry(const qzString& key, bool deleteEmptyGroup = true) override;
    bool DeleteGroup(const qzString& key) override;
    /// Afterwards the store is empty and has no files.
    bool DeleteAll() override;

protected:
    bool DoReadString(const qzString& key, qzString* value) const override;
    bool DoReadLong(const qzString& key, long* value) const override;
    bool DoWriteString(const qzString& key, const qzString& value) override;
    bool DoWriteLong(const qzString& key, long value) override;

private:
    void Init();
    bool Load(const qzString& fileName, bool local);
    void Parse(const qzTextBuffer& buffer, bool local);
    bool CanStore(const qzString& name, const qzString& value) const;
    void Store(qzFileConfigEntry& entry, const qzString& value);

    std::unique_ptr<qzFileConfigLineList> m_lines;
    qzString m_localName;
    qzString m_globalName;
    qzString m_path;
    std::unique_ptr<qzFileConfigGroup> m_root;
    qzFileConfigGroup* m_current = nullptr;
    bool m_changed = false;
    bool m_localUnread = false;
    bool m_utf8Mark = false;
    // The user's file was in UTF-16 with its mark, of this byte order, and is written back so.
    bool m_wide = false;
    bool m_bigEndian = false;
};

/// A store without files.
class QZ_API qzMemoryConfig : public qzFileConfig {
public:
    qzMemoryConfig()
        : qzFileConfig(qzEmptyString, qzEmptyString, qzEmptyString, qzEmptyString, 0) {}
};
