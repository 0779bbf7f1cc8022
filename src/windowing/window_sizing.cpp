// Size limits, best and virtual sizes, centring and dialog units.
#include "windowing/window_private.h"

#include <qz/graphics/display.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/top_level_window.h>

#include <algorithm>

namespace {

/// What a window without a sizer leaves to the right of and below its children.
constexpr qzSize kMarginAfterChildren(7, 14);

/// The size of a character in dialog units.
constexpr qzSize kDialogCharacter(4, 8);

qzSize Larger(const qzSize& a, const qzSize& b) {
    return qzSize(std::max(a.width, b.width), std::max(a.height, b.height));
}

/// A limit of -1 is none. Where the two conflict, the maximum wins.
int Limit(int value, int minimum, int maximum) {
    if (minimum != -1)
        value = std::max(value, minimum);
    return maximum != -1 ? std::min(value, maximum) : value;
}

int Rescale(int value, int numerator, int denominator) {
    if (value == -1 || denominator == 0)
        return value;
    return static_cast<int>(qzInt64{value} * numerator / denominator);
}

qzPoint Rescale(const qzPoint& point, const qzSize& to, const qzSize& from) {
    return qzPoint(Rescale(point.x, to.width, from.width),
                   Rescale(point.y, to.height, from.height));
}

qzRect GetCentringArea(const qzWindowBase& window, bool onScreen) {
    qzWindow* parent = onScreen ? nullptr : window.GetParent();
    if (window.IsTopLevel())
        parent = qzGetTopLevelParent(parent);

    const auto* topLevel = qzDynamicCast<qzTopLevelWindow>(parent);
    if (!parent || (topLevel && topLevel->IsIconized()))
        return qzRect(qzPoint(), qzGetDisplaySize());
    return window.IsTopLevel() ? parent->GetRect() : qzRect(qzPoint(), parent->GetClientSize());
}

// An area wholly left of or above the primary screen is on another one, whose size is unknown.

int CentreHorizontally(int width, const qzRect& area, int workWidth) {
    const int x = area.x + (area.width - width) / 2;
    if (area.x + area.width < 0)
        return x;
    if (x < 0)
        return 0;
    return x + width > workWidth ? workWidth - width - 1 : x;
}

int CentreVertically(int height, const qzRect& area, int workHeight) {
    const int y = area.y + (area.height - height) / 2;
    if (area.y + area.height < 0)
        return y;
    return std::max(y + height > workHeight ? workHeight - height - 1 : y, 0);
}

} // namespace

qzPoint qzWindowBase::GetPosition() const {
    qzPoint position;
    DoGetPosition(&position.x, &position.y);
    return position;
}

qzSize qzWindowBase::GetSize() const {
    qzSize size;
    DoGetSize(&size.width, &size.height);
    return size;
}

qzSize qzWindowBase::GetClientSize() const {
    qzSize size;
    DoGetClientSize(&size.width, &size.height);
    return size;
}

qzPoint qzWindowBase::GetClientAreaOrigin() const {
    return qzPoint();
}

void qzWindowBase::AdjustForParentClientOrigin(int& x, int& y, int sizeFlags) const {
    if (IsTopLevel() || !m_parent || (sizeFlags & qzSIZE_NO_ADJUSTMENTS))
        return;
    const qzPoint origin = m_parent->GetClientAreaOrigin();
    x += origin.x;
    y += origin.y;
}

qzPoint qzWindowBase::ClientToScreen(const qzPoint& point) const {
    qzPoint converted = point;
    DoClientToScreen(&converted.x, &converted.y);
    return converted;
}

qzPoint qzWindowBase::ScreenToClient(const qzPoint& point) const {
    qzPoint converted = point;
    DoScreenToClient(&converted.x, &converted.y);
    return converted;
}

qzHitTest qzWindowBase::DoHitTest(qzCoord x, qzCoord y) const {
    const qzSize size = GetSize();
    const bool inside = x >= 0 && y >= 0 && x < size.width && y < size.height;
    return inside ? qzHIT_INSIDE : qzHIT_OUTSIDE;
}

void qzWindowBase::SetSizeHints(int minW, int minH, int maxW, int maxH, int, int) {
    m_minWidth = minW;
    m_minHeight = minH;
    m_maxWidth = maxW;
    m_maxHeight = maxH;
}

