#include <qz/windowing/owner_drawn.h>

#include <qz/core/module.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/handles.h"
#include "graphics/scoped_colours.h"

namespace {

constexpr int kExtraHeight = 5;
constexpr int kLabelIndent = 3;
constexpr unsigned kTabStop = 8;
/// A menu colour with no channel below this counts as very light.
constexpr int kVeryLight = 240;

qzFont* systemMenuFont = nullptr;
int systemMenuHeight = 0;

struct Colours {
    qzColour text;
    qzColour background;
};

qzColour ColourOr(const qzColour& colour, qzSystemColour fallback) {
    return colour.Ok() ? colour : qzSystemSettings::GetColour(fallback);
}

Colours ChooseColours(const qzOwnerDrawn& item, bool selected, bool disabled) {
    if (selected) {
        return {qzSystemSettings::GetColour(disabled ? qzSYS_COLOUR_GREY_TEXT
                                                     : qzSYS_COLOUR_HIGHLIGHT_TEXT),
                qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT)};
    }
    return {ColourOr(item.GetTextColour(), qzSYS_COLOUR_WINDOW_TEXT),
            ColourOr(item.GetBackgroundColour(), qzSYS_COLOUR_WINDOW)};
}

bool IsMenuColourVeryLight() {
    const COLORREF colour = ::GetSysColor(COLOR_MENU);
    return std::min({GetRValue(colour), GetGValue(colour), GetBValue(colour)}) >= kVeryLight;
}

SIZE TextExtent(HDC dc, const qzString& text) {
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.length()), &extent);
    return extent;
}

void DrawStateText(HDC dc, const qzString& text, const qzRect& box, UINT flags) {
    ::DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), text.length(), box.x,
                 box.y, box.width, box.height, flags);
}

} // namespace

/// Reads the system's menu font and height once, at start-up.
class qzMSWSystemMenuFontModule : public qzModule {
    QZ_CLASS(qzMSWSystemMenuFontModule)

public:
    bool OnInit() override {
        // The size without the later members, which every version of Windows accepts.
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
        systemMenuHeight = metrics.iMenuHeight;
        systemMenuFont = new qzFont(qzNativeFontInfo(metrics.lfMenuFont));
        return true;
    }

    void OnExit() override { delete std::exchange(systemMenuFont, nullptr); }
};

QZ_DYNAMIC_CLASS(qzMSWSystemMenuFontModule, qzModule)

int qzOwnerDrawn::ms_nDefaultMarginWidth = 0;
int qzOwnerDrawn::ms_nLastMarginWidth = 0;

qzOwnerDrawn::qzOwnerDrawn(const qzString& name, bool checkable, bool isMenuItem)
    : m_name(name), m_checkable(checkable), m_minHeight(systemMenuHeight) {
    // The buttons of a menu are square.
    if (ms_nDefaultMarginWidth == 0)
        ms_nDefaultMarginWidth = ms_nLastMarginWidth = systemMenuHeight;
    m_marginWidth = ms_nLastMarginWidth;

    if (isMenuItem && systemMenuFont && systemMenuFont->Ok())
        m_font = *systemMenuFont;
    else if (qzNORMAL_FONT)
        m_font = *qzNORMAL_FONT;
}

void qzOwnerDrawn::SetOwnerDrawn(bool ownerDrawn) {
    m_ownerDrawn = ownerDrawn;
    DoLookChanged();
}

void qzOwnerDrawn::SetFont(const qzFont& font) {
    m_font = font;
    SetOwnerDrawn();
}

void qzOwnerDrawn::SetTextColour(const qzColour& colour) {
    m_textColour = colour;
    SetOwnerDrawn();
}

void qzOwnerDrawn::SetBackgroundColour(const qzColour& colour) {
    m_backgroundColour = colour;
    SetOwnerDrawn();
}

void qzOwnerDrawn::SetBitmaps(const qzBitmap& checked, const qzBitmap& unchecked) {
    m_checkedBitmap = checked;
    m_uncheckedBitmap = unchecked;
    SetOwnerDrawn();
}

void qzOwnerDrawn::SetMarginWidth(int width) {
    StoreMarginWidth(width);
    DoLookChanged();
}

/// Without telling anyone: measuring stores a width while Windows lays out the item's menu.
void qzOwnerDrawn::StoreMarginWidth(int width) {
    m_marginWidth = ms_nLastMarginWidth = width;
    if (width != ms_nDefaultMarginWidth)
        m_ownerDrawn = true;
}

qzSize qzOwnerDrawn::MeasureText() const {
    qzMemoryDC dc;
    if (m_font.Ok())
        dc.SetFont(m_font);

    qzString text = qzStripMenuCodes(m_name);
    int accelWidth = 0;
    if (!m_accelText.IsEmpty()) {
        text.Pad(text.length() % kTabStop);
        text += m_accelText;
        dc.GetTextExtent(m_accelText, &accelWidth, nullptr);
    }

    qzSize size;
    dc.GetTextExtent(text, &size.width, &size.height);
    size.width += accelWidth;
    return size;
}

