/*
 * Asks for a text or a password in a modal dialog. The answer lives in m_value, which starts as
 * the default and is brought up to date from the field when OK is accepted. The two functions at
 * the end build a dialog, run it and hand back its value.
 */
#include <qz/dialogs/text_dialog.h>

#include <qz/controls/text_ctrl.h>
#include <qz/controls/text_validator.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/window_utils.h>

#include "dialogs/prompt_layout.h"

namespace {

constexpr qzWindowID kFieldId = 3000;
constexpr qzSize kFieldSize(300, -1);

/// The bits that choose and place the buttons. Each of them means something else to the text
/// control: Help, for one, would make the field a rich edit control.
constexpr long kDialogBits = qzYES | qzNO | qzOK | qzCANCEL | qzNO_DEFAULT | qzFORWARD |
                             qzBACKWARD | qzHELP | qzMORE | qzSETUP | qzCENTRE;

// Cancelling gives an empty string, so the caller cannot tell it from an empty answer.
qzString AskForText(qzTextEntryDialog&& dialog) {
    return dialog.ShowModal() == qzID_OK ? dialog.GetValue() : qzString();
}

} // namespace

QZ_ABSTRACT_CLASS(qzTextEntryDialog, qzDialog)

QZ_EVENT_TABLE(qzTextEntryDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_OK, &qzTextEntryDialog::OnOK))

qzTextEntryDialog::qzTextEntryDialog(qzWindow* parent, const qzString& message,
                                     const qzString& caption, const qzString& value, long style,
                                     const qzPoint& pos)
    : qzDialog(parent, qzID_ANY, caption, pos, qzDefaultSize,
               qzDEFAULT_DIALOG_STYLE | qzDIALOG_MODAL),
      m_value(value), m_dialogStyle(style) {
    const qzBusyCursor busy;
    qzSizer* column = qz::BeginPromptLayout(*this, message);
    // The mask leaves the bits meant for the field: of OK, Cancel and qzTEXT_PASSWORD, just the
    // last gets through.
    m_textctrl = new qzTextCtrl(this, kFieldId, value, qzDefaultPosition, kFieldSize,
                                m_dialogStyle & ~kDialogBits);
    column->Add(m_textctrl, 1, qzSF_EXPAND | qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER,
                qz::kPromptIndent);
    // Needs m_textctrl, so it follows the creation of the field.
    SetTextValidator(qzACCEPT_ANY);
    qz::EndPromptLayout(*this, m_dialogStyle, m_textctrl);
}

void qzTextEntryDialog::SetValue(const qzString& value) {
    // The dialog's copy and the field change together, so the value is right before OK is pressed,
    // too.
    m_value = value;
    m_textctrl->SetValue(value);
}

void qzTextEntryDialog::SetTextValidator(long filterStyle) {
    // The validator keeps a pointer to m_value, so it must not be used after the dialog is gone.
    SetTextValidator(qzTextValidator(filterStyle, &m_value));
}

void qzTextEntryDialog::SetTextValidator(const qzTextValidator& validator) {
    m_textctrl->SetValidator(validator);
}

void qzTextEntryDialog::OnOK(qzCommandEvent&) {
    // If either step fails, the dialog stays open and m_value is not read from the field below.
    if (!Validate() || !TransferDataFromWindow())
        return;

    // The application's own validator knows nothing of m_value.
    m_value = m_textctrl->GetValue();
    EndModal(qzID_OK);
}

qzString qzGetTextFromUser(const qzString& message, const qzString& caption,
                           const qzString& defaultValue, qzWindow* parent, int x, int y, bool) {
    return AskForText({parent, message, caption, defaultValue, qzOK | qzCANCEL, {x, y}});
}

qzString qzGetPasswordFromUser(const qzString& message, const qzString& caption,
                               const qzString& defaultValue, qzWindow* parent) {
    return AskForText({parent, message, caption, defaultValue, qzOK | qzCANCEL | qzTEXT_PASSWORD});
}
