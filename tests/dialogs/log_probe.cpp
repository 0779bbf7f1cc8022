// A program with the default log target. It prints the title of each dialog that opens and closes
// it. With the argument "fatal" it logs a fatal record, otherwise it fails to start.
#include <qz/core/log.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>

#include "support/dialog_closer.h"

#include <cstdio>
#include <cstring>

namespace {

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        SetAppName("probe");
        qz::test::CloseDialogsAsTheyOpen();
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
