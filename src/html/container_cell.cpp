// A container's children and settings, and the searches among the children.
#include <qz/html/cell.h>

#include <qz/html/tag.h>

#include "html/lengths.h"

namespace {

struct Hit {
    qzHtmlCell* cell = nullptr;
    /// Relative to the cell.
    qzPoint point;
};

Hit FindTerminalCell(const qzHtmlContainerCell& container, int x, int y) {
    Hit hit = {const_cast<qzHtmlCell*>(container.FindCellByPos(x, y)), qzPoint(x, y)};
    for (const qzHtmlCell* cell = hit.cell; cell && cell != &container; cell = cell->GetParent()) {
        hit.point.x -= cell->GetPosX();
        hit.point.y -= cell->GetPosY();
    }
    return hit;
}

} // namespace

qzHtmlContainerCell::qzHtmlContainerCell(qzHtmlContainerCell* parent)
    : m_indentLeft(0), m_widthIsPercent(true), m_onlyRunCanBePassedOver(false),
      m_runsAreKnown(false), m_hasManyRuns(false), m_indentRight(0),
      m_minHeightShift(static_cast<unsigned>(MinHeightShift::kNone)), m_hasBackground(false),
      m_hasBorder(false), m_indentTop(0), m_indentBottom(0), m_minHeight(0), m_widthValue(100),
      m_depth(parent ? parent->m_depth + 1 : 0) {
    static_assert(qz::kMaxHtmlExtent < 1 << 27, "the lengths have 28 bits");
    if (parent)
        parent->InsertCell(this);
}

qzHtmlContainerCell::~qzHtmlContainerCell() {
    if (m_hasManyRuns)
        delete m_manyRuns;
    while (qzHtmlCell* cell = m_firstCell) {
        m_firstCell = cell->GetNext();
        delete cell;
    }
}

void qzHtmlContainerCell::InsertCell(qzHtmlCell* cell) {
    if (m_lastCell)
        m_lastCell->SetNext(cell);
    else
        m_firstCell = cell;
    for (; cell; cell = cell->GetNext()) {
        cell->SetParent(this);
        m_lastCell = cell;
    }
    InvalidateLayout();
    ForgetRuns();
}

void qzHtmlContainerCell::SetAlignHor(int align) {
    m_alignHor = align;
    InvalidateLayout();
}

void qzHtmlContainerCell::SetAlignVer(int align) {
    m_alignVer = align;
    InvalidateLayout();
}

void qzHtmlContainerCell::SetAlign(const qzHtmlTag& tag) {
    SetAlignHor(qz::ReadHorizontalAlignment(tag.GetParam("ALIGN")).value_or(m_alignHor));
}

void qzHtmlContainerCell::SetIndent(int value, int sides, int units) {
    const int indent = qz::ClampExtent(units == qzHTML_UNITS_PIXELS ? value : -qzInt64{value});
    if (sides & qzHTML_INDENT_LEFT)
        m_indentLeft = indent;
    if (sides & qzHTML_INDENT_RIGHT)
        m_indentRight = indent;
    if (sides & qzHTML_INDENT_TOP)
        m_indentTop = indent;
    if (sides & qzHTML_INDENT_BOTTOM)
        m_indentBottom = indent;
    InvalidateLayout();
}

int qzHtmlContainerCell::GetIndent(int side) const {
    if (side & qzHTML_INDENT_LEFT)
        return m_indentLeft;
    if (side & qzHTML_INDENT_RIGHT)
        return m_indentRight;
    if (side & qzHTML_INDENT_TOP)
        return m_indentTop;
    if (side & qzHTML_INDENT_BOTTOM)
        return m_indentBottom;
    return qzNOT_FOUND;
}

int qzHtmlContainerCell::GetIndentUnits(int side) const {
    const bool isPercent = (side & qzHTML_INDENT_ALL) && GetIndent(side) < 0;
    return isPercent ? qzHTML_UNITS_PERCENT : qzHTML_UNITS_PIXELS;
}

