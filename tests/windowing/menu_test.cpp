/*
 * Compares the library's own record of a menu with the menu that Windows holds. Both Describe
 * functions write the same notation, so equal strings mean equal labels, marks and submenus.
 * CommandFrame gathers the commands that reach it as text, which lets one comparison cover their
 * number, order and values. A bar or a holding item takes its menus along when it is destroyed,
 * whereas a menu that was removed or replaced is the test's, and so some results are deleted on
 * the spot.
 */
#include <qz/windowing/menu.h>

#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include <gtest/gtest.h>

#include <random>

#include "support/event_recorder.h"
#include "support/gui.h"
#include "support/input.h"
#include "support/pump.h"

namespace {

// Goes by position, since ids may occur twice in one menu. A label of more than 99 characters
// would be cut short.
std::string NativeText(HMENU menu, int position) {
    char text[100] = "";
    ::GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
    return text;
}

/// What Windows holds: '*' marks a checked item, '~' a disabled one and '|' a new column.
std::string Describe(HMENU menu) {
    std::string all;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const HMENU subMenu = ::GetSubMenu(menu, i);
        // For an item with a submenu, Windows puts the number of its entries into the second byte.
        // Without the mask a submenu of 8 entries would yield 0x800, which is MF_SEPARATOR, and be
        // described as a separator.
        const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION) & (subMenu ? 0xFF : ~0u);
        all += std::string(state & MF_MENUBREAK ? "|" : "") + (state & MF_CHECKED ? "*" : "") +
               (state & MF_GRAYED ? "~" : "") + (state & MF_SEPARATOR ? "-" : NativeText(menu, i));
        // Each item ends in a space and a submenu follows its label in brackets, so an empty one
        // adds "() ".
        all += subMenu ? "(" + Describe(subMenu) + ") " : " ";
    }
    return all;
}

/// The same from the library's own records.
std::string Describe(const qzMenu& menu) {
    std::string all;
    for (const qzMenuItem* item : menu.GetMenuItems()) {
        // The qualified call bypasses any override in qzMenuItem, so the flag comes from the base
        // class's record.
        all += std::string(item->qzMenuItemBase::IsChecked() ? "*" : "") +
               (item->IsEnabled() ? "" : "~") +
               (item->IsSeparator() ? "-" : item->GetText().c_str());
        all += item->IsSubMenu() ? "(" + Describe(*item->GetSubMenu()) + ") " : " ";
    }
    return all;
}

std::string Native(const qzMenu& menu) {
    return Describe(menu.GetNativeMenu());
}

qzMenu* MenuWith(int id, const char* label) {
    auto* const menu = new qzMenu;
    menu->Append(id, label);
    return menu;
}

class CommandFrame : public qzFrame {
public:
    CommandFrame() : qzFrame(nullptr, qzID_ANY, "Menus") {
        SetMenuBar(bar);
        Connect(qzEVT_COMMAND_MENU_SELECTED, &CommandFrame::OnCommand);
        Connect(qzEVT_UPDATE_UI, &CommandFrame::OnUpdate);
    }

    /// The commands that a key without modifiers gives.
    std::string Press(int virtualKey) {
        // The key is posted below and not sent, because shortcuts are translated in the message
        // loop, which a sent message would bypass. Text from earlier presses is dropped first, so
        // the result belongs to this key alone.
        commands.clear();
        ::PostMessageA(GetHWND(), WM_KEYDOWN, virtualKey, 0);
        qzTheApp->Yield();
        return commands;
    }

    qzMenuBar* const bar = new qzMenuBar;
    std::string commands;

private:
    void OnCommand(qzCommandEvent& event) {
        // Choosing a plain item with id 1 adds "1:0 ".
        commands += std::to_string(event.GetId()) + ':' + std::to_string(event.GetInt()) + ' ';
    }
    // Leaves a visible trace on each item that is asked about: a text made from its id, a check
    // mark where the item can have one, and item 2 disabled. Tests that need their labels or
    // shortcuts intact disconnect this handler.
    void OnUpdate(qzUpdateUIEvent& event) {
        event.SetText(qzString::Format("#%d", event.GetId()));
        event.Check(true);
        event.Enable(event.GetId() != 2);
    }
};

