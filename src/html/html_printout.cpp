/*
 * Lays out an HTML document for paper and draws it page by page with headers and footers. Paginate
 * measures the headers and footers, lays the document out in the height that is left and records
 * the page breaks; OnPrintPage then draws the slice between two breaks. One renderer holds the
 * document throughout, while the other is refilled with each header or footer text. Margins are
 * kept in millimetres and turned into printer pixels by PageMeasures. Text, fonts and margins must
 * be set before pagination, which is when they take effect.
 */
#include <qz/html/html_printout.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/dc.h>
#include <qz/graphics/memory_dc.h>
#include <qz/html/filter.h>
#include <qz/streams/file_system.h>
#include <qz/windowing/window_utils.h>

#include <algorithm>
#include <optional>

// One page in both units, for turning millimetres into pixels. With 2480 pixels across 210 mm, a
// margin of 25 mm comes to about 295 pixels.
struct qzHtmlPrintout::PageMeasures {
    qzSize pixels;
    qzSize millimetres;
    /// Of the context: below 1 where the page is drawn smaller, as in a preview.
    double userScale = 1;
    double pixelScale = 1;

    float ToPixelsX(float length) const { return length * Ratio(pixels.width, millimetres.width); }
    float ToPixelsY(float length) const {
        return length * Ratio(pixels.height, millimetres.height);
    }

    // The cast avoids integer division. An unknown size of 0 gives a ratio of 0, so lengths become
    // 0 instead of the code dividing by zero.
    static float Ratio(int a, int b) { return b > 0 ? static_cast<float>(a) / b : 0; }
};

// Just stores the text; layout waits for Paginate, so this can be called before there is a context
// to draw on.
void qzHtmlPrintout::SetHtmlText(const qzString& html, const qzString& basePath, bool isDirectory) {
    m_document = html;
    m_basePath = basePath;
    m_baseIsDirectory = isDirectory;
}

bool qzHtmlPrintout::SetHtmlFile(const qzString& fileName) {
    const std::unique_ptr<qzFSFile> file(qzFileSystem().OpenFile(fileName));
    if (!file || !file->GetStream()) {
        qzLogError("%s%s", fileName.c_str(), qzTranslate(": file does not exist!"));
        return false;
    }
    // The file name serves as base path and is marked as not being a directory, so that relative
    // links start from the folder the file is in.
    SetHtmlText(qzHtmlFilterHTML().ReadFile(*file), fileName, false);
    return true;
}

void qzHtmlPrintout::SetHeader(const qzString& header, int pages) {
    m_headers.Set(header, pages);
}

void qzHtmlPrintout::SetFooter(const qzString& footer, int pages) {
    m_footers.Set(footer, pages);
}

void qzHtmlPrintout::SetFonts(const qzString& normalFace, const qzString& fixedFace,
                              const int* sizes) {
    m_renderer.SetFonts(normalFace, fixedFace, sizes);
    m_headerRenderer.SetFonts(normalFace, fixedFace, sizes);
}

void qzHtmlPrintout::SetMargins(float top, float bottom, float left, float right, float spaces) {
    m_marginTop = top;
    m_marginBottom = bottom;
    m_marginLeft = left;
    m_marginRight = right;
    m_marginSpaces = spaces;
}

void qzHtmlPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = m_pageCount;
}

bool qzHtmlPrintout::HasPage(int page) {
    return page >= 1 && page <= m_pageCount;
}

// Everything is drawn in the printer's pixels, also on the smaller context of a preview.
qzHtmlPrintout::PageMeasures qzHtmlPrintout::PrepareDC(qzDC* dc) {
    PageMeasures page;
    GetPageSizeInPixels(&page.pixels.width, &page.pixels.height);
    GetPageSizeInMillimetres(&page.millimetres.width, &page.millimetres.height);
    if (page.pixels.width > 0) {
        // A preview 620 pixels wide of a page of 2480 gets a scale of 0.25, and a printer's own
        // context normally gets 1.
        page.userScale = static_cast<double>(dc->GetSize().width) / page.pixels.width;
        dc->SetUserScale(page.userScale, page.userScale);
    }

    qzSize printer;
    qzSize screen;
    GetPrinterResolution(&printer.width, &printer.height);
    GetScreenResolution(&screen.width, &screen.height);
    // Sizes meant for the screen are enlarged by this: 600 dots per inch on the printer against 96
    // on the screen give 6.25.
    page.pixelScale = screen.height > 0 ? static_cast<double>(printer.height) / screen.height : 1;
    SetRenderersDC(dc, page.pixelScale);
    return page;
}

void qzHtmlPrintout::SetRenderersDC(qzDC* dc, double pixelScale) {
    m_renderer.SetDC(dc, pixelScale);
    m_headerRenderer.SetDC(dc, pixelScale);
}

void qzHtmlPrintout::OnPreparePrinting() {
    if (GetTargetDC())
        Paginate();
}

bool qzHtmlPrintout::OnBeginDocument(int startPage, int endPage) {
    if (!GetTargetDC() || !qzPrintout::OnBeginDocument(startPage, endPage))
        return false;

    // Counted again: a preview's context changes size with the zoom.
    Paginate();
    // The base class has already begun the document, so it must be ended before refusing to print.
    if (m_pageCount == 0)
        qzPrintout::OnEndDocument();
    return m_pageCount > 0;
}

