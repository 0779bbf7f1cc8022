// What the window procedure makes of the messages that are not input.
#include "support/window_fixture.h"

#include <qz/graphics/window_dc.h>
#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>

#include <commctrl.h>
#include <shlobj.h>

#include <qz/core/win32_names.h>

#include <cstring>

using namespace qz::test;
using qz::WindowWatch;

namespace {

using WindowMessages = PanelTest;

HGLOBAL MakeDrop(const std::string& names, POINT point) {
    // The first field is the offset of the names, which start right behind the header. The two
    // FALSE values say that the point is in client coordinates and that the names are single-byte
    // text.
    const DROPFILES header = {sizeof header, point, FALSE, FALSE};
    // GHND fills the block with zeros. The two extra bytes thus end the last name and the list,
    // which matters because copy() below writes no terminator.
    const HGLOBAL block = ::GlobalAlloc(GHND, sizeof header + names.size() + 2);
    char* data = static_cast<char*>(::GlobalLock(block));
    std::memcpy(data, &header, sizeof header);
    names.copy(data + sizeof header, names.size());
    ::GlobalUnlock(block);
    // The block is unlocked but not freed here; it travels as the wParam of WM_DROPFILES.
    return block;
}

// PopupMenu() does not return while its menu is open, so the keys are queued for the menu's own
// message loop: Down marks the first item and Return chooses it.
void ChooseFirstMenuItem() {
    QueueKey(VK_DOWN);
    QueueKey(VK_RETURN);
}

} // namespace

TEST_F(WindowMessages, EachGivesItsEventAndSurvivesAHandlerThatDestroysTheWindow) {
    HELPINFO help = {sizeof help, HELPINFO_WINDOW, 0, nullptr, 0, {}};
    // The device context is the panel's, so it stays valid when the window under test is destroyed
    // while erasing its background.
    const HDC dc = ::GetDC(panel->GetHWND());
    // Some messages raise several events, and each gets a row of its own: WM_SETFOCUS appears once
    // for the child focus event and once for the focus event itself. SC_MINIMIZE has an extra low
    // bit set because the system uses the four lowest bits of that wParam for itself; they must be
    // masked off before comparing.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        qzEventType type;
    } kCases[] = {
        {WM_MOVE, 0, 0, qzEVT_MOVE},
        {WM_SIZE, SIZE_RESTORED, 0, qzEVT_SIZE},
        {WM_SHOWWINDOW, TRUE, 0, qzEVT_SHOW},
        {WM_ACTIVATE, WA_CLICKACTIVE, 0, qzEVT_ACTIVATE},
        {WM_SETFOCUS, 0, 0, qzEVT_CHILD_FOCUS},
        {WM_SETFOCUS, 0, 0, qzEVT_SET_FOCUS},
        {WM_KILLFOCUS, 0, 0, qzEVT_KILL_FOCUS},
        {WM_PAINT, 0, 0, qzEVT_PAINT},
        {WM_PAINT, 0, 0, qzEVT_NC_PAINT},
        {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, qzEVT_ERASE_BACKGROUND},
        {WM_SYSCOLORCHANGE, 0, 0, qzEVT_SYS_COLOUR_CHANGED},
        {WM_DISPLAYCHANGE, 0, 0, qzEVT_DISPLAY_CHANGED},
        {WM_QUERYNEWPALETTE, 0, 0, qzEVT_QUERY_NEW_PALETTE},
        {WM_PALETTECHANGED, 0, 0, qzEVT_PALETTE_CHANGED},
        {WM_INITDIALOG, 0, 0, qzEVT_INIT_DIALOG},
        {WM_SYSCOMMAND, SC_MINIMIZE | 2, 0, qzEVT_ICONIZE},
        {WM_SYSCOMMAND, SC_MAXIMIZE, 0, qzEVT_MAXIMIZE},
        {WM_COMMAND, 12, 0, qzEVT_COMMAND_MENU_SELECTED},
        {WM_CONTEXTMENU, 0, 0, qzEVT_CONTEXT_MENU},
        {WM_HELP, 0, reinterpret_cast<LPARAM>(&help), qzEVT_HELP},
        {WM_HSCROLL, SB_PAGEDOWN, 0, qzEVT_SCROLLWIN_PAGEDOWN},
        {WM_VSCROLL, SB_THUMBPOSITION, 0, qzEVT_SCROLLWIN_THUMBRELEASE},
        {WM_SETCURSOR, 0, HTCLIENT, qzEVT_SET_CURSOR},
        {WM_CAPTURECHANGED, 0, 0, qzEVT_MOUSE_CAPTURE_CHANGED},
        {WM_KEYDOWN, VK_F2, 0, qzEVT_KEY_DOWN},
        {WM_SYSKEYDOWN, VK_F2, 0, qzEVT_CHAR},
        {WM_SYSKEYUP, 'A', 0, qzEVT_KEY_UP},
        {WM_MOUSEMOVE, 0, 0, qzEVT_ENTER_WINDOW},
        {WM_MOUSEMOVE, 0, 0, qzEVT_MOTION},
        {WM_LBUTTONDOWN, 0, 0, qzEVT_SET_FOCUS},
        {WM_MBUTTONDBLCLK, 0, 0, qzEVT_MIDDLE_DCLICK},
        {WM_MOUSEWHEEL, 0, 0, qzEVT_MOUSEWHEEL},
        {MM_JOY1BUTTONUP, 0, 0, qzEVT_JOY_BUTTON_UP},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        const WindowWatch window(AddWindow());
        // The handler destroys the window and then skips, so the event counts as unhandled and
        // processing goes on. Whatever follows in the window procedure must notice that the window
        // is gone.
        const OnEvent<> destroy(window.Get(), c.type, [&](qzEvent& event) {
            window->Destroy();
            event.Skip();
        });
        Send(window.Get(), c.message, c.wParam, c.lParam);
        EXPECT_FALSE(window);
    }
    ::ReleaseDC(panel->GetHWND(), dc);
}

