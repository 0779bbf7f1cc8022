#include <qz/generic/generic_tree_ctrl.h>

#include <qz/graphics/image_list.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include "generic/tree_item.h"

#include <algorithm>

namespace {

/// Where the line runs that joins the top-level items.
constexpr int kRootLineX = 3;
/// From the centre of a button to its side.
constexpr int kButtonRadius = 5;
/// How far the background of a label reaches beyond its left end.
constexpr int kLabelMargin = 2;
constexpr int kSeparatorLength = 10000;

// The order of the buttons image list.
constexpr int kExpandedButtonImage = 2;
constexpr int kSelectedButtonOffset = 1;

void DrawClipped(qzImageList& list, int image, qzDC& dc, const qzPoint& at, const qzRect& clip) {
    dc.SetClippingRegion(clip);
    list.Draw(image, dc, at.x, at.y, qzIMAGELIST_DRAW_TRANSPARENT);
    dc.DestroyClippingRegion();
}

void DrawImageButton(qzDC& dc, const qzPoint& centre, qzImageList& list, int image) {
    qzSize size;
    list.GetSize(image, size.width, size.height);
    const qzPoint corner = centre - qzPoint(size.width / 2, size.height / 2);
    DrawClipped(list, image, dc, corner, qzRect(corner, size));
}

void DrawPlusButton(qzDC& dc, const qzPoint& centre, bool expanded) {
    const auto [x, y] = centre;
    dc.SetPen(*qzGREY_PEN);
    dc.SetBrush(*qzWHITE_BRUSH);
    dc.DrawRectangle(x - kButtonRadius, y - 4, 2 * kButtonRadius + 1, 9);
    dc.SetPen(*qzBLACK_PEN);
    dc.DrawLine(x - 2, y, x + 3, y);
    if (!expanded)
        dc.DrawLine(x, y - 2, x, y + 3);
}

void DrawTriangleButton(qzDC& dc, const qzPoint& centre, bool expanded, const qzBrush& brush) {
    constexpr qzPoint kRightwards[] = {{-2, -kButtonRadius}, {-2, kButtonRadius}, {3, 0}};
    constexpr qzPoint kDownwards[] = {{-kButtonRadius, -2}, {kButtonRadius, -2}, {0, 3}};
    dc.SetPen(*qzBLACK_PEN);
    dc.SetBrush(brush);
    dc.DrawPolygon(3, expanded ? kDownwards : kRightwards, centre.x, centre.y);
}

int CentredIn(int top, int room, int height) {
    return top + std::max(room - height, 0) / 2;
}

} // namespace

void qzGenericTreeCtrl::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    PrepareDC(dc);
    dc.SetBackgroundMode(qzTRANSPARENT);

    // The separator below a row lies in the next one.
    qzRect area = GetUpdateClientRect();
    area.SetPosition(CalcUnscrolledPosition(area.GetPosition()));
    const Items rows = GetRowsBetween(area.y - 1, area.GetBottom());
    if (rows.empty())
        return;

    for (const Item* item : rows)
        PaintRow(*item, dc);
    if (HasFlag(qzTR_NO_CONNECTING_LINES))
        return;

    dc.SetPen(m_linePen);
    for (const Item* item : rows)
        PaintTrunk(*item, dc, area);
    for (const Item* above = rows.front()->GetParent(); above; above = above->GetParent())
        PaintTrunk(*above, dc, area);
}

void qzGenericTreeCtrl::PaintRow(const Item& item, qzDC& dc) {
    PaintItem(&item, dc);
    if (HasFlag(qzTR_ROW_SEPARATORS)) {
        dc.SetPen(GetBackgroundColour() == *qzWHITE ? *qzMEDIUM_GREY_PEN : *qzWHITE_PEN);
        for (const int y : {item.bounds.y, item.bounds.y + GetLineHeight(&item)})
            dc.DrawLine(0, y, kSeparatorLength, y);
    }
    if (!HasFlag(qzTR_NO_CONNECTING_LINES))
        PaintBranch(item, dc);
    if (item.HasChildren() && HasButtons())
        PaintButton(item, dc);
}

void qzGenericTreeCtrl::PaintItem(const Item* item, qzDC& dc) {
    PaintBackground(*item, dc);

    const auto [x, y] = item->bounds.GetPosition();
    const int height = GetLineHeight(item);
    const qzSize image = GetImageArea(*item);
    if (image.width > 0)
        DrawClipped(*GetImageList(), item->GetCurrentImage(), dc,
                    qzPoint(x, CentredIn(y, height, image.height)),
                    qzRect(x, y, image.width - kLabelMargin, height));

    const qzTreeItemAttr* const attributes = item->GetAttributes();
    if (item->isSelected)
        dc.SetTextForeground(qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT_TEXT));
    else if (attributes && attributes->HasTextColour())
        dc.SetTextForeground(attributes->GetTextColour());
    else
        dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFontOf(*item));
    dc.DrawText(item->GetText(), x + image.width, CentredIn(y, height, item->textExtent.height));
}

