#pragma once

#include <qz/core/geometry.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzDC;

/// Something to print or to preview. A printer calls GetPageInfo(), OnPreparePrinting() and
/// OnBeginPrinting(); then, for each copy, OnBeginDocument(), HasPage() and OnPrintPage() for each
/// page, and OnEndDocument(); and last OnEndPrinting(). A preview runs one such round per page.
///
/// GetPageInfo() is asked twice: first before there is a context, for the pages that the print
/// dialog offers and, in a preview, for those that can be turned to before the first page is
/// shown; then again right after OnPreparePrinting(), and that answer holds for the job or the
/// preview. So a printout that counts its pages in OnPreparePrinting() answers the count from
/// then on. A range chosen in the print dialog is kept, within the pages of the second answer.
///
/// Nobody scales the context. In a preview it is smaller than GetPageSizeInPixels(), so draw by
/// the ratio of the two, and by that of the two resolutions.
class QZ_API qzPrintout : public qzObject {
    QZ_CLASS(qzPrintout)

public:
    explicit qzPrintout(const qzString& title = "Printout") : m_title(title) {}

    /// Starts the spooler's document. An override calls this first and gives up if it fails.
    virtual bool OnBeginDocument(int startPage, int endPage);
    virtual void OnEndDocument();
    virtual void OnBeginPrinting() {}
    virtual void OnEndPrinting() {}
    /// The first call that can use the context and the figures: the place to paginate. A preview
    /// calls it once, before it renders its first page.
    virtual void OnPreparePrinting() {}

    /// The first page for which this is false ends the copy. By default there is only page 1.
    virtual bool HasPage(int page);
    /// Draws on GetTargetDC(). False ends the copy and makes the job count as cancelled.
    virtual bool OnPrintPage(int page) = 0;
    /// The pages that the user may choose from, and those chosen at first. A maximum of 0 before
    /// OnPreparePrinting() means that the pages are not counted yet: the print dialog then offers
    /// no range. With a maximum of 0 after it, a printer prints nothing, and a preview shows no
    /// page count. The default answer, 1, 32000, 1 and 1, does not know the count: the printer and
    /// the preview then take the last page for which HasPage() holds, if it is below 32000, as the
    /// maximum and as the last page to print.
    virtual void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo);

    virtual qzString GetTitle() const { return m_title; }
    virtual bool IsPreview() const { return m_isPreview; }
    virtual void SetIsPreview(bool isPreview) { m_isPreview = isPreview; }

    /// Null except while pages are printed or rendered.
    qzDC* GetTargetDC() const { return m_dc; }
    void SetTargetDC(qzDC* dc) { m_dc = dc; }

    /// In the printer's pixels, in a preview too.
    void GetPageSizeInPixels(int* width, int* height) const;
    void SetPageSizeInPixels(int width, int height) { m_pagePixels = qzSize(width, height); }
    void GetPageSizeInMillimetres(int* width, int* height) const;
    void SetPageSizeInMillimetres(int width, int height) { m_pageMM = qzSize(width, height); }

    // In pixels per inch.
    void GetScreenResolution(int* x, int* y) const;
    void SetScreenResolution(int x, int y) { m_screenResolution = qzSize(x, y); }
    void GetPrinterResolution(int* x, int* y) const;
    void SetPrinterResolution(int x, int y) { m_printerResolution = qzSize(x, y); }

private:
    qzString m_title;
    qzDC* m_dc = nullptr;
    qzSize m_pagePixels{0, 0};
    qzSize m_pageMM{0, 0};
    qzSize m_screenResolution{0, 0};
    qzSize m_printerResolution{0, 0};
    bool m_isPreview = false;
};
