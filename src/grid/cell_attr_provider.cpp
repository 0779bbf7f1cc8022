/*
 * Stores grid attributes for single cells, whole rows and whole columns, and combines them on
 * lookup. Cell attributes lie in an array beside a hash map from cell key to array index, and the
 * two have to change together; row and column attributes lie in maps keyed by index. The setters
 * take over the caller's reference, while the GetAttr methods return a new one that the caller has
 * to release. Inserting or deleting lines shifts the stored positions and repairs the multi-cell
 * spans that the change cuts through.
 */
#include <qz/grid/cell_attr_provider.h>

#include "grid/counted.h"
#include "grid/grid_direction.h"

#include <vector>

using qz::Adopt;
using qz::GridBlock;
using qz::Share;

struct qzGridCellAttrProviderData {
    qzGridCellAttrData cells;
    qzGridRowOrColAttrData rows;
    qzGridRowOrColAttrData cols;
};

namespace {

// Cell (2, 5) gets 2 * (2^32 + 1021) + 5, whose low half is 2047, while (1, 5) has 1026 there.
qzUint64 KeyOf(const qzGridCellCoords& cell) {
    // The odd part keeps rows apart in the low half too, which is all that a 32-bit hash sees.
    constexpr qzUint64 kRowStride = (qzUint64{1} << 32) + 1021;
    return static_cast<qzUint32>(cell.GetRow()) * kRowStride + static_cast<qzUint32>(cell.GetCol());
}

/// Empty for a covered cell.
GridBlock SpanOf(const qzGridCellWithAttr& entry) {
    // A cell at (4, 2) with a size of 2 by 3 covers rows 4 to 5 and columns 2 to 4. A size below 1
    // puts the last line before the first, which makes the block empty.
    int rows = 1;
    int cols = 1;
    entry.GetAttr()->GetSize(&rows, &cols);
    const int row = entry.GetCoords().GetRow();
    const int col = entry.GetCoords().GetCol();
    return {row, col, row + rows - 1, col + cols - 1};
}

} // namespace

qzGridCellWithAttr::qzGridCellWithAttr(const qzGridCellWithAttr& other)
    : m_coords(other.m_coords), m_attr(Share(other.m_attr)) {}

// `other` is a copy, so after the swap it carries the old attribute away and releases it on
// return. This also makes self-assignment work.
qzGridCellWithAttr& qzGridCellWithAttr::operator=(qzGridCellWithAttr other) {
    m_coords = other.m_coords;
    std::swap(m_attr, other.m_attr);
    return *this;
}

qzGridCellWithAttr::~qzGridCellWithAttr() {
    if (m_attr)
        m_attr->Release();
}

int qzGridCellAttrData::FindIndex(int row, int col) const {
    const auto found = m_positions.find(KeyOf({row, col}));
    return found != m_positions.end() ? static_cast<int>(found->second) : qzNOT_FOUND;
}

qzGridCellAttr* qzGridCellAttrData::GetAttr(int row, int col) const {
    const int index = FindIndex(row, col);
    return index != qzNOT_FOUND ? Share(m_entries[index].GetAttr()) : nullptr;
}

void qzGridCellAttrData::SetAttr(qzGridCellAttr* attr, int row, int col) {
    // Takes over the caller's reference. The copy in the array holds one of its own, so nothing is
    // left over when this local goes.
    const qzGridCellWithAttr entry(row, col, attr);
    const int index = FindIndex(row, col);
    if (index != qzNOT_FOUND && attr) {
        m_entries[index] = entry;
    } else if (index != qzNOT_FOUND) {
        RemoveEntry(index);
    } else if (attr) {
        m_positions.emplace(KeyOf(entry.GetCoords()), m_entries.GetCount());
        m_entries.Add(entry);
    }
}

