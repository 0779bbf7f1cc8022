// The busy cursor, the window disabler, searches, the task-bar icon and the visual-styles engine.

#include <qz/graphics/bitmap.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/icon.h>
#include <qz/system/timer.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/task_bar_icon.h>
#include <qz/windowing/theme_engine.h>
#include <qz/windowing/window_utils.h>

#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Ticker : qzTimer {
    explicit Ticker(std::function<void()> action) : action(std::move(action)) { Start(20); }
    void Notify() override { action(); }

    std::function<void()> action;
};

TEST(BusyCursor, OutermostPeriodDecides) {
    const HCURSOR before = ::LoadCursorA(nullptr, IDC_IBEAM);
    ::SetCursor(before);
    qzEndBusyCursor();
    {
        const qzBusyCursor outer;
        { const qzBusyCursor inner(qzCROSS_CURSOR); }
        EXPECT_TRUE(qzIsBusy());
        EXPECT_EQ(::GetCursor(), qzHOURGLASS_CURSOR->GetHCURSOR());
    }
    EXPECT_FALSE(qzIsBusy());
    EXPECT_EQ(::GetCursor(), before);
}

TEST(WindowDisabler, RestoresAllButThoseItFoundDisabled) {
    qzFrame enabled(nullptr, qzID_ANY, "a"), disabled(nullptr, qzID_ANY, "b");
    qzFrame skipped(nullptr, qzID_ANY, "c");
    auto doomed = std::make_unique<qzFrame>(nullptr, qzID_ANY, "d");
    disabled.Enable(false);
    {
        const qzWindowDisabler disabler(&skipped);
        EXPECT_FALSE(::IsWindowEnabled(enabled.GetHandle()));
        EXPECT_TRUE(::IsWindowEnabled(skipped.GetHandle()));
        skipped.Enable(false);
        doomed.reset();
    }
    EXPECT_TRUE(::IsWindowEnabled(enabled.GetHandle()));
    EXPECT_TRUE(::IsWindowEnabled(skipped.GetHandle()));
    EXPECT_FALSE(::IsWindowEnabled(disabled.GetHandle()));
}

TEST(CheckForInterrupt, TakesTheWindowsMessagesButLeavesTheQuitToTheMainLoop) {
    EXPECT_FALSE(qzCheckForInterrupt(nullptr));
    qzFrame frame(nullptr, qzID_ANY, "busy");
    ::PostMessageA(frame.GetHandle(), WM_APP, 0, 0);
    ::PostQuitMessage(3);
    EXPECT_TRUE(qzCheckForInterrupt(&frame));

    MSG message;
    ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    // Asked after the quit message, which passes every filter.
    EXPECT_FALSE(::PeekMessageA(&message, frame.GetHandle(), WM_APP, WM_APP, PM_REMOVE));
}

TEST(CheckForInterrupt, TakesNothingForAWindowThatHasNoHandle) {
    // Windows reads a null handle as "every window of the thread".
    qzFrame unmade;
    const qzFrame other(nullptr, qzID_ANY, "other");
    ::PostMessageA(other.GetHandle(), WM_APP, 0, 0);
    EXPECT_TRUE(qzCheckForInterrupt(&unmade));

    MSG message;
    EXPECT_TRUE(::PeekMessageA(&message, other.GetHandle(), WM_APP, WM_APP, PM_REMOVE));
}

TEST(Sleep, DispatchesMessagesAndDoesNotNest) {
    int ticks = 0;
    const Ticker ticker([&] {
        qzSleep(1000);
        ++ticks;
    });
    const DWORD start = ::GetTickCount();
    qzSleep(1);
    EXPECT_GE(::GetTickCount() - start, 1000u);
    EXPECT_GT(ticks, 0);
}

TEST(MenuCodes, AreStripped) {
    EXPECT_EQ(qzStripMenuCodes("&File\tCtrl+F"), "File");
    EXPECT_EQ(qzStripMenuCodes("Save && Exit"), "Save & Exit");
    EXPECT_EQ(qzStripMenuCodes("End&"), "End&");
    char out[] = "xxxxxxxx";
    EXPECT_STREQ(qzStripMenuCodes("&Open", out), "Open");
}

