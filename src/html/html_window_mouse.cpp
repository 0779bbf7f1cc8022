// Clicks, the link under the mouse, and the keys that move about the page.
#include <qz/html/html_window.h>

#include <qz/core/key_codes.h>
#include <qz/graphics/cursor.h>

#include "windowing/window_watch.h"
#include "windowing/mouse_press.h"

#include <utility>

namespace {

qzPoint ToPage(const qzHtmlWindow& window, const qzPoint& point) {
    const qzPoint start = window.GetViewStart();
    return qzPoint(point.x + start.x * qzHTML_SCROLL_STEP, point.y + start.y * qzHTML_SCROLL_STEP);
}

} // namespace

qzHtmlCell* qzHtmlWindow::FindCellAt(const qzPoint& pagePoint) const {
    if (!m_root)
        return nullptr;
    return const_cast<qzHtmlCell*>(m_root->FindCellByPos(pagePoint.x, pagePoint.y));
}

void qzHtmlWindow::OnMouseEvent(qzMouseEvent& event) {
    m_mouseMoved = true;
    if (!qz::IsPress(event, qzMOUSE_BUTTON_ANY))
        return;

    const qz::WindowWatch self(this);
    // The page itself, not the first field in it as a panel would, so that its keys move it.
    qzWindow::SetFocus();
    if (!self)
        return;
    const qzPoint point = ToPage(*this, event.GetPosition());
    if (qzHtmlCell* cell = FindCellAt(point))
        OnCellClicked(cell, point.x, point.y, event);
}

// A page is read from top to bottom and is seldom wider than the window, so on their own these keys
// go where a reader means, rather than to the ends of a line.
void qzHtmlWindow::OnChar(qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != qzKEY_HOME && key != qzKEY_END) || event.ControlDown()) {
        event.Skip();
        return;
    }
    qzKeyEvent whole(event);
    whole.SetControlDown(true);
    HandleOnChar(whole);
    event.Skip(whole.GetSkipped());
}

void qzHtmlWindow::OnCellClicked(qzHtmlCell* cell, int x, int y, const qzMouseEvent& event) {
    if (!cell)
        return;
    const qzPoint corner = cell->GetPagePosition();
    cell->OnMouseClick(this, x - corner.x, y - corner.y, event);
}

void qzHtmlWindow::OnLinkClicked(const qzHtmlLinkInfo& link) {
    LoadPage(link.GetHref());
}

void qzHtmlWindow::OnCellMouseHover(qzHtmlCell*, int, int) {}

// In place of the window's own idle handling, so the mouse leaving is noticed here.
void qzHtmlWindow::OnIdle(qzIdleEvent&) {
    const qz::WindowWatch self(this);
    NoticeMouseLeaving();
    if (self && m_root && std::exchange(m_mouseMoved, false))
        FollowMouse();
}

void qzHtmlWindow::FollowMouse() {
    const qzPoint point = ToPage(*this, ScreenToClient(qzGetMousePosition()));
    qzHtmlCell* const cell = FindCellAt(point);
    const qzPoint inCell = cell ? point - cell->GetPagePosition() : point;
    const qzHtmlLinkInfo* const link = cell ? cell->GetLink(inCell.x, inCell.y) : nullptr;
    const bool isSameCell = std::exchange(m_lastCell, cell) == cell;

    // The link of a new cell is shown even if it reads the same: a load may have had the field.
    if (link ? !isSameCell || link->GetHref() != m_hoveredHref : !m_hoveredHref.IsEmpty())
        ShowHoveredLink(link);
    if (isSameCell && cell)
        OnCellMouseHover(cell, point.x, point.y);
}

void qzHtmlWindow::ShowHoveredLink(const qzHtmlLinkInfo* link) {
    m_hoveredHref = link ? link->GetHref() : qzString();
    if (!s_cur_hand) {
        s_cur_hand = new qzCursor(qzCURSOR_HAND);
        s_cur_arrow = new qzCursor(qzCURSOR_ARROW);
    }
    SetCursor(link ? *s_cur_hand : *s_cur_arrow);
    ShowStatus(m_hoveredHref);
}
