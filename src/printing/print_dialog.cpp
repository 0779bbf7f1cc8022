#include <qz/printing/print_dialog.h>

#include <qz/core/app_base.h>

#include "graphics/native_printer.h"

namespace {

/// Runs PrintDlg or PageSetupDlg on its record.
template <typename Record, typename Function>
bool RunCommonDialog(Function run, Record& record, const qzWindow* owner) {
    if (!owner && qzTheApp)
        owner = qzTheApp->GetTopWindow();
    record.hwndOwner = owner ? owner->GetHWND() : nullptr;
    const bool ok = run(&record);
    record.hwndOwner = nullptr;
    return ok;
}

} // namespace

QZ_DYNAMIC_CLASS(qzPrintDialog, qzDialog)

qzPrintDialog::qzPrintDialog(qzWindow* parent, const qzPrintDialogData* data) {
    Create(parent, data);
}

qzPrintDialog::qzPrintDialog(qzWindow* parent, const qzPrintData* data) {
    if (data)
        m_dialogData = *data;
    Create(parent);
}

qzPrintDialog::~qzPrintDialog() {
    ReplaceDC(nullptr);
}

bool qzPrintDialog::Create(qzWindow* parent, const qzPrintDialogData* data) {
    m_owner = parent;
    ReplaceDC(nullptr);
    if (data)
        m_dialogData = *data;
    m_dialogData.SetOwnerWindow(parent);
    return true;
}

void qzPrintDialog::ReplaceDC(qzDC* dc) {
    if (m_ownsDC)
        delete m_printerDC;
    m_printerDC = dc;
    m_ownsDC = true;
}

int qzPrintDialog::ShowModal() {
    // The context of an earlier choice may have been handed out and deleted since.
    ReplaceDC(nullptr);
    m_dialogData.ConvertToNative();
    PRINTDLGA& record = *m_dialogData.GetNativeData();
    if (!RunCommonDialog(::PrintDlgA, record, m_owner) || !record.hDC)
        return qzID_CANCEL;

    ReplaceDC(new qzPrinterDC(record.hDC));
    m_dialogData.ConvertFromNative();
    return qzID_OK;
}

qzDC* qzPrintDialog::GetPrintDC() {
    if (m_printerDC)
        m_ownsDC = false;
    return m_printerDC;
}

QZ_ABSTRACT_CLASS(qzPageSetupDialog, qzDialog)

qzPageSetupDialog::qzPageSetupDialog(qzWindow* parent, const qzPageSetupDialogData* data) {
    Create(parent, data);
}

bool qzPageSetupDialog::Create(qzWindow* parent, const qzPageSetupDialogData* data) {
    m_owner = parent;
    if (data)
        m_pageSetupData = *data;
    m_pageSetupData.SetOwnerWindow(parent);
    return true;
}

int qzPageSetupDialog::ShowModal() {
    m_pageSetupData.ConvertToNative();
    if (!RunCommonDialog(::PageSetupDlgA, *m_pageSetupData.GetNativeData(), m_owner))
        return qzID_CANCEL;

    m_pageSetupData.ConvertFromNative();
    return qzID_OK;
}
