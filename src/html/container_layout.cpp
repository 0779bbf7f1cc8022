// Setting a container's children in lines.
#include <qz/html/cell.h>

#include "html/lengths.h"

using qz::AddExtents;

/// Its cells stand side by side from x = 0, around a baseline at y = 0.
struct qzHtmlContainerCell::Line {
    qzHtmlCell* first;
    qzHtmlCell* end;
    int count = 0;
    int width = 0;
    int above = 0;
    int below = 0;
};

namespace {

/// What a container that has any width at all gives its children, however deep its indents, so
/// that they still stand in lines one below another (and reach out to the right) rather than all
/// at one place.
constexpr int kMinLineWidth = 1;

int GetVerticalOffset(int align, int height) {
    switch (align) {
    case qzHTML_ALIGN_BOTTOM: return -height;
    case qzHTML_ALIGN_CENTER: return -height / 2;
    default: return 0;
    }
}

int GetHorizontalOffset(int align, int slack) {
    switch (align) {
    case qzHTML_ALIGN_RIGHT: return slack;
    case qzHTML_ALIGN_CENTER: return slack / 2;
    default: return 0;
    }
}

} // namespace

int qzHtmlContainerCell::GetRequestedWidth(int available) const {
    if (m_widthIsPercent)
        return qz::PercentOf(available, m_widthValue + (m_widthValue < 0 ? qz::kWholePercent : 0));
    return m_widthValue < 0 ? AddExtents(available, m_widthValue) : m_widthValue;
}

int qzHtmlContainerCell::IndentToPixels(int indent) const {
    return indent < 0 ? qz::PercentOf(m_width, -indent) : indent;
}

void qzHtmlContainerCell::Layout(int width) {
    qzHtmlCell::Layout(width);
    width = std::max(width, 0);
    if (width == m_lastLayoutWidth)
        return;

    m_width = width == 0 ? 0 : GetRequestedWidth(width);
    const int left = IndentToPixels(m_indentLeft);
    const int right = IndentToPixels(m_indentRight);
    const int lineWidth =
        width == 0 ? 0 : std::max(kMinLineWidth, qz::ClampExtent(qzInt64{m_width} - left - right));
    for (qzHtmlCell* cell = m_firstCell; cell; cell = cell->GetNext())
        cell->Layout(lineWidth);

    if (width > 0) {
        LayOutLines(lineWidth, left, right);
        GrowToMinHeight();
    }
    m_lastLayoutWidth = width;
}

void qzHtmlContainerCell::LayOutLines(int lineWidth, int leftIndent, int rightIndent) {
    int y = m_indentTop;
    int widestLine = 0;
    for (qzHtmlCell* first = m_firstCell; first;) {
        const Line line = FillLine(first, lineWidth);
        y = AddExtents(y, line.above);
        PlaceLine(line, lineWidth, leftIndent, y);
        y = AddExtents(y, line.below);
        widestLine = std::max(widestLine, line.width);
        first = line.end;
    }
    m_height = AddExtents(y, m_indentBottom);
    m_width = std::max(m_width, AddExtents(leftIndent + rightIndent, widestLine));
}

qzHtmlContainerCell::Line qzHtmlContainerCell::FillLine(qzHtmlCell* first, int lineWidth) const {
    Line line = {first, first};
    do {
        qzHtmlCell& cell = *line.end;
        const int top = GetVerticalOffset(m_alignVer, cell.GetHeight()) + cell.GetDescent();
        cell.SetPos(line.width, top);
        line.above = std::max(line.above, -top);
        line.below = std::max(line.below, top + cell.GetHeight());
        line.width = AddExtents(line.width, cell.GetWidth());
        ++line.count;
        line.end = cell.GetNext();
    } while (line.end && line.width + line.end->GetWidth() <= lineWidth);
    return line;
}

void qzHtmlContainerCell::PlaceLine(const Line& line, int lineWidth, int left, int baseline) const {
    const int slack = std::max(lineWidth - line.width, 0);
    const int start = left + GetHorizontalOffset(m_alignHor, slack);
    const bool isSpread = m_alignHor == qzHTML_ALIGN_JUSTIFY && line.end && line.count > 1;

    qzInt64 index = 0;
    for (qzHtmlCell* cell = line.first; cell != line.end; cell = cell->GetNext(), ++index) {
        const qzInt64 spread = isSpread ? index * slack / (line.count - 1) : 0;
        cell->SetPos(qz::ClampExtent(spread + start + cell->GetPosX()),
                     AddExtents(baseline, cell->GetPosY()));
    }
}

void qzHtmlContainerCell::GrowToMinHeight() {
    if (m_height >= m_minHeight)
        return;
    const auto shiftBy = static_cast<MinHeightShift>(m_minHeightShift);
    if (shiftBy != MinHeightShift::kNone) {
        const int spare = m_minHeight - m_height;
        const int shift = shiftBy == MinHeightShift::kHalf ? spare / 2 : spare;
        for (qzHtmlCell* cell = m_firstCell; cell; cell = cell->GetNext())
            cell->SetPos(cell->GetPosX(), AddExtents(cell->GetPosY(), shift));
    }
    m_height = m_minHeight;
}
