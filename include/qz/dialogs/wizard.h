/// \file
/// A modal dialog that leads through a chain of pages.
#pragma once

#include <qz/graphics/bitmap.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/panel.h>

class qzButton;
class qzStaticBitmap;
class qzWizard;

/// An extra style: the wizard gets a Help button. Set it before the controls are created.
constexpr long qzEX_WIZARD_HELP_BUTTON = 0x10;

// The first four go to the page, then to the wizard and then to the wizard's parent.
extern QZ_API const qzEventType qzEVT_WIZARD_PAGE_CHANGED;
/// Names the page that is being left. May be vetoed.
extern QZ_API const qzEventType qzEVT_WIZARD_PAGE_CHANGING;
/// May be vetoed.
extern QZ_API const qzEventType qzEVT_WIZARD_CANCEL;
extern QZ_API const qzEventType qzEVT_WIZARD_HELP;
/// Sent only by a wizard that is not modal, so never during RunWizard().
extern QZ_API const qzEventType qzEVT_WIZARD_FINISHED;

/// A hidden child of its wizard, which owns it. Its neighbours are asked for at every step, so they
/// may depend on what the user has entered.
class QZ_API qzWizardPage : public qzPanel {
    QZ_CLASS(qzWizardPage)

public:
    qzWizardPage() = default;
    /// The resource name is not used.
    explicit qzWizardPage(qzWizard* parent, const qzBitmap& bitmap = qzNullBitmap,
                          const char* resource = nullptr);
    bool Create(qzWizard* parent, const qzBitmap& bitmap = qzNullBitmap,
                const char* resource = nullptr);

    virtual qzWizardPage* GetPrev() const = 0;
    virtual qzWizardPage* GetNext() const = 0;
    /// A page without a valid bitmap has the wizard's.
    virtual qzBitmap GetBitmap() const { return m_pageBitmap; }

protected:
    qzBitmap m_pageBitmap;
};

/// A page with fixed neighbours.
class QZ_API qzWizardPageSimple : public qzWizardPage {
    QZ_CLASS(qzWizardPageSimple)

public:
    qzWizardPageSimple() = default;
    explicit qzWizardPageSimple(qzWizard* parent, qzWizardPage* prev = nullptr,
                                qzWizardPage* next = nullptr, const qzBitmap& bitmap = qzNullBitmap)
        : qzWizardPage(parent, bitmap), m_prevPage(prev), m_nextPage(next) {}

    qzWizardPage* GetPrev() const override { return m_prevPage; }
    qzWizardPage* GetNext() const override { return m_nextPage; }
    void SetPrev(qzWizardPage* page) { m_prevPage = page; }
    void SetNext(qzWizardPage* page) { m_nextPage = page; }

    /// Links two pages in both directions.
    static void Chain(qzWizardPageSimple* first, qzWizardPageSimple* second);

private:
    qzWizardPage* m_prevPage = nullptr;
    qzWizardPage* m_nextPage = nullptr;
};

class QZ_API qzWizardEvent : public qzNotifyEvent {
    QZ_CLASS(qzWizardEvent)

public:
    explicit qzWizardEvent(qzEventType type = qzEVT_NULL, int id = qzID_ANY, bool forward = true,
                           qzWizardPage* page = nullptr)
        : qzNotifyEvent(type, id), m_forward(forward), m_eventPage(page) {}
    qzEvent* Clone() const override { return new qzWizardEvent(*this); }

    /// Whether the user pressed Next rather than Back.
    bool IsForward() const { return m_forward; }
    qzWizardPage* GetPage() const { return m_eventPage; }

private:
    bool m_forward;
    qzWizardPage* m_eventPage;
};

class QZ_API qzWizardBase : public qzDialog {
public:
    /// A new qzWizard, which the caller owns. The size is not used.
    static qzWizardBase* Create(qzWindow* parent, qzWindowID id = qzID_ANY,
                                const qzString& title = {}, const qzBitmap& bitmap = qzNullBitmap,
                                const qzPoint& pos = qzDefaultPosition,
                                const qzSize& size = qzDefaultSize);

    /// True if the user went past the last page; false after Cancel or without a first page.
    virtual bool RunWizard(qzWizardPage* firstPage) = 0;
    /// Null before the first run and after a finished one.
    virtual qzWizardPage* GetCurrentPage() const = 0;

    /// The page area is never smaller than 270 by 290, or than 270 by the bitmap's height. It is
    /// fixed by the first RunWizard() or GetPageSize().
    virtual void SetPageSize(const qzSize& size) = 0;
    virtual qzSize GetPageSize() const = 0;
    /// Enlarges the requested page size to hold this page and all that follow it.
    virtual void FitToPage(const qzWizardPage* firstPage) = 0;

    virtual bool HasNextPage(qzWizardPage* page) { return page->GetNext() != nullptr; }
    virtual bool HasPrevPage(qzWizardPage* page) { return page->GetPrev() != nullptr; }
};

class QZ_API qzWizard : public qzWizardBase {
    QZ_CLASS(qzWizard)
    QZ_HAS_EVENT_TABLE

public:
    qzWizard() = default;
    explicit qzWizard(qzWindow* parent, qzWindowID id = qzID_ANY, const qzString& title = {},
                      const qzBitmap& bitmap = qzNullBitmap,
                      const qzPoint& pos = qzDefaultPosition);

    /// Only a wizard with a bitmap of its own has room for those of its pages.
    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzString& title = {},
                const qzBitmap& bitmap = qzNullBitmap, const qzPoint& pos = qzDefaultPosition);

    bool RunWizard(qzWizardPage* firstPage) override;
    qzWizardPage* GetCurrentPage() const override { return m_currentPage; }
    void SetPageSize(const qzSize& size) override { m_requestedPageSize = size; }
    qzSize GetPageSize() const override;
    void FitToPage(const qzWizardPage* firstPage) override;

    /// Does nothing when the controls exist.
    virtual void DoCreateControls();

    /// False if leaving the current page was vetoed. A null page finishes the wizard.
    bool ShowPage(qzWizardPage* page, bool forward = true);

    void OnCancel(qzCommandEvent& event);
    void OnBackOrNext(qzCommandEvent& event);
    void OnHelp(qzCommandEvent& event);
    void OnWizEvent(qzWizardEvent& event);

private:
    void ChoosePageArea();
    void CreateButtons(int y);
    bool HasHelpButton() const;
    int GetButtonRowWidth() const;
    void EnterCurrentPage(bool forward);
    void UpdateBitmap();
    void Finish();
    /// False if the event was vetoed or the wizard is gone.
    bool Announce(qzEventType type, bool forward);

    qzSize m_requestedPageSize{0, 0};
    qzPoint m_createPosition = qzDefaultPosition;
    int m_pageX = 0;
    int m_pageY = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    qzWizardPage* m_currentPage = nullptr;
    qzBitmap m_defaultBitmap;
    qzButton* m_backButton = nullptr;
    qzButton* m_nextButton = nullptr;
    qzStaticBitmap* m_bitmapCtrl = nullptr;
    qzBitmap m_shownBitmap;
};
