// The native window: its creation, styles and state, and the way from a handle to the object.
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <qz/windowing/app.h>

#include <random>

using namespace qz::test;

namespace {

using NativeWindow = PanelTest;

std::string ClassOf(const qzWindow* window) {
    // The buffer starts out zeroed, so a failed call gives an empty name.
    char name[64] = "";
    ::GetClassNameA(window->GetHWND(), name, sizeof name);
    return name;
}

// The window is made by the system directly, with no library object for its handle. The style
// decides what the parent means: with WS_CHILD it contains the new window, with WS_POPUP it merely
// owns it.
HWND CreateForeign(const qzWindow* parent, const char* className, DWORD style) {
    return ::CreateWindowExA(0, className, "foreign", style, 0, 0, 50, 20, parent->GetHWND(),
                             nullptr, qzGetInstance(), nullptr);
}

// A library style together with the native and extended style bits expected of it.
struct StyleBit {
    long style;
    DWORD native;
    DWORD extended;
};

// These flags are independent of one another, so any combination simply joins their bits.
constexpr StyleBit kFlags[] = {
    {qzCLIP_CHILDREN, WS_CLIPCHILDREN, 0},
    {qzCLIP_SIBLINGS, WS_CLIPSIBLINGS, 0},
    {qzVSCROLL, WS_VSCROLL, 0},
    {qzHSCROLL, WS_HSCROLL, 0},
    {qzTRANSPARENT_WINDOW, 0, WS_EX_TRANSPARENT},
    {qzTAB_TRAVERSAL, 0, WS_EX_CONTROLPARENT},
};

// Borders exclude each other, so one row is picked at a time. The last row asks for two, and the
// simple one wins: WS_BORDER without WS_EX_CLIENTEDGE.
constexpr StyleBit kBorders[] = {
    {0, 0, 0},
    {qzNO_BORDER, 0, 0},
    {qzSIMPLE_BORDER, WS_BORDER, 0},
    {qzSTATIC_BORDER, 0, WS_EX_STATICEDGE},
    {qzRAISED_BORDER, 0, WS_EX_DLGMODALFRAME},
    {qzDOUBLE_BORDER, 0, WS_EX_DLGMODALFRAME},
    {qzSUNKEN_BORDER, 0, WS_EX_CLIENTEDGE},
    {qzSUNKEN_BORDER | qzSIMPLE_BORDER, WS_BORDER, 0},
};

StyleBit RandomStyle(std::mt19937& random) {
    // One of the eight border rows is the base, and each flag joins with an even chance. A simple
    // border with qzVSCROLL, for example, expects WS_BORDER | WS_VSCROLL and no extended bits.
    StyleBit all = kBorders[random() % std::size(kBorders)];
    for (const StyleBit& flag : kFlags)
        if (random() % 2)
            all = {all.style | flag.style, all.native | flag.native, all.extended | flag.extended};
    return all;
}

} // namespace

TEST_F(NativeWindow, StylesReachWindowsAtCreationAndAfterwards) {
    // Windows sets this bit by itself for some borders, so it is masked out of the comparisons.
    constexpr DWORD kAddedByWindows = WS_EX_WINDOWEDGE;
    // The fixed seed repeats the same hundred styles in each run, so a failure can be reproduced.
    std::mt19937 random(2);
    // This one window goes through all the styles in turn, so bits left over from the step before
    // would show up. It is hidden, which is why WS_VISIBLE is expected only of the fresh window.
    qzWindow* edited = AddWindow(qzRect(0, 0, 90, 90));
    edited->Hide();
    for (int step = 0; step < 100; ++step) {
        const StyleBit wanted = RandomStyle(random);
        SCOPED_TRACE(wanted.style);
        const std::unique_ptr<qzWindow> fresh(AddWindow(qzRect(0, 0, 90, 90), wanted.style));
        edited->SetWindowStyleFlag(wanted.style);

        ASSERT_EQ(NativeStyle(fresh.get()), WS_CHILD | WS_VISIBLE | wanted.native);
        ASSERT_EQ(NativeStyle(edited), WS_CHILD | wanted.native);
        ASSERT_EQ(NativeExStyle(fresh.get()) & ~kAddedByWindows, wanted.extended);
        ASSERT_EQ(NativeExStyle(edited) & ~kAddedByWindows, wanted.extended);
        // A changed border or scroll bar must also take effect on the frame of the existing
        // window, not just in its style bits.
        ASSERT_EQ(edited->GetClientSize(), fresh->GetClientSize()) << "borders and scroll bars";
    }
}

