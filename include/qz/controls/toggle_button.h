#pragma once

#include <qz/controls/button.h>

extern QZ_API const qzEventType qzEVT_COMMAND_TOGGLEBUTTON_CLICKED;

/// A button that stays pressed until it is clicked again. It takes the qzBUTTON_ALIGN_ styles.
/// A click sends qzEVT_COMMAND_TOGGLEBUTTON_CLICKED with the new state.
class QZ_API qzToggleButton : public qzControl {
    QZ_CLASS(qzToggleButton)

public:
    qzToggleButton();
    qzToggleButton(qzWindow* parent, qzWindowID id, const qzString& label,
                   const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                   long style = 0, const qzValidator& validator = qzDefaultValidator,
                   const qzString& name = qzCheckBoxNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzCheckBoxNameStr);

    /// Sends no event.
    virtual void SetValue(bool value);
    virtual bool GetValue() const;
    void Command(qzCommandEvent& event) override;

    bool MSWCommand(QZUINT code, QZWORD id) override;

protected:
    qzSize DoGetBestSize() const override;
};
