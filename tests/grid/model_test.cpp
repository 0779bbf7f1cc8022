/*
 * Checks the grid's model and layout: where lines and cells lie, how spans, attributes and
 * selection follow changes, and when the native windows catch up. The random test applies the same
 * change to a real grid and to a plain array of cells, then compares them after every step, once
 * for rows and once for columns. Objects handed to a grid can carry a counter, so that a test
 * deletes the grid and expects the count back at zero. The layout tests put a grid that counts its
 * calls to the scroll bars in place of the fixture's, and set the counter to zero once the first
 * layout has settled.
 */
#include "grid_fixture.h"

#include <qz/grid/cell_attr_provider.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <random>

namespace qz::test {
namespace {

using GridModel = GridTest;

/// Counts the living objects that carry one.
struct Tally : qzClientData {
    // The reference binds to the counter itself after the increment, so the counter has to outlive
    // each tally made from it.
    explicit Tally(int& counter) : count(++counter) {}
    ~Tally() override { --count; }
    int& count;
};

// Hands the object a tally that is deleted along with it. Returning the object lets the call stand
// inside the setter that takes the object over.
template <typename T>
T* Counted(T* object, int& count) {
    object->SetClientObject(new Tally(count));
    return object;
}

struct Cell {
    // -1 means that no colour was set; such a cell is expected to show a text colour with no red
    // in it.
    int red = -1;
    // 0 means that the cell belongs to no span. Other labels come from lastSpan and are not used
    // twice.
    int span = 0;
    // Marks the cell at which a span was set. It is true only together with a span label, and
    // deleting its row ends the whole span.
    bool main = false;
    bool selected = false;
};

/// A cell for every cell. Spans are labels that their cells share.
struct DenseModel {
    static constexpr int kCols = 5;
    // The rows, each with a fixed number of columns. heights has one entry for each row, and both
    // must grow and shrink together.
    std::vector<std::array<Cell, kCols>> cells;
    std::vector<int> heights;
    int lastSpan = 0;

    // Frees every cell of a span, wherever it lies. Label 0 changes nothing, because cells without
    // a span are not main cells either.
    void Dissolve(int span) {
        for (auto& row : cells)
            for (Cell& cell : row)
                if (cell.span == span)
                    cell.span = 0, cell.main = false;
    }

    // Sets a span that is cut off at the edges of the model. A new span that touches only one cell
    // of an older one still ends all of the older one. With 12 rows, a span of 3 rows from row 11
    // covers row 11 alone.
    void Span(int top, int left, int rows, int cols) {
        ++lastSpan;
        for (int r = top; r < std::min<int>(top + rows, cells.size()); ++r) {
            for (int c = left; c < std::min(left + cols, kCols); ++c) {
                // Dissolving comes before the new label is written. Cells that already took the
                // new label are left alone, since the label dissolved here is always an older one
                // or 0.
                Dissolve(cells[r][c].span);
                cells[r][c].span = lastSpan;
            }
        }
        cells[top][left].main = true;
    }

    // Puts a row before pos, which must be an existing row. A span grows only if it has cells on
    // both sides of the gap: with labels 4 above and 4 below the new cell gets 4, with 4 above and
    // 7 below it gets 0. At pos 0 there is nothing above, so no span grows.
    void Insert(int pos, int height) {
        std::array<Cell, kCols> row{};
        for (int c = 0; pos > 0 && c < kCols; ++c)
            if (cells[pos - 1][c].span == cells[pos][c].span)
                row[c].span = cells[pos][c].span;
        cells.insert(cells.begin() + pos, row);
        heights.insert(heights.begin() + pos, height);
    }

    // A span that began in this row disappears with it. One that began further up just loses a
    // row, because its other cells keep their label.
    void Delete(int pos) {
        for (const Cell& cell : cells[pos])
            if (cell.main)
                Dissolve(cell.span);
        cells.erase(cells.begin() + pos);
        heights.erase(heights.begin() + pos);
    }

