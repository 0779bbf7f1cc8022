#pragma once

#include <qz/controls/item_container.h>

constexpr long qzCHOICE_SORT = 0x0008;

/// A control in which at most one item is selected.
class QZ_API qzChoiceBase : public qzControlWithItems {
public:
    /// qzNOT_FOUND clears the selection, any other index out of range is ignored. Sends no event.
    virtual void SetSelection(int n) = 0;
    /// False, with the selection unchanged, if no item has this text.
    virtual bool SetStringSelection(const qzString& text);
    void Select(int n) override;
    /// There is always one column.
    virtual void SetColumns(int count = 1);
    virtual int GetColumns() const;

    void Command(qzCommandEvent& event) override;
};

/// A drop-down list. Picking an item sends qzEVT_COMMAND_CHOICE_SELECTED.
/// It chooses its own height, whatever is asked for.
class QZ_API qzChoice : public qzChoiceBase {
    QZ_CLASS(qzChoice)

public:
    qzChoice();
    qzChoice(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
             const qzSize& size = qzDefaultSize, int count = 0, const qzString choices[] = nullptr,
             long style = 0, const qzValidator& validator = qzDefaultValidator,
             const qzString& name = qzChoiceNameStr);
    ~qzChoice() override;

    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, int count = 0,
                const qzString choices[] = nullptr, long style = 0,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzChoiceNameStr);

    void Clear() override;
    void Delete(int n) override;
    int GetCount() const override;
    int GetSelection() const override;
    void SetSelection(int n) override;
    int FindString(const qzString& text) const override;
    qzString GetString(int n) const override;
    /// If the item was selected, it no longer is.
    void SetString(int n, const qzString& text) override;

    /// Deletes the client objects, which the items then lack. The items stay.
    void Free();

    bool MSWCommand(QZUINT code, QZWORD id) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;

protected:
    int DoAppend(const qzString& text) override;
    void DoSetItemClientData(int n, void* data) override;
    void* DoGetItemClientData(int n) const override;
    void DoSetItemClientObject(int n, qzClientData* object) override;
    qzClientData* DoGetItemClientObject(int n) const override;

    qzSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;
    void DoMoveWindow(int x, int y, int width, int height) override;

    /// Creates the native combo box, of the kind that `msStyle` gives, with its first items.
    bool MSWCreateList(QZDWORD msStyle, int count, const qzString choices[]);
};
