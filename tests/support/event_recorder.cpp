#include "event_recorder.h"

#include <algorithm>

namespace qz::test {

WindowListener::WindowListener(qzWindow* window, EventTypes types)
    : m_window(window), m_types(std::move(types)) {
    window->PushEventHandler(this);
}

WindowListener::~WindowListener() {
    if (m_window)
        m_window->RemoveEventHandler(this);
}

bool WindowListener::ProcessEvent(qzEvent& event) {
    const bool wanted = std::count(m_types.begin(), m_types.end(), event.GetEventType()) != 0;
    if ((wanted && Hear(event)) || !m_window)
        return true;
    return GetNextHandler()->ProcessEvent(event);
}

EventTypes EventRecorder::Types() const {
    EventTypes types;
    for (const auto& event : m_events)
        types.push_back(event->GetEventType());
    return types;
}

EventTypes EventRecorder::Take() {
    EventTypes types = Types();
    Clear();
    return types;
}

bool EventRecorder::Hear(qzEvent& event) {
    m_events.emplace_back(event.Clone());
    return false;
}

} // namespace qz::test
