#include <qz/controls/drag_image.h>

#include "controls/drag_picture.h"

#include <qz/controls/list_ctrl.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/graphics/display.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/window_dc.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzGenericDragImage, qzObject)

namespace {

constexpr double kTextWidthFactor = 1.5;

/// So that the repair bitmap need not grow at every slightly larger move.
constexpr int kRepairReserve = 50;

void GrowToHold(qzBitmap& bitmap, const qzSize& size, int reserve) {
    if (!bitmap.Ok() || bitmap.GetWidth() < size.width || bitmap.GetHeight() < size.height)
        bitmap = qzBitmap(size.width + reserve, size.height + reserve);
}

qzRect Enclosing(const qzRect& first, const qzRect& second) {
    const int left = std::min(first.x, second.x);
    const int top = std::min(first.y, second.y);
    return qzRect(left, top, std::max(first.GetRight(), second.GetRight()) - left + 1,
                  std::max(first.GetBottom(), second.GetBottom()) - top + 1);
}

} // namespace

qzGenericDragImage::qzGenericDragImage() = default;

qzGenericDragImage::~qzGenericDragImage() {
    if (m_window) {
        Hide();
        EndDrag();
    }
}

bool qzGenericDragImage::Create(const qzCursor& cursor) {
    m_cursor = cursor;
    return true;
}

bool qzGenericDragImage::Create(const qzBitmap& bitmap, const qzCursor& cursor) {
    m_bitmap = bitmap;
    return Create(cursor);
}

bool qzGenericDragImage::Create(const qzIcon& icon, const qzCursor& cursor) {
    // A bitmap from an earlier call would be drawn in its place.
    m_bitmap = qzNullBitmap;
    m_icon = icon;
    return Create(cursor);
}

bool qzGenericDragImage::Create(const qzString& text, const qzCursor& cursor) {
    return Create(qz::DrawDragText(text, kTextWidthFactor), cursor);
}

bool qzGenericDragImage::Create(const qzTreeCtrl& tree, const qzTreeItemId& item) {
    return Create(tree.GetItemText(item));
}

bool qzGenericDragImage::Create(const qzListCtrl& list, long item) {
    return Create(list.GetItemText(item));
}

bool qzGenericDragImage::BeginDrag(const qzPoint& hotSpot, qzWindow* window, bool fullScreen,
                                   const qzRect* bounds) {
    if (!window)
        return false;

    m_hotSpot = hotSpot;
    m_window = std::make_unique<qz::WindowWatch>(window);
    m_fullScreen = fullScreen;
    m_isShown = false;
    window->CaptureMouse();
    if (m_cursor.Ok()) {
        m_oldCursor = window->GetCursor();
        window->SetCursor(m_cursor);
    }

    if (fullScreen) {
        m_boundingRect = bounds ? *bounds : qzRect(qzPoint(0, 0), qzGetDisplaySize());
        m_targetDC = std::make_unique<qzScreenDC>();
        m_targetDC->SetClippingRegion(m_boundingRect);
    } else {
        m_boundingRect = qzRect(qzPoint(0, 0), window->GetClientSize());
        m_targetDC = std::make_unique<qzClientDC>(window);
    }
    GrowToHold(m_backingBitmap, m_boundingRect.GetSize(), 0);
    return true;
}

bool qzGenericDragImage::BeginDrag(const qzPoint& hotSpot, qzWindow* window,
                                   qzWindow* boundingWindow) {
    const qzRect bounds = boundingWindow ? qz::GetDragBounds(*boundingWindow) : qzRect();
    return BeginDrag(hotSpot, window, true, boundingWindow ? &bounds : nullptr);
}

bool qzGenericDragImage::EndDrag() {
    if (qzWindow* window = qz::GetDragWindow(m_window)) {
        if (window->HasCapture())
            window->ReleaseMouse();
        if (m_cursor.Ok())
            window->SetCursor(m_oldCursor);
    }
    m_window.reset();

    if (m_targetDC)
        m_targetDC->DestroyClippingRegion();
    m_targetDC.reset();
    m_repairBitmap = qzNullBitmap;
    return true;
}

bool qzGenericDragImage::Move(const qzPoint& point) {
    const qzWindow* window = qz::GetDragWindow(m_window);
    const qzPoint position = m_fullScreen && window ? window->ClientToScreen(point) : point;
    if (m_isShown)
        RedrawImage(m_position - m_hotSpot, position - m_hotSpot, true, true);
    m_position = position;
    return true;
}

bool qzGenericDragImage::Show() {
    if (m_isShown || !m_targetDC)
        return true;

    qzMemoryDC backing;
    backing.SelectObject(m_backingBitmap);
    UpdateBackingFromWindow(*m_targetDC, backing, m_boundingRect,
                            qzRect(qzPoint(0, 0), m_boundingRect.GetSize()));
    backing.SelectObject(qzNullBitmap);

    RedrawImage(m_position - m_hotSpot, m_position - m_hotSpot, false, true);
    m_isShown = true;
    return true;
}

bool qzGenericDragImage::Hide() {
    if (m_isShown)
        RedrawImage(m_position - m_hotSpot, m_position - m_hotSpot, true, false);
    m_isShown = false;
    return true;
}

qzRect qzGenericDragImage::GetImageRect(const qzPoint& position) const {
    return qzRect(position, m_bitmap.Ok() ? m_bitmap.GetSize() : m_icon.GetSize());
}

bool qzGenericDragImage::DoDrawImage(qzDC& dc, const qzPoint& position) const {
    if (m_bitmap.Ok())
        dc.DrawBitmap(m_bitmap, position.x, position.y, m_bitmap.GetMask() != nullptr);
    else if (m_icon.Ok())
        dc.DrawIcon(m_icon, position.x, position.y);
    return m_bitmap.Ok() || m_icon.Ok();
}

bool qzGenericDragImage::UpdateBackingFromWindow(qzDC& windowDC, qzDC& backingDC,
                                                 const qzRect& source,
                                                 const qzRect& destination) const {
    return backingDC.Blit(destination.x, destination.y, destination.width, destination.height,
                          &windowDC, source.x, source.y);
}

bool qzGenericDragImage::RedrawImage(const qzPoint& oldPosition, const qzPoint& newPosition,
                                     bool eraseOld, bool drawNew) {
    if (!m_targetDC || !m_backingBitmap.Ok())
        return false;
    if (!eraseOld && !drawNew)
        return true;

    const qzRect update = Enclosing(GetImageRect(eraseOld ? oldPosition : newPosition),
                                    GetImageRect(drawNew ? newPosition : oldPosition));
    GrowToHold(m_repairBitmap, update.GetSize(), kRepairReserve);

    qzMemoryDC backing;
    qzMemoryDC repair;
    backing.SelectObject(m_backingBitmap);
    repair.SelectObject(m_repairBitmap);
    repair.Blit(0, 0, update.width, update.height, &backing, update.x - m_boundingRect.x,
                update.y - m_boundingRect.y);
    if (drawNew)
        DoDrawImage(repair, newPosition - update.GetPosition());
    m_targetDC->Blit(update.x, update.y, update.width, update.height, &repair, 0, 0);
    backing.SelectObject(qzNullBitmap);
    repair.SelectObject(qzNullBitmap);
    return true;
}