int qzWindowBase::GetMinWidth() const {
    return m_minWidth;
}

int qzWindowBase::GetMinHeight() const {
    return m_minHeight;
}

qzSize qzWindowBase::GetMaxSize() const {
    return qzSize(m_maxWidth, m_maxHeight);
}

void qzWindowBase::SetVirtualSizeHints(int minW, int minH, int maxW, int maxH) {
    m_minVirtualWidth = minW;
    m_minVirtualHeight = minH;
    m_maxVirtualWidth = maxW;
    m_maxVirtualHeight = maxH;
}

void qzWindowBase::DoSetVirtualSize(int width, int height) {
    m_virtualSize = qzSize(Limit(width, m_minVirtualWidth, m_maxVirtualWidth),
                           Limit(height, m_minVirtualHeight, m_maxVirtualHeight));
}

qzSize qzWindowBase::DoGetVirtualSize() const {
    return Larger(GetClientSize(), m_virtualSize);
}

void qzWindowBase::GetVirtualSize(int* width, int* height) const {
    const qzSize size = DoGetVirtualSize();
    qz::Store(width, size.width);
    qz::Store(height, size.height);
}

qzSize qzWindowBase::GetBestVirtualSize() const {
    return Larger(GetClientSize(), GetBestSize());
}

void qzWindowBase::GetBestSize(int* width, int* height) const {
    const qzSize size = DoGetBestSize();
    qz::Store(width, size.width);
    qz::Store(height, size.height);
}

qzSize qzWindowBase::DoGetBestSize() const {
    if (m_windowSizer)
        return m_windowSizer->GetMinSize();
    if (m_constraints)
        return GetConstrainedChildrenExtent();
    if (HasChildrenForBestSize())
        return GetChildrenExtent() + kMarginAfterChildren;
    return GetSize();
}

// Top-level children, such as a frame that this window owns, sit elsewhere on the screen; a
// window with only those has nothing to enclose.
bool qzWindowBase::HasChildrenForBestSize() const {
    for (const qzWindowBase* child : m_children) {
        if (child->CountsForParentBestSize())
            return true;
    }
    return false;
}

qzSize qzWindowBase::GetChildrenExtent() const {
    qzSize extent;
    for (const qzWindowBase* child : m_children) {
        if (!child->CountsForParentBestSize())
            continue;
        const qzRect rect = child->GetRect();
        const qzSize offset(rect.x == -1 ? 0 : rect.x, rect.y == -1 ? 0 : rect.y);
        extent = Larger(extent, offset + rect.GetSize());
    }
    return extent;
}

bool qzWindowBase::CountsForParentBestSize() const {
    return !IsTopLevel();
}

void qzWindowBase::Fit() {
    if (HasChildrenForBestSize())
        SetClientSize(GetBestSize());
}

void qzWindowBase::FitInside() {
    if (HasChildrenForBestSize())
        SetVirtualSize(GetBestVirtualSize());
}

void qzWindowBase::Centre(int direction) {
    const qzRect area = GetCentringArea(*this, direction & qzCENTRE_ON_SCREEN);
    const qzRect workArea = qzGetClientDisplayRect();
    qzRect rect = GetRect();
    if (direction & qzHORIZONTAL)
        rect.x = CentreHorizontally(rect.width, area, workArea.width);
    if (direction & qzVERTICAL)
        rect.y = CentreVertically(rect.height, area, workArea.height);
    SetSize(rect, qzSIZE_ALLOW_MINUS_ONE);
}

qzPoint qzWindowBase::ConvertPixelsToDialog(const qzPoint& point) const {
    return Rescale(point, kDialogCharacter, qzSize(GetCharWidth(), GetCharHeight()));
}

qzPoint qzWindowBase::ConvertDialogToPixels(const qzPoint& point) const {
    return Rescale(point, qzSize(GetCharWidth(), GetCharHeight()), kDialogCharacter);
}

qzSize qzWindowBase::ConvertPixelsToDialog(const qzSize& size) const {
    const qzPoint corner = ConvertPixelsToDialog(qzPoint(size.width, size.height));
    return qzSize(corner.x, corner.y);
}

qzSize qzWindowBase::ConvertDialogToPixels(const qzSize& size) const {
    const qzPoint corner = ConvertDialogToPixels(qzPoint(size.width, size.height));
    return qzSize(corner.x, corner.y);
}
