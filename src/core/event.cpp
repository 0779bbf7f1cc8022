/*
 * Registers the event classes with the class information and defines how events are copied and
 * detached from shared data.
 */
#include <qz/core/event.h>

QZ_ABSTRACT_CLASS(qzEvent, qzObject)
QZ_DYNAMIC_CLASS(qzIdleEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzCommandEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzNotifyEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzActivateEvent, qzEvent)

// Written out because the copy must not share the reference data.
qzEvent::qzEvent(const qzEvent& other)
    : qzObject(), m_eventObject(other.m_eventObject), m_eventType(other.m_eventType),
      m_timeStamp(other.m_timeStamp), m_id(other.m_id),
      m_callbackUserData(other.m_callbackUserData), m_skipped(other.m_skipped),
      m_isCommandEvent(other.m_isCommandEvent) {}

// The mark lets qzEvtHandler::ProcessEvent() offer an unhandled event to the parent handler.
qzCommandEvent::qzCommandEvent(qzEventType type, int id) : qzEvent(id, type) {
    SetCommandEvent(true);
}

// AddPendingEvent() calls this on its copy before queueing it, so that the queued event has a
// string of its own.
void qzCommandEvent::Unshare() {
    m_commandString = m_commandString.Clone();
}
