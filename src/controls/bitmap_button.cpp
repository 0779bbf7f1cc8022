#include <qz/controls/bitmap_button.h>

#include "controls/button_styles.h"
#include "controls/control_support.h"
#include "core/handles.h"

#include <qz/graphics/dc.h>

QZ_DYNAMIC_CLASS(qzBitmapButton, qzButton)

namespace {

constexpr int kDefaultMargin = 4;
constexpr int kFocusInset = 3;
/// The raster operation "destination OR pattern".
constexpr DWORD kMergePattern = 0x00FA0089;

/// Where the bitmap starts along one axis, given the room that it leaves there.
int AlignedOffset(int spare, bool atStart, bool atEnd) {
    if (atStart)
        return kDefaultMargin;
    return atEnd ? spare - kDefaultMargin : spare / 2;
}

struct Line {
    POINT from;
    POINT to; ///< not painted itself
};

void DrawLines(HDC dc, int systemColour, std::initializer_list<Line> lines) {
    const qz::UniquePen pen(::CreatePen(PS_SOLID, 0, ::GetSysColor(systemColour)));
    const qz::ScopedSelect selected(dc, pen);
    for (const Line& line : lines) {
        ::MoveToEx(dc, line.from.x, line.from.y, nullptr);
        ::LineTo(dc, line.to.x, line.to.y);
    }
}

/// Whitens every other pixel, whatever the colours of the context.
qz::UniqueBrush CreateChequeredBrush() {
    constexpr int kSide = 8;
    DWORD pixels[kSide * kSide];
    for (int i = 0; i < kSide * kSide; ++i)
        pixels[i] = (i + i / kSide) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const qz::UniqueBitmap pattern(::CreateBitmap(kSide, kSide, 1, 32, pixels));
    return qz::UniqueBrush(::CreatePatternBrush(pattern));
}

} // namespace

void qzBitmapButtonBase::SetLabel(const qzString& label) {
    SetTitle(label);
}

void qzBitmapButtonBase::SetMargins(int x, int y) {
    m_marginX = x;
    m_marginY = y;
}

void qzBitmapButtonBase::OnSetBitmap() {}

void qzBitmapButtonBase::Store(qzBitmap& slot, const qzBitmap& bitmap) {
    slot = bitmap;
    OnSetBitmap();
    if (m_hWnd)
        Refresh();
}

qzBitmapButton::qzBitmapButton() {
    m_marginX = m_marginY = kDefaultMargin;
}

qzBitmapButton::qzBitmapButton(qzWindow* parent, qzWindowID id, const qzBitmap& bitmap,
                               const qzPoint& pos, const qzSize& size, long style,
                               const qzValidator& validator, const qzString& name)
    : qzBitmapButton() {
    Create(parent, id, bitmap, pos, size, style, validator, name);
}

bool qzBitmapButton::Create(qzWindow* parent, qzWindowID id, const qzBitmap& bitmap,
                            const qzPoint& pos, const qzSize& size, long style,
                            const qzValidator& validator, const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    m_labelBitmap = bitmap;
    InheritColours();
    if (style & qzBUTTON_AUTO_DRAW)
        m_marginX = m_marginY = kDefaultMargin;

    qzSize extent = size;
    if (bitmap.Ok() && size.width == -1)
        extent.width = bitmap.GetWidth() + 2 * m_marginX;
    if (bitmap.Ok() && size.height == -1)
        extent.height = bitmap.GetHeight() + 2 * m_marginY;

    const DWORD msStyle =
        WS_TABSTOP | BS_OWNERDRAW | qz::ButtonAlignmentStyle(style) | qz::ClipSiblingsStyle(style);
    return MSWCreateAndPlace("BUTTON", msStyle, 0, pos, extent);
}