TEST(Menu, StaysInStepWithWindowsThroughRandomEdits) {
    // The seed is fixed, so a failure comes back at the same step with the same edits.
    std::mt19937 random(1);
    qzMenu root;
    qzMenu* const inner = new qzMenu;
    // Remembered so that the destroying branch can spare it, as inner is edited until the last
    // step.
    const qzMenuItem* const innerItem = root.Append(1, "inner", inner);
    for (int step = 0; step < 1500; ++step) {
        qzMenu& menu = random() % 2 ? root : *inner;
        const size_t count = menu.GetMenuItemCount();
        // The position is drawn from 0 to count, and count lies past the end. The item may
        // therefore be null, and the branches that need one check for it.
        qzMenuItem* const item = menu.FindItemByPosition(random() % (count + 1));
        const qzString text = qzString::Format("t%d", step);
        const unsigned edit = random() % 7;
        // With 12 items in the menu, an edit of 0 or 1 falls through to the last branch and
        // changes the enabled state instead, which keeps the menus small.
        if (edit < 2 && count < 12) {
            // Few ids, so that some are there twice.
            const int id = static_cast<int>(random() % 6) - 1;
            const auto kind = id == qzID_SEPARATOR ? qzITEM_NORMAL : qzItemKind(random() % 3);
            ASSERT_NE(menu.Insert(random() % (count + 1), id, text, "", kind), nullptr);
        } else if (edit == 2) {
            menu.SetTitle(random() % 3 ? qzString() : text);
        } else if (item && edit == 3 && item != innerItem) {
            ASSERT_TRUE(menu.Destroy(item));
        } else if (item && edit == 4) {
            item->SetText(text);
        } else if (item && edit == 5) {
            item->Toggle();
        } else if (item && !item->IsSeparator()) {
            item->Enable(random() % 2);
        }
        // Compared after each edit, so the step reported is the one that first broke the
        // agreement.
        ASSERT_EQ(Native(root), Describe(root)) << "step " << step;
    }
}

TEST(Menu, KeepsItsRadioGroupsThroughInsertionAndRemoval) {
    qzMenu menu;
    menu.AppendRadioItem(1, "a");
    menu.AppendRadioItem(2, "b");
    // Ends the group although no separator follows. b and c are neighbours in different groups,
    // and the first item of each group starts out checked.
    menu.EndRadioGroup();
    menu.AppendRadioItem(3, "c");
    menu.AppendRadioItem(4, "d");
    menu.AppendSeparator();
    menu.AppendRadioItem(5, "e");
    EXPECT_EQ(Native(menu), "*a b *c d - *e ");

    menu.Insert(0, 6, "plain");
    // The check item lands between c and d without splitting their group: checking d still clears
    // c.
    menu.Insert(4, 7, "tick", "", qzITEM_CHECK)->Check();
    menu.Check(4, true);
    // Unchecking a radio item has no effect, so d stays checked and its group keeps a choice.
    menu.Check(4, false);
    EXPECT_EQ(Native(menu), "plain *a b c *tick *d - *e ");

    menu.Insert(1, 8, "front", "", qzITEM_RADIO);
    // "front" went in right before a and joined its group. "alone" has a plain item behind it, so
    // it forms a group of its own and is checked at once.
    menu.Insert(0, 9, "alone", "", qzITEM_RADIO);
    menu.Check(8, true);
    EXPECT_EQ(Native(menu), "*alone plain *front a b c *tick *d - *e ");

    // Removing the checked "front" passes the check to a. Removing "plain" makes "alone" and a
    // neighbours without merging their groups, so checking b afterwards clears a but not "alone".
    for (const int id : {8, 3, 6})
        menu.Destroy(id);
    EXPECT_EQ(Native(menu), "*alone *a b *tick *d - *e ");
    menu.Check(2, true);
    EXPECT_EQ(Native(menu), "*alone a *b *tick *d - *e ");
}

TEST(Menu, ShowsItsTitleInBoldAndIgnoresAClickOnIt) {
    CommandFrame frame;
    qzMenu menu("Title");
    menu.SetInvokingWindow(&frame);
    // The break applies to the item appended next, which is why the '|' stands before a.
    menu.Break();
    menu.AppendCheckItem(40000, "a")->Check();
    menu.Append(2, "b");
    EXPECT_EQ(Native(menu), "Title - |*a b ");
    // Windows draws the default item in bold. The query is by position, so 0 is the title itself.
    EXPECT_EQ(::GetMenuDefaultItem(menu.GetNativeMenu(), TRUE, 0), 0u);

    // 40000 does not fit a signed 16-bit number, so it must come back as 40000 and not as a
    // negative id. Of the three ids, the title's must produce no command.
    for (const int id : {qzID_MENU_TITLE, 40000, 2})
        menu.MSWCommand(0, static_cast<WORD>(id));
    EXPECT_EQ(frame.commands, "40000:8 2:0 ");

    // Clearing the title removes its separator as well.
    menu.SetTitle("");
    menu.Destroy(2);
    EXPECT_EQ(Native(menu), "|*a ");
}

