// Real keys and clicks, and the events that come of them.
#include "support/import_hook.h"
#include "support/window_fixture.h"

#include <qz/controls/spin_ctrl.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/window_utils.h>

using namespace qz::test;
using qz::WindowWatch;

namespace {

// The default initializer of window runs before the constructor body, so the pointer is set when
// SetFocus() is called. With the focus there, the tests can press keys without clicking first.
class WindowInput : public PanelTest {
protected:
    WindowInput() { window->SetFocus(); }

    // The window covers x 10 to 109 and y 20 to 69 of the panel. Tests that need a second window
    // or bare panel therefore work from x = 200 on.
    qzWindow* const window = AddWindow(qzRect(10, 20, 100, 50), qzWANTS_CHARS);
};

/// The key-down and character events as "down 65, char 97", with ^ for Control and ! for Alt.
std::string TakeKeyTrace(EventRecorder& events) {
    std::string trace;
    for (size_t i = 0; i < events.Count(); ++i) {
        const auto& key = events.At<qzKeyEvent>(i);
        // Index 0 gives no separator, so a single event yields "down 366" and two yield "down 65,
        // char 97".
        trace += i ? ", " : "";
        trace += key.GetEventType() == qzEVT_CHAR ? "char " : "down ";
        // The bool serves as a repeat count, so a modifier adds one mark or none. Control and Alt
        // together come out as "^!".
        trace += std::string(key.ControlDown(), '^') + std::string(key.AltDown(), '!');
        trace += std::to_string(key.GetKeyCode());
    }
    // Emptying the recorder makes each trace cover just the input since the previous one.
    events.Clear();
    return trace;
}

} // namespace

TEST(KeyCodes, TranslateInBothDirections) {
    // A key without a code of its own in this mapping gives 0, as 'A' does here. Letters get their
    // code elsewhere, from the character or the key-down event.
    const std::pair<int, int> kSamples[] = {{VK_PRIOR, 312},   {VK_EXECUTE, 322}, {VK_DELETE, 127},
                                            {VK_NUMPAD9, 335}, {VK_F24, 365},     {VK_DIVIDE, 396},
                                            {VK_OEM_3, '~'},   {VK_CAPITAL, 311}, {'A', 0},
                                            {VK_SNAPSHOT, 0}};
    for (const auto& [key, code] : kSamples)
        EXPECT_EQ(qzCharCodeMSWToQZ(key), code);

    // The way back depends on the code. VK_F24 gives 365, which is virtual and returns VK_F24,
    // while VK_OEM_3 gives '~', which is no virtual key and returns '~' itself. Because a virtual
    // code must lead back to the very key it came from, no two keys may share one.
    for (int key = 0; key < 256; ++key) {
        const int code = qzCharCodeMSWToQZ(key);
        bool isVirtual = false;
        const int back = qzCharCodeQZToMSW(code, &isVirtual);
        EXPECT_EQ(isVirtual, code == 127 || (code >= 300 && code != 311)) << key;
        EXPECT_EQ(back, isVirtual ? key : code);
    }
}

TEST_F(WindowInput, KeysGiveAKeyDownAndThenTheirCharacter) {
    EventRecorder events(window, {qzEVT_KEY_DOWN, qzEVT_CHAR});
    const auto trace = [&](int key, Modifiers modifiers = {}) {
        PressKey(key, modifiers);
        return TakeKeyTrace(events);
    };
    EXPECT_EQ(trace('A'), "down 65, char 97");
    // The Shift key reports its own key-down but no character. The key-down of the letter is 65
    // with or without Shift; the difference shows in the character, 65 here against 97 above.
    EXPECT_EQ(trace('A', {VK_SHIFT}), "down 306, down 65, char 65");
    // Control already counts as held in its own key-down, hence the mark before 308. The character
    // is the control code 3, not the letter.
    EXPECT_EQ(trace('C', {VK_CONTROL}), "down ^308, down ^67, char ^3");
    // The system makes no WM_CHAR for a function key, so the character event repeats the special
    // code of the key-down.
    EXPECT_EQ(trace(VK_F2), "down 343, char 343");
    EXPECT_EQ(trace(VK_LEFT), "down 316, char 316");
    EXPECT_EQ(trace(VK_RETURN), "down 13, char 13");
    EXPECT_EQ(trace(VK_OEM_COMMA), "down 44, char 44");
    EXPECT_EQ(trace(VK_NUMLOCK), "down 366");
    // This key gives two characters, first its special code 331 and then the digit '5' (53).
    EXPECT_EQ(trace(VK_NUMPAD5), "down 331, char 331, char 53");
    // NumLock toggles with each press, so a second press puts it back as it was before the test.
    PressKey(VK_NUMLOCK);
}

