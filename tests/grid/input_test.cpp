/*
 * Feeds mouse and keyboard input to a grid and checks the cursor, the selection, sizes, events and
 * painted pixels. Cell positions come from Middle or CellToRect, but many label positions are
 * plain numbers that follow from the fixture's 60 pixel columns: x 119 is the right edge of column
 * 1. MakeGrid leaves the cursor on (0, 0), so the first plain click on another cell moves it there
 * and a second one starts an edit.
 */
#include "grid_fixture.h"

namespace qz::test {
namespace {

using GridInput = GridTest;

TEST_F(GridInput, EachActionLeavesWhatAFullRepaintShows) {
    MakeGrid(40, 9);
    grid->SetCellValue(1, 0, "a text that spills over three neighbours");
    grid->SetCellSize(3, 1, 2, 2);
    grid->SetColFormatBool(4);
    grid->ForceRefresh();
    // The actions share one grid and run in order, each starting from what the one before it left:
    // the text put in (1, 2) stops the spill from (1, 0), and the last asks for 99 rows to go from
    // row 5 on, more than there are.
    const std::function<void()> actions[] = {
        [&] { ClickCell(1, 1); },
        [&] { ClickCell(4, 2); },
        [&] { ClickCell(1, 2, {VK_CONTROL}); },
        [&] { Drag(grid->GetGridWindow(), Middle(0, 0), Middle(3, 1)); },
        [&] { PressKey(VK_DOWN, {VK_SHIFT}); },
        [&] {
            Click(grid->GetColLabelWindow(), {90, 10});
        },
        [&] {
            Drag(grid->GetColLabelWindow(), {119, 10}, {150, 10});
        },
        [&] { grid->SetCellValue(1, 2, "stop"); },
        [&] { TypeText("12\t"); },
        [&] { grid->InsertRows(4); },
        [&] { grid->SetCellHighlightColour(qzColour(200, 0, 0)); },
        [&] { grid->SetGridLineColour(qzColour(0, 200, 0)); },
        [&] { grid->SetColLabelSize(20), grid->SetRowLabelSize(0); },
        [&] { grid->EnableGridLines(false); },
        [&] { PressKey(VK_NEXT); },
        [&] { PressKey(VK_END, {VK_CONTROL}); },
        [&] { grid->DeleteRows(5, 99); },
    };
    for (const auto& action : actions) {
        action();
        EXPECT_TRUE(EqualsFullRepaint(grid)) << "action " << &action - actions;
    }
}

TEST_F(GridInput, DraggingAnEdgeResizesDownToTheMinimum) {
    MakeGrid(5, 4);
    grid->SetColMinimalWidth(1, 40);
    EventRecorder events(grid, {qzEVT_GRID_COL_SIZE});
    // Column 1 starts at x 60, so letting go at 65 asks for a width of 5, and the minimum of 40
    // wins.
    Drag(grid->GetColLabelWindow(), {119, 10}, {65, 10});
    EXPECT_EQ(grid->GetColSize(1), 40);
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzGridSizeEvent>().GetRowOrCol(), 1);
    EXPECT_EQ(qzWindow::GetCapture(), nullptr);
}

TEST_F(GridInput, KeysMoveAndSelectUnlessAHandlerKeepsTheEvent) {
    MakeGrid(8, 4);
    for (const int row : {2, 3, 4})
        grid->SetCellValue(row, 0, "x");
    ClickCell(6, 3, {VK_CONTROL});
    // The Ctrl click has left the cursor at (0, 0). Ctrl+Down jumps to the first filled cell, row
    // 2, then to the end of the filled run, row 4, and then to the last row, 7.
    for (const int row : {2, 4, 7}) {
        PressKey(VK_DOWN, {VK_CONTROL});
        EXPECT_EQ(grid->GetCursorRow(), row);
    }
    PressKey(VK_TAB);
    PressKey(VK_TAB, {VK_SHIFT});
    PressKey(VK_UP, {VK_SHIFT});
    ASSERT_EQ(grid->GetSelectionBlockTopLeft().GetCount(), 1u);
    EXPECT_EQ(grid->GetSelectionBlockTopLeft().Last(), qzGridCellCoords(6, 0));

    // The handler does not skip the event, and so the move to row 6 does not happen.
    const OnEvent<> handler(grid, qzEVT_GRID_SELECT_CELL, [](qzEvent&) {});
    PressKey(VK_UP);
    EXPECT_EQ(grid->GetCursorRow(), 7);
}

TEST_F(GridInput, ASecondClickTogglesACheckBox) {
    MakeGrid(3, 3);
    grid->SetCellEditor(1, 1, new qzGridCellBoolEditor);
    ClickCell(1, 1);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    ClickCell(1, 1);
    ClickCell(0, 0);
    EXPECT_STREQ(grid->GetCellValue(1, 1), "1");
}

TEST_F(GridInput, ACtrlClickOnTheCursorCellSelectsIt) {
    MakeGrid(3, 3);
    ClickCell(1, 1);
    ClickCell(2, 2, {VK_CONTROL});
    // Without Ctrl this would be the second click on the cursor cell, the one that starts an edit.
    ClickCell(1, 1, {VK_CONTROL});
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_TRUE(grid->IsInSelection(1, 1));
    EXPECT_TRUE(grid->IsInSelection(2, 2));
    EXPECT_EQ(grid->GetCurrentCell(), qzGridCellCoords(1, 1));
}

TEST_F(GridInput, ASecondClickWhoseEditIsVetoedDoesNothing) {
    MakeGrid(3, 3);
    grid->SetCellEditor(1, 1, new qzGridCellBoolEditor);
    const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_EDITOR_SHOWN,
                                       [](qzGridEvent& event) { event.Veto(); });
    ClickCell(1, 1);
    ClickCell(1, 1);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_STREQ(grid->GetCellValue(1, 1), "");
}

