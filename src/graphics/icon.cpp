#include <qz/graphics/icon.h>

#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>

#include "graphics/native_bitmap.h"

using namespace qz;

namespace {

// That of qzLIGHT_GREY, which does not exist before the application has started.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

class qzIconRefData : public qzGDIImageRefData {
public:
    ~qzIconRefData() override { Free(); }

    void Free() final {
        if (m_handle)
            ::DestroyIcon(static_cast<HICON>(m_handle));
        m_handle = nullptr;
    }
};

// Windows inverts the screen under a transparent pixel that is not black. This blackens them in a
// copy, since the bitmap may be shared. Where the colours have alpha, Windows blends them instead
// and leaves the mask to those who cannot, so they are given as they are.
HICON CreateIconWithMask(const qzBitmap& bitmap, HBITMAP mask) {
    const UniqueBitmap transparency(qzInvertMask(mask));
    if (!transparency)
        return nullptr;
    if (HasAlpha(bitmap.GetHBITMAP())) {
        ICONINFO info = {TRUE, 0, 0, transparency, bitmap.GetHBITMAP()};
        return ::CreateIconIndirect(&info);
    }
    const UniqueBitmap colours = CopyBitmap(bitmap.GetHBITMAP());
    if (!BlitBitmap(colours, mask, {{}, bitmap.GetSize()}, SRCAND))
        return nullptr;
    ICONINFO info = {TRUE, 0, 0, transparency, colours};
    return ::CreateIconIndirect(&info);
}

} // namespace

QZ_DYNAMIC_CLASS(qzIcon, qzGDIObject)

qzIcon qzNullIcon;

qzIcon::qzIcon(const char bits[], int width, int height) {
    CopyFromBitmap(qzBitmap(bits, width, height));
}

qzIcon::qzIcon(const qzString& name, long type, int desiredWidth, int desiredHeight) {
    LoadFile(name, type, desiredWidth, desiredHeight);
}

qzIcon::qzIcon(const char* const* xpm) {
    CreateIconFromXpm(xpm);
}

qzIcon::qzIcon(const qzBitmap& bitmap) {
    CopyFromBitmap(bitmap);
}

qzIcon::qzIcon(const qzIcon& icon) = default;
qzIcon& qzIcon::operator=(const qzIcon& icon) = default;

qzGDIImageRefData* qzIcon::CreateData() const {
    return new qzIconRefData;
}

bool qzIcon::LoadFile(const qzString& name, long type, int desiredWidth, int desiredHeight) {
    UnRef();
    qzGDIImageHandler* handler = FindHandler(type);
    return handler && handler->Load(this, name, type, desiredWidth, desiredHeight);
}

void qzIcon::CreateIconFromXpm(const char* const* data) {
    CopyFromBitmap(qzBitmap(data));
}

void qzIcon::CopyFromBitmap(const qzBitmap& bitmap) {
    const LentBitmap lent(bitmap);
    qzMask lightGrey;
    if (!bitmap.GetMask() && !lightGrey.Create(bitmap, qzColour::FromRGB(kLightGrey)))
        return;
    const qzMask& mask = bitmap.GetMask() ? *bitmap.GetMask() : lightGrey;
    if (const HICON handle = CreateIconWithMask(bitmap, mask.GetMaskBitmap())) {
        UnRef(); // other icons keep the old picture, and the last of them destroys it
        SetHICON(handle);
        SetSize(bitmap.GetSize());
    }
}

qzSize qzGetHiconSize(QZHICON icon) {
    const IconBitmaps parts(icon);
    const BITMAP mask = DescribeBitmap(parts.mask);
    if (mask.bmWidth == 0)
        return {32, 32};
    return {mask.bmWidth, parts.colours ? mask.bmHeight : mask.bmHeight / 2};
}