    // Returns the rectangle of a cell, or of the whole span that it belongs to, so every cell of a
    // span gives the same answer.
    qzRect Rect(int row, int col) const {
        std::optional<qzRect> bounds;
        const int span = cells[row][col].span;
        for (int r = 0, y = 0; r < int(cells.size()); y += heights[r++])
            for (int c = 0; c < kCols; ++c)
                if (span ? cells[r][c].span == span : r == row && c == col) {
                    // The first match fixes the corner and each later one moves the far edge, so
                    // the last match, at the bottom right, decides the size. Columns are 60 wide
                    // and a cell leaves out its last pixel: columns 1 and 2 together give x = 60
                    // and a width of 2 * 60 + 59 - 60 = 119. A row of height 0 gives a height of
                    // -1.
                    const qzPoint at = bounds ? bounds->GetPosition() : qzPoint(c * 60, y);
                    bounds = qzRect(at, qzSize(c * 60 + 59 - at.x, y + heights[r] - 1 - at.y));
                }
        return *bounds;
    }
};

/// The parameter says whether the model's rows stand for the grid's columns.
class GridRandom : public GridTest, public testing::WithParamInterface<bool> {
protected:
    // Turns a model position into the grid's row and column. The model's r runs along the lines
    // under test, which are columns when the parameter is true.
    std::pair<int, int> Turn(int r, int c) const {
        return GetParam() ? std::pair(c, r) : std::pair(r, c);
    }