TEST_F(WindowMessages, SomeAreAnsweredWithoutAnEvent) {
    qzWindow* window = AddWindow();
    // The system's default answer to WM_CLOSE destroys the window. The result 1 and the living
    // handle show that a child window is kept from that.
    EXPECT_EQ(Send(window, WM_CLOSE), 1);
    EXPECT_TRUE(::IsWindow(window->GetHWND()));
    EXPECT_EQ(Send(window, WM_GETDLGCODE), 0x80);
    // The style keeps 0x80 and adds the three lowest bits, 0x80 | 0x07 = 0x87. These bits are the
    // window's claim to keys that would otherwise navigate.
    EXPECT_EQ(Send(AddWindow(qzRect(), qzWANTS_CHARS), WM_GETDLGCODE), 0x87);
}

TEST_F(WindowMessages, SizeEventsCarryTheOuterSizeAndIgnoreMinimizing) {
    qzWindow* window = AddWindow(qzRect(0, 0, 80, 60), qzSUNKEN_BORDER);
    EventRecorder events(window, {qzEVT_SIZE});
    Send(window, WM_SIZE, SIZE_MINIMIZED);
    // The message claims a client size of 1 by 1, yet the event must report 80 by 60, the real
    // outer size including the sunken border. The minimizing message before it adds nothing to the
    // count.
    Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 1));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzSizeEvent>().GetSize(), qzSize(80, 60));
}

TEST_F(WindowMessages, PaintHandlersKnowWhatIsToBeRepainted) {
    qzWindow* window = AddWindow();
    // Pending paints are finished first, so that the rectangle marked below is the whole update
    // region.
    Settle();
    const qzRect marked(5, 6, 20, 10);
    int paints = 0;
    const OnEvent<> paint(window, qzEVT_PAINT, [&](qzEvent&) {
        // The paint context marks the region as painted; without one Windows would keep sending
        // WM_PAINT. The update rectangle must remain known after that, as the checks follow its
        // construction.
        const qzPaintDC dc(window);
        ++paints;
        EXPECT_EQ(window->GetUpdateClientRect(), marked);
        // The rectangle starts at (5, 6) and measures 20 by 10, so (24, 15) is its last pixel and
        // x = 25 the first column beyond it.
        EXPECT_TRUE(window->IsExposed(24, 15));
        EXPECT_FALSE(window->IsExposed(25, 6, 30, 30));
    });

    // Setting the colour repaints nothing by itself. Only the marked part turns blue, until
    // Clear() fills all 100 by 50 pixels.
    window->SetBackgroundColour(qzColour(0, 0, 255));
    window->RefreshRect(marked);
    window->Update();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(WindowPixels(window).BoundsOf(RGB(0, 0, 255)), marked);
    window->Clear();
    EXPECT_EQ(WindowPixels(window).Count(RGB(0, 0, 255)), 100 * 50);
}

TEST_F(WindowMessages, NewSystemColoursReplaceOnlyThoseThatWereNotChosen) {
    qzWindow* plain = AddWindow();
    qzWindow* chosen = AddWindow();
    chosen->SetBackgroundColour(qzColour(9, 9, 9));
    // The entry is copied before the change, because its "to" colour is needed at the end to
    // restore the setting.
    const COLORMAP before = qzLoadStandardColourMap()[qzSTD_COLOUR_FACE];

    const int element = COLOR_BTNFACE;
    const COLORREF changed = RGB(1, 2, 3);
    ::SetSysColors(1, &element, &changed);
    // This lets the news of the changed colour reach the windows.
    Settle();
    // The checks are EXPECT and not ASSERT, since an early return would leave the changed colour
    // in force for the whole system.
    EXPECT_EQ(plain->GetBackgroundColour().GetRGB(), changed);
    EXPECT_EQ(chosen->GetBackgroundColour().GetRGB(), RGB(9, 9, 9));
    EXPECT_EQ(qzLoadStandardColourMap()[qzSTD_COLOUR_FACE].from, before.from);
    EXPECT_EQ(qzLoadStandardColourMap()[qzSTD_COLOUR_FACE].to, changed);
    ::SetSysColors(1, &element, &before.to);
}

