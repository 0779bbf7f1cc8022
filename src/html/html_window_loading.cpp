// Opening locations, and the history of them.
#include <qz/html/html_window.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/net/url.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_system.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/window_utils.h>

#include "html/markup.h"
#include "html/scoped_member.h"

bool qzHtmlWindow::LoadPage(const qzString& location) {
    // While a page is being parsed another load is refused, so callers must expect false without
    // any message.
    if (m_parsing)
        return false;
    const qzBusyCursor busy;
    // The argument may be a member, or belong to a cell, that the new page replaces.
    const qzString target = location;
    // Done before opening, because the view start still belongs to the page that is being left.
    if (m_historyOn)
        RememberScrollPosition();

    const qz::WindowWatch self(this);
    qzString anchor;
    // With "a.htm" open, "#top" and "a.htm#top" only scroll, while plain "a.htm" has no '#' and is
    // opened again.
    const bool shown =
        FindAnchorOfOpenedPage(target, &anchor) ? ScrollToAnchor(anchor) : OpenPage(target);
    if (!shown || !self)
        return false;

    // Recorded only now, when m_openedPage and m_openedAnchor name what was opened; a failed load
    // adds no entry.
    if (m_historyOn)
        RecordInHistory();
    if (m_openedPageTitle.IsEmpty())
        OnSetTitle(qzFileNameFromPath(m_openedPage));
    return static_cast<bool>(self);
}

bool qzHtmlWindow::LoadFile(const qzFileName& file) {
    return LoadPage(qzFileSystem::FileNameToURL(file));
}

bool qzHtmlWindow::FindAnchorOfOpenedPage(const qzString& location, qzString* anchor) const {
    if (!location.Contains("#"))
        return false;
    // The part after the first '#' is stored even when the answer is false, so the caller may use
    // it only after true.
    const qzString page = location.BeforeFirst('#');
    *anchor = location.AfterFirst('#');
    return page.IsEmpty() || page == m_openedPage ||
           m_parser->GetFS()->GetPath() + page == m_openedPage;
}

namespace {

/// What follows the last '#' of a location, unless that '#' joins an archive to its member
/// ("book.zip#zip:page.htm").
qzString AnchorOfLink(const qzString& location) {
    // In "book.zip#zip:page.htm" the last ':' stands after the last '#', so there is no anchor. In
    // "book.zip#zip:page.htm#S1.2" it stands before it, and the result is "S1.2".
    const int hash = location.Find('#', true);
    return hash == qzNOT_FOUND || location.Find(':', true) > hash ? qzString()
                                                                  : location.Mid(hash + 1);
}

} // namespace

const qzHtmlCell* qzHtmlWindow::FindAnchorCell(const qzString& anchor) const {
    const qzHtmlCell* cell = m_root ? m_root->Find(qzHTML_COND_ISANCHOR, &anchor) : nullptr;
    // A link to a name with blanks or other such characters has them escaped, as "#a%20b".
    if (const qzString decoded = qzURL::ConvertFromURI(anchor);
        !cell && m_root && decoded != anchor)
        cell = m_root->Find(qzHTML_COND_ISANCHOR, &decoded);
    return cell;
}

bool qzHtmlWindow::ScrollToAnchor(const qzString& anchor) {
    const qzHtmlCell* const cell = FindAnchorCell(anchor);
    if (!cell) {
        qzLogWarning(qzTranslate("HTML anchor %s does not exist."), anchor.c_str());
        return false;
    }
    m_openedAnchor = anchor;
    // Scroll() counts in steps and the division rounds down, so the target is the anchor's own
    // height or less than one step above it.
    Scroll(-1, cell->GetPagePosition().y / qzHTML_SCROLL_STEP);
    return true;
}

bool qzHtmlWindow::OpenPage(const qzString& location) {
    const qz::WindowWatch self(this);
    // Opening can end with the window destroyed, so a reference held here keeps the parser alive
    // until OpenURL() has returned.
    const std::shared_ptr<qzHtmlWinParser> parser = m_parser;
    const qz::ScopedMember locked(this, m_drawingLocks, m_drawingLocks + 1);
    ShowProgress(qzTranslate("Connecting..."));
    const std::unique_ptr<qzFSFile> file(parser->OpenURL(qzHTML_URL_PAGE, location));
    if (!self)
        return false;

    // Whatever was painted during the lock is blank, whether or not a new page comes of it.
    if (!file) {
        Refresh();
        qzLogError(qzTranslate("Unable to open requested HTML document: %s"), location.c_str());
        return false;
    }

    ShowProgress(qzTranslate("Loading : ") + location);
    if (!ShowFile(*file, AnchorOfLink(location)))
        return false;
    ShowStatus(qzTranslate("Done"));
    Refresh();
    return true;
}

