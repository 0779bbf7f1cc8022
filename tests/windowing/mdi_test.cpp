/*
 * Exercises a parent frame that hosts child frames in a client window, largely by reading back the
 * menus, styles and rectangles that Windows holds. The fixture's parent starts active with a File
 * and a Help menu, and AddChild opens a child, with a menu of its own on request, and lets the
 * queue settle. The rule behind the menu checks is that the active child's bar is displayed if it
 * has one and the parent's otherwise, with the Window menu worked into either.
 */
#include <qz/controls/button.h>
#include <qz/controls/tool_bar.h>
#include <qz/windowing/mdi.h>
#include <qz/windowing/menu.h>

#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <string>

using namespace qz::test;

namespace {

constexpr int kParentCommand = 100;
constexpr int kChildCommand = 200;

// Makes one menu per title, each with a single item, and numbers the items upwards: "&File" and
// "&Help" get 100 and 101. Bars for children start at 200, so an id tells whose bar a command came
// from.
qzMenuBar* MakeBar(std::initializer_list<const char*> titles, int firstId = kParentCommand) {
    auto* bar = new qzMenuBar;
    for (const char* title : titles) {
        auto* menu = new qzMenu;
        menu->Append(firstId++, "Item");
        bar->Append(menu, title);
    }
    return bar;
}

/// The labels of a native menu, with "!" after a popup that has been destroyed.
std::string Labels(HMENU menu) {
    // A null handle and a dead one give different words, so a test can compare a string whatever
    // state the window's menu is in.
    if (!::IsMenu(menu))
        return menu ? "destroyed" : "none";
    std::string labels;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char label[64] = "";
        ::GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
        const HMENU popup = ::GetSubMenu(menu, i);
        // A separator has an empty label and so shows as two bars in a row, as in "Onward||&1
        // Child".
        labels += (i ? "|" : "") + std::string(label) + (popup && !::IsMenu(popup) ? "!" : "");
    }
    return labels;
}

class Mdi : public GuiTest {
protected:
    Mdi() {
        parent->SetMenuBar(MakeBar({"&File", "&Help"}));
        ShowAndActivate(parent);
    }

    // The place and size are fixed because the geometry test counts on 10, 20. The child stays
    // open until the test deletes or closes it or the parent goes.
    qzMDIChildFrame* AddChild(const char* title, const char* menu = nullptr) {
        auto* child =
            new qzMDIChildFrame(parent, qzID_ANY, title, qzPoint(10, 20), qzSize(200, 120));
        if (menu)
            child->SetMenuBar(MakeBar({menu}, kChildCommand));
        Settle();
        return child;
    }

    // Asks the window itself, so the result is what is on display and not what the library has
    // recorded.
    std::string Displayed() const { return Labels(::GetMenu(parent->GetHWND())); }
    // The client window gives up its sunken edge while a child is maximized.
    bool HasEdge() const { return NativeExStyle(parent->GetClientWindow()) & WS_EX_CLIENTEDGE; }

    qzMDIParentFrame* const parent =
        new qzMDIParentFrame(nullptr, qzID_ANY, "Parent", qzPoint(20, 20), qzSize(600, 450));
};

} // namespace

TEST_F(Mdi, TheMenuFollowsTheChildrenAsTheyOpenSwitchAndClose) {
    // The Window menu stands before Help, and at the end of a bar that has no Help, as in
    // "&Chart|&Window" below.
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
    qzMDIChildFrame* plain = AddChild("Plain");
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
    qzMDIChildFrame* text = AddChild("Text", "&Text");
    qzMDIChildFrame* chart = AddChild("Chart", "&Chart");
    EXPECT_EQ(Displayed(), "&Chart|&Window");
    EXPECT_EQ(Labels(parent->GetWindowMenu()->GetNativeMenu()),
              "&Cascade|Tile &Horizontally|Tile &Vertically||&Arrange Icons|&Next|&Previous|"
              "|&1 Plain|&2 Text|&3 Chart");

    // Children are numbered in the order in which they were opened, so an offset of 1 picks the
    // second one, "Text".
    Send(parent, WM_COMMAND, qzID_MDI_FIRST_CHILD + 1);
    EXPECT_EQ(parent->GetActiveChild(), text);
    EXPECT_EQ(Displayed(), "&Text|&Window");
    text->Close();
    Settle();
    EXPECT_EQ(parent->GetActiveChild(), chart);
    EXPECT_EQ(Displayed(), "&Chart|&Window");

    // A round trip through full screen must not disturb the exchange of bars, which the two
    // activations after it check.
    parent->ShowFullScreen(true);
    parent->ShowFullScreen(false);
    plain->Activate();
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
    chart->Activate();
    EXPECT_EQ(Displayed(), "&Chart|&Window");
    // The only child left has no menu, so the parent's bar has to come back.
    delete chart;
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
    delete plain;
    delete AddChild("Last", "&Last");
    EXPECT_EQ(parent->GetActiveChild(), nullptr);
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
}