/// Asks the window as Windows asks the owner of an owner-drawn menu item: true when it answered.
bool Measures(HWND owner, ULONG_PTR data, UINT* width) {
    // All fields start at zero, so a width that is still 0 shows that nobody filled it in.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = 7;
    measure.itemData = data;
    const bool answered = ::SendMessageA(owner, WM_MEASUREITEM, 0, LPARAM(&measure)) != 0;
    *width = measure.itemWidth;
    return answered;
}

bool Draws(HWND owner, ULONG_PTR data) {
    // Drawing needs a real device context, so the screen's is borrowed and given back before the
    // return.
    const HDC screen = ::GetDC(nullptr);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = 7;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hDC = screen;
    draw.rcItem = {0, 0, 50, 20};
    draw.itemData = data;
    const bool answered = ::SendMessageA(owner, WM_DRAWITEM, 0, LPARAM(&draw)) != 0;
    ::ReleaseDC(nullptr, screen);
    return answered;
}

// Called by a timer. The modal loop of an open menu still dispatches timer messages, so this can
// close a menu from which nobody chooses.
void CALLBACK CloseMenus(HWND, UINT, UINT_PTR, DWORD) {
    ::EndMenu();
}

TEST(Menu, LeavesOwnerDrawnItemsThatItDidNotMakeToWindows) {
    CommandFrame frame;
    const HWND owner = frame.GetHWND();
    qzMenu menu;
    qzMenuItem* const ours = menu.Append(1, "Ours");
    ours->SetOwnerDrawn(true);
    // Made and deleted at once, to obtain an address where an item used to be.
    auto* const gone = new qzMenuItem(nullptr, 2, "Gone");
    const auto goneData = reinterpret_cast<ULONG_PTR>(gone);
    delete gone;
    // A program's own record of an item: no object of the library at all.
    const struct {
        const char* label;
        unsigned long long words[4];
    } theirs = {"Theirs", {~0ull}};

    UINT width = 0;
    EXPECT_TRUE(Measures(owner, reinterpret_cast<ULONG_PTR>(ours), &width));
    EXPECT_GT(width, 0u);
    EXPECT_TRUE(Draws(owner, reinterpret_cast<ULONG_PTR>(ours)));
    // Tries a number that is no address, a pointer to a foreign record and the address of a
    // deleted item. Telling them from real items must not involve reading through the value, since
    // 7 alone would crash.
    for (const ULONG_PTR data : {ULONG_PTR(7), reinterpret_cast<ULONG_PTR>(&theirs), goneData}) {
        SCOPED_TRACE(data);
        width = 0;
        EXPECT_FALSE(Measures(owner, data, &width));
        EXPECT_EQ(width, 0u);
        EXPECT_FALSE(Draws(owner, data));
    }

    // A popup menu that the program made itself, with such an item, opens and closes.
    const HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_OWNERDRAW, 100, reinterpret_cast<LPCSTR>(7));
    ::AppendMenuA(popup, MF_STRING, 101, "Plain");
    ::SetTimer(owner, 1, 50, CloseMenus);
    // With TPM_RETURNCMD the call returns the chosen id, so 0 means that the menu closed without a
    // choice.
    EXPECT_EQ(::TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    ::KillTimer(owner, 1);
    ::DestroyMenu(popup);
}

TEST(Menu, AppliesTheFlagsThatAnItemGotOutside) {
    qzMenu menu;
    // The item knows its menu but is not in it yet, so its flags have no native item to go to and
    // must be applied on insertion.
    qzMenuItem* const item = qzMenuItemBase::New(&menu, 1, "a", "", qzITEM_CHECK);
    item->Check();
    item->Enable(false);
    EXPECT_TRUE(item->IsChecked());
    // The menu is empty, so position 1 lies past its end. The refused item remains the caller's
    // and goes in at 0 next.
    EXPECT_FALSE(menu.Insert(1, item));
    EXPECT_TRUE(menu.Insert(0, item));
    EXPECT_EQ(Native(menu), "*~a ");
}

