// A program that writes the stations of its life to the file "trace". Its first argument chooses
// how it ends.
#include <qz/core/module.h>
#include <qz/core/log.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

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
        return !Asked("refuse");
    }

    int OnRun() override {
        Note("run");
        if (Asked("close"))
            GetTopWindow()->Close();
        else if (!Asked("own-loop") && !Asked("busy-init"))
            ExitMainLoop();
        return qzApp::OnRun();
    }

    int OnExit() override {
        Note("exit");
        return qzApp::OnExit() + 42;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
