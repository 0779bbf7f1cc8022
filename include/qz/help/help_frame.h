/// \file
/// The window of the library's own help viewer.
#pragma once

#include <qz/core/string_array.h>
#include <qz/help/help_data.h>
#include <qz/windowing/frame.h>

#include <memory>
#include <optional>

class qzButton;
class qzCheckBox;
class qzChoice;
class qzComboBox;
class qzConfigBase;
class qzHelpControllerBase;
class qzHtmlEasyPrinting;
class qzHtmlSearchStatus;
class qzHtmlWindow;
class qzListBox;
class qzNotebook;
class qzPanel;
class qzSizer;
class qzSplitterWindow;
class qzStaticText;
class qzTextCtrl;
class qzTreeCtrl;
class qzTreeEvent;

constexpr int qzHELP_FRAME_WITH_TOOLBAR = 0x0001;
constexpr int qzHELP_FRAME_WITH_CONTENTS = 0x0002;
constexpr int qzHELP_FRAME_WITH_INDEX = 0x0004;
constexpr int qzHELP_FRAME_WITH_SEARCH = 0x0008;
/// Only together with the contents.
constexpr int qzHELP_FRAME_WITH_BOOKMARKS = 0x0010;
constexpr int qzHELP_FRAME_WITH_OPEN_BUTTON = 0x0020;
constexpr int qzHELP_FRAME_WITH_PRINT_BUTTON = 0x0040;
/// Implies the tool bar.
constexpr int qzHELP_FRAME_TOOLBAR_FLAT = 0x0080;
/// The chapters of all books stand at the top of the contents.
constexpr int qzHELP_FRAME_NO_BOOK_NODES = 0x0100;
/// Every entry with entries below it has the book icon.
constexpr int qzHELP_FRAME_BOOK_ICONS_ALL = 0x0200;
/// Books have the book icon and chapters the folder icon, as they do by default.
constexpr int qzHELP_FRAME_BOOK_ICONS_TOP = 0x0400;
constexpr int qzHELP_FRAME_STANDARD = qzHELP_FRAME_WITH_TOOLBAR | qzHELP_FRAME_WITH_CONTENTS |
                                      qzHELP_FRAME_WITH_INDEX | qzHELP_FRAME_WITH_SEARCH |
                                      qzHELP_FRAME_WITH_BOOKMARKS | qzHELP_FRAME_WITH_PRINT_BUTTON;

/// The frame keeps at most this many bookmarks; settings that store more give only the first.
constexpr int qzHELP_MAX_BOOKMARKS = 1000;

/// The ids of the frame, its tools and its controls.
enum {
    qzID_HELPVIEW_FRAME = 6000,
    qzID_HELPVIEW_PANEL,
    qzID_HELPVIEW_BACK,
    qzID_HELPVIEW_FORWARD,
    qzID_HELPVIEW_UP,
    qzID_HELPVIEW_PREVIOUS,
    qzID_HELPVIEW_NEXT,
    qzID_HELPVIEW_PRINT,
    qzID_HELPVIEW_OPEN,
    qzID_HELPVIEW_OPTIONS,
    qzID_HELPVIEW_BOOKMARKS,
    qzID_HELPVIEW_ADD_BOOKMARK,
    qzID_HELPVIEW_REMOVE_BOOKMARK,
    qzID_HELPVIEW_CONTENTS,
    qzID_HELPVIEW_PAGE,
    qzID_HELPVIEW_INDEX_LIST,
    qzID_HELPVIEW_INDEX_TEXT,
    qzID_HELPVIEW_INDEX_FIND,
    qzID_HELPVIEW_INDEX_ALL,
    qzID_HELPVIEW_NOTEBOOK,
    qzID_HELPVIEW_SEARCH_TEXT = 6021,
    qzID_HELPVIEW_SEARCH_LIST,
    qzID_HELPVIEW_SEARCH_BUTTON,
    qzID_HELPVIEW_SEARCH_BOOK,
    qzID_HELPVIEW_INDEX_COUNT
};

/// Shows help pages beside their contents, index and search. Most applications leave it to a
/// qzHtmlHelpController.
class QZ_API qzHtmlHelpFrame : public qzFrame {
    QZ_CLASS(qzHtmlHelpFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// `data` is borrowed; without it the frame has a set of books of its own.
    explicit qzHtmlHelpFrame(qzHtmlHelpData* data = nullptr);
    qzHtmlHelpFrame(qzWindow* parent, qzWindowID id, const qzString& title = qzString(),
                    int style = qzHELP_FRAME_STANDARD, qzHtmlHelpData* data = nullptr);
    ~qzHtmlHelpFrame() override;

    /// `title` is not used; see SetTitleFormat().
    bool Create(qzWindow* parent, qzWindowID id, const qzString& title = qzString(),
                int style = qzHELP_FRAME_STANDARD);

    qzHtmlHelpData* GetData() const { return m_data; }
    qzHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }
    qzHelpControllerBase* GetController() const { return m_controller; }
    void SetController(qzHelpControllerBase* controller) { m_controller = controller; }

    /// Its one "%s" stands for the title of the page.
    void SetTitleFormat(const qzString& format);