void qzGenericTreeCtrl::PaintBackground(const Item& item, qzDC& dc) const {
    const qzTreeItemAttr* const attributes = item.GetAttributes();
    dc.SetPen(item.isSelected && m_hasFocus ? *qzBLACK_PEN : *qzTRANSPARENT_PEN);
    if (item.isSelected)
        dc.SetBrush(m_hasFocus ? m_highlightBrush : m_unfocusedHighlightBrush);
    else if (attributes && attributes->HasBackgroundColour())
        dc.SetBrush(qzBrush(attributes->GetBackgroundColour()));
    else
        dc.SetBrush(qzBrush(GetBackgroundColour()));

    const int separator = HasFlag(qzTR_ROW_SEPARATORS) ? 1 : 0;
    qzRect rect(0, item.bounds.y + separator, 0, GetLineHeight(&item) - separator);
    if (HasFlag(qzTR_WHOLE_ROW_HIGHLIGHT)) {
        // Over all that can be scrolled into view, so that the outline moves with the pixels.
        rect.width = std::max(GetVirtualSize().width,
                              CalcUnscrolledPosition(qzPoint()).x + GetClientSize().width);
    } else {
        const int spared = item.isSelected ? GetImageArea(item).width : 0;
        rect.x = item.bounds.x + spared - kLabelMargin;
        rect.width = item.bounds.width - spared + kLabelMargin;
    }
    dc.DrawRectangle(rect);
}

// The horizontal line from the parent's trunk to the item.
void qzGenericTreeCtrl::PaintBranch(const Item& item, qzDC& dc) const {
    const int x = GetLevelX(item);
    const int y = GetMiddle(item);
    int start = x;
    if (x > m_indent)
        start = x - m_indent;
    else if (HasFlag(qzTR_ROOT_LINES))
        start = kRootLineX;

    dc.SetPen(m_linePen);
    if (item.HasChildren() && HasButtons()) {
        if (start != x)
            dc.DrawLine(start, y, x - kButtonRadius, y);
        start = x + kButtonRadius;
    }
    dc.DrawLine(start, y, item.bounds.x, y);
}

void qzGenericTreeCtrl::PaintButton(const Item& item, qzDC& dc) const {
    const qzPoint centre(GetLevelX(item), GetMiddle(item));
    if (GetButtonsImageList())
        DrawImageButton(dc, centre, *GetButtonsImageList(),
                        (item.isExpanded ? kExpandedButtonImage : 0) +
                            (item.isSelected ? kSelectedButtonOffset : 0));
    else if (!HasFlag(qzTR_TRIANGLE_BUTTONS))
        DrawPlusButton(dc, centre, item.isExpanded);
    else if (HasFlag(qzTR_ARROW_BUTTONS))
        dc.DrawBitmap(item.isExpanded ? m_downArrow : m_rightArrow, centre.x - kButtonRadius,
                      centre.y - kButtonRadius - 1, true);
    else
        DrawTriangleButton(dc, centre, item.isExpanded, m_highlightBrush);
}

// The vertical line from which the children branch off, as far as it lies in `area`.
void qzGenericTreeCtrl::PaintTrunk(const Item& parent, qzDC& dc, const qzRect& area) const {
    const qzArrayGenericTreeItems& children = parent.GetChildren();
    const bool hidden = IsHiddenRoot(&parent);
    if (!parent.isExpanded || children.empty() || (hidden && !HasFlag(qzTR_ROOT_LINES)))
        return;

    const int x = hidden ? kRootLineX : GetLevelX(parent);
    const int start = hidden ? GetMiddle(*children.front())
                             : GetMiddle(parent) + (HasButtons() ? kButtonRadius : 0);
    const int top = std::max(start, area.y);
    const int bottom = std::min(GetMiddle(*children.back()), area.y + area.height);
    if (top < bottom)
        dc.DrawLine(x, top, x, bottom);
}

void qzGenericTreeCtrl::DrawDropEffect(Item* item) {
    if (item && item->HasChildren())
        DrawBorder(item->GetId());
    else if (item)
        DrawLine(item->GetId(), true);
    SetCursor(qzCursor(item ? qzCURSOR_BULLSEYE : qzCURSOR_NO_ENTRY));
}

void qzGenericTreeCtrl::DrawBorder(const qzTreeItemId& id) {
    qzRect rect;
    if (!GetBoundingRect(id, rect))
        return;
    qzClientDC dc(this);
    dc.SetLogicalFunction(qzINVERT);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2);
}

void qzGenericTreeCtrl::DrawLine(const qzTreeItemId& id, bool below) {
    qzRect rect;
    if (!GetBoundingRect(id, rect))
        return;
    const int y = below ? rect.GetBottom() : rect.y;
    qzClientDC dc(this);
    dc.SetLogicalFunction(qzINVERT);
    dc.DrawLine(rect.x, y, rect.x + rect.width, y);
}
