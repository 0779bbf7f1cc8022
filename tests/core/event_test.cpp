#include <qz/core/event.h>

#include <qz/core/pending_events.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <functional>

#include "support/scoped_app.h"

namespace {

std::string trace;

std::string TraceOf(qzEvtHandler& handler, qzEvent&& event) {
    trace.clear();
    const bool handled = handler.ProcessEvent(event);
    return trace + (handled ? "handled" : "unhandled");
}

void Note(const char* name, qzEvent& event) {
    trace += std::string(name) + ' ';
    event.Skip();
}

extern const qzEventType kPing;

class Base : public qzEvtHandler {
    QZ_HAS_EVENT_TABLE

    void OnAny(qzEvent& event) { Note("base", event); }
};

QZ_EVENT_TABLE(Base, qzEvtHandler, qzOn(kPing, &Base::OnAny), qzOn(qzEVT_IDLE, &Base::OnAny))

// Both bases before the handler move it away from the start of the object.
struct Padding {
    virtual ~Padding() = default;
    int padding[5] = {};
};

struct MixIn {
    void OnMixedIn(qzCommandEvent& event) { Note(mixInName, event); }
    const char* mixInName = "mixin";
};

class Derived : public Padding, public MixIn, public Base {
    QZ_HAS_EVENT_TABLE

public:
    void OnOlder(qzCommandEvent& event) { Note("older", event); }
    void OnNewer(qzCommandEvent& event) const { Note("newer", event); }

    qzEvtHandler* validator = nullptr;
    qzEvtHandler* parent = nullptr;

private:
    qzEvtHandler* GetValidatingHandler() override { return validator; }
    qzEvtHandler* GetParentHandler() override { return parent; }

    void OnSingle(qzCommandEvent& event) { Note(m_name, event); }
    void OnRange(qzCommandEvent& event) { Note("range", event); }
    void OnHandled(qzCommandEvent&) {}

    const char* m_name = "single";
};

QZ_EVENT_TABLE(Derived, Base, qzOn(kPing, 5, &Derived::OnSingle),
               qzOn(kPing, 5, 7, &Derived::OnRange), qzOn(kPing, 20, &Derived::OnMixedIn),
               qzOn(kPing, 30, &Derived::OnHandled))

// Gets its value after the tables that name it have been built.
const qzEventType kPing = qzNewEventType();

/// Runs a function for every event; `First` and `Second` are two more entries to connect.
class Scripted : public qzEvtHandler {
public:
    explicit Scripted(std::function<void(qzCommandEvent&)> action) : m_action(std::move(action)) {
        Connect(kPing, &Scripted::Run);
    }
    explicit Scripted(const char* name) : Scripted([name](qzEvent& event) { Note(name, event); }) {}

    void Run(qzCommandEvent& event) {
        const auto action = m_action; // it may delete this handler
        action(event);
    }
    void First(qzCommandEvent& event) { Note("first", event); }
    void Second(qzCommandEvent& event) { Note("second", event); }

private:
    std::function<void(qzCommandEvent&)> m_action;
};

class TracingApp : public qz::test::ScopedApp {
public:
    TracingApp() {
        for (const qzEventType type : {kPing, qzEVT_IDLE, qzEVT_ACTIVATE_APP})
            Connect(type, &TracingApp::OnAny);
    }
    int FilterEvent(qzEvent&) override {
        ++filtered;
        return verdict;
    }

