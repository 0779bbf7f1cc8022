#include <qz/printing/printer.h>

#include <qz/controls/button.h>
#include <qz/controls/static_text.h>
#include <qz/core/translate.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/sizer.h>

namespace {

constexpr int kAbortDialogBorder = 10;

} // namespace

qzWindow* qzPrinterBase::sm_abortWindow = nullptr;
bool qzPrinterBase::sm_abortIt = false;
qzPrintResult qzPrinterBase::sm_lastError = qzPRINT_OK;

QZ_ABSTRACT_CLASS(qzPrinterBase, qzObject)

qzPrinterBase::qzPrinterBase(const qzPrintDialogData* data) {
    if (data)
        m_dialogData = *data;
    sm_abortWindow = nullptr;
    sm_abortIt = false;
    sm_lastError = qzPRINT_OK;
}

qzWindow* qzPrinterBase::CreateAbortWindow(qzWindow* parent, qzPrintout* printout) {
    auto* dialog = new qzPrintAbortDialog(parent, qzID_ANY, qzTranslate("Printing "));
    const qzString text = qzTranslate("Please wait while printing\n") +
                          (printout ? printout->GetTitle() : qzString());

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(new qzStaticText(dialog, qzID_ANY, text), 0, qzSF_ALL_BORDERS, kAbortDialogBorder);
    column->Add(new qzButton(dialog, qzID_CANCEL, "Cancel"), 0, qzSF_ALL_BORDERS | qzSF_CENTRE,
                kAbortDialogBorder);
    dialog->SetSizerAndFit(column);
    return dialog;
}

void qzPrinterBase::ReportError(qzWindow* parent, qzPrintout*, const qzString& message) {
    qzMessageBox(message, qzTranslate("Printing Error"), qzOK, parent);
}

QZ_EVENT_TABLE(qzPrintAbortDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzPrintAbortDialog::OnCancel))

qzPrintAbortDialog::~qzPrintAbortDialog() {
    // The parent may take the dialog with it in the middle of a job.
    if (qzPrinterBase::sm_abortWindow == this)
        qzPrinterBase::sm_abortWindow = nullptr;
}

void qzPrintAbortDialog::OnCancel(qzCommandEvent&) {
    qzPrinterBase::sm_abortIt = true;
    if (qzWindow* window = qzPrinterBase::sm_abortWindow) {
        window->Hide();
        window->Close(true);
    }
    qzPrinterBase::sm_abortWindow = nullptr;
}
