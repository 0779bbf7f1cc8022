#pragma once

#include <qz/controls/control.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/icon.h>
#include <qz/windowing/default_names.h>

#include <memory>

class QZ_API qzStaticBitmapBase : public qzControl {
public:
    bool AcceptsFocus() const override { return false; }

    virtual void SetIcon(const qzIcon& icon) = 0;
    virtual void SetBitmap(const qzBitmap& bitmap) = 0;
    virtual qzBitmap GetBitmap() const = 0;

    /// The size of the picture; 16 by 16 without one.
    virtual qzSize DoGetBestClientSize() const;
};

/// A picture: a bitmap or an icon. The control takes the size of each picture that it is given.
class QZ_API qzStaticBitmap : public qzStaticBitmapBase {
    QZ_CLASS(qzStaticBitmap)

public:
    qzStaticBitmap() = default;
    qzStaticBitmap(qzWindow* parent, qzWindowID id, const qzGDIImage& image,
                   const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                   long style = 0, const qzString& name = qzStaticBitmapNameStr) {
        Create(parent, id, image, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id, const qzGDIImage& image,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzString& name = qzStaticBitmapNameStr);

    void SetIcon(const qzIcon& icon) override { SetImage(&icon); }
    void SetBitmap(const qzBitmap& bitmap) override { SetImage(&bitmap); }

    /// For an icon, or a bitmap with a mask, this is a new bitmap with a mask.
    qzBitmap GetBitmap() const override;

    /// Invalid while the picture is a plain bitmap.
    qzIcon GetIcon() const;

    /// Shows a copy. A bitmap with a mask becomes an icon, so that the background shows through.
    void SetImage(const qzGDIImage* image);

    /// Takes ownership of a qzBitmap or qzIcon and shows it as it is.
    void SetImageNoCopy(qzGDIImage* image);

    bool ImageIsOk() const { return m_image && m_image->Ok(); }

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    qzSize DoGetBestSize() const override;

    /// Deletes the picture.
    void Free() { m_image.reset(); }

private:
    void SendImageToControl();

    bool m_isIcon = true;
    std::unique_ptr<qzGDIImage> m_image;
};
