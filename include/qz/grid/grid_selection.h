#pragma once

#include <qz/grid/grid.h>

/// The selected cells, blocks, rows and columns of a grid, each in the order in which they were
/// selected. Every change repaints. The four key flags only travel into qzEVT_GRID_RANGE_SELECT.
class QZ_API qzGridSelection {
public:
    explicit qzGridSelection(qzGrid* grid,
                             qzGrid::qzGridSelectionModes mode = qzGrid::qzGridSelectionCells);
    qzGridSelection(const qzGridSelection&) = delete;
    qzGridSelection& operator=(const qzGridSelection&) = delete;
    ~qzGridSelection();

    bool IsSelection() const;
    bool IsInSelection(int row, int col) const;

    qzGrid::qzGridSelectionModes GetSelectionMode() const { return m_mode; }
    /// Cells and blocks widen to whole lines; a change between rows and columns clears everything.
    void SetSelectionMode(qzGrid::qzGridSelectionModes mode);

    void SelectRow(int row, bool control = false, bool shift = false, bool alt = false,
                   bool meta = false);
    void SelectCol(int col, bool control = false, bool shift = false, bool alt = false,
                   bool meta = false);
    void SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol, bool control = false,
                     bool shift = false, bool alt = false, bool meta = false,
                     bool sendEvent = true);
    void SelectCell(int row, int col, bool control = false, bool shift = false, bool alt = false,
                    bool meta = false, bool sendEvent = true);
    /// Deselecting a cell cuts whatever held it into blocks.
    void ToggleCellSelection(int row, int col, bool control = false, bool shift = false,
                             bool alt = false, bool meta = false);
    /// Sends its event even if nothing was selected.
    void ClearSelection();

    /// Follow an insertion (a positive count) or a deletion (a negative one).
    void UpdateRows(unsigned pos, int numRows);
    void UpdateCols(unsigned pos, int numCols);

    qzGridCellCoordsArray GetCells() const;
    qzGridCellCoordsArray GetBlockTopLefts() const;
    qzGridCellCoordsArray GetBlockBottomRights() const;
    qzArrayInt GetRows() const;
    qzArrayInt GetCols() const;

    /// 1 if the first block contains the second, else -1 if the second contains the first, else 0.
    static int BlockContain(int top1, int left1, int bottom1, int right1, int top2, int left2,
                            int bottom2, int right2);

private:
    friend class qzGrid;

    using Block = qz::GridBlock;
    using Direction = qz::GridDirection;
    struct Lists;

    Block WholeGrid() const;
    Block WholeLine(Direction direction, int line) const;
    Block FitToMode(const Block& block) const;
    bool Allows(Direction direction) const;
    bool IsFullLength(Direction direction, const Block& block) const;

    void AddLine(Direction direction, int line, const qzGridKeyState& keys);
    void AddBlock(const Block& block, const qzGridKeyState& keys, bool sendEvent);
    void AddCell(const qzGridCellCoords& cell, const qzGridKeyState& keys, bool sendEvent);
    void Toggle(const qzGridCellCoords& cell, const qzGridKeyState& keys);
    void RemoveLine(Direction direction, int line);

    bool AbsorbBlocks(const Block& block);
    bool AbsorbLines(Direction direction, const Block& block);
    void KeepAround(Direction direction, const Block& block, int line);
    void DropLines(Direction direction);
    void WidenBlocks(Direction direction);
    void Update(Direction direction, int pos, int delta);
    void Announce(const Block& block, bool selecting, const qzGridKeyState& keys);

    const std::unique_ptr<Lists> m_lists;
    qzGrid* const m_grid;
    qzGrid::qzGridSelectionModes m_mode;
};