// False if the window has been destroyed. A file system leaves out an anchor that has a dot in
// it ("S1.2"), which might as well end the name of a file; the page's own names tell which it is.
bool qzHtmlWindow::ShowFile(const qzFSFile& file, const qzString& linkAnchor) {
    const qz::WindowWatch self(this);
    const qzString text = ReadThroughFilters(file);
    // Checked before the path and the cells change, so a page in a charset that cannot be read
    // does not replace the one shown.
    if (!self || !qz::CanReadCharsetOf(text))
        return false;

    // The path has to change before the parse, because relative locations in the page are resolved
    // against it.
    m_parser->GetFS()->ChangePathTo(file.GetLocation());
    if (!SetPage(text))
        return false;
    // Set only once SetPage() has succeeded. If the file's anchor is missing, ScrollToAnchor()
    // logs it and the page still counts as opened. The link's anchor is looked up first, so one
    // that the page lacks gives no warning.
    m_openedPage = file.GetLocation();
    if (!file.GetAnchor().IsEmpty())
        ScrollToAnchor(file.GetAnchor());
    else if (!linkAnchor.IsEmpty() && FindAnchorCell(linkAnchor))
        ScrollToAnchor(linkAnchor);
    return static_cast<bool>(self);
}

qzHtmlOpeningStatus qzHtmlWindow::OnOpeningURL(qzHtmlURLType, const qzString&, qzString*) const {
    return qzHTML_OPEN;
}

void qzHtmlWindow::ShowStatus(const qzString& text) {
    if (m_relatedFrame && m_statusField != qzHTML_NO_STATUS_FIELD)
        m_relatedFrame->SetStatusText(text, m_statusField);
}

void qzHtmlWindow::ShowProgress(const qzString& text) {
    ShowStatus(text);
    if (m_relatedFrame && m_statusField != qzHTML_NO_STATUS_FIELD)
        Refresh(false);
}

// Filters

void qzHtmlWindow::AddFilter(qzHtmlFilter* filter) {
    // The list owns its filters, so they must come from new and the caller must not delete them.
    m_Filters.DeleteContents(true);
    m_Filters.Append(filter);
}

qzHtmlFilter* qzHtmlWindow::GetDefaultFilter() {
    return new qzHtmlFilterPlainText;
}

qzString qzHtmlWindow::ReadThroughFilters(const qzFSFile& file) {
    const qzHtmlFilter* filter =
        m_Filters.FirstThat([&file](const qzHtmlFilter* each) { return each->CanRead(file); });
    const qz::WindowWatch self(this);
    const qzString text = filter ? filter->ReadFile(file) : qzString();
    // Empty text goes on to the default filter, whether no filter took the file or the one that
    // did got nothing from it. If the window is gone, its members may not be touched any more.
    if (!text.IsEmpty() || !self)
        return text;

    if (!m_DefaultFilter)
        m_DefaultFilter = GetDefaultFilter();
    return m_DefaultFilter->ReadFile(file);
}

// History

void qzHtmlWindow::RememberScrollPosition() {
    if (m_historyPosition != qzNOT_FOUND)
        m_history[m_historyPosition].scrollPosition = GetViewStart().y;
}

void qzHtmlWindow::RecordInHistory() {
    if (m_historyPosition != qzNOT_FOUND) {
        const qzHtmlHistoryItem& current = m_history[m_historyPosition];
        if (current.page == m_openedPage && current.anchor == m_openedAnchor)
            return;
    }
    // Drops the entries ahead of the current one: with A, B, C and position 1, opening D gives A,
    // B, D and position 2. From qzNOT_FOUND the increment has to give 0.
    m_history.resize(++m_historyPosition);
    m_history.push_back({m_openedPage, m_openedAnchor});
}

bool qzHtmlWindow::HistoryCanBack() const {
    return m_historyPosition > 0;
}

bool qzHtmlWindow::HistoryCanForward() const {
    return m_historyPosition + 1 < static_cast<int>(m_history.size());
}

void qzHtmlWindow::HistoryClear() {
    m_history.clear();
    m_historyPosition = qzNOT_FOUND;
}

bool qzHtmlWindow::HistoryBack() {
    if (!HistoryCanBack() || m_parsing)
        return false;
    RememberScrollPosition();
    return GoToHistoryItem(m_historyPosition - 1);
}

bool qzHtmlWindow::HistoryForward() {
    if (!HistoryCanForward() || m_parsing)
        return false;
    // Forgetting the page makes it load again, rather than only scroll.
    const qzString page = std::exchange(m_openedPage, qzString());
    const qz::WindowWatch self(this);
    const bool moved = GoToHistoryItem(m_historyPosition + 1);
    if (!moved && self)
        m_openedPage = page;
    return moved;
}

bool qzHtmlWindow::GoToHistoryItem(int position) {
    // A copy, because the history may be cleared during the load.
    const qzHtmlHistoryItem item = m_history[position];
    const int oldPosition = std::exchange(m_historyPosition, position);
    const qz::WindowWatch self(this);
    bool loaded = false;
    {
        // With the history on, LoadPage() would store the scroll position of the page being left
        // in the item being entered, as m_historyPosition has already moved, and could then add an
        // entry and drop those ahead.
        const qz::ScopedMember unrecorded(this, m_historyOn, false);
        const qz::ScopedMember locked(this, m_drawingLocks, m_drawingLocks + 1);
        loaded = LoadPage(item.anchor.IsEmpty() ? item.page : item.page + '#' + item.anchor);
    }
    if (!self)
        return false;

    // Comes after the load, so the remembered position wins over the scroll to the item's anchor.
    if (loaded)
        Scroll(0, item.scrollPosition);
    else if (!m_history.empty()) // an override may have cleared it meanwhile
        m_historyPosition = oldPosition;
    Refresh();
    return loaded;
}
