// Opens the help books named on the command line: ".hhp" projects, ".zip" or ".htb" archives.
// Without one it opens the small book that comes with it, which says what a help book is.
#include <qz/help/html_help_controller.h>
#include <qz/qz.h>
#include <qz/streams/zip_fs.h>
#include <qz/system/config.h>

class HelpViewApp : public qzApp {
    bool OnInit() override {
        SetAppName("helpview");
        qzInitAllImageHandlers();
        qzFileSystem::AddHandler(new qzZipFSHandler);

        m_help = std::make_unique<qzHtmlHelpController>(
            qzHELP_FRAME_STANDARD | qzHELP_FRAME_WITH_OPEN_BUTTON | qzHELP_FRAME_TOOLBAR_FLAT);
        m_help->UseConfig(qzConfigBase::Get());
        for (int i = 1; i < argc; ++i)
            m_help->AddBook(qzFileName(argv[i]));
        if (argc < 2) {
            qzFileName own(qzFileName(argv[0]).GetPath(), "helpview.hhp");
            own.AppendDir("book");
            m_help->AddBook(own);
        }
        return m_help->DisplayContents();
    }

    // The controller goes while the store of its settings is still there.
    int OnExit() override {
        m_help.reset();
        return qzApp::OnExit();
    }

    std::unique_ptr<qzHtmlHelpController> m_help;
};

QZ_APPLICATION(HelpViewApp)
