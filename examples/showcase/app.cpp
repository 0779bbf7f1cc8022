// A tour of the library, one page for each subject.
//
//     showcase                                    the tour
//     showcase --screenshots FOLDER [TITLE-PART]  saves the pages as PNG files and exits
#include "screenshots.h"

#include <qz/core/message_output.h>

#include <cstdlib>

namespace showcase {

class App : public qzApp {
    bool OnInit() override {
        const bool wantsScreenshots =
            (argc == 3 || argc == 4) && qzString(argv[1]) == "--screenshots";
        if (argc > 1 && !wantsScreenshots) {
            qzMessageOutput::Get()->Printf("Usage: showcase [--screenshots FOLDER [TITLE-PART]]");
            m_exitCode = EXIT_FAILURE;
            return false;
        }

        qzInitAllImageHandlers();
        auto* frame = new MainFrame;
        frame->ShowPage(0);
        frame->Show();
        if (!wantsScreenshots)
            return true;

        // Nobody is there to dismiss a message box.
        delete qzLog::SetActiveTarget(new qzLogStderr);
        if (!SaveScreenshots(*frame, argv[2], argc == 4 ? argv[3] : ""))
            m_exitCode = EXIT_FAILURE;
        return false;
    }

    int OnExit() override {
        qzApp::OnExit();
        return m_exitCode;
    }

    int m_exitCode = EXIT_SUCCESS;
};

} // namespace showcase

QZ_APPLICATION(showcase::App)
