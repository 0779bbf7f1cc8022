/// \file
/// Layout by constraints, which tie the edges of a window to those of its parent or its siblings.
#pragma once

#include <qz/core/object.h>

class qzLayoutConstraints;
class qzWindowBase;

enum qzEdge : int {
    qzEDGE_LEFT,
    qzEDGE_TOP,
    qzEDGE_RIGHT,
    qzEDGE_BOTTOM,
    qzEDGE_WIDTH,
    qzEDGE_HEIGHT,
    qzEDGE_CENTRE, ///< Has no value; use one of the next two.
    qzEDGE_CENTRE_X,
    qzEDGE_CENTRE_Y
};

enum qzRelationship : int {
    qzREL_UNCONSTRAINED, ///< Follows from the window's other constraints.
    qzREL_AS_IS,         ///< Taken from the window's present geometry.
    qzREL_PERCENT_OF,
    qzREL_ABOVE,
    qzREL_BELOW,
    qzREL_LEFT_OF,
    qzREL_RIGHT_OF,
    qzREL_SAME_AS, ///< Stored as 100 percent of the other edge.
    qzREL_ABSOLUTE
};

/// The rule for one edge or extent of a window.
class QZ_API qzIndividualLayoutConstraint : public qzObject {
    QZ_CLASS(qzIndividualLayoutConstraint)

public:
    qzIndividualLayoutConstraint() = default;

    /// `value` is the percentage for qzREL_PERCENT_OF.
    void Set(qzRelationship relationship, qzWindowBase* other, qzEdge otherEdge, int value = 0,
             int margin = 0);

    void LeftOf(qzWindowBase* sibling, int margin = 0);
    void RightOf(qzWindowBase* sibling, int margin = 0);

    /// On a bottom edge the margins of these two count the other way: they move it down for
    /// Above() and up for Below().
    void Above(qzWindowBase* sibling, int margin = 0);
    void Below(qzWindowBase* sibling, int margin = 0);

    /// The margin moves an edge inward. Widths and heights ignore it.
    void SameAs(qzWindowBase* other, qzEdge edge, int margin = 0);
    void PercentOf(qzWindowBase* other, qzEdge edge, int percent);

    void Absolute(int value);
    void AsIs() { m_relationship = qzREL_AS_IS; }
    void Unconstrained() { m_relationship = qzREL_UNCONSTRAINED; }

    /// Turns the constraint into "as is" if it refers to `window`, and tells whether it did.
    bool ResetIfWin(qzWindowBase* window);

    /// Tries to work out the value for `window`, whose whole set is `constraints`.
    bool SatisfyConstraint(qzLayoutConstraints* constraints, qzWindowBase* window);

    /// An edge of `other`, the parent or a sibling, as `window` sees it; -1 while it is unknown.
    int GetEdge(qzEdge which, qzWindowBase* window, qzWindowBase* other) const;

    qzWindowBase* GetOtherWindow() const { return m_otherWindow; }
    void SetOtherWindow(qzWindowBase* window) { m_otherWindow = window; }
    qzEdge GetMyEdge() const { return m_myEdge; }
    void SetMyEdge(qzEdge edge) { m_myEdge = edge; }
    qzEdge GetOtherEdge() const { return m_otherEdge; }
    void SetOtherEdge(qzEdge edge) { m_otherEdge = edge; }
    qzRelationship GetRelationship() const { return m_relationship; }
    void SetRelationship(qzRelationship relationship) { m_relationship = relationship; }
    int GetMargin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    int GetPercent() const { return m_percent; }
    void SetPercent(int percent) { m_percent = percent; }

    /// Whether the value is known in the layout under way.
    bool GetDone() const { return m_done; }
    void SetDone(bool done) { m_done = done; }

private:
    qzWindowBase* m_otherWindow = nullptr;
    qzEdge m_myEdge = qzEDGE_TOP;
    qzRelationship m_relationship = qzREL_UNCONSTRAINED;
    int m_margin = 0;
    int m_value = 0;
    int m_percent = 0;
    qzEdge m_otherEdge = qzEDGE_TOP;
    bool m_done = false;
};

/// The constraints of one window. Constrain two on each axis; the others follow from them.
class QZ_API qzLayoutConstraints : public qzObject {
    QZ_CLASS(qzLayoutConstraints)

public:
    qzLayoutConstraints();

    /// Evaluates the constraints that are not done, counts in `changes` those that became done
    /// and returns AreSatisfied().
    bool SatisfyConstraints(qzWindowBase* window, int* changes);

    bool AreSatisfied() const {
        return left.GetDone() && top.GetDone() && width.GetDone() && height.GetDone();
    }

    qzIndividualLayoutConstraint left;
    qzIndividualLayoutConstraint top;
    qzIndividualLayoutConstraint right;
    qzIndividualLayoutConstraint bottom;
    qzIndividualLayoutConstraint width;
    qzIndividualLayoutConstraint height;
    qzIndividualLayoutConstraint centreX;
    qzIndividualLayoutConstraint centreY;
};
