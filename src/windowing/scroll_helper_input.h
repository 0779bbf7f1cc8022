// The two objects through which a scroll helper hears from its window and from the clock.
#pragma once

#include <qz/system/timer.h>
#include <qz/windowing/scrolled_window.h>

#include "windowing/window_watch.h"

/// Stands in front of the window, lets its handlers have each event first, and passes what they
/// leave to the helper.
class qzScrollHelperEvtHandler : public qzEvtHandler {
public:
    qzScrollHelperEvtHandler(qzScrollHelper* helper, qzWindow* window)
        : m_helper(helper), m_window(window) {}

    bool ProcessEvent(qzEvent& event) override;

    void ResetDrawnFlag() { m_hasDrawnWindow = false; }

private:
    bool PassToHelper(qzEvent& event);

    qzScrollHelper* m_helper;
    qzWindow* m_window;
    bool m_hasDrawnWindow = false;
};

/// Scrolls a line at a time while a drag is outside the window.
class qzAutoScrollTimer : public qzTimer {
public:
    qzAutoScrollTimer(qzWindow* window, qzScrollHelper* helper, qzEventType type, int position,
                      int orientation)
        : m_window(window), m_helper(helper), m_type(type), m_position(position),
          m_orientation(orientation) {}

    void Notify() override;

private:
    qz::WindowWatch m_window;
    qzScrollHelper* m_helper;
    qzEventType m_type;
    int m_position;
    int m_orientation;

    /// Expires with the timer, which any handler may delete by stopping the scrolling.
    const std::shared_ptr<bool> m_alive = std::make_shared<bool>();
};