TEST(Menu, LeavesAnItemWithTheCallerWhenWindowsRefusesIt) {
    qzMenu menu;
    ::DestroyMenu(menu.GetNativeMenu());
    // The native menu is gone, so appending must fail. The item lives on the stack, and a menu
    // that kept it anyway would later delete something that was not allocated with new.
    qzMenuItem item(nullptr, 1, "a");
    EXPECT_FALSE(menu.Append(&item));
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
    EXPECT_EQ(item.GetMenu(), nullptr);
}

TEST(Menu, FindsItemsAndUpdatesThemThroughTheTree) {
    CommandFrame frame;
    qzMenu* const menu = MenuWith(1, "&Exit\tCtrl+Q");
    qzMenu* const inner = MenuWith(2, "Save &&As");
    inner->AppendCheckItem(3, "More");
    menu->AppendSeparator();
    menu->Append(4, "&More", inner);
    frame.bar->Append(menu, "&File");

    // Mnemonic marks and the shortcut text do not count in the comparison: "E&xit" finds
    // "&Exit\tCtrl+Q".
    EXPECT_EQ(frame.bar->FindMenuItem("F&ile", "E&xit"), 1);
    EXPECT_EQ(menu->FindItem("Save &&As"), 2);
    // A doubled ampersand is a literal one, so this asks for "Save As", which is a different label
    // from "Save &As" as displayed.
    EXPECT_EQ(menu->FindItem("Save &As"), qzNOT_FOUND);
    // Two labels read "More" once the mark is dropped, and the search gives the item in the
    // submenu, not the one that opens it.
    EXPECT_EQ(menu->FindItem("More"), 3);
    EXPECT_EQ(menu->FindItem(""), qzNOT_FOUND);
    qzMenu* holder = nullptr;
    EXPECT_EQ(frame.bar->FindItem(3, &holder)->GetId(), 3);
    EXPECT_EQ(holder, inner);

    menu->UpdateUI(&frame);
    // The separator is not asked about, and the check mark takes hold only on item 3, the one
    // check item.
    EXPECT_EQ(Native(*menu), "#1 - #4(~#2 *#3 ) ");
}

TEST(Menu, AnUpdateHandlerMayDeleteTheMenuItWalks) {
    using qz::test::OnEvent;
    qzFrame window(nullptr, qzID_ANY, "Owner");
    // Each while its own item is asked about: the submenu, by way of the item that holds it, and
    // the whole menu. What comes after a deleted submenu moves up to its place and is passed over.
    const struct {
        int victim;
        const char* asked;
    } cases[] = {{2, "142"}, {1, "1"}};
    for (const auto& test : cases) {
        qzMenu* const menu = MenuWith(1, "a");
        auto* const inner = new qzMenu;
        inner->Append(2, "b");
        inner->Append(3, "c");
        menu->Append(4, "inner", inner);
        menu->Append(5, "d");

        std::string seen;
        // With victim 2 the walk asks about 1, then the holder 4, then 2, whose answer destroys 4
        // along with 2 and 3. Item 5 is passed over, which leaves "142".
        const OnEvent<qzUpdateUIEvent> handler(&window, qzEVT_UPDATE_UI, [&](qzUpdateUIEvent& e) {
            seen += std::to_string(e.GetId());
            if (e.GetId() == 1 && test.victim == 1)
                delete menu;
            else if (e.GetId() == test.victim)
                menu->Destroy(4);
        });
        menu->SetInvokingWindow(&window);
        menu->UpdateUI();
        EXPECT_EQ(seen, test.asked);
        // In the other case the handler has already deleted the menu during the walk.
        if (test.victim != 1)
            delete menu;
    }
}

TEST(MenuBar, ItsShortcutsFollowTheLabelsOfTheWholeTree) {
    CommandFrame frame;
    frame.Disconnect(qzID_ANY, qzEVT_UPDATE_UI); // it would relabel the items, and disable one
    qzMenu* const menu = MenuWith(1, "a\tF2");
    qzMenu* const inner = new qzMenu;
    menu->Append(9, "inner", inner);
    frame.bar->Append(menu, "File");
    EXPECT_EQ(frame.Press(VK_F2), "1:0 ");

    // The submenu is already part of an attached bar, so the change has to travel up from it to
    // the frame's shortcuts.
    inner->AppendCheckItem(2, "b\tF3");
    EXPECT_EQ(frame.Press(VK_F3), "2:1 ");
    frame.bar->SetLabel(2, "b\tF4");
    EXPECT_EQ(frame.Press(VK_F3), "");
    // Each press toggles the check item: F3 had checked it, giving 2:1, and F4 now clears it,
    // giving 2:0.
    EXPECT_EQ(frame.Press(VK_F4), "2:0 ");
    EXPECT_EQ(menu->FindAccel(2), 1);

    menu->Destroy(9);
    EXPECT_EQ(frame.Press(VK_F4), "");
    delete frame.bar->Remove(0);
    EXPECT_EQ(frame.Press(VK_F2), "");
    EXPECT_FALSE(frame.bar->GetCombinedAccelTable().Ok());
}

