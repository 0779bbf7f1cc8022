#include <qz/core/app_base.h>
#include <qz/core/event.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include "core/event_probe.h"
#include "core/pending_handlers.h"
#include "core/scoped_value.h"

qzList* qzPendingEventHandlers = nullptr;
qzCriticalSection* qzPendingEventHandlersLock = nullptr;

namespace {

/// How many events have ever been queued, from any thread: an event's number in that count tells
/// whether it came before a call that processes the queues began.
std::atomic<qzUint64> eventsPosted{0};
/// The count at which the innermost drain of every queue began; events from it on wait for the
/// next drain. Main-thread state.
qzUint64 drainLimit = std::numeric_limits<qzUint64>::max();
/// The marks of the drains that are running, the outermost first.
std::vector<const qzEvtHandler*> drainBoundaries;
/// Whether the main thread has been woken for queued events and no drain has begun since: one
/// wake-up serves a burst, where one for each event could fill its message queue, which Windows
/// bounds at 10,000 messages.
std::atomic<bool> wokenForPendingEvents{false};

constexpr int kFilterUndecided = -1;

struct qzDynamicEventTableEntry : qzEventTableEntryBase {
    qzEventType eventType;
    /// Grows with every Connect(), so that a dispatch finds its place again in a changed table.
    qzUint64 serial;
};

/// The event that WouldProcess() is following, whose functions are not called. On its way it has
/// a type of its own, which no handler knows, so that a ProcessEvent() that acts on the events of
/// some type passes it by; the tables are searched for the type it stands for.
std::atomic<const qzEvent*> probedEvent{nullptr};
qzEventType probedType = qzEVT_NULL;

qzEventType ProbeType() {
    static const qzEventType type = qzNewEventType();
    return type;
}

qzEventType TypeSought(const qzEvent& event) {
    return &event == probedEvent.load() ? probedType : event.GetEventType();
}

/// True unless the function skips the event.
bool CallEntry(qzEventTableEntryBase entry, qzEvtHandler& handler, qzEvent& event) {
    if (&event == probedEvent.load())
        return true;
    event.Skip(false);
    event.SetCallbackUserData(entry.userData);
    entry.function(handler, event);
    return !event.GetSkipped();
}

void RemoveFromPendingHandlers(const qzEvtHandler* handler) {
    const qz::PendingHandlersLocker locked;
    qzNode* node = qzPendingEventHandlers ? qzPendingEventHandlers->GetFirst() : nullptr;
    while (node) {
        qzNode* const next = node->GetNext();
        if (node->GetData() == handler)
            qzPendingEventHandlers->DeleteNode(node);
        node = next;
    }
}

} // namespace

struct qzEvtHandler::State {
    struct Queued {
        qzUint64 number;
        std::unique_ptr<qzEvent> event;
    };
    using Queue = std::list<Queued>;

    void Push(std::unique_ptr<qzEvent> event) {
        const qzCriticalSectionLocker locked(queueLock);
        queue.push_back({eventsPosted++, std::move(event)});
        everQueued = true;
    }

    /// The oldest event, if it was queued before the count reached `limit`.
    std::unique_ptr<qzEvent> Pop(qzUint64 limit = std::numeric_limits<qzUint64>::max()) {
        const qzCriticalSectionLocker locked(queueLock);
        if (queue.empty() || queue.front().number >= limit)
            return nullptr;
        std::unique_ptr<qzEvent> event = std::move(queue.front().event);
        queue.pop_front();
        return event;
    }

    std::atomic<bool> destroyed{false};

    std::vector<qzDynamicEventTableEntry> connected; ///< The oldest first.
    qzUint64 nextSerial = 0;
    /// While a function of the table runs, the user data of entries taken out wait here, since
    /// the event that it was given may still hold them.
    int dispatching = 0;
    std::vector<std::unique_ptr<qzObject>> retired;

    void Retire(qzObject* userData) {
        if (dispatching > 0)
            retired.emplace_back(userData);
        else
            delete userData;
    }

