/*
 * Gives the grid tests one grid at a time on the panel, with known sizes, the focus and the cursor
 * on (0, 0).
 */
#pragma once

#include "support/window_fixture.h"

#include <qz/grid/grid.h>

namespace qz::test {

class GridTest : public PanelTest {
protected:
    void MakeGrid(int rows, int cols) { MakeGrid(new qzGridStringTable(rows, cols)); }

    /// The grid takes ownership.
    void MakeGrid(qzGridTableBase* table) {
        // Deleting null does nothing, so this also works for the first grid and after a handler
        // has deleted the grid and cleared the member.
        delete grid;
        grid = new qzGrid(panel, qzID_ANY, qzPoint(), qzSize(380, 220));
        grid->SetRowLabelSize(30);
        grid->SetDefaultColSize(60);
        grid->SetTable(table, true);
        grid->SetCurrentCell({0, 0});
        grid->GetGridWindow()->SetFocus();
        Settle();
    }

    qzPoint Middle(int row, int col) const {
        const qzRect rect = grid->CellToRect(row, col);
        // Clicks need window coordinates, and CellToRect ignores scrolling.
        return grid->CalcScrolledPosition({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }

    void ClickCell(int row, int col, Modifiers keys = {}) {
        Click(grid->GetGridWindow(), Middle(row, col), Button::Left, keys);
    }

    qzGrid* grid = nullptr;
};

} // namespace qz::test
