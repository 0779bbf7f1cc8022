/*
 * Edits cells through a check box, a combo box of strings, or a combo box whose position in the
 * list is the value. BeginEdit reads the cell and remembers a start value, Reset puts that value
 * back into the control, and EndEdit writes to the table only after a change, which it reports by
 * returning true. The check box and index editors exchange typed values with tables that offer
 * them and fall back on text otherwise.
 */
#include <qz/grid/cell_editor.h>

#include <qz/controls/check_box.h>
#include <qz/controls/combo_box.h>
#include <qz/core/tokenizer.h>
#include <qz/graphics/stock.h>
#include <qz/grid/grid.h>

#include "grid/cell_field.h"
#include "grid/cell_values.h"

#include <algorithm>
#include <utility>

qzCheckBox* qzGridCellBoolEditor::GetCheckBox() const {
    return static_cast<qzCheckBox*>(m_control);
}

void qzGridCellBoolEditor::Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) {
    m_control = new qz::CellField<qzCheckBox>(parent, id, qzString(), qzDefaultPosition,
                                              qzDefaultSize, qzNO_BORDER);
    // Has to come after m_control is set, because the base class pushes the event handler onto it.
    qzGridCellEditor::Create(parent, id, evtHandler);
}

void qzGridCellBoolEditor::SetSize(const qzRect& rect) {
    constexpr int kMargin = 2;
    qzSize size = m_control->GetBestSize();
    const int room = std::min(rect.width, rect.height);
    // A box that would fill the cell is shrunk to leave a margin: in a cell 12 high, a 13 by 13
    // box becomes 10 by 10. In a tiny cell the size stops at zero instead of going negative.
    if (size.width >= room || size.height >= room)
        size.Set(std::max(room - kMargin, 0), std::max(room - kMargin, 0));

    int alignment = qzALIGN_CENTRE;
    if (GetCellAttr())
        GetCellAttr()->GetAlignment(&alignment, nullptr);

    // Placed as if it had this size, the native box comes to lie over the drawn one.
    const qzSize placed = size + qzSize(1, -kMargin);
    // In an 80 by 20 cell at the origin, a 13 by 13 box counts as 14 by 11 and so lands at (33,
    // 5), though it keeps its real size.
    qzPoint at(rect.x + rect.width / 2 - placed.width / 2,
               rect.y + rect.height / 2 - placed.height / 2);
    // In that same cell, left alignment puts the box at 4 and right alignment at 80 - 14 - 2 = 64.
    // Other alignments leave it centred.
    if (alignment == qzALIGN_LEFT)
        at.x = rect.x + 2 * kMargin;
    else if (alignment == qzALIGN_RIGHT)
        at.x = rect.x + rect.width - placed.width - kMargin;
    qzGridCellEditor::SetSize(qzRect(at, size));
}

// Unlike the base class this saves no old look: a check box without text needs just its
// background, which is set anew at each showing.
void qzGridCellBoolEditor::Show(bool show, qzGridCellAttr* attr) {
    m_control->Show(show);
    if (show)
        m_control->SetBackgroundColour(attr ? attr->GetBackgroundColour() : *qzLIGHT_GREY);
}

void qzGridCellBoolEditor::BeginEdit(int row, int col, qzGrid* grid) {
    m_startValue = qz::ReadBoolCell(*grid->GetTable(), row, col);
    Reset();
    m_control->SetFocus();
}

bool qzGridCellBoolEditor::EndEdit(int row, int col, qzGrid* grid) {
    const bool value = GetCheckBox()->GetValue();
    // Compares and stores in one step, so the written value is the new start value and a second
    // call reports no change.
    if (std::exchange(m_startValue, value) == value)
        return false;
    qzGridTableBase& table = *grid->GetTable();
    if (table.CanSetValueAs(row, col, qzGRID_TYPE_BOOL))
        table.SetValueAsBool(row, col, value);
    else
        table.SetValue(row, col, value ? "1" : "");
    return true;
}

void qzGridCellBoolEditor::Reset() {
    GetCheckBox()->SetValue(m_startValue);
}

bool qzGridCellBoolEditor::IsAcceptedKey(qzKeyEvent& event) {
    constexpr int kKeys[] = {qzKEY_SPACE,
                             '+',
                             '-',
                             qzKEY_MULTIPLY,
                             qzKEY_ADD,
                             qzKEY_SUBTRACT,
                             qzKEY_NUMPAD_MULTIPLY,
                             qzKEY_NUMPAD_ADD,
                             qzKEY_NUMPAD_SUBTRACT};
    return qzGridCellEditor::IsAcceptedKey(event) &&
           std::count(std::begin(kKeys), std::end(kKeys), event.GetKeyCode()) != 0;
}

// Flips the box with the click that opened the edit. It has to follow BeginEdit, whose Reset would
// undo the flip.
void qzGridCellBoolEditor::StartingClick() {
    GetCheckBox()->SetValue(!GetCheckBox()->GetValue());
}

qzGridCellEditor* qzGridCellBoolEditor::Clone() const {
    return new qzGridCellBoolEditor;
}

