// A program with the default log target that shows the pages named on its command line, one after
// the other, each followed by the flush of the log that idle time would bring. It prints the title
// of each dialog that opens, closes it, and ends with the number of pages it showed.
#include <qz/core/log.h>
#include <qz/html/html_window.h>
#include <qz/images/image.h>
#include <qz/system/file_config.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include "support/dialog_closer.h"

#include <cstdio>

namespace {

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        SetAppName("probe");
        // Answers that the font mapper stored would spare it its questions.
        delete qzConfigBase::Set(new qzFileConfig("", "", "", "", 0));
        qzInitAllImageHandlers();
        qz::test::CloseDialogsAsTheyOpen("pages");

        auto* frame = new qzFrame(nullptr, qzID_ANY, "pages");
        auto* pages = new qzHtmlWindow(frame);
        frame->Show();
        int shown = 0;
        for (int i = 1; i < argc; ++i) {
            shown += pages->LoadPage(argv[i]) ? 1 : 0;
            qzLog::FlushActiveTarget();
        }
        std::printf("pages %d\n", shown);
        frame->Destroy();
        return false;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
