#include <qz/printing/preview.h>

#include <qz/core/translate.h>
#include <qz/graphics/memory_dc.h>
#include <qz/printing/preview_frame.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/window_utils.h>

#include "core/scoped_value.h"
#include "graphics/gdi_support.h"
#include "printing/page_info.h"
#include "windowing/object_watch.h"

#include <algorithm>

namespace {

constexpr int kShadowWidth = 4;

bool ReportFailure(const char* message) {
    // The canvas is painted, and fails again, while the box is open.
    static bool isShowing = false;
    if (!isShowing) {
        const qz::ScopedValue showing(isShowing, true);
        qzMessageBox(message, qzTranslate("Print Preview Failure"), qzOK);
    }
    return false;
}

int GetClientWidth(const qzWindow* canvas) {
    return canvas ? canvas->GetClientSize().width : 0;
}

void DrawRectangle(qzDC& dc, float x, float y, float width, float height) {
    dc.DrawRectangle(qz::Truncate(x), qz::Truncate(y), qz::Truncate(width), qz::Truncate(height));
}

} // namespace

QZ_ABSTRACT_CLASS(qzPrintPreviewBase, qzObject)

qzPrintPreviewBase::qzPrintPreviewBase(qzPrintout* printout, qzPrintout* printoutForPrinting,
                                       const qzPrintDialogData* data)
    : m_printout(printout), m_printoutForPrinting(printoutForPrinting) {
    if (data)
        m_dialogData = *data;
    Init();
}

qzPrintPreviewBase::qzPrintPreviewBase(qzPrintout* printout, qzPrintout* printoutForPrinting,
                                       const qzPrintData* data)
    : qzPrintPreviewBase(printout, printoutForPrinting) {
    if (data)
        m_dialogData = *data;
}

qzPrintPreviewBase::~qzPrintPreviewBase() {
    qz::ObjectWatch<qzPrintPreviewBase>::Forget(this);
    m_printout.reset();
}

void qzPrintPreviewBase::Init() {
    m_printout->SetIsPreview(true);
    AskPageRange();
}

void qzPrintPreviewBase::AskPageRange() {
    int from = 0, to = 0;
    qz::AskPageInfo(*m_printout, &m_minPage, &m_maxPage, &from, &to);
}

qzSize qzPrintPreviewBase::GetScaledPageSize() const {
    const double zoom = m_zoom * 0.01;
    return qzSize(qz::Truncate(m_pageWidth * zoom * m_previewScale),
                  qz::Truncate(m_pageHeight * zoom * m_previewScale));
}

qzSize qzPrintPreviewBase::GetScaledAreaSize() const {
    const qzSize page = GetScaledPageSize();
    return qzSize(qz::Truncate(page.width + 2.0 * m_leftMargin),
                  qz::Truncate(page.height + 2.0 * m_topMargin));
}

void qzPrintPreviewBase::SetCanvas(qzWindow* canvas) {
    m_canvas = canvas;
    FitCanvas();
}

void qzPrintPreviewBase::FitCanvas() {
    if (auto* canvas = qzDynamicCast<qzPreviewCanvas>(m_canvas))
        canvas->FitArea(GetScaledAreaSize());
    else if (auto* scrolled = dynamic_cast<qzScrollHelper*>(m_canvas))
        scrolled->Scroll(0, 0);
}

bool qzPrintPreviewBase::SetCurrentPage(int page) {
    if (page == m_currentPage)
        return true;
    m_currentPage = page;
    m_pageBitmap.reset();
    if (!m_canvas)
        return true;
    if (!RenderPage(page))
        return false;
    m_canvas->Refresh();
    return true;
}

void qzPrintPreviewBase::SetZoom(int percent) {
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    m_pageBitmap.reset();
    if (!m_canvas)
        return;
    // The box that reports a failure leaves the frame open to closing, which deletes the preview.
    const qz::ObjectWatch<qzPrintPreviewBase> self(this);
    RenderPage(m_currentPage);
    if (!self)
        return;
    FitCanvas();
    m_canvas->Clear();
    m_canvas->Refresh();
}

bool qzPrintPreviewBase::PaintPage(qzWindow* canvas, qzDC& dc) {
    DrawBlankPage(canvas, dc);
    if (!m_pageBitmap && !RenderPage(m_currentPage))
        return false;
    if (!m_pageBitmap || !canvas)
        return false;

    const int x = std::max((GetClientWidth(canvas) - GetScaledPageSize().width) / 2, m_leftMargin);
    qzMemoryDC page;
    page.SelectObject(*m_pageBitmap);
    dc.Blit(x, m_topMargin, m_pageBitmap->GetWidth(), m_pageBitmap->GetHeight(), &page, 0, 0);
    return true;
}

bool qzPrintPreviewBase::DrawBlankPage(qzWindow* canvas, qzDC& dc) {
    const float zoom = m_zoom * 0.01f;
    const float width = m_pageWidth * zoom * m_previewScale;
    const float height = m_pageHeight * zoom * m_previewScale;
    const float x = std::max<float>((GetClientWidth(canvas) - width) * 0.5f, m_leftMargin);
    const float y = m_topMargin;

    dc.SetPen(*qzBLACK_PEN);
    dc.SetBrush(*qzBLACK_BRUSH);
    DrawRectangle(dc, x + kShadowWidth, y + height + 1, width, kShadowWidth);
    DrawRectangle(dc, x + width, y + kShadowWidth, kShadowWidth, height);

    // The outline lies around the page, where the bitmap does not cover it.
    dc.SetBrush(*qzWHITE_BRUSH);
    DrawRectangle(dc, x - 2, y - 1, width + 3, height + 2);
    return true;
}

bool qzPrintPreviewBase::RenderPage(int page) {
    const qzBusyCursor busy;
    if (!m_canvas)
        return false;

    if (!m_pageBitmap) {
        const qzSize size = GetScaledPageSize();
        const qzBitmap bitmap(size.width, size.height);
        if (!bitmap.Ok())
            return ReportFailure(qzTranslate("Sorry, not enough memory to create a preview."));
        m_pageBitmap = std::make_unique<qzBitmap>(bitmap);
    }
    if (!DrawPrintout(page)) {
        m_pageBitmap.reset();
        return ReportFailure(qzTranslate("Could not start document preview."));
    }
    ShowPageNumber(page);
    return true;
}

bool qzPrintPreviewBase::DrawPrintout(int page) {
    qzMemoryDC dc;
    dc.SelectObject(*m_pageBitmap);
    dc.Clear();
    m_printout->SetTargetDC(&dc);
    m_printout->SetPageSizeInPixels(m_pageWidth, m_pageHeight);
    if (!m_printingPrepared) {
        m_printout->OnPreparePrinting();
        m_printingPrepared = true;
        AskPageRange(); // the printout may have paginated only now
    }

    m_printout->OnBeginPrinting();
    const bool begun =
        m_printout->OnBeginDocument(m_dialogData.GetFromPage(), m_dialogData.GetToPage());
    if (begun) {
        m_printout->OnPrintPage(page);
        m_printout->OnEndDocument();
        m_printout->OnEndPrinting();
    }
    m_printout->SetTargetDC(nullptr);
    return begun;
}

void qzPrintPreviewBase::ShowPageNumber(int page) {
    if (!m_frame)
        return;
    m_frame->SetStatusText(m_maxPage != 0
                               ? qzString::Format(qzTranslate("Page %d of %d"), page, m_maxPage)
                               : qzString::Format(qzTranslate("Page %d"), page));
}
