/*
 * Wraps a native image list that takes bitmaps, icons and masks and draws them into a device
 * context. Pictures pass through two steps on their way in: their mask is turned into the native
 * form, and both are padded to at least the size of the list's images. The native list copies what
 * it is given, so the temporary bitmaps can go when each call returns. Create has to succeed
 * before images can be added, and the destructor destroys the native list.
 */
#include <qz/graphics/image_list.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/dc.h>
#include <qz/graphics/display.h>
#include <qz/graphics/icon.h>

#include "graphics/native_bitmap.h"
#include "graphics/windowing_bridge.h"

#include <commctrl.h>

#include <algorithm>

using namespace qz;

namespace {

// ImageList_ReplaceIcon appends the icon when it is given this index.
constexpr int kAppend = -1;

// Picks the smallest colour format that holds the depth, so 15 bits give ILC_COLOR16. Depths up to
// 4 or above 32 leave the choice to the system default.
UINT GetColourFlag(int depth) {
    if (depth <= 4 || depth > 32)
        return ILC_COLOR;
    return depth <= 8    ? ILC_COLOR8
           : depth <= 16 ? ILC_COLOR16
           : depth <= 24 ? ILC_COLOR24
                         : ILC_COLOR32;
}

// White where the image is transparent, as the native list wants it.
UniqueBitmap CreateNativeMask(const qzBitmap& bitmap, const qzBitmap& mask) {
    // An explicit mask wins over the one the bitmap carries. With neither, pixels of the standard
    // face colour count as transparent.
    if (mask.Ok()) {
        const LentBitmap lent(mask);
        return UniqueBitmap(qzInvertMask(mask.GetHBITMAP()));
    }
    // A qzMask has zeros where the picture is transparent, the opposite of the native form, hence
    // the inversion.
    if (const qzMask* own = bitmap.GetMask())
        return UniqueBitmap(qzInvertMask(own->GetMaskBitmap()));
    const qzMask lightGrey(bitmap, qzColour::FromRGB(GetStandardFaceColour()));
    return UniqueBitmap(qzInvertMask(lightGrey.GetMaskBitmap()));
}

/// A copy of `source` that is at least as large as the images of `list`, the part added filled
/// with `fill`. The native list takes as many images as fit in the width of a bitmap: of a
/// narrower one it would take none, yet answer an index; a lower one it would stretch.
UniqueBitmap Padded(HBITMAP source, HIMAGELIST list, COLORREF fill) {
    const BITMAP info = DescribeBitmap(source);
    int width = 0, height = 0;
    ::ImageList_GetIconSize(list, &width, &height);
    width = std::max(width, static_cast<int>(info.bmWidth));
    height = std::max(height, static_cast<int>(info.bmHeight));
    // An empty result tells the caller to use the source itself. For a list of 16 by 16 images, a
    // 32 by 16 source needs no copy, while one of 10 by 20 gets a copy of 16 by 20.
    if (!source || (info.bmWidth == width && info.bmHeight == height))
        return UniqueBitmap();
    // A source of one bit a pixel gets a copy of the same kind, so a padded mask stays monochrome.
    UniqueBitmap copy(info.bmBitsPixel == 1
                          ? CreateMonoBitmap(width, height)
                          : UniqueBitmap(::CreateCompatibleBitmap(ScreenDC(), width, height)));
    {
        // GDI allows a bitmap in only one device context at a time, so this selection must end
        // with the block, before the blit needs the copy.
        const UniqueDC dc(::CreateCompatibleDC(nullptr));
        const ScopedSelect selected(dc, copy);
        const RECT all = {0, 0, width, height};
        ::FillRect(dc, &all, UniqueBrush(::CreateSolidBrush(fill)));
    }
    // The source lands unscaled in the top left corner, and the fill stays visible to its right
    // and below.
    BlitBitmap(copy, source, {0, 0, info.bmWidth, info.bmHeight});
    return copy;
}

// Logs a failed addition, yet still hands -1 on, so callers of Add must check the index.
int CheckAdded(int index) {
    if (index == -1)
        qzLogError("%s", qzTranslate("Couldn't add an image to the image list."));
    return index;
}

// ILD_NORMAL is zero, so a flag that is not set adds nothing to the combination.
UINT GetDrawingStyle(int flags) {
    return (flags & qzIMAGELIST_DRAW_TRANSPARENT ? ILD_TRANSPARENT : ILD_NORMAL) |
           (flags & qzIMAGELIST_DRAW_SELECTED ? ILD_SELECTED : ILD_NORMAL) |
           (flags & qzIMAGELIST_DRAW_FOCUSED ? ILD_FOCUS : ILD_NORMAL);
}

} // namespace