TEST_F(WindowInput, AltGrIsNoModifierOfTheCharacterThatItTypes) {
    EventRecorder events(window, {qzEVT_CHAR});
    HoldKey(VK_CONTROL);
    // Windows reports AltGr as Control plus Alt. Control is really held here, and Alt comes from
    // the KF_ALTDOWN bit in the high word of lParam. The character drops both modifiers, whereas
    // F2 in the same state keeps them as "^!343".
    Send(window, WM_CHAR, '@', MAKELPARAM(1, KF_ALTDOWN));
    Send(window, WM_KEYDOWN, VK_F2, MAKELPARAM(1, KF_ALTDOWN));
    ReleaseKey(VK_CONTROL);
    EXPECT_EQ(TakeKeyTrace(events), "char 64, char ^!343");
}

TEST_F(WindowInput, AHandledKeyDownSuppressesOnlyItsOwnCharacter) {
    EventRecorder events(window, {qzEVT_CHAR});
    // The handler skips every key-down but that of B, which thus counts as handled and loses its
    // character. It compares with 'B' although "abc" is typed, since key-downs carry the
    // upper-case code. That 99 still arrives shows that the suppression does not spill over to the
    // next key.
    const OnEvent<qzKeyEvent> eatB(window, qzEVT_KEY_DOWN,
                                   [](auto& event) { event.Skip(event.GetKeyCode() != 'B'); });
    TypeText("abc");
    EXPECT_EQ(TakeKeyTrace(events), "char 97, char 99");
}

TEST_F(WindowInput, TheCharacterHookSeesSpecialKeysFirstAndMaySwallowThem) {
    EventRecorder events(window, {qzEVT_KEY_DOWN});
    std::vector<int> hooked;
    // The hook sits on the frame, not on the focused window. It is not called for the letter A,
    // and for Escape it does not skip, so the window gets no key-down for that key.
    const OnEvent<qzKeyEvent> hook(frame, qzEVT_CHAR_HOOK, [&](auto& event) {
        hooked.push_back(event.GetKeyCode());
        event.Skip(event.GetKeyCode() != qzKEY_ESCAPE);
    });
    for (const int key : {int{'A'}, VK_ESCAPE, VK_F2})
        PressKey(key);
    EXPECT_EQ(hooked, (std::vector{qzKEY_ESCAPE, qzKEY_F2}));
    EXPECT_EQ(TakeKeyTrace(events), "down 65, down 343");
}

TEST_F(WindowInput, SystemKeysWorkEvenIfHandled) {
    // The handler never skips, so Alt+F4 counts as handled by the window, and yet the frame must
    // close. The wait allows for a close that comes after PressKey() has returned.
    const OnEvent<> eat(window, qzEVT_KEY_DOWN, [](qzEvent&) {});
    const WindowWatch closed(frame);
    PressKey(VK_F4, {VK_MENU});
    EXPECT_TRUE(WaitUntil([&] { return !closed; }));
}

TEST_F(WindowInput, TheApplicationsKeyIsARightClickAtTheMouse) {
    MoveMouse(window, qzPoint(7, 9));
    // Key-up events are recorded as well, so the exact comparison below also proves that the
    // Applications key sends none besides the two mouse events.
    EventRecorder events(window, {qzEVT_RIGHT_DOWN, qzEVT_RIGHT_UP, qzEVT_KEY_UP});
    PressKey(VK_APPS);
    ASSERT_EQ(events.Types(), (EventTypes{qzEVT_RIGHT_DOWN, qzEVT_RIGHT_UP}));
    EXPECT_EQ(events.Last<qzMouseEvent>().GetPosition(), qzPoint(7, 9));
}

