// Listening to the events of a window. Either class may outlive its window.
#pragma once

#include "windowing/window_watch.h"

#include <functional>
#include <memory>
#include <vector>

namespace qz::test {

using EventTypes = std::vector<qzEventType>;

/// Stands at the front of a window's handler chain for its lifetime.
class WindowListener : public qzEvtHandler {
public:
    ~WindowListener() override;

    bool ProcessEvent(qzEvent& event) override;

protected:
    WindowListener(qzWindow* window, EventTypes types);

    /// True if the event is to count as handled.
    virtual bool Hear(qzEvent& event) = 0;

private:
    WindowWatch m_window;
    EventTypes m_types;
};

/// Handles one type of event with a function, which may Skip() it.
///
///     const OnEvent<qzKeyEvent> handler(window, qzEVT_CHAR, [&](qzKeyEvent& event) { ... });
template <typename Event = qzEvent>
class OnEvent : public WindowListener {
public:
    OnEvent(qzWindow* window, qzEventType type, std::function<void(Event&)> function)
        : WindowListener(window, {type}), m_function(std::move(function)) {}

private:
    bool Hear(qzEvent& event) override {
        event.Skip(false);
        m_function(static_cast<Event&>(event));
        return !event.GetSkipped();
    }

    std::function<void(Event&)> m_function;
};

/// Keeps copies of the events of the given types that reach a window, and lets them go on.
class EventRecorder : public WindowListener {
public:
    EventRecorder(qzWindow* window, EventTypes types) : WindowListener(window, std::move(types)) {}

    size_t Count() const { return m_events.size(); }
    EventTypes Types() const;
    /// Types(), and then Clear().
    EventTypes Take();
    void Clear() { m_events.clear(); }

    /// These end the test program if there is no such event.
    template <typename Event = qzEvent>
    const Event& At(size_t index) const {
        return dynamic_cast<const Event&>(*m_events.at(index));
    }
    template <typename Event = qzEvent>
    const Event& Last() const {
        return At<Event>(Count() - 1);
    }

private:
    bool Hear(qzEvent& event) override;

    std::vector<std::unique_ptr<qzEvent>> m_events;
};

} // namespace qz::test