    // Compares each line's position and each cell's rectangle, colour and selection. A failed
    // assertion leaves only this method, so the caller has to look at HasFailure before it goes
    // on.
    void ExpectSame(const DenseModel& model) const;
};

INSTANTIATE_TEST_SUITE_P(BothWays, GridRandom, testing::Bool());

void GridRandom::ExpectSame(const DenseModel& model) const {
    const bool turned = GetParam();
    const int lines = turned ? grid->GetNumberCols() : grid->GetNumberRows();
    ASSERT_EQ(lines, int(model.cells.size()));
    for (int r = 0, y = 0; r < lines; y += model.heights[r++]) {
        ASSERT_EQ(turned ? grid->GetColLeft(r) : grid->GetRowTop(r), y);
        // A line of height 0 holds no pixel. The position where it starts belongs to a later line,
        // so the search by position is checked only for lines that have a size.
        ASSERT_TRUE(model.heights[r] == 0 || (turned ? grid->XToCol(y) : grid->YToRow(y)) == r);
        for (int c = 0; c < DenseModel::kCols; ++c) {
            const auto [row, col] = Turn(r, c);
            const Cell& cell = model.cells[r][c];
            const qzRect rect = model.Rect(r, c);
            // For turned lines the model's rectangle is mirrored: x changes places with y, and the
            // width with the height.
            ASSERT_EQ(grid->CellToRect(row, col),
                      turned ? qzRect(rect.y, rect.x, rect.height, rect.width) : rect)
                << r << ',' << c;
            ASSERT_EQ(grid->GetCellTextColour(row, col).Red(), std::max(cell.red, 0));
            ASSERT_EQ(grid->IsInSelection(row, col), cell.selected) << r << ',' << c;
        }
    }
}

TEST_P(GridRandom, ChangesAgreeWithADenseModelAndLeakNothing) {
    const bool turned = GetParam();
    MakeGrid(turned ? DenseModel::kCols : 12, turned ? 12 : DenseModel::kCols);
    // Rows get the default size of columns, so that one model with columns 60 wide fits both
    // directions.
    grid->SetDefaultRowSize(grid->GetDefaultColSize());
    DenseModel model;
    model.cells.resize(12);
    model.heights.assign(12, grid->GetDefaultRowSize());
    // The fixed seed makes a failing step come back at each run.
    std::mt19937 random(16);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    int alive = 0;

    // The batch stays open to the end, so all comparisons are made while layout is put off.
    grid->BeginBatch();
    for (int step = 0; step < 500 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        const int rows = model.cells.size();
        // The draws happen in the order in which they are written; reordering these variables
        // changes the whole sequence. n and m lie between 1 and 3.
        const int r = pick(rows), c = pick(5), n = 1 + pick(3), m = 1 + pick(3);
        const auto [row, col] = Turn(r, c);
        switch (pick(9)) {
        case 0:
            turned ? grid->InsertCols(r) : grid->InsertRows(r);
            model.Insert(r, grid->GetDefaultRowSize());
            // A block takes the new row in, but only between two selected cells.
            for (int i = 0; i < 5; ++i) {
                // The old row r is now r + 1, so these are the neighbours on both sides of the new
                // row.
                const bool between =
                    r > 0 && model.cells[r - 1][i].selected && model.cells[r + 1][i].selected;
                // The model does not know which blocks made the selection. Between two selected
                // cells it therefore takes over the grid's answer, since they may belong to one
                // block or to two. Anywhere else it expects the new cell to be unselected.
                model.cells[r][i].selected =
                    between && grid->IsInSelection(Turn(r, i).first, Turn(r, i).second);
            }
            break;
        case 1:
            // Never goes below 6 lines, so the later draws always have lines to work on. The model
            // follows only if the grid reports success.
            if (rows > 6 && (turned ? grid->DeleteCols(r) : grid->DeleteRows(r)))
                model.Delete(r);
            break;
        case 2:
            // Gives 0, 13 or 26, so about a third of these steps hide the line.
            model.heights[r] = pick(3) * 13;
            turned ? grid->SetColSize(r, model.heights[r]) : grid->SetRowSize(r, model.heights[r]);
            break;
        case 3:
            // The grid gets the full extent even where it reaches past the last line, and has to
            // cut it off as the model does.
            grid->SetCellSize(row, col, turned ? m : n, turned ? n : m);
            model.Span(r, c, n, m);
            break;
        case 4:
            // The assignment inside the argument keeps model and grid at the same value. The
            // renderer and the editor replace those of earlier steps, which have to be released
            // for the final count to reach 0.
            grid->SetCellTextColour(row, col, qzColour(model.cells[r][c].red = pick(256), 0, 0));
            grid->SetCellRenderer(row, col, Counted(new qzGridCellNumberRenderer, alive));
            grid->SetCellEditor(row, col, Counted(new qzGridCellBoolEditor, alive));
            break;
        case 5:
            (grid->*(turned ? &qzGrid::SetColAttr : &qzGrid::SetRowAttr))(
                r, Counted(new qzGridCellAttr, alive));
            break;
        case 6: {
            // The last line and column are cut off at the edge: r = 11 and n = 3 with 12 lines
            // give 11. The block is then given from its last corner to its first, so the grid has
            // to put the corners in order.
            const auto [lastRow, lastCol] = Turn(std::min(r + n, rows) - 1, std::min(c + m, 5) - 1);
            grid->SelectBlock(lastRow, lastCol, row, col, true);
            for (int i = r; i < std::min(r + n, rows); ++i)
                for (int j = c; j < std::min(c + m, 5); ++j)
                    model.cells[i][j].selected = true;
            break;
        }
        case 7:
            // Selects when n is 1 and deselects when it is 2 or 3. The line is added to what is
            // already selected.
            if (turned)
                n == 1 ? grid->SelectCol(r, true) : grid->DeselectCol(r);
            else
                n == 1 ? grid->SelectRow(r, true) : grid->DeselectRow(r);
            for (Cell& cell : model.cells[r])
                cell.selected = n == 1;
            break;
        default: grid->DeselectCell(row, col); model.cells[r][c].selected = false;
        }
        ExpectSame(model);
    }
    // Without objects still alive here, the count of 0 after the deletion would prove nothing.
    EXPECT_GT(alive, 0);
    delete grid;
    EXPECT_EQ(alive, 0);
}

TEST_F(GridModel, ColumnsMoveWithTheirSizesButLabelsStay) {
    MakeGrid(3, 3);
    grid->SetColLabelValue(1, "x");
    grid->SetCellValue(0, 1, "v");
    grid->SetColSize(1, 33);
    grid->SetColMinimalWidth(1, 20);
    // The second minimum for the same column has to replace the first.
    grid->SetColMinimalWidth(1, 25);
    grid->InsertCols(0, 2);
    EXPECT_EQ(grid->GetCellValue(0, 3), "v");
    // Two new columns and the old column 0 take 3 * 60 = 180 pixels; the moved column adds its own
    // 33.
    EXPECT_EQ(grid->GetColRight(3), 213);
    EXPECT_EQ(grid->GetColMinimalWidth(3), 25);
    EXPECT_EQ(grid->GetColLabelValue(1), "x");
    // 26 labels of one letter and 676 of two come first, so index 702 is the first with three. The
    // label can be asked for although the grid has only five columns.
    EXPECT_EQ(grid->GetColLabelValue(702), "AAA");
    EXPECT_EQ(grid->CellToRect(0, 5), qzGridNoCellRect);

    EXPECT_FALSE(grid->DeleteCols(5));
    // The count is cut off at the columns that exist, which removes all of them. A grid with rows
    // but no columns has no cell, so Ctrl+End must not make one current.
    EXPECT_TRUE(grid->DeleteCols(0, 99));
    grid->AppendRows();
    PressKey(VK_END, {VK_CONTROL});
    EXPECT_EQ(grid->GetCurrentCell(), qzGridNoCellCoords);
    grid->AppendCols();
    EXPECT_EQ(grid->GetCurrentCell(), qzGridCellCoords(0, 0));
}

TEST_F(GridModel, AttributesMergeAndCopySoundly) {
    MakeGrid(3, 3);
    int alive = 0;
    auto* shared = Counted(new qzGridCellAttr, alive);
    shared->SetOverflow(false);
    shared->SetReadOnly(false);
    // The cell and the column each take over one reference, so the second owner needs one of its
    // own.
    shared->AddRef();
    grid->SetAttr(1, 1, shared);
    grid->SetColAttr(1, shared);
    auto* row = Counted(new qzGridCellAttr, alive);
    row->SetBackgroundColour(qzColour(1, 2, 3));
    grid->SetRowAttr(1, row);
    // The cell's own attribute sets no background, so the row's shows through. Once the cell has a
    // colour, that one wins.
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), qzColour(1, 2, 3));
    grid->SetCellBackgroundColour(1, 1, qzColour(4, 5, 6));
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), qzColour(4, 5, 6));

    qzGridCellWithAttrArray entries;
    // Adds two entries for one clone. Removing the first must leave the clone alive for the
    // second, which then moves to index 0. The array still holds the clone when alive is checked,
    // so a clone may not carry the tally along.
    entries.Add(qzGridCellWithAttr(0, 0, shared->Clone()), 2);
    entries.RemoveAt(0);
    EXPECT_FALSE(entries[0].GetAttr()->GetOverflow());
    EXPECT_TRUE(entries[0].GetAttr()->HasReadWriteMode());
    delete grid;
    EXPECT_EQ(alive, 0);
}