TEST_F(WindowInput, AVisitOfTheMouseFromEnteringToLeaving) {
    qzWindow* other = AddWindow(qzRect(200, 20, 50, 50));
    EventRecorder events(other, {qzEVT_ENTER_WINDOW, qzEVT_SET_FOCUS, qzEVT_LEFT_DOWN,
                                 qzEVT_LEFT_UP, qzEVT_LEFT_DCLICK, qzEVT_LEAVE_WINDOW});
    Click(other, qzPoint(3, 4), Button::Left, {VK_SHIFT});
    ASSERT_EQ(events.Types(),
              (EventTypes{qzEVT_ENTER_WINDOW, qzEVT_SET_FOCUS, qzEVT_LEFT_DOWN, qzEVT_LEFT_UP}));
    // The focus event names the window on the other side of the change, here the one that had the
    // focus before the click.
    EXPECT_EQ(events.At<qzFocusEvent>(1).GetWindow(), window);
    const auto& press = events.At<qzMouseEvent>(2);
    EXPECT_EQ(press.GetPosition(), qzPoint(3, 4));
    EXPECT_TRUE(press.ShiftDown() && press.LeftIsDown() && !press.ControlDown());
    events.Clear();

    // The mouse is already inside and the focus already set, so neither event comes again. The
    // second press arrives as a double click in place of a plain press, but its release is an
    // ordinary one.
    DoubleClick(other, qzPoint(3, 4));
    MoveMouse(other, qzPoint(-5, 4));
    ASSERT_EQ(events.Types(), (EventTypes{qzEVT_LEFT_DOWN, qzEVT_LEFT_UP, qzEVT_LEFT_DCLICK,
                                          qzEVT_LEFT_UP, qzEVT_LEAVE_WINDOW}));
    // The position is relative to the window being left and may be negative, as x = -5 shows, just
    // past its left edge.
    EXPECT_EQ(events.Last<qzMouseEvent>().GetPosition(), qzPoint(-5, 4));
}

TEST_F(WindowInput, ACapturingWindowFollowsADragBeyondItsEdge) {
    // Without the capture, the system would send the moves beyond the edge to whatever lies under
    // the mouse. The window is 100 by 50, so (305, -15) is outside on the right and above.
    const OnEvent<> press(window, qzEVT_LEFT_DOWN, [&](qzEvent&) { window->CaptureMouse(); });
    const OnEvent<> release(window, qzEVT_LEFT_UP, [&](qzEvent&) { window->ReleaseMouse(); });
    EventRecorder moves(window, {qzEVT_MOTION});
    Drag(window, qzPoint(5, 5), qzPoint(305, -15));
    EXPECT_GE(moves.Count(), 4u);
    EXPECT_TRUE(moves.Last<qzMouseEvent>().Dragging());
    EXPECT_EQ(moves.Last<qzMouseEvent>().GetPosition(), qzPoint(305, -15));
    // The release handler must have run and given the capture back, or later mouse input would
    // still go to this window.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(WindowInput, ClicksThatFallThroughAChildAreHandedBackUnlessItIsDisabled) {
    qzWindow* child = AddWindow(qzRect(200, 100, 50, 50));
    EventRecorder onChild(child, {qzEVT_RIGHT_DOWN});
    EventRecorder onPanel(panel, {qzEVT_RIGHT_DOWN});
    // The message goes to the panel, but its point lies over the child: (205, 106) less the
    // child's origin (200, 100) is (5, 6). The panel gets no event of its own for this one.
    Send(panel, WM_RBUTTONDOWN, 0, MAKELPARAM(205, 106));
    child->Disable();
    // Now that the child is disabled, the same message stays with the panel. This is the one event
    // it counts.
    Send(panel, WM_RBUTTONDOWN, 0, MAKELPARAM(205, 106));

    ASSERT_EQ(onChild.Count(), 1u);
    EXPECT_EQ(onChild.Last<qzMouseEvent>().GetPosition(), qzPoint(5, 6));
    EXPECT_EQ(onPanel.Count(), 1u);
}

TEST_F(WindowInput, TheWheelReportsItsTurnAtTheScreenPosition) {
    MoveMouse(window, qzPoint(5, 5));
    EventRecorder events(window, {qzEVT_MOUSEWHEEL});
    TurnWheel(-1);
    const auto& turn = events.Last<qzMouseEvent>();
    // One notch towards the user is -120, one negative wheel delta.
    EXPECT_EQ(turn.GetWheelRotation(), -120);
    EXPECT_EQ(turn.GetWheelDelta(), 120);
    EXPECT_EQ(turn.GetLinesPerAction(), 3);
    // WM_MOUSEWHEEL carries screen coordinates, and the event keeps them. The other mouse events
    // here are relative to their window.
    EXPECT_EQ(turn.GetPosition(), window->ClientToScreen(qzPoint(5, 5)));
}

