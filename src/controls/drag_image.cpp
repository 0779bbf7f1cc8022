#include <qz/controls/drag_image.h>

#include "controls/drag_picture.h"
#include "controls/tree_native.h"
#include "core/handles.h"

#include <qz/controls/list_ctrl.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/display.h>

QZ_DYNAMIC_CLASS(qzDragImage, qzObject)

namespace {

UINT ColourFlagOf(int depth) {
    if (depth <= 4)
        return ILC_COLOR4;
    if (depth <= 8)
        return ILC_COLOR8;
    if (depth <= 16)
        return ILC_COLOR16;
    return depth <= 24 ? ILC_COLOR24 : ILC_COLOR32;
}

HIMAGELIST CreateListFor(const qzGDIImage& image) {
    // Icons record no depth; their pictures are made for the screen, and sixteen colours would
    // spoil them.
    const int depth = image.GetDepth() > 0 ? image.GetDepth() : qzDisplayDepth();
    return ImageList_Create(image.GetWidth(), image.GetHeight(), ColourFlagOf(depth) | ILC_MASK, 1,
                            1);
}

/// Where the client area begins in the window: below its caption and borders, and below its menu
/// bar, which the styles alone do not tell.
qzPoint ClientOffsetOf(HWND hwnd) {
    RECT window = {};
    POINT client = {};
    ::GetWindowRect(hwnd, &window);
    ::ClientToScreen(hwnd, &client);
    return qzPoint(client.x - window.left, client.y - window.top);
}

} // namespace

qzDragImage::qzDragImage() = default;

qzDragImage::~qzDragImage() {
    // Otherwise the picture would stay on the screen, the pointer hidden and the mouse captured.
    if (m_window) {
        Hide();
        EndDrag();
    }
    SetImageList(nullptr);
    if (m_cursorImageList)
        ImageList_Destroy(m_cursorImageList);
}

/// Takes ownership, and says whether there is a list.
bool qzDragImage::SetImageList(QZHIMAGELIST list) {
    if (m_imageList)
        ImageList_Destroy(m_imageList);
    m_imageList = list;
    return list != nullptr;
}

bool qzDragImage::FinishCreation(int index, const qzCursor& cursor) {
    if (index == -1)
        qzLogError("%s", qzTranslate("Couldn't add an image to the image list."));
    m_cursor = cursor;
    return index != -1;
}

bool qzDragImage::Create(const qzBitmap& bitmap, const qzCursor& cursor) {
    SetImageList(CreateListFor(bitmap));
    const qzMask* mask = bitmap.GetMask();
    const qz::UniqueBitmap transparency(mask ? qzInvertMask(mask->GetMaskBitmap()) : nullptr);
    return FinishCreation(ImageList_Add(m_imageList, bitmap.GetHBITMAP(), transparency), cursor);
}

bool qzDragImage::Create(const qzIcon& icon, const qzCursor& cursor) {
    SetImageList(CreateListFor(icon));
    return FinishCreation(ImageList_ReplaceIcon(m_imageList, -1, icon.GetHICON()), cursor);
}

bool qzDragImage::Create(const qzString& text, const qzCursor& cursor) {
    return Create(qz::DrawDragText(text, 1), cursor);
}

bool qzDragImage::Create(const qzTreeCtrl& tree, const qzTreeItemId& item) {
    if (!qz::IsNativeItem(item))
        return SetImageList(nullptr);
    return SetImageList(
        qz::SendTo<HIMAGELIST>(tree.GetHWND(), TVM_CREATEDRAGIMAGE, 0, qz::HandleOf(item)));
}

bool qzDragImage::Create(const qzListCtrl& list, long item) {
    POINT corner = {};
    return SetImageList(qz::SendTo<HIMAGELIST>(list.GetHWND(), LVM_CREATEDRAGIMAGE, item, &corner));
}

bool qzDragImage::BeginDrag(const qzPoint& hotSpot, qzWindow* window, bool fullScreen,
                            const qzRect* bounds) {
    m_fullScreen = fullScreen;
    if (bounds)
        m_boundingRect = *bounds;
    if (!window || !m_imageList || !ImageList_BeginDrag(m_imageList, 0, hotSpot.x, hotSpot.y))
        return false;

    if (m_cursor.Ok())
        ReplacePointer(hotSpot);
    m_window = std::make_unique<qz::WindowWatch>(window);
    ::SetCapture(window->GetHWND());
    return true;
}

bool qzDragImage::BeginDrag(const qzPoint& hotSpot, qzWindow* window, qzWindow* boundingWindow) {
    const qzRect bounds = boundingWindow ? qz::GetDragBounds(*boundingWindow) : qzRect();
    return BeginDrag(hotSpot, window, true, boundingWindow ? &bounds : nullptr);
}

void qzDragImage::ReplacePointer(const qzPoint& hotSpot) {
    if (!m_cursorImageList)
        m_cursorImageList = ImageList_Create(::GetSystemMetrics(SM_CXCURSOR),
                                             ::GetSystemMetrics(SM_CYCURSOR), ILC_MASK, 1, 1);

    const int index = ImageList_ReplaceIcon(m_cursorImageList, -1, m_cursor.GetHCURSOR());
    if (index != -1)
        ImageList_SetDragCursorImage(m_cursorImageList, index, hotSpot.x, hotSpot.y);
    if (!std::exchange(m_pointerHidden, true))
        ::ShowCursor(FALSE);
}

bool qzDragImage::EndDrag() {
    ImageList_EndDrag();
    // The mouse may have gone to another window meanwhile, which keeps it; so does the window that
    // takes it after the drag's window has gone, or after the drag has ended once.
    if (const qzWindow* window = qz::GetDragWindow(m_window); window && window->HasCapture())
        ::ReleaseCapture();
    if (std::exchange(m_pointerHidden, false))
        ::ShowCursor(TRUE);
    m_window.reset();
    return true;
}

bool qzDragImage::Move(const qzPoint& point) {
    m_position = point;
    if (const qzWindow* window = qz::GetDragWindow(m_window))
        m_position = m_fullScreen ? window->ClientToScreen(point)
                                  : point + ClientOffsetOf(window->GetHWND());
    return ImageList_DragMove(m_position.x, m_position.y);
}

/// Null stands for the whole screen.
QZHWND qzDragImage::GetLockedWindow() const {
    const qzWindow* window = qz::GetDragWindow(m_window);
    return window && !m_fullScreen ? window->GetHWND() : nullptr;
}

bool qzDragImage::HasLostWindow() const {
    return m_window && !m_fullScreen && !*m_window;
}

// Null in place of a window that has gone would draw the picture on the screen.
bool qzDragImage::Show() {
    return !HasLostWindow() && ImageList_DragEnter(GetLockedWindow(), m_position.x, m_position.y);
}

bool qzDragImage::Hide() {
    return !HasLostWindow() && ImageList_DragLeave(GetLockedWindow());
}
