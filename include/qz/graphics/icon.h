#pragma once

#include <qz/graphics/gdi_image.h>

class qzBitmap;

/// A Windows icon. Copies share the handle, which the last of them destroys.
class QZ_API qzIcon : public qzGDIImage {
    QZ_CLASS(qzIcon)

public:
    qzIcon() = default;
    /// From the rows of an X bitmap.
    qzIcon(const char bits[], int width, int height);
    explicit qzIcon(const qzString& name, long type = qzBITMAP_TYPE_ICO_RESOURCE,
                    int desiredWidth = -1, int desiredHeight = -1);
    /// These two keep `qzIcon("name", type, width)` from being taken for an X bitmap.
    qzIcon(const qzString& name, qzBitmapType type, int desiredWidth = -1, int desiredHeight = -1)
        : qzIcon(name, static_cast<long>(type), desiredWidth, desiredHeight) {}
    qzIcon(const char* name, qzBitmapType type, int desiredWidth = -1, int desiredHeight = -1)
        : qzIcon(qzString(name), static_cast<long>(type), desiredWidth, desiredHeight) {}
    qzIcon(const char* const* xpm);
    explicit qzIcon(const qzBitmap& bitmap);
    qzIcon(const qzIcon& icon);
    qzIcon& operator=(const qzIcon& icon);

    /// True when both share their record.
    bool operator==(const qzIcon& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzIcon& other) const { return !(*this == other); }

    qzGDIImageRefData* CreateData() const override;

    /// A file name may end in ";N" to choose icon N of an executable or library. An icon file
    /// that does not yield the desired size is refused.
    virtual bool LoadFile(const qzString& name, long type = qzBITMAP_TYPE_ICO_RESOURCE,
                          int desiredWidth = -1, int desiredHeight = -1);

    /// Without a mask, the light grey pixels are transparent. A failure leaves the icon as it was.
    void CopyFromBitmap(const qzBitmap& bitmap);
    void CreateIconFromXpm(const char* const* data);

    QZHICON GetHICON() const { return static_cast<QZHICON>(GetHandle()); }
    /// Takes the handle over.
    void SetHICON(QZHICON icon) { SetHandle(icon); }
};

/// The base of the handlers that qzIcon uses. Icons can only be loaded.
class QZ_API qzIconHandler : public qzGDIImageHandler {
public:
    using qzGDIImageHandler::qzGDIImageHandler;

    bool Create(qzGDIImage* image, void* data, long type, int width, int height,
                int depth = 1) override;
    bool Load(qzGDIImage* image, const qzString& name, long type, int desiredWidth,
              int desiredHeight) override;
    bool Save(qzGDIImage* image, const qzString& name, int type) override;

    virtual bool LoadIcon(qzIcon* icon, const qzString& name, long type, int desiredWidth = -1,
                          int desiredHeight = -1) = 0;
};

extern QZ_API qzIcon qzNullIcon;

/// The size of an icon or cursor; 32 x 32 when it cannot be measured.
QZ_API qzSize qzGetHiconSize(QZHICON icon);
