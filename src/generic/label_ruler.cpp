#include "generic/label_ruler.h"

#include <qz/graphics/dc.h>

#include <numeric>

namespace qz {

LabelRuler::LabelRuler(const qzDC& dc) {
    qzString all;
    for (char character = kFirst; character <= kLast; ++character) {
        m_widths[character - kFirst] = dc.GetTextExtent(qzString() + character).width;
        all += character;
    }

    // They do not add up in a font that Windows slants or emboldens itself.
    const qzSize whole = dc.GetTextExtent(all);
    m_height = whole.height;
    m_widthsAddUp = whole.width == std::accumulate(m_widths.begin(), m_widths.end(), 0);
}

qzSize LabelRuler::Measure(const qzString& label, const qzDC& dc) const {
    int width = 0;
    for (const char character : label) {
        if (!m_widthsAddUp || character < kFirst || character > kLast)
            return dc.GetTextExtent(label);
        width += m_widths[character - kFirst];
    }
    return qzSize(width, m_height);
}

} // namespace qz
