// The layout of the generic tree. Labels are measured once, the rows are laid out only when
// somebody needs them, and a row is found by bisecting their positions.
#include <qz/generic/generic_tree_ctrl.h>

#include <qz/graphics/image_list.h>
#include <qz/graphics/window_dc.h>

#include "generic/label_ruler.h"
#include "generic/tree_item.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kFirstRowY = 2;
constexpr int kScrollUnit = 10;
/// The room beyond the last row and the longest label.
constexpr int kScrollMargin = kScrollUnit + 2;
/// A row that begins this close to the top of the view counts as cut off.
constexpr int kTopTolerance = 3;
constexpr int kImageGap = 4;
constexpr int kTextPadding = 2;
constexpr int kButtonReach = 5;

// Adds the space between rows, two pixels below a height of 30 and a tenth from there on, so 20
// becomes 22 and 40 becomes 44.
int WithLeading(int height) {
    constexpr int kTallRow = 30;
    return height + (height < kTallRow ? 2 : height / 10);
}

qzSize ImageSizeOf(const qzImageList* list) {
    qzSize size;
    if (list)
        list->GetSize(0, size.width, size.height);
    return size;
}

} // namespace

// The two flags are cleared apart. A query that needs positions renews the layout through
// EnsureLayout(), while m_dirty stays set until UpdateIfDirty() comes to repaint and set the
// scrollbars.
void qzGenericTreeCtrl::MarkDirty() {
    m_dirty = true;
    m_isLaidOut = false;
}

// In place of the window's own idle handling, so the mouse leaving is noticed here.
void qzGenericTreeCtrl::OnIdle(qzIdleEvent&) {
    const qz::WindowWatch self(this);
    NoticeMouseLeaving();
    if (self)
        UpdateIfDirty();
}

void qzGenericTreeCtrl::UpdateIfDirty() {
    if (!m_dirty)
        return;
    // The layout comes before the flag is cleared because CalculatePositions() can set m_dirty
    // itself, which would cause a second full repaint at the next idle time.
    EnsureLayout();
    m_dirty = false;
    Refresh();
    AdjustMyScrollbars();
}

void qzGenericTreeCtrl::EnsureLayout() const {
    if (!m_isLaidOut)
        const_cast<qzGenericTreeCtrl*>(this)->CalculatePositions();
}

// Without qzTR_PER_ITEM_HEIGHT the rows share m_lineHeight, so one tall item raises them all.
int qzGenericTreeCtrl::GetLineHeight(const Item* item) const {
    return HasFlag(qzTR_PER_ITEM_HEIGHT) ? item->bounds.height : m_lineHeight;
}

int qzGenericTreeCtrl::GetLevelX(const Item& item) const {
    return item.bounds.x - m_spacing;
}

int qzGenericTreeCtrl::GetMiddle(const Item& item) const {
    return item.bounds.y + GetLineHeight(&item) / 2;
}

const qzFont& qzGenericTreeCtrl::GetFontOf(const Item& item) const {
    if (item.GetAttributes() && item.GetAttributes()->HasFont())
        return item.GetAttributes()->GetFont();
    return item.isBold ? m_boldFont : m_normalFont;
}

qzSize qzGenericTreeCtrl::GetImageArea(const Item& item) const {
    if (!GetImageList() || item.GetCurrentImage() == Item::kNoImage)
        return qzSize();
    return ImageSizeOf(GetImageList()) + qzSize(kImageGap, 0);
}

void qzGenericTreeCtrl::CalculateLineHeight() {
    // In the font that draws the labels, which a fresh context does not hold.
    qzClientDC dc(this);
    dc.SetFont(m_normalFont);
    int height = dc.GetCharHeight() + 2 * kTextPadding;
    for (const qzImageList* list : {GetImageList(), GetButtonsImageList()})
        if (list && list->GetImageCount() > 0)
            height = std::max(height, ImageSizeOf(list).height);
    // m_leastLineHeight is the floor to which CalculatePositions() resets the common height. A
    // character height of 16 gives 16 + 4 = 20 and then 22, while an image 32 high gives 35.
    m_leastLineHeight = m_lineHeight = WithLeading(height);
    MarkDirty();
}

