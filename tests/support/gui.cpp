#include "gui.h"

#include <qz/windowing/app.h>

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

GuiTest::GuiTest() {
    ParkMouse();
}

GuiTest::~GuiTest() {
    for (const WindowWatch& window : WatchAll(qzTopLevelWindows))
        delete window.Get();
    Settle();
}

FrameTest::FrameTest()
    : frame(new qzFrame(nullptr, qzID_ANY, "Test", qzPoint(40, 40), qzSize(640, 480))) {
    ShowAndActivate(frame);
}

} // namespace qz::test