TEST_F(WindowInput, RealInputSurvivesHandlersThatDestroyTheirWindow) {
    for (const qzEventType type : {qzEVT_ENTER_WINDOW, qzEVT_LEFT_DOWN, qzEVT_LEFT_UP,
                                   qzEVT_KEY_DOWN, qzEVT_CHAR, qzEVT_LEAVE_WINDOW}) {
        // Each type needs a fresh victim, as the previous one is gone. The point (210, 110) of the
        // panel lies inside it, and the same click, key press and departure of the mouse bring
        // about all six event types. Input that follows the destruction must cope with the missing
        // window.
        const WindowWatch victim(AddWindow(qzRect(200, 100, 50, 50)));
        const OnEvent<> destroy(victim.Get(), type, [&](qzEvent&) { victim->Destroy(); });
        Click(panel, qzPoint(210, 110));
        PressKey('A');
        ParkMouse();
        EXPECT_FALSE(victim) << type;
    }
}

TEST_F(WindowInput, TheCursorIsTheWindowsUnlessAHandlerOrBusinessSaysOtherwise) {
    const qzCursor own(qzCURSOR_CROSS);
    const qzCursor chosen(qzCURSOR_IBEAM);
    window->SetCursor(own);
    const OnEvent<qzSetCursorEvent> choose(window, qzEVT_SET_CURSOR, [&](auto& event) {
        event.SetCursor(chosen);
        // The handler sets its cursor each time, but a skipped event discards the choice. At x = 5
        // the window's own cursor shows, at x = 60 the chosen one.
        event.Skip(event.GetX() < 50);
    });

    MoveMouse(window, qzPoint(5, 5));
    EXPECT_EQ(::GetCursor(), own.GetHCURSOR());
    MoveMouse(window, qzPoint(60, 5));
    EXPECT_EQ(::GetCursor(), chosen.GetHCURSOR());
    const qzBusyCursor busy;
    MoveMouse(panel, qzPoint(300, 300));
    EXPECT_EQ(::GetCursor(), qzGetCurrentBusyCursor());
}

/// The clicks on disabled windows that reached the system's own handling.
int refusedClicks = 0;

LRESULT WINAPI CountRefusedClicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SETCURSOR holds the hit-test code in the low word and the mouse message in the high word.
    // HTERROR is -2 while LOWORD() yields 65534, so the comparison needs the cast to short.
    if (message == WM_SETCURSOR && short(LOWORD(lParam)) == HTERROR &&
        HIWORD(lParam) == WM_LBUTTONDOWN)
        ++refusedClicks;
    // Everything is passed on, so counting changes nothing in how the system answers.
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowInput, ABusyProgramShowsItsCursorOverTheWindowsItDisabled) {
    const qzCursor hourglass(qzCURSOR_WAIT);
    const qzBusyCursor busy(&hourglass);
    const qzWindowDisabler disabler;
    // The cursor is cleared in each round, so that the second window cannot pass on the cursor set
    // over the first.
    for (const qzWindow* under : {static_cast<qzWindow*>(panel), window}) {
        ::SetCursor(nullptr);
        // Point (20, 20) of the panel would fall on window, which covers x 10 to 109. Adding 200
        // gives x = 220, on the bare panel.
        MoveMouse(under, qzPoint(20 + (under == panel ? 200 : 0), 20));
        EXPECT_EQ(::GetCursor(), hourglass.GetHCURSOR());
    }

    // The system still answers a click there as it does (with a beep, or by bringing forward
    // the window that keeps the user waiting), once.
    const ImportHook system("qz24core.dll", "DefWindowProcA", CountRefusedClicks);
    ASSERT_TRUE(system.IsInstalled());
    refusedClicks = 0;
    // The mouse still rests over the disabled window from the last round of the loop.
    PressMouse();
    ReleaseMouse();
    EXPECT_EQ(refusedClicks, 1);
    EXPECT_EQ(::GetCursor(), hourglass.GetHCURSOR());
}