    void Discard(const qzObject* source) {
        const qzCriticalSectionLocker locked(queueLock);
        queue.remove_if(
            [&](const Queued& queued) { return queued.event->GetEventObject() == source; });
    }

    qzCriticalSection queueLock;
    Queue queue;
    std::atomic<bool> everQueued{false};
};

QZ_DYNAMIC_CLASS(qzEvtHandler, qzObject)

const qzEventTableEntry qzEvtHandler::sm_eventTableEntries[] = {{{}, qzEVT_NULL}};
const qzEventTable qzEvtHandler::sm_eventTable = {nullptr, sm_eventTableEntries};

const qzEventTable* qzEvtHandler::GetEventTable() const {
    return &sm_eventTable;
}

qzEvtHandler::qzEvtHandler() : m_state(std::make_shared<State>()) {}

qzEvtHandler::~qzEvtHandler() {
    m_state->destroyed = true;
    if (m_previousHandler)
        m_previousHandler->m_nextHandler = m_nextHandler;
    if (m_nextHandler)
        m_nextHandler->m_previousHandler = m_previousHandler;

    for (const qzDynamicEventTableEntry& entry : std::exchange(m_state->connected, {}))
        m_state->Retire(entry.userData);

    if (m_state->everQueued) {
        RemoveFromPendingHandlers(this);
        while (m_state->Pop()) {
        }
    }
}

bool qzEvtHandler::ProcessEvent(qzEvent& event) {
    const std::shared_ptr<const State> state = m_state;
    if (qzTheApp && &event != probedEvent.load()) {
        const int verdict = qzTheApp->FilterEvent(event);
        if (verdict != kFilterUndecided)
            return verdict != 0;
    }
    if (state->destroyed)
        return true;
    // A function that takes this handler off its chain, or deletes it, leaves what it skips to the
    // handler that came next, as it would have had it stayed.
    const std::weak_ptr<const State> followingState =
        m_nextHandler ? m_nextHandler->m_state : std::shared_ptr<const State>();
    qzEvtHandler* const following = m_nextHandler;
    if (m_handlerEnabled && SearchOwnTables(event, *state)) {
        qzEvtHandler* const next = state->destroyed && event.GetSkipped()
                                       ? StillThere(following, followingState)
                                       : nullptr;
        // The sender still learns that the event was handled: it may be the handler that has
        // gone, and it must not go on as though it were there.
        if (next)
            next->ProcessEvent(event);
        return true;
    }
    qzEvtHandler* const next =
        m_nextHandler ? m_nextHandler : StillThere(following, followingState);
    if (next && (next->ProcessEvent(event) || state->destroyed))
        return true;
    if (qzEvtHandler* const parent = event.IsCommandEvent() ? GetParentHandler() : nullptr)
        return parent->ProcessEvent(event) || state->destroyed;
    if (qzTheApp && qzTheApp != this && event.GetEventType() != qzEVT_IDLE)
        return qzTheApp->ProcessEvent(event) || state->destroyed;
    return false;
}

bool qz::WouldProcess(qzEvtHandler& handler, qzEvent& event) {
    const qzEventType type = event.GetEventType();
    const qz::ScopedValue<qzEventType> sought(probedType, type);
    event.SetEventType(ProbeType());
    const qzEvent* const outer = probedEvent.exchange(&event);
    const bool processed = handler.ProcessEvent(event);
    probedEvent.store(outer);
    event.SetEventType(type);
    return processed;
}

qzEvtHandler* qzEvtHandler::StillThere(qzEvtHandler* handler,
                                       const std::weak_ptr<const State>& state) {
    const std::shared_ptr<const State> alive = state.lock();
    return alive && !alive->destroyed ? handler : nullptr;
}

