#include "grid_fixture.h"

#include <qz/grid/cell_attr_provider.h>

#include <algorithm>
#include <array>
#include <random>

namespace qz::test {
namespace {

using GridModel = GridTest;

/// Counts the living objects that carry one.
struct Tally : qzClientData {
    explicit Tally(int& counter) : count(++counter) {}
    ~Tally() override { --count; }
    int& count;
};

template <typename T>
T* Counted(T* object, int& count) {
    object->SetClientObject(new Tally(count));
    return object;
}

struct Cell {
    int red = -1;
    int span = 0;
    bool main = false;
    bool selected = false;
};

/// A cell for every cell. Spans are labels that their cells share.
struct DenseModel {
    static constexpr int kCols = 5;
    std::vector<std::array<Cell, kCols>> cells;
    std::vector<int> heights;
    int lastSpan = 0;

    void Dissolve(int span) {
        for (auto& row : cells)
            for (Cell& cell : row)
                if (cell.span == span)
                    cell.span = 0, cell.main = false;
    }

    void Span(int top, int left, int rows, int cols) {
        ++lastSpan;
        for (int r = top; r < std::min<int>(top + rows, cells.size()); ++r) {
            for (int c = left; c < std::min(left + cols, kCols); ++c) {
                Dissolve(cells[r][c].span);
                cells[r][c].span = lastSpan;
            }
        }
        cells[top][left].main = true;
    }

    void Insert(int pos, int height) {
        std::array<Cell, kCols> row{};
        for (int c = 0; pos > 0 && c < kCols; ++c)
            if (cells[pos - 1][c].span == cells[pos][c].span)
                row[c].span = cells[pos][c].span;
        cells.insert(cells.begin() + pos, row);
        heights.insert(heights.begin() + pos, height);
    }

    void Delete(int pos) {
        for (const Cell& cell : cells[pos])
            if (cell.main)
                Dissolve(cell.span);
        cells.erase(cells.begin() + pos);
        heights.erase(heights.begin() + pos);
    }