    /// See qzHtmlHelpData::FindPageByName() and FindPageById().
    bool Display(const qzString& name);
    bool Display(int id);
    /// These three fail in a frame without that notebook page.
    bool DisplayContents();
    bool DisplayIndex();
    /// True if a page was found. A progress dialog is up meanwhile, so event handlers run.
    bool KeywordSearch(const qzString& keyword);

    /// Must follow every change of the books.
    void RefreshLists();
    /// Selects the page that is shown in the contents.
    void NotifyPageChanged();

    /// Reads the settings now and writes them when the frame closes. The store is borrowed.
    void UseConfig(qzConfigBase* config, const qzString& rootPath = qzString());
    /// `path` starts from the store's root; an empty one means its current group.
    void ReadCustomization(qzConfigBase* config, const qzString& path = qzString());
    void WriteCustomization(qzConfigBase* config, const qzString& path = qzString());

protected:
    virtual void AddToolbarButtons(qzToolBar* toolBar, int style);
    virtual void OptionsDialog();

    void CreateContents();
    void CreateIndex();
    void CreateSearch();

    void OnActivate(qzActivateEvent& event);
    void OnToolbar(qzCommandEvent& event);
    void OnContentsSel(qzTreeEvent& event);
    void OnIndexSel(qzCommandEvent& event);
    void OnIndexFind(qzCommandEvent& event);
    void OnIndexAll(qzCommandEvent& event);
    void OnSearch(qzCommandEvent& event);
    void OnSearchSel(qzCommandEvent& event);
    void OnBookmarksSel(qzCommandEvent& event);
    void OnCloseWindow(qzCloseEvent& event);

private:
    friend class qzHtmlHelpController;

    struct PageHash;

    struct Bookmark {
        qzString name;
        qzString page;
    };

    void Init(qzHtmlHelpData* data);
    void SaveSettings();
    void LeaveController();

    void CreateBars();
    void CreatePanes();
    int AddNavigationPage(qzPanel* page, qzSizer* sizer, const qzString& caption);
    void CreateContentsPage();
    qzSizer* CreateBookmarksRow(qzWindow* page);
    void CreateIndexPage();
    void CreateSearchPage();
    void ArrangePanes();

    void ShowNavigationPanel();
    void ShowNavigationPage(int page);
    void ToggleNavigationPanel();
    bool ShowPage(const qzString& location);
    void ShowStartPage();
    void ShowEntry(const qzHtmlContentsItem& entry);
    void ShowListedEntry(const qzListBox& list, int position);

    qzString GetShownLocation() const;
    int FindShownEntry() const;
    void GoUp();
    void GoToPrevious();
    void GoToNext();
    void PrintPage();
    void OpenFile();

    void ListIndexEntries(const qzString& part);
    void ShowIndexCount();
    bool RunSearch(qzHtmlSearchStatus& status);

    void FillBookmarks();
    void AppendBookmarkItem(std::size_t index);
    int GetSelectedBookmark() const;
    void AddBookmark();
    void RemoveBookmark();
    void ReadBookmarks(qzConfigBase& config);
    void WriteBookmarks(qzConfigBase& config) const;

    qzHtmlHelpData* m_data = nullptr;
    std::unique_ptr<qzHtmlHelpData> m_ownData;
    qzString m_titleFormat = "%s";

    qzHtmlWindow* m_htmlWindow = nullptr;
    qzSplitterWindow* m_splitter = nullptr;
    qzPanel* m_navigationPanel = nullptr;
    qzNotebook* m_notebook = nullptr;
    qzTreeCtrl* m_contentsTree = nullptr;
    qzTextCtrl* m_indexText = nullptr;
    qzListBox* m_indexList = nullptr;
    qzStaticText* m_indexCount = nullptr;
    qzTextCtrl* m_searchText = nullptr;
    qzButton* m_searchButton = nullptr;
    qzListBox* m_searchList = nullptr;
    qzChoice* m_searchBook = nullptr;
    qzCheckBox* m_caseSensitive = nullptr;
    qzCheckBox* m_wholeWords = nullptr;
    qzComboBox* m_bookmarksBox = nullptr;
    std::vector<Bookmark> m_bookmarks;

    qzRect m_savedRect{0, 0, 700, 480};
    int m_sashPosition = 240;
    bool m_navigationShown = true;
    qzConfigBase* m_config = nullptr;
    qzString m_configRoot;

    int m_contentsPage = 0;
    int m_indexPage = 0;
    int m_searchPage = 0;

    std::optional<qzArrayString> m_normalFaces;
    std::optional<qzArrayString> m_fixedFaces;
    int m_fontSize = 10;
    qzString m_normalFace;
    qzString m_fixedFace;

    /// Off while the tree follows the page or the page the tree, lest they drive each other.
    bool m_updateContents = true;
    /// Shared with a job under way, during which the frame can be destroyed.
    std::shared_ptr<qzHtmlEasyPrinting> m_printer;
    std::unique_ptr<PageHash> m_pageHash;
    qzHelpControllerBase* m_controller = nullptr;
    int m_helpStyle = 0;
};