TEST_F(GridInput, APressOnAnEdgeTakesThatEdgeWhereverTheMouseLastHovered) {
    MakeGrid(3, 4);
    MoveMouse(grid->GetColLabelWindow(), {119, 10});
    // Without a mouse move, x 119 becomes the edge of column 0; the press must take that one and
    // not column 1, whose edge was there during the hover.
    grid->SetColSize(0, 120);
    PressMouse();
    MoveMouse(grid->GetColLabelWindow(), {140, 10});
    ReleaseMouse();
    EXPECT_EQ(grid->GetColSize(0), 140);
    EXPECT_EQ(grid->GetColSize(1), 60);
}

TEST_F(GridInput, AClickTakesTheKeyboardAndTheWheelScrolls) {
    MakeGrid(40, 3);
    // The focus starts in another window, so Down reaches the grid only if the click has brought
    // the focus back.
    AddWindow(qzRect(0, 225, 20, 10))->SetFocus();
    ClickCell(1, 1);
    PressKey(VK_DOWN);
    EXPECT_EQ(grid->GetCurrentCell(), qzGridCellCoords(2, 1));
    TurnWheel(-1);
    EXPECT_GT(grid->GetViewStart().y, 0);
    EXPECT_TRUE(EqualsFullRepaint(grid));
}

// However the mouse gets there, the rubber band starts 4 pixels away from the press.
TEST_F(GridInput, ADragInTheCellsStartsFourPixelsFromThePress) {
    MakeGrid(5, 3);
    const qzPoint press = Middle(1, 1);
    MoveMouse(grid->GetGridWindow(), press);
    PressMouse();
    // Each axis counts by itself: (3, 3) is more than 4 pixels away in a straight line and still
    // starts nothing.
    for (const qzPoint step : {qzPoint(1, 0), qzPoint(3, 3), qzPoint(3, -3)}) {
        MoveMouse(grid->GetGridWindow(), press + step);
        EXPECT_FALSE(grid->IsSelection()) << step.x << ", " << step.y;
    }
    MoveMouse(grid->GetGridWindow(), press + qzPoint(4, 0));
    EXPECT_TRUE(grid->IsInSelection(1, 1));
    ReleaseMouse();
    EXPECT_EQ(grid->GetSelectionBlockTopLeft().GetCount(), 1u);
}