/// Tells its editor when the user picks an item.
class qzGridCellChoiceEditor::ComboBox : public qz::CellField<qzComboBox> {
public:
    // Nothing is passed to the base class here, so the window is made later by Create, when the
    // handler is already connected.
    explicit ComboBox(qzGridCellChoiceEditor& editor) : m_editor(editor) {
        Connect(qzEVT_COMMAND_COMBOBOX_SELECTED, &ComboBox::OnPicked);
    }

private:
    void OnPicked(qzCommandEvent& event) {
        m_editor.m_picked = true;
        event.Skip();
    }

    qzGridCellChoiceEditor& m_editor;
};

qzGridCellChoiceEditor::qzGridCellChoiceEditor(unsigned count, const qzString choices[],
                                               bool allowOthers)
    : m_allowOthers(allowOthers) {
    for (unsigned i = 0; i < count; ++i)
        m_choices.Add(choices[i]);
}

qzComboBox* qzGridCellChoiceEditor::GetComboBox() const {
    return static_cast<qzComboBox*>(m_control);
}

// Splits a list such as "red,green" into two choices; an empty string keeps the present ones.
// Create copies the list into the box, so a change after that does not reach an existing control.
void qzGridCellChoiceEditor::SetParameters(const qzString& params) {
    if (!params.IsEmpty())
        m_choices = qzStringTokenize(params, ",");
}

void qzGridCellChoiceEditor::Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) {
    m_control = new ComboBox(*this);
    GetComboBox()->Create(parent, id, qzString(), qzDefaultPosition, qzDefaultSize,
                          m_choices.GetCount(), m_choices.begin(),
                          m_allowOthers ? 0 : qzCOMBO_READ_ONLY);
    qzGridCellEditor::Create(parent, id, evtHandler);
}

void qzGridCellChoiceEditor::LoadStartValue() {
    qzComboBox* box = GetComboBox();
    if (m_allowOthers)
        box->SetValue(m_startValue);
    else
        box->SetSelection(std::max(box->FindString(m_startValue), 0));
    box->SetInsertionPointEnd();
    // Read back from the box because it may differ from the start value, which EndEdit needs to
    // know.
    m_loadedText = box->GetValue();
    m_picked = false;
}

void qzGridCellChoiceEditor::BeginEdit(int row, int col, qzGrid* grid) {
    m_startValue = grid->GetCellValue(row, col);
    LoadStartValue();
    m_control->SetFocus();
}

bool qzGridCellChoiceEditor::EndEdit(int row, int col, qzGrid* grid) {
    const qzString value = GetComboBox()->GetValue();
    // Showing the first item for unlisted text is no edit. If the cell holds "pear" and the list
    // starts with "apple", the untouched box says "apple" and nothing is written; picking "apple"
    // on purpose sets m_picked, and it is.
    const bool changed = value != m_startValue && (m_picked || value != m_loadedText);
    // Empties the editor for its next cell. The value and the verdict must be taken beforehand, as
    // LoadStartValue overwrites the box, m_loadedText and m_picked.
    m_startValue.Clear();
    LoadStartValue();
    if (changed)
        grid->GetTable()->SetValue(row, col, value);
    return changed;
}

void qzGridCellChoiceEditor::Reset() {
    LoadStartValue();
}

qzGridCellEditor* qzGridCellChoiceEditor::Clone() const {
    return new qzGridCellChoiceEditor(m_choices.GetCount(), m_choices.begin(), m_allowOthers);
}

qzGridCellEnumEditor::qzGridCellEnumEditor(const qzString& choices) {
    SetParameters(choices);
}

void qzGridCellEnumEditor::BeginEdit(int row, int col, qzGrid* grid) {
    qzGridTableBase& table = *grid->GetTable();
    if (table.CanGetValueAs(row, col, qzGRID_TYPE_LONG)) {
        m_startIndex = table.GetValueAsLong(row, col);
    } else {
        // Only digits, with a sign at most: ToLong alone would also take " 2".
        const qzString text = table.GetValue(row, col);
        if (text.IsEmpty() || !text.IsNumber() || !text.ToLong(&m_startIndex))
            m_startIndex = qzNOT_FOUND;
    }
    Reset();
    m_control->SetFocus();
}

bool qzGridCellEnumEditor::EndEdit(int row, int col, qzGrid* grid) {
    const int index = GetComboBox()->GetSelection();
    // With nothing selected the test stops before the exchange, so the start index survives and
    // the cell keeps its content.
    if (index == qzNOT_FOUND || std::exchange(m_startIndex, index) == index)
        return false;
    qzGridTableBase& table = *grid->GetTable();
    if (table.CanSetValueAs(row, col, qzGRID_TYPE_LONG))
        table.SetValueAsLong(row, col, index);
    else
        table.SetValue(row, col, qzString::Format("%i", index));
    return true;
}

void qzGridCellEnumEditor::Reset() {
    qzComboBox* box = GetComboBox();
    // An index past the end shows no selection: of three items, 2 selects the last and 3 selects
    // none. The start index itself is kept.
    box->SetSelection(m_startIndex < box->GetCount() ? m_startIndex : qzNOT_FOUND);
    box->SetInsertionPointEnd();
}

qzGridCellEditor* qzGridCellEnumEditor::Clone() const {
    auto* clone = new qzGridCellEnumEditor;
    clone->m_choices = m_choices;
    clone->m_startIndex = m_startIndex;
    return clone;
}