qzSize qzGenericTreeCtrl::MeasureLabel(const Item& item, qzDC& dc) {
    const qzFont& font = GetFontOf(item);
    if (font.GetRefData() != dc.GetFont().GetRefData())
        dc.SetFont(font);
    if (item.GetText().IsEmpty())
        return qzSize(0, dc.GetCharHeight());
    // Only labels in m_normalFont itself go to the ruler, which is made from a context holding
    // that font and kept for later calls. The test compares addresses, so GetFontOf() has to
    // return a reference.
    if (&font != &m_normalFont)
        return dc.GetTextExtent(item.GetText());

    if (!m_ruler)
        m_ruler = std::make_unique<qz::LabelRuler>(dc);
    return m_ruler->Measure(item.GetText(), dc);
}

void qzGenericTreeCtrl::CalculateSize(Item* item, qzDC& dc) {
    // Only the text extent is kept between calls, until SetText() clears isMeasured. The rest is
    // worked out anew because the image can change with the item's state.
    if (!item->isMeasured) {
        item->textExtent = MeasureLabel(*item, dc);
        item->isMeasured = true;
    }

    const qzSize image = GetImageArea(*item);
    item->bounds.width = image.width + item->textExtent.width + kTextPadding;
    item->bounds.height =
        WithLeading(std::max(image.height, item->textExtent.height + kTextPadding));
    m_lineHeight = std::max(m_lineHeight, item->bounds.height);
}

void qzGenericTreeCtrl::ResizeItem(Item* item) {
    if (!m_isLaidOut || !item->IsShown() || IsHiddenRoot(item))
        return;

    // Read before CalculateSize(), which may raise m_lineHeight and with it the height that
    // GetLineHeight() returns.
    const int oldHeight = GetLineHeight(item);
    qzClientDC dc(this);
    CalculateSize(item, dc);
    // A new height moves the rows below, and a label beyond the extent needs a wider scroll range.
    // A label that shrinks leaves the extent alone until the next layout.
    if (GetLineHeight(item) != oldHeight || item->bounds.GetRight() >= m_extent.width)
        MarkDirty();
    RefreshLine(item);
}

void qzGenericTreeCtrl::CollectRows() {
    m_rows.clear();
    qzClientDC dc(this);
    const int rootX = m_spacing + (HasFlag(qzTR_HIDDEN_ROOT) ? 0 : m_indent);
    for (Item* item = m_root; item;) {
        // Parents come before their children in this walk, so the parent's x is already set. With
        // a spacing of 18 and an indent of 15, a shown root begins at 33 and its children at 48.
        item->bounds.x = item == m_root ? rootX : item->GetParent()->bounds.x + m_indent;
        if (IsHiddenRoot(item)) {
            item->bounds.SetSize(qzSize());
            // A hidden root gets no row, but it must count as expanded or the walk would pass over
            // its children.
            item->isExpanded = true;
        } else {
            CalculateSize(item, dc);
            m_rows.push_back(item);
        }
        item = item->isExpanded ? item->GetNext() : item->GetNextBranch();
    }
}

void qzGenericTreeCtrl::CalculatePositions() {
    // Any row may raise the common height, so all are measured before one is placed. It comes
    // down again when a smaller font or the removal of a tall row lets it.
    const int oldLineHeight = std::exchange(m_lineHeight, m_leastLineHeight);
    CollectRows();
    // A mere query may have asked for this layout, but a changed common height moves rows already
    // painted, so the next idle time has to repaint them.
    if (m_lineHeight != oldLineHeight)
        m_dirty = true;

    // The height doubles as the position of the next row: three rows 20 high begin at 2, 22 and
    // 42, and the extent ends at 62.
    m_extent = qzSize(0, kFirstRowY);
    for (Item* item : m_rows) {
        item->bounds.y = m_extent.height;
        m_extent.height += GetLineHeight(item);
        m_extent.width = std::max(m_extent.width, item->bounds.x + item->bounds.width);
    }
    m_isLaidOut = true;
}

