/*
 * Reads and changes cell attributes, which the table stores and the grid's default attribute backs
 * up. Getters go through GetCellAttr, which asks a one-entry cache before the table; setters for
 * one cell go through ChangeCellAttr, which edits the cell's own attribute and empties that cache.
 * Attributes, renderers and editors are reference counted: Share adds a reference, and Adopt takes
 * one over and drops it at the end of its scope unless it is released. The setters here request no
 * repaint themselves.
 */
#include <qz/grid/grid.h>

#include <qz/grid/type_registry.h>

#include "grid/counted.h"
#include "grid/grid_direction.h"

#include <utility>

using qz::Adopt;
using qz::Share;

void qzGrid::ClearAttrCache() const {
    m_attrCacheRow = -1;
    // The member is null before the old reference is dropped at the end of the scope.
    const auto cached = Adopt(std::exchange(m_attrCache, nullptr));
}

// A null attribute is not remembered, so a cell without one asks the table again each time. The
// new reference is taken before the old one is dropped, which keeps the object alive if both are
// the same.
void qzGrid::CacheAttr(int row, int col, qzGridCellAttr* attr) const {
    if (!attr)
        return;
    const auto previous = Adopt(std::exchange(m_attrCache, Share(attr)));
    m_attrCacheRow = row;
    m_attrCacheCol = col;
}

// On a hit the caller gets a reference of its own. On a miss the output is left untouched, and
// GetCellAttr relies on its null surviving.
bool qzGrid::LookupAttr(int row, int col, qzGridCellAttr** attr) const {
    if (!m_attrCache || row != m_attrCacheRow || col != m_attrCacheCol)
        return false;
    *attr = Share(m_attrCache);
    return true;
}

// Returns a reference that the caller must drop, whether the attribute came from the cache, the
// table or the default. A negative row or a missing table leads straight to the default.
qzGridCellAttr* qzGrid::GetCellAttr(int row, int col) const {
    qzGridCellAttr* attr = nullptr;
    if (row >= 0 && m_table && !LookupAttr(row, col, &attr)) {
        attr = m_table->GetAttr(row, col, qzGridCellAttr::qzAttrKindAny);
        CacheAttr(row, col, attr);
    }
    if (!attr)
        return Share(m_defaultCellAttr);
    // Values that the attribute does not set itself are looked up in the default one, so it is
    // linked on every call, cached or not.
    attr->SetDefAttr(m_defaultCellAttr);
    return attr;
}

// Asks for the cell's own attribute rather than the merged one, so that a change to the cell does
// not reach its row or column. Null without a table; otherwise the caller owns one reference.
qzGridCellAttr* qzGrid::GetOrCreateCellAttr(int row, int col) const {
    if (!m_table)
        return nullptr;
    qzGridCellAttr* attr = m_table->GetAttr(row, col, qzGridCellAttr::qzAttrKindCell);
    if (!attr) {
        attr = new qzGridCellAttr(m_defaultCellAttr);
        // The table gets a second reference, because the one from new goes to the caller.
        m_table->SetAttr(Share(attr), row, col);
    }
    ClearAttrCache(); // the caller is about to change what a cached merger was made from
    return attr;
}

bool qzGrid::CanHaveAttributes() const {
    return m_table && m_table->CanHaveAttributes();
}

// Takes over the caller's reference. If the table cannot hold attributes, the reference is dropped
// on return instead of leaking.
void qzGrid::SetAttr(int row, int col, qzGridCellAttr* attr) {
    auto owned = Adopt(attr);
    if (CanHaveAttributes())
        m_table->SetAttr(owned.release(), row, col);
    ClearAttrCache();
}

void qzGrid::SetRowAttr(int row, qzGridCellAttr* attr) {
    auto owned = Adopt(attr);
    if (CanHaveAttributes())
        m_table->SetRowAttr(owned.release(), row);
    // One row attribute can affect the cached cell whichever column it is in, so the cache is
    // emptied without comparing positions.
    ClearAttrCache();
}

void qzGrid::SetColAttr(int col, qzGridCellAttr* attr) {
    auto owned = Adopt(attr);
    if (CanHaveAttributes())
        m_table->SetColAttr(owned.release(), col);
    ClearAttrCache();
}

template <typename Change>
void qzGrid::ChangeCellAttr(int row, int col, Change change) {
    // CanHaveAttributes implies a table, without which GetOrCreateCellAttr would return null and
    // could not be dereferenced. The adopted temporary holds its reference until the change has
    // run.
    if (CanHaveAttributes())
        change(*Adopt(GetOrCreateCellAttr(row, col)));
}

