#pragma once

#include <qz/system/config.h>

namespace qz {

/// Moves a store to a group for a scope. An empty path leaves it where it is.
class ScopedConfigPath {
public:
    ScopedConfigPath(qzConfigBase* config, const qzString& path)
        : m_config(path.IsEmpty() ? nullptr : config), m_oldPath(config->GetPath()) {
        if (m_config)
            m_config->SetPath(path);
    }
    ScopedConfigPath(const ScopedConfigPath&) = delete;
    ScopedConfigPath& operator=(const ScopedConfigPath&) = delete;
    ~ScopedConfigPath() {
        if (m_config)
            m_config->SetPath(m_oldPath);
    }

private:
    qzConfigBase* m_config;
    qzString m_oldPath;
};

} // namespace qz
