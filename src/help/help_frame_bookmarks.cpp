// The combo box sorts its items and names may repeat, so each item carries its bookmark's index
// plus one. The heading carries 0.
#include <qz/help/help_frame.h>

#include <qz/controls/combo_box.h>
#include <qz/core/translate.h>
#include <qz/html/html_window.h>
#include <qz/system/config.h>

#include <algorithm>

namespace {

constexpr char kCountKey[] = "hcBookmarksCnt";

qzString NameKey(int index) {
    return qzString::Format("hcBookmark_%i", index);
}

qzString PageKey(int index) {
    return qzString::Format("hcBookmark_%i_url", index);
}

} // namespace

void qzHtmlHelpFrame::FillBookmarks() {
    m_bookmarksBox->Clear();
    m_bookmarksBox->SetSelection(m_bookmarksBox->Append(qzTranslate("(bookmarks)")));
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
        AppendBookmarkItem(i);
}

void qzHtmlHelpFrame::AppendBookmarkItem(std::size_t index) {
    m_bookmarksBox->Append(m_bookmarks[index].name, reinterpret_cast<void*>(index + 1));
}

int qzHtmlHelpFrame::GetSelectedBookmark() const {
    const int item = m_bookmarksBox->GetSelection();
    if (item == qzNOT_FOUND || m_bookmarks.empty())
        return qzNOT_FOUND;
    return static_cast<int>(reinterpret_cast<qzIntPtr>(m_bookmarksBox->GetClientData(item))) - 1;
}

void qzHtmlHelpFrame::OnBookmarksSel(qzCommandEvent&) {
    const int index = GetSelectedBookmark();
    if (index != qzNOT_FOUND)
        ShowPage(m_bookmarks[index].page);
}

void qzHtmlHelpFrame::AddBookmark() {
    const qzString& page = m_htmlWindow->GetOpenedPage();
    const auto hasPage = [&](const Bookmark& bookmark) { return bookmark.page == page; };
    if (page.IsEmpty() || m_bookmarks.size() >= qzHELP_MAX_BOOKMARKS ||
        std::any_of(m_bookmarks.begin(), m_bookmarks.end(), hasPage))
        return;
    const qzString& title = m_htmlWindow->GetOpenedPageTitle();
    m_bookmarks.push_back({title.IsEmpty() ? page.AfterLast('/') : title, page});
    AppendBookmarkItem(m_bookmarks.size() - 1);
}

void qzHtmlHelpFrame::RemoveBookmark() {
    const int index = GetSelectedBookmark();
    if (index == qzNOT_FOUND)
        return;
    m_bookmarks.erase(m_bookmarks.begin() + index);
    FillBookmarks();
}

void qzHtmlHelpFrame::ReadBookmarks(qzConfigBase& config) {
    int count = 0;
    config.Read(kCountKey, &count, 0);
    if (count == 0)
        return;

    // A '%' or '$' in a title or a location names no variable.
    const bool wasExpanding = config.IsExpandingEnvVars();
    config.SetExpandEnvVars(false);
    m_bookmarks.clear();
    // The count is only what the store says: the bookmarks end where neither key is stored.
    for (int i = 0; i < std::min(count, qzHELP_MAX_BOOKMARKS); ++i) {
        const qzString name = NameKey(i);
        const qzString page = PageKey(i);
        if (!config.HasEntry(name) && !config.HasEntry(page))
            break;
        m_bookmarks.push_back({config.Read(name), config.Read(page)});
    }
    config.SetExpandEnvVars(wasExpanding);

    if (m_bookmarksBox)
        FillBookmarks();
}

void qzHtmlHelpFrame::WriteBookmarks(qzConfigBase& config) const {
    const int count = static_cast<int>(m_bookmarks.size());
    config.Write(kCountKey, count);
    for (int i = 0; i < count; ++i) {
        config.Write(NameKey(i), m_bookmarks[i].name);
        config.Write(PageKey(i), m_bookmarks[i].page);
    }
}
