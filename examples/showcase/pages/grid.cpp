/*
 * Builds a grid whose columns get their renderers and editors from type names, fills it from a
 * constant table, and adds a spanning cell and a selection. The column enum is the index into the
 * headings, the types and each stock row, so all of these must change together. Build is passed to
 * the Page constant.
 */
#include "page.h"

#include <qz/grid/grid.h>

namespace {

using namespace showcase;

enum Column { kItem, kCount, kPrice, kPacked, kShelf, kNote, kColumns };

const char* const kHeadings[kColumns] = {"Item", "Count", "Price", "Packed", "Shelf", "Note"};
const char* const kTypes[kColumns] = {
    "string", "long:0,99", "double:6,2", "bool", "choice:Top,Middle,Bottom", "string"};
const char* const kStock[][kColumns] = {
    {"Compass", "4", "12.5", "1", "Top", "A long note spills into the empty cells beside it"},
    {"Lantern", "12", "31", "", "Bottom", ""},
    {"Rope", "7", "8.75", "1", "Middle", "30 m"},
};

qzWindow* Build(qzWindow* parent) {
    auto* grid = new qzGrid(parent);
    grid->CreateGrid(100, 12);
    grid->SetRowLabelSize(40);
    grid->SetColLabelAlignment(qzALIGN_CENTRE, qzALIGN_CENTRE);
    for (int col = 0; col < kColumns; ++col) {
        auto* attr = new qzGridCellAttr;
        attr->SetRenderer(grid->GetDefaultRendererForType(kTypes[col]));
        attr->SetEditor(grid->GetDefaultEditorForType(kTypes[col]));
        grid->SetColAttr(col, attr);
        grid->SetColLabelValue(col, kHeadings[col]);
        int row = 0;
        for (const auto& item : kStock)
            grid->SetCellValue(row++, col, item[col]);
    }

    // Covers rows 5 to 7 and columns 4 to 6, so it reaches one column past kNote. The calls below
    // address the span by its top left cell.
    grid->SetCellSize(5, kShelf, 3, 3);
    grid->SetCellValue(5, kShelf, "One cell that spans nine");
    grid->SetCellAlignment(5, kShelf, qzALIGN_CENTRE, qzALIGN_CENTRE);
    grid->SetCellBackgroundColour(5, kShelf, qzColour(255, 244, 200));
    grid->SetReadOnly(5, kShelf);
    grid->SelectBlock(1, kCount, 2, kPrice);
    return grid;
}

const Page kPage("Grid", "Typed cells with their own editors, spans and selections.", Build);

} // namespace
