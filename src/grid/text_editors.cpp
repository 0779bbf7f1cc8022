#include <qz/grid/cell_editor.h>

#include <qz/controls/spin_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/text_validator.h>
#include <qz/grid/grid.h>

#include "core/number_text.h"
#include "grid/cell_field.h"
#include "grid/cell_values.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigitKey(int key) {
    return (key >= '0' && key <= '9') || (key >= qzKEY_NUMPAD0 && key <= qzKEY_NUMPAD9);
}

bool IsKeypadSign(int key) {
    return key == qzKEY_ADD || key == qzKEY_SUBTRACT || key == qzKEY_NUMPAD_ADD ||
           key == qzKEY_NUMPAD_SUBTRACT;
}

bool IsKeypadDecimal(int key) {
    return key == qzKEY_DECIMAL || key == qzKEY_NUMPAD_DECIMAL;
}

bool IsKeypadOperator(int key) {
    return IsKeypadSign(key) || key == qzKEY_MULTIPLY || key == qzKEY_DIVIDE ||
           key == qzKEY_NUMPAD_MULTIPLY || key == qzKEY_NUMPAD_DIVIDE;
}

bool StartsInteger(int key) {
    return IsDigitKey(key) || IsKeypadSign(key) || key == '+' || key == '-';
}

void ReadParameterPair(const qzString& params, int& first, int& second) {
    if (params.IsEmpty())
        first = second = -1;
    else if (qz::ReadParameter(params.BeforeFirst(','), first))
        qz::ReadParameter(params.AfterFirst(','), second);
}

/// Moves numbers of one type between a table and an editor's text.
template <typename Number>
struct NumberAccess {
    const char* typeName;
    Number (qzGridTableBase::*get)(int, int);
    void (qzGridTableBase::*set)(int, int, Number);
    bool (*parse)(const qzString&, Number*);

    std::optional<Number> Parse(const qzString& text) const {
        Number value = 0;
        return parse(text, &value) ? std::optional(value) : std::nullopt;
    }

    std::optional<Number> Read(qzGridTableBase& table, int row, int col) const {
        if (!table.CanGetValueAs(row, col, typeName))
            return Parse(table.GetValue(row, col));
        if (table.IsEmptyCell(row, col))
            return std::nullopt;
        return (table.*get)(row, col);
    }

    /// Stores a changed text, unless it is no number or the same one; updates `old`.
    bool Store(qzGridTableBase& table, int row, int col, const qzString& text,
               std::optional<Number>& old) const {
        const bool typed = table.CanSetValueAs(row, col, typeName);
        std::optional<Number> value = Parse(text);
        if (!value && !text.IsEmpty())
            return false;
        if (typed)
            value = value.value_or(0);
        if (value && value == old)
            return false;

        old = value;
        if (typed)
            (table.*set)(row, col, *value);
        else
            table.SetValue(row, col, text);
        return true;
    }
};

constexpr NumberAccess<long> kLong{
    qzGRID_TYPE_LONG, &qzGridTableBase::GetValueAsLong, &qzGridTableBase::SetValueAsLong,
    [](const qzString& text, long* value) { return text.ToLong(value); }};
constexpr NumberAccess<double> kDouble{
    qzGRID_TYPE_DOUBLE, &qzGridTableBase::GetValueAsDouble, &qzGridTableBase::SetValueAsDouble,
    [](const qzString& text, double* value) { return qz::ParseReal(text.View(), value); }};

} // namespace

qzTextCtrl* qzGridCellTextEditor::GetTextCtrl() const {
    return static_cast<qzTextCtrl*>(m_control);
}

void qzGridCellTextEditor::SetParameters(const qzString& params) {
    int length = 0;
    if (params.IsEmpty() || qz::ReadParameter(params, length))
        m_maxLength = std::max(length, 0);
}

void qzGridCellTextEditor::Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) {
    m_control =
        new qz::CellField<qzTextCtrl>(parent, id, qzString(), qzDefaultPosition, qzDefaultSize,
                                      qzTEXT_PROCESS_TAB | qzTEXT_AUTO_SCROLL);
    if (m_maxLength != 0)
        GetTextCtrl()->SetMaxLength(m_maxLength);
    qzGridCellEditor::Create(parent, id, evtHandler);
}

