// Changes to the state of the process that last for a scope.
#pragma once

#include <qz/streams/file_functions.h>
#include <qz/system/environment.h>

#include <string>

namespace qz::test {

/// Sets an environment variable or, given null, removes it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : m_name(name), m_wasSet(qzGetEnv(m_name, &m_old)) {
        qzSetEnv(m_name, value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { qzSetEnv(m_name, m_wasSet ? m_old.c_str() : nullptr); }

private:
    qzString m_name;
    qzString m_old;
    bool m_wasSet;
};

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& dir) { qzSetWorkingDirectory(dir.c_str()); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;
    ~ScopedWorkingDirectory() { qzSetWorkingDirectory(m_old); }

private:
    qzString m_old = qzGetCwd();
};

} // namespace qz::test