void qzGridCellAttrData::RemoveEntry(unsigned index) {
    // Repointing the last entry has to come before the erase. If the entry to remove is itself the
    // last, both lines concern the same key, and the other order would put it back into the map.
    m_positions[KeyOf(m_entries.Last().GetCoords())] = index;
    m_positions.erase(KeyOf(m_entries[index].GetCoords()));
    // Only the last entry moves, which spares shifting the rest but changes the order, so an index
    // found earlier may no longer fit.
    m_entries[index] = m_entries.Last();
    m_entries.RemoveAt(m_entries.GetCount() - 1);
}

void qzGridCellAttrData::UpdateAttrRows(unsigned pos, int numRows) {
    Update(qz::kGridRows, pos, numRows);
}

void qzGridCellAttrData::UpdateAttrCols(unsigned pos, int numCols) {
    Update(qz::kGridCols, pos, numCols);
}

void qzGridCellAttrData::Update(qz::GridDirection direction, int pos, int delta) {
    // Insertion leaves changeEnd at pos, so only a span that begins before pos and reaches it is
    // cut. Inserting at 4 cuts a span over rows 3 to 5; inserting at 3 merely moves it. Deletion
    // cuts each span that overlaps the deleted lines.
    const int changeEnd = pos + std::max(-delta, 0);
    std::vector<GridBlock> cut;
    for (const qzGridCellWithAttr& entry : m_entries) {
        const GridBlock span = SpanOf(entry);
        if (!span.IsEmpty() && !span.IsOneCell() && direction.First(span) < changeEnd &&
            direction.Last(span) >= pos)
            cut.push_back(span);
    }

    // The spans are in old coordinates, so they have to be dissolved before the entries move and
    // marked again only afterwards.
    for (const GridBlock& span : cut)
        DissolveSpan(span);
    MoveEntries(direction, pos, delta);
    for (const GridBlock& span : cut) {
        // A span that began among the deleted lines has lost its main cell, so its remaining cells
        // stay single.
        if (direction.First(span) < pos)
            MarkSpan(qz::ShiftBlock(direction, span, pos, delta));
    }
}

void qzGridCellAttrData::MoveEntries(qz::GridDirection direction, int pos, int delta) {
    m_positions.clear();
    unsigned kept = 0;
    for (qzGridCellWithAttr& entry : m_entries) {
        const auto line = qz::ShiftLine(direction.Of(entry.GetCoords()), pos, delta);
        if (!line)
            continue;
        entry.SetCoords(direction.With(entry.GetCoords(), *line));
        m_positions.emplace(KeyOf(entry.GetCoords()), kept);
        m_entries[kept++] = entry;
    }
    m_entries.RemoveAt(kept, m_entries.GetCount() - kept);
}

void qzGridCellAttrData::DissolveSpan(const GridBlock& span) {
    span.ForEachCell([this](int row, int col) {
        if (const auto attr = Adopt(GetAttr(row, col)))
            attr->SetSize(1, 1);
    });
}

void qzGridCellAttrData::MarkSpan(const GridBlock& span) {
    span.ForEachCell([&](int row, int col) {
        // Cells on lines inserted into the span have no attribute yet, and each cell of a span
        // needs one to hold its size.
        if (FindIndex(row, col) == qzNOT_FOUND)
            SetAttr(new qzGridCellAttr, row, col);
        const qzGridCellCoords size = span.SpanSizeAt(row, col);
        Adopt(GetAttr(row, col))->SetSize(size.GetRow(), size.GetCol());
    });
}

qzGridCellAttr* qzGridRowOrColAttrData::GetAttr(int index) const {
    const auto found = m_attrs.find(index);
    return found != m_attrs.end() ? Share(found->second.get()) : nullptr;
}

void qzGridRowOrColAttrData::SetAttr(qzGridCellAttr* attr, int index) {
    if (attr)
        m_attrs[index].reset(attr);
    else
        m_attrs.erase(index);
}

