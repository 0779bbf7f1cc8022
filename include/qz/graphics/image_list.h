#pragma once

#include <qz/graphics/bitmap.h>

/// The flags of qzImageList::Draw().
enum {
    qzIMAGELIST_DRAW_NORMAL = 1,
    qzIMAGELIST_DRAW_TRANSPARENT = 2,
    qzIMAGELIST_DRAW_SELECTED = 4,
    qzIMAGELIST_DRAW_FOCUSED = 8
};

/// A row of images of one size, for the list, tree and tab controls. It copies what is added.
class QZ_API qzImageList : public qzObject {
    QZ_CLASS(qzImageList)

public:
    qzImageList() = default;
    qzImageList(int width, int height, bool mask = true, int initialCount = 1);
    qzImageList(const qzImageList&) = delete;
    qzImageList& operator=(const qzImageList&) = delete;
    ~qzImageList() override;

    bool Create(int width, int height, bool mask = true, int initialCount = 1);

    int GetImageCount() const;
    /// The size of all the images; the index is not used.
    bool GetSize(int index, int& width, int& height) const;

    /// Returns the new index, or -1. `mask` is white where the image is opaque. Without it the
    /// bitmap's own mask is used, and without that the light grey pixels are transparent.
    int Add(const qzBitmap& bitmap, const qzBitmap& mask = qzNullBitmap);
    int Add(const qzBitmap& bitmap, const qzColour& maskColour);
    int Add(const qzIcon& icon);

    bool Replace(int index, const qzBitmap& bitmap, const qzBitmap& mask = qzNullBitmap);
    bool Replace(int index, const qzIcon& icon);

    /// The images after it move down by one.
    bool Remove(int index);
    bool RemoveAll();

    /// With `solidBackground` the transparent pixels get the colour of the background brush.
    bool Draw(int index, qzDC& dc, int x, int y, int flags = qzIMAGELIST_DRAW_NORMAL,
              bool solidBackground = false);

    QZHIMAGELIST GetHIMAGELIST() const { return m_imageList; }

private:
    QZHIMAGELIST m_imageList = nullptr;
};