// Else the bar would be one whose commands no window takes.
TEST_F(Mdi, AChildWithoutAMenuShowsTheParentsWithItsShortcuts) {
    constexpr int kNew = 301;
    parent->GetMenuBar()->GetMenu(0)->Append(kNew, "&New\tCtrl+N");
    qzMDIChildFrame* plain = AddChild("Plain");
    AddChild("Chart", "&Chart");
    ASSERT_EQ(Displayed(), "&Chart|&Window");

    const EventRecorder events(parent, {qzEVT_COMMAND_MENU_SELECTED});
    plain->Activate();
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
    PressKey('N', {VK_CONTROL});
    const When opened(IsMenuOpen, [] { QueueKey('N'); });
    PressKey('F', {VK_MENU});
    // The same item is chosen once by its shortcut and once by its mnemonic, so exactly two
    // commands are due.
    EXPECT_TRUE(WaitUntil([&] { return events.Count() == 2; })) << events.Count();
    for (size_t n = 0; n < events.Count(); ++n)
        EXPECT_EQ(events.At(n).GetId(), kNew);
}

TEST_F(Mdi, ReplacingBarsAndTheWindowMenuLeavesOneLivePopup) {
    qzMenuBar* first = parent->GetMenuBar();
    parent->SetMenuBar(MakeBar({"&Other"}));
    // A bar that is taken down gives the Window menu back and returns to its own two menus.
    EXPECT_EQ(Labels(first->GetNativeMenu()), "&File|&Help");
    qzMenuBar* second = parent->GetMenuBar();
    parent->SetMenuBar(first);
    // Deleting the replaced bar must not destroy the Window menu, which is now part of the first
    // bar.
    delete second;
    first->SetLabelTop(1, "&Aid");
    EXPECT_EQ(Displayed(), "&File|&Window|&Aid");

    qzMDIChildFrame* child = AddChild("Child", "&Window");
    auto* own = new qzMenu;
    own->Append(qzID_MDI_NEXT, "Onward");
    parent->SetWindowMenu(own);
    EXPECT_EQ(Displayed(), "&Window|&Window");
    // A window menu that the program supplies keeps its own items in front, and the list of
    // children follows after a separator.
    EXPECT_EQ(Labels(own->GetNativeMenu()), "Onward||&1 Child");
    child->SetTitle("Renamed");
    EXPECT_EQ(Labels(own->GetNativeMenu()), "Onward||&1 Renamed");
    // The child's own menu is also labelled "&Window", so removal must not go by label. The popup
    // that remains holds "Item", which shows that the right one went.
    parent->SetWindowMenu(nullptr);
    EXPECT_EQ(Displayed(), "&Window");
    EXPECT_EQ(Labels(::GetSubMenu(::GetMenu(parent->GetHWND()), 0)), "Item");

    parent->SetMenuBar(nullptr);
    delete first;
    // From here on the parent has no bar, and setting the child's bar again, maximizing the child
    // and deleting it must all cope with that.
    child->SetMenuBar(child->GetMenuBar());
    child->Maximize();
    delete child;
    EXPECT_EQ(Displayed(), "none");
}