TEST(FindWindowAtPoint, AgreesWithWindows) {
    qzFrame frame(nullptr, qzID_ANY, "outer", qzPoint(50, 60), qzSize(300, 200));
    auto* owned = new qzFrame(&frame, qzID_ANY, "owned", qzPoint(500, 60), qzSize(150, 100));
    auto* hidden = new qzWindow(&frame, qzID_ANY, qzPoint(0, 0), qzSize(80, 80));
    auto* child = new qzWindow(&frame, qzID_ANY, qzPoint(10, 10), qzSize(40, 40));
    hidden->Hide();
    frame.Show();
    owned->Show();
    EXPECT_EQ(qzGenericFindWindowAtPoint(child->ClientToScreen(qzPoint(39, 39))), child);
    EXPECT_EQ(qzGenericFindWindowAtPoint(child->ClientToScreen(qzPoint(40, 40))), &frame);
    EXPECT_EQ(qzGenericFindWindowAtPoint(qzPoint(501, 61)), owned);
    EXPECT_EQ(qzGenericFindWindowAtPoint(qzPoint(5, 5)), nullptr);
    EXPECT_EQ(qzGetWindowText(owned->GetHandle()), "owned");
}

struct TrayIcon : qzTaskBarIcon {
    void OnLButtonUp(qzEvent&) override { trace += "up "; }
    void OnRButtonDClick(qzEvent&) override { trace += "double "; }
    void OnCommand(qzCommandEvent&) { delete this; }
    void Notify(LPARAM mouseMessage) {
        ::SendMessageA(GetHWND(), ::RegisterWindowMessageA("qzTaskBarIconMessage"), 0,
                       mouseMessage);
    }

    std::string trace;
};

TEST(TaskBarIcon, NotificationsReachTheirOwnObject) {
    TrayIcon first, second;
    EXPECT_FALSE(first.RemoveIcon());
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(first.SetIcon(qzNullIcon, qzString('x', 100)));
        EXPECT_TRUE(first.SetIcon(qzNullIcon, "changed"));
        EXPECT_TRUE(first.RemoveIcon());
    }
    first.Notify(WM_LBUTTONUP);
    second.Notify(WM_RBUTTONDBLCLK);
    second.Notify(WM_MBUTTONDOWN);
    EXPECT_EQ(first.trace, "up ");
    EXPECT_EQ(second.trace, "double ");
}

struct ShellCall {
    DWORD action;
    bool withIcon;
    std::string tip;
};
std::vector<ShellCall> shellCalls;
/// The action that the shell refuses, as one without a task bar or one that shows the icon already.
DWORD refusedShellCall = ~0u;

BOOL WINAPI RecordShellCall(DWORD action, NOTIFYICONDATAA* record) {
    shellCalls.push_back({action, record->hIcon != nullptr, record->szTip});
    return action != refusedShellCall;
}

/// An icon whose calls of the shell are recorded, and a shell that can be made anew.
class TaskBarShell : public testing::Test {
protected:
    TaskBarShell() { shellCalls.clear(); }
    ~TaskBarShell() override { refusedShellCall = ~0u; }

    void SetUp() override { ASSERT_TRUE(shell.IsInstalled()); }

