#pragma once

#include <qz/html/cell.h>

/// A container whose children are the cells of a table. It keeps no grid, only the place of each
/// cell, so that large spans cost no memory.
class qzHtmlTableCell final : public qzHtmlContainerCell {
public:
    qzHtmlTableCell(qzHtmlContainerCell* parent, const qzHtmlTag& table, double pixelScale);

    void StartRow(const qzHtmlTag& tr);
    /// Gives a child the next free place of the current row.
    void PlaceCell(qzHtmlContainerCell* cell, const qzHtmlTag& td);
    /// Gives back the room that the cells of a table grown one by one leave spare, since a page
    /// may have thousands of small tables.
    void EndTable();

    void Layout(int width) override;
    bool CanBePassedOver(qzHtmlDrawingState& state) const override {
        return CanChildrenBePassedOver(state);
    }

private:
    struct ColumnInfo {
        /// 0 for a column that shares what the others leave.
        int requestedWidth = 0;
        int units = qzHTML_UNITS_PERCENT;
        int minWidth = 0;
        int left = 0;
        int width = 0;
        /// The first row that no cell placed so far covers.
        int firstFreeRow = 0;
    };

    struct CellSlot {
        qzHtmlContainerCell* cell;
        int row;
        int column;
        int rowSpan;
        int columnSpan;
        int verticalAlign;
    };

    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    void GrowColumns(int count);
    void GrowRows(int count);
    void MoveToFreeSlot();
    void Decorate(qzHtmlContainerCell* cell, const qzHtmlTag& td) const;

    void TrimSpans();
    void ComputeMinWidths();
    void ComputeColumnWidths();
    void ComputeColumnPositions();
    int GetFullWidth(const CellSlot& slot) const;
    std::vector<int> ComputeRowTops();

    std::vector<ColumnInfo> m_columns;
    /// In the order of their rows.
    std::vector<CellSlot> m_slots;
    int m_rowCount = 0;
    int m_spacing;
    int m_padding;
    int m_column = qzNOT_FOUND;
    int m_row = qzNOT_FOUND;
    bool m_hasBorders;
    bool m_minWidthsAreKnown = false;
    qzColour m_tableBackground;
    qzColour m_rowBackground;
    qzString m_tableVerticalAlign;
    qzString m_rowVerticalAlign;
    double m_pixelScale;
};
