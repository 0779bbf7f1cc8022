#pragma once

#include <qz/controls/control.h>

/// The button starts a new group, and is checked at first.
constexpr long qzRADIO_BUTTON_GROUP = 0x0004;
/// Windows does not check and uncheck the button by itself.
constexpr long qzRADIO_BUTTON_SINGLE = 0x0008;

/// One of a group of consecutive siblings. A click sends qzEVT_COMMAND_RADIOBUTTON_SELECTED, whose
/// int is the state that Windows reports at the click: 1 for an automatic button, which Windows
/// has checked by then, and for a single button that was checked already; 0 for a single button
/// that the click has just checked.
class QZ_API qzRadioButton : public qzControl {
    QZ_CLASS(qzRadioButton)

public:
    qzRadioButton();
    qzRadioButton(qzWindow* parent, qzWindowID id, const qzString& label,
                  const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                  long style = 0, const qzValidator& validator = qzDefaultValidator,
                  const qzString& name = qzRadioButtonNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzRadioButtonNameStr);

    /// Checking a button unchecks the others of its group. Sends no event.
    virtual void SetValue(bool value);
    virtual bool GetValue() const;
    void SetFocus() override;
    void Command(qzCommandEvent& event) override;

    void AdoptAttributesFromHWND() override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    qzSize DoGetBestSize() const override;
    void DoUpdateUIChecked(bool checked) override;

private:
    void Init();
    void UncheckRestOfGroup();

    /// A native radio button reports a click when it merely gets the focus.
    bool m_isGettingFocus;
};
