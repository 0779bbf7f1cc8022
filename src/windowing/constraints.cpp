/*
 * Works out the position and size of a window from rules on its edges, extents and centres.
 * SatisfyConstraints() goes over the eight constraints of a set, and for one not done yet
 * Evaluate() chooses a source by the relationship: the stored value, the window's current
 * rectangle, other finished values of the same set, or an edge of another window. An empty Value
 * means that the source is not known yet; the constraint then stays undone, and a later call can
 * try again with what has been solved since.
 */
#include <qz/windowing/constraints.h>

#include <qz/windowing/window.h>

#include <optional>

namespace {

using Constraint = qzIndividualLayoutConstraint;
using Value = std::optional<int>;

// Stands for a missing value where GetEdge() returns a plain int; Evaluate() turns it back into an
// empty Value.
constexpr int kUnknown = -1;

// An edge not listed here counts as horizontal, so callers that care must also look at RoleOf().
bool IsVertical(qzEdge edge) {
    return edge == qzEDGE_TOP || edge == qzEDGE_BOTTOM || edge == qzEDGE_HEIGHT ||
           edge == qzEDGE_CENTRE_Y;
}

/// What an edge is on its own axis.
enum class Role { None, Near, Far, Extent, Centre };

Role RoleOf(qzEdge edge) {
    switch (edge) {
    case qzEDGE_LEFT:
    case qzEDGE_TOP: return Role::Near;
    case qzEDGE_RIGHT:
    case qzEDGE_BOTTOM: return Role::Far;
    case qzEDGE_WIDTH:
    case qzEDGE_HEIGHT: return Role::Extent;
    case qzEDGE_CENTRE_X:
    case qzEDGE_CENTRE_Y: return Role::Centre;
    default: return Role::None;
    }
}

/// What is known so far of a window on one axis.
struct Axis {
    // With a start of 10 and an extent of 30, the end is 40 and the centre 25.
    Value start;
    Value end;
    Value extent;
    Value centre;

