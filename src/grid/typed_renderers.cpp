#include <qz/grid/cell_renderer.h>

#include <qz/controls/check_box.h>
#include <qz/core/tokenizer.h>
#include <qz/graphics/dc.h>
#include <qz/grid/grid.h>

#include "grid/cell_values.h"

#include <algorithm>

void qzGridCellNumberRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                    const qzRect& rect, int row, int col, bool isSelected) {
    DrawConfined(grid, attr, dc, rect, GetString(grid, row, col), qzALIGN_RIGHT, isSelected);
}

qzSize qzGridCellNumberRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row,
                                             int col) {
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

qzString qzGridCellNumberRenderer::GetString(const qzGrid& grid, int row, int col) const {
    qzGridTableBase& table = *grid.GetTable();
    if (table.CanGetValueAs(row, col, qzGRID_TYPE_LONG))
        return qzString::Format("%ld", table.GetValueAsLong(row, col));
    return table.GetValue(row, col);
}

qzGridCellRenderer* qzGridCellNumberRenderer::Clone() const {
    return new qzGridCellNumberRenderer;
}

void qzGridCellFloatRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect,
                                   int row, int col, bool isSelected) {
    DrawConfined(grid, attr, dc, rect, GetString(grid, row, col), qzALIGN_RIGHT, isSelected);
}

qzSize qzGridCellFloatRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row,
                                            int col) {
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

qzString qzGridCellFloatRenderer::GetString(const qzGrid& grid, int row, int col) const {
    qzGridTableBase& table = *grid.GetTable();
    double value = 0;
    if (table.CanGetValueAs(row, col, qzGRID_TYPE_DOUBLE))
        value = table.GetValueAsDouble(row, col);
    else if (const qzString text = table.GetValue(row, col); !text.ToDouble(&value))
        return text;

    if (m_format.IsEmpty())
        m_format = qz::MakeFloatFormat(m_width, m_precision);
    return qzString::Format(m_format.c_str(), value);
}

void qzGridCellFloatRenderer::SetWidth(int width) {
    m_width = width;
    m_format.Clear();
}

void qzGridCellFloatRenderer::SetPrecision(int precision) {
    m_precision = precision;
    m_format.Clear();
}

void qzGridCellFloatRenderer::SetParameters(const qzString& params) {
    if (params.IsEmpty())
        m_width = m_precision = -1;
    qz::ReadParameter(params.BeforeFirst(','), m_width);
    qz::ReadParameter(params.AfterFirst(','), m_precision);
    m_format.Clear();
}

qzGridCellRenderer* qzGridCellFloatRenderer::Clone() const {
    return new qzGridCellFloatRenderer(m_width, m_precision);
}

void qzGridCellDateTimeRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                      const qzRect& rect, int row, int col, bool isSelected) {
    DrawConfined(grid, attr, dc, rect, GetString(grid, row, col), qzALIGN_LEFT, isSelected);
}

qzSize qzGridCellDateTimeRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc,
                                               int row, int col) {
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

qzString qzGridCellDateTimeRenderer::GetString(const qzGrid& grid, int row, int col) const {
    qzGridTableBase& table = *grid.GetTable();
    std::unique_ptr<qzDateTime> typed;
    if (table.CanGetValueAs(row, col, qzGRID_TYPE_DATE_TIME))
        typed.reset(
            static_cast<qzDateTime*>(table.GetValueAsCustom(row, col, qzGRID_TYPE_DATE_TIME)));
    if (typed)
        return typed->Format(m_outputFormat, m_zone);

    const qzString text = table.GetValue(row, col);
    qzDateTime date;
    return date.ParseFormat(text, m_inputFormat, m_defaultDate)
               ? date.Format(m_outputFormat, m_zone)
               : text;
}

void qzGridCellDateTimeRenderer::SetParameters(const qzString& params) {
    if (!params.IsEmpty())
        m_outputFormat = params;
}

qzGridCellRenderer* qzGridCellDateTimeRenderer::Clone() const {
    return new qzGridCellDateTimeRenderer(m_outputFormat, m_inputFormat);
}

qzGridCellEnumRenderer::qzGridCellEnumRenderer(const qzString& choices) {
    SetParameters(choices);
}

void qzGridCellEnumRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect,
                                  int row, int col, bool isSelected) {
    DrawConfined(grid, attr, dc, rect, GetString(grid, row, col), qzALIGN_LEFT, isSelected);
}

qzSize qzGridCellEnumRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row,
                                           int col) {
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

qzString qzGridCellEnumRenderer::GetString(const qzGrid& grid, int row, int col) const {
    qzGridTableBase& table = *grid.GetTable();
    if (!table.CanGetValueAs(row, col, qzGRID_TYPE_LONG))
        return table.GetValue(row, col);
    const long index = table.GetValueAsLong(row, col);
    const bool known = index >= 0 && static_cast<unsigned>(index) < m_choices.GetCount();
    return known ? m_choices.Item(index) : qzString::Format("%ld", index);
}

void qzGridCellEnumRenderer::SetParameters(const qzString& params) {
    if (!params.IsEmpty())
        m_choices = qzStringTokenize(params, ",");
}

qzGridCellRenderer* qzGridCellEnumRenderer::Clone() const {
    auto* clone = new qzGridCellEnumRenderer;
    clone->m_choices = m_choices;
    return clone;
}

qzSize qzGridCellBoolRenderer::ms_sizeCheckMark;

qzSize qzGridCellBoolRenderer::GetBestSize(qzGrid& grid, qzGridCellAttr&, qzDC&, int, int) {
    constexpr int kPadding = 4;
    if (ms_sizeCheckMark.width == 0) {
        const int side = qzCheckBox(&grid, qzID_ANY, qzString()).GetBestSize().height + kPadding;
        ms_sizeCheckMark.Set(side, side);
    }
    return ms_sizeCheckMark;
}

void qzGridCellBoolRenderer::Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect,
                                  int row, int col, bool isSelected) {
    constexpr int kMargin = 2;
    qzGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);

    qzSize size = GetBestSize(grid, attr, dc, row, col);
    const int room = std::min(rect.width, rect.height);
    if (size.width >= room || size.height >= room)
        size.Set(room - kMargin, room - kMargin);
    if (size.width <= 0)
        return;

    int alignment = qzALIGN_LEFT;
    attr.GetAlignment(&alignment, nullptr);
    qzRect box(rect.x + rect.width / 2 - size.width / 2, rect.y + rect.height / 2 - size.height / 2,
               size.width, size.height);
    if (alignment == qzALIGN_LEFT)
        box.x = rect.x + kMargin;
    else if (alignment == qzALIGN_RIGHT)
        box.x = rect.x + rect.width - size.width - kMargin;

    if (qz::ReadBoolCell(*grid.GetTable(), row, col)) {
        qzRect mark = qzRect(box).Deflate(1);
        mark.Offset(1, 1);
        dc.SetTextForeground(attr.GetTextColour());
        dc.DrawCheckMark(mark);
    }
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.SetPen(qzPen(attr.GetTextColour(), 1, qzSOLID));
    dc.DrawRectangle(box);
}

qzGridCellRenderer* qzGridCellBoolRenderer::Clone() const {
    return new qzGridCellBoolRenderer;
}