    /// As the shell tells every program when it has made the task bar anew.
    void RemakeTaskBar() {
        ::SendMessageA(icon.GetHWND(), ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    }

    const qz::test::ImportHook shell{"qz24core.dll", "Shell_NotifyIconA", RecordShellCall};
    TrayIcon icon;
    const qzIcon picture{qzBitmap(16, 16)};
};

TEST_F(TaskBarShell, ComesBackWhenTheTaskBarIsMadeAnew) {
    ASSERT_TRUE(icon.SetIcon(picture, "tip"));
    ASSERT_TRUE(icon.SetIcon(qzNullIcon, ""));
    RemakeTaskBar();
    ASSERT_EQ(shellCalls.size(), 3u);
    EXPECT_EQ(shellCalls[2].action, DWORD(NIM_ADD));
    EXPECT_TRUE(shellCalls[2].withIcon);
    EXPECT_EQ(shellCalls[2].tip, "tip");
    EXPECT_TRUE(icon.IsIconInstalled());

    icon.RemoveIcon();
    RemakeTaskBar();
    EXPECT_EQ(shellCalls.size(), 4u);
}

TEST_F(TaskBarShell, ComesWhenTheTaskBarDoesIfItWasNotThereYet) {
    refusedShellCall = NIM_ADD;
    EXPECT_FALSE(icon.SetIcon(picture, "tip"));
    EXPECT_FALSE(icon.IsIconInstalled());
    refusedShellCall = ~0u;
    RemakeTaskBar();
    EXPECT_TRUE(icon.IsIconInstalled());
    // A task bar that still shows the icon, as after a change of scale, refuses to add it again.
    refusedShellCall = NIM_ADD;
    RemakeTaskBar();
    refusedShellCall = ~0u;
    EXPECT_TRUE(icon.IsIconInstalled());
    ASSERT_EQ(shellCalls.size(), 4u);
    const DWORD actions[] = {NIM_ADD, NIM_ADD, NIM_ADD, NIM_MODIFY};
    for (size_t call = 0; call < 4; ++call) {
        EXPECT_EQ(shellCalls[call].action, actions[call]) << call;
        EXPECT_TRUE(shellCalls[call].withIcon) << call;
        EXPECT_EQ(shellCalls[call].tip, "tip") << call;
    }
    EXPECT_TRUE(icon.SetIcon(qzNullIcon, "new"));
    EXPECT_EQ(shellCalls.back().action, DWORD(NIM_MODIFY));
}

/// The messages that windows of the library let through to them from programs with fewer rights.
std::vector<std::pair<HWND, UINT>> allowedMessages;

BOOL WINAPI RecordAllowedMessage(HWND window, UINT message, DWORD action, CHANGEFILTERSTRUCT*) {
    if (action == MSGFLT_ALLOW)
        allowedMessages.emplace_back(window, message);
    return TRUE;
}

FARPROC WINAPI FindRecordingFilter(HMODULE module, LPCSTR name) {
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) &&
        std::string(name) == "ChangeWindowMessageFilterEx")
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(RecordAllowedMessage));
    return ::GetProcAddress(module, name);
}

// The shell runs with the user's rights, and a program started as administrator would not hear
// that it was restarted.
TEST(TaskBarIcon, HearsTheTaskBarAlsoWhenItsProgramHasMoreRights) {
    const qz::test::ImportHook finder("qz24core.dll", "GetProcAddress", FindRecordingFilter);
    ASSERT_TRUE(finder.IsInstalled());
    allowedMessages.clear();
    const TrayIcon icon;
    const std::pair<HWND, UINT> expected(icon.GetHWND(),
                                         ::RegisterWindowMessageA("TaskbarCreated"));
    ASSERT_EQ(allowedMessages.size(), 1u);
    EXPECT_EQ(allowedMessages[0], expected);
}

TEST(TaskBarIcon, MenuCommandMayDeleteTheIcon) {
    auto* icon = new TrayIcon;
    const HWND window = icon->GetHWND();
    icon->Connect(qzID_EXIT, qzEVT_COMMAND_MENU_SELECTED, &TrayIcon::OnCommand);
    qzMenu menu;
    menu.Append(qzID_EXIT, "E&xit");
    const size_t windows = qzTopLevelWindows.GetCount();

    Ticker chooser([&] {
        if (const HWND popup = ::FindWindowA("#32768", nullptr)) {
            chooser.Stop();
            EXPECT_FALSE(icon->PopupMenu(&menu));
            ::PostMessageA(popup, WM_CHAR, 'x', 0);
        }
    });
    EXPECT_TRUE(icon->PopupMenu(&menu));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(qzTopLevelWindows.GetCount(), windows);
}

TEST(ThemeEngine, IsOffOnWindows6ButCanBeMadeByHand) {
    EXPECT_EQ(qzUxThemeEngine::Get(), nullptr);
    qzUxThemeEngine engine;
    ASSERT_TRUE(engine.IsLoaded());
    const auto getColour = engine.GetFunction<decltype(GetThemeSysColor)>("GetThemeSysColor");
    EXPECT_EQ(getColour(nullptr, COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHT));
    engine.ResetFunctionPointers();
    EXPECT_EQ(engine.GetFunction<decltype(EnableTheming)>("EnableTheming"), nullptr);
}

} // namespace