    int verdict = -1;
    int filtered = 0;

private:
    void OnAny(qzEvent& event) { Note("app", event); }
};

struct Counted : qzObject, qzClientData {
    explicit Counted(int& deletions) : deleted(deletions) {}
    ~Counted() override { ++deleted; }
    int& deleted;
};

TEST(EventTypes, TheCoreTypesComeFirst) {
    EXPECT_EQ(qzEVT_NULL, 10000);
    EXPECT_EQ(qzEVT_SOCKET, 10017);
    EXPECT_EQ(qzEVT_SIZE, 10070);
    EXPECT_EQ(qzEVT_DETAILED_HELP, 10116);
    EXPECT_GT(kPing, 10116);
    const qzEventType drawn = qzNewEventType();
    EXPECT_EQ(qzNewEventType(), drawn + 1);
}

TEST(EventDispatch, GoesThroughEveryStationInOrder) {
    TracingApp app;
    Scripted validator("validator"), next("next"), parent("parent");
    Derived handler;
    handler.validator = &validator;
    handler.parent = &parent;
    handler.SetNextHandler(&next);
    handler.Connect(kPing, &Derived::OnOlder);
    handler.Connect(kPing, &Derived::OnNewer);

    qzCommandEvent event(kPing, 5);
    event.SetEventObject(&handler);
    EXPECT_EQ(TraceOf(handler, std::move(event)),
              "newer older validator app single base next app parent app unhandled");
    EXPECT_EQ(app.filtered, 7);

    handler.SetEvtHandlerEnabled(false);
    EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing, 5)), "next app parent app unhandled");
    handler.SetEvtHandlerEnabled(true);
    EXPECT_EQ(TraceOf(handler, qzIdleEvent()), "base unhandled");

    app.verdict = 0;
    EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing, 30)), "unhandled");
    app.verdict = 1;
    EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing, 5)), "handled");
}

TEST(EventDispatch, CallsOnlyTheFirstMatchOfATable) {
    const std::pair<int, const char*> cases[] = {
        {4, "base unhandled"},
        {5, "single base unhandled"},
        {6, "range base unhandled"},
        {7, "range base unhandled"},
        {8, "base unhandled"},
        {20, "mixin base unhandled"},
        {30, "handled"},
    };
    Derived handler;
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing, id)), expected) << id;
}

TEST(EventDispatch, DisconnectMatchesTheIdExactlyAndTheRestLoosely) {
    int deleted = 0;
    {
        Derived handler;
        handler.Connect(1, 3, kPing, &Derived::OnOlder, new Counted(deleted));
        handler.Connect(1, 3, kPing, &Derived::OnNewer, new Counted(deleted));
        handler.Connect(9, kPing, &Derived::OnNewer, new Counted(deleted));

        EXPECT_FALSE(handler.Disconnect(qzID_ANY));
        EXPECT_FALSE(handler.Disconnect(1, 2, kPing));
        EXPECT_FALSE(handler.Disconnect(1, qzEVT_IDLE));
        EXPECT_TRUE(handler.Disconnect(1, kPing, &Derived::OnOlder));
        EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing, 2)), "newer base unhandled");
        EXPECT_TRUE(handler.Disconnect(1));
        EXPECT_EQ(deleted, 2);
    }
    EXPECT_EQ(deleted, 3);
}

TEST(EventDispatch, SurvivesChangesToTheConnections) {
    Scripted handler([&](qzEvent& event) {
        Note("script", event);
        handler.Disconnect(kPing, &Scripted::Run);
        handler.Disconnect(kPing, &Scripted::Second);
        for (int i = 0; i < 100; ++i)
            handler.Connect(qzEVT_IDLE, &Scripted::Second);
        handler.Connect(kPing, &Scripted::Second);
    });
    handler.Disconnect(kPing, &Scripted::Run);
    handler.Connect(kPing, &Scripted::First);
    handler.Connect(kPing, &Scripted::Second);
    handler.Connect(kPing, &Scripted::Run);

    EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing)), "script first unhandled");
    EXPECT_EQ(TraceOf(handler, qzCommandEvent(kPing)), "second first unhandled");
}

// The data given with a connection lasts while its function runs, even when the function takes
// the connection out or deletes the handler.
TEST(EventDispatch, UserDataOutlivesTheCallThatDisconnectsIt) {
    struct Probe : qzObject {
        explicit Probe(int& count) : count(count) {}
        ~Probe() override { ++count; }
        int& count;
        int value = 42;
    };
    for (const bool deletes : {false, true}) {
        SCOPED_TRACE(deletes ? "handler deleted" : "disconnected");
        int deleted = 0, seen = -1;
        Scripted* handler = nullptr;
        handler = new Scripted([&](qzCommandEvent& event) {
            if (deletes)
                delete handler;
            else
                EXPECT_TRUE(handler->Disconnect(kPing, &Scripted::Run));
            // Looked at only while it has not been deleted, so that the test reads no freed memory.
            const auto* probe = static_cast<const Probe*>(event.GetCallbackUserData());
            seen = deleted == 0 ? probe->value : 0;
        });
        handler->Disconnect(kPing, &Scripted::Run);
        handler->Connect(qzID_ANY, kPing, &Scripted::Run, new Probe(deleted));
        qzCommandEvent event(kPing);
        handler->ProcessEvent(event);
        EXPECT_EQ(seen, 42);
        EXPECT_EQ(deleted, 1);
        if (!deletes)
            delete handler;
    }
}