// The rows that have a pixel from `top` to `bottom`, both included.
qzGenericTreeCtrl::Items qzGenericTreeCtrl::GetRowsBetween(int top, int bottom) const {
    EnsureLayout();
    // Bisecting needs the ascending positions that CalculatePositions() gives. A row at 2 that is
    // 20 high ends before 22, so it is skipped when top is 22.
    const auto first = std::partition_point(m_rows.begin(), m_rows.end(), [&](const Item* item) {
        return item->bounds.y + GetLineHeight(item) <= top;
    });
    return Items(first, std::find_if(first, m_rows.end(),
                                     [&](const Item* item) { return item->bounds.y > bottom; }));
}

qzGenericTreeCtrl::Items qzGenericTreeCtrl::GetRowsInView() const {
    const int top = CalcUnscrolledPosition(qzPoint()).y;
    return GetRowsBetween(top, top + GetClientSize().height);
}

void qzGenericTreeCtrl::AdjustMyScrollbars() {
    if (m_root)
        SetScrollPosition(GetViewStart().y);
    else
        SetScrollbars(0, 0, 0, 0);
}

// Takes scroll units, not pixels. Rounding down loses at most 9 of the 12 pixels of margin, so at
// least 3 remain beyond the last row.
void qzGenericTreeCtrl::SetScrollPosition(int y) {
    EnsureLayout();
    SetScrollbars(kScrollUnit, kScrollUnit, (m_extent.width + kScrollMargin) / kScrollUnit,
                  (m_extent.height + kScrollMargin) / kScrollUnit, GetViewStart().x, y);
}

void qzGenericTreeCtrl::ScrollTo(const qzTreeItemId& id) {
    const Item* const item = Item::From(id);
    const Guard guard(this);
    if (item)
        UpdateIfDirty();
    if (!guard.Has(item))
        return;

    const int viewTop = CalcUnscrolledPosition(qzPoint()).y;
    const int viewHeight = GetClientSize().height;
    const int bottom = item->bounds.y + GetLineHeight(item);
    // With the view at 98, a row at 100 counts as cut off and the view goes to unit 10. A row that
    // ends at 500, below a view 200 high, leads to (500 + 12 - 200) / 10 = 31, which shows 310 to
    // 510.
    if (item->bounds.y < viewTop + kTopTolerance)
        SetScrollPosition(item->bounds.y / kScrollUnit);
    else if (bottom > viewTop + viewHeight)
        SetScrollPosition((bottom + kScrollMargin - viewHeight) / kScrollUnit);
}

void qzGenericTreeCtrl::EnsureVisible(const qzTreeItemId& id) {
    Item* const item = Item::From(id);
    const Guard guard(this);
    // Expanding can run handlers that delete items. The guard keeps those in memory, so the
    // ancestor can still be asked for its parent as long as the tree exists.
    for (Item* ancestor = item ? item->GetParent() : nullptr; ancestor && guard.Has(item);) {
        Expand(ancestor->GetId());
        ancestor = guard ? ancestor->GetParent() : nullptr;
    }
    if (guard.Has(item))
        ScrollTo(id);
}

void qzGenericTreeCtrl::RefreshLine(const Item* item) {
    // While m_dirty is set the bounds may be out of date, and UpdateIfDirty() will repaint
    // everything anyway.
    if (m_dirty)
        return;
    const int top = CalcScrolledPosition(item->bounds.GetPosition()).y;
    RefreshRect(qzRect(0, top, GetClientSize().width, GetLineHeight(item)));
}

void qzGenericTreeCtrl::RefreshSubtree(const Item* item) {
    if (m_dirty)
        return;
    const qzSize client = GetClientSize();
    const int top = std::max(CalcScrolledPosition(item->bounds.GetPosition()).y, 0);
    if (top < client.height)
        RefreshRect(qzRect(0, top, client.width, client.height - top));
    AdjustMyScrollbars();
}

void qzGenericTreeCtrl::RefreshSelected() {
    if (m_dirty)
        return;
    for (const Item* item : GetRowsInView())
        if (item->isSelected)
            RefreshLine(item);
}

bool qzGenericTreeCtrl::GetBoundingRect(const qzTreeItemId& id, qzRect& rect, bool) const {
    const Item* const item = Item::From(id);
    if (!item)
        return false;
    EnsureLayout();
    // An item in a collapsed branch also gets a rectangle, from the bounds it last had, which is
    // why IsVisible() asks IsShown() as well.
    const qzPoint position = IsHiddenRoot(item) ? qzPoint() : item->bounds.GetPosition();
    rect = qzRect(CalcScrolledPosition(position), qzSize(item->bounds.width, GetLineHeight(item)));
    return true;
}

