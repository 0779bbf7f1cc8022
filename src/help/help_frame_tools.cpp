/*
 * Builds the viewer's toolbar and carries out its commands. OnToolbar receives each command by its
 * id and passes it on to a method of the frame or to the HTML window's history. A printed page may
 * need the character set of its book, and a chosen file is either added to the data as a book or
 * loaded as a page.
 */
#include <qz/help/help_frame.h>

#include <qz/controls/tool_bar.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/dialogs/file_dialog.h>
#include <qz/graphics/art_provider.h>
#include <qz/help/help_data.h>
#include <qz/html/easy_printing.h>
#include <qz/html/filter.h>
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>
#include <qz/windowing/window_utils.h>

#include "help/help_support.h"
#include "windowing/window_watch.h"

#include <memory>

// A button with a new id does nothing until OnToolbar has a case for it.
void qzHtmlHelpFrame::AddToolbarButtons(qzToolBar* toolBar, int style) {
    const auto add = [toolBar](int id, const char* art, const char* tip) {
        toolBar->AddTool(id, qzString(), qzArtProvider::GetBitmap(art, qzART_HELP_BROWSER_C), tip);
    };

    add(qzID_HELPVIEW_PANEL, qzART_HELP_SIDE_PANEL, qzTranslate("Show/hide navigation panel"));
    toolBar->AddSeparator();
    add(qzID_HELPVIEW_BACK, qzART_GO_BACK, qzTranslate("Go back"));
    add(qzID_HELPVIEW_FORWARD, qzART_GO_FORWARD, qzTranslate("Go forward"));
    toolBar->AddSeparator();
    add(qzID_HELPVIEW_UP, qzART_GO_TO_PARENT, qzTranslate("Go one level up in document hierarchy"));
    add(qzID_HELPVIEW_PREVIOUS, qzART_GO_UP, qzTranslate("Previous page"));
    add(qzID_HELPVIEW_NEXT, qzART_GO_DOWN, qzTranslate("Next page"));

    // One separator goes before the optional buttons, and none if the style asks for neither.
    if (style & (qzHELP_FRAME_WITH_OPEN_BUTTON | qzHELP_FRAME_WITH_PRINT_BUTTON))
        toolBar->AddSeparator();
    if (style & qzHELP_FRAME_WITH_OPEN_BUTTON)
        add(qzID_HELPVIEW_OPEN, qzART_FILE_OPEN, qzTranslate("Open HTML document"));
    if (style & qzHELP_FRAME_WITH_PRINT_BUTTON)
        add(qzID_HELPVIEW_PRINT, qzART_PRINT, qzTranslate("Print this page"));

    toolBar->AddSeparator();
    add(qzID_HELPVIEW_OPTIONS, qzART_HELP_SETTINGS, qzTranslate("Display options dialog"));
}

void qzHtmlHelpFrame::OnToolbar(qzCommandEvent& event) {
    switch (event.GetId()) {
    case qzID_HELPVIEW_PANEL: return ToggleNavigationPanel();
    // The HTML window moves through its history by itself, so the frame has to be told that the
    // page changed.
    case qzID_HELPVIEW_BACK: m_htmlWindow->HistoryBack(); return NotifyPageChanged();
    case qzID_HELPVIEW_FORWARD: m_htmlWindow->HistoryForward(); return NotifyPageChanged();
    case qzID_HELPVIEW_UP: return GoUp();
    case qzID_HELPVIEW_PREVIOUS: return GoToPrevious();
    case qzID_HELPVIEW_NEXT: return GoToNext();
    case qzID_HELPVIEW_PRINT: return PrintPage();
    case qzID_HELPVIEW_OPEN: return OpenFile();
    case qzID_HELPVIEW_OPTIONS: return OptionsDialog();
    case qzID_HELPVIEW_ADD_BOOKMARK: return AddBookmark();
    case qzID_HELPVIEW_REMOVE_BOOKMARK: return RemoveBookmark();
    }
}

void qzHtmlHelpFrame::PrintPage() {
    const qzString page = m_htmlWindow->GetOpenedPage();
    if (page.IsEmpty()) {
        qzLogWarning(qzTranslate("Cannot print empty page."));
        return;
    }
    if (!m_printer)
        m_printer = std::make_shared<qzHtmlEasyPrinting>(qzTranslate("Help Printing"), this);
    // This second owner keeps the printer alive until the method returns, even if m_printer is
    // released while it prints.
    const auto printer = m_printer;

    // The printer reads the file itself, and so would not know the character set of its book.
    qzFileSystem fileSystem;
    // Changing to the page makes GetPath yield its folder, which finds the book here and is handed
    // to PrintText as the base for relative links.
    fileSystem.ChangePathTo(page);
    const qzHtmlBookRecord* book = qz::BookAt(m_data, fileSystem.GetPath());
    const qzString charset = book ? qz::ReadBookCharset(book->GetBookFile()) : qzString();
    // Without a character set for the book there is nothing to add, so the file stays unopened and
    // the printer gets its name alone.
    const std::unique_ptr<qzFSFile> file(charset.IsEmpty() ? nullptr : fileSystem.OpenFile(page));
    if (!file || !file->GetStream()) {
        printer->PrintFile(page);
        return;
    }
    printer->PrintText(qz::DeclaringCharset(qzHtmlFilterHTML().ReadFile(*file), charset),
                       fileSystem.GetPath());
}

void qzHtmlHelpFrame::OpenFile() {
    const qz::WindowWatch self(this);
    const qzString path =
        qzFileSelector(qzTranslate("Open HTML document"), nullptr, nullptr, nullptr,
                       qzTranslate("HTML files (*.htm)|*.htm|HTML files (*.html)|*.html|"
                                   "Help books (*.htb)|*.htb|Help books (*.zip)|*.zip|"
                                   "HTML Help Project (*.hhp)|*.hhp|All files (*.*)|*"),
                       qzFD_OPEN | qzFD_FILE_MUST_EXIST, this);
    // The frame may have been destroyed while the file dialog was open, so self is tested before
    // any member is used. An empty path means that no file was chosen.
    if (!self || path.IsEmpty())
        return;

    // A '#' or '%' in the path would mean something else in a location.
    const qzString location = qzFileSystem::FileNameToURL(qzFileName(path));
    // Archives and .hhp projects hold whole books, so they join the data and the lists are
    // rebuilt; anything else is shown as a single page.
    if (qz::IsHelpArchive(path) || path.Lower().EndsWith(".hhp")) {
        const qzBusyCursor busy;
        m_data->AddBook(location);
        RefreshLists();
    } else {
        m_htmlWindow->LoadPage(location);
    }
}
