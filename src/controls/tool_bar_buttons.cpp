// Building the native buttons from the list of tools.
#include <qz/controls/tool_bar.h>

#include "controls/tool_bar_tool.h"
#include "core/handles.h"
#include "graphics/native_bitmap.h"

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>

#include <cstdlib>
#include <vector>

using qz::NativeTool;
using qz::SendTo;

namespace {

/// Colours count as the same if each of their components differs by less than this.
constexpr int kColourTolerance = 10;

/// What a control that is too high for the bar leaves free.
constexpr int kControlClearance = 2;

bool IsCloseTo(const RGBQUAD& pixel, COLORREF colour) {
    return std::abs(pixel.rgbRed - GetRValue(colour)) < kColourTolerance &&
           std::abs(pixel.rgbGreen - GetGValue(colour)) < kColourTolerance &&
           std::abs(pixel.rgbBlue - GetBValue(colour)) < kColourTolerance;
}

void MapPixel(RGBQUAD& pixel, const COLORMAP* map) {
    for (const COLORMAP* pair = map; pair < map + qzSTD_COLOUR_COUNT; ++pair) {
        if (IsCloseTo(pixel, pair->from)) {
            pixel = {GetBValue(pair->to), GetGValue(pair->to), GetRValue(pair->to), 0};
            return;
        }
    }
}

/// The caller owns the result.
HBITMAP DrawStrip(const qzToolBarToolsList& tools, const qzSize& slot) {
    qzBitmap strip(slot.width * static_cast<int>(tools.GetCount()), slot.height);
    if (!strip.Ok())
        return nullptr;

    qzMemoryDC dc;
    dc.SelectObject(strip);
    dc.SetBackground(*qzLIGHT_GREY_BRUSH);
    dc.Clear();
    int x = 0;
    for (const qzToolBarToolBase* tool : tools) {
        if (!tool->IsButton())
            continue;
        if (tool->GetNormalBitmap().Ok())
            dc.DrawBitmap(tool->GetNormalBitmap(), x, 0, true);
        x += slot.width;
    }
    dc.SelectObject(qzNullBitmap);

    const HBITMAP handle = strip.GetHBITMAP();
    strip.SetHBITMAP(nullptr);
    return qzToolBar::MapBitmap(handle, strip.GetWidth(), strip.GetHeight());
}

/// Toggles the first tool of each run of radio tools of which none is toggled.
void CompleteRadioGroups(const qzToolBarToolsList& tools) {
    for (auto* node = tools.GetFirst(); node;) {
        auto* const first = node;
        bool anyToggled = false;
        for (; node && node->GetData()->GetKind() == qzITEM_RADIO; node = node->GetNext())
            anyToggled |= node->GetData()->IsToggled();

        if (node == first)
            node = node->GetNext();
        else if (!anyToggled)
            first->GetData()->Toggle(true);
    }
}

TBBUTTON MakeSeparator(int id = 0) {
    TBBUTTON separator = {};
    separator.idCommand = id;
    separator.fsState = TBSTATE_ENABLED;
    separator.fsStyle = TBSTYLE_SEP;
    return separator;
}

TBBUTTON MakeButton(qzToolBarTool& tool, int image, bool showLabel) {
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = tool.GetId();
    button.fsState =
        (tool.IsEnabled() ? TBSTATE_ENABLED : 0) | (tool.IsToggled() ? TBSTATE_CHECKED : 0);
    if (tool.CanBeToggled())
        button.fsStyle = tool.GetKind() == qzITEM_RADIO ? TBSTYLE_CHECKGROUP : TBSTYLE_CHECK;
    if (showLabel && !tool.GetLabel().IsEmpty())
        button.iString = reinterpret_cast<INT_PTR>(tool.PinLabel());
    return button;
}

/// Centres the control on a row, and makes it lower if it does not fit.
void PlaceInRow(qzControl& control, const qzPoint& corner, int rowHeight) {
    int spare = rowHeight - control.GetSize().height;
    if (spare < 0) {
        spare = kControlClearance;
        control.SetSize(-1, rowHeight - spare);
    }
    control.Move(corner.x, corner.y + (spare + 1) / 2);
}

} // namespace

