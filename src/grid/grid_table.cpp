/*
 * Supplies the defaults that a grid table falls back on: values are strings, typed access yields
 * zero or nothing, changing the number of rows or columns is refused, and labels are numbers and
 * letters. Cell attributes go through a provider that the table owns, which CanHaveAttributes
 * creates if there is none. The grid is held through a window watch instead of a plain pointer.
 */
#include <qz/grid/grid_table.h>

#include <qz/grid/cell_attr_provider.h>
#include <qz/grid/grid.h>

#include "windowing/window_watch.h"

QZ_ABSTRACT_CLASS(qzGridTableBase, qzObject)

qzGridTableBase::qzGridTableBase() : m_view(std::make_unique<qz::WindowWatch>()) {}

qzGridTableBase::~qzGridTableBase() = default;

qzString qzGridTableBase::GetTypeName(int, int) {
    return qzGRID_TYPE_STRING;
}

bool qzGridTableBase::CanGetValueAs(int, int, const qzString& typeName) {
    return typeName == qzGRID_TYPE_STRING;
}

bool qzGridTableBase::CanSetValueAs(int row, int col, const qzString& typeName) {
    return CanGetValueAs(row, col, typeName);
}

long qzGridTableBase::GetValueAsLong(int, int) {
    return 0;
}

double qzGridTableBase::GetValueAsDouble(int, int) {
    return 0;
}

bool qzGridTableBase::GetValueAsBool(int, int) {
    return false;
}

void qzGridTableBase::SetValueAsLong(int, int, long) {}

void qzGridTableBase::SetValueAsDouble(int, int, double) {}

void qzGridTableBase::SetValueAsBool(int, int, bool) {}

void* qzGridTableBase::GetValueAsCustom(int, int, const qzString&) {
    return nullptr;
}

void qzGridTableBase::SetValueAsCustom(int, int, const qzString&, void*) {}

void qzGridTableBase::SetView(qzGrid* grid) {
    m_view->Reset(grid);
}

qzGrid* qzGridTableBase::GetView() const {
    return qzDynamicCast<qzGrid>(m_view->Get());
}

void qzGridTableBase::Clear() {}

bool qzGridTableBase::InsertRows(unsigned, unsigned) {
    return false;
}

bool qzGridTableBase::AppendRows(unsigned) {
    return false;
}

bool qzGridTableBase::DeleteRows(unsigned, unsigned) {
    return false;
}

bool qzGridTableBase::InsertCols(unsigned, unsigned) {
    return false;
}

bool qzGridTableBase::AppendCols(unsigned) {
    return false;
}

bool qzGridTableBase::DeleteCols(unsigned, unsigned) {
    return false;
}

qzString qzGridTableBase::GetRowLabelValue(int row) {
    // Widened before the addition, so that the largest int does not overflow. Row 0 is labelled 1.
    return qzString() << (qzInt64{row} + 1);
}

qzString qzGridTableBase::GetColLabelValue(int col) {
    constexpr int kLetters = 26;
    qzString label;
    // Counts in letters without a zero, hence the minus 1: 0 gives A, 25 gives Z, 26 gives AA. For
    // 26 the remainder 0 adds an A, then 26 / 26 - 1 leaves 0, which puts another A in front. A
    // negative column gives an empty label.
    for (; col >= 0; col = col / kLetters - 1)
        label = static_cast<char>('A' + col % kLetters) + label;
    return label;
}

void qzGridTableBase::SetRowLabelValue(int, const qzString&) {}

void qzGridTableBase::SetColLabelValue(int, const qzString&) {}

// Asking has an effect: it creates the provider, without which SetAttr, SetRowAttr and SetColAttr
// drop what they are given.
bool qzGridTableBase::CanHaveAttributes() {
    if (!m_attrProvider)
        SetAttrProvider(new qzGridCellAttrProvider);
    return true;
}

qzGridCellAttr* qzGridTableBase::GetAttr(int row, int col, qzGridCellAttr::qzAttrKind kind) {
    return m_attrProvider ? m_attrProvider->GetAttr(row, col, kind) : nullptr;
}

// False, with the attribute released, if there is no provider to pass it to.
bool qzGridTableBase::AcceptAttr(qzGridCellAttr* attr, qzGridCellAttr::qzAttrKind kind) const {
    // A null attribute is passed on to the provider as it is, without a kind.
    if (attr && m_attrProvider)
        attr->SetKind(kind);
    else if (attr)
        attr->Release();
    return m_attrProvider != nullptr;
}

void qzGridTableBase::SetAttr(qzGridCellAttr* attr, int row, int col) {
    if (AcceptAttr(attr, qzGridCellAttr::qzAttrKindCell))
        m_attrProvider->SetAttr(attr, row, col);
}

void qzGridTableBase::SetRowAttr(qzGridCellAttr* attr, int row) {
    if (AcceptAttr(attr, qzGridCellAttr::qzAttrKindRow))
        m_attrProvider->SetRowAttr(attr, row);
}

void qzGridTableBase::SetColAttr(qzGridCellAttr* attr, int col) {
    if (AcceptAttr(attr, qzGridCellAttr::qzAttrKindCol))
        m_attrProvider->SetColAttr(attr, col);
}

void qzGridTableBase::SetAttrProvider(qzGridCellAttrProvider* provider) {
    // Takes ownership. Setting the present provider again must do nothing, since reset would
    // delete the very object it is to keep.
    if (provider != m_attrProvider.get())
        m_attrProvider.reset(provider);
}
