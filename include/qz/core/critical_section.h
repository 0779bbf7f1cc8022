#pragma once

#include <qz/core/defs.h>

/// A lock between the threads of one process. Its owner may enter it again; every Enter() needs
/// its Leave().
class QZ_API qzCriticalSection {
public:
    qzCriticalSection();
    qzCriticalSection(const qzCriticalSection&) = delete;
    qzCriticalSection& operator=(const qzCriticalSection&) = delete;
    ~qzCriticalSection();

    void Enter();
    void Leave();

private:
    /// Room for a CRITICAL_SECTION, so that this header does without <windows.h>.
    alignas(void*) unsigned char m_native[4 * sizeof(void*) + 8];
};

/// Holds a critical section for a scope.
class qzCriticalSectionLocker {
public:
    explicit qzCriticalSectionLocker(qzCriticalSection& section) : m_section(section) {
        m_section.Enter();
    }
    qzCriticalSectionLocker(const qzCriticalSectionLocker&) = delete;
    qzCriticalSectionLocker& operator=(const qzCriticalSectionLocker&) = delete;
    ~qzCriticalSectionLocker() { m_section.Leave(); }

private:
    qzCriticalSection& m_section;
};