void qzGrid::SetCellBackgroundColour(int row, int col, const qzColour& colour) {
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetBackgroundColour(colour); });
}

qzColour qzGrid::GetCellBackgroundColour(int row, int col) const {
    // The colour is returned by value, so it outlasts the attribute reference dropped at the end
    // of this statement.
    return Adopt(GetCellAttr(row, col))->GetBackgroundColour();
}

void qzGrid::SetDefaultCellBackgroundColour(const qzColour& colour) {
    m_defaultCellAttr->SetBackgroundColour(colour);
}

qzColour qzGrid::GetDefaultCellBackgroundColour() const {
    return m_defaultCellAttr->GetBackgroundColour();
}

void qzGrid::SetCellTextColour(int row, int col, const qzColour& colour) {
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetTextColour(colour); });
}

qzColour qzGrid::GetCellTextColour(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->GetTextColour();
}

void qzGrid::SetDefaultCellTextColour(const qzColour& colour) {
    m_defaultCellAttr->SetTextColour(colour);
}

qzColour qzGrid::GetDefaultCellTextColour() const {
    return m_defaultCellAttr->GetTextColour();
}

void qzGrid::SetCellFont(int row, int col, const qzFont& font) {
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetFont(font); });
}

qzFont qzGrid::GetCellFont(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->GetFont();
}

void qzGrid::SetDefaultCellFont(const qzFont& font) {
    m_defaultCellAttr->SetFont(font);
}

qzFont qzGrid::GetDefaultCellFont() const {
    return m_defaultCellAttr->GetFont();
}

void qzGrid::SetCellOverflow(int row, int col, bool allow) {
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetOverflow(allow); });
}

bool qzGrid::GetCellOverflow(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->GetOverflow();
}

void qzGrid::SetDefaultCellOverflow(bool allow) {
    m_defaultCellAttr->SetOverflow(allow);
}

bool qzGrid::GetDefaultCellOverflow() const {
    return m_defaultCellAttr->GetOverflow();
}

void qzGrid::SetCellRenderer(int row, int col, qzGridCellRenderer* renderer) {
    // Ownership passes to the attribute only if the change runs. Otherwise the renderer's
    // reference is dropped here.
    auto owned = Adopt(renderer);
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetRenderer(owned.release()); });
}

qzGridCellRenderer* qzGrid::GetCellRenderer(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->GetRenderer(this, row, col);
}

void qzGrid::SetDefaultRenderer(qzGridCellRenderer* renderer) {
    m_defaultCellAttr->SetRenderer(renderer);
}

qzGridCellRenderer* qzGrid::GetDefaultRenderer() const {
    return m_defaultCellAttr->GetRenderer(nullptr, 0, 0);
}

qzGridCellRenderer* qzGrid::GetDefaultRendererForType(const qzString& typeName) const {
    return m_typeRegistry->GetRenderer(m_typeRegistry->FindOrCloneDataType(typeName));
}

qzGridCellRenderer* qzGrid::GetDefaultRendererForCell(int row, int col) const {
    return m_table ? GetDefaultRendererForType(m_table->GetTypeName(row, col)) : nullptr;
}

void qzGrid::SetCellEditor(int row, int col, qzGridCellEditor* editor) {
    auto owned = Adopt(editor);
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetEditor(owned.release()); });
}

// The result carries a reference for the caller; ShowCellEditControl keeps it as the active
// editor's.
qzGridCellEditor* qzGrid::GetCellEditor(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->GetEditor(this, row, col);
}

void qzGrid::SetDefaultEditor(qzGridCellEditor* editor) {
    m_defaultCellAttr->SetEditor(editor);
}

qzGridCellEditor* qzGrid::GetDefaultEditor() const {
    return m_defaultCellAttr->GetEditor(nullptr, 0, 0);
}

qzGridCellEditor* qzGrid::GetDefaultEditorForType(const qzString& typeName) const {
    return m_typeRegistry->GetEditor(m_typeRegistry->FindOrCloneDataType(typeName));
}

qzGridCellEditor* qzGrid::GetDefaultEditorForCell(int row, int col) const {
    return m_table ? GetDefaultEditorForType(m_table->GetTypeName(row, col)) : nullptr;
}

void qzGrid::SetCellAlignment(int row, int col, int horizontal, int vertical) {
    ChangeCellAttr(row, col,
                   [&](qzGridCellAttr& attr) { attr.SetAlignment(horizontal, vertical); });
}

