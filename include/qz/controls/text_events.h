/// \file
/// The events of text controls, and of the edit fields in combo boxes and spin controls.
#pragma once

#include <qz/windowing/events.h>

/// The text changed. Like the next and the last, it carries the whole text.
extern QZ_API const qzEventType qzEVT_COMMAND_TEXT_UPDATED;
/// Enter was pressed in a single line.
extern QZ_API const qzEventType qzEVT_COMMAND_TEXT_ENTER;
/// A qzTextUrlEvent.
extern QZ_API const qzEventType qzEVT_COMMAND_TEXT_URL;
/// Input was refused because of SetMaxLength().
extern QZ_API const qzEventType qzEVT_COMMAND_TEXT_MAXLEN;

/// The mouse moved over or clicked on a link. Unless it is skipped, the control ignores the mouse.
class QZ_API qzTextUrlEvent : public qzCommandEvent {
    QZ_CLASS(qzTextUrlEvent)

public:
    qzTextUrlEvent() = default;
    qzTextUrlEvent(int id, const qzMouseEvent& mouseEvent, long start, long end)
        : qzCommandEvent(qzEVT_COMMAND_TEXT_URL, id), m_mouseEvent(mouseEvent), m_start(start),
          m_end(end) {}
    qzEvent* Clone() const override { return new qzTextUrlEvent(*this); }

    const qzMouseEvent& GetMouseEvent() const { return m_mouseEvent; }
    /// The positions of the link's text, as GetRange() takes them.
    long GetURLStart() const { return m_start; }
    long GetURLEnd() const { return m_end; }

private:
    qzMouseEvent m_mouseEvent;
    long m_start = 0;
    long m_end = 0;
};