TEST_F(NativeWindow, TheStyleChoosesTheClassAndTheVisibility) {
    EXPECT_EQ(ClassOf(AddWindow()), "qzWindowClass");
    EXPECT_EQ(ClassOf(AddWindow(qzRect(), qzNO_FULL_REPAINT_ON_RESIZE)), "qzWindowClassNR");

    auto* hiddenFirst = new qzWindow;
    // There is no native window yet, so the object has to remember the request until Create().
    hiddenFirst->Hide();
    hiddenFirst->Create(panel, qzID_ANY);
    for (const qzWindow* window : {hiddenFirst, AddWindow(qzRect(), qzPOPUP_WINDOW)}) {
        EXPECT_FALSE(window->IsShown());
        EXPECT_FALSE(NativeStyle(window) & WS_VISIBLE);
    }
}

TEST_F(NativeWindow, ANestedPanelMakesItsAncestorsControlParents) {
    qzWindow* plain = AddWindow();
    new qzPanel(plain);
    // Windows looks for tab stops inside a child only if that child has this bit. An ancestor
    // without it would cut the nested panel off from keyboard navigation.
    EXPECT_TRUE(NativeExStyle(plain) & WS_EX_CONTROLPARENT);
}

TEST_F(NativeWindow, TheCreateEventAlreadySeesTheHandleAndMayDestroyTheWindow) {
    auto* window = new qzWindow;
    HWND seen = nullptr;
    // The handler is attached before Create(), as the event comes during that call.
    const OnEvent<> created(window, qzEVT_CREATE, [&](qzEvent&) {
        seen = window->GetHWND();
        window->Destroy();
    });
    // Create() reports failure because the window is gone when it returns. From here on only the
    // saved handle is used, not the pointer.
    EXPECT_FALSE(window->Create(panel, qzID_ANY));
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(::IsWindow(seen));
}

TEST_F(NativeWindow, FailedCreationIsReportedAndLeavesAUsableObject) {
    const LogCapture log;
    qzWindow window;
    EXPECT_FALSE(window.Create(nullptr, qzID_ANY));
    // A missing parent is refused silently, while a failure of the system, as below, is logged.
    EXPECT_TRUE(log.IsEmpty());

    window.SetWindowStyleFlag(qzNO_FULL_REPAINT_ON_RESIZE);
    EXPECT_FALSE(window.MSWCreate("Unknown"));
    // The space after the name matters: the style set above picks a class with the suffix NR for
    // ordinary windows, and the class named here must stay without it.
    EXPECT_TRUE(log.Contains("Can't create window of class Unknown ")) << log.Text();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetSize(), qzSize(0, 0));
    EXPECT_EQ(window.GetScrollRange(qzVERTICAL), 0);
}

TEST_F(NativeWindow, SubclassingAddsEventsAndCanBeUndone) {
    const HWND button = CreateForeign(panel, "BUTTON", WS_CHILD);
    // The button's own procedure is saved before subclassing, to compare with what is restored at
    // the end.
    const LONG_PTR ownProcedure = ::GetWindowLongPtrA(button, GWLP_WNDPROC);
    qzWindow wrapper;
    wrapper.SetHWND(button);
    wrapper.SubclassWin(button);
    // Subclassing again must change nothing. If it took the library's procedure for the old one,
    // the original would be lost and messages would go round in circles.
    wrapper.SubclassWin(button);
    EventRecorder events(&wrapper, {qzEVT_SIZE});

    wrapper.SetSize(60, 30);
    EXPECT_EQ(events.Count(), 1u);
    // Messages that the library does not answer still reach the button's own procedure.
    EXPECT_TRUE(Send(&wrapper, WM_GETDLGCODE) & DLGC_BUTTON);
    EXPECT_EQ(panel->MSWGetOldWndProc(), nullptr);

    wrapper.UnsubclassWin();
    EXPECT_EQ(::GetWindowLongPtrA(button, GWLP_WNDPROC), ownProcedure);
    EXPECT_EQ(qzFindWinFromHandle(button), nullptr);
}

