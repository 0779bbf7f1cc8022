// GoogleTest's hook for platforms. Its own Notification needs std::mutex, which a compiler with
// Windows threads does not have.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    void Notify() { m_notified = true; }
    void WaitForNotification() const {
        while (!m_notified) {
        }
    }

private:
    std::atomic<bool> m_notified{false};
};

} // namespace testing::internal