TEST_F(Mdi, CommandsAndHelpGoToTheOwnerOfTheDisplayedMenu) {
    const EventTypes types = {qzEVT_COMMAND_MENU_SELECTED, qzEVT_MENU_HIGHLIGHT};
    qzMDIChildFrame* child = AddChild("Child", "&Child");
    EventRecorder atChild(child, types);
    Send(parent, WM_MENUSELECT, kChildCommand, ::GetMenu(parent->GetHWND()));
    // Created after the highlight was sent, so that it records commands alone.
    EventRecorder atParent(parent, types);
    Send(parent, WM_COMMAND, kChildCommand);
    // The displayed bar is the child's and has no such item, so this command must reach neither
    // recorder.
    Send(parent, WM_COMMAND, kParentCommand);
    EXPECT_EQ(atChild.Take(), (EventTypes{qzEVT_MENU_HIGHLIGHT, qzEVT_COMMAND_MENU_SELECTED}));
    ASSERT_EQ(atParent.Count(), 1u) << "what the child leaves goes on to its parent";
    EXPECT_EQ(atParent.Last().GetEventObject(), child);

    qzMenu popup;
    popup.Append(300, "&Only");
    const When choose(IsMenuOpen, [] { QueueKey('O'); });
    // A popup menu that the parent opens reports to the parent, even though the child's bar is on
    // display.
    parent->PopupMenu(&popup, 300, 200);
    EXPECT_EQ(atParent.Last().GetId(), 300);

    delete child;
    // The parent's bar is displayed again, so the id that was ignored before is now accepted.
    Send(parent, WM_COMMAND, kParentCommand);
    EXPECT_EQ(atParent.Last().GetId(), kParentCommand);
}

// The parent's shortcut meets its item in the child's bar, which Windows consults before it sends
// the command.
TEST_F(Mdi, AParentShortcutMeetsTheChildsBarAsItIsNow) {
    constexpr int kSave = 300;
    parent->GetMenuBar()->GetMenu(0)->Append(kSave, "&Save\tCtrl+S");
    qzMDIChildFrame* child = AddChild("Child");
    auto* bar = new qzMenuBar;
    bar->Append(new qzMenu, "&File");
    // Same id as the parent's item but no shortcut of its own, so Ctrl+S can come only from the
    // parent's bar.
    bar->GetMenu(0)->Append(kSave, "&Save");
    child->SetMenuBar(bar);
    bool modified = false;
    const OnEvent<qzUpdateUIEvent> handler(parent, qzEVT_UPDATE_UI, [&](qzUpdateUIEvent& event) {
        if (event.GetId() == kSave)
            event.Enable(modified);
    });
    Settle();
    ASSERT_FALSE(bar->IsEnabled(kSave));

    const EventRecorder events(parent, {qzEVT_COMMAND_MENU_SELECTED});
    // Only the variable changes. The child's item is still disabled when the key arrives, so it
    // must be asked about again before the command can pass.
    modified = true;
    QueueKey('S', {VK_CONTROL});
    Settle();
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last().GetId(), kSave);
}

TEST_F(Mdi, ChildrenAreArrangedAndSwitched) {
    qzMDIChildFrame* one = AddChild("One");
    qzMDIChildFrame* two = AddChild("Two");
    parent->Tile();
    // Tiling puts the two windows one above the other, so they share x and differ in y.
    EXPECT_EQ(one->GetPosition().x, two->GetPosition().x);
    EXPECT_NE(one->GetPosition().y, two->GetPosition().y);

    EventRecorder activation(one, {qzEVT_ACTIVATE});
    // "Two" was opened last and is active, so with two children the next one is "One", and Ctrl+F6
    // leads back.
    parent->ActivateNext();
    EXPECT_EQ(parent->GetActiveChild(), one);
    EXPECT_TRUE(activation.Last<qzActivateEvent>().GetActive());
    PressKey(VK_F6, {VK_CONTROL});
    EXPECT_EQ(parent->GetActiveChild(), two);
    EXPECT_FALSE(activation.Last<qzActivateEvent>().GetActive());

    two->Maximize();
    EXPECT_FALSE(HasEdge());
    EXPECT_EQ(two->GetClientSize(), parent->GetClientWindow()->GetClientSize());
    two->Restore();
    EXPECT_TRUE(HasEdge());
    delete one;
    two->Maximize();
    // The child is deleted while maximized, without a restore before it, and the edge must return
    // all the same.
    delete two;
    EXPECT_TRUE(HasEdge());
    EXPECT_EQ(Displayed(), "&File|&Window|&Help");
}

