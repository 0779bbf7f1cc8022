#include <qz/html/dc_renderer.h>

#include <qz/graphics/dc.h>
#include <qz/streams/file_system.h>

#include "html/lengths.h"
#include "html/object_blocks.h"

namespace {

/// Whether some cell that shows something lies whole between `from` and `end`. `top` is the page
/// position of the parent of `cell` and of the cells after it; only the containers that reach into
/// the stretch are walked.
bool HoldsWholeCell(const qzHtmlCell* cell, int top, int from, int end) {
    for (; cell; cell = cell->GetNext()) {
        const int cellTop = qz::AddExtents(top, cell->GetPosY());
        const int cellBottom = qz::AddExtents(cellTop, cell->GetHeight());
        if (cellTop >= end || cellBottom <= from)
            continue;
        if (const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell)) {
            if (HoldsWholeCell(container->GetFirstCell(), cellTop, from, end))
                return true;
        } else if (cell->GetHeight() > 0 && cellTop >= from && cellBottom <= end) {
            return true;
        }
    }
    return false;
}

} // namespace

qzHtmlDCRenderer::qzHtmlDCRenderer() : m_fileSystem(std::make_unique<qzFileSystem>()) {
    m_parser.SetFS(m_fileSystem.get());
}

qzHtmlDCRenderer::~qzHtmlDCRenderer() = default;

void qzHtmlDCRenderer::SetDC(qzDC* dc, double pixelScale) {
    m_dc = dc;
    m_parser.SetDC(dc, pixelScale);
}

void qzHtmlDCRenderer::SetHtmlText(const qzString& html, const qzString& basePath,
                                   bool isDirectory) {
    if (!m_dc)
        return;
    const qz::KeptBlocks keeping;
    m_cells.reset();
    m_fileSystem->ChangePathTo(basePath, isDirectory);
    m_cells.reset(static_cast<qzHtmlContainerCell*>(m_parser.Parse(html)));
    m_cells->SetIndent(0, qzHTML_INDENT_ALL);
    m_cells->Layout(m_size.width);
}

void qzHtmlDCRenderer::SetFonts(const qzString& normalFace, const qzString& fixedFace,
                                const int* sizes) {
    m_parser.SetFonts(normalFace, fixedFace, sizes);
    if (!m_dc && m_cells)
        m_cells->Layout(m_size.width);
}

int qzHtmlDCRenderer::Render(int x, int y, int from, bool measureOnly, int maxHeight,
                             const int* knownBreaks, int pageCount) {
    if (!m_cells || !m_dc)
        return 0;

    int end = FindPageEnd(from, knownBreaks, pageCount);
    // A forced break cannot be taken where it would cut a word in the next column of a table, nor
    // where, moved up to spare that word, it would leave the page with nothing on it.
    if (knownBreaks && (end <= from || !HoldsWholeCell(m_cells.get(), 0, from, end)))
        end = FindPageEnd(from, nullptr, 0);
    // A picture taller than a page has to be cut, or the slices would never pass it.
    if (end <= from)
        end = qz::AddExtents(from, m_size.height);

    const int height = std::min(end - from, maxHeight);
    if (!measureOnly && height > 0) {
        m_dc->SetBrush(*qzWHITE_BRUSH);
        m_dc->SetClippingRegion(x, y, m_size.width, height);
        m_cells->Draw(*m_dc, x, y - from, y, y + height - 1);
        m_dc->DestroyClippingRegion();
    }
    return std::min(end, m_cells->GetHeight());
}

// A break that has moved up to the top of one cell may now cut another.
int qzHtmlDCRenderer::FindPageEnd(int from, const int* knownBreaks, int pageCount) const {
    qzHtmlPageBreak pagebreak = {qz::AddExtents(from, m_size.height), knownBreaks, pageCount};
    for (int before = INT_MAX; pagebreak.position < before && pagebreak.position > from;) {
        before = pagebreak.position;
        m_cells->AdjustPagebreak(&pagebreak);
    }
    return pagebreak.position;
}
