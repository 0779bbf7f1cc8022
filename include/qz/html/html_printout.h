/// \file
/// An HTML document as something to print or to preview.
#pragma once

#include <qz/html/dc_renderer.h>
#include <qz/html/page_texts.h>
#include <qz/printing/printout.h>

/// The last page that a print dialog offers. A document is cut off before it.
constexpr int qzHTML_PRINT_MAX_PAGES = 999;

/// Sets a document in pages, with headers and footers. If there are too many pages, or a picture
/// is taller than one, it logs an error and has only the pages before that.
class QZ_API qzHtmlPrintout : public qzPrintout {
public:
    explicit qzHtmlPrintout(const qzString& title = "Printout") : qzPrintout(title) {}

    /// Relative locations start from `basePath`, or from its directory if it names a file.
    void SetHtmlText(const qzString& html, const qzString& basePath = qzString(),
                     bool isDirectory = true);
    /// Takes any location of the virtual file system. False, with an error logged and the document
    /// unchanged, if it cannot be opened.
    bool SetHtmlFile(const qzString& fileName);

    /// See qzHtmlPageTexts.
    void SetHeader(const qzString& header, int pages = qzHTML_PAGES_ALL);
    void SetFooter(const qzString& footer, int pages = qzHTML_PAGES_ALL);
    /// See qzHtmlWinParser::SetFonts().
    void SetFonts(const qzString& normalFace, const qzString& fixedFace,
                  const int* sizes = nullptr);
    /// In millimetres. `spaces` lies between the text and a header or footer.
    void SetMargins(float top, float bottom, float left, float right, float spaces = kSpaces);

    /// Counts the pages, on the context and page that they are given. Until the first count,
    /// GetPageInfo() offers pages 1 to qzHTML_PRINT_MAX_PAGES and HasPage() accepts them all;
    /// after it, both go by the count. A document that cannot be set at all has no pages.
    void OnPreparePrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    struct PageMeasures;

    static constexpr float kMargin = 25.2f;
    static constexpr float kSpaces = 5;

    PageMeasures PrepareDC(qzDC* dc);
    void SetRenderersDC(qzDC* dc, double pixelScale);
    void Paginate();
    int MeasureHeight(const qzHtmlPageTexts& texts);
    void CountPages();
    void RenderPage(qzDC* dc, int page);
    void RenderPageText(const qzHtmlPageTexts& texts, int page, int x, int y);
    qzString TranslateHeader(const qzString& text, int page) const;

    int m_pageCount = qzHTML_PRINT_MAX_PAGES;
    /// Page n reaches from entry n - 1 to entry n.
    std::vector<int> m_pageBreaks;
    qzString m_document;
    qzString m_basePath;
    bool m_baseIsDirectory = true;
    qzHtmlPageTexts m_headers;
    qzHtmlPageTexts m_footers;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    qzHtmlDCRenderer m_renderer;
    qzHtmlDCRenderer m_headerRenderer;
    float m_marginTop = kMargin;
    float m_marginBottom = kMargin;
    float m_marginLeft = kMargin;
    float m_marginRight = kMargin;
    float m_marginSpaces = kSpaces;
};
