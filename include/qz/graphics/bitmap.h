/// \file
/// Device bitmaps, their transparency masks and the base of their handlers.
#pragma once

#include <qz/graphics/gdi_image.h>

class qzBitmap;
class qzBitmapRefData;
class qzColour;
class qzCursor;
class qzDC;
class qzIcon;
class qzImage;
class qzPalette;

/// A monochrome bitmap that is white where a bitmap is opaque and black where it is transparent.
class QZ_API qzMask : public qzObject {
    QZ_CLASS(qzMask)

public:
    qzMask() = default;
    qzMask(const qzBitmap& bitmap, const qzColour& colour);
    qzMask(const qzBitmap& bitmap, int paletteIndex);
    explicit qzMask(const qzBitmap& bitmap);
    /// Takes the monochrome bitmap over.
    explicit qzMask(QZHBITMAP maskBitmap) : m_maskBitmap(maskBitmap) {}
    qzMask(const qzMask&) = delete;
    qzMask& operator=(const qzMask&) = delete;
    ~qzMask() override;

    /// The pixels of exactly this colour are transparent.
    bool Create(const qzBitmap& bitmap, const qzColour& colour);
    /// The same, with a colour of the bitmap's palette.
    bool Create(const qzBitmap& bitmap, int paletteIndex);
    /// Copies a bitmap of depth 1, or one of another depth that holds only black and white (as a
    /// bitmap file of one bit a pixel loads): white is opaque.
    bool Create(const qzBitmap& bitmap);

    QZHBITMAP GetMaskBitmap() const { return m_maskBitmap; }
    /// Takes the bitmap over and deletes the old one.
    void SetMaskBitmap(QZHBITMAP maskBitmap);

private:
    QZHBITMAP m_maskBitmap = nullptr;
};

/// A Windows bitmap with an optional mask and palette. Copies share all three, and the setters do
/// not unshare them. A depth of -1 means the screen's.
class QZ_API qzBitmap : public qzGDIImage {
    QZ_CLASS(qzBitmap)

public:
    qzBitmap() = default;
    qzBitmap(int width, int height, int depth = -1);
    /// At depth 1 `bits` are the rows of an X bitmap; at any other they go to Windows as they are.
    qzBitmap(const char bits[], int width, int height, int depth = 1);
    qzBitmap(void* data, long type, int width, int height, int depth);
    explicit qzBitmap(const qzString& name, long type = qzBITMAP_TYPE_BMP_RESOURCE);
    qzBitmap(const char* const* xpm);
    qzBitmap(const qzImage& image, int depth = -1);
    qzBitmap(const qzIcon& icon);
    qzBitmap(const qzBitmap& bitmap);
    qzBitmap& operator=(const qzBitmap& bitmap);

    /// True when both share their record.
    bool operator==(const qzBitmap& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzBitmap& other) const { return !(*this == other); }

    qzGDIImageRefData* CreateData() const override;

    virtual bool Create(int width, int height, int depth = -1);
    /// Has the bitmap handler of `type` make the bitmap from `data`.
    virtual bool Create(void* data, long type, int width, int height, int depth = 1);
    /// A type without a bitmap handler is read or written through qzImage.
    virtual bool LoadFile(const qzString& name, long type = qzBITMAP_TYPE_BMP_RESOURCE);
    virtual bool SaveFile(const qzString& name, int type, const qzPalette* palette = nullptr) const;

    bool CreateFromXpm(const char* const* data);
    /// `depth` is only recorded: the bitmap is always compatible with the screen.
    bool CreateFromImage(const qzImage& image, int depth = -1);
    bool CopyFromIcon(const qzIcon& icon);
    bool CopyFromCursor(const qzCursor& cursor);

    /// The mask becomes the mask colour (16, 16, 16), or another if an opaque pixel has that one.
    qzImage ConvertToImage() const;
    /// Invalid unless the rectangle lies inside the bitmap.
    qzBitmap GetSubBitmap(const qzRect& rect) const;
    /// A copy at the depth of `dc`, with pixel values looked up in this bitmap's palette.
    qzBitmap GetBitmapForDC(qzDC& dc) const;

    qzMask* GetMask() const;
    /// Takes `mask` over and deletes the old one.
    void SetMask(qzMask* mask);

    /// Null for a bitmap without a record; otherwise a palette that may be invalid.
    qzPalette* GetPalette() const;
    void SetPalette(const qzPalette& palette);

    int GetQuality() const;
    void SetQuality(int quality);

    QZHBITMAP GetHBITMAP() const { return static_cast<QZHBITMAP>(GetHandle()); }
    void SetHBITMAP(QZHBITMAP bitmap) { SetHandle(bitmap); }

    /// The memory context that has the bitmap selected; that context keeps this up to date.
    qzDC* GetSelectedInto() const;
    void SetSelectedInto(qzDC* dc);

private:
    qzBitmapRefData* GetBitmapData() const;
    qzBitmapRefData& EnsureBitmapData();
    bool CopyFromIconOrCursor(const qzGDIImage& source);
};

/// The base of the handlers that qzBitmap uses. By itself it can do nothing.
class QZ_API qzBitmapHandler : public qzGDIImageHandler {
    QZ_CLASS(qzBitmapHandler)

public:
    using qzGDIImageHandler::qzGDIImageHandler;

    /// These three refuse anything but a qzBitmap, and pass that on to the three below.
    bool Create(qzGDIImage* image, void* data, long type, int width, int height,
                int depth = 1) override;
    bool Load(qzGDIImage* image, const qzString& name, long type, int desiredWidth,
              int desiredHeight) override;
    bool Save(qzGDIImage* image, const qzString& name, int type) override;

    virtual bool Create(qzBitmap* bitmap, void* data, long type, int width, int height,
                        int depth = 1);
    virtual bool LoadFile(qzBitmap* bitmap, const qzString& name, long type, int desiredWidth,
                          int desiredHeight);
    virtual bool SaveFile(qzBitmap* bitmap, const qzString& name, int type,
                          const qzPalette* palette = nullptr);
};

extern QZ_API qzBitmap qzNullBitmap;

/// The negative of a mask, which the caller deletes: icons and image lists want white for
/// transparent. With a width or height of 0 the size is the bitmap's own.
QZ_API QZHBITMAP qzInvertMask(QZHBITMAP mask, int width = 0, int height = 0);
