/// \file
/// Pictures that follow the mouse during a drag. For both classes the order of calls is Create(),
/// BeginDrag(), then Move(), Show() and Hide() as needed, and last Hide() and EndDrag(). Hide the
/// picture while the window under it is repainted. Destroying one during a drag hides its picture
/// and ends the drag.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/icon.h>

#include <memory>

class qzDC;
class qzListCtrl;
class qzTreeCtrl;
class qzTreeItemId;
class qzWindow;

namespace qz {
class WindowWatch;
}

/// A drag image that Windows draws. A valid cursor replaces the mouse pointer during the drag.
class QZ_API qzDragImage : public qzObject {
    QZ_CLASS(qzDragImage)

public:
    qzDragImage();
    qzDragImage(const qzDragImage&) = delete;
    qzDragImage& operator=(const qzDragImage&) = delete;
    ~qzDragImage() override;

    bool Create(const qzBitmap& bitmap, const qzCursor& cursor = qzNullCursor);
    bool Create(const qzIcon& icon, const qzCursor& cursor = qzNullCursor);
    bool Create(const qzString& text, const qzCursor& cursor = qzNullCursor);
    /// False if the control makes no picture of the item.
    bool Create(const qzTreeCtrl& tree, const qzTreeItemId& item);
    bool Create(const qzListCtrl& list, long item);

    /// Has `window` capture the mouse. The hot spot is the point of the picture that is under the
    /// pointer. With `fullScreen` the picture can leave the window. The bounds are only stored.
    bool BeginDrag(const qzPoint& hotSpot, qzWindow* window, bool fullScreen = false,
                   const qzRect* bounds = nullptr);
    bool BeginDrag(const qzPoint& hotSpot, qzWindow* window, qzWindow* boundingWindow);
    bool EndDrag();
    /// To a point in the client coordinates of the window.
    bool Move(const qzPoint& point);
    bool Show();
    bool Hide();

    QZHIMAGELIST GetHIMAGELIST() const { return m_imageList; }

private:
    bool SetImageList(QZHIMAGELIST list);
    bool FinishCreation(int index, const qzCursor& cursor);
    void ReplacePointer(const qzPoint& hotSpot);
    QZHWND GetLockedWindow() const;
    /// True when the picture is locked to a window that has gone.
    bool HasLostWindow() const;

    QZHIMAGELIST m_imageList = nullptr;
    QZHIMAGELIST m_cursorImageList = nullptr;
    qzCursor m_cursor;
    qzPoint m_position;
    /// During a drag; the window may go before it ends.
    std::unique_ptr<qz::WindowWatch> m_window;
    qzRect m_boundingRect;
    bool m_fullScreen = false;
    bool m_pointerHidden = false;
};

/// A drag image that the library draws, without flicker, from a copy of what lies under it.
class QZ_API qzGenericDragImage : public qzObject {
    QZ_CLASS(qzGenericDragImage)

public:
    qzGenericDragImage();
    ~qzGenericDragImage() override;

    /// Without a picture: for a derived class that draws its own.
    bool Create(const qzCursor& cursor = qzNullCursor);
    bool Create(const qzBitmap& bitmap, const qzCursor& cursor = qzNullCursor);
    bool Create(const qzIcon& icon, const qzCursor& cursor = qzNullCursor);
    bool Create(const qzString& text, const qzCursor& cursor = qzNullCursor);
    /// These two show the text of the item.
    bool Create(const qzTreeCtrl& tree, const qzTreeItemId& item);
    bool Create(const qzListCtrl& list, long item);

    /// As for qzDragImage. A full-screen drag stays inside the bounds, a screen rectangle.
    bool BeginDrag(const qzPoint& hotSpot, qzWindow* window, bool fullScreen = false,
                   const qzRect* bounds = nullptr);
    bool BeginDrag(const qzPoint& hotSpot, qzWindow* window, qzWindow* boundingWindow);
    bool EndDrag();
    bool Move(const qzPoint& point);
    bool Show();
    bool Hide();

    // The positions here are those of the top left corner of the picture.

    virtual qzRect GetImageRect(const qzPoint& position) const;
    virtual bool DoDrawImage(qzDC& dc, const qzPoint& position) const;
    virtual bool UpdateBackingFromWindow(qzDC& windowDC, qzDC& backingDC, const qzRect& source,
                                         const qzRect& destination) const;
    virtual bool RedrawImage(const qzPoint& oldPosition, const qzPoint& newPosition, bool eraseOld,
                             bool drawNew);

private:
    qzBitmap m_bitmap;
    qzIcon m_icon;
    qzCursor m_cursor;
    qzCursor m_oldCursor;
    qzPoint m_hotSpot;
    qzPoint m_position;
    bool m_isShown = false;
    /// During a drag; the window may go before it ends.
    std::unique_ptr<qz::WindowWatch> m_window;
    std::unique_ptr<qzDC> m_targetDC;
    /// What lay inside the bounding rectangle when the picture was shown.
    qzBitmap m_backingBitmap;
    /// Where each update is put together.
    qzBitmap m_repairBitmap;
    qzRect m_boundingRect;
    bool m_fullScreen = false;
};
