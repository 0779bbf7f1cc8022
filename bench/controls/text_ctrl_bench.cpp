/*
 * Times how long a multi-line text control takes to jump to the end of 16 MB and paint there,
 * against a native EDIT doing the same. Both controls sit in one frame with the same size, font
 * and text, and live through all runs. Loading the text and the first paint happen before the
 * comparison, and each run goes back to the start of the text before its clock begins.
 */
#include "support/bench.h"

#include <qz/controls/text_ctrl.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

using namespace qz::bench;

namespace {

constexpr qzSize kEditSize(600, 400);

/// Lines of some 60 characters, as a log file has them, to `bytes` in all.
qzString MakeText(unsigned bytes) {
    qzString text;
    // The length is tested before a line is added, so the text ends with a whole line and may
    // exceed `bytes` by part of one.
    for (unsigned line = 0; text.length() < bytes; ++line)
        text << "Line " << line << ": the quick brown fox jumps over the lazy dog\r\n";
    return text;
}

// Handles the messages that are waiting and returns when there are none left. Dispatch is called
// just when something is pending, so it does not sit waiting for input.
void Settle() {
    while (qzTheApp->Pending())
        qzTheApp->Dispatch();
}

} // namespace

QZ_BENCHMARK(TextCtrlJump) {
    const qzString text = MakeText(16 * 1024 * 1024);
    qzFrame frame(nullptr, qzID_ANY, "Text", qzPoint(0, 0), qzSize(1250, 450));
    auto* const control =
        new qzTextCtrl(&frame, qzID_ANY, "", qzPoint(0, 0), kEditSize, qzTEXT_MULTILINE);
    const HWND plain = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE |
                                             ES_AUTOVSCROLL | ES_NOHIDESEL,
                                         kEditSize.width + 10, 0, kEditSize.width, kEditSize.height,
                                         frame.GetHWND(), nullptr, nullptr, nullptr);
    ::SendMessageA(plain, WM_SETFONT, reinterpret_cast<WPARAM>(control->GetFont().GetHFONT()), 0);
    ::SendMessageA(plain, EM_SETLIMITTEXT, 0, 0);
    control->SetValue(text);
    ::SetWindowTextA(plain, text.c_str());
    frame.Show();
    // Lets the messages that showing the frame brings be handled now, so that they do not fall
    // into the first timed run.
    Settle();

    CompareTimed(
        "Text control: the end of 16 MB shown and painted, against a bare EDIT", 1.15,
        [control] {
            // Back to the start and painted, outside the timing. Without this a repeated run would
            // begin at the end and have nothing to scroll.
            control->SetInsertionPoint(0);
            control->Update();
            return Seconds([control] {
                control->SetInsertionPointEnd();
                control->Update();
            });
        },
        [plain] {
            ::SendMessageA(plain, EM_SETSEL, 0, 0);
            ::SendMessageA(plain, EM_SCROLLCARET, 0, 0);
            ::UpdateWindow(plain);
            return Seconds([plain] {
                // Asked inside the timing, as finding the end is part of the jump. EM_SETSEL alone
                // does not scroll, so EM_SCROLLCARET has to follow it.
                const LRESULT end = ::SendMessageA(plain, WM_GETTEXTLENGTH, 0, 0);
                ::SendMessageA(plain, EM_SETSEL, end, end);
                ::SendMessageA(plain, EM_SCROLLCARET, 0, 0);
                ::UpdateWindow(plain);
            });
        });
}
