/*
 * Holds the look and behaviour of grid cells as a reference-counted set of optional properties. A
 * getter returns the attribute's own value if it is set and otherwise turns to the fallback
 * attribute, while MergeWith fills the unset properties of one attribute from another. Renderers
 * and editors are counted too: their setters take over the caller's reference, and GetRenderer and
 * GetEditor return one that the caller has to release.
 */
#include <qz/grid/cell_attr.h>

#include <qz/grid/grid.h>

#include "grid/counted.h"
#include "windowing/window_private.h"

#include <utility>

using qz::Adopt;
using qz::Share;

qzGridCellAttr::~qzGridCellAttr() {
    SetRenderer(nullptr);
    SetEditor(nullptr);
}

void qzGridCellAttr::Release() {
    if (--m_refCount == 0)
        delete this;
}

qzGridCellAttr* qzGridCellAttr::Clone() const {
    auto* clone = new qzGridCellAttr;
    // Nothing is set in the new attribute yet, so merging fills it from this one. Overflow and
    // kind are outside MergeWith and follow by hand.
    clone->MergeWith(this);
    clone->m_overflow = m_overflow;
    clone->m_kind = m_kind;
    return clone;
}

// Values already set win, so several attributes have to be merged from the strongest to the
// weakest. `other` must not be null.
void qzGridCellAttr::MergeWith(const qzGridCellAttr* other) {
    if (!HasTextColour())
        m_textColour = other->m_textColour;
    if (!HasBackgroundColour())
        m_backgroundColour = other->m_backgroundColour;
    if (!HasFont())
        m_font = other->m_font;
    if (!HasAlignment())
        SetAlignment(other->m_horizontalAlign, other->m_verticalAlign);
    if (!HasRenderer())
        m_renderer = Share(other->m_renderer);
    if (!HasEditor())
        m_editor = Share(other->m_editor);
    if (!HasReadWriteMode())
        m_readMode = other->m_readMode;
    // Taken over even if a size was set here, which is why GetMergedAttr puts the cell's own size
    // back after merging.
    SetSize(other->m_sizeRows, other->m_sizeCols);
    m_defaultAttr = other->m_defaultAttr;
}

void qzGridCellAttr::SetAlignment(int horizontal, int vertical) {
    m_horizontalAlign = horizontal;
    m_verticalAlign = vertical;
}

void qzGridCellAttr::SetSize(int rows, int cols) {
    m_sizeRows = rows;
    m_sizeCols = cols;
}

void qzGridCellAttr::SetReadOnly(bool readOnly) {
    m_readMode = readOnly ? ReadMode::ReadOnly : ReadMode::ReadWrite;
}

void qzGridCellAttr::SetRenderer(qzGridCellRenderer* renderer) {
    // The old renderer is released when `previous` goes out of scope, after the new one is in
    // place.
    const auto previous = Adopt(std::exchange(m_renderer, renderer));
}

void qzGridCellAttr::SetEditor(qzGridCellEditor* editor) {
    const auto previous = Adopt(std::exchange(m_editor, editor));
}

bool qzGridCellAttr::HasAlignment() const {
    return m_horizontalAlign != kUnsetAlignment || m_verticalAlign != kUnsetAlignment;
}

void qzGridCellAttr::GetSize(int* rows, int* cols) const {
    qz::Store(rows, m_sizeRows);
    qz::Store(cols, m_sizeCols);
}

const qzColour& qzGridCellAttr::GetTextColour() const {
    if (HasTextColour())
        return m_textColour;
    return GetFallback() ? GetFallback()->GetTextColour() : qzNullColour;
}

const qzColour& qzGridCellAttr::GetBackgroundColour() const {
    if (HasBackgroundColour())
        return m_backgroundColour;
    return GetFallback() ? GetFallback()->GetBackgroundColour() : qzNullColour;
}

const qzFont& qzGridCellAttr::GetFont() const {
    if (HasFont())
        return m_font;
    return GetFallback() ? GetFallback()->GetFont() : qzNullFont;
}

// With neither an alignment nor a fallback nothing is written, so the caller's variables keep
// their values.
void qzGridCellAttr::GetAlignment(int* horizontal, int* vertical) const {
    if (HasAlignment()) {
        qz::Store(horizontal, m_horizontalAlign);
        qz::Store(vertical, m_verticalAlign);
    } else if (GetFallback()) {
        GetFallback()->GetAlignment(horizontal, vertical);
    }
}

qzGridCellRenderer* qzGridCellAttr::GetRenderer(const qzGrid* grid, int row, int col) const {
    // The default attribute holds its own renderer back, so that the grid's renderer for this cell
    // goes before it.
    if (m_renderer && m_defaultAttr != this)
        return Share(m_renderer);
    if (qzGridCellRenderer* typed = grid ? grid->GetDefaultRendererForCell(row, col) : nullptr)
        return typed;
    // No grid is passed on, since its renderer for the cell has already been asked for.
    return GetFallback() ? GetFallback()->GetRenderer(nullptr, 0, 0) : Share(m_renderer);
}

qzGridCellEditor* qzGridCellAttr::GetEditor(const qzGrid* grid, int row, int col) const {
    if (m_editor && m_defaultAttr != this)
        return Share(m_editor);
    if (qzGridCellEditor* typed = grid ? grid->GetDefaultEditorForCell(row, col) : nullptr)
        return typed;
    return GetFallback() ? GetFallback()->GetEditor(nullptr, 0, 0) : Share(m_editor);
}
