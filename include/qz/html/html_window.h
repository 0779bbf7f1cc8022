/// \file
/// The window that shows HTML pages.
#pragma once

#include <qz/html/filter.h>
#include <qz/html/win_parser.h>
#include <qz/windowing/scrolled_window.h>

class qzConfigBase;
class qzCursor;
class qzFileName;
class qzFrame;

/// The window never has a vertical scroll bar.
constexpr long qzHTML_NO_SCROLLBARS = 0x0002;
/// The window has scroll bars when the page needs them.
constexpr long qzHTML_AUTO_SCROLLBARS = 0x0004;

constexpr int qzHTML_DEFAULT_PRIORITY = 128;
/// As a status field: messages are not shown.
constexpr int qzHTML_NO_STATUS_FIELD = -1;

/// Rewrites the text of a page before it is parsed. It is enabled at first.
class QZ_API qzHtmlProcessor : public qzObject {
    QZ_CLASS(qzHtmlProcessor)

public:
    virtual qzString Process(const qzString& text) const = 0;
    /// Higher priorities run first.
    virtual int GetPriority() const { return qzHTML_DEFAULT_PRIORITY; }
    virtual void Enable(bool enable = true) { m_enabled = enable; }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

using qzHtmlProcessorList = qzTypedList<qzHtmlProcessor>;

/// A place that the window has shown.
struct qzHtmlHistoryItem {
    qzString page;
    qzString anchor;
    int scrollPosition = 0;
};

using qzHtmlHistoryArray = std::vector<qzHtmlHistoryItem>;

/// Opens pages through the virtual file system, follows their links and keeps a history. Pictures
/// need their image handlers, and archives their file-system handler.
///
/// Parsing may dispatch messages. While it goes on, every call that would show another page fails.
/// If the window is destroyed meanwhile, the call that was showing the page returns false.
class QZ_API qzHtmlWindow : public qzScrolledWindow {
    QZ_CLASS(qzHtmlWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzHtmlWindow() { Init(); }
    explicit qzHtmlWindow(qzWindow* parent, qzWindowID id = qzID_ANY,
                          const qzPoint& pos = qzDefaultPosition,
                          const qzSize& size = qzDefaultSize, long style = qzHTML_AUTO_SCROLLBARS,
                          const qzString& name = "htmlWindow")
        : qzHtmlWindow() {
        Create(parent, id, pos, size, style, name);
    }
    ~qzHtmlWindow() override;

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzHTML_AUTO_SCROLLBARS,
                const qzString& name = "htmlWindow");

    /// Shows HTML text. The history does not record it. False, with one logged error, for a page
    /// in a character set that nothing here reads.
    bool SetPage(const qzString& source);
    /// Shows the page again with `source` after it, read in the character set of the page.
    bool AppendToPage(const qzString& source);
    /// Shows a location, which may be relative to the page shown, or only "#anchor". On failure it
    /// logs the reason and changes nothing.
    virtual bool LoadPage(const qzString& location);
    bool LoadFile(const qzFileName& file);
    bool ScrollToAnchor(const qzString& anchor);
    /// Lays the page out to the window's width and scrolls to its top.
    void CreateLayout();

    /// SetPage() empties these three.
    const qzString& GetOpenedPage() const { return m_openedPage; }
    const qzString& GetOpenedAnchor() const { return m_openedAnchor; }
    const qzString& GetOpenedPageTitle() const { return m_openedPageTitle; }

    qzHtmlWinParser* GetParser() const { return m_parser.get(); }
    /// Null while a page is being parsed.
    qzHtmlContainerCell* GetRootCell() const { return m_root.get(); }

    /// The frame shows the page's title, put into `format` in place of its one "%s".
    void SetRelatedFrame(qzFrame* frame, const qzString& format);
    qzFrame* GetRelatedFrame() const { return m_relatedFrame; }
    /// The field of that frame's status bar that shows progress and the link under the mouse.
    void SetRelatedStatusBar(int field) { m_statusField = field; }

    /// Shows the page again in these faces and seven point sizes; null gives the default sizes.
    void SetFonts(const qzString& normalFace, const qzString& fixedFace,
                  const int* sizes = nullptr);
    /// The margin around the page, in pixels. It applies from the next page on.
    void SetBorders(int borders) { m_borders = borders; }
    int GetBorders() const { return m_borders; }

    /// The borders and the fonts, in the group "qzHtmlWindow" under `path` or the current path.
    virtual void ReadCustomization(qzConfigBase* config, const qzString& path = qzString());
    virtual void WriteCustomization(qzConfigBase* config, const qzString& path = qzString());

