// Everything that a test of windows needs.
#pragma once

#include "event_recorder.h"
#include "input.h"
#include "pump.h"
#include "window_pixels.h"

#include <qz/windowing/frame.h>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const qzPoint& point, std::ostream* out);
void PrintTo(const qzSize& size, std::ostream* out);
void PrintTo(const qzRect& rect, std::ostream* out);

namespace qz::test {

/// Shows a top-level window and waits until it has the keyboard and is painted.
void ShowAndActivate(qzWindow* window);

/// The window's rectangle in its native parent's client area, or on the screen, as Windows has it.
qzRect NativeRect(const qzWindow* window);
DWORD NativeStyle(const qzWindow* window);
DWORD NativeExStyle(const qzWindow* window);

/// The enter and leave events that the window sends while the mouse comes to `point` in it and
/// goes away again, twice, with idle time after each going.
EventTypes EnterAndLeaveTwice(qzWindow* window, const qzPoint& point);

/// Deletes the top-level windows that a test leaves behind.
class GuiTest : public testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    /// Ends the program, with a status that asks scripts/run to start it again, when it can make
    /// no top-level window at all, so that a missing display is not mistaken for failing tests.
    void SetUp() override;
};

/// Starts each test with an empty, shown and active frame, and the mouse outside it.
/// Note that a frame stretches an only child over its client area when it is resized.
class FrameTest : public GuiTest {
protected:
    FrameTest();

    /// Ends the test at once, saying why, when Windows did not make the frame, since every step
    /// after that would fail for that reason alone.
    void SetUp() override;

    qzFrame* const frame;
};

} // namespace qz::test
