/*
 * Drives a real frame with native messages, queued keys and idle time, and checks how its menus,
 * status bar and child frames respond. The fixture gives its frame a bar with one File menu, whose
 * items bear the ids of the enum. A frame deletes the bar it holds when it dies, while a bar that
 * was replaced or detached is the caller's. Recorders, handlers and watches are scoped objects
 * that observe a window while a step runs, and Settle works off the queue and idle updates before
 * results are read.
 */
#include <qz/windowing/frame.h>

#include <qz/controls/button.h>
#include <qz/controls/status_bar.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/system_settings.h>

#include "support/gui.h"

namespace {

using namespace qz::test;

// The ids run from 100 to 103. kSubMenu is the item that opens the nested menu, and kNested is the
// item inside it.
enum { kPlain = 100, kCheck, kNested, kSubMenu };

// Returns a bar that no frame holds yet, so it is the caller's until SetMenuBar hands it over.
qzMenuBar* MakeMenuBar() {
    auto* nested = new qzMenu;
    nested->AppendCheckItem(kNested, "Nested");

    auto* menu = new qzMenu;
    // The text after the tab is the shortcut and the last argument is the help. The check item
    // below has no help, which lets tests tell an empty help text from a request to hide the help.
    menu->Append(kPlain, "&Plain\tCtrl+P", "Help for it");
    menu->AppendSeparator();
    menu->AppendCheckItem(kCheck, "&Check");
    menu->Append(kSubMenu, "&More", nested);

    auto* bar = new qzMenuBar;
    bar->Append(menu, "&File");
    return bar;
}

class Frame : public FrameTest {
protected:
    // bar is declared further down, but member initialisers run before this body, so it already
    // exists here.
    Frame() { frame->SetMenuBar(bar); }

    qzMenuBar* const bar = MakeMenuBar();
};

TEST_F(Frame, MenusAndShortcutsSendOneCommandEach) {
    EventRecorder events(frame, {qzEVT_MENU_OPEN, qzEVT_MENU_CLOSE, qzEVT_COMMAND_MENU_SELECTED});
    // The shortcut works without opening the menu, so the recorder must hold the command alone.
    PressKey('P', {VK_CONTROL});
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last().GetId(), kPlain);
    events.Clear();

    // Alt+F enters the modal menu loop of Windows, so an item cannot be chosen by code that
    // follows PressKey. The watcher is therefore set up first and queues the C once the menu is
    // open.
    const When open(IsMenuOpen, [] { QueueKey('C'); });
    PressKey('F', {VK_MENU});
    ASSERT_EQ(events.Types(),
              (EventTypes{qzEVT_MENU_OPEN, qzEVT_MENU_CLOSE, qzEVT_COMMAND_MENU_SELECTED}));
    EXPECT_EQ(events.Last().GetId(), kCheck);
    // The item is toggled before its command goes out, so the event already carries the new state.
    EXPECT_TRUE(events.Last<qzCommandEvent>().IsChecked());
    EXPECT_TRUE(bar->IsChecked(kCheck));
}

TEST_F(Frame, ADisabledItemSendsNothingAndNeitherDoesAFrameWithoutMenus) {
    const EventRecorder events(frame, {qzEVT_COMMAND_MENU_SELECTED});
    bar->Enable(kCheck, false);
    // True says that the id belongs to an item of the bar, not that a command was sent: the
    // disabled item is neither toggled nor reported.
    EXPECT_TRUE(frame->ProcessCommand(kCheck));
    EXPECT_FALSE(bar->IsChecked(kCheck));

    frame->SetMenuBar(nullptr);
    EXPECT_FALSE(frame->ProcessCommand(kPlain));
    EXPECT_EQ(events.Count(), 0u);
    // Detaching gave the bar back to the test, so the frame no longer deletes it.
    delete bar;
}

