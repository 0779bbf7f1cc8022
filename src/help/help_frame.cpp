#include <qz/help/help_frame.h>

#include <qz/controls/list_box.h>
#include <qz/controls/notebook.h>
#include <qz/controls/text_events.h>
#include <qz/generic/splitter_window.h>
#include <qz/help/html_help_controller.h>
#include <qz/html/html_window.h>
#include <qz/windowing/panel.h>

#include "help/help_frame_contents.h"

QZ_DYNAMIC_CLASS(qzHtmlHelpFrame, qzFrame)

// clang-format off
QZ_EVENT_TABLE(qzHtmlHelpFrame, qzFrame,
    qzOn(qzEVT_ACTIVATE, &qzHtmlHelpFrame::OnActivate),
    qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_HELPVIEW_PANEL, qzID_HELPVIEW_OPTIONS,
         &qzHtmlHelpFrame::OnToolbar),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELPVIEW_REMOVE_BOOKMARK, &qzHtmlHelpFrame::OnToolbar),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELPVIEW_ADD_BOOKMARK, &qzHtmlHelpFrame::OnToolbar),
    qzOn(qzEVT_COMMAND_TREE_SEL_CHANGED, qzID_HELPVIEW_CONTENTS, &qzHtmlHelpFrame::OnContentsSel),
    qzOn(qzEVT_COMMAND_LISTBOX_SELECTED, qzID_HELPVIEW_INDEX_LIST, &qzHtmlHelpFrame::OnIndexSel),
    qzOn(qzEVT_COMMAND_LISTBOX_SELECTED, qzID_HELPVIEW_SEARCH_LIST, &qzHtmlHelpFrame::OnSearchSel),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELPVIEW_SEARCH_BUTTON, &qzHtmlHelpFrame::OnSearch),
    qzOn(qzEVT_COMMAND_TEXT_ENTER, qzID_HELPVIEW_SEARCH_TEXT, &qzHtmlHelpFrame::OnSearch),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELPVIEW_INDEX_FIND, &qzHtmlHelpFrame::OnIndexFind),
    qzOn(qzEVT_COMMAND_TEXT_ENTER, qzID_HELPVIEW_INDEX_TEXT, &qzHtmlHelpFrame::OnIndexFind),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELPVIEW_INDEX_ALL, &qzHtmlHelpFrame::OnIndexAll),
    qzOn(qzEVT_COMMAND_COMBOBOX_SELECTED, qzID_HELPVIEW_BOOKMARKS,
         &qzHtmlHelpFrame::OnBookmarksSel),
    qzOn(qzEVT_CLOSE_WINDOW, &qzHtmlHelpFrame::OnCloseWindow))
// clang-format on

// Life

qzHtmlHelpFrame::qzHtmlHelpFrame(qzHtmlHelpData* data) : m_pageHash(std::make_unique<PageHash>()) {
    Init(data);
}

qzHtmlHelpFrame::qzHtmlHelpFrame(qzWindow* parent, qzWindowID id, const qzString& title, int style,
                                 qzHtmlHelpData* data)
    : qzHtmlHelpFrame(data) {
    Create(parent, id, title, style);
}

qzHtmlHelpFrame::~qzHtmlHelpFrame() {
    auto* const controller = qzDynamicCast<qzHtmlHelpController>(m_controller);
    if (controller && controller->m_frame == this)
        controller->m_frame = nullptr;
}

void qzHtmlHelpFrame::Init(qzHtmlHelpData* data) {
    m_ownData = data ? nullptr : std::make_unique<qzHtmlHelpData>();
    m_data = data ? data : m_ownData.get();
}

// The frame lives on until idle time, which the controller's books and store need not.
void qzHtmlHelpFrame::LeaveController() {
    Hide();
    m_controller = nullptr;
    m_config = nullptr;
    if (!m_ownData) {
        Init(nullptr);
        RefreshLists();
    }
}

void qzHtmlHelpFrame::OnActivate(qzActivateEvent& event) {
    if (event.GetActive() && m_htmlWindow)
        m_htmlWindow->SetFocus();
    event.Skip();
}

void qzHtmlHelpFrame::OnCloseWindow(qzCloseEvent& event) {
    SaveSettings();
    if (auto* const controller = qzDynamicCast<qzHtmlHelpController>(m_controller))
        controller->OnCloseFrame(event);
    event.Skip();
}

void qzHtmlHelpFrame::SetTitleFormat(const qzString& format) {
    m_titleFormat = format;
    if (m_htmlWindow)
        m_htmlWindow->SetRelatedFrame(this, format);
}

void qzHtmlHelpFrame::RefreshLists() {
    CreateContents();
    CreateIndex();
    CreateSearch();
}

// The navigation panel

void qzHtmlHelpFrame::ShowNavigationPanel() {
    if (m_splitter->IsSplit())
        return;
    m_navigationPanel->Show();
    m_htmlWindow->Show();
    m_splitter->SplitVertically(m_navigationPanel, m_htmlWindow, m_sashPosition);
}

void qzHtmlHelpFrame::ShowNavigationPage(int page) {
    ShowNavigationPanel();
    m_notebook->SetSelection(page);
}

void qzHtmlHelpFrame::ToggleNavigationPanel() {
    if (!m_splitter)
        return;
    m_navigationShown = !m_splitter->IsSplit();
    if (m_navigationShown) {
        ShowNavigationPanel();
    } else {
        m_sashPosition = m_splitter->GetSashPosition();
        m_splitter->Unsplit(m_navigationPanel);
    }
}

// Showing pages

bool qzHtmlHelpFrame::Display(const qzString& name) {
    return ShowPage(m_data->FindPageByName(name));
}

bool qzHtmlHelpFrame::Display(int id) {
    return ShowPage(m_data->FindPageById(id));
}

bool qzHtmlHelpFrame::DisplayContents() {
    if (!m_contentsTree)
        return false;
    m_navigationShown = true;
    ShowNavigationPage(m_contentsPage);
    ShowStartPage();
    return true;
}

bool qzHtmlHelpFrame::DisplayIndex() {
    if (!m_indexList)
        return false;
    ShowNavigationPage(m_indexPage);
    ShowStartPage();
    return true;
}

void qzHtmlHelpFrame::ShowStartPage() {
    const qzHtmlBookRecArray& books = m_data->GetBookRecArray();
    if (!books.IsEmpty() && !books[0].GetStart().IsEmpty())
        m_htmlWindow->LoadPage(books[0].GetFullPath(books[0].GetStart()));
    NotifyPageChanged();
}

bool qzHtmlHelpFrame::ShowPage(const qzString& location) {
    if (location.IsEmpty() || !m_htmlWindow)
        return false;
    const bool loaded = m_htmlWindow->LoadPage(location);
    NotifyPageChanged();
    return loaded;
}

void qzHtmlHelpFrame::ShowEntry(const qzHtmlContentsItem& entry) {
    if (!entry.page.IsEmpty())
        m_htmlWindow->LoadPage(entry.GetFullPath());
    NotifyPageChanged();
}

void qzHtmlHelpFrame::ShowListedEntry(const qzListBox& list, int position) {
    if (position < 0 || position >= list.GetCount())
        return;
    if (const auto* entry = static_cast<const qzHtmlContentsItem*>(list.GetClientData(position)))
        ShowEntry(*entry);
}