// The control's border goes around the cell, so that the text stays where it was.
void qzGridCellTextEditor::SetSize(const qzRect& rect) {
    constexpr int kBorder = 2;
    qzGridCellEditor::SetSize(qzRect(rect).Inflate(rect.x > kBorder ? kBorder : 1, kBorder));
}

// The control covers the whole cell.
void qzGridCellTextEditor::PaintBackground(const qzRect&, qzGridCellAttr*) {}

void qzGridCellTextEditor::BeginEdit(int row, int col, qzGrid* grid) {
    DoBeginEdit(grid->GetCellValue(row, col));
}

void qzGridCellTextEditor::DoBeginEdit(const qzString& value) {
    m_startValue = value;
    DoReset(value);
    GetTextCtrl()->SetSelection(-1, -1);
    m_control->SetFocus();
}

void qzGridCellTextEditor::DoReset(const qzString& value) {
    GetTextCtrl()->SetValue(value);
    GetTextCtrl()->SetInsertionPointEnd();
    m_loadedText = GetTextCtrl()->GetValue();
}

std::optional<qzString> qzGridCellTextEditor::TakeChangedText() {
    const qzString text = GetTextCtrl()->GetValue();
    if (text == m_loadedText)
        return std::nullopt;
    m_startValue = m_loadedText = text;
    return text;
}

bool qzGridCellTextEditor::EndEdit(int row, int col, qzGrid* grid) {
    const std::optional<qzString> text = TakeChangedText();
    m_startValue.Clear();
    DoReset(m_startValue);
    if (text)
        grid->GetTable()->SetValue(row, col, *text);
    return text.has_value();
}

void qzGridCellTextEditor::Reset() {
    DoReset(m_startValue);
}

bool qzGridCellTextEditor::IsAcceptedKey(qzKeyEvent& event) {
    constexpr int kCharacterEnd = 255;
    const int key = event.GetKeyCode();
    const bool printable = key >= 0 && key < kCharacterEnd && std::isprint(key);
    return qzGridCellEditor::IsAcceptedKey(event) &&
           (printable || IsDigitKey(key) || IsKeypadOperator(key) || IsKeypadDecimal(key));
}

void qzGridCellTextEditor::StartingKey(qzKeyEvent& event) {
    if (!GetTextCtrl()->EmulateKeyPress(event))
        event.Skip();
}

qzGridCellEditor* qzGridCellTextEditor::Clone() const {
    auto* clone = new qzGridCellTextEditor;
    clone->m_maxLength = m_maxLength;
    return clone;
}

void qzGridCellAutoWrapStringEditor::Create(qzWindow* parent, qzWindowID id,
                                            qzEvtHandler* evtHandler) {
    m_control = new qz::CellField<qzTextCtrl>(parent, id, qzString(), qzDefaultPosition,
                                              qzDefaultSize, qzTEXT_MULTILINE | qzTEXT_RICH);
    qzGridCellEditor::Create(parent, id, evtHandler);
}

qzGridCellEditor* qzGridCellAutoWrapStringEditor::Clone() const {
    return new qzGridCellAutoWrapStringEditor;
}

// The control decides, since the parameters may have changed after it was made.
qzSpinCtrl* qzGridCellNumberEditor::GetSpinCtrl() const {
    return qzDynamicCast<qzSpinCtrl>(m_control);
}

void qzGridCellNumberEditor::SetParameters(const qzString& params) {
    ReadParameterPair(params, m_min, m_max);
}

void qzGridCellNumberEditor::Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) {
    if (m_min == m_max) {
        qzGridCellTextEditor::Create(parent, id, evtHandler);
        m_control->SetValidator(qzTextValidator(qzACCEPT_NUMERIC));
        return;
    }
    m_control = new qz::CellField<qzSpinCtrl>(parent, qzID_ANY, qzString(), qzDefaultPosition,
                                              qzDefaultSize, qzSPIN_ARROW_KEYS, m_min, m_max, 0,
                                              "qzSpinCtrl");
    qzGridCellEditor::Create(parent, id, evtHandler);
}

