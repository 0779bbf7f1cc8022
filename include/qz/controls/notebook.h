#pragma once

#include <qz/controls/control.h>
#include <qz/controls/image_list_slot.h>

constexpr long qzNOTEBOOK_FIXED_WIDTH = 0x0010;
// Where the tabs stand, if not on top. Version 6 of the common controls ignores these three.
constexpr long qzNOTEBOOK_TABS_LEFT = 0x0020;
constexpr long qzNOTEBOOK_TABS_RIGHT = 0x0040;
constexpr long qzNOTEBOOK_TABS_BOTTOM = 0x0080;
constexpr long qzNOTEBOOK_MULTILINE = 0x0100;

extern QZ_API const qzEventType qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED;
extern QZ_API const qzEventType qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING;

/// PAGE_CHANGING can be vetoed. When the user causes it, the new page is not known yet, and both
/// selections name the current one.
class QZ_API qzNotebookEvent : public qzNotifyEvent {
    QZ_CLASS(qzNotebookEvent)

public:
    explicit qzNotebookEvent(qzEventType type = qzEVT_NULL, int id = 0, int selection = -1,
                             int oldSelection = -1)
        : qzNotifyEvent(type, id), m_selection(selection), m_oldSelection(oldSelection) {}
    qzEvent* Clone() const override { return new qzNotebookEvent(*this); }

    int GetSelection() const { return m_selection; }
    void SetSelection(int page) { m_selection = page; }
    int GetOldSelection() const { return m_oldSelection; }
    void SetOldSelection(int page) { m_oldSelection = page; }

private:
    int m_selection;
    int m_oldSelection;
};

using qzArrayPages = qzArray<qzWindow*>;

/// Pages, which are child windows, behind a row of tabs. An index that names no page is refused.
/// A page must not be deleted while it is one: use DeletePage(), or RemovePage() first.
class QZ_API qzNotebookBase : public qzControl {
public:
    ~qzNotebookBase() override;

    int GetPageCount() const { return static_cast<int>(m_pages.GetCount()); }
    qzWindow* GetPage(int page) const { return IsValidPage(page) ? m_pages[page] : nullptr; }

    /// -1 without pages.
    virtual int GetSelection() const = 0;
    virtual bool SetPageText(int page, const qzString& text) = 0;
    /// At most 255 characters.
    virtual qzString GetPageText(int page) const = 0;

    /// Borrows the list.
    virtual void SetImageList(qzImageList* list);
    /// Takes ownership.
    void AssignImageList(qzImageList* list);
    qzImageList* GetImageList() const { return m_imageList.Get(); }
    virtual int GetPageImage(int page) const = 0;
    virtual bool SetPageImage(int page, int image) = 0;

    virtual int GetRowCount() const;
    /// Resizes the notebook so that its pages get this size.
    virtual void SetPageSize(const qzSize& size) = 0;
    /// The room around the text and image of a tab.
    virtual void SetPadding(const qzSize& size) = 0;
    /// The width counts only with qzNOTEBOOK_FIXED_WIDTH.
    virtual void SetTabSize(const qzSize& size) = 0;
    virtual qzSize CalcSizeFromPage(const qzSize& pageSize) const;

    virtual bool DeletePage(int page);
    /// The page stays a child of the notebook, and visible if it was the selected one.
    virtual bool RemovePage(int page);
    /// Sends no events.
    virtual bool DeleteAllPages();
    /// The first page is selected in any case.
    virtual bool AddPage(qzWindow* page, const qzString& text, bool select = false, int image = -1);
    virtual bool InsertPage(int index, qzWindow* page, const qzString& text, bool select = false,
                            int image = -1) = 0;

    /// Sends the events, and returns the selection as it is *afterwards*; -1 for a bad index.
    virtual int SetSelection(int page) = 0;
    /// The neighbour of the selected page, wrapping around; -1 without pages.
    int GetNextPage(bool forward) const;

    qzWindow* GetFrontChild() const override;

protected:
    qzNotebookBase();

    bool IsValidPage(int page) const { return page >= 0 && page < GetPageCount(); }
    virtual qzWindow* DoRemovePage(int page);
    qzSize DoGetBestSize() const override;

    qzArrayPages m_pages;

private:
    qzRect GetTabBandFromFrame() const;

    qzImageListSlot m_imageList;
};

class QZ_API qzNotebook : public qzNotebookBase {
    QZ_CLASS(qzNotebook)
    QZ_HAS_EVENT_TABLE

public:
    qzNotebook();
    qzNotebook(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
               const qzSize& size = qzDefaultSize, long style = 0,
               const qzString& name = "notebook");

    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = 0,
                const qzString& name = "notebook");

    int GetSelection() const override { return m_selection; }
    int SetSelection(int page) override;
    bool SetPageText(int page, const qzString& text) override;
    qzString GetPageText(int page) const override;
    void SetImageList(qzImageList* list) override;
    int GetPageImage(int page) const override;
    bool SetPageImage(int page, int image) override;
    int GetRowCount() const override;
    void SetPageSize(const qzSize& size) override;
    void SetPadding(const qzSize& size) override;
    void SetTabSize(const qzSize& size) override;
    bool SetFont(const qzFont& font) override;
    void SetWindowStyleFlag(long style) override;
    bool DeleteAllPages() override;
    bool InsertPage(int index, qzWindow* page, const qzString& text, bool select = false,
                    int image = -1) override;

    void OnSize(qzSizeEvent& event);
    void OnSelChange(qzNotebookEvent& event);
    void OnSetFocus(qzFocusEvent& event);
    void OnNavigationKey(qzNavigationKeyEvent& event);

    /// Layout by constraints does not descend into the pages.
    void SetConstraintSizes(bool recurse = true) override;
    bool DoPhase(int phase) override;

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    bool MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    /// Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is inside them.
    bool MSWProcessMessage(QZMSG* msg) override;

protected:
    qzWindow* DoRemovePage(int page) override;

private:
    void ChangePage(int page, bool mayVeto);
    void ShowPage(int page);
    bool MayTakeFocus() const;
    void EnterPage(qzNavigationKeyEvent& event);
    qzRect GetPageRect() const;
    void LayOutPages();

    int m_selection = -1;
};

/// The colour of the tab body under visual styles, else the notebook's background colour.
QZ_API qzColour qzNotebookGetThemeBackgroundColour(qzNotebook* notebook);
/// Gives the colour to `window` and its descendants, as far as they are of a kind that shows the
/// background of a dialog: panels, labels and buttons, but not edit fields or lists.
QZ_API void qzNotebookApplyThemeBackground(qzNotebook* notebook, qzWindow* window,
                                           const qzColour& colour);