bool qzGenericTreeCtrl::IsVisible(const qzTreeItemId& id) const {
    qzRect rect;
    // A null id is turned away before it is dereferenced. The width of 0 rules out the hidden
    // root, whose size CollectRows() clears.
    if (!GetBoundingRect(id, rect) || !Item::From(id)->IsShown() || rect.width == 0)
        return false;
    const qzSize client = GetClientSize();
    return rect.GetBottom() >= 0 && rect.y <= client.height && rect.GetRight() >= 0 &&
           rect.x <= client.width;
}

qzTreeItemId qzGenericTreeCtrl::GetFirstVisibleItem() const {
    return IsVisible(GetRootItem()) ? GetRootItem() : GetNextVisible(GetRootItem());
}

qzTreeItemId qzGenericTreeCtrl::GetNextVisible(const qzTreeItemId& id) const {
    // The item itself need not be in view: for one far above, the answer is the first visible row.
    if (id)
        for (Item* item : GetRowsInView())
            if (Item::From(id)->Precedes(*item) && IsVisible(item->GetId()))
                return item->GetId();
    return qzTreeItemId();
}

qzTreeItemId qzGenericTreeCtrl::GetPrevVisible(const qzTreeItemId& id) const {
    if (id) {
        const Items rows = GetRowsInView();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if ((*row)->Precedes(*Item::From(id)) && IsVisible((*row)->GetId()))
                return (*row)->GetId();
    }
    return qzTreeItemId();
}

qzTreeItemId qzGenericTreeCtrl::HitTest(const qzPoint& point) const {
    int flags = 0;
    return HitTest(point, flags);
}

qzTreeItemId qzGenericTreeCtrl::HitTest(const qzPoint& point, int& flags) const {
    const qzSize size = GetSize();
    flags = (point.x < 0 ? qzTREE_HIT_TO_LEFT : 0) | (point.y < 0 ? qzTREE_HIT_ABOVE : 0) |
            (point.x > size.width ? qzTREE_HIT_TO_RIGHT : 0) |
            (point.y > size.height ? qzTREE_HIT_BELOW : 0);
    return qzTreeItemId(flags ? nullptr : FindItemAt(CalcUnscrolledPosition(point), flags));
}

qzGenericTreeItem* qzGenericTreeCtrl::FindItemAt(const qzPoint& logical, int& flags) const {
    const Items rows = GetRowsBetween(logical.y, logical.y);

    // The top line of a row belongs to no item.
    if (rows.empty() || rows.front()->bounds.y == logical.y) {
        flags = qzTREE_HIT_NOWHERE;
        return nullptr;
    }
    // A row at 22 that is 20 high is hit from 23 to 41. Its middle is 32, so 31 is in the upper
    // half and 32 in the lower.
    Item* const item = rows.front();
    flags = GetPartAt(*item, logical) |
            (logical.y < GetMiddle(*item) ? qzTREE_HIT_UPPER_HALF : qzTREE_HIT_LOWER_HALF);
    return item;
}

int qzGenericTreeCtrl::GetPartAt(const Item& item, const qzPoint& logical) const {
    // Asked first, because the button lies left of the item's bounds and would otherwise be taken
    // for the indent. It reaches 4 pixels to each side of its centre.
    if (item.HasChildren() && HasButtons() &&
        std::abs(logical.x - GetLevelX(item)) < kButtonReach &&
        std::abs(logical.y - GetMiddle(item)) < kButtonReach)
        return qzTREE_HIT_BUTTON;

    const int x = logical.x - item.bounds.x;
    if (x < 0)
        return qzTREE_HIT_INDENT;
    if (x > item.bounds.width)
        return qzTREE_HIT_RIGHT;

    const bool hasImage = GetImageList() && item.GetImage(qzTREE_ICON_NORMAL) != Item::kNoImage;
    // With images 16 wide, 0 to 17 is the icon and the label begins at 18.
    return hasImage && x <= ImageSizeOf(GetImageList()).width + 1 ? qzTREE_HIT_ICON
                                                                  : qzTREE_HIT_LABEL;
}