TEST_F(Frame, AReplacedBarBelongsToTheCallerAndTheCurrentOneDiesWithTheFrame) {
    qzMenuBar* second = MakeMenuBar();
    frame->SetMenuBar(second);
    EXPECT_EQ(::GetMenu(frame->GetHWND()), second->GetNativeMenu());
    EXPECT_FALSE(bar->IsAttached());

    // Full screen takes the native menu off the window, but the frame still holds its bar and puts
    // the same handle back afterwards.
    frame->ShowFullScreen(true);
    EXPECT_EQ(::GetMenu(frame->GetHWND()), nullptr);
    frame->ShowFullScreen(false);
    EXPECT_EQ(::GetMenu(frame->GetHWND()), second->GetNativeMenu());

    // The watch turns false when its window dies, which shows that the frame deleted its current
    // bar. The replaced one must still be usable after that.
    const qz::WindowWatch current(second);
    delete frame;
    EXPECT_FALSE(current);
    EXPECT_EQ(bar->GetMenuCount(), 1u);
    delete bar;
}

TEST_F(Frame, HighlightingAnItemGivesItsHelp) {
    // Records what the frame asks to have shown. "(none)" stands for hiding the help, as distinct
    // from showing an empty text.
    struct Helpful : qzFrame {
        using qzFrame::qzFrame;
        void DoGiveHelp(const qzString& text, bool show) override {
            help = show ? text.c_str() : "(none)";
        }
        std::string help;
    } helpful(nullptr, qzID_ANY, "");
    helpful.SetMenuBar(MakeMenuBar());

    const auto highlight = [&](int item, int flags, HMENU menu) {
        // No expected result equals this value, so a message that never led to DoGiveHelp fails
        // the comparison.
        helpful.help = "stale";
        ::SendMessageA(helpful.GetHWND(), WM_MENUSELECT, MAKEWPARAM(item, flags), LPARAM(menu));
        return helpful.help;
    };
    const HMENU menu = ::GetMenu(helpful.GetHWND());
    EXPECT_EQ(highlight(kPlain, MF_HILITE, menu), "Help for it");
    EXPECT_EQ(highlight(kCheck, MF_HILITE, menu), "");
    // With MF_POPUP the low word is a position and not an id, so 100 must not be looked up as
    // kPlain. In the next case, flags of 0xFFFF with a null menu are how Windows reports that the
    // menu has closed.
    EXPECT_EQ(highlight(kPlain, MF_POPUP, menu), "(none)");
    EXPECT_EQ(highlight(0, 0xFFFF, nullptr), "(none)");
}

TEST_F(Frame, HelpGivesTheFieldBackToTheProgramsOwnText) {
    frame->SetMenuBar(MakeMenuBar());
    const qzStatusBarBase* status = frame->CreateStatusBar();
    frame->SetStatusText("Ready");
    const HMENU menu = ::GetMenu(frame->GetHWND());
    const auto highlight = [&](int item, int flags, HMENU from) {
        ::SendMessageA(frame->GetHWND(), WM_MENUSELECT, MAKEWPARAM(item, flags), LPARAM(from));
        return std::string(status->GetStatusText().c_str());
    };

    EXPECT_EQ(highlight(kPlain, MF_HILITE, menu), "Help for it");
    // An item without help blanks the field. The program's own text comes back when the menu
    // closes, not between two items.
    EXPECT_EQ(highlight(kCheck, MF_HILITE, menu), "");
    EXPECT_EQ(highlight(0, 0xFFFF, nullptr), "Ready");

    // A text that the program shows meanwhile is the one that comes back.
    EXPECT_EQ(highlight(kPlain, MF_HILITE, menu), "Help for it");
    frame->SetStatusText("Saved");
    // The new text is kept behind the help, which stays visible until the menu closes.
    EXPECT_EQ(status->GetStatusText(), "Help for it");
    EXPECT_EQ(highlight(0, 0xFFFF, nullptr), "Saved");
    // A second closing message finds nothing left to restore and must not bring back an older text
    // such as "Ready".
    EXPECT_EQ(highlight(0, 0xFFFF, nullptr), "Saved");
}