bool qzOwnerDrawn::OnMeasureItem(size_t* width, size_t* height) {
    qzSize size = MeasureText();
    size.width += ms_nDefaultMarginWidth * 3 / 2;
    size.height += kExtraHeight;

    if (m_checkedBitmap.Ok()) {
        const int edgeWidth = qzSystemSettings::GetMetric(qzSYS_METRIC_EDGE_WIDTH);
        const int edgeHeight = qzSystemSettings::GetMetric(qzSYS_METRIC_EDGE_HEIGHT);
        size.height = std::max(size.height, m_checkedBitmap.GetHeight() + edgeHeight);
        const int neededMargin = m_checkedBitmap.GetWidth() + 2 * edgeWidth;
        if (neededMargin > m_marginWidth)
            StoreMarginWidth(neededMargin);
        size.width += m_marginWidth;
    }

    m_height = std::max(size.height, m_minHeight);
    *width = size.width + m_marginWidth;
    *height = m_height;
    return true;
}

bool qzOwnerDrawn::OnDrawItem(qzDC& dc, const qzRect& rect, qzODAction action, qzODStatus status) {
    if (action == qzOD_FOCUS_CHANGED)
        return true;

    const bool selected = status & qzOD_SELECTED;
    const bool disabled = status & qzOD_DISABLED;
    const bool checked = status & qzOD_CHECKED;
    const bool raisedMargin = selected && !IsMenuColourVeryLight();
    const Colours colours = ChooseColours(*this, selected, disabled);
    const HDC hdc = dc.GetHDC();
    const qz::ScopedColours scopedColours(hdc, colours.text, colours.background);

    DrawBackground(hdc, rect, colours.background.GetPixel(), raisedMargin && m_checkedBitmap.Ok());
    DrawLabel(hdc, rect, disabled && !selected);
    if (!m_checkable || m_checkedBitmap.Ok())
        DrawBitmap(dc, rect, GetBitmap(!m_checkable || checked), raisedMargin);
    else if (checked)
        DrawTick(hdc, rect);
    return true;
}

void qzOwnerDrawn::DrawBackground(QZHDC dc, const qzRect& rect, QZCOLORREF colour,
                                  bool spareMargin) const {
    const qz::UniqueBrush brush(::CreateSolidBrush(colour));
    const RECT area{rect.x + (spareMargin ? m_marginWidth + 1 : 0), rect.y, rect.x + rect.width,
                    rect.y + rect.height - 1};
    ::FillRect(dc, &area, brush);
}

void qzOwnerDrawn::DrawLabel(QZHDC dc, const qzRect& rect, bool embossed) const {
    const qz::ScopedSelect font(dc,
                                m_font.Ok() ? m_font.GetHFONT() : ::GetStockObject(SYSTEM_FONT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const UINT state = embossed ? DSS_DISABLED : DSS_NORMAL;

    const qzString label = m_name.BeforeFirst('\t');
    const int height = TextExtent(dc, label).cy;
    const int top = rect.y + (rect.height - height) / 2;
    const int width = rect.width - m_marginWidth;
    DrawStateText(dc, label, {rect.x + m_marginWidth + kLabelIndent, top - 1, width, height},
                  DST_PREFIXTEXT | state);

    // Placed by its extent, since DrawState() ignores the text alignment when it embosses.
    if (!m_accelText.IsEmpty()) {
        const SIZE accel = TextExtent(dc, m_accelText);
        DrawStateText(dc, m_accelText, {rect.x + width - accel.cx, top, accel.cx, accel.cy},
                      DST_TEXT | state);
    }
    ::SetBkMode(dc, oldMode);
}

// By the height of the rectangle, which the item of a list box gets without being measured.

void qzOwnerDrawn::DrawTick(QZHDC dc, const qzRect& rect) const {
    const int height = rect.height;
    if (height <= 0)
        return;
    const qz::UniqueDC memory(::CreateCompatibleDC(dc));
    const qz::UniqueBitmap tick(::CreateBitmap(m_marginWidth, height, 1, 1, nullptr));
    const qz::ScopedSelect selected(memory, tick);

    RECT area{0, 0, m_marginWidth, height};
    ::DrawFrameControl(memory, &area, DFC_MENU, m_radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    ::BitBlt(dc, rect.x, rect.y, m_marginWidth, height, memory, 0, 0, SRCCOPY);
}

void qzOwnerDrawn::DrawBitmap(qzDC& dc, const qzRect& rect, const qzBitmap& bitmap,
                              bool framed) const {
    if (!bitmap.Ok())
        return;
    const int height = rect.height;
    qzMemoryDC source(&dc);
    source.SelectObject(bitmap);
    dc.Blit(rect.x + (m_marginWidth - bitmap.GetWidth()) / 2,
            rect.y + (height - bitmap.GetHeight()) / 2, bitmap.GetWidth(), bitmap.GetHeight(),
            &source, 0, 0, qzCOPY, true);
    source.SelectObject(qzNullBitmap);

    if (framed) {
        RECT margin{rect.x, rect.y, rect.x + m_marginWidth, rect.y + height - 1};
        ::DrawEdge(dc.GetHDC(), &margin, BDR_RAISEDOUTER, BF_SOFT | BF_RECT);
    }
}
