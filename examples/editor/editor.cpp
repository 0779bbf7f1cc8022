// A text editor on the document/view framework. The manager carries out the File menu, undo and
// redo; the application supplies a document, a view and a printout.
#include "text_document.h"
#include "text_view.h"

#include <qz/printing/doc_frames.h>
#include <qz/printing/doc_manager.h>
#include <qz/streams/file_name.h>
#include <qz/system/config.h>

#include <memory>

namespace {

qzMenu* MakeFileMenu() {
    auto* menu = new qzMenu;
    menu->Append(qzID_NEW, "&New\tCtrl+N");
    menu->Append(qzID_OPEN, "&Open...\tCtrl+O");
    menu->Append(qzID_CLOSE, "&Close\tCtrl+W");
    menu->Append(qzID_CLOSE_ALL, "C&lose all");
    menu->AppendSeparator();
    menu->Append(qzID_SAVE, "&Save\tCtrl+S");
    menu->Append(qzID_SAVE_AS, "Save &as...");
    menu->AppendSeparator();
    menu->Append(qzID_PREVIEW, "Print pre&view");
    menu->Append(qzID_PRINT, "&Print...\tCtrl+P");
    menu->AppendSeparator();
    menu->Append(qzID_EXIT, "E&xit");
    return menu;
}

qzMenu* MakeEditMenu() {
    auto* menu = new qzMenu;
    menu->Append(qzID_UNDO, "&Undo\tCtrl+Z");
    menu->Append(qzID_REDO, "&Redo\tCtrl+Y");
    menu->AppendSeparator();
    menu->Append(qzID_CUT, "Cu&t\tCtrl+X");
    menu->Append(qzID_COPY, "&Copy\tCtrl+C");
    menu->Append(qzID_PASTE, "&Paste\tCtrl+V");
    menu->Append(qzID_SELECT_ALL, "Select &all\tCtrl+A");
    menu->AppendSeparator();
    menu->Append(ID_FIND, "&Find...\tCtrl+F");
    return menu;
}

class EditorApp : public qzApp {
    bool OnInit() override {
        SetVendorName("Quazelkit");
        SetAppName("Editor");
        m_manager = std::make_unique<qzDocManager>();
        new qzDocTemplate(m_manager.get(), "Text files", "*.txt", "", "txt", "text", "editor",
                          qzClassOf<TextDocument>(), qzClassOf<TextView>());

        auto* frame = new qzDocMDIParentFrame(m_manager.get(), nullptr, qzID_ANY, GetAppName(),
                                              qzDefaultPosition, qzSize(800, 600));
        frame->SetMenuBar(MakeMenuBar());
        SetTopWindow(frame);
        frame->Show();

        // The files named on the command line, or else an empty document. The recent files must
        // not depend on the directory that the editor was started in.
        for (int i = 1; i < argc; ++i) {
            qzFileName file(argv[i]);
            file.Normalize(qzNORMALIZE_DOTS | qzNORMALIZE_ABSOLUTE);
            m_manager->CreateDocument(file.GetFullPath(), qzDOC_SILENT);
        }
        if (argc < 2)
            m_manager->CreateDocument("", qzDOC_NEW);
        return true;
    }

    int OnExit() override {
        m_manager->FileHistorySave(*qzConfigBase::Get());
        m_manager.reset();
        return qzApp::OnExit();
    }

    qzMenuBar* MakeMenuBar() {
        qzMenu* file = MakeFileMenu();
        m_manager->FileHistoryUseMenu(file);
        m_manager->FileHistoryLoad(*qzConfigBase::Get());

        auto* bar = new qzMenuBar;
        bar->Append(file, "&File");
        bar->Append(MakeEditMenu(), "&Edit");
        return bar;
    }

    std::unique_ptr<qzDocManager> m_manager;
};

} // namespace

QZ_APPLICATION(EditorApp)
