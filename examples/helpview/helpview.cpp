// Opens the help books named on the command line: ".hhp" projects, ".zip" or ".htb" archives.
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
        for (int i = 1; i < argc; ++i) {
            if (!m_help->AddBook(qzFileName(argv[i])))
                qzLogError("%s is not a help book.", argv[i]);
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
