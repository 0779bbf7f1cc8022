// An application that prints the parameters it is given, and its messages on standard error.
#include <qz/core/command_line.h>
#include <qz/core/log.h>
#include <qz/core/message_output.h>
#include <qz/windowing/app.h>

#include <cstdio>

namespace {

class Probe : public qzApp {
public:
    qzMessageOutput* CreateMessageOutput() override { return new qzMessageOutputStderr; }

    void OnInitCmdLine(qzCmdLineParser& parser) override {
        qzApp::OnInitCmdLine(parser);
        parser.AddParam("file", qzCMDLINE_TYPE_STRING, qzCMDLINE_REPEATED);
    }

    bool OnCmdLineParsed(qzCmdLineParser& parser) override {
        const bool accepted = qzApp::OnCmdLineParsed(parser);
        for (unsigned i = 0; i < parser.GetParamCount(); ++i)
            std::printf("[%s]", parser.GetParam(i).c_str());
        return accepted;
    }

    int OnRun() override {
        std::printf("%s", qzLog::GetVerbose() ? " verbose" : " quiet");
        return 0;
    }
};

} // namespace

QZ_APPLICATION(Probe)
