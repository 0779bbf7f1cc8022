/*
 * Compares windows of the library with plain Win32 ones, and the cost of a message among many
 * windows with that among few. For the buttons, both sides fill a hidden frame with the same grid,
 * show it and empty the message queue; one row times all of this with the destruction, the other
 * the destruction alone. For the messages, the windows are made outside the timing, and the same
 * target is used on both sides.
 */
#include "support/bench.h"

#include <qz/controls/button.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace qz::bench;

namespace {

constexpr int kButtons = 1000;
constexpr qzRect kFrameRect(0, 0, 900, 700);

// Rows of 25, a pixel apart. Button 26 is at 35, 16; the last, 999, is at 840, 624 and ends at
// 874, 639, inside the 900 by 700 frame.
qzRect PlaceOfButton(int index) {
    return qzRect(index % 25 * 35, index / 25 * 16, 34, 15);
}

std::unique_ptr<qzFrame> MakeFrame() {
    return std::make_unique<qzFrame>(nullptr, qzID_ANY, "Benchmark", kFrameRect.GetPosition(),
                                     kFrameRect.GetSize());
}

std::unique_ptr<qzFrame> ShowLibraryFrame() {
    std::unique_ptr<qzFrame> frame = MakeFrame();
    for (int i = 0; i < kButtons; ++i)
        new qzButton(frame.get(), qzID_ANY, "Go", PlaceOfButton(i).GetPosition(),
                     PlaceOfButton(i).GetSize());
    frame->Show();
    // Handles what showing the frame has queued, so that this work falls here and not in the
    // destruction that DestroyLibraryButtons times.
    while (qzTheApp->Pending())
        qzTheApp->Dispatch();
    return frame;
}

void ShowLibraryButtons() {
    // The frame returned is not kept, so it is destroyed at the end of this statement, as
    // ShowPlainButtons does by hand.
    ShowLibraryFrame();
}

double DestroyLibraryButtons() {
    std::unique_ptr<qzFrame> frame = ShowLibraryFrame();
    return Seconds([&] { frame.reset(); });
}

HWND CreatePlain(const char* className, DWORD style, const qzRect& rect, HWND parent) {
    return ::CreateWindowExA(0, className, "Go", style, rect.x, rect.y, rect.width, rect.height,
                             parent, nullptr, qzGetInstance(), nullptr);
}

HWND ShowPlainFrame() {
    const HWND frame =
        CreatePlain("PlainFrame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kFrameRect, nullptr);
    const auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    for (int i = 0; i < kButtons; ++i)
        ::SendMessageA(CreatePlain("BUTTON", kStyle, PlaceOfButton(i), frame), WM_SETFONT, font,
                       TRUE);
    ::ShowWindow(frame, SW_SHOW);
    for (MSG message; ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);)
        ::DispatchMessageA(&message);
    return frame;
}

void ShowPlainButtons() {
    ::DestroyWindow(ShowPlainFrame());
}

double DestroyPlainButtons() {
    const HWND frame = ShowPlainFrame();
    return Seconds([frame] { ::DestroyWindow(frame); });
}

/// Adds windows in groups, since Windows is slow with very many siblings. Returns the last one.
qzWindow* AddWindows(qzWindow* parent, int count) {
    constexpr int kPerGroup = 100;
    qzWindow* group = nullptr;
    qzWindow* last = nullptr;
    for (int i = 0; i < count; ++i) {
        // Every hundredth window goes into the parent and becomes the group of the 99 after it, so
        // it is one of the count. With a count of 10, the first holds the other nine.
        last = new qzWindow(i % kPerGroup ? group : parent, qzID_ANY);
        group = i % kPerGroup ? group : last;
    }
    return last;
}

/// The best of several rounds of messages, taking turns between `first` and `second`.
double SecondsOfMessages(const qzWindow* first, const qzWindow* second) {
    const HWND windows[] = {first->GetHWND(), second->GetHWND()};
    // Larger than any time, so the first round replaces it. The least is kept because other
    // programs can only add to a round.
    double best = HUGE_VAL;
    for (int round = 0; round < 10; ++round)
        best = std::min(best, Seconds([&windows] {
                            // Both windows belong to this thread, so SendMessageA calls their
                            // procedures directly, without the message queue.
                            for (int i = 0; i < 10000; ++i)
                                ::SendMessageA(windows[i % 2], WM_MOVE, 0, 0);
                        }));
    return best;
}

} // namespace

QZ_BENCHMARK(Buttons) {
    // The class has to be registered before Compare first runs ShowPlainButtons, and with the
    // instance that CreatePlain passes.
    WNDCLASSA plain = {};
    plain.lpfnWndProc = ::DefWindowProcA;
    plain.hInstance = qzGetInstance();
    plain.hbrBackground = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    plain.lpszClassName = "PlainFrame";
    ::RegisterClassA(&plain);
    Compare("1,000 buttons made, shown and destroyed, against plain Win32", 1.15,
            ShowLibraryButtons, ShowPlainButtons);
    CompareTimed("1,000 shown buttons destroyed, against plain Win32", 1.15, DestroyLibraryButtons,
                 DestroyPlainButtons);
}

// Among 10 windows and among 10,000, the two taking turns. The messages go to the same window in
// both, made before the others, and in turns to another: among 10,000 the newest, so that a search
// from either end would show.
QZ_BENCHMARK(MessageRouting) {
    const std::unique_ptr<qzFrame> frame = MakeFrame();
    const qzWindow* const target = AddWindows(frame.get(), 10);
    CompareTimed(
        "A message to one of 10,000 windows against one of 10", 1.2,
        [&] {
            const std::unique_ptr<qzWindow> others =
                std::make_unique<qzWindow>(frame.get(), qzID_ANY);
            // The 10 windows from before, others itself and these 9,989 make 10,000. They go when
            // others does, at the end of each call, so the baseline again runs among 10.
            return SecondsOfMessages(target, AddWindows(others.get(), 9990 - 1));
        },
        [&] { return SecondsOfMessages(target, target->GetParent()); });
}