    Value Get(Role role) const {
        switch (role) {
        case Role::Near: return start;
        case Role::Far: return end;
        case Role::Extent: return extent;
        case Role::Centre: return centre;
        default: return {};
        }
    }
};

// Set() can store a value in a constraint that is not solved, so the flag decides whether the
// value counts.
Value ValueIfDone(const Constraint& constraint) {
    return constraint.GetDone() ? Value(constraint.GetValue()) : std::nullopt;
}

// The edge only selects the axis. The values are listed in the order of the fields of Axis: start,
// end, extent, centre.
Axis AxisOf(const qzLayoutConstraints& set, qzEdge edge) {
    if (IsVertical(edge))
        return {ValueIfDone(set.top), ValueIfDone(set.bottom), ValueIfDone(set.height),
                ValueIfDone(set.centreY)};
    return {ValueIfDone(set.left), ValueIfDone(set.right), ValueIfDone(set.width),
            ValueIfDone(set.centreX)};
}

// For x = 10 and width = 25 the right edge is 35 and the centre 22, as the half is rounded down.
Value EdgeOf(const qzRect& rect, qzEdge edge) {
    const int start = IsVertical(edge) ? rect.y : rect.x;
    const int extent = IsVertical(edge) ? rect.height : rect.width;
    return Axis{start, start + extent, extent, start + extent / 2}.Get(RoleOf(edge));
}

// The margin moves a near edge inwards: an end of 100, an extent of 30 and a margin of 5 give 75.
Value DeriveStart(const Axis& known, int margin) {
    if (known.end && known.extent)
        return *known.end - *known.extent + margin;
    if (known.centre && known.extent)
        return *known.centre - *known.extent / 2 + margin;
    return {};
}

// Inwards means less for a far edge: a start of 10, an extent of 30 and a margin of 5 give 35.
Value DeriveEnd(const Axis& known, int margin) {
    if (known.start && known.extent)
        return *known.start + *known.extent - margin;
    if (known.centre && known.extent)
        return *known.centre + *known.extent / 2 - margin;
    return {};
}

// No margin enters an extent. One found through the centre is twice a whole number: a start of 10
// and a centre of 22 give 24, even if the centre came from an extent of 25.
Value DeriveExtent(const Axis& known) {
    if (known.start && known.end)
        return *known.end - *known.start;
    if (known.start && known.centre)
        return (*known.centre - *known.start) * 2;
    if (known.end && known.centre)
        return (*known.end - *known.centre) * 2;
    return {};
}

/// With an odd extent the two edges give different centres, so it matters which is preferred.
Value DeriveCentre(const Axis& known, int margin, bool preferEnd) {
    // Both edges without the extent are not enough; the extent has to be solved by its own
    // constraint first.
    if (!known.extent)
        return {};
    // For edges at 10 and 35 the extent is 25: from the end the centre is 35 - 12 = 23, from the
    // start 10 + 12 = 22.
    if (known.end && (preferEnd || !known.start))
        return *known.end - *known.extent / 2 + margin;
    if (known.start)
        return *known.start + *known.extent / 2 + margin;
    return {};
}

// Finds an unconstrained edge from the others on its axis. None of the formulas reads the value it
// is to produce.
Value Derive(const Constraint& constraint, const qzLayoutConstraints& set) {
    const qzEdge edge = constraint.GetMyEdge();
    const Axis known = AxisOf(set, edge);
    switch (RoleOf(edge)) {
    case Role::Near: return DeriveStart(known, constraint.GetMargin());
    case Role::Far: return DeriveEnd(known, constraint.GetMargin());
    case Role::Extent: return DeriveExtent(known);
    case Role::Centre: return DeriveCentre(known, constraint.GetMargin(), IsVertical(edge));
    default: return {};
    }
}

// A centre gets no value this way, although EdgeOf() could compute one.
Value TakeAsIs(qzEdge edge, const qzWindowBase* window) {
    if (!window || RoleOf(edge) == Role::Centre)
        return {};
    return EdgeOf(window->GetRect(), edge);
}

// The margin is applied before the fraction is cut off: 50% of 201 with a margin of 5 gives 105
// for a near edge and 95 for a far one. Extents ignore the margin.
Value TakePercentage(const Constraint& constraint, int otherEdge) {
    // Divided rather than multiplied by a hundredth, which is inexact: 58% of 50 is 29, not 28.
    const double part = constraint.GetPercent() * static_cast<double>(otherEdge) / 100;
    switch (RoleOf(constraint.GetMyEdge())) {
    case Role::Near:
    case Role::Centre: return static_cast<int>(part + constraint.GetMargin());
    case Role::Far: return static_cast<int>(part - constraint.GetMargin());
    case Role::Extent: return static_cast<int>(part);
    default: return {};
    }
}

// The relationship must fit the axis: "above" on a left edge gives no value, nor does any such
// relationship on an extent.
Value PlaceBeside(const Constraint& constraint, int otherEdge) {
    const qzEdge edge = constraint.GetMyEdge();
    if (RoleOf(edge) == Role::Extent || RoleOf(edge) == Role::None)
        return {};

    const int margin = edge == qzEDGE_BOTTOM ? -constraint.GetMargin() : constraint.GetMargin();
    if (constraint.GetRelationship() == (IsVertical(edge) ? qzREL_ABOVE : qzREL_LEFT_OF))
        return otherEdge - margin;
    if (constraint.GetRelationship() == (IsVertical(edge) ? qzREL_BELOW : qzREL_RIGHT_OF))
        return otherEdge + margin;
    return {};
}

Value Evaluate(const Constraint& constraint, const qzLayoutConstraints* set, qzWindowBase* window) {
    const qzRelationship relationship = constraint.GetRelationship();
    if (relationship == qzREL_ABSOLUTE)
        return constraint.GetValue();
    if (relationship == qzREL_AS_IS)
        return TakeAsIs(constraint.GetMyEdge(), window);
    if (relationship == qzREL_UNCONSTRAINED)
        return set ? Derive(constraint, *set) : std::nullopt;

    // The other edge may itself wait for a constraint to be solved, in which case this one waits
    // too.
    const int otherEdge =
        constraint.GetEdge(constraint.GetOtherEdge(), window, constraint.GetOtherWindow());
    if (otherEdge == kUnknown)
        return {};
    return relationship == qzREL_PERCENT_OF ? TakePercentage(constraint, otherEdge)
                                            : PlaceBeside(constraint, otherEdge);
}

} // namespace

QZ_DYNAMIC_CLASS(qzIndividualLayoutConstraint, qzObject)
QZ_DYNAMIC_CLASS(qzLayoutConstraints, qzObject)

void qzIndividualLayoutConstraint::Set(qzRelationship relationship, qzWindowBase* other,
                                       qzEdge otherEdge, int value, int margin) {
    // "Same as" is kept as 100 percent plus a margin, so Evaluate() needs no case for it. SameAs()
    // comes back here with the other relationship, which ends the recursion.
    if (relationship == qzREL_SAME_AS) {
        SameAs(other, otherEdge, margin);
        return;
    }

    // Only one of m_percent and m_value is written and the other keeps its content, which is why
    // ResetIfWin() clears the percentage itself.
    m_relationship = relationship;
    m_otherWindow = other;
    m_otherEdge = otherEdge;
    m_margin = margin;
    (relationship == qzREL_PERCENT_OF ? m_percent : m_value) = value;
}

