#include <qz/help/help_frame.h>

#include <qz/controls/bitmap_button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/list_box.h>
#include <qz/controls/notebook.h>
#include <qz/controls/notebook_sizer.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/core/translate.h>
#include <qz/generic/splitter_window.h>
#include <qz/graphics/art_provider.h>
#include <qz/graphics/image_list.h>
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>
#include <qz/win32.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/sizer.h>

#include "help/help_support.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kNavigationStyles =
    qzHELP_FRAME_WITH_CONTENTS | qzHELP_FRAME_WITH_INDEX | qzHELP_FRAME_WITH_SEARCH;
constexpr int kIconSize = 16;
constexpr int kMinimumPaneSize = 20;

constexpr int kMargin = 10;
constexpr int kGap = 2;
constexpr int kBookmarksGap = 5;
constexpr int kSearchButtonMargin = 8;
constexpr int kSides = qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER;
constexpr int kSidesAndBottom = kSides | qzSF_BOTTOM_BORDER;

/// Lets the contents follow the links that the user clicks.
class qzHtmlHelpHtmlWindow : public qzHtmlWindow {
public:
    qzHtmlHelpHtmlWindow(qzWindow* parent, qzHtmlHelpFrame* frame)
        : qzHtmlWindow(parent), m_frame(frame) {}

    void OnLinkClicked(const qzHtmlLinkInfo& link) override {
        const qz::WindowWatch self(this);
        qzHtmlWindow::OnLinkClicked(link);
        if (self)
            m_frame->NotifyPageChanged();
    }

private:
    qzHtmlHelpFrame* m_frame;
};

/// A page that does not say what it is in is in the character set of its book, if that says one.
class BookCharsetProcessor : public qzHtmlProcessor {
public:
    BookCharsetProcessor(const qzHtmlWindow& pane, const qzHtmlHelpFrame& frame)
        : m_pane(pane), m_frame(frame) {}

    qzString Process(const qzString& text) const override {
        // The pane's file system stands in the folder of the page that it is about to show.
        const qzHtmlBookRecord* book =
            qz::BookAt(m_frame.GetData(), m_pane.GetParser()->GetFS()->GetPath());
        return book ? qz::DeclaringCharset(text, CharsetOf(*book)) : text;
    }

private:
    const qzString& CharsetOf(const qzHtmlBookRecord& book) const {
        const auto known = m_charsets.find(book.GetBookFile());
        if (known != m_charsets.end())
            return known->second;
        return m_charsets[book.GetBookFile()] = qz::ReadBookCharset(book.GetBookFile());
    }

    const qzHtmlWindow& m_pane;
    const qzHtmlHelpFrame& m_frame;
    mutable std::unordered_map<qzString, qzString> m_charsets;
};

/// In the order of qz::ContentsImage.
qzImageList* MakeContentsImages() {
    auto* images = new qzImageList(kIconSize, kIconSize);
    for (const char* art : {qzART_HELP_BOOK, qzART_HELP_FOLDER, qzART_HELP_PAGE})
        images->Add(qzArtProvider::GetIcon(art, qzART_HELP_BROWSER_C));
    return images;
}

qzButton* MakeButton(qzWindow* page, qzWindowID id, const char* label, const char* tip) {
    auto* button = new qzButton(page, id, label);
    button->SetToolTip(tip);
    return button;
}

qzButton* MakeArtButton(qzWindow* page, qzWindowID id, const char* art, const char* tip) {
    auto* button =
        new qzBitmapButton(page, id, qzArtProvider::GetBitmap(art, qzART_HELP_BROWSER_C));
    button->SetToolTip(tip);
    return button;
}

qzTextCtrl* MakeQueryField(qzWindow* page, qzWindowID id) {
    return new qzTextCtrl(page, id, qzString(), qzDefaultPosition, qzDefaultSize,
                          qzTEXT_PROCESS_ENTER);
}

qzListBox* MakeEntryList(qzWindow* page, qzWindowID id) {
    return new qzListBox(page, id, qzDefaultPosition, qzDefaultSize, 0, nullptr, qzLIST_BOX_SINGLE);
}

