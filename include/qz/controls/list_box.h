#pragma once

#include <qz/controls/item_container.h>

class qzOwnerDrawn;

constexpr long qzLIST_BOX_SORT = 0x0010;
/// At most one item is selected, which is also what no style at all gives.
constexpr long qzLIST_BOX_SINGLE = 0x0020;
/// A click toggles an item.
constexpr long qzLIST_BOX_MULTIPLE = 0x0040;
/// Shift and Ctrl extend the selection.
constexpr long qzLIST_BOX_EXTENDED = 0x0080;
/// Each item has a drawing record; see qzListBox::GetItem().
constexpr long qzLIST_BOX_OWNER_DRAW = 0x0100;
constexpr long qzLIST_BOX_ALWAYS_SCROLL_BAR = 0x0400;

using qzListBoxItemsArray = qzArray<qzOwnerDrawn*>;

class QZ_API qzListBoxBase : public qzControlWithItems {
public:
    virtual bool IsSelected(int n) const = 0;
    /// With single selection, deselecting any item clears the selection. Sends no event.
    virtual void SetSelection(int n, bool select = true) = 0;
    void Select(int n) override;
    /// False if no item has this text.
    virtual bool SetStringSelection(const qzString& text, bool select = true);
    /// Returns the number of selected items, or -1 if Windows does not tell.
    virtual int GetSelections(qzArrayInt& selections) const = 0;
    virtual void EnsureVisible(int n);

    void Deselect(int n) { SetSelection(n, false); }
    void DeselectAll(int itemToLeaveSelected = qzNOT_FOUND);
    bool HasMultipleSelection() const { return HasFlag(qzLIST_BOX_MULTIPLE | qzLIST_BOX_EXTENDED); }

    /// The items go to `pos` even in a sorted list.
    void InsertItems(int count, const qzString items[], int pos);
    void InsertItems(const qzArrayString& items, int pos) { DoInsertItems(items, pos); }
    /// Replaces all items. `clientData`, if given, has an untyped value for each of them.
    void Set(int count, const qzString items[], void** clientData = nullptr);
    void Set(const qzArrayString& items, void** clientData = nullptr) {
        DoSetItems(items, clientData);
    }
    /// Scrolls to the new item, wherever a sorted list puts it.
    void AppendAndEnsureVisible(const qzString& text);

    /// Scrolls an item to the top.
    void SetFirstItem(int n) { DoSetFirstItem(n); }
    void SetFirstItem(const qzString& text);

    /// Selects the item of the event, or deselects it unless the event IsSelection().
    void Command(qzCommandEvent& event) override;

protected:
    virtual void DoInsertItems(const qzArrayString& items, int pos) = 0;
    virtual void DoSetItems(const qzArrayString& items, void** clientData) = 0;
    virtual void DoSetFirstItem(int n) = 0;
};

/// A column of strings. It sends qzEVT_COMMAND_LISTBOX_SELECTED and _DOUBLECLICKED, which name the
/// first selected item. With qzHSCROLL it scrolls sideways as far as its widest item.
class QZ_API qzListBox : public qzListBoxBase {
    QZ_CLASS(qzListBox)

public:
    qzListBox();
    qzListBox(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
              const qzSize& size = qzDefaultSize, int count = 0, const qzString choices[] = nullptr,
              long style = 0, const qzValidator& validator = qzDefaultValidator,
              const qzString& name = qzListBoxNameStr);
    ~qzListBox() override;

    /// With single selection, the first of `choices` starts out selected.
    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, int count = 0,
                const qzString choices[] = nullptr, long style = 0,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzListBoxNameStr);

    void Clear() override;
    void Delete(int n) override;
    int GetCount() const override { return static_cast<int>(m_extents.GetCount()); }
    qzString GetString(int n) const override;
    void SetString(int n, const qzString& text) override;
    int FindString(const qzString& text) const override;
    /// Always qzNOT_FOUND with multiple selection.
    int GetSelection() const override;
    bool IsSelected(int n) const override;
    void SetSelection(int n, bool select = true) override;
    int GetSelections(qzArrayInt& selections) const override;
    /// Scrolls as little as it takes to show the whole item.
    void EnsureVisible(int n) override;

    /// The drawing record of an item, through which it gets a font and colours of its own.
    /// Null unless the list is owner-drawn.
    qzOwnerDrawn* GetItem(int n) const;
    int GetItemIndex(qzOwnerDrawn* item) const;
    /// Makes the record for a new item of an owner-drawn list, which then owns it.
    virtual qzOwnerDrawn* CreateLboxItem(unsigned n);
    /// Widens the scrollable area to fit `text`; for an empty text, fits it to the items. Renaming
    /// an item and changing the font fit it to the items too; a new font also gives owner-drawn
    /// rows its height.
    virtual void SetHorizontalExtent(const qzString& text = qzString());

    bool SetFont(const qzFont& font) override;
    void SetupColours() override;
    void AdoptAttributesFromHWND() override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    bool MSWOnDraw(QZDRAWITEMSTRUCT* item) override;
    bool MSWOnMeasure(QZMEASUREITEMSTRUCT* item) override;

protected:
    int DoAppend(const qzString& text) override;
    void DoInsertItems(const qzArrayString& items, int pos) override;
    void DoSetItems(const qzArrayString& items, void** clientData) override;
    void DoSetFirstItem(int n) override;
    void DoSetItemClientData(int n, void* data) override;
    void* DoGetItemClientData(int n) const override;
    void DoSetItemClientObject(int n, qzClientData* object) override;
    qzClientData* DoGetItemClientObject(int n) const override;
    qzSize DoGetBestSize() const override;

private:
    /// Adds an item with LB_ADDSTRING or LB_INSERTSTRING, and returns its index.
    int AddItem(QZUINT message, int pos, const qzString& text);
    void GiveFontToRecord(int n);
    /// Deletes and forgets what belongs to the items, which stay in the native list.
    void FreeItems();
    int GetLargestExtent();

    /// For each item, how far the list scrolls sideways for it; measured when first needed.
    qzArrayInt m_extents;
    qzFont m_extentsFont;
    /// The native data words of an owner-drawn list hold its records, so its client values are
    /// here.
    bool m_isOwnerDrawn = false;
    qzListBoxItemsArray m_records;
    qzArray<void*> m_recordValues;
};