QZ_DYNAMIC_CLASS(qzImageList, qzObject)

qzImageList::qzImageList(int width, int height, bool mask, int initialCount) {
    Create(width, height, mask, initialCount);
}

qzImageList::~qzImageList() {
    if (m_imageList)
        ::ImageList_Destroy(m_imageList);
}

// Calling this again discards the former list with its images, even if the new one cannot be
// created. In that case the handle is null and the result false.
bool qzImageList::Create(int width, int height, bool mask, int initialCount) {
    if (m_imageList)
        ::ImageList_Destroy(m_imageList);
    const UINT flags = GetColourFlag(qzDisplayDepth()) | (mask ? ILC_MASK : 0);
    // The last argument lets the list grow by one image at a time once the initial count is used
    // up.
    m_imageList = ::ImageList_Create(width, height, flags, initialCount, 1);
    return m_imageList != nullptr;
}

int qzImageList::GetImageCount() const {
    return ::ImageList_GetImageCount(m_imageList);
}

// The index is ignored because all images of a native list share one size.
bool qzImageList::GetSize(int, int& width, int& height) const {
    return ::ImageList_GetIconSize(m_imageList, &width, &height);
}

// Returns the index of the first new image. A bitmap 48 pixels wide adds three images to a list
// whose images are 16 wide.
int qzImageList::Add(const qzBitmap& bitmap, const qzBitmap& mask) {
    const UniqueBitmap nativeMask = CreateNativeMask(bitmap, mask);
    const LentBitmap lent(bitmap);
    // What is added beside or below a small bitmap is transparent.
    const UniqueBitmap wide = Padded(bitmap.GetHBITMAP(), m_imageList, RGB(0, 0, 0));
    const UniqueBitmap wideMask = Padded(nativeMask, m_imageList, RGB(255, 255, 255));
    return CheckAdded(::ImageList_Add(m_imageList, wide ? wide.Get() : bitmap.GetHBITMAP(),
                                      wideMask ? wideMask.Get() : nativeMask.Get()));
}

int qzImageList::Add(const qzBitmap& bitmap, const qzColour& maskColour) {
    // The native list blackens the masked pixels of the bitmap that it is given.
    const UniqueBitmap copy = CopyBitmap(bitmap.GetHBITMAP());
    // Padding in the mask colour makes the added area transparent, just like the keyed pixels.
    const UniqueBitmap wide = Padded(copy, m_imageList, maskColour.GetRGB());
    return CheckAdded(
        ::ImageList_AddMasked(m_imageList, wide ? wide.Get() : copy.Get(), maskColour.GetRGB()));
}

int qzImageList::Add(const qzIcon& icon) {
    return CheckAdded(::ImageList_ReplaceIcon(m_imageList, kAppend, icon.GetHICON()));
}

bool qzImageList::Replace(int index, const qzBitmap& bitmap, const qzBitmap& mask) {
    const UniqueBitmap nativeMask = CreateNativeMask(bitmap, mask);
    const UniqueBitmap wide = Padded(bitmap.GetHBITMAP(), m_imageList, RGB(0, 0, 0));
    const UniqueBitmap wideMask = Padded(nativeMask, m_imageList, RGB(255, 255, 255));
    return ::ImageList_Replace(m_imageList, index, wide ? wide.Get() : bitmap.GetHBITMAP(),
                               wideMask ? wideMask.Get() : nativeMask.Get());
}

// Unlike Add, a failure here is only returned and not logged.
bool qzImageList::Replace(int index, const qzIcon& icon) {
    return ::ImageList_ReplaceIcon(m_imageList, index, icon.GetHICON()) != -1;
}

// Later images move down by one index, so stored indices must be adjusted. An index of -1 removes
// all images.
bool qzImageList::Remove(int index) {
    return ::ImageList_Remove(m_imageList, index);
}

bool qzImageList::RemoveAll() {
    ::ImageList_RemoveAll(m_imageList);
    return true;
}

bool qzImageList::Draw(int index, qzDC& dc, int x, int y, int flags, bool solidBackground) {
    if (!dc.GetHDC())
        return false;
    const qzBrush& background = dc.GetBackground();
    // The background is filled only if the context has a valid brush. The colour is set on the
    // list itself before each drawing, so that nothing carries over from an earlier call. The
    // transparent drawing flag overrides it.
    const bool fills = solidBackground && background.Ok();
    ::ImageList_SetBkColor(m_imageList, fills ? background.GetColour().GetRGB() : CLR_NONE);
    return ::ImageList_Draw(m_imageList, index, dc.GetHDC(), x, y, GetDrawingStyle(flags));
}
