#pragma once

#include <qz/controls/list_box.h>

class QZ_API qzCheckListBoxBase : public qzListBox {
public:
    virtual bool IsChecked(unsigned n) const = 0;
    /// Sends no event.
    virtual void Check(unsigned n, bool check = true) = 0;
};

/// A list box whose items each have a check box. Each click on the box toggles it and gives the
/// list the focus, but neither selects the item nor makes a double click; Space, plus and minus
/// act on the selected items. Each sends qzEVT_COMMAND_CHECKLISTBOX_TOGGLED with the index.
class QZ_API qzCheckListBox : public qzCheckListBoxBase {
    QZ_CLASS(qzCheckListBox)
    QZ_HAS_EVENT_TABLE

public:
    qzCheckListBox();
    qzCheckListBox(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                   const qzSize& size = qzDefaultSize, int count = 0,
                   const qzString choices[] = nullptr, long style = 0,
                   const qzValidator& validator = qzDefaultValidator,
                   const qzString& name = qzListBoxNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, int count = 0,
                const qzString choices[] = nullptr, long style = 0,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzListBoxNameStr);

    bool IsChecked(unsigned n) const override;
    void Check(unsigned n, bool check = true) override;
    bool SetFont(const qzFont& font) override;
    int GetItemHeight() const { return m_itemHeight; }
    /// The item at a client point, or qzNOT_FOUND.
    int DoHitTestItem(int x, int y) const;

    qzOwnerDrawn* CreateLboxItem(unsigned n) override;
    bool MSWOnMeasure(QZMEASUREITEMSTRUCT* item) override;

protected:
    void OnKeyDown(qzKeyEvent& event);
    void OnLeftClick(qzMouseEvent& event);

private:
    int m_itemHeight = 0;
};
