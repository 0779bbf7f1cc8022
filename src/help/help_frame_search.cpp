// The index and the full-text search. The items of both lists point at their entries.
#include <qz/help/help_frame.h>

#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/choice.h>
#include <qz/controls/list_box.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>
#include <qz/core/translate.h>
#include <qz/dialogs/progress_dialog.h>
#include <qz/help/help_search.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_watch.h"

namespace {

/// A longer index is listed only when the user asks for it.
constexpr int kMaxEntriesListedAtFirst = 100;
// The dialog is refreshed at entries 0, 32, 64 and so on, and at each match besides.
constexpr int kPagesPerProgressUpdate = 32;

// The list stores the address of the entry, so it must be given the element of the data's own
// array and not a copy. The cast merely fits that address to the list's untyped pointer.
void AppendEntry(qzListBox& list, const qzHtmlContentsItem& entry) {
    list.Append(entry.name, static_cast<void*>(const_cast<qzHtmlContentsItem*>(&entry)));
}

void OfferForTyping(qzTextCtrl& field) {
    field.SetSelection(0, field.GetLastPosition());
    field.SetFocus();
}

} // namespace

// Index

void qzHtmlHelpFrame::CreateIndex() {
    if (!m_indexList)
        return;
    // An index of 100 entries is listed at once; one of 101 leaves the list empty and the count at
    // "0 of 101".
    if (m_data->GetIndexCnt() <= kMaxEntriesListedAtFirst) {
        ListIndexEntries(qzString());
    } else {
        m_indexList->Clear();
        ShowIndexCount();
    }
}

void qzHtmlHelpFrame::ListIndexEntries(const qzString& part) {
    // Both sides are lowered, so "PART" also finds "Department"; an empty part lists everything.
    const qzString wanted = part.Lower();
    m_indexList->Clear();
    for (int i = 0; i < m_data->GetIndexCnt(); ++i) {
        const qzHtmlContentsItem& entry = m_data->GetIndex()[i];
        if (wanted.IsEmpty() || entry.name.Lower().Contains(wanted))
            AppendEntry(*m_indexList, entry);
    }
    ShowIndexCount();
}

void qzHtmlHelpFrame::ShowIndexCount() {
    m_indexCount->SetLabel(
        qzString::Format(qzTranslate("%i of %i"), m_indexList->GetCount(), m_data->GetIndexCnt()));
}

void qzHtmlHelpFrame::OnIndexSel(qzCommandEvent&) {
    ShowListedEntry(*m_indexList, m_indexList->GetSelection());
}

void qzHtmlHelpFrame::OnIndexFind(qzCommandEvent& event) {
    const qzString part = m_indexText->GetLineText(0);
    if (part.IsEmpty()) {
        OnIndexAll(event);
        return;
    }
    const qzBusyCursor busy;
    ListIndexEntries(part);
    ShowListedEntry(*m_indexList, 0);
    // Comes last, so that the field has the focus whatever showing the page did with it.
    OfferForTyping(*m_indexText);
}

void qzHtmlHelpFrame::OnIndexAll(qzCommandEvent&) {
    const qzBusyCursor busy;
    ListIndexEntries(qzString());
    ShowListedEntry(*m_indexList, 0);
}

// Search

void qzHtmlHelpFrame::CreateSearch() {
    if (!m_searchList)
        return;
    m_searchList->Clear();
    m_searchBook->Clear();
    // Item 0 stands for all books, which KeywordSearch relies on when it reads the selection.
    m_searchBook->Append(qzTranslate("Search in all books"));
    for (const qzHtmlBookRecord& book : m_data->GetBookRecArray())
        m_searchBook->Append(book.GetTitle());
    m_searchBook->SetSelection(0);
}

void qzHtmlHelpFrame::OnSearch(qzCommandEvent&) {
    const qzString keyword = m_searchText->GetLineText(0);
    if (!keyword.IsEmpty())
        KeywordSearch(keyword);
}

void qzHtmlHelpFrame::OnSearchSel(qzCommandEvent&) {
    ShowListedEntry(*m_searchList, m_searchList->GetSelection());
}

// True if at least one page matched. The button is disabled during the search because the progress
// dialog yields, and a second search would clear the list that the first is filling.
bool qzHtmlHelpFrame::KeywordSearch(const qzString& keyword) {
    if (!m_searchList)
        return false;
    ShowNavigationPage(m_searchPage);
    m_searchList->Clear();
    m_searchText->SetValue(keyword);
    m_searchButton->Disable();

    const qzString book =
        m_searchBook->GetSelection() > 0 ? m_searchBook->GetStringSelection() : qzString();
    qzHtmlSearchStatus status(m_data, keyword, m_caseSensitive->GetValue(),
                              m_wholeWords->GetValue(), book);
    // After a false the frame may be gone, so no member may be touched.
    if (!RunSearch(status))
        return false;

    m_searchButton->Enable();
    OfferForTyping(*m_searchText);
    // Read before the entry is shown, so that nothing of the frame is needed after that call.
    const bool found = !m_searchList->IsEmpty();
    ShowListedEntry(*m_searchList, 0);
    return found;
}

/// The dialog yields, and a handler may then take the books or the frame away; false if one did.
bool qzHtmlHelpFrame::RunSearch(qzHtmlSearchStatus& status) {
    const qz::WindowWatch self(this);
    const qzHtmlHelpData* const data = m_data;
    // The order matters: m_data is read through the frame, so self has to be tested first.
    const auto isIntact = [&] { return self && m_data == data; };

    auto* const progress = new qzProgressDialog(
        qzTranslate("Searching..."), qzTranslate("No matching page found yet"),
        status.GetMaxIndex(), this, qzPD_CAN_ABORT | qzPD_APP_MODAL | qzPD_AUTO_HIDE);
    // Tested before Update, as the dialog goes with the frame, and again after it, as Update may
    // run handlers.
    const auto report = [&](const qzString& message) {
        return isIntact() && progress->Update(status.GetCurIndex(), message) && isIntact();
    };

    // A user who aborts ends the loop, but the result is still true, so the matches found so far
    // are kept and shown.
    while (isIntact() && status.IsActive()) {
        if (status.GetCurIndex() % kPagesPerProgressUpdate == 0 && !report(qzString()))
            break;
        if (!status.Search())
            continue;
        AppendEntry(*m_searchList, *status.GetContentsItem());
        if (!report(qzString::Format(qzTranslate("Found %i matches"), m_searchList->GetCount())))
            break;
    }
    // The frame is the dialog's parent and takes it along when destroyed, so it is deleted here
    // only while the frame lives.
    if (self)
        delete progress;
    return isIntact();
}
