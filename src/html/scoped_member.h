#pragma once

#include "windowing/window_watch.h"

#include <utility>

namespace qz {

/// Gives a member of a window another value for a scope that the window may not outlive.
template <typename T>
class ScopedMember {
public:
    ScopedMember(const qzWindow* window, T& member, T value)
        : m_window(window), m_member(member), m_old(std::exchange(member, value)) {}
    ScopedMember(const ScopedMember&) = delete;
    ScopedMember& operator=(const ScopedMember&) = delete;
    ~ScopedMember() {
        if (m_window)
            m_member = m_old;
    }

private:
    WindowWatch m_window;
    T& m_member;
    T m_old;
};

} // namespace qz
