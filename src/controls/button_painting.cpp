// How a button with colours of its own draws itself.
#include <qz/controls/button.h>

#include "controls/control_support.h"
#include "core/handles.h"

#include <initializer_list>

namespace {

constexpr int kFocusInset = 4;

RECT Shrunk(RECT rect, int by) {
    ::InflateRect(&rect, -by, -by);
    return rect;
}

void DrawPath(HDC dc, int systemColour, std::initializer_list<POINT> points) {
    const qz::UniquePen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(systemColour)));
    const qz::ScopedSelect selected(dc, pen);
    ::Polyline(dc, points.begin(), static_cast<int>(points.size()));
}

// In these three, the right and bottom edges belong to the rectangle.

void DrawOutline(HDC dc, int systemColour, const RECT& rect) {
    const auto [left, top, right, bottom] = rect;
    DrawPath(dc, systemColour,
             {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

void DrawBevel(HDC dc, const RECT& rect) {
    const auto [left, top, right, bottom] = rect;
    DrawPath(dc, COLOR_3DDKSHADOW, {{left, bottom}, {right, bottom}, {right, top - 1}});
    DrawPath(dc, COLOR_BTNHIGHLIGHT, {{left, bottom - 1}, {left, top}, {right, top}});
    DrawPath(dc, COLOR_3DLIGHT,
             {{left + 1, bottom - 2}, {left + 1, top + 1}, {right - 1, top + 1}});
    DrawPath(dc, COLOR_BTNSHADOW,
             {{left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}});
}

void DrawFrame(HDC dc, const RECT& rect, bool selected, bool pushed) {
    if (!selected && !pushed)
        return DrawBevel(dc, rect);

    DrawOutline(dc, COLOR_3DDKSHADOW, rect);
    if (pushed)
        DrawOutline(dc, COLOR_BTNSHADOW, Shrunk(rect, 1));
    else
        DrawBevel(dc, Shrunk(rect, 1));
}

void DrawLabel(HDC dc, RECT rect, const qzString& label, COLORREF colour) {
    UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    if (label.Find('\n') != qzNOT_FOUND) {
        // Windows centres only a single line in the height, so the lines are measured for it.
        RECT lines = rect;
        ::DrawTextA(dc, label.c_str(), -1, &lines, DT_CENTER | DT_CALCRECT);
        rect.top += (rect.bottom - rect.top - (lines.bottom - lines.top)) / 2;
        format = DT_CENTER;
    }
    const COLORREF oldColour = ::SetTextColor(dc, colour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, label.c_str(), -1, &rect, format);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
}

// Dialogs keep a default item as panels do; other parents keep none.
bool IsDefaultOfParent(const qzButton& button) {
    const qzWindow* parent = button.GetParent();
    return parent && parent->GetDefaultItem() == &button;
}

} // namespace

bool qzButton::MSWOnDraw(QZDRAWITEMSTRUCT* item) {
    const HDC dc = item->hDC;
    RECT rect = item->rcItem;
    const qz::UniqueBrush background(::CreateSolidBrush(GetBackgroundColour().GetRGB()));
    ::FillRect(dc, &rect, background);

    const bool selected = (item->itemState & ODS_SELECTED) || IsDefaultOfParent(*this);
    const bool pushed = qz::SendTo<int>(m_hWnd, BM_GETSTATE) & BST_PUSHED;
    DrawFrame(dc, {rect.left, rect.top, rect.right - 1, rect.bottom - 1}, selected, pushed);
    if (item->itemState & ODS_FOCUS) {
        const RECT focus = Shrunk(rect, kFocusInset);
        ::DrawFocusRect(dc, &focus);
    }

    if (pushed)
        ::OffsetRect(&rect, 1, 1);
    const bool disabled = item->itemState & ODS_DISABLED;
    DrawLabel(dc, rect, GetLabel(),
              disabled ? ::GetSysColor(COLOR_GRAYTEXT) : GetForegroundColour().GetRGB());
    return true;
}
