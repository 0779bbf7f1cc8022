/// \file
/// Pages rendered for the screen. qzPreviewFrame shows them.
#pragma once

#include <qz/dialogs/print_data.h>
#include <qz/printing/printout.h>

#include <memory>

class qzFrame;

class QZ_API qzPrintPreviewBase : public qzObject {
    QZ_CLASS(qzPrintPreviewBase)

public:
    /// Takes ownership of both printouts and copies the data. The first printout is required;
    /// without the second one the preview cannot print.
    explicit qzPrintPreviewBase(qzPrintout* printout, qzPrintout* printoutForPrinting = nullptr,
                                const qzPrintDialogData* data = nullptr);
    qzPrintPreviewBase(qzPrintout* printout, qzPrintout* printoutForPrinting,
                       const qzPrintData* data);
    ~qzPrintPreviewBase() override;

    /// Does not check the page against the range. Before the preview has a canvas (the preview
    /// frame gives it one) it only chooses the page to render first, and is true. False if the
    /// page could not be rendered.
    virtual bool SetCurrentPage(int page);
    virtual qzFrame* GetFrame() const { return m_frame; }
    virtual qzWindow* GetCanvas() const { return m_canvas; }

    /// Draws the current page, rendering it only if the page or the zoom has changed.
    virtual bool PaintPage(qzWindow* canvas, qzDC& dc);
    virtual bool DrawBlankPage(qzWindow* canvas, qzDC& dc);
    /// Has the printout draw the page, and shows its number in the frame's status bar. Needs a
    /// canvas; other failures are shown in a message box.
    virtual bool RenderPage(int page);
    virtual void SetZoom(int percent);

    /// Prints the second printout, after the print dialog if `interactive` is set.
    virtual bool Print(bool interactive) = 0;
    /// Measures the printer's page and sets the scale at which it is shown.
    virtual void DetermineScaling() = 0;

    /// False if there is no usable printer. The preview then shows a page of a made-up size.
    bool IsOk() const { return m_isOk; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetZoom() const { return m_zoom; }
    /// What the printout answers to GetPageInfo(): its first answer until a page has been rendered
    /// (at the latest when the canvas is first painted), and from then on its answer after
    /// OnPreparePrinting(). So a printout that counts its pages there has a maximum of 0 until the
    /// preview frame has been shown and painted.
    int GetMinPage() const { return m_minPage; }
    int GetMaxPage() const { return m_maxPage; }
    qzPrintout* GetPrintout() const { return m_printout.get(); }
    qzPrintout* GetPrintoutForPrinting() const { return m_printoutForPrinting.get(); }
    qzPrintDialogData& GetDialogData() { return m_dialogData; }

    /// The size of the page on the screen at the present zoom.
    qzSize GetScaledPageSize() const;
    /// The same with the margins around it.
    qzSize GetScaledAreaSize() const;

    void SetCanvas(qzWindow* canvas);
    void SetFrame(qzFrame* frame) { m_frame = frame; }

protected:
    qzPrintDialogData m_dialogData;
    qzWindow* m_canvas = nullptr;
    qzFrame* m_frame = nullptr;
    std::unique_ptr<qzBitmap> m_pageBitmap;
    std::unique_ptr<qzPrintout> m_printout;
    /// Shared with a job under way, during which the user can close the preview.
    std::shared_ptr<qzPrintout> m_printoutForPrinting;
    int m_currentPage = 1;
    int m_zoom = 70;
    /// Screen pixels per printer pixel at a zoom of 100.
    float m_previewScale = 1;
    int m_topMargin = 40;
    int m_leftMargin = 40;
    /// In printer pixels.
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_minPage = 0;
    int m_maxPage = 0;
    bool m_isOk = true;
    bool m_printingPrepared = false;

private:
    void Init();
    void AskPageRange();
    bool DrawPrintout(int page);
    void ShowPageNumber(int page);
    void FitCanvas();
};

class QZ_API qzWindowsPrintPreview : public qzPrintPreviewBase {
    QZ_CLASS(qzWindowsPrintPreview)

public:
    explicit qzWindowsPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting = nullptr,
                                   const qzPrintDialogData* data = nullptr);
    qzWindowsPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting,
                          const qzPrintData* data);

    /// What the user chooses in the print dialog is not kept.
    bool Print(bool interactive) override;
    void DetermineScaling() override;
};
