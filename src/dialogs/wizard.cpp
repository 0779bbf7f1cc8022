/*
 * Leads the user through a chain of pages in a modal dialog. RunWizard enters the first page and
 * starts the modal loop; after that the Back and Next buttons call ShowPage, which asks the old
 * page, hides it and enters the new one, or finishes if there is none. The controls are created
 * once, when a page is shown or the page size is asked for, so extra styles and FitToPage have to
 * come before that. Event handlers may change the page or destroy the wizard, so the code checks
 * both after sending an event where it still needs them.
 */
#include <qz/dialogs/wizard.h>

#include <qz/controls/button.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_line.h>
#include <qz/core/translate.h>

#include "windowing/window_watch.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kMargin = 10;
/// After the bitmap, and above and below the line.
constexpr int kGap = 15;
// The width is a minimum in all cases, the height just for a wizard without a bitmap.
constexpr qzSize kDefaultPageSize(270, 290);

} // namespace

QZ_DYNAMIC_CLASS(qzWizard, qzDialog)
QZ_ABSTRACT_CLASS(qzWizardPage, qzPanel)
QZ_DYNAMIC_CLASS(qzWizardPageSimple, qzWizardPage)
QZ_DYNAMIC_CLASS(qzWizardEvent, qzNotifyEvent)

const qzEventType qzEVT_WIZARD_PAGE_CHANGED = qzNewEventType();
const qzEventType qzEVT_WIZARD_PAGE_CHANGING = qzNewEventType();
const qzEventType qzEVT_WIZARD_CANCEL = qzNewEventType();
const qzEventType qzEVT_WIZARD_FINISHED = qzNewEventType();
const qzEventType qzEVT_WIZARD_HELP = qzNewEventType();

qzWizardPage::qzWizardPage(qzWizard* parent, const qzBitmap& bitmap, const char* resource) {
    Create(parent, bitmap, resource);
}

bool qzWizardPage::Create(qzWizard* parent, const qzBitmap& bitmap, const char*) {
    if (!qzPanel::Create(parent))
        return false;
    m_pageBitmap = bitmap;
    // A page stays hidden until the wizard enters it, or the pages would show on top of one
    // another.
    Hide();
    return true;
}

void qzWizardPageSimple::Chain(qzWizardPageSimple* first, qzWizardPageSimple* second) {
    // Links both directions, and neither page may be null. Chaining A to B and then B to C gives
    // the path A, B, C.
    first->SetNext(second);
    second->SetPrev(first);
}

qzWizardBase* qzWizardBase::Create(qzWindow* parent, qzWindowID id, const qzString& title,
                                   const qzBitmap& bitmap, const qzPoint& pos, const qzSize&) {
    // The size is ignored, since the wizard works out its own from the pages and the bitmap.
    return new qzWizard(parent, id, title, bitmap, pos);
}

QZ_EVENT_TABLE(qzWizard, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzWizard::OnCancel),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_BACKWARD, &qzWizard::OnBackOrNext),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_FORWARD, &qzWizard::OnBackOrNext),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_HELP, &qzWizard::OnHelp),
               qzOn(qzEVT_WIZARD_PAGE_CHANGED, &qzWizard::OnWizEvent),
               qzOn(qzEVT_WIZARD_PAGE_CHANGING, &qzWizard::OnWizEvent),
               qzOn(qzEVT_WIZARD_CANCEL, &qzWizard::OnWizEvent),
               qzOn(qzEVT_WIZARD_FINISHED, &qzWizard::OnWizEvent),
               qzOn(qzEVT_WIZARD_HELP, &qzWizard::OnWizEvent))

qzWizard::qzWizard(qzWindow* parent, qzWindowID id, const qzString& title, const qzBitmap& bitmap,
                   const qzPoint& pos) {
    Create(parent, id, title, bitmap, pos);
}

bool qzWizard::Create(qzWindow* parent, qzWindowID id, const qzString& title,
                      const qzBitmap& bitmap, const qzPoint& pos) {
    // Kept until the controls are created, when it decides whether the wizard is centred.
    m_createPosition = pos;
    m_defaultBitmap = bitmap;
    return qzDialog::Create(parent, id, title, pos);
}

qzSize qzWizard::GetPageSize() const {
    // The size is known once the controls are laid out, so asking for it fixes the layout, and a
    // later FitToPage no longer changes it.
    const_cast<qzWizard*>(this)->DoCreateControls();
    return {m_pageWidth, m_pageHeight};
}

