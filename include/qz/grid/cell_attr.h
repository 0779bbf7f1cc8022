#pragma once

#include <qz/core/client_data.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>

class qzGrid;
class qzGridCellEditor;
class qzGridCellRenderer;

/// How a cell, a row or a column looks and is edited. What is left unset is answered by the default
/// attribute. Attributes are shared by counting references: a new one has one, a lookup gives its
/// caller one, and a setter takes over the caller's.
class QZ_API qzGridCellAttr : public qzClientDataContainer {
public:
    enum qzAttrKind {
        qzAttrKindAny, ///< Asks a lookup to merge the cell's, the column's and the row's.
        qzAttrKindDefault,
        qzAttrKindCell,
        qzAttrKindRow,
        qzAttrKindCol,
        qzAttrKindMerged
    };

    static constexpr int kUnsetAlignment = -1;

    /// No reference is taken on `defaultAttr`.
    explicit qzGridCellAttr(qzGridCellAttr* defaultAttr = nullptr) : m_defaultAttr(defaultAttr) {}

    void AddRef() { ++m_refCount; }
    /// Deletes the attribute with its last reference.
    void Release();

    /// The copy shares the renderer and the editor.
    qzGridCellAttr* Clone() const;
    /// Fills what is unset here from `other`. The span and the default attribute are always taken,
    /// the overflow flag never.
    void MergeWith(const qzGridCellAttr* other);

    void SetTextColour(const qzColour& colour) { m_textColour = colour; }
    void SetBackgroundColour(const qzColour& colour) { m_backgroundColour = colour; }
    void SetFont(const qzFont& font) { m_font = font; }
    void SetAlignment(int horizontal, int vertical);
    /// Prefer qzGrid::SetCellSize(), which also marks the covered cells.
    void SetSize(int rows, int cols);
    void SetOverflow(bool allow = true) { m_overflow = allow; }
    void SetReadOnly(bool readOnly = true);
    void SetRenderer(qzGridCellRenderer* renderer);
    void SetEditor(qzGridCellEditor* editor);
    void SetDefAttr(qzGridCellAttr* defaultAttr) { m_defaultAttr = defaultAttr; }
    void SetKind(qzAttrKind kind) { m_kind = kind; }

    // These look at the attribute's own values only.
    bool HasTextColour() const { return m_textColour.Ok(); }
    bool HasBackgroundColour() const { return m_backgroundColour.Ok(); }
    bool HasFont() const { return m_font.Ok(); }
    bool HasAlignment() const;
    bool HasRenderer() const { return m_renderer != nullptr; }
    bool HasEditor() const { return m_editor != nullptr; }
    bool HasReadWriteMode() const { return m_readMode != ReadMode::Unset; }
    bool IsReadOnly() const { return m_readMode == ReadMode::ReadOnly; }
    /// Whether text may spill into the empty cells on its right.
    bool GetOverflow() const { return m_overflow; }
    /// For a cell that another one covers, the offset to that one: zero or negative.
    void GetSize(int* rows, int* cols) const;
    qzAttrKind GetKind() const { return m_kind; }

    const qzColour& GetTextColour() const;
    const qzColour& GetBackgroundColour() const;
    const qzFont& GetFont() const;
    /// Writes nothing if no alignment is set anywhere.
    void GetAlignment(int* horizontal, int* vertical) const;
    /// The attribute's own, else that of the cell's data type, else the grid's default one.
    qzGridCellRenderer* GetRenderer(const qzGrid* grid, int row, int col) const;
    qzGridCellEditor* GetEditor(const qzGrid* grid, int row, int col) const;

protected:
    ~qzGridCellAttr() override;

private:
    enum class ReadMode { Unset = -1, ReadWrite, ReadOnly };

    const qzGridCellAttr* GetFallback() const {
        return m_defaultAttr != this ? m_defaultAttr : nullptr;
    }

    int m_refCount = 1;
    qzColour m_textColour;
    qzColour m_backgroundColour;
    qzFont m_font;
    int m_horizontalAlign = kUnsetAlignment;
    int m_verticalAlign = kUnsetAlignment;
    int m_sizeRows = 1;
    int m_sizeCols = 1;
    bool m_overflow = true;
    qzGridCellRenderer* m_renderer = nullptr;
    qzGridCellEditor* m_editor = nullptr;
    qzGridCellAttr* m_defaultAttr;
    ReadMode m_readMode = ReadMode::Unset;
    qzAttrKind m_kind = qzAttrKindCell;
};