TEST_F(GridModel, SelectionListsKeepTheirOrderThroughAModeChange) {
    MakeGrid(10, 4);
    grid->SelectCol(0);
    grid->SelectRow(7, true);
    grid->SelectRow(5, true);
    grid->SelectBlock(1, 1, 2, 2, true);
    // Column 0 cannot stay selected in a mode of rows and is dropped, while rows 7 and 5 keep the
    // order in which they were selected.
    grid->SetSelectionMode(qzGrid::qzGridSelectionRows);
    EventRecorder events(grid, {qzEVT_GRID_RANGE_SELECT});
    grid->SelectRow(3, true);
    // Row 2 lies in the block of rows 1 and 2 that the mode change widened, so it sends no event
    // and the count stays at 1.
    grid->SelectRow(2, true);

    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzGridRangeSelectEvent>().GetBottomRight(), qzGridCellCoords(3, 3));
    const qzArrayInt rows = grid->GetSelectedRows();
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{7, 5}));
    // Row 3 is kept as the end of a block, not in the list of selected rows.
    EXPECT_EQ(grid->GetSelectionBlockBottomRight().Last(), qzGridCellCoords(3, 3));
    EXPECT_TRUE(grid->GetSelectedCols().IsEmpty());
}

// Cell by cell, a long column would cut the selection into two blocks for each of its rows.
TEST_F(GridModel, DeselectingALineCutsTheSelectionOnceAlongIt) {
    constexpr int kRows = 5000;
    MakeGrid(kRows, 4);
    grid->SelectAll();
    // The row and the block repeat cells that are already selected. Deselecting has to take a cell
    // out of each selection that holds it, or the last row and row 2 would still show it.
    grid->SelectRow(kRows - 1, true);
    grid->SelectBlock(2, 1, 2, 1, true);
    EventRecorder events(grid, {qzEVT_GRID_RANGE_SELECT});
    grid->DeselectCol(1);
    grid->DeselectRow(3);
    grid->DeselectRow(4);
    grid->DeselectCol(0);

    EXPECT_EQ(events.Count(), 4u);
    // What remains is columns 2 and 3, above row 3 and below row 4, so a handful of blocks is
    // enough for 5000 rows.
    EXPECT_LE(grid->GetSelectionBlockTopLeft().GetCount(), 4u);
    for (const int row : {0, 2, 3, 4, 5, kRows - 1})
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(grid->IsInSelection(row, col), col > 1 && row != 3 && row != 4)
                << row << ", " << col;

    grid->ClearSelection();
    events.Clear();
    grid->DeselectCol(2);
    EXPECT_EQ(events.Count(), 0u) << "nothing was selected";
}

