// The cells of lists that a page has many of.
#pragma once

#include <qz/graphics/dc.h>

#include "html/drawing_state.h"

namespace qz {

/// The bullet of an item, a square of `size` with a dot in its middle.
class ListmarkCell : public PassiveHtmlCell {
public:
    ListmarkCell(int size, const qzColour& colour) : m_colour(colour) { m_width = m_height = size; }

    void Draw(qzDC& dc, int x, int y, int, int) override {
        const int third = m_width / 3;
        // With the pen that the last rule or table left, the bullet would depend on what is in
        // view.
        dc.SetPen(qzPen(m_colour));
        dc.SetBrush(qzBrush(m_colour));
        dc.DrawEllipse(x + m_posX + third, y + m_posY + third, third, third);
    }

private:
    qzColour m_colour;
};

} // namespace qz
