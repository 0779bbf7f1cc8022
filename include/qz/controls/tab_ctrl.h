#pragma once

#include <qz/controls/control.h>

class qzImageList;

constexpr long qzTABS_RIGHT_JUSTIFIED = 0x0010;
constexpr long qzTABS_FIXED_WIDTH = 0x0020;
constexpr long qzTABS_MULTILINE = 0x0100;
constexpr long qzTABS_OWNER_DRAWN = 0x0200;

// The flags of HitTest().
constexpr long qzTABS_HIT_NOWHERE = 1;
constexpr long qzTABS_HIT_ICON = 2;
constexpr long qzTABS_HIT_LABEL = 4;

extern QZ_API const qzEventType qzEVT_COMMAND_TAB_SEL_CHANGED;
extern QZ_API const qzEventType qzEVT_COMMAND_TAB_SEL_CHANGING;

/// The selection is the tab that is current when the event is sent, and the old selection the one
/// that was before the user changed it. Vetoing the changing event keeps the current tab.
class QZ_API qzTabEvent : public qzNotifyEvent {
    QZ_CLASS(qzTabEvent)

public:
    explicit qzTabEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzNotifyEvent(type, id) {}
    qzEvent* Clone() const override { return new qzTabEvent(*this); }

    int GetSelection() const { return m_selection; }
    void SetSelection(int tab) { m_selection = tab; }
    int GetOldSelection() const { return m_oldSelection; }
    void SetOldSelection(int tab) { m_oldSelection = tab; }

private:
    int m_selection = -1;
    int m_oldSelection = -1;
};

/// A strip of tabs without pages. For one with pages, see qzNotebook.
class QZ_API qzTabCtrl : public qzControl {
    QZ_CLASS(qzTabCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzTabCtrl();
    qzTabCtrl(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
              const qzSize& size = qzDefaultSize, long style = 0, const qzString& name = "tabCtrl");
    ~qzTabCtrl() override;

    /// Without a size, the control is 100 by 30 pixels.
    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = 0,
                const qzString& name = "tabCtrl");

    bool InsertItem(int item, const qzString& text, int image = -1, void* data = nullptr);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const;

    int GetSelection() const;
    /// Sends no events, and returns the previous selection.
    int SetSelection(int item);
    int GetCurFocus() const;

    /// At most 255 characters.
    qzString GetItemText(int item) const;
    bool SetItemText(int item, const qzString& text);
    int GetItemImage(int item) const;
    bool SetItemImage(int item, int image);
    void* GetItemData(int item) const;
    bool SetItemData(int item, void* data);

    qzImageList* GetImageList() const { return m_imageList; }
    /// Borrows the list.
    void SetImageList(qzImageList* list);

    bool GetItemRect(int item, qzRect& rect) const;
    int GetRowCount() const;
    int HitTest(const qzPoint& point, long& flags) const;
    void SetItemSize(const qzSize& size);
    void SetPadding(const qzSize& padding);

    void OnSysColourChanged(qzSysColourChangedEvent& event);
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

private:
    qzImageList* m_imageList = nullptr;
    int m_tabBeforeChange = -1;
    bool m_changeRefused = false;
};
