// A program with the default log target. It prints the title of each dialog that opens and closes
// it. With the argument "fatal" it logs a fatal record, otherwise it fails to start.
#include <qz/core/log.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

#include <cstdio>
#include <cstring>

namespace {

void CALLBACK CloseDialog(HWND, UINT, UINT_PTR, DWORD) {
    static HWND closed = nullptr;
    const HWND dialog = ::GetActiveWindow();
    if (dialog == closed || !::IsWindowVisible(dialog))
        return;

    closed = dialog;
    std::printf("%s\n", qzGetWindowText(dialog).c_str());
    std::fflush(stdout);
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
}

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        SetAppName("probe");
        ::SetTimer(nullptr, 0, 10, CloseDialog);
        if (std::strstr(::GetCommandLineA(), " fatal")) {
            qzLogGeneric(qzLOG_FATAL, "the end");
            std::puts("went on");
        }
        qzLogWarning("no settings");
        qzLogError("no licence");
        return false;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