TEST_F(GridModel, AutoSizeNeedsNoScrollBarsButShrinkingDoes) {
    MakeGrid(4, 3);
    grid->SetCellValue(1, 1, qzString('w', 60));
    grid->AutoSize();
    EXPECT_EQ(NativeStyle(grid) & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(grid->GetClientSize().width % 15, 0);
    // The 15 heights cover each remainder of the scroll unit of 15 pixels. The last cell has to
    // come fully into view even where the window's height is no multiple of it.
    for (int height = 95; height < 110; ++height) {
        grid->SetSize(200, height);
        grid->MakeCellVisible(3, 2);
        EXPECT_TRUE(grid->IsVisible(3, 2)) << height;
    }
}

TEST_F(GridModel, RenderersFormatTheirValues) {
    MakeGrid(1, 2);
    grid->SetCellValue(0, 0, "3.14159");
    // An empty or unreadable width is ignored and the precision still counts. A width alone shows
    // no decimals, so 3.14159 in a width of 3 becomes two blanks and a 3.
    const std::pair<const char*, const char*> cases[] = {
        {"double", "3.141590"}, {"double:,2", "3.14"}, {"double:3", "  3"}, {"double:x,1", "3.1"}};
    for (const auto& [type, text] : cases) {
        auto* renderer =
            static_cast<qzGridCellFloatRenderer*>(grid->GetDefaultRendererForType(type));
        EXPECT_EQ(renderer->GetString(*grid, 0, 0), text);
        renderer->Release();
    }
    EXPECT_EQ(grid->GetDefaultRendererForType("String"), nullptr);
    // A grid made through its class information has no native window yet, and must still be
    // deletable.
    delete qzClassOf<qzGrid>()->CreateObject();
}

TEST_F(GridModel, ACellThatOverhangsBothSidesIsPartlyVisible) {
    MakeGrid(2, 2);
    grid->SetColSize(0, 900);
    // Column 0 now starts left of the window and ends right of it, so neither of its edges is in
    // view. A check that looks only at the edges would call it invisible.
    grid->Scroll(10, 0);
    ASSERT_EQ(grid->GetViewStart().x, 10);
    EXPECT_TRUE(grid->IsVisible(0, 0, false));
    EXPECT_FALSE(grid->IsVisible(0, 0));
    EXPECT_FALSE(grid->IsVisible(0, 1, false));
}

TEST_F(GridModel, ANewDefaultSizeChangesTheScrollRange) {
    MakeGrid(4, 2);
    EXPECT_EQ(NativeStyle(grid) & WS_VSCROLL, 0u);
    // No row has a size of its own, so the rows follow the default even though no resizing is
    // asked for.
    grid->SetDefaultRowSize(100, false);
    EXPECT_NE(NativeStyle(grid) & WS_VSCROLL, 0u);
    grid->SetDefaultRowSize(5, false);
    EXPECT_EQ(grid->GetRowSize(3), qzGrid::GetRowMinimalAcceptableHeight());
}

/// Counts the layouts that reach the scroll bars.
struct LayoutCountingGrid : qzGrid {
    using qzGrid::qzGrid;
    void SetScrollbar(int orientation, int position, int thumbSize, int range,
                      bool refresh) override {
        ++layouts;
        qzGrid::SetScrollbar(orientation, position, thumbSize, range, refresh);
    }
    // One layout may set more than one scroll bar, so the tests only ask whether this is zero.
    int layouts = 0;
};

class GridLayout : public GridTest {
protected:
    GridLayout() {
        counting = new LayoutCountingGrid(panel, qzID_ANY, qzPoint(), qzSize(380, 220));
        grid = counting;
        // With true the grid owns the table and deletes it.
        grid->SetTable(new qzGridStringTable(40, 8), true);
        // Pending layouts and paints have to run before the counter is reset, or they would count
        // against the test.
        Settle();
        counting->layouts = 0;
    }

    /// How many of the grid's windows wait to be painted.
    int CountWaitingToPaint() const {
        // GetUpdateRect only asks here: without a rectangle and without erasing it leaves the
        // waiting area as it is, so counting can be repeated.
        const qzWindow* const windows[] = {grid, grid->GetGridWindow(), grid->GetRowLabelWindow(),
                                           grid->GetColLabelWindow(), grid->GetCornerLabelWindow()};
        return std::count_if(std::begin(windows), std::end(windows), [](const qzWindow* window) {
            return ::GetUpdateRect(window->GetHWND(), nullptr, FALSE) != FALSE;
        });
    }

    LayoutCountingGrid* counting = nullptr;
};

TEST_F(GridLayout, SizeSettersInABatchLeaveLayoutAndPaintingToItsEnd) {
    ASSERT_EQ(CountWaitingToPaint(), 0);
    const qzRect cells = NativeRect(grid->GetGridWindow());
    const int range = grid->GetScrollRange(qzVERTICAL);

    grid->BeginBatch();
    grid->SetRowLabelSize(50);
    grid->SetColLabelSize(40);
    // With true this also replaces the sizes that rows have of their own, so it has to come before
    // the single row is sized.
    grid->SetDefaultRowSize(30, true);
    grid->SetDefaultColSize(90, true);
    grid->SetRowSize(2, 60);
    grid->SetColSize(1, 20);
    EXPECT_EQ(counting->layouts, 0);
    EXPECT_EQ(CountWaitingToPaint(), 0);
    EXPECT_EQ(NativeRect(grid->GetGridWindow()), cells);
    EXPECT_EQ(grid->GetScrollRange(qzVERTICAL), range);
    // Positions answer with the new sizes at once, although the windows have not moved: rows 0 and
    // 1 take 30 each and row 2 takes 60, which makes 120.
    EXPECT_EQ(grid->GetRowTop(3), 2 * 30 + 60);
    EXPECT_EQ(grid->GetColLeft(2), 90 + 20);

    grid->EndBatch();
    EXPECT_GT(counting->layouts, 0);
    EXPECT_EQ(NativeRect(grid->GetGridWindow()).GetPosition(), qzPoint(50, 40));
    // The range may hold part of a unit more, so that the last row can be seen whole.
    EXPECT_NEAR(grid->GetScrollRange(qzVERTICAL) * 15, 39 * 30 + 60, 2 * 15);
    EXPECT_EQ(CountWaitingToPaint(), 5);
}

TEST_F(GridLayout, OutsideABatchOnlyAChangeOfLayoutIsLaidOut) {
    // Once one row has been sized, the others keep their present size too. A new default without
    // resizing then changes no row, and there is nothing to lay out.
    grid->SetRowSize(0, 40);
    counting->layouts = 0;
    grid->SetDefaultRowSize(25);
    grid->SetDefaultColSize(grid->GetDefaultColSize(), true);
    grid->SetRowLabelSize(grid->GetRowLabelSize());
    EXPECT_EQ(counting->layouts, 0);
    EXPECT_EQ(CountWaitingToPaint(), 0);

    // This time row 0 loses its 40 as well, so the range has to match 40 equal rows.
    grid->SetDefaultRowSize(25, true);
    EXPECT_GT(counting->layouts, 0);
    EXPECT_NEAR(grid->GetScrollRange(qzVERTICAL) * 15, 40 * 25, 2 * 15);

    grid->SetColLabelSize(45);
    EXPECT_EQ(NativeRect(grid->GetGridWindow()).y, 45);
    EXPECT_GT(CountWaitingToPaint(), 0);
}

// A label window goes or comes back with its label size, and is left as it is at other layouts.
TEST_F(GridLayout, OnlyALabelSizeShowsOrHidesTheLabelWindows) {
    const HWND rowLabels = grid->GetRowLabelWindow()->GetHWND();
    const HWND corner = grid->GetCornerLabelWindow()->GetHWND();
    // Hidden by hand, not by its size, so neither the resizing nor the other label's size may
    // bring it back.
    grid->GetRowLabelWindow()->Hide();
    grid->SetSize(qzSize(360, 200));
    grid->SetColLabelSize(40);
    Settle();
    EXPECT_FALSE(::IsWindowVisible(rowLabels));
    EXPECT_TRUE(::IsWindowVisible(corner));

    grid->BeginBatch();
    // Passing through 0 inside the batch has no effect on the window. It comes back when the batch
    // ends, with the last size.
    grid->SetRowLabelSize(0);
    grid->SetRowLabelSize(50);
    EXPECT_FALSE(::IsWindowVisible(rowLabels));
    grid->EndBatch();
    Settle();
    EXPECT_TRUE(::IsWindowVisible(rowLabels));
    EXPECT_EQ(NativeRect(grid->GetRowLabelWindow()).width, 50);

    grid->SetRowLabelSize(0);
    Settle();
    EXPECT_FALSE(::IsWindowVisible(rowLabels));
    // The corner needs both label sizes, so it goes together with the row labels.
    EXPECT_FALSE(::IsWindowVisible(corner));
}

// The grid lays out with drawing turned off, so that Windows draws each scroll bar once.
TEST_F(GridLayout, ScrollBarsThatABatchBringsOrChangesAreDrawn) {
    // Leaves 3 rows and 3 columns, few enough to need no scroll bars. The batch then has to bring
    // both.
    grid->DeleteRows(3, 37);
    grid->DeleteCols(3, 5);
    Settle();
    ASSERT_EQ(NativeStyle(grid) & (WS_HSCROLL | WS_VSCROLL), 0u);

    grid->BeginBatch();
    grid->AppendRows(50);
    grid->AppendCols(10);
    grid->EndBatch();
    ASSERT_EQ(NativeStyle(grid) & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL));
    EXPECT_TRUE(EqualsFullRepaint(panel));

    grid->BeginBatch();
    // The bars stay and only their range changes, which has to be drawn as well.
    grid->SetDefaultRowSize(60, true);
    grid->EndBatch();
    EXPECT_TRUE(EqualsFullRepaint(panel));
}