/// Also true if this handler has been destroyed meanwhile.
bool qzEvtHandler::SearchOwnTables(qzEvent& event, const State& state) {
    if (!state.connected.empty() && (SearchDynamicEventTable(event) || state.destroyed))
        return true;

    qzEvtHandler* const validator =
        event.GetEventObject() == this ? GetValidatingHandler() : nullptr;
    if (validator && (validator->ProcessEvent(event) || state.destroyed))
        return true;

    for (const qzEventTable* table = GetEventTable(); table; table = table->baseTable) {
        if (SearchEventTable(*table, event) || state.destroyed)
            return true;
    }
    return false;
}

bool qzEvtHandler::SearchEventTable(const qzEventTable& table, qzEvent& event) {
    // A static initialiser may send an event before the table's own has run.
    for (const qzEventTableEntry* entry = table.entries; entry && entry->function; ++entry) {
        if (entry->eventType == TypeSought(event) && entry->MatchesId(event.GetId()))
            return CallEntry(*entry, *this, event);
    }
    return false;
}

bool qzEvtHandler::SearchDynamicEventTable(qzEvent& event) {
    const std::shared_ptr<State> state = m_state;
    const std::vector<qzDynamicEventTableEntry>& entries = state->connected;
    ++state->dispatching;
    const std::unique_ptr<State, void (*)(State*)> done(state.get(), [](State* ended) {
        if (--ended->dispatching == 0)
            ended->retired.clear();
    });

    // A function may connect, disconnect or delete the handler, which empties the table. Entries
    // only ever move towards the front, so those not yet tried stay below `end`.
    qzUint64 triedFrom = state->nextSerial;
    for (size_t end = entries.size(); end > 0; end = std::min(end - 1, entries.size())) {
        const qzDynamicEventTableEntry& entry = entries[end - 1];
        if (entry.serial >= triedFrom)
            continue;
        triedFrom = entry.serial;
        if (entry.function && entry.eventType == TypeSought(event) &&
            entry.MatchesId(event.GetId()) && CallEntry(entry, *this, event))
            return true;
    }
    return false;
}

void qzEvtHandler::Connect(int id, int lastId, qzEventType type, qzEventFunction function,
                           qzObject* userData) {
    m_state->connected.push_back({{id, lastId, function, userData}, type, m_state->nextSerial++});
}

bool qzEvtHandler::Disconnect(int id, int lastId, qzEventType type, qzEventFunction function,
                              qzObject* userData) {
    const auto matches = [&](const qzDynamicEventTableEntry& entry) {
        return entry.id == id && (lastId == qzID_ANY || entry.lastId == lastId) &&
               (type == qzEVT_NULL || entry.eventType == type) &&
               (!function || entry.function == function) &&
               (!userData || entry.userData == userData);
    };
    std::vector<qzDynamicEventTableEntry>& entries = m_state->connected;
    const auto found = std::find_if(entries.rbegin(), entries.rend(), matches);
    if (found == entries.rend())
        return false;

    m_state->Retire(found->userData);
    entries.erase(std::prev(found.base()));
    return true;
}

void qzEvtHandler::AddPendingEvent(const qzEvent& event) {
    std::unique_ptr<qzEvent> clone(event.Clone());
    if (!clone)
        return;
    clone->Unshare();

    // From the moment the event is queued, the main thread may process it and delete the handler.
    const std::shared_ptr<State> state = m_state;
    state->Push(std::move(clone));
    {
        const qz::PendingHandlersLocker locked;
        if (state->destroyed)
            return;
        if (!qzPendingEventHandlers)
            qzPendingEventHandlers = new qzList;
        qzPendingEventHandlers->Append(this);
    }
    if (!wokenForPendingEvents.exchange(true))
        qzWakeUpIdle();
}

bool qzEvtHandler::ProcessThreadEvent(const qzEvent& event) {
    AddPendingEvent(event);
    return true;
}

