/// \file
/// Asking the user for a whole number.
#pragma once

#include <qz/windowing/dialog.h>

class qzSpinCtrl;

class QZ_API qzNumberEntryDialog : public qzDialog {
    QZ_HAS_EVENT_TABLE

public:
    /// The prompt stands to the left of the field and may be empty.
    qzNumberEntryDialog(qzWindow* parent, const qzString& message, const qzString& prompt,
                        const qzString& caption, long value, long min, long max,
                        const qzPoint& pos = qzDefaultPosition);

    /// -1 after Cancel, and also after OK with a number outside the limits or a text that is not
    /// wholly a decimal number.
    long GetValue() const { return m_value; }

    void OnOK(qzCommandEvent& event);
    void OnCancel(qzCommandEvent& event);

private:
    qzSizer* CreateInputRow(const qzString& prompt);

    qzSpinCtrl* m_spinctrl = nullptr;
    long m_value;
    long m_min;
    long m_max;
};

/// -1 if the user cancels or enters a number outside the limits.
QZ_API long qzGetNumberFromUser(const qzString& message, const qzString& prompt,
                                const qzString& caption, long value = 0, long min = 0,
                                long max = 100, qzWindow* parent = nullptr,
                                const qzPoint& pos = qzDefaultPosition);
