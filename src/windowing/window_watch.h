#pragma once

#include <qz/windowing/window.h>

#include <vector>

namespace qz {

/// A pointer to a window that becomes null when the window is destroyed. Any event handler may
/// destroy any window, so code that goes on after sending an event keeps one of these.
class WindowWatch {
public:
    WindowWatch() = default;
    explicit WindowWatch(const qzWindowBase* window) { Reset(window); }
    WindowWatch(const WindowWatch& other) { Reset(other.m_window); }
    WindowWatch& operator=(const WindowWatch& other) {
        Reset(other.m_window);
        return *this;
    }
    ~WindowWatch() { Reset(); }

    explicit operator bool() const { return m_window != nullptr; }
    qzWindow* Get() const { return static_cast<qzWindow*>(m_window); }
    qzWindow* operator->() const { return Get(); }

    void Reset(const qzWindowBase* window = nullptr) {
        if (m_window)
            Unlink();
        m_window = const_cast<qzWindowBase*>(window);
        if (m_window)
            Link();
    }

private:
// The window does point at watches on the stack, but never beyond their destructors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
    void Link() {
        m_previous = nullptr;
        m_next = m_window->m_firstWatch;
        if (m_next)
            m_next->m_previous = this;
        m_window->m_firstWatch = this;
    }
#pragma GCC diagnostic pop

    void Unlink() {
        (m_previous ? m_previous->m_next : m_window->m_firstWatch) = m_next;
        if (m_next)
            m_next->m_previous = m_previous;
    }

    qzWindowBase* m_window = nullptr;
    WindowWatch* m_previous = nullptr;
    WindowWatch* m_next = nullptr;
};

/// For walking a list of windows while handlers may change it. Skip the entries that became null.
inline std::vector<WindowWatch> WatchAll(const qzWindowList& windows) {
    std::vector<WindowWatch> watches;
    watches.reserve(windows.GetCount());
    for (const qzWindow* window : windows)
        watches.emplace_back(window);
    return watches;
}

} // namespace qz
