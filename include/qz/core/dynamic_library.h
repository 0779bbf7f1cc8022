/// \file
/// Code loaded at run time: plain libraries, and plug-ins that bring classes and modules.
/// Nothing here is locked.
#pragma once

#include <qz/core/array.h>
#include <qz/core/hash.h>

class qzPluginLibrary;

/// Do not add ".dll" to the name.
constexpr int qzLIBRARY_VERBATIM = 0x08;
/// Have the plug-in manager make a new library object even for a name that it knows.
constexpr int qzLIBRARY_NO_SHARING = 0x10;

/// One reference to a DLL. Failures are logged.
class QZ_API qzDynamicLibrary {
public:
    qzDynamicLibrary() = default;
    explicit qzDynamicLibrary(const qzString& name, int flags = 0) { Load(name, flags); }
    qzDynamicLibrary(const qzDynamicLibrary&) = delete;
    qzDynamicLibrary& operator=(const qzDynamicLibrary&) = delete;
    ~qzDynamicLibrary() { Unload(); }

    /// Replaces whatever was loaded. A name without an extension gets ms_dllext.
    bool Load(qzString name, int flags = 0);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    QZHINSTANCE GetHandle() const { return m_handle; }

    void* GetSymbol(const qzString& name, bool* success = nullptr) const;

    /// Always null: the program itself is not offered as a library.
    static QZHINSTANCE GetProgramHandle() { return nullptr; }

    static const char* const ms_dllext;

private:
    QZHINSTANCE m_handle = nullptr;
};

using qzPluginMap = qzHashMap<qzString, qzPluginLibrary*>;

/// A counted library whose classes can be created by name, and whose modules run, while it is
/// loaded. Delete the objects of its classes before the last link goes.
class QZ_API qzPluginLibrary : public qzDynamicLibrary {
public:
    /// Starts with one link, or with none if the file or one of its modules failed.
    explicit qzPluginLibrary(const qzString& name, int flags = 0);
    ~qzPluginLibrary();

    bool IsLoaded() const { return m_linkCount > 0; }
    unsigned GetLinkCount() const { return m_linkCount; }

    /// Adds a link; null for a library that is not loaded.
    qzPluginLibrary* RefLib();
    /// Drops a link. True if it was the last, and this object has been deleted.
    bool UnrefLib();

    /// Which plug-in last brought a class of each name; null unless the library is running.
    static qzPluginMap* ms_classes;

private:
    using qzDynamicLibrary::Load;
    using qzDynamicLibrary::Unload;

    bool HasClass(const qzClassInfo* info) const;
    void UpdateClassInfo();
    void RestoreClassInfo();
    bool RegisterModules();
    void UnregisterModules();

    qzArray<qzClassInfo*> m_classes;
    unsigned m_linkCount = 0;
};

/// Shares plug-ins by name. An instance holds one link for as long as it lives.
class QZ_API qzPluginManager {
public:
    qzPluginManager() = default;
    explicit qzPluginManager(const qzString& name, int flags = 0) { Load(name, flags); }
    qzPluginManager(const qzPluginManager&) = delete;
    qzPluginManager& operator=(const qzPluginManager&) = delete;
    ~qzPluginManager() { Unload(); }

    /// Replaces whatever was held.
    bool Load(const qzString& name, int flags = 0);
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }
    qzPluginLibrary* GetLibrary() const { return m_library; }

    /// Gives the caller a link; null on failure. The library is listed under `name` with ".dll"
    /// added, whatever extension it has, unless the flags say qzLIBRARY_VERBATIM.
    static qzPluginLibrary* LoadLibrary(const qzString& name, int flags = 0);
    /// Drops a link. True if it was the last.
    static bool UnloadLibrary(const qzString& name);
    static qzPluginLibrary* GetObjectFromHandle(QZHINSTANCE handle);

    /// The plug-ins by name; null unless the library is running.
    static qzPluginMap* ms_manifest;

private:
    qzPluginLibrary* m_library = nullptr;
};

/// The plug-in manager for callers that keep handles. Names are used verbatim and not shared.
class QZ_API qzDllLoader {
public:
    qzDllLoader() = delete;

    static QZHINSTANCE LoadLibrary(const qzString& name, bool* success = nullptr);
    static void UnloadLibrary(QZHINSTANCE handle);
    static void* GetSymbol(QZHINSTANCE handle, const qzString& name, bool* success = nullptr);
};
