#include "support/bench.h"

#include <qz/grid/grid.h>
#include <qz/windowing/frame.h>

namespace {

using namespace qz::bench;

class VirtualTable : public qzGridTableBase {
public:
    explicit VirtualTable(int rows) : m_rows(rows) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return 10; }
    bool IsEmptyCell(int, int) override { return false; }
    qzString GetValue(int row, int col) override { return qzString() << (row + col) % 100; }
    void SetValue(int, int, const qzString&) override {}

private:
    int m_rows;
};

using Action = std::function<void(qzGrid&, int rows)>;

/// The time of `action` on a shown grid; without one, that of setting the grid up.
double Time(int rows, const Action& action) {
    qzFrame frame(nullptr, qzID_ANY, "Grid", qzPoint(), qzSize(640, 480));
    frame.Show();
    qzGrid* grid = nullptr;
    const double setUp = Seconds([&] {
        grid = new qzGrid(&frame, qzID_ANY, qzPoint(), frame.GetClientSize());
        grid->SetTable(new VirtualTable(rows), true);
        grid->GetGridWindow()->Update();
    });
    return action ? Seconds([&] { action(*grid, rows); }) : setUp;
}

void CompareRows(const char* name, double target, int many, int few, const Action& action) {
    CompareTimed(
        name, target, [&] { return Time(many, action); }, [&] { return Time(few, action); });
}

double MegabytesWith(int rows) {
    double bytes = 0;
    Time(rows, [&](qzGrid& grid, int) {
        grid.SelectCol(1);
        grid.MakeCellVisible(rows - 1, 0);
        grid.GetGridWindow()->Update();
        bytes = GetMemoryUse().current;
    });
    return bytes / 1e6;
}

} // namespace

// So many rows that a single byte for each would stand out against the rest of the process.
QZ_BENCHMARK(GridMemory) {
    const double few = MegabytesWith(1000);
    Report("Grid process memory: 10,000,000 rows against 1,000", 1.1, MegabytesWith(10000000), few,
           "MB");
}

QZ_BENCHMARK(GridMillionRows) {
    CompareRows("Grid set-up: 1,000,000 rows against 1,000", 1.3, 1000000, 1000, nullptr);
    CompareRows("Grid jump to the end: 1,000,000 rows against 1,000", 1.3, 1000000, 1000,
                [](qzGrid& grid, int rows) {
                    grid.MakeCellVisible(rows - 1, 0);
                    grid.GetGridWindow()->Update();
                });
    CompareRows("Grid selected column: 1,000,000 rows against 1,000", 1.3, 1000000, 1000,
                [](qzGrid& grid, int) {
                    grid.SelectCol(1);
                    grid.Refresh();
                    grid.GetGridWindow()->Update();
                });
}

QZ_BENCHMARK(GridManyChanges) {
    CompareRows("Grid colouring: 200,000 cells against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    for (int row = 0; row < rows; ++row)
                        grid.SetCellBackgroundColour(row, row % 10, qzColour(255, 255, 0));
                });
    CompareRows("Grid sizing in a batch: 200,000 rows against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    grid.BeginBatch();
                    for (int row = 0; row < rows; ++row)
                        grid.SetRowSize(row, 20 + row % 7);
                    grid.EndBatch();
                });
    CompareRows("Grid selecting: 40,000 rows against 10,000", 5, 40000, 10000,
                [](qzGrid& grid, int rows) {
                    for (int row = 0; row < rows; ++row)
                        grid.SelectRow(row, true);
                });
}

// Outside a batch each call redraws the native scroll bars, so only a sample of the rows is sized.
QZ_BENCHMARK(GridSingleSizes) {
    CompareRows("Grid sizing every 5,000th row singly: 200,000 against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    for (int row = 0; row < rows; row += 5000)
                        grid.SetRowSize(row, 20 + row % 7);
                });
}