    qzRect Rect(int row, int col) const {
        std::optional<qzRect> bounds;
        const int span = cells[row][col].span;
        for (int r = 0, y = 0; r < int(cells.size()); y += heights[r++])
            for (int c = 0; c < kCols; ++c)
                if (span ? cells[r][c].span == span : r == row && c == col) {
                    const qzPoint at = bounds ? bounds->GetPosition() : qzPoint(c * 60, y);
                    bounds = qzRect(at, qzSize(c * 60 + 59 - at.x, y + heights[r] - 1 - at.y));
                }
        return *bounds;
    }
};

void ExpectSame(const qzGrid& grid, const DenseModel& model) {
    ASSERT_EQ(grid.GetNumberRows(), int(model.cells.size()));
    for (int r = 0, y = 0; r < grid.GetNumberRows(); y += model.heights[r++]) {
        ASSERT_EQ(grid.GetRowTop(r), y);
        ASSERT_TRUE(model.heights[r] == 0 || grid.YToRow(y) == r);
        for (int c = 0; c < DenseModel::kCols; ++c) {
            const Cell& cell = model.cells[r][c];
            ASSERT_EQ(grid.CellToRect(r, c), model.Rect(r, c)) << r << ',' << c;
            ASSERT_EQ(grid.GetCellTextColour(r, c).Red(), std::max(cell.red, 0));
            ASSERT_EQ(grid.IsInSelection(r, c), cell.selected) << r << ',' << c;
        }
    }
}

TEST_F(GridModel, RandomChangesAgreeWithADenseModelAndLeakNothing) {
    MakeGrid(12, DenseModel::kCols);
    DenseModel model;
    model.cells.resize(12);
    model.heights.assign(12, grid->GetDefaultRowSize());
    std::mt19937 random(16);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    int alive = 0;

    grid->BeginBatch();
    for (int step = 0; step < 500 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        const int rows = grid->GetNumberRows();
        const int r = pick(rows), c = pick(5), n = 1 + pick(3), m = 1 + pick(3);
        switch (pick(9)) {
        case 0:
            grid->InsertRows(r);
            model.Insert(r, grid->GetDefaultRowSize());
            // A block takes the new row in, but only between two selected cells.
            for (int i = 0; i < 5; ++i) {
                const bool between =
                    r > 0 && model.cells[r - 1][i].selected && model.cells[r + 1][i].selected;
                model.cells[r][i].selected = between && grid->IsInSelection(r, i);
            }
            break;
        case 1:
            if (rows > 6 && grid->DeleteRows(r))
                model.Delete(r);
            break;
        case 2: grid->SetRowSize(r, model.heights[r] = pick(3) * 13); break;
        case 3:
            grid->SetCellSize(r, c, n, m);
            model.Span(r, c, n, m);
            break;
        case 4:
            grid->SetCellTextColour(r, c, qzColour(model.cells[r][c].red = pick(256), 0, 0));
            grid->SetCellRenderer(r, c, Counted(new qzGridCellNumberRenderer, alive));
            grid->SetCellEditor(r, c, Counted(new qzGridCellBoolEditor, alive));
            break;
        case 5: grid->SetRowAttr(r, Counted(new qzGridCellAttr, alive)); break;
        case 6:
            grid->SelectBlock(std::min(r + n, rows) - 1, std::min(c + m, 5) - 1, r, c, true);
            for (int i = r; i < std::min(r + n, rows); ++i)
                for (int j = c; j < std::min(c + m, 5); ++j)
                    model.cells[i][j].selected = true;
            break;
        case 7:
            n == 1 ? grid->SelectRow(r, true) : grid->DeselectRow(r);
            for (Cell& cell : model.cells[r])
                cell.selected = n == 1;
            break;
        default: grid->DeselectCell(r, c); model.cells[r][c].selected = false;
        }
        ExpectSame(*grid, model);
    }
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
    grid->SetColMinimalWidth(1, 25);
    grid->InsertCols(0, 2);
    EXPECT_EQ(grid->GetCellValue(0, 3), "v");
    EXPECT_EQ(grid->GetColRight(3), 213);
    EXPECT_EQ(grid->GetColMinimalWidth(3), 25);
    EXPECT_EQ(grid->GetColLabelValue(1), "x");
    EXPECT_EQ(grid->GetColLabelValue(702), "AAA");
    EXPECT_EQ(grid->CellToRect(0, 5), qzGridNoCellRect);

    EXPECT_FALSE(grid->DeleteCols(5));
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
    shared->AddRef();
    grid->SetAttr(1, 1, shared);
    grid->SetColAttr(1, shared);
    auto* row = Counted(new qzGridCellAttr, alive);
    row->SetBackgroundColour(qzColour(1, 2, 3));
    grid->SetRowAttr(1, row);
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), qzColour(1, 2, 3));
    grid->SetCellBackgroundColour(1, 1, qzColour(4, 5, 6));
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), qzColour(4, 5, 6));

    qzGridCellWithAttrArray entries;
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
    grid->SetSelectionMode(qzGrid::qzGridSelectionRows);
    EventRecorder events(grid, {qzEVT_GRID_RANGE_SELECT});
    grid->SelectRow(3, true);
    grid->SelectRow(2, true);

    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.Last<qzGridRangeSelectEvent>().GetBottomRight(), qzGridCellCoords(3, 3));
    const qzArrayInt rows = grid->GetSelectedRows();
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{7, 5}));
    EXPECT_EQ(grid->GetSelectionBlockBottomRight().Last(), qzGridCellCoords(3, 3));
    EXPECT_TRUE(grid->GetSelectedCols().IsEmpty());
}

TEST_F(GridModel, AutoSizeNeedsNoScrollBarsButShrinkingDoes) {
    MakeGrid(4, 3);
    grid->SetCellValue(1, 1, qzString('w', 60));
    grid->AutoSize();
    EXPECT_EQ(NativeStyle(grid) & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(grid->GetClientSize().width % 15, 0);
    for (int height = 95; height < 110; ++height) {
        grid->SetSize(200, height);
        grid->MakeCellVisible(3, 2);
        EXPECT_TRUE(grid->IsVisible(3, 2)) << height;
    }
}

TEST_F(GridModel, RenderersFormatTheirValues) {
    MakeGrid(1, 2);
    grid->SetCellValue(0, 0, "3.14159");
    const std::pair<const char*, const char*> cases[] = {
        {"double", "3.141590"}, {"double:,2", "3.14"}, {"double:3", "  3"}, {"double:x,1", "3.1"}};
    for (const auto& [type, text] : cases) {
        auto* renderer =
            static_cast<qzGridCellFloatRenderer*>(grid->GetDefaultRendererForType(type));
        EXPECT_EQ(renderer->GetString(*grid, 0, 0), text);
        renderer->Release();
    }
    EXPECT_EQ(grid->GetDefaultRendererForType("String"), nullptr);
    delete qzClassOf<qzGrid>()->CreateObject();
}

} // namespace
} // namespace qz::test
