#include <qz/dialogs/number_dialog.h>

#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_text.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/window_utils.h>

#include "dialogs/prompt_layout.h"

namespace {

constexpr long kNoNumber = -1;
constexpr qzSize kFieldSize(140, -1);
constexpr int kSideBorders = qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER;

} // namespace

QZ_EVENT_TABLE(qzNumberEntryDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_OK, &qzNumberEntryDialog::OnOK),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzNumberEntryDialog::OnCancel))

qzNumberEntryDialog::qzNumberEntryDialog(qzWindow* parent, const qzString& message,
                                         const qzString& prompt, const qzString& caption,
                                         long value, long min, long max, const qzPoint& pos)
    : qzDialog(parent, qzID_ANY, caption, pos, qzDefaultSize,
               qzDEFAULT_DIALOG_STYLE | qzDIALOG_MODAL),
      m_value(value), m_min(min), m_max(max) {
    const qzBusyCursor busy;
    qzSizer* column = qz::BeginPromptLayout(*this, message);
    column->Add(CreateInputRow(prompt), 1, qzSF_EXPAND | kSideBorders,
                qz::kPromptIndent - qz::kPromptMargin);
    qz::EndPromptLayout(*this, qzOK | qzCANCEL, m_spinctrl);
}

qzSizer* qzNumberEntryDialog::CreateInputRow(const qzString& prompt) {
    auto* row = new qzBoxSizer(qzHORIZONTAL);
    if (!prompt.IsEmpty())
        row->Add(new qzStaticText(this, qzID_ANY, prompt), 0, qzSF_CENTRE | qzSF_LEFT_BORDER,
                 qz::kPromptMargin);

    m_spinctrl = new qzSpinCtrl(this, qzID_ANY, qzString::Format("%ld", m_value), qzDefaultPosition,
                                kFieldSize, qzSPIN_ARROW_KEYS, m_min, m_max, m_value, "qzSpinCtrl");
    row->Add(m_spinctrl, 1, qzSF_CENTRE | kSideBorders, qz::kPromptMargin);
    return row;
}

void qzNumberEntryDialog::OnOK(qzCommandEvent&) {
    // The field is read whole: the spin control would take "1e3" for 1.
    long entered = 0;
    const qzString text = qzGetWindowText(m_spinctrl->GetBuddyHWND()).Strip(qzString::both);
    const bool isNumber = text.ToLong(&entered);
    m_value = isNumber && entered >= m_min && entered <= m_max ? entered : kNoNumber;
    EndModal(qzID_OK);
}

void qzNumberEntryDialog::OnCancel(qzCommandEvent&) {
    m_value = kNoNumber;
    EndModal(qzID_CANCEL);
}

long qzGetNumberFromUser(const qzString& message, const qzString& prompt, const qzString& caption,
                         long value, long min, long max, qzWindow* parent, const qzPoint& pos) {
    qzNumberEntryDialog dialog(parent, message, prompt, caption, value, min, max, pos);
    dialog.ShowModal();
    return dialog.GetValue();
}