TEST_F(NativeWindow, ForeignWindowsBelongToTheWindowAroundThemOrToTheirDeclaredOwner) {
    const HWND radio = CreateForeign(panel, "BUTTON", WS_CHILD | BS_RADIOBUTTON);
    ::SetWindowLongPtrA(radio, GWLP_USERDATA, 0x1234);
    EXPECT_EQ(qzGetWindowFromHWND(radio), panel);

    qzWindow* owner = AddWindow();
    owner->MSWAddPart(radio);
    EXPECT_EQ(qzGetWindowFromHWND(radio), owner);
    // The declaration ends with the owner. The radio button is the panel's child and survives, so
    // the lookup falls back to the panel.
    owner->Destroy();
    EXPECT_EQ(qzGetWindowFromHWND(radio), panel);

    // A popup is owned by the frame but not contained in it, so it belongs to no library window.
    EXPECT_EQ(qzGetWindowFromHWND(CreateForeign(frame, "STATIC", WS_POPUP)), nullptr);
}

TEST_F(NativeWindow, EnablingRestoresExactlyTheChildrenThatWereEnabled) {
    qzWindow* enabled = AddWindow();
    qzWindow* disabled = AddWindow();
    qzWindow* doomed = AddWindow();
    // The frame has the panel as parent object but is a top-level window, so disabling the panel
    // must leave it alone.
    auto* owned = new qzFrame(panel, qzID_ANY, "");
    disabled->Disable();
    doomed->Disable();

    EXPECT_TRUE(panel->Disable());
    // The second call changes nothing and says so.
    EXPECT_FALSE(panel->Disable());
    EXPECT_FALSE(::IsWindowEnabled(enabled->GetHWND()));
    EXPECT_TRUE(::IsWindowEnabled(owned->GetHWND()));
    // A child may die while its parent is disabled. What the panel remembers about its children
    // must not lead Enable() to a destroyed window.
    doomed->Destroy();

    panel->Enable();
    EXPECT_TRUE(::IsWindowEnabled(enabled->GetHWND()));
    EXPECT_FALSE(::IsWindowEnabled(disabled->GetHWND()));
}

TEST_F(NativeWindow, WhatTheProgramAsksOfAChildMeanwhileOutlastsItsDisabledParent) {
    qzWindow* disabledMeanwhile = AddWindow();
    qzWindow* enabledMeanwhile = AddWindow();
    qzWindow* toggledMeanwhile = AddWindow();
    qzWindow* holder = AddWindow();
    auto* grandchild = new qzWindow(holder, qzID_ANY, qzPoint(), qzSize(10, 10));
    enabledMeanwhile->Disable();

    panel->Disable();
    // The call returns false, as nothing changes at once, but the request is remembered and keeps
    // the child off when the panel comes back.
    EXPECT_FALSE(disabledMeanwhile->Disable()) << "it is disabled already";
    EXPECT_TRUE(enabledMeanwhile->Enable());
    toggledMeanwhile->Enable();
    // The last request counts, so this child ends up disabled.
    toggledMeanwhile->Disable();
    // The grandchild is two levels down, and its state must hold even though the holder between
    // them is enabled again.
    grandchild->Disable();
    panel->Enable();

    EXPECT_FALSE(::IsWindowEnabled(disabledMeanwhile->GetHWND()));
    EXPECT_TRUE(::IsWindowEnabled(enabledMeanwhile->GetHWND()));
    EXPECT_FALSE(::IsWindowEnabled(toggledMeanwhile->GetHWND()));
    EXPECT_TRUE(::IsWindowEnabled(holder->GetHWND()));
    EXPECT_FALSE(::IsWindowEnabled(grandchild->GetHWND()));
    EXPECT_FALSE(disabledMeanwhile->IsEnabled());
}

