#include "input.h"

#include "core/handles.h"
#include "pump.h"

#include <gtest/gtest.h>

namespace qz::test {
namespace {

constexpr int kDragSteps = 4;

/// How far the time stamps of the input run ahead of the clock.
DWORD skippedTime = 0;

void SkipDoubleClickTime() {
    skippedTime += ::GetDoubleClickTime() + 1;
}

void Queue(INPUT input) {
    EXPECT_EQ(::SendInput(1, &input, sizeof input), 1u);
}

void QueueMouse(DWORD flags, int data = 0, DWORD time = ::GetTickCount(), POINT point = {}) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi = {point.x, point.y, static_cast<DWORD>(data), flags, time + skippedTime, 0};
    Queue(input);
}

DWORD FlagOf(Button button, bool down) {
    switch (button) {
    case Button::Left: return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case Button::Middle: return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    default: return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    }
}

/// Absolute positions run from 0 to 65535 across the screen. This aims at the middle of a pixel.
LONG ToAbsolute(int pixel, int screenMetric) {
    constexpr int kAbsoluteSpan = 0x10000;
    return (pixel * kAbsoluteSpan + kAbsoluteSpan / 2) / ::GetSystemMetrics(screenMetric);
}

/// Without the mark of an extended key, these would be the keys of the numeric pad.
bool IsExtended(int virtualKey) {
    return (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT ||
           virtualKey == VK_DELETE || virtualKey == VK_DIVIDE || virtualKey == VK_APPS;
}

void QueueKeyChange(int virtualKey, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (down ? 0 : KEYEVENTF_KEYUP) | (IsExtended(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    input.ki.time = ::GetTickCount() + skippedTime;
    Queue(input);
}

/// When the pointer or the focus enters a window, the X server reports its own keyboard, on which
/// nothing is down, and Wine believes it. Such a report must not arrive while a key is held.
void CatchUpWithDisplay() {
    const ScreenDC screen;
    for (int round = 0; round < 2; ++round) {
        ::GetPixel(screen, 0, 0);
        ::GetQueueStatus(QS_ALLINPUT);
    }
}

void QueueModifiers(Modifiers modifiers, bool down) {
    if (down && modifiers.size() > 0)
        CatchUpWithDisplay();
    for (const int modifier : modifiers)
        QueueKeyChange(modifier, down);
}

} // namespace

void QueueMouseMove(const qzPoint& screenPoint) {
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 0, ::GetTickCount(),
               {ToAbsolute(screenPoint.x, SM_CXSCREEN), ToAbsolute(screenPoint.y, SM_CYSCREEN)});
}

void QueueMouseButton(Button button, bool down) {
    if (down)
        SkipDoubleClickTime();
    QueueMouse(FlagOf(button, down));
}

void QueueClick(const qzWindow* window, const qzPoint& point, Button button) {
    QueueMouseMove(window->ClientToScreen(point));
    QueueMouseButton(button, true);
    QueueMouseButton(button, false);
}

void QueueKey(int virtualKey, Modifiers modifiers) {
    QueueModifiers(modifiers, true);
    QueueKeyChange(virtualKey, true);
    QueueKeyChange(virtualKey, false);
    QueueModifiers(modifiers, false);
}

void MoveMouse(const qzWindow* window, const qzPoint& point) {
    QueueMouseMove(window->ClientToScreen(point));
    Settle();
}

void ParkMouse() {
    QueueMouseMove(
        qzPoint(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1));
    Settle();
}

void PressMouse(Button button) {
    QueueMouseButton(button, true);
    Settle();
}

void ReleaseMouse(Button button) {
    QueueMouseButton(button, false);
    Settle();
}

// A control may run a loop of its own until the button is up, so a whole gesture is queued at once.

void Click(const qzWindow* window, const qzPoint& point, Button button, Modifiers modifiers) {
    QueueMouseMove(window->ClientToScreen(point));
    QueueModifiers(modifiers, true);
    QueueMouseButton(button, true);
    QueueMouseButton(button, false);
    QueueModifiers(modifiers, false);
    Settle();
}

void Click(const qzWindow* window) {
    const qzSize size = window->GetClientSize();
    Click(window, qzPoint(size.width / 2, size.height / 2));
}

void DoubleClick(const qzWindow* window, const qzPoint& point, Button button) {
    QueueMouseMove(window->ClientToScreen(point));
    SkipDoubleClickTime();
    const DWORD now = ::GetTickCount();
    for (const bool down : {true, false, true, false})
        QueueMouse(FlagOf(button, down), 0, now);
    Settle();
}

namespace {

/// The press of a drag is the second of a double click when it follows a click at once.
void DragAfter(bool click, const qzWindow* window, const qzPoint& from, const qzPoint& to) {
    const qzPoint start = window->ClientToScreen(from);
    const qzPoint way = to - from;
    QueueMouseMove(start);
    if (click) {
        SkipDoubleClickTime();
        const DWORD now = ::GetTickCount();
        for (const bool down : {true, false, true})
            QueueMouse(FlagOf(Button::Left, down), 0, now);
    } else {
        QueueMouseButton(Button::Left, true);
    }

    // Queued moves would merge into one, so each waits for the one before it to be fetched.
    int step = 0;
    const auto advance = [&] {
        if (HIWORD(::GetQueueStatus(QS_MOUSE)) != 0)
            return false;
        ++step;
        QueueMouseMove(start + qzPoint(way.x * step / kDragSteps, way.y * step / kDragSteps));
        return step == kDragSteps;
    };
    bool released = false;
    const When finish(advance, [&] {
        QueueMouseButton(Button::Left, false);
        released = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return released; }));
    Settle();
}

} // namespace

void Drag(const qzWindow* window, const qzPoint& from, const qzPoint& to) {
    DragAfter(false, window, from, to);
}

void ClickThenDrag(const qzWindow* window, const qzPoint& from, const qzPoint& to) {
    DragAfter(true, window, from, to);
}

void TurnWheel(int notches) {
    QueueMouse(MOUSEEVENTF_WHEEL, notches * WHEEL_DELTA);
    Settle();
}

void HoldKey(int virtualKey) {
    CatchUpWithDisplay();
    QueueKeyChange(virtualKey, true);
    Settle();
}

void ReleaseKey(int virtualKey) {
    QueueKeyChange(virtualKey, false);
    Settle();
}

void PressKey(int virtualKey, Modifiers modifiers) {
    QueueKey(virtualKey, modifiers);
    Settle();
}

void TypeText(std::string_view text) {
    constexpr int kNeedsShift = 0x100;
    for (const char character : text) {
        const SHORT key = ::VkKeyScanA(character == '\n' ? '\r' : character);
        ASSERT_NE(key, -1) << "No key types '" << character << "'.";
        if (key & kNeedsShift)
            PressKey(LOBYTE(key), {VK_SHIFT});
        else
            PressKey(LOBYTE(key));
    }
}

} // namespace qz::test
