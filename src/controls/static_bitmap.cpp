#include <qz/controls/static_bitmap.h>

#include "controls/control_support.h"
#include "graphics/native_bitmap.h"

namespace {

constexpr int kEmptyExtent = 16;

qzGDIImage* CopyForShowing(const qzGDIImage* image) {
    if (const auto* icon = dynamic_cast<const qzIcon*>(image))
        return new qzIcon(*icon);

    const auto* bitmap = dynamic_cast<const qzBitmap*>(image);
    if (!bitmap)
        return new qzBitmap;

    // The native control knows no masks other than those of icons.
    if (bitmap->GetMask() && bitmap->GetMask()->GetMaskBitmap())
        return new qzIcon(*bitmap);
    return new qzBitmap(*bitmap);
}

} // namespace

QZ_DYNAMIC_CLASS(qzStaticBitmap, qzControl)

qzSize qzStaticBitmapBase::DoGetBestClientSize() const {
    const qzBitmap bitmap = GetBitmap();
    return bitmap.Ok() ? bitmap.GetSize() : qzSize(kEmptyExtent, kEmptyExtent);
}

bool qzStaticBitmap::Create(qzWindow* parent, qzWindowID id, const qzGDIImage& image,
                            const qzPoint& pos, const qzSize& size, long style,
                            const qzString& name) {
    style = qz::WithDefaultBorder(style, qzNO_BORDER);
    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name))
        return false;

    InheritColours();
    if (!MSWCreateControl("STATIC", SS_BITMAP | qz::ClipSiblingsStyle(style), qzDefaultPosition,
                          qzSize(0, 0), qzString(), 0))
        return false;
    SetImage(&image);
    SetSize(qzRect(pos, size));
    return true;
}

qzBitmap qzStaticBitmap::GetBitmap() const {
    qzBitmap bitmap;
    if (const auto* shown = dynamic_cast<const qzBitmap*>(m_image.get()))
        bitmap = *shown;
    else if (ImageIsOk())
        bitmap.CopyFromIcon(GetIcon());
    return bitmap;
}

qzIcon qzStaticBitmap::GetIcon() const {
    return m_isIcon && m_image ? static_cast<const qzIcon&>(*m_image) : qzIcon();
}

void qzStaticBitmap::SetImage(const qzGDIImage* image) {
    SetImageNoCopy(CopyForShowing(image));
}

void qzStaticBitmap::SetImageNoCopy(qzGDIImage* image) {
    // The old picture lives until the native control has let go of it.
    const std::unique_ptr<qzGDIImage> old(image != m_image.get() ? m_image.release() : nullptr);
    if (!m_image)
        m_image.reset(image);
    m_isIcon = dynamic_cast<qzIcon*>(image) != nullptr;
    if (!GetHWND())
        return;

    const qz::WindowWatch self(this);
    const qzRect before = GetRect();
    const bool hasSize = ImageIsOk() && image->GetWidth() != 0 && image->GetHeight() != 0;
    const qzRect after(before.GetPosition(), hasSize ? image->GetSize() : before.GetSize());
    SendImageToControl();
    if (self)
        SetSize(after, qzSIZE_ALLOW_MINUS_ONE);
    if (self && GetParent()) {
        qzRect touched = before + after;
        touched.Offset(GetParent()->GetClientAreaOrigin());
        GetParent()->RefreshRect(touched);
    }
}

void qzStaticBitmap::SendImageToControl() {
    const HWND hwnd = GetHWND();
    const DWORD style = ::GetWindowLongA(hwnd, GWL_STYLE) & ~SS_TYPEMASK;
    ::SetWindowLongA(hwnd, GWL_STYLE, style | (m_isIcon ? SS_ICON : SS_BITMAP));
    qz::SendTo(hwnd, STM_SETIMAGE, m_isIcon ? IMAGE_ICON : IMAGE_BITMAP,
               m_image ? m_image->GetHandle() : nullptr);
}

qzSize qzStaticBitmap::DoGetBestSize() const {
    return qzWindow::DoGetBestSize();
}

QZLRESULT qzStaticBitmap::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // Without this the native control lets the mouse through, and gets no mouse events.
    if (message == WM_NCHITTEST)
        return HTCLIENT;
    // Windows draws the bitmap from a context of its own, into which it cannot select a bitmap
    // that a memory context of the application holds.
    if (message == WM_PAINT || message == WM_PRINTCLIENT) {
        const auto* bitmap = m_isIcon ? nullptr : dynamic_cast<const qzBitmap*>(m_image.get());
        const qz::LentBitmap lent(bitmap ? *bitmap : qzNullBitmap);
        return qzStaticBitmapBase::MSWWindowProc(message, wParam, lParam);
    }
    return qzStaticBitmapBase::MSWWindowProc(message, wParam, lParam);
}
