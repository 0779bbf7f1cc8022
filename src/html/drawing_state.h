#pragma once

#include <qz/graphics/dc.h>
#include <qz/html/cell.h>

#include <typeinfo>

namespace qz {

/// Adds the effect of later cells to `state`.
inline void MergeDrawingState(qzHtmlDrawingState& state, const qzHtmlDrawingState& later) {
    if (later.font)
        state.font = later.font;
    if (later.foreground)
        state.foreground = later.foreground;
    if (later.background)
        state.background = later.background;
}

inline void ApplyDrawingState(qzDC& dc, const qzHtmlDrawingState& state) {
    if (state.font)
        dc.SetFont(*state.font);
    if (state.foreground)
        dc.SetTextForeground(*state.foreground);
    if (state.background) {
        dc.SetBackground(qzBrush(*state.background));
        dc.SetTextBackground(*state.background);
    }
}

/// False for an object of a derived class, whose overrides may do anything.
template <typename Cell>
bool IsNotDerived(const Cell* cell) {
    return typeid(*cell) == typeid(Cell);
}

/// The base of the library's private cells that do nothing outside their own rectangle.
class PassiveHtmlCell : public qzHtmlCell {
public:
    bool CanBePassedOver(qzHtmlDrawingState&) const override { return true; }
};

} // namespace qz