QZHBITMAP qzToolBar::MapBitmap(QZHBITMAP bitmap, int width, int height) {
    BITMAP shape = {};
    if (!::GetObjectA(bitmap, sizeof shape, &shape))
        return bitmap;

    constexpr int kBitsPerQuad = 8 * sizeof(RGBQUAD);
    BITMAPINFO format = {qz::MakeDibHeader(shape.bmWidth, -shape.bmHeight, kBitsPerQuad), {}};
    std::vector<RGBQUAD> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
    const qz::ScreenDC screen;
    if (!::GetDIBits(screen, bitmap, 0, shape.bmHeight, pixels.data(), &format, DIB_RGB_COLORS))
        return bitmap;

    const COLORMAP* map = qzLoadStandardColourMap();
    for (int y = 0; y < height && y < shape.bmHeight; ++y) {
        for (int x = 0; x < width && x < shape.bmWidth; ++x)
            MapPixel(pixels[static_cast<size_t>(y) * shape.bmWidth + x], map);
    }
    ::SetDIBits(screen, bitmap, 0, shape.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    return bitmap;
}

bool qzToolBar::Realize() {
    if (m_tools.IsEmpty())
        return true;

    DeleteNativeButtons();
    // The native control cuts the strip up as it gets it, so it has to know the size by then.
    const bool hasIcons = !HasFlag(qzTOOLBAR_NO_ICONS);
    SendTo(m_hWnd, TB_SETBITMAPSIZE, 0,
           qz::PackSize(hasIcons ? GetToolBitmapSize() : qzSize(0, 0)));
    if (hasIcons)
        InstallStrip();

    CompleteRadioGroups(m_tools);
    AddNativeButtons();
    PlaceControls();
    if (m_maxRows == 0)
        SetRows(IsVertical() ? m_nativeButtonCount : 1);
    return true;
}

void qzToolBar::DeleteNativeButtons() {
    for (; m_nativeButtonCount > 0; --m_nativeButtonCount)
        SendTo(m_hWnd, TB_DELETEBUTTON, 0);
    for (qzToolBarToolBase* tool : m_tools)
        NativeTool(tool).SetNativeButtonCount(0);
}

void qzToolBar::DeleteStrip() {
    if (m_strip)
        ::DeleteObject(std::exchange(m_strip, nullptr));
}

void qzToolBar::InstallStrip() {
    int imageCount = 0;
    for (const qzToolBarToolBase* tool : m_tools)
        imageCount += tool->IsButton();
    const HBITMAP strip = imageCount > 0 ? DrawStrip(m_tools, GetToolBitmapSize()) : nullptr;
    if (!strip)
        return;

    const auto newHandle = reinterpret_cast<UINT_PTR>(strip);
    TBREPLACEBITMAP replacement = {nullptr, reinterpret_cast<UINT_PTR>(m_strip), nullptr, newHandle,
                                   imageCount};
    if (!m_strip || !SendTo(m_hWnd, TB_REPLACEBITMAP, 0, &replacement)) {
        TBADDBITMAP addition = {nullptr, newHandle};
        m_firstImage = SendTo<int>(m_hWnd, TB_ADDBITMAP, imageCount, &addition);
    }
    DeleteStrip();
    m_strip = strip;
}

void qzToolBar::AddNativeButtons() {
    std::vector<TBBUTTON> buttons;
    int nextImage = m_firstImage;
    for (qzToolBarToolBase* tool : m_tools) {
        if (tool->IsButton()) {
            const int image = HasFlag(qzTOOLBAR_NO_ICONS) ? 0 : nextImage++;
            buttons.push_back(MakeButton(NativeTool(tool), image, HasFlag(qzTOOLBAR_TEXT)));
        } else {
            buttons.push_back(MakeSeparator(tool->IsControl() ? tool->GetId() : 0));
        }
        NativeTool(tool).SetNativeButtonCount(1);
    }
    SendTo(m_hWnd, TB_ADDBUTTONSA, buttons.size(), buttons.data());
}

void qzToolBar::PlaceControls() {
    int index = 0;
    int columnHeight = 0;
    for (qzToolBarToolBase* tool : m_tools) {
        const qzRect slot = qz::GetButtonRect(m_hWnd, index);
        if (qzControl* control = tool->GetControl()) {
            MakeRoomForControl(NativeTool(tool), index, slot.width);
            PlaceInRow(*control, IsVertical() ? qzPoint(0, columnHeight) : slot.GetPosition(),
                       slot.height);
            columnHeight += 2 * m_yMargin;
        }
        columnHeight += slot.height;
        index += NativeTool(tool).GetNativeButtonCount();
    }
    m_nativeButtonCount = index;
}

void qzToolBar::MakeRoomForControl(qzToolBarTool& tool, int index, int placeholderWidth) {
    const int width = tool.GetControl()->GetSize().width;
    if (qz::HasControls(qz::kControls471)) {
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_SIZE;
        info.cx = static_cast<WORD>(width);
        SendTo(m_hWnd, TB_SETBUTTONINFOA, tool.GetId(), &info);
        return;
    }

    // Older tool bars cannot widen a separator, so it takes several.
    const int fillers = placeholderWidth > 0 ? width / placeholderWidth : 0;
    TBBUTTON filler = MakeSeparator();
    for (int i = 0; i < fillers; ++i)
        SendTo(m_hWnd, TB_INSERTBUTTONA, index, &filler);
    tool.SetNativeButtonCount(fillers + 1);
    tool.GetControl()->SetSize((fillers + 1) * placeholderWidth, -1);
}
