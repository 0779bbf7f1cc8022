/// \file
/// Running a print job.
#pragma once

#include <qz/dialogs/print_data.h>
#include <qz/printing/printout.h>
#include <qz/windowing/dialog.h>

enum qzPrintResult { qzPRINT_OK, qzPRINT_CANCELLED, qzPRINT_FAILED };

/// All printers share the state of the job, so only one can print at a time.
class QZ_API qzPrinterBase : public qzObject {
    QZ_CLASS(qzPrinterBase)

public:
    /// Copies `data`, and resets the shared state.
    explicit qzPrinterBase(const qzPrintDialogData* data = nullptr);

    /// The hidden window that offers to cancel the job. The caller shows and deletes it.
    virtual qzWindow* CreateAbortWindow(qzWindow* parent, qzPrintout* printout);
    /// Shows a message box. The library's own printer never does.
    virtual void ReportError(qzWindow* parent, qzPrintout* printout, const qzString& message);

    /// Shows the printer set-up dialog; true, with the choices kept, if it ends with OK.
    virtual bool Setup(qzWindow* parent) = 0;
    /// Prints the whole job, after the print dialog if `prompt` is set. On false, GetLastError()
    /// tells a cancel from a failure. The printout stays the caller's.
    virtual bool Print(qzWindow* parent, qzPrintout* printout, bool prompt = true) = 0;
    /// Shows the print dialog. The caller owns the context; null after a cancel.
    virtual qzDC* PrintDialog(qzWindow* parent) = 0;

    /// After a dialog, what the user chose.
    qzPrintDialogData& GetDialogData() { return m_dialogData; }
    const qzPrintDialogData& GetDialogData() const { return m_dialogData; }

    static qzPrintResult GetLastError() { return sm_lastError; }

    /// The abort window while it is shown.
    static qzWindow* sm_abortWindow;
    /// Set this to cancel the job under way.
    static bool sm_abortIt;
    /// How the last job or print dialog ended.
    static qzPrintResult sm_lastError;

protected:
    qzPrintDialogData m_dialogData;
    /// For derived printers; the library's own leaves it null.
    qzPrintout* m_currentPrintout = nullptr;
};

/// The modeless dialog whose Cancel button stops the job under way.
class QZ_API qzPrintAbortDialog : public qzDialog {
    QZ_HAS_EVENT_TABLE

public:
    using qzDialog::qzDialog;
    ~qzPrintAbortDialog() override;

    void OnCancel(qzCommandEvent& event);
};

/// Spools each copy as a document of its own.
class QZ_API qzWindowsPrinter : public qzPrinterBase {
    QZ_CLASS(qzWindowsPrinter)

public:
    explicit qzWindowsPrinter(const qzPrintDialogData* data = nullptr) : qzPrinterBase(data) {}

    bool Setup(qzWindow* parent) override;
    bool Print(qzWindow* parent, qzPrintout* printout, bool prompt = true) override;
    qzDC* PrintDialog(qzWindow* parent) override;

private:
    /// What a printout answers to GetPageInfo().
    struct PageInfo {
        int minPage = 0;
        int maxPage = 0;
        int from = 0;
        int to = 0;
    };
    /// Where the pages to print came from.
    enum class RangeChoice { Printout, AllPages, User };

    static PageInfo AskPageInfo(qzPrintout& printout);
    bool SettlePageRange(PageInfo pages);
    /// Takes the printout's answer once it has paginated. False if it has no pages. `callers`
    /// holds the range that the data had before the job.
    bool Repaginate(qzPrintout& printout, const PageInfo& offered, RangeChoice choice,
                    const PageInfo& callers);
    qzDC* ObtainDC(qzWindow* parent, bool prompt);
    void RunJob(qzWindow* parent, qzPrintout& printout, qzDC& dc);
    void PrintCopies(qzPrintout& printout, qzDC& dc);
    void PrintPages(qzPrintout& printout, qzDC& dc);
};