TEST_F(Mdi, GeometryAllowsForTheBars) {
    parent->CreateToolBar()->SetSize(100, 30);
    parent->CreateStatusBar();
    // The request is queued and takes effect while AddChild settles, so the bars have their room
    // before anything is measured.
    parent->SendSizeEvent();
    qzMDIChildFrame* child = AddChild("Child");
    // Without a real offset from the tool bar the comparison that follows would prove little.
    ASSERT_GT(parent->GetClientAreaOrigin().y, 0);
    EXPECT_EQ(NativeRect(parent->GetClientWindow()), parent->GetClientRect());

    child->SetSize(220, 130);
    EXPECT_EQ(NativeRect(child), qzRect(10, 20, 220, 130));
    child->CreateStatusBar();
    child->SetClientSize(180, 90);
    EXPECT_EQ(child->GetClientSize(), qzSize(180, 90));
    EXPECT_EQ(child->GetPosition(), qzPoint(10, 20));

    child->SetSizeHints(170, -1);
    MINMAXINFO limits = {};
    // Windows asks for size limits with this message, so the minimum width is checked where
    // resizing would pick it up.
    Send(child, WM_GETMINMAXINFO, 0, &limits);
    EXPECT_EQ(limits.ptMinTrackSize.x, 170);
}

TEST_F(Mdi, EachChildRemembersItsFocus) {
    qzMDIChildFrame* one = AddChild("One");
    auto* upper = new qzButton(one, qzID_ANY, "Upper");
    auto* lower = new qzButton(one, qzID_ANY, "Lower", qzPoint(0, 40));
    lower->SetFocus();
    qzMDIChildFrame* two = AddChild("Two");
    // "Two" took over when it opened. Coming back must give the focus to "Lower", which had it
    // last, and not to the first button.
    one->Activate();
    EXPECT_EQ(qzWindow::FindFocus(), lower);

    // The remembered button is now gone, so the child has to fall back to one that it still has.
    delete lower;
    two->Activate();
    one->Activate();
    EXPECT_EQ(qzWindow::FindFocus(), upper);

    two->Activate();
    // With no focus to return to, activating the parent must still leave "Two" as the active
    // child.
    parent->SetLastFocus(nullptr);
    Send(parent, WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(parent->GetActiveChild(), two);
}

TEST_F(Mdi, CreationReportsFailure) {
    // Refuses to make a client window, without which creating the parent has to fail.
    struct Clientless : qzMDIParentFrame {
        qzMDIClientWindow* OnCreateClient() override { return nullptr; }
    };
    const LogCapture log;
    auto* broken = new Clientless;
    EXPECT_FALSE(broken->Create(nullptr, qzID_ANY, "Broken"));
    EXPECT_TRUE(log.Contains("Failed to create MDI parent frame."));

    auto* child = new qzMDIChildFrame;
    // A child needs a parent, and one that has a client window. After both refusals it must not be
    // left in the list of modeless windows either.
    EXPECT_FALSE(child->Create(nullptr, qzID_ANY, "Orphan"));
    EXPECT_FALSE(child->Create(broken, qzID_ANY, "Refused"));
    EXPECT_FALSE(qzModelessWindows.Find(child));
    // The child has no native window at this point, and the call must tolerate that.
    child->Maximize();

    auto* bare = new qzMDIParentFrame(nullptr, -7, "Bare", qzDefaultPosition, qzDefaultSize,
                                      qzDEFAULT_FRAME_STYLE | qzFRAME_NO_WINDOW_MENU);
    bare->SetMenuBar(MakeBar({"&Help"}));
    EXPECT_EQ(Labels(::GetMenu(bare->GetHWND())), "&Help");
    // The frame does not keep the -7 it was given but gets an id below -200.
    EXPECT_LT(bare->GetId(), -200);
}