TEST_F(WindowInput, DialogKeysBecomeNavigationUnlessTheFocusWantsThem) {
    qzWindow* modest = AddWindow();
    long flags = 0;
    const OnEvent<qzNavigationKeyEvent> navigate(panel, qzEVT_NAVIGATION_KEY,
                                                 [&](auto& event) { flags = event.GetFlags(); });
    const auto flagsOf = [&](qzWindow* focus, int key, Modifiers modifiers = {}) {
        // A flag value of 0 means that no navigation event came. It must be reset here, or a key
        // that gives none would show the flags of the key before it.
        flags = 0;
        focus->SetFocus();
        PressKey(key, modifiers);
        return flags;
    };
    // Backward has no bit of its own; it is the absence of Forward. The arrow keys carry FromTab
    // too, so Up equals Shift+Tab and Right equals Tab.
    constexpr long kBack = qzNavigationKeyEvent::FromTab;
    constexpr long kForward = kBack | qzNavigationKeyEvent::Forward;

    EXPECT_EQ(flagsOf(modest, VK_TAB), kForward);
    EXPECT_EQ(flagsOf(modest, VK_UP), kBack);
    EXPECT_EQ(flagsOf(modest, VK_RIGHT), kForward);
    EXPECT_EQ(flagsOf(modest, VK_RETURN), 0);
    EXPECT_EQ(flagsOf(window, VK_TAB), 0);
    EXPECT_EQ(flagsOf(window, VK_DOWN), 0);
    // A window that wants characters keeps plain Tab and the arrows to itself, but Shift+Tab and
    // Control+Tab still navigate. Otherwise the keyboard could not leave it.
    EXPECT_EQ(flagsOf(window, VK_TAB, {VK_SHIFT}), kBack);
    EXPECT_EQ(flagsOf(window, VK_TAB, {VK_CONTROL}), kForward | qzNavigationKeyEvent::WindowChange);
}

TEST_F(WindowInput, EscapeInAPanelIsJustAKey) {
    qzWindow* modest = AddWindow();
    modest->SetFocus();
    EventRecorder keys(modest, {qzEVT_KEY_DOWN});
    // The system's dialog handling turns Escape into a cancel command. Had that happened here, the
    // panel would have recorded it as a menu command.
    EventRecorder commands(panel, {qzEVT_COMMAND_MENU_SELECTED});
    PressKey(VK_ESCAPE);
    EXPECT_EQ(keys.Count(), 1u);
    EXPECT_EQ(commands.Count(), 0u);
}

// An owned window is no part of its owner, though GetParent() names the owner.
TEST_F(FrameTest, TheMouseLeavesADialogForTheDialogThatItOwns) {
    // The owner stands 20 pixels to the right of the frame and the owned dialog 20 to the right of
    // the owner, so none covers another at the points used.
    const qzRect beside(frame->GetRect().GetRight() + 20, frame->GetRect().GetTop(), 80, 80);
    auto* owner = new qzDialog(frame, qzID_ANY, "owner", beside.GetPosition(), beside.GetSize());
    auto* owned = new qzDialog(owner, qzID_ANY, "owned", qzPoint(beside.GetRight() + 20, beside.y),
                               beside.GetSize());
    owner->Show();
    owned->Show();
    EventRecorder events(owner, {qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW});
    MoveMouse(owner, qzPoint(10, 10));
    MoveMouse(owned, qzPoint(10, 10));
    EXPECT_EQ(events.Types(), (EventTypes{qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW}));
    // Windows destroys owned windows along with their owner, so the other order would call
    // Destroy() on a window already gone.
    owned->Destroy();
    owner->Destroy();
}

TEST_F(WindowInput, HelpOnTheTextFieldOfASpinControlIsTheControlsHelp) {
    auto* spin = new qzSpinCtrl(panel, qzID_ANY, "5", qzPoint(20, 20), qzSize(120, 24));
    const EventRecorder help(panel, {qzEVT_HELP});
    Settle();
    spin->SetFocus();
    // The handle that has the focus must lead to the control object, or F1 would prove nothing
    // about its text field.
    ASSERT_EQ(qzGetWindowFromHWND(::GetFocus()), spin);
    PressKey(VK_F1);
    ASSERT_TRUE(WaitUntil([&] { return help.Count() > 0; }));
    // The event reaches the panel from below and still carries the id of the control.
    EXPECT_EQ(help.At(0).GetId(), spin->GetId());
}