// A handler pushed for one event, which takes itself off the chain when it comes, must not take
// the event with it when it skips it. The sender hears that it was handled either way, since it
// may be the handler that went.
TEST(EventDispatch, AHandlerThatTakesItselfOffPassesOnWhatItSkipped) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        Scripted before("before"), after("after");
        Scripted* doomed = new Scripted([&](qzEvent& event) {
            Note("doomed", event);
            event.Skip(skip);
            delete doomed;
        });
        before.SetNextHandler(doomed);
        doomed->SetPreviousHandler(&before);
        doomed->SetNextHandler(&after);

        EXPECT_EQ(TraceOf(before, qzCommandEvent(kPing)),
                  skip ? "before doomed after handled" : "before doomed handled");
        EXPECT_EQ(before.GetNextHandler(), &after);
        EXPECT_EQ(after.GetPreviousHandler(), &before);
    }

    // Nor when it only unlinks itself, as a window's PopEventHandler() does.
    {
        Scripted before("before"), after("after");
        Scripted unlinked([&](qzEvent& event) {
            Note("unlinked", event);
            before.SetNextHandler(&after);
            after.SetPreviousHandler(&before);
            unlinked.SetNextHandler(nullptr);
            unlinked.SetPreviousHandler(nullptr);
        });
        before.SetNextHandler(&unlinked);
        unlinked.SetPreviousHandler(&before);
        unlinked.SetNextHandler(&after);
        after.SetPreviousHandler(&unlinked);
        EXPECT_EQ(TraceOf(before, qzCommandEvent(kPing)), "before unlinked after unhandled");
    }

    // Nor may the event go on to a handler that the one going took with it.
    Scripted before("before");
    auto* after = new Scripted("after");
    Scripted* doomed = new Scripted([&](qzEvent& event) {
        Note("doomed", event);
        delete doomed;
        delete after;
    });
    before.SetNextHandler(doomed);
    doomed->SetPreviousHandler(&before);
    doomed->SetNextHandler(after);
    after->SetPreviousHandler(doomed);
    EXPECT_EQ(TraceOf(before, qzCommandEvent(kPing)), "before doomed handled");
}

TEST(PendingEvents, ArriveFromSeveralThreadsOnceEachAndInOrder) {
    static constexpr int kThreads = 4;
    static constexpr int kEventsEach = 500;
    int received[kThreads] = {};
    Scripted handler([&](qzCommandEvent& event) {
        EXPECT_EQ(event.GetInt(), received[event.GetId()]++);
        EXPECT_STREQ(event.GetString().c_str(), "payload");
    });

    using Job = std::pair<qzEvtHandler*, int>;
    const auto post = [](void* argument) WINAPI -> DWORD {
        const auto [target, id] = *static_cast<Job*>(argument);
        qzCommandEvent event(kPing, id);
        event.SetString("payload");
        for (int i = 0; i < kEventsEach; ++i) {
            event.SetInt(i);
            target->AddPendingEvent(event);
        }
        return 0;
    };
    Job jobs[kThreads];
    HANDLE threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        jobs[i] = {&handler, i};
        threads[i] = ::CreateThread(nullptr, 0, post, &jobs[i], 0, nullptr);
    }
    while (::WaitForMultipleObjects(kThreads, threads, TRUE, 0) == WAIT_TIMEOUT)
        qzTheApp->Yield();
    qzTheApp->Yield();

    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(received[i], kEventsEach);
        ::CloseHandle(threads[i]);
    }
}

TEST(PendingEvents, HoldAPrivateCopyOfTheString) {
    qzCommandEvent event(kPing);
    event.SetString("text");
    const std::unique_ptr<qzEvent> clone(event.Clone());
    EXPECT_EQ(static_cast<qzCommandEvent&>(*clone).GetString().c_str(), event.GetString().c_str());

    const char* queuedBuffer = event.GetString().c_str();
    Scripted handler([&](qzCommandEvent& queued) { queuedBuffer = queued.GetString().c_str(); });
    handler.AddPendingEvent(event);
    qzTheApp->ProcessPendingEvents();
    EXPECT_NE(static_cast<const void*>(queuedBuffer), event.GetString().c_str());
}