TEST_F(Frame, HelpGivesBackOnlyTheFieldItCoveredOfTheBarItCovered) {
    frame->CreateStatusBar(2);
    frame->SetStatusText("Ready");
    frame->SetStatusText("Other", 1);
    const auto text = [&](int field) {
        return std::string(frame->GetStatusBar()->GetStatusText(field).c_str());
    };

    // The help field changes while help shows: the covered field gets its text back.
    frame->DoGiveHelp("Help", true);
    frame->SetStatusBarPane(1);
    frame->SetStatusText("Now", 0);
    EXPECT_EQ(text(0), "Help");
    // Field 0 gets "Now", the text set while it was covered, and not the older "Ready". The help
    // moves on to field 1, whose "Other" is kept in turn.
    frame->DoGiveHelp("More help", true);
    EXPECT_EQ(text(0), "Now");
    EXPECT_EQ(text(1), "More help");
    frame->DoGiveHelp(qzString(), false);
    EXPECT_EQ(text(0), "Now");
    EXPECT_EQ(text(1), "Other");
    frame->SetStatusBarPane(0);

    // A pushed text stays on top of the program's own text, not of the help.
    frame->DoGiveHelp("Help", true);
    frame->PushStatusText("Busy");
    EXPECT_EQ(text(0), "Busy");
    // The push has already replaced the help on display, so hiding the help must leave "Busy"
    // alone. The pop then uncovers "Now", not "Help".
    frame->DoGiveHelp(qzString(), false);
    EXPECT_EQ(text(0), "Busy");
    frame->PopStatusText();
    EXPECT_EQ(text(0), "Now");

    // A bar that replaces the one help covered owes the old bar's text nothing.
    frame->DoGiveHelp("Help", true);
    // The frame has to forget a status bar that is deleted directly, even while help covers one of
    // its fields.
    delete frame->GetStatusBar();
    ASSERT_EQ(frame->GetStatusBar(), nullptr);
    frame->CreateStatusBar();
    frame->SetStatusText("New");
    EXPECT_EQ(text(0), "New");
    // "Now" was kept for the deleted bar. Ending the help must not write it into the new one.
    frame->DoGiveHelp(qzString(), false);
    EXPECT_EQ(text(0), "New");
}

