#pragma once

#include <qz/controls/control.h>

class QZ_API qzCheckBoxBase : public qzControl {
public:
    /// Sends no event.
    virtual void SetValue(bool value) = 0;
    virtual bool GetValue() const = 0;
    bool IsChecked() const { return GetValue(); }
};

/// A check box with two states; qzALIGN_RIGHT puts the box to the right of the label.
/// A click sends qzEVT_COMMAND_CHECKBOX_CLICKED with the new state.
class QZ_API qzCheckBox : public qzCheckBoxBase {
    QZ_CLASS(qzCheckBox)

public:
    qzCheckBox();
    qzCheckBox(qzWindow* parent, qzWindowID id, const qzString& label,
               const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
               long style = 0, const qzValidator& validator = qzDefaultValidator,
               const qzString& name = qzCheckBoxNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzCheckBoxNameStr);

    void SetValue(bool value) override;
    bool GetValue() const override;
    void Command(qzCommandEvent& event) override;

    bool MSWCommand(QZUINT code, QZWORD id) override;

protected:
    qzSize DoGetBestSize() const override;
    void DoUpdateUIChecked(bool checked) override;
};
