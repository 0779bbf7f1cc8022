// A program with a log window that has no parent, run in one of these ways (the argument):
//   closed     its main frame closes at once, and the program is to end with it, although the
//              log frame is still there;
//   log-first  as closed, with the log window made before the main frame, whose frame is then
//              the oldest window;
//   two        as closed, with two log windows;
//   in-init    its main frame goes while OnInit runs, and the program is to end as the loop
//              starts;
//   log-main   the log frame is its main window: a dialog that comes and goes does not end the
//              program, which ends when the log window is deleted.
// A program that does not end prints "still running" after a while.
#include <qz/dialogs/log_window.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/frame.h>

#include <cstdio>
#include <cstdlib>

namespace {

/// Ends a program whose main loop would otherwise wait for ever.
constexpr UINT kPatienceMs = 10000;
/// How long the log-main program runs on after its dialog went.
constexpr UINT kLingerMs = 1000;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
    std::puts("still running");
    std::fflush(stdout);
    std::_Exit(3);
}

qzLogWindow* logWindow = nullptr;

void CALLBACK DeleteLogWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    std::puts("alive");
    delete qzLog::SetActiveTarget(nullptr);
}

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        const qzString way = argc > 1 ? qzString(argv[1]) : qzString();
        ::SetTimer(nullptr, 0, kPatienceMs, GiveUp);
        if (way == "log-main") {
            logWindow = new qzLogWindow(nullptr, "Log", true, false);
            SetTopWindow(logWindow->GetFrame());
            auto* dialog = new qzDialog(nullptr, qzID_ANY, "Passing");
            dialog->Show();
            dialog->Destroy();
            ::SetTimer(nullptr, 0, kLingerMs, DeleteLogWindow);
            return true;
        }
        if (way == "log-first")
            logWindow = new qzLogWindow(nullptr, "Log", true, false);
        auto* frame = new qzFrame(nullptr, qzID_ANY, "Main");
        frame->Show();
        SetTopWindow(frame);
        if (way == "two") {
            new qzLogWindow(nullptr, "Log1", true, true);
            logWindow = new qzLogWindow(nullptr, "Log2", true, true);
        } else if (way != "log-first") {
            logWindow = new qzLogWindow(nullptr, "Log", true, false);
        }
        qzLogMessage("started");
        if (way == "in-init")
            delete frame;
        else
            frame->Close();
        return true;
    }
    int OnExit() override {
        std::puts("ended");
        return 0;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
