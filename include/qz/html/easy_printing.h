/// \file
/// Prints and previews HTML with one call.
#pragma once

#include <qz/core/object.h>
#include <qz/html/page_texts.h>

#include <memory>

class qzFrame;
class qzHtmlPrintout;
class qzPageSetupDialogData;
class qzPrintData;

/// Keeps the printer settings, paper, margins, headers and footers from one job to the next.
class QZ_API qzHtmlEasyPrinting : public qzObject {
public:
    /// `name` is the title of the jobs; `parent`, if given, owns the dialogs and previews.
    explicit qzHtmlEasyPrinting(const qzString& name = "Printing", qzFrame* parent = nullptr);
    ~qzHtmlEasyPrinting() override;

    /// Both return while the preview is open. A file that cannot be read is logged.
    bool PreviewFile(const qzString& fileName);
    /// Relative locations in the text start from the directory `basePath`.
    bool PreviewText(const qzString& html, const qzString& basePath = qzString());

    /// Both show the print dialog first, and return false if it is cancelled.
    bool PrintFile(const qzString& fileName);
    bool PrintText(const qzString& html, const qzString& basePath = qzString());

    void PrinterSetup();
    void PageSetup();

    /// See qzHtmlPageTexts.
    void SetHeader(const qzString& header, int pages = qzHTML_PAGES_ALL);
    void SetFooter(const qzString& footer, int pages = qzHTML_PAGES_ALL);

    qzPrintData* GetPrintData() const { return m_printData.get(); }
    qzPageSetupDialogData* GetPageSetupData() const { return m_pageSetupData.get(); }

protected:
    /// The caller owns the printout.
    virtual qzHtmlPrintout* CreatePrintout();
    /// Takes over both printouts.
    virtual bool DoPreview(qzHtmlPrintout* shown, qzHtmlPrintout* printed);
    virtual bool DoPrint(qzHtmlPrintout* printout);

private:
    std::unique_ptr<qzPrintData> m_printData;
    std::unique_ptr<qzPageSetupDialogData> m_pageSetupData;
    qzString m_name;
    qzHtmlPageTexts m_headers;
    qzHtmlPageTexts m_footers;
    qzFrame* m_parentFrame;
};