void qzGridCellNumberEditor::BeginEdit(int row, int col, qzGrid* grid) {
    m_oldValue = kLong.Read(*grid->GetTable(), row, col);
    const qzString text =
        m_oldValue ? qzString::Format("%ld", *m_oldValue) : grid->GetCellValue(row, col);
    if (!GetSpinCtrl()) {
        DoBeginEdit(text);
        return;
    }
    m_spinStartText = text;
    Reset();
    m_control->SetFocus();
}

void qzGridCellNumberEditor::Reset() {
    qzSpinCtrl* spin = GetSpinCtrl();
    if (!spin) {
        qzGridCellTextEditor::Reset();
        return;
    }
    // The number would be forced into the range; the text shows what the cell really holds.
    spin->SetValue(static_cast<int>(m_oldValue.value_or(0)));
    spin->SetValue(m_spinStartText);
    m_loadedSpinValue = spin->GetValue();
}

std::optional<qzString> qzGridCellNumberEditor::TakeChangedSpinText() {
    const int value = GetSpinCtrl()->GetValue();
    if (value == m_loadedSpinValue || value < std::min(m_min, m_max) ||
        value > std::max(m_min, m_max))
        return std::nullopt;
    m_loadedSpinValue = value;
    m_spinStartText = qzString::Format("%d", value);
    return m_spinStartText;
}

bool qzGridCellNumberEditor::EndEdit(int row, int col, qzGrid* grid) {
    const auto text = GetSpinCtrl() ? TakeChangedSpinText() : TakeChangedText();
    return text && kLong.Store(*grid->GetTable(), row, col, *text, m_oldValue);
}

bool qzGridCellNumberEditor::IsAcceptedKey(qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    return qzGridCellEditor::IsAcceptedKey(event) &&
           (IsDigitKey(key) || IsKeypadSign(key) || key == qzKEY_UP || key == qzKEY_DOWN);
}

void qzGridCellNumberEditor::StartingKey(qzKeyEvent& event) {
    if (!GetSpinCtrl() && StartsInteger(event.GetKeyCode()))
        qzGridCellTextEditor::StartingKey(event);
    else
        event.Skip();
}

qzGridCellEditor* qzGridCellNumberEditor::Clone() const {
    return new qzGridCellNumberEditor(m_min, m_max);
}

void qzGridCellFloatEditor::SetParameters(const qzString& params) {
    ReadParameterPair(params, m_width, m_precision);
}

void qzGridCellFloatEditor::Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) {
    qzGridCellTextEditor::Create(parent, id, evtHandler);
    m_control->SetValidator(qzTextValidator(qzACCEPT_NUMERIC));
}

// Without a width the editor shows the value whole, as the shortest text that reads back as it: the
// text is what the user edits and what is stored.
qzString qzGridCellFloatEditor::GetString() const {
    if (m_width < 0)
        return qz::RealText(m_oldValue.value_or(0));
    const qzString format = qz::MakeFloatFormat(m_width, m_width < 0 ? -1 : m_precision);
    return qzString::Format(format.c_str(), m_oldValue.value_or(0));
}

void qzGridCellFloatEditor::BeginEdit(int row, int col, qzGrid* grid) {
    m_oldValue = kDouble.Read(*grid->GetTable(), row, col);
    DoBeginEdit(m_oldValue ? GetString() : grid->GetCellValue(row, col));
}

bool qzGridCellFloatEditor::EndEdit(int row, int col, qzGrid* grid) {
    const std::optional<qzString> text = TakeChangedText();
    return text && kDouble.Store(*grid->GetTable(), row, col, *text, m_oldValue);
}

bool qzGridCellFloatEditor::IsAcceptedKey(qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    return qzGridCellEditor::IsAcceptedKey(event) &&
           (IsDigitKey(key) || IsKeypadSign(key) || IsKeypadDecimal(key) || key == 'e' ||
            key == 'E');
}

void qzGridCellFloatEditor::StartingKey(qzKeyEvent& event) {
    if (StartsInteger(event.GetKeyCode()) || event.GetKeyCode() == '.')
        qzGridCellTextEditor::StartingKey(event);
    else
        event.Skip();
}

qzGridCellEditor* qzGridCellFloatEditor::Clone() const {
    return new qzGridCellFloatEditor(m_width, m_precision);
}