// Measured from the sibling's near side: if that is at 100, a right edge with a margin of 5 lands
// at 95.
void qzIndividualLayoutConstraint::LeftOf(qzWindowBase* sibling, int margin) {
    Set(qzREL_LEFT_OF, sibling, qzEDGE_LEFT, 0, margin);
}

void qzIndividualLayoutConstraint::RightOf(qzWindowBase* sibling, int margin) {
    Set(qzREL_RIGHT_OF, sibling, qzEDGE_RIGHT, 0, margin);
}

void qzIndividualLayoutConstraint::Above(qzWindowBase* sibling, int margin) {
    Set(qzREL_ABOVE, sibling, qzEDGE_TOP, 0, margin);
}

void qzIndividualLayoutConstraint::Below(qzWindowBase* sibling, int margin) {
    Set(qzREL_BELOW, sibling, qzEDGE_BOTTOM, 0, margin);
}

void qzIndividualLayoutConstraint::SameAs(qzWindowBase* other, qzEdge edge, int margin) {
    Set(qzREL_PERCENT_OF, other, edge, 100, margin);
}

void qzIndividualLayoutConstraint::PercentOf(qzWindowBase* other, qzEdge edge, int percent) {
    Set(qzREL_PERCENT_OF, other, edge, percent);
}

// The other window, the margin and the percentage stay as they were; Evaluate() does not look at
// them for an absolute value.
void qzIndividualLayoutConstraint::Absolute(int value) {
    m_value = value;
    m_relationship = qzREL_ABSOLUTE;
}

// Lets go of the pointer to `window`; the constraint then follows the current rectangle of the
// window it belongs to.
bool qzIndividualLayoutConstraint::ResetIfWin(qzWindowBase* window) {
    if (window != m_otherWindow)
        return false;

    Set(qzREL_AS_IS, nullptr, qzEDGE_TOP);
    m_percent = 0;
    return true;
}

// Nothing is written unless a value was found, so a failed attempt can be repeated.
bool qzIndividualLayoutConstraint::SatisfyConstraint(qzLayoutConstraints* constraints,
                                                     qzWindowBase* window) {
    const Value value = Evaluate(*this, constraints, window);
    if (!value)
        return false;

    m_value = *value;
    m_done = true;
    return true;
}

int qzIndividualLayoutConstraint::GetEdge(qzEdge which, qzWindowBase* window,
                                          qzWindowBase* other) const {
    if (!other)
        return kUnknown;

    // Children are placed in the parent's client area, so the parent's near edges count as 0,
    // wherever it is itself. A client width of 200 puts its right edge at 200 and its centre at
    // 100.
    if (window && window->GetParent() == other) {
        qzRect client(0, 0, 0, 0);
        other->GetClientSizeConstraint(&client.width, &client.height);
        return EdgeOf(client, which).value_or(kUnknown);
    }
    // A window with constraints counts only as far as they are solved; its present rectangle is
    // not used in their place.
    if (const qzLayoutConstraints* set = other->GetConstraints())
        return AxisOf(*set, which).Get(RoleOf(which)).value_or(kUnknown);
    return EdgeOf(other->GetRect(), which).value_or(kUnknown);
}

// Axis and formula are chosen by these edges, so they must be set before anything is solved.
qzLayoutConstraints::qzLayoutConstraints() {
    left.SetMyEdge(qzEDGE_LEFT);
    top.SetMyEdge(qzEDGE_TOP);
    right.SetMyEdge(qzEDGE_RIGHT);
    bottom.SetMyEdge(qzEDGE_BOTTOM);
    width.SetMyEdge(qzEDGE_WIDTH);
    height.SetMyEdge(qzEDGE_HEIGHT);
    centreX.SetMyEdge(qzEDGE_CENTRE_X);
    centreY.SetMyEdge(qzEDGE_CENTRE_Y);
}

// One pass. Extents come first because edges are derived from them, and centres last. With left
// and width absolute, an unconstrained right edge is solved in the same pass; with left and right
// absolute, the width is tried before either is known and needs a second call. `changes` tells
// whether the pass brought any progress.
bool qzLayoutConstraints::SatisfyConstraints(qzWindowBase* window, int* changes) {
    int solved = 0;
    for (Constraint* each : {&width, &height, &left, &top, &right, &bottom, &centreX, &centreY})
        if (!each->GetDone() && each->SatisfyConstraint(this, window))
            ++solved;

    if (changes)
        *changes = solved;
    return AreSatisfied();
}