void qzGridRowOrColAttrData::UpdateAttrRowsOrCols(unsigned pos, int count) {
    qz::ShiftKeys(m_attrs, pos, count);
}

qzGridCellAttrProvider::qzGridCellAttrProvider() = default;

// Defined here, where qzGridCellAttrProviderData is a complete type, as the deletion of m_data
// requires.
qzGridCellAttrProvider::~qzGridCellAttrProvider() = default;

// The storage comes into being with the first setter call; until then lookups return null and line
// changes have nothing to shift.
qzGridCellAttrProviderData& qzGridCellAttrProvider::InitData() {
    if (!m_data)
        m_data = std::make_unique<qzGridCellAttrProviderData>();
    return *m_data;
}

qzGridCellAttr* qzGridCellAttrProvider::GetAttr(int row, int col,
                                                qzGridCellAttr::qzAttrKind kind) const {
    if (!m_data)
        return nullptr;
    switch (kind) {
    case qzGridCellAttr::qzAttrKindAny: return GetMergedAttr(row, col);
    case qzGridCellAttr::qzAttrKindCell: return m_data->cells.GetAttr(row, col);
    case qzGridCellAttr::qzAttrKindRow: return m_data->rows.GetAttr(row);
    case qzGridCellAttr::qzAttrKindCol: return m_data->cols.GetAttr(col);
    default: return nullptr;
    }
}

qzGridCellAttr* qzGridCellAttrProvider::GetMergedAttr(int row, int col) const {
    // Strongest first, as MergeWith keeps what is already set: a cell goes before its column, and
    // the column before its row.
    const qz::Counted<qzGridCellAttr> layers[] = {Adopt(m_data->cells.GetAttr(row, col)),
                                                  Adopt(m_data->cols.GetAttr(col)),
                                                  Adopt(m_data->rows.GetAttr(row))};
    qzGridCellAttr* strongest = nullptr;
    bool differ = false;
    for (const auto& layer : layers) {
        if (!strongest)
            strongest = layer.get();
        differ = differ || (layer && layer.get() != strongest);
    }
    // A single attribute, or the same one in several layers, is shared without building a new
    // object. With no layer at all the result is null.
    if (!differ)
        return Share(strongest);

    auto* merged = new qzGridCellAttr;
    merged->SetKind(qzGridCellAttr::qzAttrKindMerged);
    // MergeWith does not carry the overflow setting, so it comes from the strongest layer.
    merged->SetOverflow(strongest->GetOverflow());
    for (const auto& layer : layers) {
        if (layer)
            merged->MergeWith(layer.get());
    }
    // Each merge replaced the size with that of the layer just merged, so the cell's own size is
    // restored last.
    if (const auto& own = layers[0]) {
        int rows = 1;
        int cols = 1;
        own->GetSize(&rows, &cols);
        merged->SetSize(rows, cols);
    }
    return merged;
}

void qzGridCellAttrProvider::SetAttr(qzGridCellAttr* attr, int row, int col) {
    InitData().cells.SetAttr(attr, row, col);
}

void qzGridCellAttrProvider::SetRowAttr(qzGridCellAttr* attr, int row) {
    InitData().rows.SetAttr(attr, row);
}

void qzGridCellAttrProvider::SetColAttr(qzGridCellAttr* attr, int col) {
    InitData().cols.SetAttr(attr, col);
}

void qzGridCellAttrProvider::UpdateAttrRows(unsigned pos, int numRows) {
    if (!m_data)
        return;
    // Column attributes are keyed by column alone, so a change of rows does not touch them.
    m_data->cells.UpdateAttrRows(pos, numRows);
    m_data->rows.UpdateAttrRowsOrCols(pos, numRows);
}

void qzGridCellAttrProvider::UpdateAttrCols(unsigned pos, int numCols) {
    if (!m_data)
        return;
    m_data->cells.UpdateAttrCols(pos, numCols);
    m_data->cols.UpdateAttrRowsOrCols(pos, numCols);
}
