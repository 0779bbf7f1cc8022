/// \file
/// What all stores of application settings have in common.
#pragma once

#include <qz/core/string.h>

class qzArrayString;

// Styles of a store.
constexpr long qzCONFIG_LOCAL_FILE = 1;     ///< Use the user's settings under their default name.
constexpr long qzCONFIG_GLOBAL_FILE = 2;    ///< Read the machine-wide settings too.
constexpr long qzCONFIG_NAMES_AS_GIVEN = 4; ///< Put no directory before a relative file name.
constexpr long qzCONFIG_NO_ESCAPING = 8;    ///< Neither escape nor quote the values in a file.

constexpr char qzCONFIG_SEPARATOR = '/';
/// Begins the name of a machine-wide entry that the user cannot override.
constexpr char qzCONFIG_IMMUTABLE_MARK = '!';

enum qzConfigEntryType { ENTRY_NONE = 0, ENTRY_STRING = 1, ENTRY_INTEGER = 3 };

/// A tree of groups that hold named values. A key is an entry's name, optionally after a path:
/// "size" and "window/size" start from the current group, "/window/size" from the root.
/// A store must not be used by two threads at once, not even for reading.
///
/// Strings are written as they are but, unless SetExpandEnvVars(false), read back through
/// qzExpandEnvVars(): see there. A store that keeps paths or free text turns that off first.
class QZ_API qzConfigBase {
public:
    /// Installs the global store, which is deleted when the application exits. The caller owns
    /// the previous one, which is returned.
    static qzConfigBase* Set(qzConfigBase* config);
    static qzConfigBase* Get(bool createOnDemand = true);
    /// Installs a qzRegConfig named after the application, unless there is a global store or
    /// `ms_bAutoCreate` is off. Returns the global store.
    static qzConfigBase* Create();

    static qzConfigBase* ms_pConfig;
    static bool ms_bAutoCreate;

    explicit qzConfigBase(const qzString& appName = qzEmptyString,
                          const qzString& vendorName = qzEmptyString,
                          const qzString& localName = qzEmptyString,
                          const qzString& globalName = qzEmptyString, long style = 0);
    qzConfigBase(const qzConfigBase&) = delete;
    qzConfigBase& operator=(const qzConfigBase&) = delete;
    virtual ~qzConfigBase();

    /// Selects the current group, which need not exist. ".." climbs; an empty path is the root.
    virtual void SetPath(const qzString& path) = 0;
    virtual const qzString& GetPath() const = 0;

    /// These list the current group; `index` keeps the place between calls.
    virtual bool GetFirstGroup(qzString& name, long& index) const = 0;
    virtual bool GetNextGroup(qzString& name, long& index) const = 0;
    virtual bool GetFirstEntry(qzString& name, long& index) const = 0;
    virtual bool GetNextEntry(qzString& name, long& index) const = 0;
    virtual unsigned GetNumberOfEntries(bool recursive = false) const = 0;
    virtual unsigned GetNumberOfGroups(bool recursive = false) const = 0;

    virtual bool HasGroup(const qzString& key) const = 0;
    virtual bool HasEntry(const qzString& key) const = 0;
    virtual qzConfigEntryType GetEntryType(const qzString& key) const;

    virtual bool Flush(bool currentOnly = false) = 0;

    /// Both names are in the current group. False when the old one is absent or the new one taken.
    virtual bool RenameEntry(const qzString& oldName, const qzString& newName) = 0;
    virtual bool RenameGroup(const qzString& oldName, const qzString& newName) = 0;

    virtual bool DeleteEntry(const qzString& key, bool deleteEmptyGroup = true) = 0;
    virtual bool DeleteGroup(const qzString& key) = 0;
    /// Removes the store's file or registry key altogether.
    virtual bool DeleteAll() = 0;

    /// Each tells whether the entry was found, and leaves `value` alone when it was not.
    bool Read(const qzString& key, qzString* value) const;
    bool Read(const qzString& key, long* value) const;
    bool Read(const qzString& key, int* value) const;
    bool Read(const qzString& key, double* value) const;
    bool Read(const qzString& key, bool* value) const;

