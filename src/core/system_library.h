#pragma once

#include <qz/win32.h>

namespace qz {

/// Points `function` at an export of a loaded module. False, with a null pointer, without one.
template <typename Function>
bool FindExport(HMODULE module, const char* name, Function*& function) {
    const FARPROC address = module ? ::GetProcAddress(module, name) : nullptr;
    function = reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
    return function != nullptr;
}

/// One reference to a Windows library that may be absent.
class SystemLibrary {
public:
    SystemLibrary() = default;
    explicit SystemLibrary(const char* name) { Load(name); }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;
    ~SystemLibrary() { Unload(); }

    bool Load(const char* name) {
        const HMODULE module = ::LoadLibraryA(name);
        Unload();
        m_module = module;
        return IsLoaded();
    }

    void Unload() {
        if (m_module)
            ::FreeLibrary(m_module);
        m_module = nullptr;
    }

    bool IsLoaded() const { return m_module != nullptr; }

    template <typename Function>
    bool Find(const char* name, Function*& function) const {
        return FindExport(m_module, name, function);
    }

private:
    HMODULE m_module = nullptr;
};

} // namespace qz