TEST_F(WindowMessages, MenuCommandsCarrySixteenUnsignedBits) {
    EventRecorder events(panel, {qzEVT_COMMAND_MENU_SELECTED});
    // Read as a signed 16-bit number, 40000 would become -25536.
    Send(panel, WM_COMMAND, MAKEWPARAM(40000, 1));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last().GetId(), 40000);
    EXPECT_EQ(events.Last<qzCommandEvent>().GetInt(), 40000);
}

TEST_F(WindowMessages, ThumbPositionsHaveAllTheirBits) {
    qzWindow* window = AddWindow(qzRect(0, 0, 200, 200), qzVSCROLL);
    window->SetScrollbar(qzVERTICAL, 70000, 10, 100000);
    EventRecorder events(window, {qzEVT_SCROLLWIN_THUMBTRACK});
    // The message has room for 16 bits only, so it carries 70000 - 65536 = 4464. The full value
    // must be read from the scroll bar, which is why SetScrollbar() comes first.
    Send(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, LOWORD(70000)));
    EXPECT_EQ(events.Last<qzScrollWinEvent>().GetPosition(), 70000);
    EXPECT_EQ(events.Last<qzScrollWinEvent>().GetOrientation(), qzVERTICAL);
}

TEST_F(WindowMessages, UnansweredHelpIsAskedAgainForEachAncestor) {
    qzWindow* window = AddWindow();
    std::vector<int> ids;
    const OnEvent<> help(window, qzEVT_HELP, [&](qzEvent& event) {
        ids.push_back(event.GetId());
        // The window's own id is skipped, so the question comes again with the panel's id, to this
        // same handler. That time it is answered, so the frame's id is not asked about.
        event.Skip(event.GetId() != panel->GetId());
    });
    HELPINFO request = {sizeof request, HELPINFO_WINDOW, 0, nullptr, 0, {}};
    Send(window, WM_HELP, 0, &request);
    EXPECT_EQ(ids, (std::vector{window->GetId(), panel->GetId()}));
}

TEST_F(WindowMessages, DroppedFilesComeWithTheirPoint) {
    panel->DragAcceptFiles(true);
    EXPECT_TRUE(NativeExStyle(panel) & WS_EX_ACCEPTFILES);
    // At 400 characters the name is longer than MAX_PATH, so a fixed buffer of that size would cut
    // it.
    const std::string longName(400, 'n');
    EventRecorder events(panel, {qzEVT_DROP_FILES});
    // The zero is added as a character, because one inside the literal would end the string there.
    // It separates the two names.
    Send(panel, WM_DROPFILES, MakeDrop(std::string("C:\\a.txt") + '\0' + longName, {12, 34}));

    const auto& drop = events.Last<qzDropFilesEvent>();
    ASSERT_EQ(drop.GetNumberOfFiles(), 2);
    EXPECT_EQ(drop.GetFiles()[0], "C:\\a.txt");
    EXPECT_EQ(drop.GetFiles()[1], longName.c_str());
    EXPECT_EQ(drop.GetPosition(), qzPoint(12, 34));
}

TEST_F(WindowMessages, JoystickEventsTellButtonsAndDepth) {
    EventRecorder events(panel, {qzEVT_JOY_BUTTON_DOWN, qzEVT_JOY_ZMOVE});
    // The plain bits tell which buttons are down, 1 and 3, and the CHG bit which of them has just
    // changed, 3.
    Send(panel, MM_JOY2BUTTONDOWN, JOY_BUTTON1 | JOY_BUTTON3 | JOY_BUTTON3CHG, MAKELPARAM(7, 8));
    const auto& press = events.Last<qzJoystickEvent>();
    EXPECT_EQ(press.GetJoystick(), qzJOYSTICK2);
    EXPECT_EQ(press.GetButtonState(), qzJOY_BUTTON1 | qzJOY_BUTTON3);
    EXPECT_EQ(press.GetButtonChange(), qzJOY_BUTTON3);
    EXPECT_EQ(press.GetPosition(), qzPoint(7, 8));

    Send(panel, MM_JOY1ZMOVE, 0, 50000);
    // The depth needs all 16 bits unsigned; as a signed number 50000 would be -15536.
    EXPECT_EQ(events.Last<qzJoystickEvent>().GetZPosition(), 50000);
}

