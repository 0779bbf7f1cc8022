// The portable half of a window: its tree, its handlers and the things that it owns.
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/windowing/caret.h>
#include <qz/windowing/constraints.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/help_provider.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/tooltip.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qz::test;
using qz::WindowWatch;

namespace {

using Window = PanelTest;

/// Writes down what it is asked, and fails if its name is "bad".
class TracingValidator : public qzValidator {
public:
    // The trace is held by reference, so a validator and its clones append to the same string of
    // the test.
    TracingValidator(std::string name, std::string& trace) : m_name(name), m_trace(trace) {}

    // The tests pass a temporary to SetValidator, so the validator that a window goes on using has
    // to be a copy. The copy keeps the name and the shared trace.
    qzObject* Clone() const override { return new TracingValidator(m_name, m_trace); }
    bool Validate(qzWindow*) override { return Note('?'); }
    bool TransferToWindow() override { return Note('>'); }
    bool TransferFromWindow() override { return Note('<'); }

private:
    // Appends the operation and the name before deciding the result, so a failing call leaves its
    // mark too: validator "a" asked to validate adds "?a", and "bad" adds "?bad" and returns
    // false.
    bool Note(char operation) {
        m_trace += operation + m_name;
        return m_name != "bad";
    }

    std::string m_name;
    std::string& m_trace;
};

struct TableHelpProvider : qzHelpProvider {
    TableHelpProvider() { Set(this); }
    // Uninstalls with null, so that no global pointer to a dead provider remains.
    ~TableHelpProvider() override { Set(nullptr); }

    qzString GetHelp(const qzWindowBase* window) override {
        // Checks with count first because operator[] would insert an empty entry for an unknown
        // window, and a test expects the table to be empty after a destruction.
        return texts.count(window) ? texts[window] : qzString();
    }
    // Returning false for a window without text is what lets the request go on to its parent.
    // Since shown is overwritten by each call, it ends up with the answer of the last window
    // asked.
    bool ShowHelp(qzWindowBase* window) override {
        shown = GetHelp(window);
        return !shown.IsEmpty();
    }
    using qzHelpProvider::AddHelp;
    void AddHelp(qzWindowBase* window, const qzString& text) override { texts[window] = text; }
    void RemoveHelp(qzWindowBase* window) override { texts.erase(window); }

    // Keys are plain addresses and own nothing, so an entry has to be removed through RemoveHelp
    // before its window dies.
    std::map<const qzWindowBase*, qzString> texts;
    qzString shown;
};

/// Sits on a window's chain until the first click passes it, and then takes itself off, deleting
/// itself or not.
class OneShot : public qzEvtHandler {
public:
    OneShot(qzWindow* window, int& clicks, bool deleteItself)
        : m_window(window), m_clicks(clicks), m_deleteItself(deleteItself) {
        Connect(qzEVT_COMMAND_BUTTON_CLICKED, &OneShot::OnClick);
    }

private:
    // The counter belongs to the test and can still be read after this object is gone. Skip lets
    // the click travel on to the windows behind this handler.
    void OnClick(qzCommandEvent& event) {
        ++m_clicks;
        event.Skip();
        // Has to stay the last statement: with m_deleteItself set, this object no longer exists
        // when the call returns. It pops the top of the chain, so this handler must be the one
        // pushed last.
        m_window->PopEventHandler(m_deleteItself);
    }

    qzWindow* m_window;
    int& m_clicks;
    bool m_deleteItself;
};

} // namespace

TEST_F(Window, AutomaticIdsCountDownAndOthersAreKept) {
    const int first = AddWindow()->GetId();
    // An upper bound rather than an exact value, so the test does not depend on how many automatic
    // ids were taken before it.
    EXPECT_LE(first, -201);
    // An explicit negative id is kept and uses up no automatic one: if first is -201, the next
    // automatic id is still -202.
    EXPECT_EQ((new qzWindow(panel, -5))->GetId(), -5);
    EXPECT_EQ(AddWindow()->GetId(), first - 1);
}

