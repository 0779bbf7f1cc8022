#include <qz/windowing/system_settings.h>

#include <qz/core/module.h>
#include <qz/system/utils.h>
#include <qz/win32.h>

#include <iterator>
#include <memory>

namespace {

qzScreenType screenType = qzSCREEN_UNKNOWN;
std::unique_ptr<qzFont> defaultGuiFont;

/// The Windows metric of each qzSystemMetric, from the first on.
constexpr int kNativeMetrics[] = {
    SM_CMOUSEBUTTONS, SM_CXBORDER,  SM_CYBORDER,  SM_CXCURSOR,  SM_CYCURSOR,      SM_CXDOUBLECLK,
    SM_CYDOUBLECLK,   SM_CXDRAG,    SM_CYDRAG,    SM_CXEDGE,    SM_CYEDGE,        SM_CXHSCROLL,
    SM_CYHSCROLL,     SM_CXHTHUMB,  SM_CXICON,    SM_CYICON,    SM_CXICONSPACING, SM_CYICONSPACING,
    SM_CXMIN,         SM_CYMIN,     SM_CXSCREEN,  SM_CYSCREEN,  SM_CXFRAME,       SM_CYFRAME,
    SM_CXSMICON,      SM_CYSMICON,  SM_CYHSCROLL, SM_CXVSCROLL, SM_CXVSCROLL,     SM_CYVSCROLL,
    SM_CYVTHUMB,      SM_CYCAPTION, SM_CYMENU,    SM_NETWORK,   SM_PENWINDOWS,    SM_SHOWSOUNDS,
    SM_SWAPBUTTON,
};
static_assert(std::size(kNativeMetrics) == qzSYS_METRIC_BUTTONS_SWAPPED);

/// Each release of Windows added colours at the end.
qzSystemColour LastColourKnownToWindows() {
    int major = 0;
    int minor = 0;
    qzGetOsVersion(&major, &minor);
    const WORD release = MAKEWORD(minor, major);
    if (release < _WIN32_WINNT_NT4)
        return qzSYS_COLOUR_BUTTON_HIGHLIGHT;
    if (release < _WIN32_WINNT_WIN2K)
        return qzSYS_COLOUR_TOOLTIP;
    if (release == _WIN32_WINNT_WIN2K)
        return qzSYS_COLOUR_GRADIENT_INACTIVE_CAPTION;
    return qzSYS_COLOUR_MENU_BAR;
}

COLORREF SubstituteColour(qzSystemColour index) {
    switch (index) {
    case qzSYS_COLOUR_3D_DARK_SHADOW: return RGB(223, 223, 223);
    case qzSYS_COLOUR_TOOLTIP_TEXT: return RGB(255, 255, 225);
    case qzSYS_COLOUR_MENU_BAR: return ::GetSysColor(COLOR_BTNFACE);
    default: return RGB(0, 0, 0);
    }
}

bool AreFlatMenusOff() {
    BOOL flat = FALSE;
    return ::SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0) && !flat;
}

COLORREF NativeColour(qzSystemColour index) {
    if (index == qzSYS_COLOUR_LIST_BOX)
        return ::GetSysColor(COLOR_WINDOW);
    if (index > qzSYS_COLOUR_BUTTON_HIGHLIGHT && index > LastColourKnownToWindows())
        return SubstituteColour(index);
    if (index == qzSYS_COLOUR_MENU_BAR && AreFlatMenusOff())
        return ::GetSysColor(COLOR_MENU);
    return ::GetSysColor(index);
}

qzFont MakeStockFont(qzSystemFont index) {
    qzFont font;
    const HGDIOBJ stock = ::GetStockObject(index);
    LOGFONTA description;
    if (::GetObjectType(stock) == OBJ_FONT && ::GetObjectA(stock, sizeof description, &description))
        font.Create(qzNativeFontInfo(description));
    return font;
}

qzScreenType ClassifyScreen(int width) {
    // The narrowest screen of each kind, in pixels.
    constexpr int kHandheldWidth = 200;
    constexpr int kCompactWidth = 640;
    constexpr int kDesktopWidth = 800;
    if (width < kHandheldWidth)
        return qzSCREEN_TINY;
    if (width < kCompactWidth)
        return qzSCREEN_HANDHELD;
    return width < kDesktopWidth ? qzSCREEN_COMPACT : qzSCREEN_DESKTOP;
}

} // namespace

class qzSystemSettingsModule : public qzModule {
    QZ_CLASS(qzSystemSettingsModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override { defaultGuiFont.reset(); }
};

QZ_DYNAMIC_CLASS(qzSystemSettingsModule, qzModule)

qzColour qzSystemSettingsNative::GetColour(qzSystemColour index) {
    const COLORREF colour = NativeColour(index);
    return qzColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

qzFont qzSystemSettingsNative::GetFont(qzSystemFont index) {
    if (index != qzSYS_FONT_DEFAULT_GUI)
        return MakeStockFont(index);

    if (!defaultGuiFont)
        defaultGuiFont = std::make_unique<qzFont>(MakeStockFont(index));
    return *defaultGuiFont;
}

int qzSystemSettingsNative::GetMetric(qzSystemMetric index) {
    if (index < qzSYS_METRIC_MOUSE_BUTTONS || index > qzSYS_METRIC_BUTTONS_SWAPPED)
        return 0;

    const int value = ::GetSystemMetrics(kNativeMetrics[index - qzSYS_METRIC_MOUSE_BUTTONS]);
    return index == qzSYS_METRIC_NETWORK_PRESENT ? value & 1 : value; // the other bits are reserved
}

bool qzSystemSettingsNative::HasFeature(qzSystemFeature index) {
    return index == qzSYS_FEATURE_FRAME_DECORATIONS || index == qzSYS_FEATURE_MINIMIZE;
}

qzScreenType qzSystemSettings::GetScreenType() {
    if (screenType == qzSCREEN_UNKNOWN)
        screenType = ClassifyScreen(GetMetric(qzSYS_METRIC_SCREEN_WIDTH));
    return screenType;
}

void qzSystemSettings::SetScreenType(qzScreenType type) {
    screenType = type;
}