    /// The same, but a missing entry gives the default, which is also stored when the store
    /// records defaults.
    bool Read(const qzString& key, qzString* value, const qzString& defaultValue) const;
    bool Read(const qzString& key, long* value, long defaultValue) const;
    bool Read(const qzString& key, int* value, int defaultValue) const;
    bool Read(const qzString& key, double* value, double defaultValue) const;
    bool Read(const qzString& key, bool* value, bool defaultValue) const;
    qzString Read(const qzString& key, const qzString& defaultValue = qzEmptyString) const;

    bool Write(const qzString& key, const qzString& value) { return DoWriteString(key, value); }
    bool Write(const qzString& key, const char* value) { return DoWriteString(key, value); }
    bool Write(const qzString& key, long value) { return DoWriteLong(key, value); }
    bool Write(const qzString& key, int value) { return DoWriteInt(key, value); }
    /// With six significant digits where they read back as the same number, else with as few more
    /// as do.
    bool Write(const qzString& key, double value) { return DoWriteDouble(key, value); }
    bool Write(const qzString& key, bool value) { return DoWriteBool(key, value); }

    /// On at first: the strings that are read, and their defaults, pass through qzExpandEnvVars(),
    /// so that $NAME, $(NAME), ${NAME} and %NAME% become the value of a variable that is set, and
    /// a backslash before '$' or '%' is dropped: "%TEMP%\x" reads back as, say, "C:\Temp\x", and
    /// "C:\$Data" as "C:$Data".
    bool IsExpandingEnvVars() const { return m_expandEnvVars; }
    void SetExpandEnvVars(bool expand = true) { m_expandEnvVars = expand; }
    qzString ExpandEnvVars(const qzString& text) const;

    bool IsRecordingDefaults() const { return m_recordDefaults; }
    void SetRecordDefaults(bool record = true) { m_recordDefaults = record; }

    const qzString& GetAppName() const { return m_appName; }
    void SetAppName(const qzString& name) { m_appName = name; }
    const qzString& GetVendorName() const { return m_vendorName; }
    void SetVendorName(const qzString& name) { m_vendorName = name; }
    long GetStyle() const { return m_style; }
    void SetStyle(long style) { m_style = style; }

protected:
    virtual bool DoReadString(const qzString& key, qzString* value) const = 0;
    virtual bool DoReadLong(const qzString& key, long* value) const = 0;
    virtual bool DoReadInt(const qzString& key, int* value) const;
    virtual bool DoReadDouble(const qzString& key, double* value) const;
    virtual bool DoReadBool(const qzString& key, bool* value) const;

    virtual bool DoWriteString(const qzString& key, const qzString& value) = 0;
    virtual bool DoWriteLong(const qzString& key, long value) = 0;
    virtual bool DoWriteInt(const qzString& key, int value);
    virtual bool DoWriteDouble(const qzString& key, double value);
    virtual bool DoWriteBool(const qzString& key, bool value);

private:
    bool m_expandEnvVars = true;
    bool m_recordDefaults = false;
    qzString m_appName;
    qzString m_vendorName;
    long m_style;
};

/// Moves a store to the group that a key lies in, for a scope.
class QZ_API qzConfigPathChanger {
public:
    qzConfigPathChanger(const qzConfigBase* config, const qzString& key);
    qzConfigPathChanger(const qzConfigPathChanger&) = delete;
    qzConfigPathChanger& operator=(const qzConfigPathChanger&) = delete;
    ~qzConfigPathChanger();

    /// The key without its path.
    const qzString& GetName() const { return m_name; }

private:
    qzConfigBase* m_config;
    qzString m_name;
    qzString m_oldPath;
    bool m_changed = false;
};

/// Fills `parts` with the group names of a path, resolving "." and "..".
QZ_API void qzSplitPath(qzArrayString& parts, const char* path);