void qzGrid::GetCellAlignment(int row, int col, int* horizontal, int* vertical) const {
    Adopt(GetCellAttr(row, col))->GetAlignment(horizontal, vertical);
}

void qzGrid::SetDefaultCellAlignment(int horizontal, int vertical) {
    m_defaultCellAttr->SetAlignment(horizontal, vertical);
}

void qzGrid::GetDefaultCellAlignment(int* horizontal, int* vertical) const {
    m_defaultCellAttr->GetAlignment(horizontal, vertical);
}

void qzGrid::SetReadOnly(int row, int col, bool isReadOnly) {
    ChangeCellAttr(row, col, [&](qzGridCellAttr& attr) { attr.SetReadOnly(isReadOnly); });
}

bool qzGrid::IsReadOnly(int row, int col) const {
    return Adopt(GetCellAttr(row, col))->IsReadOnly();
}

void qzGrid::GetCellSize(int row, int col, int* numRows, int* numCols) const {
    Adopt(GetCellAttr(row, col))->GetSize(numRows, numCols);
}

// Makes a span of cells with its main cell at the given position. Sizes below 1 and cells outside
// the grid are ignored.
void qzGrid::SetCellSize(int row, int col, int numRows, int numCols) {
    if (numRows < 1 || numCols < 1 || !IsCell({row, col}))
        return;
    // The span is cut at the grid's edge. In a grid of 10 rows and 5 columns, asking for 4 by 4 at
    // (8, 3) gives rows 8 to 9 and columns 3 to 4. Comparing with the lines that remain also keeps
    // a huge size from overflowing.
    const Block span{row, col, row + std::min(numRows, GetNumberRows() - row) - 1,
                     col + std::min(numCols, GetNumberCols() - col) - 1};
    const auto setSize = [this](int r, int c, const qzGridCellCoords& size) {
        ChangeCellAttr(r, c,
                       [&](qzGridCellAttr& attr) { attr.SetSize(size.GetRow(), size.GetCol()); });
    };

    // Every older span that the new one touches is first broken up completely, including its cells
    // outside the new span, which would otherwise still refer to a main cell that no longer covers
    // them. This has to finish before the new sizes are written, or it could reset some of them.
    span.ForEachCell([&](int r, int c) {
        if (const Block old = GetSpan({r, c}); !old.IsOneCell())
            old.ForEachCell([&](int oldRow, int oldCol) { setSize(oldRow, oldCol, {1, 1}); });
    });
    // The main cell stores the size of the span and the others their offset back to it. In a 2 by
    // 2 span at (8, 3), cell (8, 3) stores (2, 2) and cell (9, 4) stores (-1, -1).
    span.ForEachCell([&](int r, int c) { setSize(r, c, span.SpanSizeAt(r, c)); });
}

void qzGrid::RegisterDataType(const qzString& typeName, qzGridCellRenderer* renderer,
                              qzGridCellEditor* editor) {
    m_typeRegistry->RegisterDataType(typeName, renderer, editor);
}

void qzGrid::SetColFormatBool(int col) {
    SetColFormatCustom(col, qzGRID_TYPE_BOOL);
}

void qzGrid::SetColFormatNumber(int col) {
    SetColFormatCustom(col, qzGRID_TYPE_LONG);
}

void qzGrid::SetColFormatFloat(int col, int width, int precision) {
    qzString typeName = qzGRID_TYPE_DOUBLE;
    // The parameters become part of the type name: width 6 and precision 2 append ":6,2". If only
    // one is given, the other is written as -1; if neither is, the plain type name is used.
    if (width != -1 || precision != -1)
        typeName << ':' << width << ',' << precision;
    SetColFormatCustom(col, typeName);
}

void qzGrid::SetColFormatCustom(int col, const qzString& typeName) {
    if (!m_table)
        return;
    // Row -1 stands for no particular cell, as only the column's attribute is wanted.
    qzGridCellAttr* attr = m_table->GetAttr(-1, col, qzGridCellAttr::qzAttrKindCol);
    if (!attr)
        attr = new qzGridCellAttr;
    attr->SetRenderer(GetDefaultRendererForType(typeName));
    // A check box that opened a text editor when clicked would store whatever is typed as ticked.
    if (typeName == qzGRID_TYPE_BOOL && !attr->HasEditor())
        attr->SetEditor(GetDefaultEditorForType(typeName));
    // Hands over the reference obtained above, whether from the table or from new, and empties the
    // cache.
    SetColAttr(col, attr);
}
