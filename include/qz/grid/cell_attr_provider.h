/// \file
/// Where a table keeps its attributes. Getters give the caller a reference or null; setters take
/// over the caller's reference, and remove the entry when given null. The update functions take a
/// positive count for an insertion and a negative one for a deletion.
#pragma once

#include <qz/grid/cell_attr.h>
#include <qz/grid/cell_coords.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace qz {
class GridDirection;
struct GridBlock;
} // namespace qz

/// A cell and its attribute. Every copy holds a reference of its own.
class QZ_API qzGridCellWithAttr {
public:
    /// Takes over the caller's reference.
    qzGridCellWithAttr(int row, int col, qzGridCellAttr* attr) : m_coords(row, col), m_attr(attr) {}
    qzGridCellWithAttr(const qzGridCellWithAttr& other);
    qzGridCellWithAttr& operator=(qzGridCellWithAttr other);
    ~qzGridCellWithAttr();

    const qzGridCellCoords& GetCoords() const { return m_coords; }
    void SetCoords(const qzGridCellCoords& coords) { m_coords = coords; }
    /// Without a reference for the caller.
    qzGridCellAttr* GetAttr() const { return m_attr; }

private:
    qzGridCellCoords m_coords;
    qzGridCellAttr* m_attr;
};

using qzGridCellWithAttrArray = qzObjectArray<qzGridCellWithAttr>;

/// The attributes of single cells.
class QZ_API qzGridCellAttrData {
public:
    /// qzNOT_FOUND for a cell without an attribute. The entries are in no particular order.
    int FindIndex(int row, int col) const;
    qzGridCellAttr* GetAttr(int row, int col) const;
    void SetAttr(qzGridCellAttr* attr, int row, int col);

    /// A span grows or shrinks with its lines, and is dissolved if its main cell is deleted.
    void UpdateAttrRows(unsigned pos, int numRows);
    void UpdateAttrCols(unsigned pos, int numCols);

private:
    void RemoveEntry(unsigned index);
    void Update(qz::GridDirection direction, int pos, int delta);
    void MoveEntries(qz::GridDirection direction, int pos, int delta);
    void DissolveSpan(const qz::GridBlock& span);
    void MarkSpan(const qz::GridBlock& span);

    qzGridCellWithAttrArray m_entries;
    std::unordered_map<qzUint64, unsigned> m_positions;
};

/// The attributes of whole rows, or of whole columns.
class QZ_API qzGridRowOrColAttrData {
public:
    qzGridRowOrColAttrData() = default;
    qzGridRowOrColAttrData(const qzGridRowOrColAttrData&) = delete;
    qzGridRowOrColAttrData& operator=(const qzGridRowOrColAttrData&) = delete;

    qzGridCellAttr* GetAttr(int index) const;
    void SetAttr(qzGridCellAttr* attr, int index);
    void UpdateAttrRowsOrCols(unsigned pos, int count);

private:
    struct Releaser {
        void operator()(qzGridCellAttr* attr) const { attr->Release(); }
    };

    std::map<int, std::unique_ptr<qzGridCellAttr, Releaser>> m_attrs;
};

struct qzGridCellAttrProviderData;

/// Derive from this to compute attributes instead of storing them.
class QZ_API qzGridCellAttrProvider : public qzClientDataContainer {
public:
    qzGridCellAttrProvider();
    ~qzGridCellAttrProvider() override;

    /// With qzAttrKindAny, different attributes are merged into a new one: the cell's values beat
    /// the column's, and those the row's.
    virtual qzGridCellAttr* GetAttr(int row, int col, qzGridCellAttr::qzAttrKind kind) const;
    virtual void SetAttr(qzGridCellAttr* attr, int row, int col);
    virtual void SetRowAttr(qzGridCellAttr* attr, int row);
    virtual void SetColAttr(qzGridCellAttr* attr, int col);

    void UpdateAttrRows(unsigned pos, int numRows);
    void UpdateAttrCols(unsigned pos, int numCols);

private:
    qzGridCellAttrProviderData& InitData();
    qzGridCellAttr* GetMergedAttr(int row, int col) const;

    std::unique_ptr<qzGridCellAttrProviderData> m_data;
};
