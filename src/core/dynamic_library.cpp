#include <qz/core/dynamic_library.h>

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/streams/file_name.h>
#include <qz/win32.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

bool HasExtension(const qzString& name) {
    qzString extension;
    qzFileName::SplitPath(name, nullptr, nullptr, &extension);
    return !extension.IsEmpty();
}

template <typename Pointer>
Pointer Reported(Pointer result, bool* success) {
    if (success)
        *success = result != nullptr;
    return result;
}

/// The key under which the manifest lists the library that `key` names, or null. Windows finds a
/// file whatever the case of its name, so a key that differs from a listed one only in case names
/// the same library.
const qzString* ListedKey(const qzString& key) {
    qzPluginMap* const manifest = qzPluginManager::ms_manifest;
    if (!manifest)
        return nullptr;
    const auto exact = manifest->find(key);
    if (exact != manifest->end())
        return &exact->first;
    for (const auto& entry : *manifest) {
        if (entry.first.IsSameAs(key, false))
            return &entry.first;
    }
    return nullptr;
}

qzPluginLibrary* FindInManifest(const qzString& key) {
    const qzString* const listed = ListedKey(key);
    return listed ? (*qzPluginManager::ms_manifest)[*listed] : nullptr;
}

/// The keys that the library was listed under.
std::vector<qzString> EraseEntriesOf(const qzPluginLibrary* library, qzPluginMap* map) {
    std::vector<qzString> keys;
    if (!map)
        return keys;
    for (const auto& entry : *map) {
        if (entry.second == library)
            keys.push_back(entry.first);
    }
    for (const qzString& key : keys)
        map->erase(key);
    return keys;
}

/// Libraries loaded without sharing whose place in the manifest a newer one took, oldest first.
/// Each goes back under its key when the one that took its place goes, so that a program that
/// releases every library it loaded, by name or by handle, finds each one.
std::vector<std::pair<qzString, qzPluginLibrary*>> displaced;

void Displace(const qzString& key) {
    qzPluginMap& manifest = *qzPluginManager::ms_manifest;
    displaced.emplace_back(key, manifest[key]);
    manifest.erase(key);
}

void TakeOutOfManifest(const qzPluginLibrary* library) {
    displaced.erase(std::remove_if(displaced.begin(), displaced.end(),
                                   [&](const auto& entry) { return entry.second == library; }),
                    displaced.end());
    for (const qzString& key : EraseEntriesOf(library, qzPluginManager::ms_manifest)) {
        const auto older =
            std::find_if(displaced.rbegin(), displaced.rend(),
                         [&](const auto& entry) { return entry.first.IsSameAs(key, false); });
        if (older == displaced.rend())
            continue;
        (*qzPluginManager::ms_manifest)[older->first] = older->second;
        displaced.erase(std::next(older).base());
    }
}

class qzPluginLibraryModule : public qzModule {
    QZ_CLASS(qzPluginLibraryModule)

public:
    bool OnInit() override {
        qzPluginLibrary::ms_classes = new qzPluginMap;
        qzPluginManager::ms_manifest = new qzPluginMap;
        return true;
    }
    void OnExit() override {
        delete std::exchange(qzPluginLibrary::ms_classes, nullptr);
        delete std::exchange(qzPluginManager::ms_manifest, nullptr);
    }
};

QZ_DYNAMIC_CLASS(qzPluginLibraryModule, qzModule)

} // namespace

const char* const qzDynamicLibrary::ms_dllext = ".dll";
qzPluginMap* qzPluginLibrary::ms_classes = nullptr;
qzPluginMap* qzPluginManager::ms_manifest = nullptr;

bool qzDynamicLibrary::Load(qzString name, int flags) {
    if (!(flags & qzLIBRARY_VERBATIM) && !HasExtension(name))
        name += ms_dllext;
    const HMODULE handle = ::LoadLibraryA(name);
    if (!handle)
        qzLogSysError(qzTranslate("Failed to load shared library '%s'"), name.c_str());
    Unload();
    m_handle = handle;
    return IsLoaded();
}

void qzDynamicLibrary::Unload() {
    if (m_handle)
        ::FreeLibrary(std::exchange(m_handle, nullptr));
}

void* qzDynamicLibrary::GetSymbol(const qzString& name, bool* success) const {
    const FARPROC address = m_handle ? ::GetProcAddress(m_handle, name) : nullptr;
    if (m_handle && !address)
        qzLogSysError(qzTranslate("Couldn't find symbol '%s' in a dynamic library"), name.c_str());
    return Reported(reinterpret_cast<void*>(address), success);
}

qzPluginLibrary::qzPluginLibrary(const qzString& name, int flags) {
    // The file's initialisers link its records in front of those that are there.
    const qzClassInfo* const oldFirst = qzClassInfo::sm_first;
    if (!Load(name, flags))
        return;
    for (qzClassInfo* info = qzClassInfo::sm_first; info != oldFirst; info = info->GetNext())
        m_classes.Add(info);

    UpdateClassInfo();
    if (RegisterModules())
        m_linkCount = 1;
}

qzPluginLibrary::~qzPluginLibrary() {
    TakeOutOfManifest(this);
    UnregisterModules();
    RestoreClassInfo();
}

