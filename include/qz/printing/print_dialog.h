/// \file
/// The print and page-setup dialogs of Windows. Neither object has a window of its own. Without a
/// parent they belong to the application's top window.
#pragma once

#include <qz/dialogs/print_data.h>
#include <qz/windowing/dialog.h>

class QZ_API qzPrintDialog : public qzDialog {
    QZ_CLASS(qzPrintDialog)

public:
    qzPrintDialog() = default;
    /// The data are copied.
    explicit qzPrintDialog(qzWindow* parent, const qzPrintDialogData* data = nullptr);
    qzPrintDialog(qzWindow* parent, const qzPrintData* data);
    ~qzPrintDialog() override;

    bool Create(qzWindow* parent, const qzPrintDialogData* data = nullptr);

    /// qzID_OK, or qzID_CANCEL with the data unchanged, which also stands for a failure.
    int ShowModal() override;

    /// The chosen printer after qzID_OK, and else null. Once asked for, it is the caller's.
    virtual qzDC* GetPrintDC();

    qzPrintDialogData& GetDialogData() { return m_dialogData; }
    qzPrintData& GetPrintData() { return m_dialogData.GetPrintData(); }

private:
    void ReplaceDC(qzDC* dc);

    qzPrintDialogData m_dialogData;
    qzDC* m_printerDC = nullptr;
    bool m_ownsDC = true;
    qzWindow* m_owner = nullptr;
};

class QZ_API qzPageSetupDialog : public qzDialog {
    QZ_CLASS(qzPageSetupDialog)

public:
    qzPageSetupDialog() = default;
    /// The data are copied.
    explicit qzPageSetupDialog(qzWindow* parent, const qzPageSetupDialogData* data = nullptr);

    bool Create(qzWindow* parent, const qzPageSetupDialogData* data = nullptr);

    /// qzID_OK, or qzID_CANCEL with the data unchanged, which also stands for a failure.
    int ShowModal() override;

    qzPageSetupDialogData& GetPageSetupData() { return m_pageSetupData; }

private:
    qzPageSetupDialogData m_pageSetupData;
    qzWindow* m_owner = nullptr;
};
