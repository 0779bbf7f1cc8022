/*
 * Prints or previews an HTML file or string in one call, and keeps the printer settings, page
 * settings, headers and footers from one job to the next. A job builds fresh printouts in
 * CreatePrintout from those kept values, fills them with the document and hands them to DoPrint or
 * DoPreview. Headers, footers and margins are copied into a printout when it is created, so they
 * must be set before the job starts. Settings confirmed in a dialog, or used in a successful
 * print, are copied back for the next job.
 */
#include <qz/html/easy_printing.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/html/html_printout.h>
#include <qz/printing/preview_frame.h>
#include <qz/printing/print_dialog.h>
#include <qz/printing/printer.h>

namespace {

using Printout = std::unique_ptr<qzHtmlPrintout>;

constexpr qzPoint kDefaultMargins(25, 25);
constexpr qzPoint kPreviewPosition(100, 100);
constexpr qzSize kPreviewSize(650, 500);

} // namespace

qzHtmlEasyPrinting::qzHtmlEasyPrinting(const qzString& name, qzFrame* parent)
    : m_printData(std::make_unique<qzPrintData>()),
      m_pageSetupData(std::make_unique<qzPageSetupDialogData>()), m_name(name),
      m_parentFrame(parent) {
    m_pageSetupData->EnableMargins();
    m_pageSetupData->SetMarginTopLeft(kDefaultMargins);
    m_pageSetupData->SetMarginBottomRight(kDefaultMargins);
}

qzHtmlEasyPrinting::~qzHtmlEasyPrinting() = default;

void qzHtmlEasyPrinting::SetHeader(const qzString& header, int pages) {
    m_headers.Set(header, pages);
}

void qzHtmlEasyPrinting::SetFooter(const qzString& footer, int pages) {
    m_footers.Set(footer, pages);
}

// The caller owns the result; the callers here put it in a unique_ptr at once. Even and odd texts
// are passed on separately because they may differ.
qzHtmlPrintout* qzHtmlEasyPrinting::CreatePrintout() {
    auto* const printout = new qzHtmlPrintout(m_name);
    printout->SetHeader(m_headers.even, qzHTML_PAGES_EVEN);
    printout->SetHeader(m_headers.odd, qzHTML_PAGES_ODD);
    printout->SetFooter(m_footers.even, qzHTML_PAGES_EVEN);
    printout->SetFooter(m_footers.odd, qzHTML_PAGES_ODD);

    const qzPoint topLeft = m_pageSetupData->GetMarginTopLeft();
    const qzPoint bottomRight = m_pageSetupData->GetMarginBottomRight();
    // SetMargins takes top, bottom, left and right in that order, hence y, y, x, x from the two
    // corner points.
    printout->SetMargins(topLeft.y, bottomRight.y, topLeft.x, bottomRight.x);
    return printout;
}

bool qzHtmlEasyPrinting::PreviewFile(const qzString& fileName) {
    // A preview needs two printouts with the same content: one to draw on the screen, one to print
    // from the preview window.
    Printout shown(CreatePrintout());
    Printout printed(CreatePrintout());
    // Neither printout is released until both have loaded, so a file that fails to open leaves
    // both to be deleted here.
    return shown->SetHtmlFile(fileName) && printed->SetHtmlFile(fileName) &&
           DoPreview(shown.release(), printed.release());
}

bool qzHtmlEasyPrinting::PreviewText(const qzString& html, const qzString& basePath) {
    Printout shown(CreatePrintout());
    Printout printed(CreatePrintout());
    shown->SetHtmlText(html, basePath);
    printed->SetHtmlText(html, basePath);
    return DoPreview(shown.release(), printed.release());
}

bool qzHtmlEasyPrinting::PrintFile(const qzString& fileName) {
    const Printout printout(CreatePrintout());
    // DoPrint merely borrows the printout, which is destroyed when this method returns.
    return printout->SetHtmlFile(fileName) && DoPrint(printout.get());
}

bool qzHtmlEasyPrinting::PrintText(const qzString& html, const qzString& basePath) {
    const Printout printout(CreatePrintout());
    printout->SetHtmlText(html, basePath);
    return DoPrint(printout.get());
}

bool qzHtmlEasyPrinting::DoPreview(qzHtmlPrintout* shown, qzHtmlPrintout* printed) {
    const qzPrintDialogData data(*m_printData);
    auto preview = std::make_unique<qzWindowsPrintPreview>(shown, printed, &data);
    if (!preview->IsOk())
        return false;

    // The frame takes over the preview and outlives this call, so true means that the window was
    // opened, not that anything was printed.
    auto* const frame =
        new qzPreviewFrame(preview.release(), m_parentFrame, m_name + qzTranslate(" Preview"),
                           kPreviewPosition, kPreviewSize);
    frame->Centre(qzBOTH);
    frame->Initialize();
    frame->Show();
    return true;
}

bool qzHtmlEasyPrinting::DoPrint(qzHtmlPrintout* printout) {
    const qzPrintDialogData data(*m_printData);
    qzWindowsPrinter printer(&data);
    // A failed or cancelled job returns before the copy below, so the kept settings stay as they
    // were.
    if (!printer.Print(m_parentFrame, printout))
        return false;
    *m_printData = printer.GetDialogData().GetPrintData();
    return true;
}

void qzHtmlEasyPrinting::PrinterSetup() {
    qzPrintDialogData data(*m_printData);
    data.SetSetupDialog(true);
    qzPrintDialog dialog(m_parentFrame, &data);
    if (dialog.ShowModal() == qzID_OK)
        *m_printData = dialog.GetPrintData();
}

void qzHtmlEasyPrinting::PageSetup() {
    if (!m_printData->Ok()) {
        qzLogError("%s", qzTranslate("There was a problem during page setup: you may need to set a "
                                     "default printer."));
        return;
    }

    // The kept printer settings go in before the dialog opens. On OK the page setup data is copied
    // back first, because the printer settings are then taken from it.
    m_pageSetupData->SetPrintData(*m_printData);
    qzPageSetupDialog dialog(m_parentFrame, m_pageSetupData.get());
    if (dialog.ShowModal() == qzID_OK) {
        *m_pageSetupData = dialog.GetPageSetupData();
        *m_printData = m_pageSetupData->GetPrintData();
    }
}