/// A place stored on another set of displays (a monitor since unplugged, a smaller screen) is
/// moved onto the nearest display, so that the caption can be seen and taken: enough of it to
/// take hold of must lie in one display's work area, not merely touch it.
qzRect OnADisplay(qzRect rect) {
    constexpr int kCaptionStrip = 32;
    constexpr int kGrip = 48;
    const RECT caption = {rect.x, rect.y, rect.x + std::max(rect.width, 1), rect.y + kCaptionStrip};
    MONITORINFO display = {};
    display.cbSize = sizeof display;
    if (::GetMonitorInfoA(::MonitorFromRect(&caption, MONITOR_DEFAULTTONULL), &display)) {
        RECT shown = {};
        ::IntersectRect(&shown, &caption, &display.rcWork);
        if (shown.bottom - shown.top >= kCaptionStrip &&
            shown.right - shown.left >= std::min<LONG>(kGrip, caption.right - caption.left))
            return rect;
    }
    ::GetMonitorInfoA(::MonitorFromRect(&caption, MONITOR_DEFAULTTONEAREST), &display);
    const RECT& area = display.rcWork;
    rect.x = std::max<int>(area.left, std::min<int>(rect.x, area.right - rect.width));
    rect.y = std::max<int>(area.top, std::min<int>(rect.y, area.bottom - rect.height));
    return rect;
}

} // namespace

bool qzHtmlHelpFrame::Create(qzWindow* parent, qzWindowID id, const qzString&, int style) {
    m_helpStyle = style;
    if (m_config)
        ReadCustomization(m_config, m_configRoot);
    m_savedRect = OnADisplay(m_savedRect);

    qzFrame::Create(parent, id, qzTranslate("Help"), m_savedRect.GetPosition(),
                    m_savedRect.GetSize(), qzDEFAULT_FRAME_STYLE, "qzHtmlHelp");
    GetPosition(&m_savedRect.x, &m_savedRect.y);
    SetIcon(qzArtProvider::GetIcon(qzART_HELP, qzART_HELP_BROWSER_C));

    CreateBars();
    CreatePanes();
    if (style & qzHELP_FRAME_WITH_CONTENTS)
        CreateContentsPage();
    if (style & qzHELP_FRAME_WITH_INDEX)
        CreateIndexPage();
    if (style & qzHELP_FRAME_WITH_SEARCH)
        CreateSearchPage();

    RefreshLists();
    if (m_splitter)
        ArrangePanes();
    return true;
}

void qzHtmlHelpFrame::CreateBars() {
    CreateStatusBar(1, qzSTATUS_SIZE_GRIP, 0);
    if (!(m_helpStyle & (qzHELP_FRAME_WITH_TOOLBAR | qzHELP_FRAME_TOOLBAR_FLAT)))
        return;

    const long flat = m_helpStyle & qzHELP_FRAME_TOOLBAR_FLAT ? qzTOOLBAR_FLAT : 0;
    qzToolBar* const toolBar = CreateToolBar(qzTOOLBAR_DEFAULT_STYLE | qzTOOLBAR_DOCKABLE | flat);
    toolBar->SetMargins(kGap, kGap);
    AddToolbarButtons(toolBar, m_helpStyle);
    toolBar->Realize();
}

void qzHtmlHelpFrame::CreatePanes() {
    if (m_helpStyle & kNavigationStyles) {
        m_splitter = new qzSplitterWindow(this);
        m_htmlWindow = new qzHtmlHelpHtmlWindow(m_splitter, this);
        m_navigationPanel = new qzPanel(m_splitter);
        m_notebook = new qzNotebook(m_navigationPanel, qzID_HELPVIEW_NOTEBOOK);

        auto* sizer = new qzBoxSizer(qzVERTICAL);
        sizer->Add(new qzNotebookSizer(m_notebook), 1, qzSF_EXPAND);
        m_navigationPanel->SetAutoLayout(true);
        m_navigationPanel->SetSizer(sizer);
    } else {
        m_htmlWindow = new qzHtmlWindow(this);
    }

    m_htmlWindow->AddProcessor(new BookCharsetProcessor(*m_htmlWindow, *this));
    m_htmlWindow->SetRelatedFrame(this, m_titleFormat);
    m_htmlWindow->SetRelatedStatusBar(0);
    // Only now is there a pane to read its part of the settings.
    if (m_config)
        ReadCustomization(m_config, m_configRoot);
}

void qzHtmlHelpFrame::ArrangePanes() {
    m_navigationPanel->GetSizer()->SetSizeHints(m_navigationPanel);
    m_navigationPanel->Layout();
    m_splitter->SetMinimumPaneSize(kMinimumPaneSize);
    if (m_navigationShown) {
        ShowNavigationPanel();
    } else {
        m_navigationPanel->Hide();
        m_splitter->Initialize(m_htmlWindow);
    }
}

int qzHtmlHelpFrame::AddNavigationPage(qzPanel* page, qzSizer* sizer, const qzString& caption) {
    page->SetAutoLayout(true);
    page->SetSizer(sizer);
    m_notebook->AddPage(page, caption);
    return m_notebook->GetPageCount() - 1;
}

