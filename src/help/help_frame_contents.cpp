// The contents tree, and moving through the books by it.
#include "help/help_frame_contents.h"

#include <qz/controls/tree_ctrl.h>
#include <qz/core/translate.h>
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>

#include "core/scoped_value.h"
#include "streams/location.h"
#include "windowing/window_watch.h"

#include <qz/win32.h>

#include <string>

namespace {

/// Deeper entries stand beside those of this level.
constexpr int kMaxLevel = 62;

struct qzHtmlHelpTreeItemData : qzTreeItemData {
    explicit qzHtmlHelpTreeItemData(int index) : entry(index) {}

    const int entry;
};

/// Hangs each entry under the nearest one before it that has a lower level.
class TreeBuilder {
public:
    TreeBuilder(qzTreeCtrl& tree, int style) : m_tree(tree), m_style(style) {
        m_tree.DeleteAllItems();
        m_root = m_tree.AddRoot(qzTranslate("(Help)"));
    }

    qzTreeItemId Add(const qzHtmlContentsItem& entry, int index) {
        const int level = std::min<int>(entry.level, kMaxLevel);
        while (!m_path.empty() && m_path.back().level >= level)
            m_path.pop_back();
        if (level == 0 && (m_style & qzHELP_FRAME_NO_BOOK_NODES))
            return qzTreeItemId();

        const qzTreeItemId item = m_tree.AppendItem(PrepareParent(), entry.name,
                                                    level == 0 ? qz::kBookImage : qz::kPageImage,
                                                    qzNOT_FOUND, new qzHtmlHelpTreeItemData(index));
        if (level == 0)
            m_tree.SetItemBold(item);
        m_path.push_back({item, level, level > 0});
        return item;
    }

private:
    struct Ancestor {
        qzTreeItemId item;
        int level;
        bool looksLikePage;
    };

    qzTreeItemId PrepareParent() {
        if (m_path.empty())
            return m_root;
        Ancestor& parent = m_path.back();
        if (std::exchange(parent.looksLikePage, false)) {
            const int image =
                m_style & qzHELP_FRAME_BOOK_ICONS_ALL ? qz::kBookImage : qz::kFolderImage;
            m_tree.SetItemImage(parent.item, image, qzTREE_ICON_NORMAL);
            m_tree.SetItemImage(parent.item, image, qzTREE_ICON_SELECTED);
        }
        return parent.item;
    }

    qzTreeCtrl& m_tree;
    const int m_style;
    qzTreeItemId m_root;
    std::vector<Ancestor> m_path;
};

/// Where the anchor of a location begins: at its last '#', unless that joins an archive to its
/// member ("book.zip#zip:page.htm").
int FindAnchor(const qzString& location) {
    const int hash = location.Find('#', true);
    return hash == qzNOT_FOUND || location.Find(':', true) > hash ? qzNOT_FOUND : hash;
}

/// The entry's location as the pane reports it once it is open.
qzString GetLocation(const qzHtmlContentsItem& entry) {
    qzString location = entry.GetFullPath();
    location.Replace("\\", "/");
    return location;
}

} // namespace

qzString qzHtmlHelpFrame::PageHash::Key(const qzString& location) {
    const int anchor = FindAnchor(location);
    qzString page = anchor == qzNOT_FOUND ? location : location.Left(anchor);
    // A local page may come back as its file's URL, where the contents name it by its path.
    if (page.Left(5).IsSameAs("file:", false)) {
        page = qzFileSystem::URLToFileName(page).GetFullPath();
        page.Replace("\\", "/");
    } else {
        page = qz::Unescaped(page);
    }
    const qzString key = page.Lower(); // as Windows folds the names of files
    return anchor == qzNOT_FOUND ? key : key + location.Mid(anchor);
}

const qzHtmlHelpHashData* qzHtmlHelpFrame::PageHash::Find(const qzString& location) const {
    auto found = places.find(Key(location));
    if (const int anchor = FindAnchor(location); found == places.end() && anchor != qzNOT_FOUND)
        found = places.find(Key(location.Left(anchor)));
    return found != places.end() ? &found->second : nullptr;
}

void qzHtmlHelpFrame::CreateContents() {
    if (!m_contentsTree)
        return;
    const qz::ScopedValue quiet(m_updateContents, false);
    m_pageHash->places.clear();

    TreeBuilder builder(*m_contentsTree, m_helpStyle);
    for (int i = 0; i < m_data->GetContentsCnt(); ++i) {
        const qzHtmlContentsItem& entry = m_data->GetContents()[i];
        const qzTreeItemId item = builder.Add(entry, i);
        if (entry.page.IsEmpty())
            continue; // a heading: no page that is shown belongs to it
        qzHtmlHelpHashData& place =
            m_pageHash->places
                .emplace(PageHash::Key(GetLocation(entry)), qzHtmlHelpHashData{i, item})
                .first->second;
        if (!place.item)
            place.item = item;
    }
}

void qzHtmlHelpFrame::OnContentsSel(qzTreeEvent& event) {
    if (!m_updateContents || !event.GetItem())
        return;
    const auto* data =
        static_cast<const qzHtmlHelpTreeItemData*>(m_contentsTree->GetItemData(event.GetItem()));
    if (!data)
        return;

    const qz::WindowWatch self(this);
    m_updateContents = false;
    ShowEntry(m_data->GetContents()[data->entry]);
    if (self)
        m_updateContents = true;
}

void qzHtmlHelpFrame::NotifyPageChanged() {
    if (!m_updateContents || !m_contentsTree)
        return;
    const qzHtmlHelpHashData* const place = m_pageHash->Find(GetShownLocation());
    const qz::ScopedValue quiet(m_updateContents, false);
    // A page that the contents do not list leaves no item highlighted, so that a click on the
    // item of the page shown before shows it again.
    if (!place || !place->item) {
        m_contentsTree->Unselect();
        return;
    }
    const qzTreeItemId item = place->item;
    m_contentsTree->SelectItem(item);
    m_contentsTree->EnsureVisible(item);
}

qzString qzHtmlHelpFrame::GetShownLocation() const {
    const qzString& anchor = m_htmlWindow->GetOpenedAnchor();
    return m_htmlWindow->GetOpenedPage() + (anchor.IsEmpty() ? qzString() : '#' + anchor);
}

int qzHtmlHelpFrame::FindShownEntry() const {
    const qzHtmlHelpHashData* const place = m_pageHash->Find(GetShownLocation());
    return place ? place->entry : qzNOT_FOUND;
}

void qzHtmlHelpFrame::GoUp() {
    const qzHtmlContentsItem* const entries = m_data->GetContents();
    const int shown = FindShownEntry();
    for (int i = shown - 1; i >= 0; --i) {
        if (entries[i].level == entries[shown].level - 1) {
            ShowEntry(entries[i]);
            return;
        }
    }
}

void qzHtmlHelpFrame::GoToPrevious() {
    const int shown = FindShownEntry();
    if (shown > 0)
        ShowEntry(m_data->GetContents()[shown - 1]);
}

void qzHtmlHelpFrame::GoToNext() {
    const qzHtmlContentsItem* const entries = m_data->GetContents();
    const int last = m_data->GetContentsCnt() - 1;
    const int shown = FindShownEntry();
    if (shown == qzNOT_FOUND || shown >= last)
        return;

    int next = shown + 1;
    while (next < last &&
           PageHash::Key(GetLocation(entries[next])) == PageHash::Key(GetShownLocation()))
        ++next;
    ShowEntry(entries[next]);
}
