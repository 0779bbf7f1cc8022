#include <qz/windowing/top_level_window.h>

#include <qz/controls/button.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/display.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/mini_frame.h>
#include <qz/windowing/panel.h>

#include "support/gui.h"
#include "support/log_capture.h"
#include "support/scoped_app.h"

namespace {

using namespace qz::test;
using TopLevelWindow = FrameTest;

qzFrame* MakeFrame(qzWindow* parent, long style = qzDEFAULT_FRAME_STYLE) {
    return new qzFrame(parent, qzID_ANY, "Other", qzPoint(100, 100), qzSize(300, 200), style);
}

HWND OwnerOf(const qzWindow* window) {
    return ::GetWindow(window->GetHWND(), GW_OWNER);
}

/// Refuses every window, as Windows does with a hook's refusal, without a word of why.
LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
    return code == HCBT_CREATEWND ? TRUE : ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(TopLevelWindow, StylesBecomeNativeStyles) {
    constexpr DWORD kStyles =
        WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    constexpr DWORD kExStyles =
        WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
    struct Case {
        long style;
        DWORD native, extended;
    };
    const Case cases[] = {
        {qzDEFAULT_FRAME_STYLE, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW},
        {0, WS_POPUP | WS_BORDER, WS_EX_APPWINDOW},
        {qzNO_BORDER | qzFRAME_NO_TASKBAR, WS_POPUP, 0},
        {qzRAISED_BORDER | qzFRAME_NO_TASKBAR, WS_POPUP, WS_EX_DLGMODALFRAME},
        {qzTINY_CAPTION_HORIZONTAL | qzFRAME_TOOL_WINDOW, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW},
        {qzCAPTION | qzSTAY_ON_TOP, WS_CAPTION, WS_EX_APPWINDOW | WS_EX_TOPMOST},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.style);
        const qzFrame* window = MakeFrame(frame, each.style);
        EXPECT_EQ(NativeStyle(window) & (kStyles | WS_VISIBLE | WS_CHILD), each.native);
        EXPECT_EQ(NativeExStyle(window) & kExStyles, each.extended);
    }
}

TEST_F(TopLevelWindow, TheStyleChoosesTheNativeOwner) {
    EXPECT_EQ(OwnerOf(MakeFrame(frame)), nullptr);
    EXPECT_EQ(OwnerOf(MakeFrame(frame, qzFRAME_FLOAT_ON_PARENT)), frame->GetHWND());

    char name[32] = {};
    ::GetClassNameA(OwnerOf(MakeFrame(frame, qzFRAME_NO_TASKBAR)), name, sizeof name);
    EXPECT_STREQ(name, "qzTLWHiddenParent");

    const auto ownerOfDialog = [](long style) {
        const qzDialog dialog(nullptr, qzID_ANY, "", qzDefaultPosition, qzDefaultSize, style);
        return OwnerOf(&dialog);
    };
    EXPECT_EQ(ownerOfDialog(0), frame->GetHWND());
    EXPECT_EQ(ownerOfDialog(qzDIALOG_NO_PARENT), nullptr);
    frame->SetExtraStyle(qzEX_TRANSIENT);
    EXPECT_EQ(ownerOfDialog(0), nullptr);
}

TEST_F(TopLevelWindow, AMiniFrameIsAFrameThatCanBeMadeByName) {
    const std::unique_ptr<qzObject> object(qzCreateDynamicObject("qzMiniFrame"));
    auto* mini = qzDynamicCast<qzFrame>(object.get());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->Create(frame, qzID_ANY, "Tools"));
    EXPECT_TRUE(qzModelessWindows.Find(mini));
}

TEST_F(TopLevelWindow, MaximizingWhileHiddenWaitsForShow) {
    qzFrame* window = MakeFrame(nullptr);
    window->Maximize();
    EXPECT_FALSE(::IsWindowVisible(window->GetHWND()));
    EXPECT_TRUE(window->Show());
    EXPECT_TRUE(::IsZoomed(window->GetHWND()));

    const EventRecorder activations(window, {qzEVT_ACTIVATE});
    EXPECT_FALSE(window->Show());
    EXPECT_EQ(activations.Count(), 0u);
    window->Restore();
    EXPECT_EQ(NativeRect(window), qzRect(100, 100, 300, 200));
}