// A table may tell of more lines than there can be; the grid stops where an int does.
TEST_F(GridModel, ATableMessageNeverGrowsTheGridPastTheLargestCount) {
    struct Growth {
        int id;
        int first;
        int second;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const Growth& growth :
         {Growth{qzGRID_MSG_ROWS_APPENDED, kMax, 0}, Growth{qzGRID_MSG_ROWS_INSERTED, 1, kMax},
          Growth{qzGRID_MSG_COLS_APPENDED, kMax, 0}, Growth{qzGRID_MSG_COLS_INSERTED, 1, kMax}}) {
        SCOPED_TRACE(growth.id);
        MakeGrid(4, 3);
        EXPECT_TRUE(grid->ProcessTableMessage(
            qzGridTableMessage(grid->GetTable(), growth.id, growth.first, growth.second)));
        // Relies on the ids of the row messages being smaller than those of the column messages.
        const bool rows = growth.id < qzGRID_MSG_COLS_INSERTED;
        EXPECT_EQ(rows ? grid->GetNumberRows() : grid->GetNumberCols(), kMax);
        EXPECT_EQ(rows ? grid->GetNumberCols() : grid->GetNumberRows(), rows ? 3 : 4);
        // The last line times its size is too large for an int. The position must stay positive
        // rather than wrap around.
        EXPECT_GT(rows ? grid->GetRowTop(kMax - 1) : grid->GetColLeft(kMax - 1), 0);
    }
}

