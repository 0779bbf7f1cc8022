#include <qz/controls/list_ctrl.h>

#include "controls/item_drawing.h"
#include "controls/list_native.h"
#include "windowing/window_watch.h"

#include <qz/graphics/stock.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include <algorithm>

namespace {

/// The gap that the native control leaves between the headings and the first row.
constexpr int kGapAboveRows = 2;

/// Keeps the rows and lines off the headings. Given a context to paint into, the native control
/// brings its headings up to date first and then paints the rows of a scrolled list under them.
void ExcludeHeadings(HWND list, HDC dc) {
    const HWND headings = qz::SendTo<HWND>(list, LVM_GETHEADER);
    if (!headings || !::IsWindowVisible(headings))
        return;
    RECT rect = {};
    ::GetWindowRect(headings, &rect);
    ::MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&rect), 2);
    ::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

QZLRESULT qzListCtrl::OnCustomDraw(QZLPARAM lParam) {
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return IsVirtual() || m_hasAttributes ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT ||
        draw.nmcd.dwItemSpec >= static_cast<DWORD_PTR>(GetItemCount()))
        return CDRF_DODEFAULT;

    const auto item = static_cast<long>(draw.nmcd.dwItemSpec);
    const qzListItemAttr* attributes = IsVirtual() ? OnGetItemAttr(item) : FindAttributes(item);
    if (!attributes)
        return CDRF_DODEFAULT;
    return qz::ApplyItemAttributes(draw, *attributes, GetTextColour(), GetBackgroundColour());
}

void qzListCtrl::OnPaint(qzPaintEvent& event) {
    const qz::WindowWatch self(this);
    qzPaintDC dc(this);
    ExcludeHeadings(m_hWnd, dc.GetHDC());
    qzWindow::OnPaint(event);
    if (!self || !HasFlag(qzLIST_REPORT_VIEW) ||
        !HasFlag(qzLIST_HORIZONTAL_LINES | qzLIST_VERTICAL_LINES))
        return;

    dc.SetDeviceOrigin(0, 0);
    dc.SetPen(qzPen(qzSystemSettings::GetColour(qzSYS_COLOUR_3D_LIGHT), 1, qzSOLID));
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    if (HasFlag(qzLIST_HORIZONTAL_LINES))
        DrawHorizontalLines(dc);
    if (HasFlag(qzLIST_VERTICAL_LINES))
        DrawVerticalLines(dc);
}

void qzListCtrl::DrawHorizontalLines(qzDC& dc) const {
    const int width = GetClientSize().width;
    const long last = GetItemCount() - 1;
    const long top = GetTopItem();
    for (long item = top, bottom = top + GetCountPerPage(); item <= bottom; ++item) {
        qzRect row;
        if (!GetItemRect(item, row))
            continue;
        if (item != 0)
            dc.DrawLine(0, row.y, width, row.y);
        if (item == last)
            dc.DrawLine(0, row.GetBottom(), width, row.GetBottom());
    }
}

void qzListCtrl::DrawVerticalLines(qzDC& dc) const {
    qzRect first;
    qzRect last;
    if (!GetItemRect(0, first) || !GetItemRect(GetItemCount() - 1, last))
        return;

    // The ends of a long list lie far outside the window, and drawing takes time for all of a line.
    const int top = std::max(first.y - kGapAboveRows, 0);
    const int bottom = std::min(last.GetBottom(), GetClientSize().height);
    int x = last.x;
    for (int column = 0; column < m_columnCount; ++column) {
        x += GetColumnWidth(column);
        dc.DrawLine(x - 1, top, x - 1, bottom);
    }
}