TEST_F(TopLevelWindow, FullScreenIsUndoneWithoutUndoingLaterChangesOfState) {
    const DWORD style = NativeStyle(frame);
    const qzRect rect = NativeRect(frame);
    EXPECT_FALSE(frame->ShowFullScreen(false));
    EXPECT_TRUE(frame->ShowFullScreen(true));
    EXPECT_FALSE(frame->ShowFullScreen(true));
    EXPECT_EQ(frame->GetClientSize(), qzGetDisplaySize());
    EXPECT_EQ(frame->ClientToScreen(qzPoint(0, 0)), qzPoint(0, 0));
    EXPECT_TRUE(frame->ShowFullScreen(false));
    EXPECT_EQ(NativeStyle(frame), style);
    EXPECT_EQ(NativeRect(frame), rect);

    qzFrame* late = MakeFrame(nullptr);
    late->ShowFullScreen(true);
    late->Show();
    late->ShowFullScreen(false);
    EXPECT_TRUE(::IsWindowVisible(late->GetHWND()));
}

TEST_F(TopLevelWindow, OnlyIconsOfTheTwoNativeSizesReachWindows) {
    const auto nativeIcon = [&](int role) {
        return reinterpret_cast<HICON>(::SendMessageA(frame->GetHWND(), WM_GETICON, role, 0));
    };
    frame->SetIcon(qzIcon(qzBitmap(48, 48)));
    EXPECT_EQ(frame->GetIcon().GetWidth(), 48);
    EXPECT_EQ(nativeIcon(ICON_BIG), nullptr);

    for (const int size : {16, 32})
        frame->SetIcon(qzIcon(qzBitmap(size, size)));
    EXPECT_EQ(nativeIcon(ICON_BIG), frame->GetIcon().GetHICON());

    // The small one has left the bundle, but is still in use.
    EXPECT_EQ(qzGetHiconSize(nativeIcon(ICON_SMALL)), qzSize(16, 16));
}

TEST_F(TopLevelWindow, TheShapeIsInClientCoordinatesAndNeedsItsStyle) {
    const qzRegion region(0, 0, 50, 40);
    EXPECT_FALSE(frame->SetShape(region));

    qzFrame* shaped = MakeFrame(nullptr, qzDEFAULT_FRAME_STYLE | qzFRAME_SHAPED);
    ASSERT_TRUE(shaped->SetShape(region));
    const qzPoint offset = shaped->ClientToScreen(qzPoint(0, 0)) - shaped->GetPosition();
    RECT box = {};
    ASSERT_EQ(::GetWindowRgnBox(shaped->GetHWND(), &box), SIMPLEREGION);
    EXPECT_EQ(qzPoint(box.right, box.bottom), offset + qzPoint(50, 40));

    EXPECT_TRUE(shaped->SetShape(qzRegion()));
    EXPECT_EQ(::GetWindowRgnBox(shaped->GetHWND(), &box), ERROR);
}

TEST_F(TopLevelWindow, TheCloseButtonCanBeGreyedWhereThereIsOne) {
    EXPECT_TRUE(frame->EnableCloseButton(false));
    EXPECT_TRUE(::GetMenuState(::GetSystemMenu(frame->GetHWND(), FALSE), SC_CLOSE, 0) & MF_GRAYED);
    EXPECT_FALSE(MakeFrame(nullptr, qzCAPTION)->EnableCloseButton(false));
}

TEST_F(TopLevelWindow, OnlyAnOnlyChildFillsTheClientArea) {
    auto* child = new qzWindow(frame, qzID_ANY, qzPoint(5, 5), qzSize(10, 10));
    MakeFrame(frame);
    frame->SetClientSize(300, 200);
    EXPECT_EQ(NativeRect(child), qzRect(0, 0, 300, 200));

    new qzWindow(frame, qzID_ANY);
    frame->SetClientSize(310, 210);
    EXPECT_EQ(NativeRect(child), qzRect(0, 0, 300, 200));
}

