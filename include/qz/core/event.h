/// \file
/// Events, the tables that bind them to member functions, and the handlers that dispatch them.
#pragma once

#include <memory>
#include <type_traits>

#include <qz/core/client_data.h>
#include <qz/core/event_types.h>
#include <qz/core/ids.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzEvtHandler;

class QZ_API qzEvent : public qzObject {
    QZ_CLASS(qzEvent)

public:
    explicit qzEvent(int id = 0, qzEventType type = qzEVT_NULL) : m_eventType(type), m_id(id) {}
    qzEvent(const qzEvent& other);
    qzEvent& operator=(const qzEvent&) = delete;

    /// A copy on the heap, which the caller owns.
    virtual qzEvent* Clone() const = 0;

    qzEventType GetEventType() const { return m_eventType; }
    void SetEventType(qzEventType type) { m_eventType = type; }
    /// The object that sent the event.
    qzObject* GetEventObject() const { return m_eventObject; }
    void SetEventObject(qzObject* object) { m_eventObject = object; }
    /// The time of the Windows message behind the event, or 0.
    long GetTimestamp() const { return m_timeStamp; }
    void SetTimestamp(long time) { m_timeStamp = time; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    /// The user data of the table entry whose function is being called.
    qzObject* GetCallbackUserData() const { return m_callbackUserData; }
    void SetCallbackUserData(qzObject* data) { m_callbackUserData = data; }

    /// Leaves the event to the handlers further on, and in the end to the default processing.
    void Skip(bool skip = true) { m_skipped = skip; }
    bool GetSkipped() const { return m_skipped; }
    /// A command event that a window does not handle goes on to its parent.
    bool IsCommandEvent() const { return m_isCommandEvent; }

protected:
    void SetCommandEvent(bool isCommand) { m_isCommandEvent = isCommand; }
    /// Called on a clone that is about to be queued. An event with strings of its own gives them
    /// private buffers here, because threads cannot share a string's buffer.
    virtual void Unshare() {}

private:
    friend class qzEvtHandler;

    qzObject* m_eventObject = nullptr;
    qzEventType m_eventType;
    long m_timeStamp = 0;
    int m_id;
    qzObject* m_callbackUserData = nullptr;
    bool m_skipped = false;
    bool m_isCommandEvent = false;
};

/// What controls and menus send. It owns neither kind of client data.
class QZ_API qzCommandEvent : public qzEvent {
    QZ_CLASS(qzCommandEvent)

public:
    explicit qzCommandEvent(qzEventType type = qzEVT_NULL, int id = 0);
    qzEvent* Clone() const override { return new qzCommandEvent(*this); }

    const qzString& GetString() const { return m_commandString; }
    void SetString(const qzString& text) { m_commandString = text; }
    int GetInt() const { return m_commandInt; }
    void SetInt(int value) { m_commandInt = value; }
    long GetExtraLong() const { return m_extraLong; }
    void SetExtraLong(long value) { m_extraLong = value; }
    void* GetClientData() const { return m_clientData; }
    void SetClientData(void* data) { m_clientData = data; }
    qzClientData* GetClientObject() const { return m_clientObject; }
    void SetClientObject(qzClientData* object) { m_clientObject = object; }

    /// The item chosen in a list, choice or radio box.
    int GetSelection() const { return m_commandInt; }
    /// The state of a check box, or of a menu item or tool that can be checked.
    bool IsChecked() const { return m_commandInt != 0; }
    /// Whether a list box's item was selected rather than deselected.
    bool IsSelection() const { return m_extraLong != 0; }

protected:
    void Unshare() override;

private:
    qzString m_commandString;
    int m_commandInt = 0;
    long m_extraLong = 0;
    void* m_clientData = nullptr;
    qzClientData* m_clientObject = nullptr;
};

/// Announces a change that a handler may forbid.
class QZ_API qzNotifyEvent : public qzCommandEvent {
    QZ_CLASS(qzNotifyEvent)

public:
    explicit qzNotifyEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzCommandEvent(type, id) {}
    qzEvent* Clone() const override { return new qzNotifyEvent(*this); }

    void Veto() { m_allowed = false; }
    void Allow() { m_allowed = true; }
    bool IsAllowed() const { return m_allowed; }

private:
    bool m_allowed = true;
};

/// Sent to the application and to every window when no message is waiting.
class QZ_API qzIdleEvent : public qzEvent {
    QZ_CLASS(qzIdleEvent)

public:
    qzIdleEvent() : qzEvent(0, qzEVT_IDLE) {}
    qzEvent* Clone() const override { return new qzIdleEvent(*this); }