    /// False, with nothing changed, if there is no such page or it can no longer be opened.
    bool HistoryBack();
    bool HistoryForward();
    bool HistoryCanBack() const;
    bool HistoryCanForward() const;
    void HistoryClear();

    /// These three take over their argument.
    void AddProcessor(qzHtmlProcessor* processor);
    static void AddGlobalProcessor(qzHtmlProcessor* processor);
    static void AddFilter(qzHtmlFilter* filter);
    /// Deletes the filters, the global processors and the cursors, as the library does at its end.
    static void CleanUpStatics();

    virtual void OnSetTitle(const qzString& title);
    /// The mouse has moved within a cell. Here and below, x and y are page coordinates.
    virtual void OnCellMouseHover(qzHtmlCell* cell, int x, int y);
    /// The default passes the click to the cell, which calls OnLinkClicked() if it has a link.
    virtual void OnCellClicked(qzHtmlCell* cell, int x, int y, const qzMouseEvent& event);
    /// The default loads the link's address.
    virtual void OnLinkClicked(const qzHtmlLinkInfo& link);
    /// Asked before any page or picture is opened. With qzHTML_REDIRECT, store another location.
    virtual qzHtmlOpeningStatus OnOpeningURL(qzHtmlURLType type, const qzString& url,
                                             qzString* redirect) const;
    void OnDraw(qzDC& dc) override;

    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    /// A new filter for the files that no other reads. It is asked for once and serves all windows.
    virtual qzHtmlFilter* GetDefaultFilter();

    void Init();
    void OnSize(qzSizeEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
    void OnIdle(qzIdleEvent& event);
    /// Home and End go to the top and the end of the page, as they do with Control.
    void OnChar(qzKeyEvent& event);
    /// qzID_COPY, from an Edit menu or its Ctrl+C, puts the page's text on the clipboard, a line of
    /// text for each line shown; the update event enables it while the page has any text.
    void OnCopy(qzCommandEvent& event);
    void OnUpdateCopy(qzUpdateUIEvent& event);

private:
    qzString RunProcessors(const qzString& source) const;
    bool ShowProcessedText(const qzString& text);
    bool ParsePage(const qzString& text);
    void FitScrollbarsToPage();
    bool FindAnchorOfOpenedPage(const qzString& location, qzString* anchor) const;
    bool OpenPage(const qzString& location);
    bool ShowFile(const qzFSFile& file, const qzString& linkAnchor);
    const qzHtmlCell* FindAnchorCell(const qzString& anchor) const;
    qzString ReadThroughFilters(const qzFSFile& file);
    void ShowStatus(const qzString& text);
    void ShowProgress(const qzString& text);

    void RememberScrollPosition();
    void RecordInHistory();
    bool GoToHistoryItem(int position);

    qzHtmlCell* FindCellAt(const qzPoint& pagePoint) const;
    void FollowMouse();
    void ShowHoveredLink(const qzHtmlLinkInfo* link);

    static qzTypedList<qzHtmlFilter> m_Filters;
    static qzHtmlFilter* m_DefaultFilter;
    static qzHtmlProcessorList m_GlobalProcessors;
    static qzCursor* s_cur_hand;
    static qzCursor* s_cur_arrow;

    std::unique_ptr<qzHtmlContainerCell> m_root;
    /// A load keeps its own reference, because the window may be destroyed in the middle of it.
    std::shared_ptr<qzHtmlWinParser> m_parser;
    /// The text last parsed, in the character set it came in. The parser's source may have been
    /// recoded, and text added to the page is in the set of the page as it came.
    qzString m_pageAsItCame;
    qzString m_openedPage;
    qzString m_openedAnchor;
    qzString m_openedPageTitle;
    qzFrame* m_relatedFrame = nullptr;
    qzString m_titleFormat = "%s";
    int m_statusField = qzHTML_NO_STATUS_FIELD;
    int m_borders = 10;
    long m_htmlStyle = 0;
    bool m_mouseMoved = false;
    qzString m_hoveredHref;
    const qzHtmlCell* m_lastCell = nullptr;
    int m_drawingLocks = 0;
    int m_layoutDepth = 0;
    bool m_parsing = false;
    qzHtmlHistoryArray m_history;
    int m_historyPosition = qzNOT_FOUND;
    bool m_historyOn = true;
    qzHtmlProcessorList m_processors;
};
