/*
 * Keeps a Windows critical section in storage inside the object, initialised by the constructor
 * and deleted by the destructor, so no thread may still use it then.
 */
#include <qz/core/critical_section.h>

#include <qz/win32.h>

namespace {

CRITICAL_SECTION* Native(void* storage) {
    return static_cast<CRITICAL_SECTION*>(storage);
}

} // namespace

qzCriticalSection::qzCriticalSection() {
    // Native() reinterprets the raw storage, so a different size must stop the build.
    static_assert(sizeof(m_native) == sizeof(CRITICAL_SECTION));
    ::InitializeCriticalSection(Native(m_native));
}

qzCriticalSection::~qzCriticalSection() {
    ::DeleteCriticalSection(Native(m_native));
}

void qzCriticalSection::Enter() {
    ::EnterCriticalSection(Native(m_native));
}

void qzCriticalSection::Leave() {
    ::LeaveCriticalSection(Native(m_native));
}