TEST_F(TopLevelWindow, ActivationGivesTheFocusBackUnlessItsWindowIsGone) {
    auto* panel = new qzPanel(frame, qzID_ANY, qzPoint(0, 0), qzSize(200, 200));
    auto* first = new qzButton(panel, qzID_ANY, "First");
    auto* second = new qzButton(panel, qzID_ANY, "Second", qzPoint(0, 50));
    qzFrame* other = MakeFrame(nullptr);
    second->SetFocus();

    ShowAndActivate(other);
    ShowAndActivate(frame);
    EXPECT_EQ(::GetFocus(), second->GetHWND());

    ShowAndActivate(other);
    delete second;
    ShowAndActivate(frame);
    EXPECT_EQ(::GetFocus(), first->GetHWND());
}

TEST_F(TopLevelWindow, TheFocusIsNotGivenBackToAWindowThatHasMovedToAnotherFrame) {
    auto* staying = new qzButton(frame, qzID_ANY, "Stays");
    auto* palette = new qzPanel(frame, qzID_ANY, qzPoint(0, 50), qzSize(200, 200));
    (new qzButton(palette, qzID_ANY, "Moves"))->SetFocus();
    qzFrame* other = MakeFrame(nullptr);
    ShowAndActivate(other);

    palette->Reparent(other);
    ASSERT_EQ(frame->GetLastFocus(), nullptr);
    delete other;
    ShowAndActivate(frame);
    EXPECT_EQ(::GetFocus(), staying->GetHWND());
}

TEST_F(TopLevelWindow, ClosingDeletesAtIdleTimeUnlessVetoed) {
    const qz::WindowWatch watch(frame);
    {
        const OnEvent<qzCloseEvent> veto(frame, qzEVT_CLOSE_WINDOW, [](auto& e) { e.Veto(); });
        ::SendMessageA(frame->GetHWND(), WM_CLOSE, 0, 0);
        Settle();
        ASSERT_TRUE(watch);
    }
    ::SendMessageA(frame->GetHWND(), WM_CLOSE, 0, 0);
    frame->Destroy();
    EXPECT_EQ(qzPendingDelete.GetCount(), 1u);
    ASSERT_TRUE(watch);
    Settle();
    EXPECT_FALSE(watch);
    EXPECT_EQ(qzModelessWindows.GetCount(), 0u);
}

TEST_F(TopLevelWindow, TheLastOneEndsTheMainLoopIfTheApplicationWantsThat) {
    struct App : ScopedApp {
        void ExitMainLoop() override { ++exits; }
        int exits = 0;
    } app;
    app.SetExitOnFrameDelete(true);
    app.SetTopWindow(frame);
    qzFrame* last = MakeFrame(nullptr);
    new qzDialog(last, qzID_ANY, "Hidden, and dies with its parent");

    delete frame;
    EXPECT_EQ(app.GetTopWindow(), last);
    EXPECT_EQ(app.exits, 0);
    delete last;
    EXPECT_EQ(app.exits, 1);

    app.SetExitOnFrameDelete(false);
    delete MakeFrame(nullptr);
    EXPECT_EQ(app.exits, 1);
}

TEST_F(TopLevelWindow, ACreationRefusedForNoReasonIsNotBlamedOnAnEarlierError) {
    const LogCapture log;
    const HHOOK hook = ::SetWindowsHookExA(WH_CBT, RefuseCreation, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    ::SetLastError(ERROR_TLW_WITH_WSCHILD);
    const qzFrame* refused = MakeFrame(nullptr);
    ::UnhookWindowsHookEx(hook);

    EXPECT_FALSE(refused->GetHWND());
    EXPECT_TRUE(log.Contains("Can't create window of class qzWindowClass")) << log.Text();
    EXPECT_FALSE(log.Contains("1406")) << log.Text();
    delete refused;
}

} // namespace
