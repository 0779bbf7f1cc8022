#pragma once

#include <qz/win32.h>

#include <string>

namespace qz::test {

/// A registry key that is absent at the start and at the end of a scope. It is reached through
/// Windows alone, so that it can witness what the library did.
class ScratchKey {
public:
    ScratchKey(HKEY root, std::string name) : m_root(root), m_name(std::move(name)) { Remove(); }
    ~ScratchKey() { Remove(); }

    void Put(const char* subkey, const char* value, DWORD type, const std::string& bytes) const {
        HKEY key;
        ::RegCreateKeyA(m_root, Path(subkey).c_str(), &key);
        ::RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()));
        ::RegCloseKey(key);
    }

    void Put(const char* subkey, const char* value, const std::string& text) const {
        Put(subkey, value, REG_SZ, text + '\0');
    }

    /// "absent" when there is no such text.
    std::string Get(const char* subkey, const char* value = nullptr) const {
        char text[1024];
        DWORD size = sizeof text;
        const LONG result = ::RegGetValueA(m_root, Path(subkey).c_str(), value, RRF_RT_REG_SZ,
                                           nullptr, text, &size);
        return result == ERROR_SUCCESS ? text : "absent";
    }

    bool Has(const char* subkey = "") const {
        HKEY key;
        return ::RegOpenKeyA(m_root, Path(subkey).c_str(), &key) == ERROR_SUCCESS &&
               ::RegCloseKey(key) == ERROR_SUCCESS;
    }

private:
    std::string Path(const char* subkey) const { return *subkey ? m_name + '\\' + subkey : m_name; }
    void Remove() const { ::RegDeleteTreeA(m_root, m_name.c_str()); }

    HKEY m_root;
    std::string m_name;
};

} // namespace qz::test