TEST_F(Frame, IdleTimeAsksTheFocusedWindowAboutEveryItem) {
    auto* focused = new qzWindow(frame, qzID_ANY);
    focused->SetFocus();
    // The handler sits on the focused child, not on the frame, so it answers only if the requests
    // start at the focus. It leaves kCheck unanswered, whose state must then stay as it was.
    const OnEvent<qzUpdateUIEvent> handler(focused, qzEVT_UPDATE_UI, [](qzUpdateUIEvent& event) {
        if (event.GetId() == kPlain)
            event.Enable(false);
        if (event.GetId() == kNested) {
            event.Check(true);
            event.SetText("Renamed");
        }
    });
    Settle();

    // The native menu is read, since that is where the answers must arrive. MF_BYCOMMAND searches
    // submenus too, which is how kNested is found from the bar.
    const HMENU native = ::GetMenu(frame->GetHWND());
    char label[32] = {};
    ::GetMenuStringA(native, kNested, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Renamed");
    EXPECT_TRUE(::GetMenuState(native, kNested, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(native, kPlain, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(native, kCheck, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
}

// Windows reports no leaving, so idle time notices it; a frame's idle time updates its menus too.
TEST_F(Frame, TheMouseLeavesAFrameAsOftenAsItEntersIt) {
    // This disables whatever it is asked about. Were the frame itself asked about, it would end up
    // disabled, which the last check would notice.
    const OnEvent<qzUpdateUIEvent> disableAll(frame, qzEVT_UPDATE_UI,
                                              [](qzUpdateUIEvent& event) { event.Enable(false); });
    EXPECT_EQ(EnterAndLeaveTwice(frame, qzPoint(10, 10)),
              (EventTypes{qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW, qzEVT_ENTER_WINDOW,
                          qzEVT_LEAVE_WINDOW}));
    // The menu items are asked about, but not the frame itself.
    EXPECT_TRUE(::GetMenuState(::GetMenu(frame->GetHWND()), kPlain, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(Frame, AShortcutRightAfterTheChangeThatEnablesItIsNotLost) {
    auto* text = new qzTextCtrl(frame, qzID_ANY);
    ShowAndActivate(frame);
    text->SetFocus();
    // The answer depends on the text control, so the item may be enabled only once the X has been
    // processed.
    const OnEvent<qzUpdateUIEvent> handler(frame, qzEVT_UPDATE_UI, [&](qzUpdateUIEvent& event) {
        if (event.GetId() == kPlain)
            event.Enable(text->IsModified());
    });
    Settle();
    ASSERT_FALSE(bar->IsEnabled(kPlain));

    // Both keys wait in the queue together, with no idle time between them.
    const EventRecorder events(frame, {qzEVT_COMMAND_MENU_SELECTED});
    QueueKey('X');
    QueueKey('P', {VK_CONTROL});
    Settle();
    EXPECT_EQ(text->GetValue(), "x");
    // Idle time had left the item disabled, so the command can arrive only if the item is asked
    // about again when the shortcut comes.
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last().GetId(), kPlain);
}

TEST_F(Frame, ACommandAsksAgainAboutAnItemThatIdleTimeDisabled) {
    bool enabled = false;
    const OnEvent<qzUpdateUIEvent> handler(frame, qzEVT_UPDATE_UI,
                                           [&](qzUpdateUIEvent& event) { event.Enable(enabled); });
    Settle();
    const EventRecorder events(frame, {qzEVT_COMMAND_MENU_SELECTED});
    EXPECT_TRUE(frame->ProcessCommand(kCheck));
    EXPECT_EQ(events.Count(), 0u);

    // No idle time follows this change, so ProcessCommand has to ask the handler itself instead of
    // going by the disabled state from before.
    enabled = true;
    EXPECT_TRUE(frame->ProcessCommand(kCheck));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_TRUE(events.Last<qzCommandEvent>().IsChecked());
}

TEST_F(Frame, AnUpdateHandlerMayDeleteItsItemOrTheBar) {
    const OnEvent<qzUpdateUIEvent> handler(frame, qzEVT_UPDATE_UI, [&](qzUpdateUIEvent& event) {
        // The answer is given before the deletions, so the walk comes back with a change for an
        // item that no longer exists and must not apply it.
        event.Enable(false);
        if (event.GetId() == kPlain)
            bar->GetMenu(0)->Destroy(kPlain);
        if (event.GetId() == kNested) {
            // Detaching first makes the bar the handler's own to delete.
            frame->SetMenuBar(nullptr);
            delete bar;
        }
    });
    Settle();
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

TEST_F(Frame, AnUpdateHandlerMayDeleteTheMenuItWalks) {
    // First the nested menu, through the item that holds it; at the next idle time the File menu.
    const OnEvent<qzUpdateUIEvent> handler(frame, qzEVT_UPDATE_UI, [&](qzUpdateUIEvent& event) {
        if (event.GetId() == kNested)
            bar->GetMenu(0)->Destroy(kSubMenu);
        else if (event.GetId() == kCheck && !bar->FindItem(kSubMenu))
            delete bar->Remove(0);
    });
    frame->DoMenuUpdates();
    EXPECT_EQ(bar->FindItem(kNested), nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    // In the first walk kCheck came before the submenu, when kSubMenu still existed, so the File
    // menu survived. Now kSubMenu is gone, and the request for kCheck removes and deletes the
    // whole menu.
    frame->DoMenuUpdates();
    EXPECT_EQ(bar->GetMenuCount(), 0u);
}

TEST_F(Frame, ChildFramesAreMinimizedAndBroughtBackWithIt) {
    // Going from minimized straight to maximized must bring the children back just as a plain
    // restore does, and report it once.
    for (const bool toMaximized : {false, true}) {
        SCOPED_TRACE(toMaximized);
        qzFrame visible(frame, qzID_ANY, ""), minimized(frame, qzID_ANY, "");
        qzFrame hidden(frame, qzID_ANY, ""), hiddenMeanwhile(frame, qzID_ANY, "");
        hiddenMeanwhile.Show();
        visible.Show();
        minimized.Show();
        // Minimized on its own before its parent, so it has to stay minimized when the parent
        // comes back.
        minimized.Iconize();

        frame->Iconize();
        EXPECT_TRUE(::IsIconic(visible.GetHWND()));
        // Hidden while the parent is minimized, so bringing the parent back must not show it
        // again.
        hiddenMeanwhile.Hide();

        const EventRecorder events(frame, {qzEVT_ICONIZE});
        toMaximized ? frame->Maximize() : frame->Restore();
        EXPECT_FALSE(::IsIconic(visible.GetHWND()));
        EXPECT_TRUE(::IsIconic(minimized.GetHWND()));
        EXPECT_FALSE(::IsWindowVisible(hidden.GetHWND()));
        EXPECT_FALSE(::IsWindowVisible(hiddenMeanwhile.GetHWND()));
        ASSERT_EQ(events.Count(), 1u);
        EXPECT_FALSE(events.Last<qzIconizeEvent>().IsIconized());
    }
}

TEST_F(Frame, WithNoRoomBesideItsBarsTheClientAreaIsEmpty) {
    frame->CreateStatusBar();
    frame->CreateToolBar()->Realize();
    frame->Iconize();
    EXPECT_EQ(frame->GetClientSize(), qzSize(0, 0));

    frame->Restore();
    // Computes the outer size whose native client area is 300 wide and just as high as the tool
    // bar. TRUE allows for the menu bar. The status bar needs room as well, so the height left
    // over would be negative and has to be reported as 0.
    const RECT bars = {0, 0, 300, frame->GetToolBar()->GetSize().height};
    RECT outer = bars;
    ::AdjustWindowRectEx(&outer, NativeStyle(frame), TRUE, NativeExStyle(frame));
    frame->SetSize(outer.right - outer.left, outer.bottom - outer.top);
    EXPECT_EQ(frame->GetClientSize(), qzSize(300, 0));
}

TEST_F(Frame, NewSystemColoursReplaceTheBackgroundsOfFramesAndPanels) {
    auto* panel = new qzPanel(frame);
    // Both windows get the same colour, so the checks show that each kind changes to a system
    // colour of its own.
    frame->SetBackgroundColour(qzColour(1, 2, 3));
    panel->SetBackgroundColour(qzColour(1, 2, 3));
    ::SendMessageA(frame->GetHWND(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(frame->GetBackgroundColour(),
              qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
    EXPECT_EQ(panel->GetBackgroundColour(), qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
}

TEST_F(Frame, EventsThatNobodyHandlesAreStillSentOnce) {
    auto* button = new qzButton(frame, qzID_ANY, "Button");
    Settle();
    EventRecorder events(frame, {qzEVT_PAINT, qzEVT_COMMAND_BUTTON_CLICKED, qzEVT_SIZE});
    frame->Refresh();
    // Update has the invalid area painted at once, so the paint event can be read without
    // settling.
    frame->Update();
    EXPECT_EQ(events.Take(), EventTypes{qzEVT_PAINT});
    Click(button);
    EXPECT_EQ(events.Take(), EventTypes{qzEVT_COMMAND_BUTTON_CLICKED});

    frame->SendSizeEvent();
    // The size event is queued and not sent directly, so nothing has arrived yet.
    EXPECT_EQ(events.Count(), 0u);
    Settle();
    EXPECT_EQ(events.At(0).GetEventType(), qzEVT_SIZE);
}

TEST_F(Frame, AnyHandlerMayDeleteTheFrame) {
    const std::pair<qzEventType, std::function<void(qzFrame*)>> cases[] = {
        {qzEVT_SIZE, [](qzFrame* f) { f->Maximize(); }},
        {qzEVT_SIZE, [](qzFrame* f) { f->ShowFullScreen(true); }},
        {qzEVT_ICONIZE, [](qzFrame* f) { f->Iconize(); }},
        {qzEVT_CLOSE_WINDOW, [](qzFrame* f) { ::SendMessageA(f->GetHWND(), WM_CLOSE, 0, 0); }},
        {qzEVT_COMMAND_MENU_SELECTED, [](qzFrame*) { PressKey('P', {VK_CONTROL}); }},
        {qzEVT_UPDATE_UI, [](qzFrame*) { Settle(); }},
    };
    for (const auto& [type, cause] : cases) {
        auto* victim = new qzFrame(nullptr, qzID_ANY, "Victim");
        victim->SetMenuBar(MakeMenuBar());
        // The shortcut goes to the active window, so the victim must be activated before its case
        // runs.
        ShowAndActivate(victim);
        const qz::WindowWatch watch(victim);
        const OnEvent<> handler(victim, type, [&](qzEvent&) {
            // Deleting the frame may raise the watched event again. Without this check the nested
            // call would delete it a second time.
            if (!victim->IsBeingDeleted())
                delete victim;
        });
        cause(victim);
        // The watch is asked because the victim's memory is gone. Getting here also shows that the
        // action returned through code that had just lost its frame.
        EXPECT_FALSE(watch) << type;
    }
}

} // namespace