TEST_F(Window, SearchesGoDepthFirstAndNamesFallBackToLabels) {
    qzWindow* outer = AddWindow();
    // Both twins share id 7 and the name, but inner sits one level deeper in the older branch. A
    // search level by level would meet later first; a depth-first one meets inner.
    auto* inner = new qzWindow(outer, 7, qzDefaultPosition, qzDefaultSize, 0, "twin");
    auto* later = new qzWindow(panel, 7, qzDefaultPosition, qzDefaultSize, 0, "twin");
    later->SetLabel("Caption");

    EXPECT_EQ(frame->FindWindow(7), inner);
    // The search includes the window it starts from.
    EXPECT_EQ(qzWindow::FindWindowById(7, later), later);
    EXPECT_EQ(qzWindow::FindWindowByName("twin"), inner);
    // No window has this name, so the global search falls back to labels. The member search below
    // looks at names alone, and the label search is case-sensitive.
    EXPECT_EQ(qzWindow::FindWindowByName("Caption"), later);
    EXPECT_EQ(frame->FindWindow("Caption"), nullptr);
    EXPECT_EQ(qzWindow::FindWindowByLabel("caption"), nullptr);
    EXPECT_EQ(qzGetTopLevelParent(inner), frame);
}

TEST_F(Window, ReparentingMovesTheObjectAndTheNativeWindow) {
    qzWindow* first = AddWindow();
    qzWindow* second = AddWindow();
    auto* child = new qzWindow(first, qzID_ANY);

    // Moving to the parent it already has changes nothing and reports false.
    EXPECT_FALSE(child->Reparent(first));
    EXPECT_TRUE(child->Reparent(second));
    EXPECT_EQ(::GetParent(child->GetHWND()), second->GetHWND());

    // Shows who owns the child after the move: destroying the old parent leaves it alive,
    // destroying the new one takes it along.
    const WindowWatch watch(child);
    first->Destroy();
    EXPECT_TRUE(watch);
    second->Destroy();
    EXPECT_FALSE(watch);
}

TEST_F(Window, CloseReportsWhetherItWasHandledWithoutVeto) {
    qzWindow* window = AddWindow();
    // Without a handler the close counts as unhandled, so the result is false, just as it is after
    // a veto.
    EXPECT_FALSE(window->Close());

    const OnEvent<qzCloseEvent> veto(window, qzEVT_CLOSE_WINDOW, [](auto& event) { event.Veto(); });
    EXPECT_FALSE(window->Close());
    // A forced close disregards the veto, so the same handler now yields true.
    EXPECT_TRUE(window->Close(true));
}

TEST_F(Window, DestructionLeavesNoTraceOfTheWindowOrItsChildren) {
    TableHelpProvider help;
    qzWindow* window = AddWindow();
    auto* child = new qzWindow(window, qzID_ANY);
    // Taken beforehand, because the window pointers cannot be dereferenced after the delete.
    const HWND handles[] = {window->GetHWND(), child->GetHWND()};
    auto* sizer = new qzBoxSizer(qzVERTICAL);
    sizer->Add(window);
    panel->SetSizer(sizer);
    child->SetHelpText("gone soon");
    child->SetFocus();
    frame->SetLastFocus(child);
    // A window that is deleted directly must also leave this list, or the later cleanup would
    // delete it a second time.
    qzPendingDelete.Append(window);

    delete window;
    for (const HWND hwnd : handles) {
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(qzFindWinFromHandle(hwnd), nullptr);
    }
    EXPECT_TRUE(panel->GetChildren().IsEmpty());
    EXPECT_TRUE(sizer->GetChildren().IsEmpty());
    EXPECT_TRUE(qzPendingDelete.IsEmpty());
    EXPECT_TRUE(help.texts.empty());
    // Compares the address alone; child is already destroyed here.
    EXPECT_NE(frame->GetLastFocus(), child);
}

TEST_F(Window, HandlersOfADestructionMayDestroyItAndItsAncestorsAgain) {
    qzWindow* outer = AddWindow();
    auto* middle = new qzWindow(outer, qzID_ANY);
    auto* inner = new qzWindow(middle, qzID_ANY);
    const WindowWatch watches[] = {WindowWatch(outer), WindowWatch(middle), WindowWatch(inner)};
    // Runs in the middle of the destruction that middle started. It asks again for inner, which is
    // already going, and for outer, an ancestor of the window being destroyed. All three must end
    // up gone without a double delete.
    const OnEvent<> again(inner, qzEVT_DESTROY, [&](qzEvent&) {
        inner->Destroy();
        outer->Destroy();
    });

    middle->Destroy();
    for (const WindowWatch& watch : watches)
        EXPECT_FALSE(watch);
}

