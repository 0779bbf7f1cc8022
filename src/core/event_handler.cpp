#include <qz/core/app_base.h>
#include <qz/core/event.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <utility>
#include <vector>

#include "core/event_probe.h"
#include "core/pending_handlers.h"
#include "core/scoped_value.h"

qzList* qzPendingEventHandlers = nullptr;
qzCriticalSection* qzPendingEventHandlersLock = nullptr;

namespace {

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
    using Queue = std::list<std::unique_ptr<qzEvent>>;

    void Push(std::unique_ptr<qzEvent> event) {
        const qzCriticalSectionLocker locked(queueLock);
        queue.push_back(std::move(event));
        everQueued = true;
    }

    size_t GetCount() {
        const qzCriticalSectionLocker locked(queueLock);
        return queue.size();
    }

    std::unique_ptr<qzEvent> Pop() {
        const qzCriticalSectionLocker locked(queueLock);
        if (queue.empty())
            return nullptr;
        std::unique_ptr<qzEvent> event = std::move(queue.front());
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
    if (!qz::wokenForPendingEvents.exchange(true))
        qzWakeUpIdle();
}

bool qzEvtHandler::ProcessThreadEvent(const qzEvent& event) {
    AddPendingEvent(event);
    return true;
}

void qzEvtHandler::ProcessPendingEvents() {
    // If an event deletes the handler, the destructor empties the queue and the loop ends. What is
    // queued meanwhile waits for the next round, so that a handler that queues its next step from
    // the step before lets the program's messages through.
    if (qz::roundsOverAllHandlers == 0)
        qz::wokenForPendingEvents = false;
    const std::shared_ptr<State> state = m_state;
    for (size_t left = state->GetCount(); left > 0; --left) {
        const std::unique_ptr<qzEvent> event = state->Pop();
        if (!event)
            break;
        ProcessEvent(*event);
    }
}