// The mouse jumps over labels when it moves quickly; every line that it passed is selected.
TEST_F(GridInput, DraggingOverLabelsSelectsEveryLinePassed) {
    MakeGrid(12, 6);
    const qzRect first = grid->CellToRect(1, 1);
    const qzRect last = grid->CellToRect(8, 4);
    Drag(grid->GetRowLabelWindow(), {10, first.y + 2}, {10, last.GetBottom() - 2});
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(grid->IsInSelection(row, 3), row >= 1 && row <= 8) << "row " << row;

    // The first drag may have scrolled the grid, hence the conversion. This one runs from right to
    // left and is checked in row 10, which the first did not select.
    Drag(grid->GetColLabelWindow(), {grid->CalcScrolledPosition(last.GetPosition()).x + 2, 10},
         {grid->CalcScrolledPosition(first.GetPosition()).x + 2, 10});
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(grid->IsInSelection(10, col), col >= 1 && col <= 4) << "column " << col;
}

// Out beyond the last label, or before the first, the mouse has passed every line on its way.
TEST_F(GridInput, DraggingPastTheLabelsSelectsUpToTheEnd) {
    MakeGrid(5, 4);
    const qzRect second = grid->CellToRect(1, 2);
    const qzRect last = grid->CellToRect(4, 3);
    MoveMouse(grid->GetRowLabelWindow(), {10, second.y + 2});
    PressMouse();
    MoveMouse(grid->GetRowLabelWindow(), {10, last.GetBottom() + 20});
    ReleaseMouse();
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->IsInSelection(row, 0), row >= 1) << "row " << row;

    MoveMouse(grid->GetColLabelWindow(), {second.x + 2, 10});
    PressMouse();
    MoveMouse(grid->GetColLabelWindow(), {second.x - 10, 10});
    // Column 0 was never under the mouse, but a move from column 1 to a point left of the window
    // has passed it.
    MoveMouse(grid->GetColLabelWindow(), {-20, 10});
    ReleaseMouse();
    // Row 4 was selected before, so column 3 also shows that the old selection has gone.
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(grid->IsInSelection(4, col), col <= 2) << "column " << col;
}

// A program shows its menu where the event says the mouse is.
TEST_F(GridInput, AClickTellsWhereTheMouseIsInTheGrid) {
    MakeGrid(5, 4);
    const std::pair<qzWindow*, qzPoint> clicks[] = {
        {grid->GetGridWindow(), Middle(1, 1)},
        {grid->GetColLabelWindow(), {70, 12}},
        {grid->GetRowLabelWindow(), {14, 30}},
        {grid->GetCornerLabelWindow(), {8, 9}},
    };
    EventRecorder events(grid, {qzEVT_GRID_CELL_RIGHT_CLICK, qzEVT_GRID_LABEL_RIGHT_CLICK});
    for (const auto& [window, point] : clicks) {
        Click(window, point, Button::Right);
        ASSERT_EQ(events.Count(), 1u) << window->GetClassInfo()->GetClassName();
        // The event gives the point in the grid's own coordinates: if the column labels start 30
        // pixels in, x 70 in their window is x 100 in the grid.
        EXPECT_EQ(events.Last<qzGridEvent>().GetPosition(),
                  grid->ScreenToClient(window->ClientToScreen(point)))
            << window->GetClassInfo()->GetClassName();
        events.Clear();
    }
}

TEST_F(GridInput, ADeletionDropsTheRubberBand) {
    MakeGrid(5, 3);
    grid->HighlightBlock(2, 0, 4, 1);
    EXPECT_TRUE(grid->IsInSelection(3, 1));
    // Rows 1 to 4 go, and with them the whole band, which covered rows 2 to 4.
    grid->DeleteRows(1, 4);
    EXPECT_FALSE(grid->IsSelection());
}

} // namespace
} // namespace qz::test