    /// Asks for another idle event at once, in place of one after the next message.
    void RequestMore(bool more = true) { m_requestMore = more; }
    bool MoreRequested() const { return m_requestMore; }

private:
    bool m_requestMore = false;
};

/// A top-level window, or the application as a whole, became active or inactive.
class QZ_API qzActivateEvent : public qzEvent {
    QZ_CLASS(qzActivateEvent)

public:
    explicit qzActivateEvent(qzEventType type = qzEVT_NULL, bool active = true, int id = 0)
        : qzEvent(id, type), m_active(active) {}
    qzEvent* Clone() const override { return new qzActivateEvent(*this); }

    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

private:
    bool m_active;
};

// The member pointer is always cast back to its own type before it is called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"

/// A member function that takes an event, of whatever handler class and event class. It converts
/// from `&Class::OnSomething`, so callers never name this type.
class qzEventFunction {
public:
    constexpr qzEventFunction(std::nullptr_t = nullptr) {}

    template <typename Class, typename Event>
    qzEventFunction(void (Class::*member)(Event&))
        : m_member(reinterpret_cast<AnyMember>(member)),
          m_call(member ? &Call<Class, Event, decltype(member)> : nullptr) {}

    template <typename Class, typename Event>
    qzEventFunction(void (Class::*member)(Event&) const)
        : m_member(reinterpret_cast<AnyMember>(member)),
          m_call(member ? &Call<Class, Event, decltype(member)> : nullptr) {}

    explicit operator bool() const { return m_call != nullptr; }
    bool operator==(const qzEventFunction& other) const { return m_member == other.m_member; }
    void operator()(qzEvtHandler& handler, qzEvent& event) const {
        m_call(m_member, handler, event);
    }

private:
    using AnyMember = void (qzEventFunction::*)();

    template <typename Class, typename Event, typename Member>
    static void Call(AnyMember stored, qzEvtHandler& handler, qzEvent& event) {
        static_assert(std::is_base_of_v<qzEvent, Event>, "the function must take an event");
        const auto member = reinterpret_cast<Member>(stored);
        if constexpr (std::is_base_of_v<qzEvtHandler, Class>)
            (static_cast<Class&>(handler).*member)(static_cast<Event&>(event));
        else if (auto* mixIn = dynamic_cast<Class*>(&handler))
            (mixIn->*member)(static_cast<Event&>(event));
        else
            event.Skip();
    }

    AnyMember m_member = nullptr;
    void (*m_call)(AnyMember, qzEvtHandler&, qzEvent&) = nullptr;
};

#pragma GCC diagnostic pop

/// What the entries of static tables and those made by Connect() have in common.
struct qzEventTableEntryBase {
    int id = 0;     ///< qzID_ANY matches every id.
    int lastId = 0; ///< The inclusive end of a range of ids, or qzID_ANY for `id` alone.
    qzEventFunction function;
    qzObject* userData = nullptr;

    bool MatchesId(int eventId) const {
        if (id == qzID_ANY)
            return true;
        return lastId == qzID_ANY ? eventId == id : id <= eventId && eventId <= lastId;
    }
};

struct qzEventTableEntry : qzEventTableEntryBase {
    /// The variable, not its value: it may get that only after the table has been built.
    const qzEventType& eventType;
};

struct qzEventTable {
    const qzEventTable* baseTable;
    const qzEventTableEntry* entries; ///< Ends with an entry that has no function.
};

/// An entry of QZ_EVENT_TABLE for a range of ids. The user data is not owned.
inline qzEventTableEntry qzOn(const qzEventType& type, int firstId, int lastId,
                              qzEventFunction function, qzObject* userData = nullptr) {
    return {{firstId, lastId, function, userData}, type};
}

/// An entry for one id.
inline qzEventTableEntry qzOn(const qzEventType& type, int id, qzEventFunction function) {
    return qzOn(type, id, qzID_ANY, function);
}

/// An entry for every id.
inline qzEventTableEntry qzOn(const qzEventType& type, qzEventFunction function) {
    return qzOn(type, qzID_ANY, qzID_ANY, function);
}

/// An entry refers to its type's variable, so a temporary will not do.
template <typename... Rest>
void qzOn(const qzEventType&& type, Rest...) = delete;

/// Declares a class's static event table. What follows it in the class is private.
#define QZ_HAS_EVENT_TABLE                                                                         \
protected:                                                                                         \
    static const qzEventTable sm_eventTable;                                                       \
    const qzEventTable* GetEventTable() const override;                                            \
                                                                                                   \
private:                                                                                           \
    static const qzEventTableEntry sm_eventTableEntries[];

/// Defines the table from qzOn() entries. Of one table, only the first matching entry is called;
/// if that skips the event, the search goes on in the table of `Base`.
#define QZ_EVENT_TABLE(Class, Base, ...)                                                           \
    const qzEventTableEntry Class::sm_eventTableEntries[] = {__VA_ARGS__, {{}, qzEVT_NULL}};       \
    const qzEventTable Class::sm_eventTable = {&Base::sm_eventTable, sm_eventTableEntries};        \
    const qzEventTable* Class::GetEventTable() const {                                             \
        return &sm_eventTable;                                                                     \
    }

namespace qz {
/// Drops every queued event whose object is `source`, which is going: an event that the library
/// queued for another handler must not outlive the object that it names.
void DiscardPendingEventsFrom(const qzObject* source);
} // namespace qz

/// The base of everything that receives events. Only AddPendingEvent() and ProcessThreadEvent()
/// may be called from other threads.
class QZ_API qzEvtHandler : public qzObject, public qzClientDataContainer {
    QZ_CLASS(qzEvtHandler)

public:
    qzEvtHandler();
    qzEvtHandler(const qzEvtHandler&) = delete;
    qzEvtHandler& operator=(const qzEvtHandler&) = delete;
    /// Leaves the chain and discards the events still queued.
    ~qzEvtHandler() override;