// No width has room for the sizes of this many rows; the grid keeps them at the default.
TEST_F(GridModel, LinesTooManyToSizeOneByOneKeepTheDefaultSize) {
    struct Table : qzGridTableBase {
        int GetNumberRows() override { return std::numeric_limits<int>::max() - 15; }
        int GetNumberCols() override { return 3; }
        bool IsEmptyCell(int, int) override { return true; }
        qzString GetValue(int, int) override { return qzString(); }
        void SetValue(int, int, const qzString&) override {}
    };
    MakeGrid(new Table);
    const int height = grid->GetDefaultRowSize();
    // Ignored without an error, so the rows below do not move either. The three columns can still
    // be sized.
    grid->SetRowSize(2, height + 20);
    EXPECT_EQ(grid->GetRowSize(2), height);
    EXPECT_EQ(grid->GetRowTop(3), 3 * height);
    grid->SetColSize(1, 40);
    EXPECT_EQ(grid->GetColLeft(2), grid->GetColSize(0) + 40);
}

// Sizes of their own cannot be kept for that many rows: every row falls back to the default, and
// the grid sizes rows again once it is small enough.
TEST_F(GridModel, AnInsertionWithNoRoomForOwnSizesLeavesEveryRowAtTheDefault) {
    constexpr int kMax = std::numeric_limits<int>::max();
    MakeGrid(4, 3);
    const int height = grid->GetDefaultRowSize();
    grid->SetRowSize(1, height + 20);
    ASSERT_TRUE(grid->ProcessTableMessage(
        qzGridTableMessage(grid->GetTable(), qzGRID_MSG_ROWS_INSERTED, 1, kMax)));
    ASSERT_EQ(grid->GetNumberRows(), kMax);
    // Only kMax - 4 rows fit in before row 1, so the row that had its own size is now at 1 + kMax
    // - 4 = kMax - 3.
    EXPECT_EQ(grid->GetRowSize(kMax - 3), height);

    ASSERT_TRUE(grid->ProcessTableMessage(
        qzGridTableMessage(grid->GetTable(), qzGRID_MSG_ROWS_DELETED, 1, kMax - 4)));
    ASSERT_EQ(grid->GetNumberRows(), 4);
    // The same row is back at index 1, and its old size must not come back with it.
    EXPECT_EQ(grid->GetRowSize(1), height);
    grid->SetRowSize(2, height + 20);
    EXPECT_EQ(grid->GetRowSize(2), height + 20);
    EXPECT_EQ(grid->GetRowTop(3), 3 * height + 20);
}

