/*
 * Measures a whole run of a small program, from its start to its end, against a plain Win32 twin,
 * and the processor time that an open but idle window costs. The first waits for other processes;
 * the second runs the main loop in this one, with a timer to end it.
 */
#include <qz/system/timer.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/menu.h>

#include "support/bench.h"
#include "support/files.h"

#include <cstdlib>

using namespace qz::bench;

namespace {

void RunToEnd(const char* program) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Ends the benchmark program if the child cannot start, as a run that never happened would
    // otherwise count as a very quick one.
    if (!::CreateProcessA(qz::test::BesideProgram(program).c_str(), nullptr, nullptr, nullptr,
                          FALSE, 0, nullptr, nullptr, &startup, &process))
        std::abort();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

void RunMainLoopFor(int milliseconds) {
    struct QuitTimer : qzTimer {
        void Notify() override { qzTheApp->ExitMainLoop(); }
    } timer;
    timer.Start(milliseconds, true);
    qzTheApp->MainLoop();
}

} // namespace

QZ_BENCHMARK(StartUp) {
    Compare(
        "Start, first paint and exit against plain Win32", 1.3, [] { RunToEnd("first_paint.exe"); },
        [] { RunToEnd("first_paint_plain.exe"); });
}

QZ_BENCHMARK(Idle) {
    qzFrame frame(nullptr, qzID_ANY, "Idle");
    auto* const menu = new qzMenu;
    menu->Append(qzID_EXIT, "E&xit");
    frame.SetMenuBar(new qzMenuBar);
    frame.GetMenuBar()->Append(menu, "&File");
    frame.Show();
    // Lets the work of opening the window finish before the processor time is first read.
    RunMainLoopFor(300);

    // Over about 2 seconds, the target of 0.01 allows some 20 ms of processor time.
    const double before = ProcessorSeconds();
    const double elapsed = Seconds([] { RunMainLoopFor(2000); });
    Report("Idle application: processor time against elapsed", 0.01, ProcessorSeconds() - before,
           elapsed, "s");
}
