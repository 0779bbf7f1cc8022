/// \file
/// What the desktop looks like: its colours, fonts and measures.
#pragma once

#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>

/// The values are those of Windows' COLOR_ constants, except for the list box, which has none.
enum qzSystemColour : int {
    qzSYS_COLOUR_SCROLL_BAR,
    qzSYS_COLOUR_DESKTOP,
    qzSYS_COLOUR_ACTIVE_CAPTION,
    qzSYS_COLOUR_INACTIVE_CAPTION,
    qzSYS_COLOUR_MENU,
    qzSYS_COLOUR_WINDOW,
    qzSYS_COLOUR_WINDOW_FRAME,
    qzSYS_COLOUR_MENU_TEXT,
    qzSYS_COLOUR_WINDOW_TEXT,
    qzSYS_COLOUR_CAPTION_TEXT,
    qzSYS_COLOUR_ACTIVE_BORDER,
    qzSYS_COLOUR_INACTIVE_BORDER,
    qzSYS_COLOUR_APP_WORKSPACE,
    qzSYS_COLOUR_HIGHLIGHT,
    qzSYS_COLOUR_HIGHLIGHT_TEXT,
    qzSYS_COLOUR_BUTTON_FACE,
    qzSYS_COLOUR_BUTTON_SHADOW,
    qzSYS_COLOUR_GREY_TEXT,
    qzSYS_COLOUR_BUTTON_TEXT,
    qzSYS_COLOUR_INACTIVE_CAPTION_TEXT,
    qzSYS_COLOUR_BUTTON_HIGHLIGHT,
    qzSYS_COLOUR_3D_DARK_SHADOW,
    qzSYS_COLOUR_3D_LIGHT,
    qzSYS_COLOUR_TOOLTIP_TEXT,
    qzSYS_COLOUR_TOOLTIP,
    qzSYS_COLOUR_LIST_BOX,
    qzSYS_COLOUR_HOT_LIGHT,
    qzSYS_COLOUR_GRADIENT_ACTIVE_CAPTION,
    qzSYS_COLOUR_GRADIENT_INACTIVE_CAPTION,
    qzSYS_COLOUR_MENU_HIGHLIGHT,
    qzSYS_COLOUR_MENU_BAR
};

/// The values are those of Windows' stock fonts.
enum qzSystemFont : int {
    qzSYS_FONT_OEM_FIXED = 10,
    qzSYS_FONT_ANSI_FIXED = 11,
    qzSYS_FONT_ANSI_VARIABLE = 12,
    qzSYS_FONT_SYSTEM = 13,
    qzSYS_FONT_DEVICE_DEFAULT = 14,
    qzSYS_FONT_SYSTEM_FIXED = 16,
    qzSYS_FONT_DEFAULT_GUI = 17
};

enum qzSystemMetric : int {
    qzSYS_METRIC_MOUSE_BUTTONS = 1,
    qzSYS_METRIC_BORDER_WIDTH,
    qzSYS_METRIC_BORDER_HEIGHT,
    qzSYS_METRIC_CURSOR_WIDTH,
    qzSYS_METRIC_CURSOR_HEIGHT,
    qzSYS_METRIC_DOUBLE_CLICK_WIDTH,
    qzSYS_METRIC_DOUBLE_CLICK_HEIGHT,
    qzSYS_METRIC_DRAG_WIDTH,
    qzSYS_METRIC_DRAG_HEIGHT,
    qzSYS_METRIC_EDGE_WIDTH,
    qzSYS_METRIC_EDGE_HEIGHT,
    qzSYS_METRIC_HSCROLL_ARROW_WIDTH,
    qzSYS_METRIC_HSCROLL_ARROW_HEIGHT,
    qzSYS_METRIC_HSCROLL_THUMB_WIDTH,
    qzSYS_METRIC_ICON_WIDTH,
    qzSYS_METRIC_ICON_HEIGHT,
    qzSYS_METRIC_ICON_SPACING_X,
    qzSYS_METRIC_ICON_SPACING_Y,
    qzSYS_METRIC_WINDOW_MIN_WIDTH,
    qzSYS_METRIC_WINDOW_MIN_HEIGHT,
    qzSYS_METRIC_SCREEN_WIDTH,
    qzSYS_METRIC_SCREEN_HEIGHT,
    qzSYS_METRIC_FRAME_WIDTH,
    qzSYS_METRIC_FRAME_HEIGHT,
    qzSYS_METRIC_SMALL_ICON_WIDTH,
    qzSYS_METRIC_SMALL_ICON_HEIGHT,
    qzSYS_METRIC_HSCROLL_HEIGHT,
    qzSYS_METRIC_VSCROLL_WIDTH,
    qzSYS_METRIC_VSCROLL_ARROW_WIDTH,
    qzSYS_METRIC_VSCROLL_ARROW_HEIGHT,
    qzSYS_METRIC_VSCROLL_THUMB_HEIGHT,
    qzSYS_METRIC_CAPTION_HEIGHT,
    qzSYS_METRIC_MENU_HEIGHT,
    qzSYS_METRIC_NETWORK_PRESENT,
    qzSYS_METRIC_PEN_WINDOWS_PRESENT,
    qzSYS_METRIC_SHOW_SOUNDS,
    qzSYS_METRIC_BUTTONS_SWAPPED
};

enum qzSystemFeature : int {
    qzSYS_FEATURE_FRAME_DECORATIONS = 1, ///< The system draws captions and borders.
    qzSYS_FEATURE_MINIMIZE = 2           ///< Frames can be minimized.
};

/// Classes of screens by their width, in ascending order.
enum qzScreenType : int {
    qzSCREEN_UNKNOWN,
    qzSCREEN_TINY,     ///< Below 200 pixels.
    qzSCREEN_HANDHELD, ///< Below 640 pixels.
    qzSCREEN_COMPACT,  ///< Below 800 pixels.
    qzSCREEN_DESKTOP
};

class QZ_API qzSystemSettingsNative {
public:
    static qzColour GetColour(qzSystemColour index);

    /// An invalid font when Windows has no such stock font.
    static qzFont GetFont(qzSystemFont index);

    /// 0 for an index that names no metric.
    static int GetMetric(qzSystemMetric index);

    static bool HasFeature(qzSystemFeature index);
};

class QZ_API qzSystemSettings : public qzSystemSettingsNative {
public:
    static qzScreenType GetScreenType();

    /// Overrides the type. With qzSCREEN_UNKNOWN it is derived from the screen's width again.
    static void SetScreenType(qzScreenType type);
};