TEST(MenuBar, AnswersRealKeysOnceAndOnlyInItsOwnFrame) {
    using namespace qz::test;
    CommandFrame frame;
    qzMenu* const menu = MenuWith(1, "Stop\tCtrl+.");
    auto* const drawn = new qzMenuItem(menu, 2, "&Red");
    drawn->SetTextColour(qzColour(255, 0, 0));
    menu->Append(drawn);
    frame.bar->Append(menu, "&File");
    frame.Disconnect(qzID_ANY, qzEVT_UPDATE_UI);
    ShowAndActivate(&frame);

    PressKey(VK_OEM_PERIOD, {VK_CONTROL});
    // The period has character code 0x2E, which is also the virtual key code of Delete. A shortcut
    // stored as the bare character code would fire here as well.
    PressKey(VK_DELETE, {VK_CONTROL});
    EXPECT_EQ(frame.commands, "1:0 ");

    const When opened(IsMenuOpen, [] { QueueKey('R'); });
    PressKey('F', {VK_MENU});
    EXPECT_TRUE(WaitUntil([&] { return frame.commands == "1:0 2:0 "; })) << frame.commands;
    // The height is known only after the item has been measured, so this shows that the menu had
    // it measured on opening.
    EXPECT_GT(drawn->GetHeight(), 0u);

    // The new frame is owned by the first one and takes over the keyboard. A shortcut pressed
    // there must not reach the owner's menu.
    ShowAndActivate(new qzFrame(&frame, qzID_ANY, "Owned"));
    PressKey(VK_OEM_PERIOD, {VK_CONTROL});
    EXPECT_EQ(frame.commands, "1:0 2:0 ");
}

TEST(MenuBar, ArithmeticShortcutsFireOnTheNumericPadToo) {
    using namespace qz::test;
    CommandFrame frame;
    // The first plus joins the modifier to the key, and the second one is the key.
    qzMenu* const menu = MenuWith(1, "Zoom in\tCtrl++");
    menu->Append(2, "Zoom out\tCtrl+-");
    menu->Append(3, "Times\tCtrl+*");
    menu->Append(4, "Divide\tCtrl+/");
    frame.bar->Append(menu, "&View");
    frame.Disconnect(qzID_ANY, qzEVT_UPDATE_UI);
    ShowAndActivate(&frame);

    const std::pair<int, Modifiers> keys[] = {
        {VK_ADD, {VK_CONTROL}},      {VK_OEM_PLUS, {VK_CONTROL, VK_SHIFT}},
        {VK_SUBTRACT, {VK_CONTROL}}, {VK_OEM_MINUS, {VK_CONTROL}},
        {VK_MULTIPLY, {VK_CONTROL}}, {VK_DIVIDE, {VK_CONTROL}},
    };
    for (const auto& [key, modifiers] : keys)
        PressKey(key, modifiers);
    // Plus and minus are each pressed on two keys, times and divide on one, which gives the ids 1
    // 1 2 2 3 4.
    EXPECT_EQ(frame.commands, "1:0 1:0 2:0 2:0 3:0 4:0 ");

    // A table that is given its keys by handle translates them.
    ACCEL record = {FVIRTKEY | FCONTROL, VK_F2, 5};
    qzAcceleratorTable table;
    table.SetHACCEL(::CreateAcceleratorTableA(&record, 1));
    EXPECT_TRUE(table.Ok());
    // Set on the frame directly, without a menu. No item has the id 5, yet its command must
    // arrive.
    frame.SetAcceleratorTable(table);
    frame.commands.clear();
    PressKey(VK_F2, {VK_CONTROL});
    EXPECT_EQ(frame.commands, "5:0 ");
}