TEST(PendingEvents, GoWithTheirHandler) {
    Scripted survivor("survivor");
    Scripted* doomed = new Scripted([&](qzEvent& event) {
        Note("doomed", event);
        delete doomed;
    });
    auto early = std::make_unique<Scripted>("early");
    for (qzEvtHandler* handler : {early.get(), doomed, doomed, &survivor, doomed})
        handler->AddPendingEvent(qzCommandEvent(kPing));
    early.reset();

    trace.clear();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "doomed survivor ");
    EXPECT_TRUE(qzPendingEventHandlers->IsEmpty());
}

// A function that posts to its own handler, to do more later, must not keep the call going: the
// messages and the painting of the main loop wait behind it.
TEST(PendingEvents, ThoseQueuedWhileProcessingWaitForTheNextCall) {
    struct Case {
        const char* name;
        bool toOther;    // or to the handler itself
        bool throughApp; // or the handler's own call
    };
    static constexpr Case kCases[] = {
        {"itself, by its own call", false, false},
        {"itself, by the application", false, true},
        {"another handler, by the application", true, true},
    };
    static constexpr int kEnough = 20; // so that a call that went on would still end
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        int runs = 0;
        Scripted other("other");
        Scripted* self = nullptr;
        Scripted reposting([&](qzCommandEvent& event) {
            Note("self", event);
            if (++runs < kEnough)
                (test.toOther ? other : *self).AddPendingEvent(qzCommandEvent(kPing));
        });
        self = &reposting;
        reposting.AddPendingEvent(qzCommandEvent(kPing));

        trace.clear();
        for (const char* expected : {"self ", test.toOther ? "self other " : "self self "}) {
            test.throughApp ? qzTheApp->ProcessPendingEvents() : reposting.ProcessPendingEvents();
            EXPECT_EQ(trace, expected);
        }
    }
}

// A drain nested in an event's function, as a modal loop's idle time is, takes over what the one
// further out had left; that one then ends where it would have, and nothing queued is left behind.
TEST(PendingEvents, ANestedCallLeavesTheOuterOneItsEnd) {
    Scripted later("later");
    Scripted nesting([&](qzCommandEvent& event) {
        Note("nesting", event);
        later.AddPendingEvent(qzCommandEvent(kPing));
        qzTheApp->ProcessPendingEvents();
        later.AddPendingEvent(qzCommandEvent(kPing));
    });
    nesting.AddPendingEvent(qzCommandEvent(kPing));
    later.AddPendingEvent(qzCommandEvent(kPing));

    trace.clear();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "nesting later later ");
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "nesting later later later ");
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "nesting later later later ");
    EXPECT_TRUE(qzPendingEventHandlers->IsEmpty());
}

// A handler that queues its next step from the step before, to work between the user's input,
// must let the program's messages through between steps.
TEST(PendingEvents, WhatIsQueuedMeanwhileWaitsForTheNextRound) {
    constexpr int kSteps = 1000;
    int steps = 0, others = 0;
    Scripted other([&](qzCommandEvent&) { ++others; });
    qzEvtHandler* self = nullptr;
    Scripted worker([&](qzCommandEvent&) {
        if (++steps < kSteps) {
            self->AddPendingEvent(qzCommandEvent(kPing));
            other.AddPendingEvent(qzCommandEvent(kPing));
        }
    });
    self = &worker;
    worker.AddPendingEvent(qzCommandEvent(kPing));
    for (int round = 1; round <= 3; ++round) {
        qzTheApp->ProcessPendingEvents();
        EXPECT_EQ(steps, round);
    }
    while (steps < kSteps && !qzPendingEventHandlers->IsEmpty())
        qzTheApp->ProcessPendingEvents();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(steps, kSteps);
    EXPECT_EQ(others, kSteps - 1);
    EXPECT_TRUE(qzPendingEventHandlers->IsEmpty());
}