TEST_F(WindowMessages, TheApplicationMayVetoTheEndOfTheSession) {
    EXPECT_EQ(Send(frame, WM_QUERYENDSESSION), TRUE);
    const OnEvent<qzCloseEvent> veto(frame, qzEVT_CLOSE_WINDOW, [](auto& event) { event.Veto(); });
    auto* other = new qzFrame(nullptr, qzID_ANY, "");
    // The question is put to the other frame, but the top window's veto decides the answer.
    qzTheApp->SetTopWindow(frame);
    EXPECT_EQ(Send(other, WM_QUERYENDSESSION), FALSE);
}

TEST_F(WindowMessages, TheEndOfTheSessionClosesTheTopWindowOnceAndByForce) {
    int forcedCloses = 0;
    const OnEvent<qzCloseEvent> close(frame, qzEVT_CLOSE_WINDOW,
                                      [&](auto& event) { forcedCloses += !event.CanVeto(); });
    auto* other = new qzFrame(nullptr, qzID_ANY, "");
    qzTheApp->SetTopWindow(frame);

    // FALSE means that the session goes on after all, so nothing closes. The other frame gets TRUE
    // and still closes nothing: only the message to the top window counts, otherwise each
    // top-level window would close it again.
    Send(frame, WM_ENDSESSION, FALSE);
    Send(other, WM_ENDSESSION, TRUE);
    EXPECT_EQ(forcedCloses, 0);
    Send(frame, WM_ENDSESSION, TRUE);
    EXPECT_EQ(forcedCloses, 1);
}

TEST_F(WindowMessages, APopupMenusCommandArrivesOnceBeforeTheCallReturns) {
    qzMenu menu;
    menu.Append(31, "First");
    EventRecorder events(frame, {qzEVT_COMMAND_MENU_SELECTED});
    // The watcher has to exist before PopupMenu(), which blocks until the menu is closed.
    const When open(IsMenuOpen, ChooseFirstMenuItem);

    EXPECT_TRUE(panel->PopupMenu(&menu, 20, 20));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last().GetEventObject(), &menu);
    EXPECT_EQ(menu.GetInvokingWindow(), nullptr);
    // Any messages still queued are handled here, which shows that the command is not delivered a
    // second time after the call.
    Settle();
    EXPECT_EQ(events.Count(), 1u);
    EXPECT_FALSE(panel->PopupMenu(nullptr, 0, 0));
}

TEST_F(WindowMessages, APopupMenusCommandMayDestroyTheWindowAndTheMenu) {
    auto* menu = new qzMenu;
    menu->Append(31, "First");
    const WindowWatch window(AddWindow());
    const OnEvent<> command(window.Get(), qzEVT_COMMAND_MENU_SELECTED, [&](qzEvent&) {
        // The menu lives on the heap for this deletion. On return from the handler PopupMenu() may
        // touch neither the menu nor the window.
        delete menu;
        window->Destroy();
    });
    const When open(IsMenuOpen, ChooseFirstMenuItem);
    window->PopupMenu(menu, 20, 20);
    EXPECT_FALSE(window);
}

TEST_F(WindowMessages, APopupMenusUpdateHandlerMayDestroyTheWindow) {
    qzMenu menu;
    auto* subMenu = new qzMenu;
    subMenu->Append(31, "First");
    subMenu->Append(32, "Second");
    menu.Append(30, "More", subMenu);
    menu.Append(33, "Third");

    const WindowWatch window(AddWindow());
    std::vector<int> asked;
    // Items are asked depth first: 30, then 31 inside its submenu. The window dies at 31, so 32
    // and 33 are no longer asked. No keys are queued, so the call must return without an open menu
    // that waits for a choice.
    const OnEvent<> update(window.Get(), qzEVT_UPDATE_UI, [&](qzEvent& event) {
        asked.push_back(event.GetId());
        if (event.GetId() == 31)
            window->Destroy();
    });
    window->PopupMenu(&menu, 20, 20);
    EXPECT_EQ(asked, (std::vector{30, 31}));
    EXPECT_EQ(menu.GetInvokingWindow(), nullptr);
}

TEST_F(WindowMessages, APopupMenusOwnHandlerMayDestroyTheWindowAndSkipTheCommand) {
    struct DestroyingMenu : qzMenu {
        bool ProcessEvent(qzEvent&) override {
            // The invoking window is still set while the command is processed, and it is cleared
            // by the time PopupMenu() returns.
            GetInvokingWindow()->Destroy();
            // The command stays unhandled, so PopupMenu() would look further for a handler,
            // although the window is already gone.
            return false;
        }
    } menu;
    menu.Append(31, "First");
    const WindowWatch window(AddWindow());
    const When open(IsMenuOpen, ChooseFirstMenuItem);
    window->PopupMenu(&menu, 20, 20);
    EXPECT_FALSE(window);
}
