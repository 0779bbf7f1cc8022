#include "gui.h"

#include <qz/windowing/app.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

void PrintTo(const qzPoint& point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

void PrintTo(const qzSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

void PrintTo(const qzRect& rect, std::ostream* out) {
    PrintTo(rect.GetSize(), out);
    *out << " at ";
    PrintTo(rect.GetPosition(), out);
}

namespace qz::test {

void ShowAndActivate(qzWindow* window) {
    const HWND hwnd = window->GetHWND();
    window->Show();
    ::SetForegroundWindow(hwnd);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == hwnd; }));
}

qzRect NativeRect(const qzWindow* window) {
    RECT rect = {};
    ::GetWindowRect(window->GetHWND(), &rect);
    ::MapWindowPoints(nullptr, ::GetAncestor(window->GetHWND(), GA_PARENT),
                      reinterpret_cast<POINT*>(&rect), 2);
    return qzRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

DWORD NativeStyle(const qzWindow* window) {
    return ::GetWindowLongA(window->GetHWND(), GWL_STYLE);
}

DWORD NativeExStyle(const qzWindow* window) {
    return ::GetWindowLongA(window->GetHWND(), GWL_EXSTYLE);
}

EventTypes EnterAndLeaveTwice(qzWindow* window, const qzPoint& point) {
    const EventRecorder events(window, {qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW});
    for (int visit = 0; visit < 2; ++visit) {
        MoveMouse(window, point);
        ParkMouse();
        Settle();
    }
    return events.Types();
}

namespace {

/// The status of a program that could not start its tests for want of a display, which
/// scripts/run starts again as often as QZ_START_RETRIES allows.
constexpr int kNoDisplayStatus = 75;

/// Whether the program can make any top-level window at all.
bool CanMakeTopLevelWindows() {
    const HWND probe = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
    if (probe)
        ::DestroyWindow(probe);
    return probe != nullptr;
}

// Wine gives a program no display driver when the desktop process that its first window starts
// is not ready within ten seconds, as happens on a busy machine, and every window of the program
// fails from then on. The fault is not the library's, and a new start finds the desktop ready.
void EndUnlessTopLevelWindowsCanBeMade() {
    if (CanMakeTopLevelWindows())
        return;
    std::fputs("This program can make no top-level window, so none of its tests can run: its "
               "display was missing or not ready when the program started\n",
               stderr);
    std::fflush(nullptr);
    std::_Exit(kNoDisplayStatus);
}

} // namespace

GuiTest::GuiTest() {
    ParkMouse();
}

GuiTest::~GuiTest() {
    for (const WindowWatch& window : WatchAll(qzTopLevelWindows))
        delete window.Get();
    Settle();
}

void GuiTest::SetUp() {
    // Once is enough: a program that had a display when its first test began keeps it.
    static bool checked = false;
    if (!std::exchange(checked, true))
        EndUnlessTopLevelWindowsCanBeMade();
}

FrameTest::FrameTest()
    : frame(new qzFrame(nullptr, qzID_ANY, "Test", qzPoint(40, 40), qzSize(640, 480))) {
    if (frame->GetHWND())
        ShowAndActivate(frame);
}

void FrameTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(frame->GetHWND()) << "The test's frame has no window; the library's log above "
                                     "says why";
}

} // namespace qz::test
