// Placing the children of a window by its sizer or by their constraints.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/constraints.h>
#include <qz/windowing/sizer.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

/// Ends the search even if constraints of the application's own never settle.
constexpr int kMaxPasses = 500;

std::array<qzIndividualLayoutConstraint*, 8> EdgesOf(qzLayoutConstraints& c) {
    return {&c.left, &c.top, &c.right, &c.bottom, &c.width, &c.height, &c.centreX, &c.centreY};
}

bool IsConstrained(const qzWindow& child) {
    return !child.IsTopLevel() && child.GetConstraints();
}

void Settle(qzIndividualLayoutConstraint& constraint, int value) {
    if (value == -1)
        return;
    constraint.SetValue(value);
    constraint.SetDone(true);
}

void ApplyConstraints(qzWindowBase& window, const qzLayoutConstraints& c) {
    if (c.width.GetRelationship() == qzREL_AS_IS && c.height.GetRelationship() == qzREL_AS_IS)
        window.Move(c.left.GetValue(), c.top.GetValue());
    else
        window.SetSize(c.left.GetValue(), c.top.GetValue(), c.width.GetValue(),
                       c.height.GetValue());
}

} // namespace

void qzWindowBase::SetSizer(qzSizer* sizer, bool deleteOld) {
    qzSizer* old = std::exchange(m_windowSizer, sizer);
    if (deleteOld && old != sizer)
        delete old;
    SetAutoLayout(sizer != nullptr);
}

void qzWindowBase::SetSizerAndFit(qzSizer* sizer, bool deleteOld) {
    SetSizer(sizer, deleteOld);
    if (sizer)
        sizer->SetSizeHints(AsWindow());
}

bool qzWindowBase::Layout() {
    if (m_windowSizer) {
        const qzSize size = GetVirtualSize();
        m_windowSizer->SetDimension(0, 0, size.width, size.height);
    } else {
        SatisfyConstraints();
        SetConstraintSizes();
    }
    return true;
}

void qzWindowBase::SetConstraints(qzLayoutConstraints* constraints) {
    UnsetConstraints(m_constraints);
    if (m_constraints != constraints)
        delete std::exchange(m_constraints, constraints);
    if (!constraints)
        return;

    for (const qzIndividualLayoutConstraint* edge : EdgesOf(*constraints)) {
        qzWindowBase* other = edge->GetOtherWindow();
        if (other && other != this)
            other->AddConstraintReference(this);
    }
}

void qzWindowBase::UnsetConstraints(qzLayoutConstraints* constraints) {
    if (!constraints)
        return;
    for (const qzIndividualLayoutConstraint* edge : EdgesOf(*constraints)) {
        qzWindowBase* other = edge->GetOtherWindow();
        if (other && other != this)
            other->RemoveConstraintReference(this);
    }
}

void qzWindowBase::AddConstraintReference(qzWindowBase* other) {
    if (!m_constraintsInvolvedIn)
        m_constraintsInvolvedIn = new qzWindowList;
    if (!m_constraintsInvolvedIn->Find(other->AsWindow()))
        m_constraintsInvolvedIn->Append(other->AsWindow());
}

void qzWindowBase::RemoveConstraintReference(qzWindowBase* other) {
    if (m_constraintsInvolvedIn)
        m_constraintsInvolvedIn->DeleteObject(other->AsWindow());
}

void qzWindowBase::DeleteRelatedConstraints() {
    const std::unique_ptr<qzWindowList> dependants(std::exchange(m_constraintsInvolvedIn, nullptr));
    if (!dependants)
        return;
    for (const qzWindow* dependant : *dependants)
        if (qzLayoutConstraints* constraints = dependant->GetConstraints())
            for (qzIndividualLayoutConstraint* edge : EdgesOf(*constraints))
                edge->ResetIfWin(this);
}

void qzWindowBase::ResetConstraints() {
    if (m_constraints)
        for (qzIndividualLayoutConstraint* edge : EdgesOf(*m_constraints))
            edge->SetDone(false);
    for (qzWindow* child : m_children)
        if (!child->IsTopLevel())
            child->ResetConstraints();
}

bool qzWindowBase::SatisfyConstraints() {
    const bool wasSatisfied = m_constraints && m_constraints->AreSatisfied();
    ResetConstraints();

    // The children may refer to this window's own edges, which the reset has just forgotten.
    int changes = 1;
    while (wasSatisfied && changes > 0)
        LayoutPhase1(&changes);
    return LayoutPhase2(&changes);
}

bool qzWindowBase::LayoutPhase1(int* changes) {
    return !m_constraints || m_constraints->SatisfyConstraints(this, changes);
}

bool qzWindowBase::LayoutPhase2(int* changes) {
    *changes = 0;
    DoPhase(1);
    DoPhase(2);
    return true;
}

bool qzWindowBase::DoPhase(int phase) {
    std::vector<qzWindow*> unsolved;
    for (qzWindow* child : m_children)
        if (IsConstrained(*child))
            unsolved.push_back(child);

    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool progressed = false;
        std::vector<qzWindow*> left;
        for (qzWindow* child : unsolved) {
            int changes = 0;
            if (!(phase == 1 ? child->LayoutPhase1(&changes) : child->LayoutPhase2(&changes)))
                left.push_back(child);
            progressed |= changes != 0;
        }
        if (!progressed)
            break;
        unsolved = std::move(left);
    }
    return true;
}

void qzWindowBase::SetConstraintSizes(bool recurse) {
    const qz::WindowWatch self(this);
    if (m_constraints && m_constraints->AreSatisfied())
        ApplyConstraints(*this, *m_constraints);
    if (!self || !recurse)
        return;
    for (const qz::WindowWatch& child : qz::WatchAll(m_children))
        if (child && IsConstrained(*child.Get()))
            child->SetConstraintSizes();
}

qzSize qzWindowBase::GetConstrainedChildrenExtent() const {
    AsWindow()->SatisfyConstraints();
    qzSize extent;
    for (const qzWindow* child : m_children) {
        if (const qzLayoutConstraints* constraints = child->GetConstraints()) {
            extent.width = std::max(extent.width, constraints->right.GetValue());
            extent.height = std::max(extent.height, constraints->bottom.GetValue());
        }
    }
    return extent;
}

void qzWindowBase::SetSizeConstraint(int x, int y, int width, int height) {
    if (!m_constraints)
        return;
    Settle(m_constraints->left, x);
    Settle(m_constraints->top, y);
    Settle(m_constraints->width, width);
    Settle(m_constraints->height, height);
}

void qzWindowBase::MoveConstraint(int x, int y) {
    qzWindowBase::SetSizeConstraint(x, y, -1, -1);
}

void qzWindowBase::GetSizeConstraint(int* width, int* height) const {
    if (!m_constraints)
        return GetSize(width, height);
    qz::Store(width, m_constraints->width.GetValue());
    qz::Store(height, m_constraints->height.GetValue());
}

void qzWindowBase::GetClientSizeConstraint(int* width, int* height) const {
    if (m_constraints)
        qzWindowBase::GetSizeConstraint(width, height);
    else
        GetClientSize(width, height);
}

void qzWindowBase::GetPositionConstraint(int* x, int* y) const {
    if (!m_constraints)
        return GetPosition(x, y);
    qz::Store(x, m_constraints->left.GetValue());
    qz::Store(y, m_constraints->top.GetValue());
}