// A native window that the program made in a panel of its own and turned off stays so when the
// panel is turned off and on again, as the library's own windows do.
TEST_F(NativeWindow, ANativeChildThatTheProgramTurnedOffStaysOffWhenItsParentComesBack) {
    const auto makeButton = [&](const char* text) {
        return ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE, 0, 0, 60, 20,
                                 static_cast<HWND>(panel->GetHWND()), nullptr, nullptr, nullptr);
    };
    const HWND off = makeButton("off");
    const HWND on = makeButton("on");
    ::EnableWindow(off, FALSE);
    // The button was turned off through the system alone, so Disable() can learn of it only from
    // the native state.
    panel->Disable();
    panel->Enable();
    EXPECT_FALSE(::IsWindowEnabled(off));
    EXPECT_TRUE(::IsWindowEnabled(on));
    ::DestroyWindow(off);
    ::DestroyWindow(on);
}

TEST_F(NativeWindow, ThawRepaintsButDoesNotShowAHiddenWindow) {
    qzWindow* window = AddWindow();
    Settle();
    window->Freeze();
    window->SetBackgroundColour(qzColour(255, 0, 0));
    window->Thaw();
    // The picture is taken of the panel, so the red area is found in panel coordinates and can be
    // compared with the window's rectangle.
    EXPECT_EQ(WindowPixels(panel).BoundsOf(RGB(255, 0, 0)), window->GetRect());

    window->Freeze();
    window->Hide();
    // Turning redrawing back on with WM_SETREDRAW makes a native window visible, so a window
    // hidden while frozen needs care here.
    window->Thaw();
    EXPECT_FALSE(::IsWindowVisible(window->GetHWND()));
    EXPECT_EQ(WindowPixels(panel).Count(RGB(255, 0, 0)), 0);
}

TEST_F(NativeWindow, WhatADestroyedFamilyCoveredIsRepainted) {
    qzWindow* window = AddWindow();
    (new qzWindow(window, qzID_ANY, qzPoint(), qzSize(30, 30)))->SetBackgroundColour("RED");
    EXPECT_EQ(WindowPixels(panel).Count(RGB(255, 0, 0)), 30 * 30);
    // The child goes with its parent, and the panel must repaint the 900 red pixels that it
    // covered.
    window->Destroy();
    EXPECT_EQ(WindowPixels(panel).Count(RGB(255, 0, 0)), 0);
}

TEST_F(NativeWindow, RaiseAndLowerChangeWhichWindowIsAtAPoint) {
    qzWindow* first = AddWindow();
    qzWindow* second = AddWindow();
    // Both windows have the same default rectangle, so this point lies in both and the stacking
    // order alone decides. It is in screen coordinates, as the search expects.
    const qzPoint point = first->ClientToScreen(qzPoint(5, 5));
    second->Raise();
    EXPECT_EQ(qzFindWindowAtPoint(point), second);
    second->Lower();
    EXPECT_EQ(qzFindWindowAtPoint(point), first);
}

TEST_F(NativeWindow, TextIsMeasuredInTheWindowsFontOrTheGivenOne) {
    qzWindow* window = AddWindow();
    const qzFont large(30, qzSWISS, qzNORMAL, qzBOLD);
    qzSize usual, given, own, empty;
    window->GetTextExtent("Text", &usual.width, &usual.height);
    // The font is used for this one measurement and does not become the window's font.
    window->GetTextExtent("Text", &given.width, &given.height, nullptr, nullptr, &large);
    EXPECT_TRUE(window->SetFont(large));
    // Setting an equal font again reports that nothing changed.
    EXPECT_FALSE(window->SetFont(large));
    window->GetTextExtent("Text", &own.width, &own.height);
    window->GetTextExtent("", &empty.width, &empty.height);

    EXPECT_GT(given.width, 2 * usual.width);
    EXPECT_EQ(own, given);
    // Empty text has no width but keeps the line height of the current font, by now the large one.
    EXPECT_EQ(empty, qzSize(0, own.height));
}

TEST_F(NativeWindow, MakeModalDisablesTheOtherTopLevelWindows) {
    auto* other = new qzFrame(nullptr, qzID_ANY, "");
    // A panel is no top-level window, so the call leaves the other frame enabled.
    panel->MakeModal();
    EXPECT_TRUE(::IsWindowEnabled(other->GetHWND()));

    frame->MakeModal();
    EXPECT_TRUE(::IsWindowEnabled(frame->GetHWND()));
    EXPECT_FALSE(::IsWindowEnabled(other->GetHWND()));
    frame->MakeModal(false);
    EXPECT_TRUE(::IsWindowEnabled(other->GetHWND()));
}