void qzWizard::FitToPage(const qzWizardPage* firstPage) {
    // A page may lead back to an earlier one, to enter one more item.
    std::unordered_set<const qzWizardPage*> seen;
    // The insertion fails for a page already seen, which ends the loop: with A, B and back to A,
    // both are measured once.
    for (auto* page = firstPage; page && seen.insert(page).second; page = page->GetNext()) {
        const qzSize best = page->GetBestSize();
        // Grows but does not shrink, so calls for several chains add up to a size that suits them
        // all.
        m_requestedPageSize.width = std::max(m_requestedPageSize.width, best.width);
        m_requestedPageSize.height = std::max(m_requestedPageSize.height, best.height);
    }
}

void qzWizard::DoCreateControls() {
    // The Back button serves as the sign that the controls exist.
    if (m_backButton)
        return;

    ChoosePageArea();
    if (m_defaultBitmap.Ok()) {
        // Without a default bitmap there is no control for one, and then a page's own bitmap is
        // not shown either.
        m_bitmapCtrl = new qzStaticBitmap(this, qzID_ANY, m_defaultBitmap, {kMargin, kMargin});
        m_shownBitmap = m_defaultBitmap;
    }

    // With the default page size and no bitmap, the area starts at (10, 10), so right is 280, the
    // line lies at 315 and the buttons start at 330.
    const int right = m_pageX + m_pageWidth;
    const int lineY = m_pageY + m_pageHeight + kGap;
    new qzStaticLine(this, qzID_ANY, {kMargin, lineY},
                     {right - kMargin, qzStaticLine::GetDefaultSize()});
    CreateButtons(lineY + kGap);

    SetClientSize(right + kMargin, lineY + kGap + qzButton::GetDefaultSize().height + kMargin);
    if (m_createPosition == qzDefaultPosition)
        CentreOnScreen();
}

bool qzWizard::HasHelpButton() const {
    return GetExtraStyle() & qzEX_WIZARD_HELP_BUTTON;
}

int qzWizard::GetButtonRowWidth() const {
    const int width = qzButton::GetDefaultSize().width;
    // Back and Next touch, with a gap before Cancel: buttons 75 wide need 3 * 75 + 10 = 235, and
    // 320 with Help. The gaps have to match those in CreateButtons.
    return 3 * width + kMargin + (HasHelpButton() ? width + kMargin : 0);
}

void qzWizard::ChoosePageArea() {
    const bool hasBitmap = m_defaultBitmap.Ok();
    // Without a bitmap the area starts at 10, with one 100 wide at 10 + 100 + 15 = 125.
    m_pageX = kMargin + (hasBitmap ? m_defaultBitmap.GetWidth() + kGap : 0);
    m_pageY = kMargin;
    // The last value keeps the button row, which ends at the right edge of the page, from starting
    // left of the margin. A row of 320 and no bitmap make the page 320 wide, and the row starts at
    // 10.
    m_pageWidth = std::max({m_requestedPageSize.width, kDefaultPageSize.width,
                            kMargin + GetButtonRowWidth() - m_pageX});
    // A bitmap's height replaces the default even if it is smaller.
    m_pageHeight = std::max(m_requestedPageSize.height,
                            hasBitmap ? m_defaultBitmap.GetHeight() : kDefaultPageSize.height);
}

void qzWizard::CreateButtons(int y) {
    const qzSize size = qzButton::GetDefaultSize();
    int x = m_pageX + m_pageWidth - GetButtonRowWidth();
    // Moves x on past each button, so the calls below have to follow the order from left to right.
    const auto add = [&](qzWindowID id, const char* label, int spaceAfter) {
        auto* button = new qzButton(this, id, label, {x, y}, size);
        x += size.width + spaceAfter;
        return button;
    };

    if (HasHelpButton())
        add(qzID_HELP, qzTranslate("&Help"), kMargin);
    m_backButton = add(qzID_BACKWARD, qzTranslate("< &Back"), 0);
    m_nextButton = add(qzID_FORWARD, qzTranslate("&Next >"), kMargin);
    m_nextButton->SetDefault();
    add(qzID_CANCEL, qzTranslate("&Cancel"), 0);
}

