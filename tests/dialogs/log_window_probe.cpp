// A program whose log window has no parent. Its main frame closes at once, and the program is to
// end with it, although the log frame is still there. A program that does not end prints "still
// running" after a while.
#include <qz/dialogs/log_window.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include <cstdio>
#include <cstdlib>

namespace {

/// Ends a program whose main loop would otherwise wait for ever.
constexpr UINT kPatienceMs = 10000;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
    std::puts("still running");
    std::fflush(stdout);
    std::_Exit(3);
}

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        auto* frame = new qzFrame(nullptr, qzID_ANY, "Main");
        frame->Show();
        SetTopWindow(frame);
        new qzLogWindow(nullptr, "Log", true, false);
        qzLogMessage("started");
        frame->Close();
        ::SetTimer(nullptr, 0, kPatienceMs, GiveUp);
        return true;
    }
    int OnExit() override {
        std::puts("ended");
        return 0;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
