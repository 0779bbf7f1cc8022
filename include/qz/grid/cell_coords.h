/// \file
/// The address of a grid cell.
#pragma once

#include <qz/core/array.h>
#include <qz/core/geometry.h>

// Keeps a row and a column as a small value that is compared by both numbers and can be used in
// constant expressions. Nothing here checks a range, so negative or too large numbers are stored
// as given.
class qzGridCellCoords {
public:
    /// No cell.
    constexpr qzGridCellCoords() = default;
    constexpr qzGridCellCoords(int row, int col) : m_row(row), m_col(col) {}

    constexpr int GetRow() const { return m_row; }
    constexpr int GetCol() const { return m_col; }
    void SetRow(int row) { m_row = row; }
    void SetCol(int col) { m_col = col; }
    void Set(int row, int col) { *this = {row, col}; }

    constexpr bool operator==(const qzGridCellCoords& other) const {
        return m_row == other.m_row && m_col == other.m_col;
    }
    constexpr bool operator!=(const qzGridCellCoords& other) const { return !(*this == other); }

private:
    // With both at -1, a default-made address equals qzGridNoCellCoords; (0, -1) does not, as both
    // numbers must match.
    int m_row = -1;
    int m_col = -1;
};

using qzGridCellCoordsArray = qzObjectArray<qzGridCellCoords>;

/// (-1, -1).
extern QZ_API const qzGridCellCoords qzGridNoCellCoords;
/// (-1, -1, -1, -1): the rectangle of a cell that does not exist.
extern QZ_API const qzRect qzGridNoCellRect;
