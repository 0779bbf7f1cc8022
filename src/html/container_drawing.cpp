// Drawing and paginating a container. Both concern one band of the page, so the children are
// summed up in runs, and a run that lies elsewhere is passed over as a whole.
#include <qz/html/cell.h>

#include "html/drawing_state.h"
#include "html/lengths.h"

#include <utility>

namespace {

constexpr int kCellsInRun = 64;

/// Collects the state of what is passed over, and sets it only when it is needed.
class PendingState {
public:
    explicit PendingState(qzDC& dc) : m_dc(dc) {}

    void Add(const qzHtmlDrawingState& state) { qz::MergeDrawingState(m_state, state); }
    bool PassOver(const qzHtmlCell& cell) {
        qzHtmlDrawingState state;
        const bool passed = cell.CanBePassedOver(state);
        if (passed)
            Add(state);
        return passed;
    }
    void Apply() { qz::ApplyDrawingState(m_dc, std::exchange(m_state, {})); }

private:
    qzDC& m_dc;
    qzHtmlDrawingState m_state;
};

bool LiesOutside(int top, int bottom, int viewTop, int viewBottom) {
    return viewBottom < top || viewTop >= bottom;
}

} // namespace

qzHtmlContainerCell::Runs qzHtmlContainerCell::GetRuns() const {
    if (!m_runsAreKnown)
        FindRuns();
    if (m_hasManyRuns)
        return Runs(*m_manyRuns);
    const Run only = {
        m_firstCell,   nullptr, m_onlyRunTop, m_onlyRunBottom, m_onlyRunCanBePassedOver != 0,
        m_onlyRunState};
    return Runs(only, m_firstCell ? 1 : 0);
}

void qzHtmlContainerCell::FindRuns() const {
    std::vector<Run> runs;
    if (m_hasManyRuns) {
        delete m_manyRuns;
        m_hasManyRuns = false;
        m_onlyRunState = {};
    }
    for (qzHtmlCell* cell = m_firstCell; cell;) {
        Run run = {cell, nullptr, cell->GetPosY(), cell->GetPosY(), true, {}};
        for (int count = 0; cell && count < kCellsInRun; ++count, cell = cell->GetNext()) {
            run.top = std::min(run.top, cell->GetPosY());
            run.bottom = std::max(run.bottom, cell->GetPosY() + cell->GetHeight());
            run.canBePassedOver &= cell->CanBePassedOver(run.state);
        }
        run.end = cell;
        if (runs.empty() && !cell) {
            m_onlyRunTop = run.top;
            m_onlyRunBottom = run.bottom;
            m_onlyRunCanBePassedOver = run.canBePassedOver;
            m_onlyRunState = run.state;
            break;
        }
        runs.push_back(run);
    }
    if (!runs.empty()) {
        runs.shrink_to_fit();
        m_manyRuns = new std::vector<Run>(std::move(runs));
        m_hasManyRuns = true;
    }
    m_runsAreKnown = true;
}

// A container's runs rest on those of its children, so none above an unknown one can be known.
void qzHtmlContainerCell::ForgetRuns() {
    for (auto* container = this; container && container->m_runsAreKnown;
         container = container->m_parent)
        container->m_runsAreKnown = false;
}

bool qzHtmlContainerCell::CanBePassedOver(qzHtmlDrawingState& state) const {
    return qz::IsNotDerived(this) && CanChildrenBePassedOver(state);
}

bool qzHtmlContainerCell::CanChildrenBePassedOver(qzHtmlDrawingState& state) const {
    for (const Run& run : GetRuns()) {
        if (!run.canBePassedOver)
            return false;
        qz::MergeDrawingState(state, run.state);
    }
    return true;
}

void qzHtmlContainerCell::Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) {
    const qzRect area(qz::AddExtents(x, m_posX), qz::AddExtents(y, m_posY), m_width, m_height);
    if (LiesOutside(area.y, area.y + area.height, viewTop, viewBottom)) {
        qzHtmlContainerCell::DrawInvisible(dc, x, y);
        return;
    }
    if (m_hasBackground)
        DrawBackground(dc, area, viewTop, viewBottom);
    if (m_hasBorder)
        DrawBorder(dc, area);
    DrawChildren(dc, area.x, area.y, viewTop, viewBottom);
}

void qzHtmlContainerCell::DrawBackground(qzDC& dc, const qzRect& area, int viewTop,
                                         int viewBottom) const {
    const int top = std::max(area.GetTop(), viewTop);
    const int bottom = std::min(area.GetBottom(), viewBottom);
    dc.SetBrush(qzBrush(m_background));
    dc.SetPen(*qzTRANSPARENT_PEN);
    dc.DrawRectangle(area.x, top, area.width, bottom - top + 1);
}

void qzHtmlContainerCell::DrawBorder(qzDC& dc, const qzRect& area) const {
    dc.SetPen(qzPen(m_borderTopLeft));
    dc.DrawLine(area.x, area.y, area.x, area.GetBottom());
    dc.DrawLine(area.x, area.y, area.x + area.width, area.y);
    dc.SetPen(qzPen(m_borderBottomRight));
    dc.DrawLine(area.GetRight(), area.y, area.GetRight(), area.GetBottom());
    dc.DrawLine(area.x, area.GetBottom(), area.x + area.width, area.GetBottom());
}

void qzHtmlContainerCell::DrawChildren(qzDC& dc, int x, int y, int viewTop, int viewBottom) const {
    PendingState pending(dc);
    for (const Run& run : GetRuns()) {
        if (run.canBePassedOver && LiesOutside(y + run.top, y + run.bottom, viewTop, viewBottom)) {
            pending.Add(run.state);
            continue;
        }
        for (qzHtmlCell* cell = run.first; cell != run.end; cell = cell->GetNext()) {
            const int top = y + cell->GetPosY();
            if (LiesOutside(top, top + cell->GetHeight(), viewTop, viewBottom) &&
                pending.PassOver(*cell))
                continue;
            pending.Apply();
            cell->Draw(dc, x, y, viewTop, viewBottom);
        }
    }
    pending.Apply();
}

void qzHtmlContainerCell::DrawInvisible(qzDC& dc, int x, int y) {
    PendingState pending(dc);
    for (const Run& run : GetRuns()) {
        if (run.canBePassedOver) {
            pending.Add(run.state);
            continue;
        }
        for (qzHtmlCell* cell = run.first; cell != run.end; cell = cell->GetNext()) {
            if (pending.PassOver(*cell))
                continue;
            pending.Apply();
            cell->DrawInvisible(dc, qz::AddExtents(x, m_posX), qz::AddExtents(y, m_posY));
        }
    }
    pending.Apply();
}

bool qzHtmlContainerCell::AdjustPagebreak(qzHtmlPageBreak* pagebreak) const {
    if (!m_canLiveOnPagebreak)
        return qzHtmlCell::AdjustPagebreak(pagebreak);

    qzHtmlPageBreak inner = *pagebreak;
    inner.position = qz::AddExtents(inner.position, -m_posY);
    bool moved = false;
    for (const Run& run : GetRuns()) {
        if (run.canBePassedOver && (inner.position <= run.top || inner.position >= run.bottom))
            continue;
        for (const qzHtmlCell* cell = run.first; cell != run.end; cell = cell->GetNext())
            moved |= cell->AdjustPagebreak(&inner);
    }
    if (moved)
        pagebreak->position = qz::AddExtents(inner.position, m_posY);
    return moved;
}
