#pragma once

#include <qz/controls/control.h>

/// The major dimension is the number of columns, and the items run along the rows.
constexpr long qzRADIO_BOX_COLUMNS = 0x0004;
/// The major dimension is the number of rows, and the items run down the columns.
constexpr long qzRADIO_BOX_ROWS = 0x0008;

/// One of qzLEFT, qzRIGHT, qzUP and qzDOWN.
using qzDirection = int;

/// One choice among a fixed grid of strings. An index out of range is ignored.
class QZ_API qzRadioBoxBase {
public:
    /// Also gives the item the focus. Sends no event.
    virtual void SetSelection(int n) = 0;
    virtual int GetSelection() const = 0;
    virtual qzString GetStringSelection() const;
    virtual bool SetStringSelection(const qzString& text);
    virtual int GetCount() const = 0;
    /// Tells upper from lower case.
    virtual int FindString(const qzString& text) const;
    virtual qzString GetString(int n) const = 0;
    virtual void SetString(int n, const qzString& text) = 0;
    virtual void Enable(int n, bool enable = true) = 0;
    virtual void Show(int n, bool show = true) = 0;
    virtual int GetColumnCount() const = 0;
    virtual int GetRowCount() const = 0;

    /// Where an arrow key leads from `item`. Past an edge it goes on in the next row or column.
    int GetNextItem(int item, qzDirection direction, long style) const;

protected:
    ~qzRadioBoxBase() = default;
};

/// A framed group of radio buttons. A click or an arrow key that changes the selection sends
/// qzEVT_COMMAND_RADIOBOX_SELECTED.
class QZ_API qzRadioBox : public qzControl, public qzRadioBoxBase {
    QZ_CLASS(qzRadioBox)

public:
    qzRadioBox();
    qzRadioBox(qzWindow* parent, qzWindowID id, const qzString& title,
               const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
               int count = 0, const qzString choices[] = nullptr, int majorDim = 0,
               long style = qzRADIO_BOX_COLUMNS, const qzValidator& validator = qzDefaultValidator,
               const qzString& name = qzRadioBoxNameStr);
    ~qzRadioBox() override;

    /// A `majorDim` of 0 stands for `count`. The first item is selected.
    bool Create(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                int count = 0, const qzString choices[] = nullptr, int majorDim = 0,
                long style = qzRADIO_BOX_COLUMNS, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzRadioBoxNameStr);

    void SetSelection(int n) override;
    int GetSelection() const override { return m_selection; }
    int GetCount() const override { return static_cast<int>(m_buttons.GetCount()); }
    qzString GetString(int n) const override;
    void SetString(int n, const qzString& text) override;
    /// An item enabled or shown while the box is not follows the box when it is.
    void Enable(int n, bool enable = true) override;
    void Show(int n, bool show = true) override;
    int GetColumnCount() const override { return GetNumHor(); }
    int GetRowCount() const override { return GetNumVer(); }
    int GetNumVer() const;
    int GetNumHor() const;

    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;
    void SetFocus() override;
    void Command(qzCommandEvent& event) override;

    /// Reports the current selection. The box may be gone when this returns.
    void SendNotificationEvent();

    bool ContainsHWND(QZHWND hwnd) const override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;

protected:
    qzSize GetMaxButtonSize() const;
    qzSize GetTotalButtonSize(const qzSize& buttonSize) const;
    void SubclassRadioButton(QZHWND button);

    qzSize DoGetBestSize() const override;
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;

private:
    static QZLRESULT __stdcall ButtonProc(QZHWND button, QZUINT message, QZWPARAM wParam,
                                          QZLPARAM lParam);
    /// Null for an index out of range.
    QZHWND GetButton(int n) const;
    bool AddButton(const qzString& label);
    void LayOutButtons(const qzRect& frame);
    bool IsLastOfRow(int n) const;
    bool HandleArrowKey(QZWPARAM key);
    /// Whether the focus is in the box, or above it and so in none of its neighbours.
    bool HasFocusAtHand() const;
    /// Adds `button` to `buttons`, or takes it out.
    static void HoldBack(qzArray<QZHWND>& buttons, QZHWND button, bool held);

    qzArray<QZHWND> m_buttons;
    /// The buttons disabled or hidden one by one, which the whole box does not bring back.
    qzArray<QZHWND> m_disabledItems;
    qzArray<QZHWND> m_hiddenItems;
    /// A hidden button that ends the keyboard group.
    QZHWND m_groupEnd = nullptr;
    int m_majorDim = 0;
    int m_selection = qzNOT_FOUND;
};