void qzHtmlContainerCell::SetWidthFloat(int value, int units) {
    m_widthValue = qz::ClampExtent(value);
    m_widthIsPercent = units == qzHTML_UNITS_PERCENT;
    InvalidateLayout();
}

void qzHtmlContainerCell::SetWidthFloat(const qzHtmlTag& tag, double pixelScale) {
    if (const std::optional<qz::HtmlWidth> width = qz::ReadWidth(tag, pixelScale))
        SetWidthFloat(width->value, width->units);
}

void qzHtmlContainerCell::SetMinHeight(int height, int align) {
    m_minHeight = qz::ClampExtent(height);
    const MinHeightShift shift = align == qzHTML_ALIGN_TOP      ? MinHeightShift::kNone
                                 : align == qzHTML_ALIGN_CENTER ? MinHeightShift::kHalf
                                                                : MinHeightShift::kWhole;
    m_minHeightShift = static_cast<unsigned>(shift);
    InvalidateLayout();
}

void qzHtmlContainerCell::SetBackgroundColour(const qzColour& colour) {
    m_background = colour;
    m_hasBackground = colour.Ok();
}

qzColour qzHtmlContainerCell::GetBackgroundColour() const {
    return m_hasBackground ? qzColour(m_background) : qzColour();
}

void qzHtmlContainerCell::SetBorder(const qzColour& topLeft, const qzColour& bottomRight) {
    m_borderTopLeft = topLeft;
    m_borderBottomRight = bottomRight;
    m_hasBorder = topLeft.Ok() && bottomRight.Ok();
}

const qzHtmlCell* qzHtmlContainerCell::Find(int condition, const void* param) const {
    for (const qzHtmlCell* cell = m_firstCell; cell; cell = cell->GetNext()) {
        if (const qzHtmlCell* found = cell->Find(condition, param))
            return found;
    }
    return nullptr;
}

// A point that no child covers passes over whole runs, not each child of a long page.
const qzHtmlCell* qzHtmlContainerCell::FindCellByPos(int x, int y) const {
    for (const Run& run : GetRuns()) {
        if (y < run.top || y >= run.bottom)
            continue;
        for (const qzHtmlCell* cell = run.first; cell != run.end; cell = cell->GetNext()) {
            const int left = cell->GetPosX();
            const int top = cell->GetPosY();
            if (y >= top && y < top + cell->GetHeight() && x >= left && x < left + cell->GetWidth())
                return cell->FindCellByPos(x - left, y - top);
        }
    }
    return nullptr;
}

qzHtmlLinkInfo* qzHtmlContainerCell::GetLink(int x, int y) const {
    const Hit hit = FindTerminalCell(*this, x, y);
    return hit.cell ? hit.cell->GetLink(hit.point.x, hit.point.y) : nullptr;
}

void qzHtmlContainerCell::OnMouseClick(qzWindow* window, int x, int y, const qzMouseEvent& event) {
    const Hit hit = FindTerminalCell(*this, x, y);
    if (hit.cell)
        hit.cell->OnMouseClick(window, hit.point.x, hit.point.y, event);
}

void qzHtmlContainerCell::GetHorizontalConstraints(int* left, int* right) const {
    int leftmost = m_posX + m_width;
    int rightmost = m_posX;
    for (const qzHtmlCell* cell = m_firstCell; cell; cell = cell->GetNext()) {
        int cellLeft = 0;
        int cellRight = 0;
        cell->GetHorizontalConstraints(&cellLeft, &cellRight);
        leftmost = std::min(leftmost, cellLeft);
        rightmost = std::max(rightmost, cellRight);
    }
    if (left)
        *left = qz::AddExtents(leftmost, -IndentToPixels(m_indentLeft));
    if (right)
        *right = qz::AddExtents(rightmost, IndentToPixels(m_indentRight));
}
