#include <qz/controls/check_list_box.h>

#include "controls/control_support.h"
#include "core/handles.h"

#include <qz/core/key_codes.h>
#include <qz/graphics/dc.h>
#include <qz/windowing/owner_drawn.h>

#include <vector>

QZ_DYNAMIC_CLASS(qzCheckListBox, qzListBox)

// The second click of a double click toggles as well: the list box would take it for a double
// click on its selected item, which may be another one.
QZ_EVENT_TABLE(qzCheckListBox, qzControl, qzOn(qzEVT_KEY_DOWN, &qzCheckListBox::OnKeyDown),
               qzOn(qzEVT_LEFT_DOWN, &qzCheckListBox::OnLeftClick),
               qzOn(qzEVT_LEFT_DCLICK, &qzCheckListBox::OnLeftClick))

namespace {

constexpr COLORREF kFrameColour = RGB(128, 128, 128);

void DrawRectangle(HDC dc, COLORREF outline, const qzRect& rect) {
    const qz::UniquePen pen(::CreatePen(PS_SOLID, 0, outline));
    const qz::ScopedSelect selected(dc, pen);
    ::Rectangle(dc, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void DrawCheckMark(HDC dc, const qzRect& area) {
    const qz::UniqueDC memory(::CreateCompatibleDC(dc));
    const qz::UniqueBitmap glyph(::CreateBitmap(area.width, area.height, 1, 1, nullptr));
    const qz::ScopedSelect selected(memory, glyph);
    RECT whole = {0, 0, area.width, area.height};
    ::DrawFrameControl(memory, &whole, DFC_MENU, DFCS_MENUCHECK);
    ::BitBlt(dc, area.x + 1, area.y, area.width - 1, area.height, memory, 0, 0, SRCCOPY);
}

/// Draws an item's text after a column with its check box.
class qzCheckListBoxItem : public qzOwnerDrawn {
public:
    qzCheckListBoxItem(qzCheckListBox* box, unsigned n)
        : qzOwnerDrawn(qzString(), true), m_box(box), m_index(static_cast<int>(n)) {
        SetMarginWidth(GetDefaultMarginWidth());
    }

    bool IsChecked() const { return m_checked; }

    void Check(bool check) {
        m_checked = check;
        if (m_box->GetItem(m_index) != this)
            m_index = m_box->GetItemIndex(this);
        RECT rect = {};
        qz::SendTo(m_box->GetHWND(), LB_GETITEMRECT, m_index, &rect);
        ::InvalidateRect(m_box->GetHWND(), &rect, FALSE);
    }

    /// Follows Check(), which has brought the index up to date.
    void SendEvent() {
        qzCommandEvent event(qzEVT_COMMAND_CHECKLISTBOX_TOGGLED, m_box->GetId());
        event.SetInt(m_index);
        event.SetEventObject(m_box);
        m_box->ProcessCommand(event);
    }

    bool OnDrawItem(qzDC& dc, const qzRect& rect, qzODAction action, qzODStatus status) override {
        if (m_checked)
            status = static_cast<qzODStatus>(status | qzOD_CHECKED);
        if (!qzOwnerDrawn::OnDrawItem(dc, rect, action, status))
            return false;

        const HDC hdc = dc.GetHDC();
        const qzRect area(rect.x, rect.y, GetDefaultMarginWidth(), m_box->GetItemHeight());
        DrawRectangle(hdc, ::GetSysColor(COLOR_WINDOW), area);
        if (m_checked)
            DrawCheckMark(hdc, area);
        const qz::ScopedSelect hollow(hdc, ::GetStockObject(NULL_BRUSH));
        DrawRectangle(hdc, kFrameColour,
                      qzRect(area.x + 1, area.y + 1, area.width - 2, area.height - 2));
        return true;
    }

private:
    bool m_checked = false;
    qzCheckListBox* m_box;
    int m_index;
};

/// Null for an index out of range.
qzCheckListBoxItem* ItemOf(const qzCheckListBox* box, unsigned n) {
    return dynamic_cast<qzCheckListBoxItem*>(box->GetItem(static_cast<int>(n)));
}

void CheckAsUser(qzCheckListBox* box, int n, bool check) {
    if (qzCheckListBoxItem* item = ItemOf(box, n)) {
        item->Check(check);
        item->SendEvent();
    }
}

} // namespace

qzCheckListBox::qzCheckListBox() = default;

qzCheckListBox::qzCheckListBox(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                               const qzSize& size, int count, const qzString choices[], long style,
                               const qzValidator& validator, const qzString& name) {
    Create(parent, id, pos, size, count, choices, style, validator, name);
}

bool qzCheckListBox::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                            int count, const qzString choices[], long style,
                            const qzValidator& validator, const qzString& name) {
    return qzListBox::Create(parent, id, pos, size, count, choices, style | qzLIST_BOX_OWNER_DRAW,
                             validator, name);
}

qzOwnerDrawn* qzCheckListBox::CreateLboxItem(unsigned n) {
    return new qzCheckListBoxItem(this, n);
}

bool qzCheckListBox::IsChecked(unsigned n) const {
    const qzCheckListBoxItem* item = ItemOf(this, n);
    return item && item->IsChecked();
}

void qzCheckListBox::Check(unsigned n, bool check) {
    if (qzCheckListBoxItem* item = ItemOf(this, n))
        item->Check(check);
}

bool qzCheckListBox::SetFont(const qzFont& font) {
    for (int n = 0; n < GetCount(); ++n)
        GetItem(n)->SetFont(font);
    qzListBox::SetFont(font);
    m_itemHeight = qz::SendTo<int>(m_hWnd, LB_GETITEMHEIGHT);
    return true;
}

bool qzCheckListBox::MSWOnMeasure(QZMEASUREITEMSTRUCT* item) {
    if (!qzListBox::MSWOnMeasure(item))
        return false;
    m_itemHeight = static_cast<int>(item->itemHeight);
    item->itemWidth += qzOwnerDrawn::GetDefaultMarginWidth();
    return true;
}

int qzCheckListBox::DoHitTestItem(int x, int y) const {
    // For a point outside all items the high word is set, which makes the index too large.
    const int n = qz::SendTo<int>(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    return HasItem(n) ? n : qzNOT_FOUND;
}

void qzCheckListBox::OnKeyDown(qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool checks = key == '+' || key == qzKEY_NUMPAD_ADD;
    const bool unchecks = key == '-' || key == qzKEY_NUMPAD_SUBTRACT;
    if (!checks && !unchecks && key != qzKEY_SPACE) {
        event.Skip();
        return;
    }

    qzArrayInt selections;
    GetSelections(selections);
    // A handler may delete or insert items, which moves the others: each selected item is found
    // again by its record, and left alone once it is gone or no longer selected.
    std::vector<qzOwnerDrawn*> records;
    for (const int n : selections)
        records.push_back(GetItem(n));
    const qz::WindowWatch self(this);
    for (qzOwnerDrawn* record : records) {
        const int n = self ? GetItemIndex(record) : qzNOT_FOUND;
        if (n != qzNOT_FOUND && IsSelected(n))
            CheckAsUser(this, n, key == qzKEY_SPACE ? !IsChecked(n) : checks);
    }
}

void qzCheckListBox::OnLeftClick(qzMouseEvent& event) {
    if (event.GetX() > qzOwnerDrawn::GetDefaultMarginWidth()) {
        event.Skip();
        return;
    }
    // The native list box, which this click does not reach, would have taken the focus with it.
    const qz::WindowWatch self(this);
    SetFocus();
    if (!self)
        return;
    const int n = DoHitTestItem(event.GetX(), event.GetY());
    CheckAsUser(this, n, !IsChecked(n));
}