TEST(MenuBar, AnItemThatIsGivenABitmapInItsMenuIsDrawnAndChosenByItsMnemonic) {
    using namespace qz::test;
    CommandFrame frame;
    qzMenu* const menu = MenuWith(1, "Plain");
    frame.bar->Append(menu, "&File");
    qzMenuItem* const drawn = menu->Append(2, "&Open");
    // The item is in the menu by now, so the native item has to be changed along with the
    // library's.
    drawn->SetBitmap(qzBitmap(32, 32));
    frame.Disconnect(qzID_ANY, qzEVT_UPDATE_UI);
    ShowAndActivate(&frame);

    const When opened(IsMenuOpen, [] { QueueKey('O'); });
    PressKey('F', {VK_MENU});
    EXPECT_TRUE(WaitUntil([&] { return frame.commands == "2:0 "; })) << frame.commands;
    // The bitmap is 32 by 32, so the row must be at least that high and the margin wider than
    // that.
    EXPECT_GE(drawn->GetHeight(), 32u);
    EXPECT_GT(drawn->GetMarginWidth(), 32);
    // The margin width is static and outlives this menu, so it is put back for the tests that
    // follow.
    qzOwnerDrawn::ms_nLastMarginWidth = qzOwnerDrawn::GetDefaultMarginWidth();
}

TEST(MenuBar, ShowsTheChangesMadeWhileItWasDetached) {
    CommandFrame frame;
    frame.bar->Append(MenuWith(1, "a"), "A");
    frame.bar->Append(MenuWith(2, "b"), "B");
    frame.SetMenuBar(nullptr);

    // By titles, the detached bar goes from A B to A C, then A D C, then D C, and finally New C.
    // The replaced and the removed menu are deleted here because the bar has let go of them.
    delete frame.bar->Replace(1, MenuWith(3, "c"), "C");
    frame.bar->Insert(1, MenuWith(4, "d"), "D");
    delete frame.bar->Remove(0);
    frame.bar->SetLabelTop(0, "New");
    frame.SetMenuBar(frame.bar);
    frame.bar->EnableTop(1, false);
    // Relabelling comes after disabling on purpose: the new label must not enable the menu again.
    frame.bar->SetLabelTop(1, "Off");
    EXPECT_EQ(Describe(::GetMenu(frame.GetHWND())), "New(d ) ~Off(c ) ");
}

TEST(MenuBar, ReplacingOrRemovingATopMenuMovesItsWholeTree) {
    qzMenuBar bar;
    auto* oldDeep = new qzMenu;
    auto* newDeep = new qzMenu;
    auto* old = new qzMenu;
    auto* replacement = new qzMenu;
    old->Append(1, "old", oldDeep);
    replacement->Append(2, "new", newDeep);
    bar.Append(old, "A");
    // oldDeep was nested before its parent joined the bar, so the link to the bar must be passed
    // down the whole tree.
    ASSERT_EQ(oldDeep->GetMenuBar(), &bar);

    EXPECT_EQ(bar.Replace(0, replacement, "B"), old);
    EXPECT_FALSE(oldDeep->IsAttached());
    EXPECT_EQ(newDeep->GetMenuBar(), &bar);
    delete old;

    EXPECT_EQ(bar.Remove(0), replacement);
    EXPECT_FALSE(newDeep->IsAttached());
    delete replacement;
}

TEST(MenuBar, LeavesNoNativeMenuAndNoLinkBehind) {
    // Runs once for a bar without a native menu and once for one that has created it, as neither
    // may leave a handle behind.
    for (const bool created : {false, true}) {
        auto bar = std::make_unique<qzMenuBar>();
        qzMenu* menus[5];
        std::vector<HMENU> handles;
        for (qzMenu*& menu : menus)
            handles.push_back((menu = new qzMenu)->GetNativeMenu());
        menus[0]->Append(1, "kept", menus[1]);
        menus[0]->Append(2, "taken", menus[2]);
        menus[2]->Append(3, "deep", menus[3]);
        bar->Append(menus[0], "A");
        bar->Append(menus[4], "B");
        if (created)
            handles.push_back(bar->Create());
        EXPECT_EQ(menus[3]->GetMenuBar(), bar.get());

        // Delete takes the item out but leaves its submenu alive, whereas Destroy deletes the
        // submenu too. So menus[2] outlives the bar, still holding menus[3], and is deleted by
        // hand below.
        menus[0]->Delete(2);
        bar.reset();
        EXPECT_FALSE(menus[3]->IsAttached());
        EXPECT_EQ(Native(*menus[2]), "deep() ");
        delete menus[2];
        // The handles were noted at the start, because by now no menu object is left to ask for
        // them.
        for (const HMENU handle : handles)
            EXPECT_FALSE(::IsMenu(handle));
    }
}

} // namespace