bool qzWizard::RunWizard(qzWizardPage* firstPage) {
    if (!firstPage)
        return false;

    // The page on which an earlier run was cancelled has no say in how this one starts.
    if (m_currentPage)
        std::exchange(m_currentPage, nullptr)->Hide();

    // ShowPage sends an event whose handler may destroy the wizard, and then no modal loop may
    // start.
    const qz::WindowWatch self(this);
    ShowPage(firstPage);
    return self && ShowModal() == qzID_OK;
}

bool qzWizard::ShowPage(qzWizardPage* page, bool forward) {
    DoCreateControls();
    if (m_currentPage) {
        // Sent while the old page is still current, so that page receives it. A veto leaves
        // everything as it was.
        if (!Announce(qzEVT_WIZARD_PAGE_CHANGING, forward))
            return false;
        // Tested again, since the handler may have changed the current page.
        if (m_currentPage)
            m_currentPage->Hide();
    }

    m_currentPage = page;
    if (page)
        EnterCurrentPage(forward);
    else
        Finish();
    return true;
}

void qzWizard::EnterCurrentPage(bool forward) {
    qzWizardPage* const page = m_currentPage;
    page->TransferDataToWindow();
    page->SetSize(m_pageX, m_pageY, m_pageWidth, m_pageHeight);
    UpdateBitmap();
    m_backButton->Enable(HasPrevPage(page));
    m_nextButton->SetLabel(HasNextPage(page) ? qzTranslate("&Next >") : qzTranslate("&Finish"));

    // A handler may have moved on to another page already.
    const qz::WindowWatch self(this);
    // Sent before the page becomes visible, so a handler can still prepare it or move on without a
    // flicker.
    Announce(qzEVT_WIZARD_PAGE_CHANGED, forward);
    if (self && m_currentPage == page) {
        page->Show();
        page->SetFocus();
    }
}

void qzWizard::UpdateBitmap() {
    const qzBitmap own = m_currentPage->GetBitmap();
    const qzBitmap& wanted = own.Ok() ? own : m_defaultBitmap;
    // The control is touched just when the picture changes, for instance not between two pages
    // that both use the default.
    if (m_bitmapCtrl && wanted != m_shownBitmap) {
        m_bitmapCtrl->SetBitmap(wanted);
        m_shownBitmap = wanted;
    }
}

void qzWizard::Finish() {
    const qz::WindowWatch self(this);
    EndModal(qzID_OK);
    // ShowPage has already cleared the current page, so the wizard itself receives this event.
    if (self && !IsModal())
        Announce(qzEVT_WIZARD_FINISHED, false);
}

bool qzWizard::Announce(qzEventType type, bool forward) {
    qzWizardEvent event(type, GetId(), forward, m_currentPage);
    event.SetEventObject(this);

    const qz::WindowWatch self(this);
    const qzWindow* receiver = m_currentPage ? static_cast<qzWindow*>(m_currentPage) : this;
    // An event that nobody handles counts as allowed. The result is true if there was no veto and
    // the wizard still exists.
    const bool vetoed = receiver->GetEventHandler()->ProcessEvent(event) && !event.IsAllowed();
    return self && !vetoed;
}

void qzWizard::OnBackOrNext(qzCommandEvent& event) {
    // Going back needs valid data too: if the transfer fails, the page stays.
    if (!m_currentPage || !m_currentPage->TransferDataFromWindow())
        return;

    // A null next page goes through as well and finishes the wizard, while a null previous page
    // does nothing.
    if (event.GetEventObject() == m_nextButton)
        ShowPage(m_currentPage->GetNext(), true);
    else if (qzWizardPage* previous = m_currentPage->GetPrev())
        ShowPage(previous, false);
}

void qzWizard::OnCancel(qzCommandEvent&) {
    // A veto keeps the wizard open.
    if (Announce(qzEVT_WIZARD_CANCEL, false))
        EndModal(qzID_CANCEL);
}

void qzWizard::OnHelp(qzCommandEvent&) {
    if (m_currentPage)
        Announce(qzEVT_WIZARD_HELP, true);
}

// Dialogs keep their events to themselves, but these are also meant for the parent.
void qzWizard::OnWizEvent(qzWizardEvent& event) {
    const bool isBlocked = GetExtraStyle() & qzEX_BLOCK_EVENTS;
    const qzWindow* parent = GetParent();
    // If events are not blocked, skipping lets this one travel on to the parent by itself. If they
    // are, the parent is called directly, and the event is skipped just when there is no parent or
    // it did not handle it.
    event.Skip(!isBlocked || !parent || !parent->GetEventHandler()->ProcessEvent(event));
}
