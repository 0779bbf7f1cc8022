/// \file
/// Draws HTML on any device context, a page at a time.
#pragma once

#include <qz/html/win_parser.h>

#include <climits>

/// Call SetDC(), SetSize() and SetHtmlText(), in that order, and then Render() for each page.
class QZ_API qzHtmlDCRenderer : public qzObject {
public:
    qzHtmlDCRenderer();
    ~qzHtmlDCRenderer() override;

    /// Borrows the context. The scale multiplies font sizes and the page's pixel measures.
    void SetDC(qzDC* dc, double pixelScale = 1.0);
    /// The area that one slice of the document may fill.
    void SetSize(int width, int height) { m_size = qzSize(width, height); }
    /// Relative locations start from `basePath`, or from its directory if it names a file.
    void SetHtmlText(const qzString& html, const qzString& basePath = qzString(),
                     bool isDirectory = true);
    /// For text that is set afterwards. See qzHtmlWinParser::SetFonts().
    void SetFonts(const qzString& normalFace, const qzString& fixedFace,
                  const int* sizes = nullptr);

    /// Draws at (x, y) the slice that begins at the document position `from`, cutting no word or
    /// picture unless it is taller than the slice, and returns where the next slice begins. Forced
    /// page breaks count only when `knownBreaks` is given: the starts of the `pageCount` pages so
    /// far, and `from`.
    int Render(int x, int y, int from = 0, bool measureOnly = false, int maxHeight = INT_MAX,
               const int* knownBreaks = nullptr, int pageCount = 0);

    int GetTotalHeight() const { return m_cells ? m_cells->GetHeight() : 0; }

private:
    int FindPageEnd(int from, const int* knownBreaks, int pageCount) const;

    qzDC* m_dc = nullptr;
    qzHtmlWinParser m_parser;
    std::unique_ptr<qzFileSystem> m_fileSystem;
    std::unique_ptr<qzHtmlContainerCell> m_cells;
    qzSize m_size;
};