/// Takes the wake-ups that wait in this thread's queue, and counts them.
int TakeWakeUps() {
    int count = 0;
    MSG message;
    while (::PeekMessageA(&message, nullptr, WM_NULL, WM_NULL, PM_REMOVE))
        count += message.hwnd == nullptr;
    return count;
}

// Windows holds at most 10,000 posted messages for a thread; a worker's burst of events must not
// fill the main thread's queue with wake-ups, or the program's own messages would be refused. An
// event queued while the drain runs, after it has begun on the queue, wakes the thread again.
TEST(PendingEvents, ABurstWakesTheMainThreadOnce) {
    const auto wakeUps = TakeWakeUps;
    qzTheApp->ProcessPendingEvents();
    wakeUps();
    int received = 0;
    Scripted sink([&](qzCommandEvent&) { ++received; });
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 20000; ++i)
            sink.AddPendingEvent(qzCommandEvent(kPing));
        EXPECT_EQ(wakeUps(), 1);
        qzTheApp->ProcessPendingEvents();
        EXPECT_EQ(received, 20000 * round);
    }

    Scripted later("later");
    Scripted poster([&](qzCommandEvent&) { later.AddPendingEvent(qzCommandEvent(kPing)); });
    poster.AddPendingEvent(qzCommandEvent(kPing));
    EXPECT_EQ(wakeUps(), 1);
    trace.clear();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "");
    // Its own, and the one that the end of the drain gives back in case a loop took that.
    const int woken = wakeUps();
    EXPECT_GE(woken, 1);
    EXPECT_LE(woken, 2);
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(trace, "later ");
}

// The wake-up that a round's handler queues may be taken by a loop of its own (a menu's, a message
// box's); a program that processes one handler's events by itself must be woken again too.
TEST(PendingEvents, WhatIsLeftAfterARoundOrQueuedAfterAHandlersOwnCallHasItsWakeUp) {
    qzTheApp->ProcessPendingEvents();
    TakeWakeUps();
    int received = 0;
    Scripted later([&](qzCommandEvent&) { ++received; });
    Scripted first([&](qzCommandEvent&) {
        later.AddPendingEvent(qzCommandEvent(kPing));
        TakeWakeUps();
    });
    first.AddPendingEvent(qzCommandEvent(kPing));
    TakeWakeUps();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(received, 0);
    EXPECT_EQ(TakeWakeUps(), 1);
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(TakeWakeUps(), 0);

    for (int round = 1; round <= 2; ++round) {
        later.AddPendingEvent(qzCommandEvent(kPing));
        EXPECT_EQ(TakeWakeUps(), 1) << round;
        later.ProcessPendingEvents();
        EXPECT_EQ(received, 1 + round);
    }
    qzTheApp->ProcessPendingEvents();
    EXPECT_TRUE(qzPendingEventHandlers->IsEmpty());

    // Nor is the next event left without one when what took the wake-up went with its handler.
    Scripted deleting([&](qzCommandEvent&) {
        auto* const doomed = new Scripted([](qzCommandEvent&) {});
        doomed->AddPendingEvent(qzCommandEvent(kPing));
        TakeWakeUps();
        delete doomed;
    });
    deleting.AddPendingEvent(qzCommandEvent(kPing));
    TakeWakeUps();
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(TakeWakeUps(), 0);
    later.AddPendingEvent(qzCommandEvent(kPing));
    EXPECT_EQ(TakeWakeUps(), 1);
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(received, 4);
}

TEST(ClientData, OwnsObjectsAndOnlyStoresPointers) {
    int deleted = 0;
    Counted untyped(deleted);
    {
        qzEvtHandler handler;
        handler.SetClientObject(new Counted(deleted));
        handler.SetClientObject(new Counted(deleted));
        handler.SetClientObject(handler.GetClientObject());
        EXPECT_EQ(deleted, 1);

        qzClientDataContainer container;
        container.SetClientData(&untyped);
        EXPECT_EQ(container.GetClientData(), &untyped);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(AppBase, AnnouncesOnlyChangesOfActivity) {
    TracingApp app;
    trace.clear();
    for (const bool active : {true, false, false})
        app.SetActive(active);
    EXPECT_EQ(trace, "app ");
    EXPECT_FALSE(app.IsActive());
}

} // namespace
