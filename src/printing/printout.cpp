#include <qz/printing/printout.h>

#include <qz/core/translate.h>
#include <qz/graphics/dc.h>

#include "graphics/gdi_support.h"
#include "printing/page_info.h"

namespace {

constexpr int kDefaultMaxPage = 32000;

} // namespace

QZ_ABSTRACT_CLASS(qzPrintout, qzObject)

bool qzPrintout::OnBeginDocument(int, int) {
    return m_dc && m_dc->StartDoc(qzTranslate("Printing ") + m_title);
}

void qzPrintout::OnEndDocument() {
    if (m_dc)
        m_dc->EndDoc();
}

bool qzPrintout::HasPage(int page) {
    return page == 1;
}

void qzPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    qz::Store(minPage, 1);
    qz::Store(maxPage, kDefaultMaxPage);
    qz::Store(pageFrom, 1);
    qz::Store(pageTo, 1);
}

void qz::AskPageInfo(qzPrintout& printout, int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    printout.GetPageInfo(minPage, maxPage, pageFrom, pageTo);
    // The default answer does not know the last page, which is found out as printing would; its
    // range, 1 to 1, means all of them.
    if (*minPage != 1 || *maxPage != kDefaultMaxPage || *pageFrom != 1 || *pageTo != 1 ||
        !printout.HasPage(1))
        return;
    int last = 1;
    while (last < kDefaultMaxPage && printout.HasPage(last + 1))
        ++last;
    // One that has every page does not know either, and would print thousands.
    if (last == kDefaultMaxPage)
        return;
    *maxPage = last;
    *pageTo = last;
}

void qzPrintout::GetPageSizeInPixels(int* width, int* height) const {
    qz::Store(width, height, m_pagePixels);
}

void qzPrintout::GetPageSizeInMillimetres(int* width, int* height) const {
    qz::Store(width, height, m_pageMM);
}

void qzPrintout::GetScreenResolution(int* x, int* y) const {
    qz::Store(x, y, m_screenResolution);
}

void qzPrintout::GetPrinterResolution(int* x, int* y) const {
    qz::Store(x, y, m_printerResolution);
}
