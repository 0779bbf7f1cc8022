#pragma once

#include <qz/core/geometry.h>

#include <array>

class qzDC;
class qzString;

namespace qz {

/// Measures many labels in one font. Where the font's widths simply add up, a label of printable
/// ASCII characters costs no call to Windows.
class LabelRuler {
public:
    /// Both take a context in which the font is selected.
    explicit LabelRuler(const qzDC& dc);
    qzSize Measure(const qzString& label, const qzDC& dc) const;

private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';

    std::array<int, kLast - kFirst + 1> m_widths;
    int m_height;
    bool m_widthsAddUp;
};

} // namespace qz
