#include <qz/controls/generic_validator.h>

#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/check_list_box.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/gauge.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_button.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>

#include "core/number_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

QZ_ABSTRACT_CLASS(qzGenericValidator, qzValidator)

// There is one function for each type of variable, which moves it either way. They test with
// dynamic_cast, by which a combo box is also a choice and a spin control also a spin button.

namespace {

enum class Way { ToWindow, FromWindow };

/// Moves a variable through a control's getter or setter. False if it is not a `Control`.
template <typename Control, typename Value, typename Getter, typename Setter>
bool Move(qzWindow* window, Value& variable, Way way, Getter get, Setter set) {
    auto* control = dynamic_cast<Control*>(window);
    if (!control)
        return false;
    if (way == Way::ToWindow)
        (control->*set)(variable);
    else
        variable = (control->*get)();
    return true;
}

template <typename Control, typename Value>
bool MoveValue(qzWindow* window, Value& variable, Way way) {
    return Move<Control>(window, variable, way, &Control::GetValue, &Control::SetValue);
}

template <typename Control>
bool MoveSelection(qzWindow* window, int& variable, Way way) {
    return Move<Control>(window, variable, way, &Control::GetSelection, &Control::SetSelection);
}

template <typename Control>
bool MoveLabel(qzWindow* window, qzString& variable, Way way) {
    return Move<Control>(window, variable, way, &Control::GetLabel, &Control::SetLabel);
}

bool Transfer(qzWindow* window, bool& variable, Way way) {
    return MoveValue<qzCheckBox>(window, variable, way) ||
           MoveValue<qzRadioButton>(window, variable, way);
}

// The number that begins the text, after blanks, as `atol` reads it ("-17 kg" is -17). A text
// that begins with no number, or with one beyond the variable's range, leaves the variable as it
// was and fails the transfer, rather than giving the program 0 or a number cut to fit.
bool MoveNumberAsText(qzWindow* window, int& variable, Way way) {
    qzString text = qz::IntegerText(variable);
    if (!MoveValue<qzTextCtrl>(window, text, way))
        return false;
    if (way == Way::ToWindow)
        return true;
    const char* const start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    variable = static_cast<int>(number);
    return true;
}

bool Transfer(qzWindow* window, int& variable, Way way) {
    return MoveValue<qzGauge>(window, variable, way) ||
           MoveValue<qzSpinButton>(window, variable, way) ||
           MoveValue<qzSlider>(window, variable, way) ||
           MoveSelection<qzRadioBox>(window, variable, way) ||
           MoveSelection<qzChoice>(window, variable, way) ||
           Move<qzScrollBar>(window, variable, way, &qzScrollBar::GetThumbPosition,
                             &qzScrollBar::SetThumbPosition) ||
           MoveNumberAsText(window, variable, way);
}

bool Transfer(qzWindow* window, qzString& variable, Way way) {
    if (auto* combo = dynamic_cast<qzComboBox*>(window)) {
        if (way == Way::FromWindow)
            variable = combo->GetValue();
        else if (!combo->SetStringSelection(variable))
            combo->SetValue(variable);
        return true;
    }
    return MoveLabel<qzButton>(window, variable, way) ||
           MoveLabel<qzStaticText>(window, variable, way) ||
           MoveValue<qzTextCtrl>(window, variable, way) ||
           Move<qzChoice>(window, variable, way, &qzChoice::GetStringSelection,
                          &qzChoice::SetStringSelection);
}

/// Moves the indexes of the items that are marked: checked, or selected.
template <typename List, typename IsMarked, typename Mark>
bool MoveMarks(qzWindow* window, qzArrayInt& indexes, Way way, IsMarked isMarked, Mark mark) {
    auto* list = dynamic_cast<List*>(window);
    if (!list)
        return false;

    if (way == Way::FromWindow) {
        indexes.Empty();
        for (int n = 0; n < list->GetCount(); ++n)
            if ((list->*isMarked)(n))
                indexes.Add(n);
        return true;
    }
    for (int n = 0; n < list->GetCount(); ++n)
        (list->*mark)(n, false);
    for (const int n : indexes)
        (list->*mark)(n, true);
    return true;
}

bool Transfer(qzWindow* window, qzArrayInt& variable, Way way) {
    return MoveMarks<qzCheckListBox>(window, variable, way, &qzCheckListBox::IsChecked,
                                     &qzCheckListBox::Check) ||
           MoveMarks<qzListBox>(window, variable, way, &qzListBox::IsSelected,
                                &qzListBox::SetSelection);
}

/// Transfers whichever of the variables is not null.
template <typename... Values>
bool TransferAny(qzWindow* window, Way way, Values*... variables) {
    return ((variables && Transfer(window, *variables, way)) || ...);
}

} // namespace

qzGenericValidator::qzGenericValidator(bool* variable) {
    Initialize();
    m_bool = variable;
}

qzGenericValidator::qzGenericValidator(int* variable) {
    Initialize();
    m_int = variable;
}

qzGenericValidator::qzGenericValidator(qzString* variable) {
    Initialize();
    m_string = variable;
}

qzGenericValidator::qzGenericValidator(qzArrayInt* variable) {
    Initialize();
    m_array = variable;
}

qzGenericValidator::qzGenericValidator(const qzGenericValidator& other) : qzValidator() {
    Copy(other);
}

void qzGenericValidator::Initialize() {
    m_bool = nullptr;
    m_int = nullptr;
    m_string = nullptr;
    m_array = nullptr;
}

bool qzGenericValidator::Copy(const qzGenericValidator& other) {
    m_validatorWindow = other.m_validatorWindow;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_string = other.m_string;
    m_array = other.m_array;
    return true;
}

qzObject* qzGenericValidator::Clone() const {
    return new qzGenericValidator(*this);
}

bool qzGenericValidator::Validate(qzWindow*) {
    return true;
}

bool qzGenericValidator::TransferToWindow() {
    return TransferAny(GetWindow(), Way::ToWindow, m_bool, m_int, m_string, m_array);
}

bool qzGenericValidator::TransferFromWindow() {
    return TransferAny(GetWindow(), Way::FromWindow, m_bool, m_int, m_string, m_array);
}