TEST_F(Window, RemovedHandlersCanBeDeletedWithoutCuttingTheChain) {
    qzWindow* window = AddWindow();
    auto* inner = new qzEvtHandler;
    // Lives on the stack, so it has to leave the chain before the test ends and must be popped
    // without deletion.
    qzEvtHandler outer;
    window->PushEventHandler(inner);
    window->PushEventHandler(&outer);

    EXPECT_FALSE(window->RemoveEventHandler(nullptr));
    // The chain runs outer, inner, window. Taking out the middle link must join outer to window,
    // which is checked once inner is deleted.
    EXPECT_TRUE(window->RemoveEventHandler(inner));
    EXPECT_FALSE(window->RemoveEventHandler(inner));
    delete inner;
    EXPECT_EQ(outer.GetNextHandler(), window);
    EXPECT_EQ(window->PopEventHandler(), &outer);
    EXPECT_EQ(window->GetPreviousHandler(), nullptr);
    // With nothing pushed there is nothing to pop: the result is null, and the window itself is
    // not deleted despite the true.
    EXPECT_EQ(window->PopEventHandler(true), nullptr);
    EXPECT_EQ(window->GetEventHandler(), window);
}

TEST_F(Window, CommandEventsClimbUntilAWindowBlocksThem) {
    auto* button = new qzButton(AddWindow(), 9, "Go");
    EventRecorder seen(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    button->SendClickEvent();
    EXPECT_EQ(seen.Count(), 1u);

    // The click climbs from the button through its parent to the panel and stops there, so the
    // frame's count stays at 1.
    panel->SetExtraStyle(qzEX_BLOCK_EVENTS);
    button->SendClickEvent();
    EXPECT_EQ(seen.Count(), 1u);
}

TEST_F(Window, AHandlerThatTakesItselfOffLeavesTheClickToTheWindows) {
    auto* button = new qzButton(panel, 9, "Go", qzPoint(10, 20), qzSize(80, 30));
    EventRecorder seen(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    Settle();
    for (const bool deleteItself : {true, false}) {
        SCOPED_TRACE(deleteItself);
        int oneShotClicks = 0;
        auto* oneShot = new OneShot(panel, oneShotClicks, deleteItself);
        // Kept by the test unless it goes by itself.
        std::unique_ptr<OneShot> kept(deleteItself ? nullptr : oneShot);
        // The recorder spans both passes, so counts are taken relative to this: the first pass
        // goes from 0 to 2, the second from 2 to 4.
        const size_t before = seen.Count();
        panel->PushEventHandler(oneShot);

        // One click reaches both the handler and the frame. The second click below reaches the
        // frame alone, since the handler has taken itself off.
        Click(button);
        EXPECT_EQ(oneShotClicks, 1);
        EXPECT_EQ(panel->GetEventHandler(), panel);
        EXPECT_EQ(seen.Count(), before + 1);
        Click(button);
        EXPECT_EQ(oneShotClicks, 1);
        EXPECT_EQ(seen.Count(), before + 2);
    }
}

TEST_F(Window, SettingTheObjectThatIsHeldKeepsItAlive) {
    std::string trace;
    qzWindow* window = AddWindow();
    window->SetValidator(TracingValidator("a", trace));
    window->SetCaret(new qzCaret(window, 2, 9));
    window->SetToolTip("tip");
    window->SetSizer(new qzBoxSizer(qzVERTICAL));
    window->SetConstraints(new qzLayoutConstraints);

    qzValidator* validator = window->GetValidator();
    // The argument refers to the very object the window holds. Deleting the old one before taking
    // the new would leave the setter with a dead object, and the same goes for the pointers below.
    window->SetValidator(*validator);
    window->SetCaret(window->GetCaret());
    window->SetToolTip(window->GetToolTip());
    window->SetSizer(window->GetSizer());
    window->SetConstraints(window->GetConstraints());

    EXPECT_EQ(window->GetValidator(), validator);
    EXPECT_EQ(validator->GetWindow(), window);
    // These checks read through the held objects, so they would touch freed memory if a setter had
    // deleted one.
    EXPECT_EQ(window->GetCaret()->GetSize(), qzSize(2, 9));
    EXPECT_EQ(window->GetToolTip()->GetTip(), "tip");
    EXPECT_TRUE(window->Layout());
    EXPECT_FALSE(window->GetConstraints()->AreSatisfied());
}

TEST_F(Window, ValidatorsAreAskedInOrderAndBelowOnlyOnRequest) {
    std::string trace;
    qzWindow* first = AddWindow();
    first->SetValidator(TracingValidator("a", trace));
    (new qzWindow(first, qzID_ANY))->SetValidator(TracingValidator("b", trace));
    AddWindow()->SetValidator(TracingValidator("c", trace));

    panel->InitDialog();
    // The validator "b" belongs to a grandchild and is passed over without the recursive style.
    // The exchange empties the trace for the next part.
    EXPECT_EQ(std::exchange(trace, ""), ">a>c");

    panel->SetExtraStyle(qzEX_VALIDATE_RECURSIVELY);
    EXPECT_TRUE(panel->Validate());
    EXPECT_TRUE(panel->TransferDataFromWindow());
    // Each pass finishes before the next starts, and goes depth first: b, below a, comes before
    // its parent's sibling c.
    EXPECT_EQ(trace, "?a?b?c<a<b<c");
    // A window created after the style was set on its parent takes the style over.
    EXPECT_EQ(AddWindow()->GetExtraStyle(), qzEX_VALIDATE_RECURSIVELY);
}

TEST_F(Window, AFailingValidatorEndsThePassAndOnlyFillingWarns) {
    std::string trace;
    AddWindow()->SetValidator(TracingValidator("bad", trace));
    AddWindow()->SetValidator(TracingValidator("unasked", trace));
    const LogCapture log;

    EXPECT_FALSE(panel->Validate());
    EXPECT_FALSE(panel->TransferDataFromWindow());
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_FALSE(panel->TransferDataToWindow());
    EXPECT_EQ(log.Text(), "Could not transfer data to window");
    // One entry per pass: the second validator is not reached in any of the three.
    EXPECT_EQ(trace, "?bad<bad>bad");
}

TEST_F(Window, IdleTimeAppliesWhatUpdateHandlersAskFor) {
    auto* button = new qzButton(panel, qzID_ANY, "Old");
    qzWindow* plain = AddWindow();
    // Set on the panel, so it answers for both children. The text is offered to both, but the
    // plain window's label stays empty, while the button takes the text and is disabled.
    const OnEvent<qzUpdateUIEvent> update(panel, qzEVT_UPDATE_UI, [&](auto& event) {
        event.SetText("New");
        event.Enable(event.GetEventObject() != button);
    });

    Settle();
    EXPECT_FALSE(::IsWindowEnabled(button->GetHWND()));
    EXPECT_EQ(button->GetLabel(), "New");
    EXPECT_EQ(plain->GetLabel(), "");
}

TEST_F(Window, CapturesNestAndSkipDestroyedWindows) {
    qzWindow* first = AddWindow();
    qzWindow* second = AddWindow();
    qzWindow* third = AddWindow();
    // Nested captures stack up, even for the same window: first, first, second, second, third.
    // Destroying second drops both of its entries, so three releases are enough to empty the
    // stack: third, first, first.
    for (qzWindow* window : {first, first, second, second, third})
        window->CaptureMouse();
    second->Destroy();

    EXPECT_EQ(::GetCapture(), third->GetHWND());
    third->ReleaseMouse();
    EXPECT_TRUE(first->HasCapture());
    first->ReleaseMouse();
    EXPECT_TRUE(first->HasCapture());
    first->ReleaseMouse();
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(Window, HelpComesFromTheNearestWindowThatHasSome) {
    qzWindow* window = AddWindow();
    // Without a provider the text is stored nowhere, so a provider installed later finds none.
    panel->SetHelpText("lost without a provider");
    TableHelpProvider help;
    EXPECT_EQ(panel->GetHelpText(), "");

    panel->SetHelpText("about the panel");
    // The request names the child, which has no text, and is answered by the panel above it.
    HELPINFO request = {sizeof request, HELPINFO_WINDOW, 0, window->GetHWND(), 0, {3, 4}};
    Send(window, WM_HELP, 0, &request);
    EXPECT_EQ(help.shown, "about the panel");
}

TEST_F(Window, ControlAltMiddleClickTellsTheVersion) {
    char text[200] = "";
    // Registered before the click, because the box opens while the click is being handled. The
    // text is copied out before the button press closes the box.
    const DialogAnswer answer([&](HWND box) {
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        PostButtonPress(box, IDOK);
    });
    Click(AddWindow(), qzPoint(5, 5), Button::Middle, {VK_CONTROL, VK_MENU});
    EXPECT_NE(std::strstr(text, "MS Windows"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "2.4"), nullptr) << text;
}

namespace {

/// Counts the destruction messages that Windows sends to each native window of this thread.
class DestructionMessages {
public:
    // A hook procedure gets no user data, so it finds the counts through a static pointer. Hence
    // one object at a time.
    DestructionMessages() { s_counts = &m_counts; }
    ~DestructionMessages() {
        ::UnhookWindowsHookEx(m_hook);
        s_counts = nullptr;
    }
    int Count(HWND hwnd, UINT message) const {
        // Uses find because the method is const; a message that was not seen counts as 0.
        const auto found = m_counts.find({hwnd, message});
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    static LRESULT CALLBACK Hear(int code, WPARAM wParam, LPARAM lParam) {
        // The cast alone reads nothing. The structure is examined once code is known to be
        // HC_ACTION and counts are in place.
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_counts &&
            (sent->message == WM_DESTROY || sent->message == WM_NCDESTROY))
            ++(*s_counts)[{sent->hwnd, sent->message}];
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline std::map<std::pair<HWND, UINT>, int>* s_counts = nullptr;
    std::map<std::pair<HWND, UINT>, int> m_counts;
    // Declared after m_counts, so the map exists before the hook does. The hook is already active
    // before the constructor's body sets s_counts, which is why Hear tests for null.
    const HHOOK m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Hear, nullptr, ::GetCurrentThreadId());
};

} // namespace

// Children go before their parent, each hidden first, and the focus leaves the one that holds it
// as it would if each child were destroyed by itself.
TEST_F(Window, ChildrenAreHiddenAndDestroyedInOrderBeforeTheirParent) {
    struct Case {
        const char* focused;
        const char* trace;
    };
    // A window is hidden, then its children go, then it is destroyed itself, so c falls between
    // "inner:hide" and "inner:destroy". A focused child loses the focus after it is hidden, and
    // its parent receives it: outer for b, and inner for c although inner is already hidden.
    static const Case kCases[] = {
        {"", "a:hide a:destroy inner:hide c:hide c:destroy inner:destroy b:hide b:destroy "
             "outer:hide outer:destroy "},
        {"b", "a:hide a:destroy inner:hide c:hide c:destroy inner:destroy b:hide b:blur "
              "outer:focus b:destroy outer:hide outer:destroy "},
        {"c", "a:hide a:destroy inner:hide c:hide c:blur inner:focus c:destroy inner:destroy "
              "b:hide b:destroy outer:hide outer:destroy "},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.focused);
        qzWindow* outer = AddWindow(qzRect(0, 0, 200, 100));
        auto* a = new qzButton(outer, qzID_ANY, "a");
        auto* inner = new qzWindow(outer, qzID_ANY, qzPoint(0, 30), qzSize(100, 50));
        auto* b = new qzButton(outer, qzID_ANY, "b", qzPoint(100, 0));
        auto* c = new qzButton(inner, qzID_ANY, "c");
        const std::map<std::string, qzWindow*> windows = {
            {"outer", outer}, {"a", a}, {"inner", inner}, {"b", b}, {"c", c}};
        Settle();
        if (*test.focused)
            windows.at(test.focused)->SetFocus();

        // The listeners are attached after the focus is set, so the events of the setup stay out
        // of the trace.
        std::string trace;
        std::vector<std::unique_ptr<WindowListener>> listeners;
        std::vector<HWND> handles;
        for (const auto& [name, window] : windows) {
            handles.push_back(window->GetHWND());
            // The name is copied into the lambda by an init capture, because a structured binding
            // cannot be captured directly before C++20.
            for (const qzEventType type :
                 {qzEVT_SHOW, qzEVT_DESTROY, qzEVT_SET_FOCUS, qzEVT_KILL_FOCUS})
                listeners.push_back(std::make_unique<OnEvent<>>(
                    window, type, [&trace, name = name, type](qzEvent& event) {
                        // A show event is written as "hide" without looking at its state, since
                        // hiding is the one change expected from here on.
                        trace += name + (type == qzEVT_SHOW        ? ":hide "
                                         : type == qzEVT_DESTROY   ? ":destroy "
                                         : type == qzEVT_SET_FOCUS ? ":focus "
                                                                   : ":blur ");
                        // Lets the normal handling of the event continue, so that listening does
                        // not alter the destruction.
                        event.Skip();
                    }));
        }
        const DestructionMessages messages;
        delete outer;

        EXPECT_EQ(trace, test.trace);
        for (const HWND hwnd : handles) {
            EXPECT_FALSE(::IsWindow(hwnd));
            EXPECT_EQ(qzFindWinFromHandle(hwnd), nullptr);
            // Exactly one of each per native window: a child destroyed by itself must not be
            // destroyed again along with its parent.
            EXPECT_EQ(messages.Count(hwnd, WM_DESTROY), 1);
            EXPECT_EQ(messages.Count(hwnd, WM_NCDESTROY), 1);
        }
    }
}