qzPluginLibrary* qzPluginLibrary::RefLib() {
    if (!IsLoaded())
        return nullptr;
    ++m_linkCount;
    return this;
}

bool qzPluginLibrary::UnrefLib() {
    if (m_linkCount > 1) {
        --m_linkCount;
        return false;
    }
    delete this;
    return true;
}

bool qzPluginLibrary::HasClass(const qzClassInfo* info) const {
    return m_classes.Index(const_cast<qzClassInfo*>(info)) != qzNOT_FOUND;
}

// A record whose name is taken goes into the index behind the older one, and is found only once
// that one has gone.
void qzPluginLibrary::UpdateClassInfo() {
    for (qzClassInfo* info : m_classes) {
        info->AddToIndex();
        if (ms_classes && info->GetClassName())
            (*ms_classes)[info->GetClassName()] = this;
    }
    for (qzClassInfo* info : m_classes)
        info->ResolveBases();
}

void qzPluginLibrary::RestoreClassInfo() {
    EraseEntriesOf(this, ms_classes);
    for (qzClassInfo* info : m_classes)
        info->Withdraw();
    // Bases are found by name, so another plug-in's class may have been linked to one of these.
    for (qzClassInfo* info = qzClassInfo::sm_first; info; info = info->GetNext()) {
        if (HasClass(info->GetBaseClass1()) || HasClass(info->GetBaseClass2()))
            info->ResolveBases();
    }
}

bool qzPluginLibrary::RegisterModules() {
    qzModuleList modules;
    for (const qzClassInfo* info : m_classes) {
        if (qzModule* const module = qzModule::RegisterInstanceOf(*info))
            modules.Append(module);
    }
    return qzModule::StartAll(modules);
}

// Asks the registry and keeps no list of its own, since the library's clean-up may have come first.
void qzPluginLibrary::UnregisterModules() {
    qzModuleList modules;
    for (qzModule* module : qzModule::m_modules) {
        if (HasClass(module->GetClassInfo()))
            modules.Append(module);
    }
    // An OnExit() may unregister a module of the list, which then belongs to whoever did.
    for (qzModule* module : modules) {
        if (qzModule::IsRegistered(module))
            module->Stop();
    }
    for (qzModule* module : modules) {
        if (qzModule::IsRegistered(module)) {
            qzModule::UnregisterModule(module);
            delete module;
        }
    }
}

qzPluginLibrary* qzPluginManager::LoadLibrary(const qzString& name, int flags) {
    const qzString key = flags & qzLIBRARY_VERBATIM ? name : name + qzDynamicLibrary::ms_dllext;
    if (qzPluginLibrary* const known = flags & qzLIBRARY_NO_SHARING ? nullptr : FindInManifest(key))
        return known->RefLib();

    auto* const library = new qzPluginLibrary(name, flags);
    if (!library->IsLoaded()) {
        delete library;
        return nullptr;
    }
    // Another name for a file that is loaded already, such as the same name with its extension:
    // the file's classes and modules stay with the library that loaded it first.
    qzPluginLibrary* const same =
        flags & qzLIBRARY_NO_SHARING ? nullptr : GetObjectFromHandle(library->GetHandle());
    if (same) {
        delete library;
        (*ms_manifest)[key] = same;
        return same->RefLib();
    }
    if (ms_manifest) {
        if (const qzString* const older = ListedKey(key))
            Displace(qzString(*older));
        (*ms_manifest)[key] = library;
    }
    return library;
}

bool qzPluginManager::UnloadLibrary(const qzString& name) {
    qzPluginLibrary* library = FindInManifest(name);
    if (!library)
        library = FindInManifest(name + qzDynamicLibrary::ms_dllext);
    return library && library->UnrefLib();
}

qzPluginLibrary* qzPluginManager::GetObjectFromHandle(QZHINSTANCE handle) {
    if (ms_manifest) {
        for (const auto& entry : *ms_manifest) {
            if (entry.second->GetHandle() == handle)
                return entry.second;
        }
    }
    return nullptr;
}

bool qzPluginManager::Load(const qzString& name, int flags) {
    qzPluginLibrary* const library = LoadLibrary(name, flags);
    Unload();
    m_library = library;
    return IsLoaded();
}

void qzPluginManager::Unload() {
    if (m_library)
        std::exchange(m_library, nullptr)->UnrefLib();
}

QZHINSTANCE qzDllLoader::LoadLibrary(const qzString& name, bool* success) {
    const qzPluginLibrary* const library =
        qzPluginManager::LoadLibrary(name, qzLIBRARY_VERBATIM | qzLIBRARY_NO_SHARING);
    return Reported(library ? library->GetHandle() : nullptr, success);
}

void qzDllLoader::UnloadLibrary(QZHINSTANCE handle) {
    if (qzPluginLibrary* const library = qzPluginManager::GetObjectFromHandle(handle))
        library->UnrefLib();
}

void* qzDllLoader::GetSymbol(QZHINSTANCE handle, const qzString& name, bool* success) {
    const qzPluginLibrary* const library = qzPluginManager::GetObjectFromHandle(handle);
    return Reported(library ? library->GetSymbol(name) : nullptr, success);
}