void qzHtmlHelpFrame::CreateContentsPage() {
    auto* page = new qzPanel(m_notebook, qzID_HELPVIEW_PAGE);
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(0, kMargin);
    if (m_helpStyle & qzHELP_FRAME_WITH_BOOKMARKS)
        column->Add(CreateBookmarksRow(page), 0, qzSF_EXPAND | kSidesAndBottom, kMargin);

    m_contentsTree =
        new qzTreeCtrl(page, qzID_HELPVIEW_CONTENTS, qzDefaultPosition, qzDefaultSize,
                       qzTR_PLUS_BUTTONS | qzTR_ROOT_LINES | qzTR_HIDDEN_ROOT | qzSUNKEN_BORDER);
    m_contentsTree->AssignImageList(MakeContentsImages());
    column->Add(m_contentsTree, 1, qzSF_EXPAND | kSidesAndBottom, kGap);
    m_contentsPage = AddNavigationPage(page, column, qzTranslate("Contents"));
}

qzSizer* qzHtmlHelpFrame::CreateBookmarksRow(qzWindow* page) {
    m_bookmarksBox = new qzComboBox(page, qzID_HELPVIEW_BOOKMARKS, qzString(), qzDefaultPosition,
                                    qzDefaultSize, 0, nullptr, qzCOMBO_READ_ONLY | qzCOMBO_SORT);
    FillBookmarks();

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    row->Add(m_bookmarksBox, 1, qzSF_CENTRE_Y | qzSF_RIGHT_BORDER, kBookmarksGap);
    row->Add(MakeArtButton(page, qzID_HELPVIEW_ADD_BOOKMARK, qzART_ADD_BOOKMARK,
                           qzTranslate("Add current page to bookmarks")),
             0, qzSF_CENTRE_Y | qzSF_RIGHT_BORDER, kGap);
    row->Add(MakeArtButton(page, qzID_HELPVIEW_REMOVE_BOOKMARK, qzART_DEL_BOOKMARK,
                           qzTranslate("Remove current page from bookmarks")),
             0, qzSF_CENTRE_Y);
    return row;
}

void qzHtmlHelpFrame::CreateIndexPage() {
    auto* page = new qzPanel(m_notebook, qzID_HELPVIEW_PAGE);
    m_indexText = MakeQueryField(page, qzID_HELPVIEW_INDEX_TEXT);

    auto* buttons = new qzBoxSizer(qzHORIZONTAL);
    buttons->Add(MakeButton(page, qzID_HELPVIEW_INDEX_FIND, qzTranslate("Find"),
                            qzTranslate("Display all index items that contain given substring. "
                                        "Search is case insensitive.")),
                 0, qzSF_RIGHT_BORDER, kGap);
    buttons->Add(MakeButton(page, qzID_HELPVIEW_INDEX_ALL, qzTranslate("Show all"),
                            qzTranslate("Show all items in index")));

    m_indexCount = new qzStaticText(page, qzID_HELPVIEW_INDEX_COUNT, qzString(), qzDefaultPosition,
                                    qzDefaultSize, qzALIGN_RIGHT | qzSTATIC_TEXT_FIXED_SIZE);
    m_indexList = MakeEntryList(page, qzID_HELPVIEW_INDEX_LIST);

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(m_indexText, 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    column->Add(buttons, 0, qzSF_RIGHT | kSidesAndBottom, kMargin);
    column->Add(m_indexCount, 0, qzSF_EXPAND | kSides, kGap);
    column->Add(m_indexList, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    m_indexPage = AddNavigationPage(page, column, qzTranslate("Index"));
}

void qzHtmlHelpFrame::CreateSearchPage() {
    auto* page = new qzPanel(m_notebook, qzID_HELPVIEW_PAGE);
    m_searchText = MakeQueryField(page, qzID_HELPVIEW_SEARCH_TEXT);
    m_searchBook = new qzChoice(page, qzID_HELPVIEW_SEARCH_BOOK);
    m_caseSensitive = new qzCheckBox(page, qzID_ANY, qzTranslate("Case sensitive"));
    m_wholeWords = new qzCheckBox(page, qzID_ANY, qzTranslate("Whole words only"));
    m_searchButton = MakeButton(page, qzID_HELPVIEW_SEARCH_BUTTON, qzTranslate("Search"),
                                qzTranslate("Search contents of help book(s) for all occurences "
                                            "of the text you typed above"));
    m_searchList = MakeEntryList(page, qzID_HELPVIEW_SEARCH_LIST);

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(m_searchText, 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    column->Add(m_searchBook, 0, qzSF_EXPAND | kSidesAndBottom, kMargin);
    column->Add(m_caseSensitive, 0, kSides, kMargin);
    column->Add(m_wholeWords, 0, kSides, kMargin);
    column->Add(m_searchButton, 0, qzSF_RIGHT | qzSF_ALL_BORDERS, kSearchButtonMargin);
    column->Add(m_searchList, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    m_searchPage = AddNavigationPage(page, column, qzTranslate("Search"));
}