void qzHtmlPrintout::Paginate() {
    qzDC* const target = GetTargetDC();
    const PageMeasures page = PrepareDC(target);
    // Drawn smaller, text takes widths that round otherwise, and the lines and pages would break
    // elsewhere at each zoom of a preview: the page is measured at its full size.
    std::optional<qzMemoryDC> fullSize;
    if (page.userScale != 1) {
        fullSize.emplace(target);
        // The full-size context has no user scale, but it still needs the pixel scale, or the text
        // would be measured at screen size. It is gone when this method returns, so the renderers
        // are put back on the target at the end.
        SetRenderersDC(&*fullSize, page.pixelScale);
    }
    const int width = page.ToPixelsX(page.millimetres.width - m_marginLeft - m_marginRight);
    float height = page.ToPixelsY(page.millimetres.height - m_marginTop - m_marginBottom);
    m_headerRenderer.SetSize(width, height);

    m_headerHeight = MeasureHeight(m_headers);
    m_footerHeight = MeasureHeight(m_footers);
    // A header or footer that is absent costs no gap either. With 3000 pixels, a header of 100, no
    // footer and a gap of 59, the text gets 2841.
    for (const int taken : {m_headerHeight, m_footerHeight}) {
        if (taken != 0)
            height -= taken + page.ToPixelsY(m_marginSpaces);
    }

    m_renderer.SetSize(width, height);
    m_renderer.SetHtmlText(m_document, m_basePath, m_baseIsDirectory);
    CountPages();
    if (fullSize)
        SetRenderersDC(target, page.pixelScale);
}

// Takes the taller of the even and odd texts, so that the document has the same height on every
// page and one layout serves them all.
int qzHtmlPrintout::MeasureHeight(const qzHtmlPageTexts& texts) {
    int height = 0;
    for (const qzString& text : {texts.even, texts.odd}) {
        if (text.IsEmpty())
            continue;
        m_headerRenderer.SetHtmlText(TranslateHeader(text, 1));
        height = std::max(height, m_headerRenderer.GetTotalHeight());
    }
    return height;
}

void qzHtmlPrintout::CountPages() {
    const qzBusyCursor busy;
    const int total = m_renderer.GetTotalHeight();
    // The list holds one entry more than there are pages: page n runs from entry n - 1 to entry n.
    // Breaks of 0, 900 and 1500 mean two pages.
    m_pageBreaks = {0};
    m_pageCount = 0;
    // The test comes last so that an empty document, with a height of 0, still gets one page.
    do {
        const int start = m_pageBreaks.back();
        const int end =
            m_renderer.Render(0, 0, start, true, INT_MAX, m_pageBreaks.data(), m_pageCount);
        // A page that makes no progress would repeat for ever. On this error, or at the page
        // limit, the pages counted so far remain and can be printed.
        if ((end <= start && total > 0) || m_pageCount + 1 == qzHTML_PRINT_MAX_PAGES) {
            qzLogError(qzTranslate("The HTML document cannot be printed from page %i on."),
                       m_pageCount + 1);
            return;
        }
        m_pageBreaks.push_back(end);
        ++m_pageCount;
    } while (m_pageBreaks.back() < total);
}

bool qzHtmlPrintout::OnPrintPage(int page) {
    if (!GetTargetDC())
        return false;
    // A page out of range draws nothing but still reports success, so the job goes on.
    if (HasPage(page) && page < static_cast<int>(m_pageBreaks.size()))
        RenderPage(GetTargetDC(), page);
    return true;
}

void qzHtmlPrintout::RenderPage(qzDC* dc, int page) {
    const qzBusyCursor busy;
    const PageMeasures measures = PrepareDC(dc);
    dc->SetBackgroundMode(qzTRANSPARENT);

    const int left = measures.ToPixelsX(m_marginLeft);
    const float space = m_headerHeight != 0 ? m_marginSpaces : 0;
    // The header height is already in pixels and is added after the conversion. The gap counts
    // only where there is a header, matching what Paginate took off.
    const int textTop = measures.ToPixelsY(m_marginTop + space) + m_headerHeight;
    const int start = m_pageBreaks[page - 1];
    m_renderer.Render(left, textTop, start, false, m_pageBreaks[page] - start);

    const int bottom = measures.pixels.height - measures.ToPixelsY(m_marginBottom);
    RenderPageText(m_headers, page, left, measures.ToPixelsY(m_marginTop));
    // Footers start at a common height, measured for the taller one, so a shorter one ends above
    // the bottom margin.
    RenderPageText(m_footers, page, left, bottom - m_footerHeight);
}

void qzHtmlPrintout::RenderPageText(const qzHtmlPageTexts& texts, int page, int x, int y) {
    if (texts.ForPage(page).IsEmpty())
        return;
    // This renderer is separate from that of the document, whose layout must last from page to
    // page.
    m_headerRenderer.SetHtmlText(TranslateHeader(texts.ForPage(page), page));
    m_headerRenderer.Render(x, y);
}

// The total is right only once CountPages has finished; while headers are being measured it is
// still the one from before.
qzString qzHtmlPrintout::TranslateHeader(const qzString& text, int page) const {
    qzString translated = text;
    translated.Replace("@PAGENUM@", qzString::Format("%i", page));
    translated.Replace("@PAGESCNT@", qzString::Format("%i", m_pageCount));
    return translated;
}
