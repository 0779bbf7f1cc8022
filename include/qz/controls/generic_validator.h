#pragma once

#include <qz/core/array.h>
#include <qz/windowing/validator.h>

/// Moves a variable to and from a standard control, and checks nothing. The variable has to
/// outlive the control. A transfer fails if the two do not go together.
class QZ_API qzGenericValidator : public qzValidator {
    QZ_CLASS(qzGenericValidator)

public:
    /// For check boxes and radio buttons.
    explicit qzGenericValidator(bool* variable);
    /// For gauges, scroll bars, sliders, spin buttons, spin controls and text controls, and for the
    /// selection of radio boxes, choices and combo boxes.
    explicit qzGenericValidator(int* variable);
    /// For text controls, choices and combo boxes, and for the label of buttons and static texts.
    explicit qzGenericValidator(qzString* variable);
    /// For the selected items of list boxes and the checked items of check list boxes.
    explicit qzGenericValidator(qzArrayInt* variable);
    qzGenericValidator(const qzGenericValidator& other);

    bool Copy(const qzGenericValidator& other);
    qzObject* Clone() const override;
    bool Validate(qzWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

protected:
    /// Forgets the variable.
    void Initialize();

    bool* m_bool;
    int* m_int;
    qzString* m_string;
    qzArrayInt* m_array;
};
