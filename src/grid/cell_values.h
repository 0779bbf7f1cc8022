// How renderers and editors read values that a table may offer typed or only as text.
#pragma once

#include <qz/grid/grid_table.h>

#include <algorithm>

namespace qz {

inline bool ReadBoolCell(qzGridTableBase& table, int row, int col) {
    if (table.CanGetValueAs(row, col, qzGRID_TYPE_BOOL))
        return table.GetValueAsBool(row, col);
    const qzString text = table.GetValue(row, col);
    return !text.IsEmpty() && text != "0";
}

/// More blanks or digits than a cell can show would only cost time and memory to build.
constexpr int kMostFloatWidth = 256;

/// The printf() format for a double; a negative width or precision is none, and a larger one than
/// kMostFloatWidth counts as that.
inline qzString MakeFloatFormat(int width, int precision) {
    width = std::min(width, kMostFloatWidth);
    precision = std::min(precision, kMostFloatWidth);
    if (width < 0)
        return precision < 0 ? qzString("%f") : qzString::Format("%%.%df", precision);
    return precision < 0 ? qzString::Format("%%%d.f", width)
                         : qzString::Format("%%%d.%df", width, precision);
}

/// Leaves `value` alone, and returns false, if the text is not a number.
inline bool ReadParameter(const qzString& text, int& value) {
    long number = 0;
    if (!text.ToLong(&number))
        return false;
    value = number;
    return true;
}

} // namespace qz
