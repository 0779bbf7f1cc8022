/// \file
/// Asking the user for a text or a password.
#pragma once

#include <qz/windowing/dialog.h>

class qzTextCtrl;
class qzTextValidator;

class QZ_API qzTextEntryDialog : public qzDialog {
    QZ_CLASS(qzTextEntryDialog)
    QZ_HAS_EVENT_TABLE

public:
    /// `style` names the buttons and may add styles of the text control, such as that for a
    /// password or for several lines.
    qzTextEntryDialog(qzWindow* parent, const qzString& message,
                      const qzString& caption = qzGetTextFromUserPromptStr,
                      const qzString& value = {}, long style = qzOK | qzCANCEL | qzCENTRE,
                      const qzPoint& pos = qzDefaultPosition);

    /// What the user last accepted, or else the text that was set.
    const qzString& GetValue() const { return m_value; }
    void SetValue(const qzString& value);

    /// The dialog stays open while the validator refuses the text. One that is passed in needs a
    /// variable of its own.
    void SetTextValidator(long filterStyle);
    void SetTextValidator(const qzTextValidator& validator);

    void OnOK(qzCommandEvent& event);

private:
    qzTextCtrl* m_textctrl = nullptr;
    qzString m_value;
    long m_dialogStyle;
};

/// Empty if the user cancels. The dialog is always centred.
QZ_API qzString qzGetTextFromUser(const qzString& message,
                                  const qzString& caption = qzGetTextFromUserPromptStr,
                                  const qzString& defaultValue = {}, qzWindow* parent = nullptr,
                                  int x = -1, int y = -1, bool centre = true);

/// Empty if the user cancels.
QZ_API qzString qzGetPasswordFromUser(const qzString& message,
                                      const qzString& caption = qzGetTextFromUserPromptStr,
                                      const qzString& defaultValue = {},
                                      qzWindow* parent = nullptr);
