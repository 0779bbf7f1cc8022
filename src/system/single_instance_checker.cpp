#include <qz/system/single_instance_checker.h>

#include "core/handles.h"

class qzSingleInstanceCheckerImpl {
public:
    explicit qzSingleInstanceCheckerImpl(const qzString& name) {
        ::SetLastError(ERROR_SUCCESS);
        m_mutex.Reset(::CreateMutexA(nullptr, FALSE, name.IsEmpty() ? nullptr : name.c_str()));
        m_wasOpened = IsOk() && ::GetLastError() == ERROR_ALREADY_EXISTS;
    }

    bool IsOk() const { return m_mutex != nullptr; }
    bool WasOpened() const { return m_wasOpened; }

private:
    bool m_wasOpened;
    qz::UniqueHandle m_mutex;
};

qzSingleInstanceChecker::qzSingleInstanceChecker() = default;

qzSingleInstanceChecker::~qzSingleInstanceChecker() = default;

bool qzSingleInstanceChecker::Create(const qzString& name, const qzString&) {
    // Our own earlier claim must not pass for somebody else's.
    m_impl.reset();
    m_impl = std::make_unique<qzSingleInstanceCheckerImpl>(name);
    return m_impl->IsOk();
}

bool qzSingleInstanceChecker::IsAnotherRunning() const {
    return m_impl && m_impl->WasOpened();
}
