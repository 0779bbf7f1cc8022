#include <qz/grid/grid_table.h>

#include <qz/grid/grid.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzGridStringTable, qzGridTableBase)

namespace {

qzArrayString MakeEmptyRow(unsigned length) {
    qzArrayString row;
    row.SetCount(length);
    return row;
}

bool HasIndex(unsigned count, int index) {
    return index >= 0 && static_cast<unsigned>(index) < count;
}

} // namespace

qzGridStringTable::qzGridStringTable(int numRows, int numCols) {
    m_data.Add(MakeEmptyRow(std::max(numCols, 0)), std::max(numRows, 0));
}

int qzGridStringTable::GetNumberRows() {
    return m_data.GetCount();
}

int qzGridStringTable::GetNumberCols() {
    return m_data.IsEmpty() ? 0 : m_data[0].GetCount();
}

qzString* qzGridStringTable::FindCell(int row, int col) {
    const bool inside = HasIndex(m_data.GetCount(), row) && HasIndex(m_data[row].GetCount(), col);
    return inside ? &m_data[row].Item(col) : nullptr;
}

bool qzGridStringTable::IsEmptyCell(int row, int col) {
    const qzString* cell = FindCell(row, col);
    return !cell || cell->IsEmpty();
}

qzString qzGridStringTable::GetValue(int row, int col) {
    const qzString* cell = FindCell(row, col);
    return cell ? *cell : qzString();
}

void qzGridStringTable::SetValue(int row, int col, const qzString& value) {
    if (qzString* cell = FindCell(row, col))
        *cell = value;
}

void qzGridStringTable::Clear() {
    for (qzArrayString& row : m_data)
        for (qzString& cell : row)
            cell.Clear();
}

// Without rows, only the view remembers how many columns there are.
unsigned qzGridStringTable::GetRowLength() const {
    if (!m_data.IsEmpty())
        return m_data[0].GetCount();
    return GetView() ? GetView()->GetNumberCols() : 0;
}

bool qzGridStringTable::TellView(qzGridTableMessageId id, int first, int second) {
    if (qzGrid* view = GetView())
        view->ProcessTableMessage(qzGridTableMessage(this, id, first, second));
    return true;
}

bool qzGridStringTable::InsertRows(unsigned pos, unsigned numRows) {
    if (pos >= m_data.GetCount())
        return AppendRows(numRows);
    m_data.Insert(MakeEmptyRow(GetRowLength()), pos, numRows);
    return TellView(qzGRID_MSG_ROWS_INSERTED, pos, numRows);
}

bool qzGridStringTable::AppendRows(unsigned numRows) {
    m_data.Add(MakeEmptyRow(GetRowLength()), numRows);
    return TellView(qzGRID_MSG_ROWS_APPENDED, numRows);
}

bool qzGridStringTable::DeleteRows(unsigned pos, unsigned numRows) {
    if (pos >= m_data.GetCount())
        return false;
    numRows = std::min(numRows, m_data.GetCount() - pos);
    if (numRows == m_data.GetCount())
        m_data.Clear();
    else
        m_data.RemoveAt(pos, numRows);
    return TellView(qzGRID_MSG_ROWS_DELETED, pos, numRows);
}

bool qzGridStringTable::InsertCols(unsigned pos, unsigned numCols) {
    if (pos >= GetRowLength())
        return AppendCols(numCols);
    for (qzArrayString& row : m_data)
        row.Insert(qzString(), pos, numCols);
    return TellView(qzGRID_MSG_COLS_INSERTED, pos, numCols);
}

bool qzGridStringTable::AppendCols(unsigned numCols) {
    for (qzArrayString& row : m_data)
        row.Add(qzString(), numCols);
    return TellView(qzGRID_MSG_COLS_APPENDED, numCols);
}

bool qzGridStringTable::DeleteCols(unsigned pos, unsigned numCols) {
    if (pos >= GetRowLength())
        return false;
    numCols = std::min(numCols, GetRowLength() - pos);
    for (qzArrayString& row : m_data)
        row.RemoveAt(pos, numCols);
    return TellView(qzGRID_MSG_COLS_DELETED, pos, numCols);
}

qzString qzGridStringTable::GetRowLabelValue(int row) {
    return HasIndex(m_rowLabels.GetCount(), row) ? m_rowLabels[row]
                                                 : qzGridTableBase::GetRowLabelValue(row);
}

qzString qzGridStringTable::GetColLabelValue(int col) {
    return HasIndex(m_colLabels.GetCount(), col) ? m_colLabels[col]
                                                 : qzGridTableBase::GetColLabelValue(col);
}

void qzGridStringTable::SetRowLabelValue(int row, const qzString& label) {
    for (int next = m_rowLabels.GetCount(); next <= row; ++next)
        m_rowLabels.Add(qzGridTableBase::GetRowLabelValue(next));
    if (HasIndex(m_rowLabels.GetCount(), row))
        m_rowLabels[row] = label;
}

void qzGridStringTable::SetColLabelValue(int col, const qzString& label) {
    for (int next = m_colLabels.GetCount(); next <= col; ++next)
        m_colLabels.Add(qzGridTableBase::GetColLabelValue(next));
    if (HasIndex(m_colLabels.GetCount(), col))
        m_colLabels[col] = label;
}
