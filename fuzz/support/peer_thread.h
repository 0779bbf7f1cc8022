// The thread on which a fuzz target's peer serves one case, joined before the next begins.
#pragma once

#include <qz/win32.h>

#include <cstdlib>

namespace qz::fuzz {

class PeerThread {
public:
    PeerThread() = default;
    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;
    ~PeerThread() {
        if (m_handle)
            ::CloseHandle(m_handle);
    }

    /// Runs `serve` with `data`. A case without its peer would prove nothing, so a thread that
    /// cannot start ends the run.
    void Start(LPTHREAD_START_ROUTINE serve, void* data) {
        Join();
        m_handle = ::CreateThread(nullptr, 0, serve, data, 0, nullptr);
        if (!m_handle)
            std::abort();
    }

    /// Waits for the case to be served.
    void Join() {
        if (!m_handle)
            return;
        ::WaitForSingleObject(m_handle, INFINITE);
        ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

} // namespace qz::fuzz
