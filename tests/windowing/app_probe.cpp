// A program that writes the stations of its life to the file "trace". Its first argument chooses
// how it ends.
#include <qz/core/module.h>
#include <qz/core/log.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/task_bar_icon.h>

#include <cstdio>
#include <cstring>

namespace {

void Note(const qzString& station) {
    FILE* const file = std::fopen("trace", "a");
    std::fprintf(file, "%s ", station.c_str());
    std::fclose(file);
}

bool Asked(const char* ending) {
    return std::strstr(::GetCommandLineA(), (qzString(" ") + ending).c_str());
}

class ProbeModule : public qzModule {
    QZ_CLASS(ProbeModule)

public:
    bool OnInit() override {
        Note("module");
        if (Asked("no-factory"))
            qzAppBase::m_appInitFn = nullptr;
        return !Asked("bad-module");
    }
    void OnExit() override { Note("~module"); }
};

QZ_DYNAMIC_CLASS(ProbeModule, qzModule)

class ProbeFrame : public qzFrame {
public:
    ProbeFrame() : qzFrame(nullptr, qzID_ANY, "Probe") {}
    ~ProbeFrame() override { Note("~frame"); }
};

class ProbeApp : public qzApp {
public:
    ~ProbeApp() override {
        // The queue's list and lock are gone by now.
        AddPendingEvent(qzCommandEvent());
        Note("~app");
    }

    bool OnInitGui() override { return !Asked("no-gui"); }

    bool OnInit() override {
        qzString arguments = GetAppName();
        for (char** argument = argv + 1; *argument; ++argument)
            arguments += qzString("|") + *argument;
        Note("init(" + arguments + ")");

        if (Asked("busy-dialog")) {
            // A program whose one window is a dialog, which the user took down while OnInit still
            // ran.
            (new qzDialog(nullptr, qzID_ANY, "Probe"))->Destroy();
            ProcessIdle();
            return true;
        }
        qzFrame* const frame = new ProbeFrame;
        if (Asked("abandon")) {
            const qzLogNull quiet;
            frame->Destroy();
            qzExit();
        }
        if (Asked("own-loop") || Asked("busy-init")) {
            // A loop of the program's own, which goes on until the window that the user closed is
            // gone, and then a little longer. The program is to end with its window, whether it
            // says so or leaves it to the main loop.
            if (Asked("own-loop"))
                SetExitOnFrameDelete(true);
            frame->Close(true);
            for (int round = 0; round < 3; ++round) {
                ProcessIdle();
                while (Pending())
                    Dispatch();
            }
        }
        if (Asked("queued") || Asked("tray")) {
            // A splash screen that the program itself takes down, which leaves it a window to open
            // from an event that it queued, or a task-bar icon that a timer finds.
            delete frame;
            if (Asked("queued")) {
                Connect(qzEVT_COMMAND_MENU_SELECTED, &ProbeApp::OnQueued);
                AddPendingEvent(qzCommandEvent(qzEVT_COMMAND_MENU_SELECTED));
            } else {
                m_icon = new qzTaskBarIcon;
                ::SetTimer(nullptr, 0, 10, OnTrayTimer);
            }
        }
        return !Asked("refuse");
    }

    int OnRun() override {
        Note("run");
        if (Asked("close"))
            GetTopWindow()->Close();
        else if (!Asked("own-loop") && !Asked("busy-init") && !Asked("busy-dialog") &&
                 !Asked("queued") && !Asked("tray"))
            ExitMainLoop();
        return qzApp::OnRun();
    }

    int OnExit() override {
        delete m_icon;
        Note("exit");
        return qzApp::OnExit() + 42;
    }

private:
    void OnQueued(qzCommandEvent&) {
        Note("queued");
        ExitMainLoop();
    }

    static void CALLBACK OnTrayTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        Note("timer");
        ::PostQuitMessage(0);
    }

    qzTaskBarIcon* m_icon = nullptr;
};

} // namespace

QZ_APPLICATION(ProbeApp)