    // Setting one side of a link does not touch the other handler.
    qzEvtHandler* GetNextHandler() const { return m_nextHandler; }
    void SetNextHandler(qzEvtHandler* handler) { m_nextHandler = handler; }
    qzEvtHandler* GetPreviousHandler() const { return m_previousHandler; }
    void SetPreviousHandler(qzEvtHandler* handler) { m_previousHandler = handler; }

    /// A disabled handler passes events on without looking at its own tables.
    void SetEvtHandlerEnabled(bool enabled) { m_handlerEnabled = enabled; }
    bool GetEvtHandlerEnabled() const { return m_handlerEnabled; }

    /// Offers the event, until somebody handles it without skipping it, to: the application's
    /// FilterEvent(), the connected functions, a window's validator, the static tables, the next
    /// handler, a window's parent (command events only) and the application (not idle events).
    /// An event whose processing destroys this handler counts as handled. If the function that ran
    /// skipped it, it goes on to the handler that came next, if that still exists; so does an
    /// event skipped by a function that took this handler off its chain.
    virtual bool ProcessEvent(qzEvent& event);
    virtual bool SearchEventTable(const qzEventTable& table, qzEvent& event);
    bool SearchDynamicEventTable(qzEvent& event);

    /// Binds a member function of this very object at run time; the one connected last is tried
    /// first. Takes ownership of the user data. Safe while an event is being dispatched.
    void Connect(int id, int lastId, qzEventType type, qzEventFunction function,
                 qzObject* userData = nullptr);
    void Connect(int id, qzEventType type, qzEventFunction function, qzObject* userData = nullptr) {
        Connect(id, qzID_ANY, type, function, userData);
    }
    void Connect(qzEventType type, qzEventFunction function) { Connect(qzID_ANY, type, function); }

    /// Removes the newest entry that matches. `id` must be equal; qzID_ANY as `lastId`, qzEVT_NULL,
    /// no function and no user data each match anything. Safe while an event is being dispatched.
    bool Disconnect(int id, int lastId, qzEventType type, qzEventFunction function = nullptr,
                    qzObject* userData = nullptr);
    bool Disconnect(int id, qzEventType type = qzEVT_NULL, qzEventFunction function = nullptr,
                    qzObject* userData = nullptr) {
        return Disconnect(id, qzID_ANY, type, function, userData);
    }
    bool Disconnect(qzEventType type, qzEventFunction function) {
        return Disconnect(qzID_ANY, type, function);
    }

    /// Queues a clone of the event for the main thread's next idle time.
    void AddPendingEvent(const qzEvent& event);
    bool ProcessThreadEvent(const qzEvent& event);
    /// Processes the events that were queued when the call began; those that their functions
    /// queue wait for the next call, which the main loop makes at its next idle time.
    void ProcessPendingEvents();

protected:
    static const qzEventTable sm_eventTable;
    virtual const qzEventTable* GetEventTable() const;

    /// A window's validator, which sees the window's own events before the static tables do.
    virtual qzEvtHandler* GetValidatingHandler() { return nullptr; }
    /// Where a window sends the command events that it leaves unhandled: the first handler of its
    /// parent. Null if it blocks events, has no parent, or the parent is being deleted.
    virtual qzEvtHandler* GetParentHandler() { return nullptr; }

private:
    struct State;
    friend void qz::DiscardPendingEventsFrom(const qzObject* source);

    bool SearchOwnTables(qzEvent& event, const State& state);
    /// `handler`, unless it has been deleted since `state` was its own.
    static qzEvtHandler* StillThere(qzEvtHandler* handler, const std::weak_ptr<const State>& state);

    static const qzEventTableEntry sm_eventTableEntries[];

    qzEvtHandler* m_nextHandler = nullptr;
    qzEvtHandler* m_previousHandler = nullptr;
    bool m_handlerEnabled = true;
    /// Shared with the dispatches under way, which learn from it that the handler is gone.
    const std::shared_ptr<State> m_state;
};

/// Makes the main loop run its idle processing soon. Any thread may call it.
QZ_API void qzWakeUpIdle();