const qzBitmap& qzBitmapButton::GetBitmapForState(QZUINT state) const {
    if ((state & ODS_SELECTED) && m_selectedBitmap.Ok())
        return m_selectedBitmap;
    if ((state & ODS_FOCUS) && m_focusBitmap.Ok())
        return m_focusBitmap;
    if ((state & ODS_DISABLED) && m_disabledBitmap.Ok())
        return m_disabledBitmap;
    return m_labelBitmap;
}

bool qzBitmapButton::MSWOnDraw(QZDRAWITEMSTRUCT* item) {
    const qzBitmap& bitmap = GetBitmapForState(item->itemState);
    if (qz::HasNativeStyle(m_hWnd, BS_BITMAP) || !bitmap.Ok())
        return false;

    const auto [left, top, right, bottom] = item->rcItem;
    const bool selected = item->itemState & ODS_SELECTED;
    const bool autoDraw = HasFlag(qzBUTTON_AUTO_DRAW);
    const int shift = selected && autoDraw ? 1 : 0;
    const int x = AlignedOffset(right - left - bitmap.GetWidth(), HasFlag(qzBUTTON_ALIGN_LEFT),
                                HasFlag(qzBUTTON_ALIGN_RIGHT));
    const int y = AlignedOffset(bottom - top - bitmap.GetHeight(), HasFlag(qzBUTTON_ALIGN_TOP),
                                HasFlag(qzBUTTON_ALIGN_BOTTOM));

    if (autoDraw)
        DrawFace(item->hDC, left, top, right, bottom, selected);
    qzDCTemp(item->hDC).DrawBitmap(bitmap, left + x + shift, top + y + shift, true);
    if (autoDraw && (item->itemState & ODS_DISABLED))
        DrawButtonDisable(item->hDC, left, top, right, bottom, true);
    else if (autoDraw && (item->itemState & ODS_FOCUS))
        DrawButtonFocus(item->hDC, left, top, right, bottom, selected);
    return true;
}

void qzBitmapButton::DrawFace(QZHDC hdc, int left, int top, int right, int bottom, bool selected) {
    const RECT face = {left, top, right, bottom};
    ::FillRect(hdc, &face, qz::UniqueBrush(::CreateSolidBrush(GetBackgroundColour().GetRGB())));

    DrawLines(hdc, selected ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT,
              {{{left, top}, {right - 1, top}}, {{left, top + 1}, {left, bottom - 1}}});
    DrawLines(hdc, selected ? COLOR_BTNSHADOW : COLOR_3DLIGHT,
              {{{left + 1, top + 1}, {right - 2, top + 1}},
               {{left + 1, top + 2}, {left + 1, bottom - 2}}});
    DrawLines(hdc, selected ? COLOR_3DLIGHT : COLOR_BTNSHADOW,
              {{{left + 1, bottom - 2}, {right - 1, bottom - 2}},
               {{right - 2, bottom - 3}, {right - 2, top}}});
    DrawLines(hdc, selected ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW,
              {{{left, bottom - 1}, {right + 2, bottom - 1}},
               {{right - 1, bottom - 2}, {right - 1, top - 1}}});
}

void qzBitmapButton::DrawButtonFocus(QZHDC hdc, int left, int top, int right, int bottom, bool) {
    RECT focus = {left, top, right, bottom};
    ::InflateRect(&focus, -kFocusInset, -kFocusInset);
    ::DrawFocusRect(hdc, &focus);
}

void qzBitmapButton::DrawButtonDisable(QZHDC hdc, int left, int top, int right, int bottom,
                                       bool withMargins) {
    // The library's brush comes from a resource that the application need not have linked.
    const qz::UniqueBrush fallback =
        qzDisableButtonBrush ? qz::UniqueBrush() : CreateChequeredBrush();
    const qz::ScopedSelect selected(hdc,
                                    qzDisableButtonBrush ? qzDisableButtonBrush : fallback.Get());
    const int x = withMargins ? m_marginX : 0;
    const int y = withMargins ? m_marginY : 0;
    ::PatBlt(hdc, left + x, top + y, right - left - 2 * x, bottom - top - 2 * y, kMergePattern);
}