// A handler that posts to itself from its own function, to do more later, would otherwise keep
// the call going for ever, and the messages and the painting waiting behind it. Posting has woken
// the main loop again, so the events queued meanwhile come at its next idle time.
void qzEvtHandler::ProcessPendingEvents() {
    // A program's own call on one handler: what is queued from now on wakes the main thread again.
    if (drainBoundaries.empty())
        wokenForPendingEvents = false;
    const qzUint64 limit = std::min(drainLimit, eventsPosted.load());
    // If an event deletes the handler, the destructor empties the queue and the loop ends.
    const std::shared_ptr<State> state = m_state;
    while (const std::unique_ptr<qzEvent> event = state->Pop(limit))
        ProcessEvent(*event);
}

namespace {

qzEvtHandler* TakePendingHandler() {
    const qz::PendingHandlersLocker locked;
    qzNode* const first = qzPendingEventHandlers ? qzPendingEventHandlers->GetFirst() : nullptr;
    if (!first)
        return nullptr;
    auto* const handler = static_cast<qzEvtHandler*>(first->GetData());
    qzPendingEventHandlers->DeleteNode(first);
    return handler;
}

} // namespace

// Every handler with queued events is listed. The list's lock keeps a listed handler from finishing
// its destruction meanwhile, and no one takes the two locks the other way round.
void qz::DiscardPendingEventsFrom(const qzObject* source) {
    const qz::PendingHandlersLocker locked;
    if (!qzPendingEventHandlers)
        return;
    std::vector<const qzEvtHandler*> done;
    for (const qzObject* const listed : *qzPendingEventHandlers) {
        const auto* const handler = static_cast<const qzEvtHandler*>(listed);
        if (std::find(done.begin(), done.end(), handler) != done.end())
            continue;
        done.push_back(handler);
        handler->m_state->Discard(source);
    }
}

// The list gets a mark behind the handlers listed when the drain begins, and the drain stops at it:
// the handlers listed after it posted their events meanwhile. A drain nested in an event's function
// (a modal loop's idle time) passes the marks of those further out, and puts them back in front,
// where each of them ends its own drain.
//
// The wake-up is given back before the mark is placed and the count read: an event that this drain
// leaves was queued after that, and its queueing wakes the main thread again.
void qz::ProcessEveryPendingEvent() {
    wokenForPendingEvents = false;
    qzEvtHandler boundary;
    {
        const qz::PendingHandlersLocker locked;
        if (!qzPendingEventHandlers || qzPendingEventHandlers->IsEmpty())
            return;
        qzPendingEventHandlers->Append(&boundary);
    }
    const qz::ScopedValue<qzUint64> limit(drainLimit, eventsPosted.load());
    drainBoundaries.push_back(&boundary);

    std::vector<qzEvtHandler*> outerBoundaries;
    while (qzEvtHandler* const handler = TakePendingHandler()) {
        if (handler == &boundary)
            break;
        if (std::find(drainBoundaries.begin(), drainBoundaries.end(), handler) !=
            drainBoundaries.end())
            outerBoundaries.push_back(handler);
        else
            handler->ProcessPendingEvents();
    }

    drainBoundaries.pop_back();
    {
        const qz::PendingHandlersLocker locked;
        for (qzEvtHandler* const outer : outerBoundaries)
            qzPendingEventHandlers->Insert(outer);
    }
    // A loop nested in an event's function (a menu's, a message box's) may have taken the wake-up
    // of what was queued meanwhile. Given back before looking, so that an event queued after the
    // look wakes the thread itself.
    wokenForPendingEvents = false;
    if (HasEventsForALaterDrain() && !wokenForPendingEvents.exchange(true))
        qzWakeUpIdle();
}

// The marks of the drains further out are no events of their own.
bool qz::HasEventsForALaterDrain() {
    const qz::PendingHandlersLocker locked;
    if (!qzPendingEventHandlers)
        return false;
    for (const qzObject* const listed : *qzPendingEventHandlers) {
        if (std::find(drainBoundaries.begin(), drainBoundaries.end(), listed) ==
            drainBoundaries.end())
            return true;
    }
    return false;
}