TEST_F(GridModel, AQueuedEventKeepsItsCell) {
    MakeGrid(1, 1);
    EventRecorder events(grid, {qzEVT_GRID_EDITOR_CREATED, qzEVT_GRID_CELL_CHANGE});
    qzGridEditorCreatedEvent created(grid->GetId(), qzEVT_GRID_EDITOR_CREATED, grid, 1, 2, nullptr);
    qzGridEvent changed(grid->GetId(), qzEVT_GRID_CELL_CHANGE, grid, 3, 4);
    // A queued event is delivered from a copy, so the copy has to carry the row and column. The
    // cells lie outside this grid of one cell, which shows that the numbers come from the event
    // alone.
    grid->GetEventHandler()->AddPendingEvent(created);
    grid->GetEventHandler()->AddPendingEvent(changed);
    ASSERT_TRUE(WaitUntil([&] { return events.Count() == 2; }));
    EXPECT_EQ(events.At<qzGridEditorCreatedEvent>(0).GetCol(), 2);
    EXPECT_EQ(events.At<qzGridEvent>(1).GetRow(), 3);
}

} // namespace
} // namespace qz::test
namespace qz::test {
// Prints what each cell of a span reports where the span crosses a row attribute and a column
// attribute. The span covers rows 1 and 2 and columns 1 to 3.
TEST_F(GridTest, ProbeSpanWithRowAttr) {
    MakeGrid(5, 5);
    auto* row = new qzGridCellAttr;
    row->SetBackgroundColour(qzColour(0, 0, 255));
    grid->SetRowAttr(1, row);
    auto* col = new qzGridCellAttr;
    col->SetTextColour(qzColour(255, 0, 0));
    grid->SetColAttr(3, col);
    grid->SetCellSize(1, 1, 2, 3);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            int rows = 0, cols = 0;
            grid->GetCellSize(r, c, &rows, &cols);
            printf("cell %d,%d size %d x %d\n", r, c, rows, cols);
        }
    printf("rect of 1,1: %d %d\n", grid->CellToRect(1, 1).width, grid->CellToRect(1, 1).height);
}
} // namespace qz::test
