/*
 * Compares the library's colours, metrics and fonts with what Windows itself reports, so that the
 * expected values follow the settings of the machine. The remaining tests cover values that a
 * program sets itself: the screen type and the named options. Both are reached through static
 * calls and need no window.
 */
#include <qz/windowing/system_settings.h>

#include <qz/win32.h>
#include <qz/windowing/system_options.h>

#include <gtest/gtest.h>

namespace {

// Packs the colour in the layout that GetSysColor returns, so that the two can be compared as
// plain numbers.
COLORREF Native(qzSystemColour index) {
    const qzColour colour = qzSystemSettings::GetColour(index);
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

TEST(SystemSettings, ColoursAreThoseOfWindows) {
    // Windows has a separate menu bar colour for flat menus, so the expected index depends on
    // whether they are turned on.
    BOOL flat = FALSE;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0));
    const std::pair<qzSystemColour, int> cases[] = {
        {qzSYS_COLOUR_HIGHLIGHT, COLOR_HIGHLIGHT},
        {qzSYS_COLOUR_BUTTON_SHADOW, COLOR_BTNSHADOW},
        {qzSYS_COLOUR_TOOLTIP, COLOR_INFOBK},
        {qzSYS_COLOUR_LIST_BOX, COLOR_WINDOW},
        {qzSYS_COLOUR_HOT_LIGHT, COLOR_HOTLIGHT},
        {qzSYS_COLOUR_MENU_BAR, flat ? COLOR_MENUBAR : COLOR_MENU},
    };
    for (const auto& [index, native] : cases)
        EXPECT_EQ(Native(index), ::GetSysColor(native)) << index;
}

TEST(SystemSettings, MetricsAreThoseOfWindowsAndZeroOutsideTheTable) {
    const std::pair<qzSystemMetric, int> cases[] = {
        {qzSYS_METRIC_CURSOR_HEIGHT, SM_CYCURSOR},
        {qzSYS_METRIC_ICON_SPACING_Y, SM_CYICONSPACING},
        {qzSYS_METRIC_WINDOW_MIN_WIDTH, SM_CXMIN},
        {qzSYS_METRIC_SCREEN_HEIGHT, SM_CYSCREEN},
        {qzSYS_METRIC_CAPTION_HEIGHT, SM_CYCAPTION},
        {qzSYS_METRIC_MENU_HEIGHT, SM_CYMENU},
    };
    for (const auto& [index, native] : cases)
        EXPECT_EQ(qzSystemSettings::GetMetric(index), ::GetSystemMetrics(native)) << index;
    // A value below, at or above the edges of the table has to give 0 without reading outside it.
    for (const int outside : {-1, 0, 38})
        EXPECT_EQ(qzSystemSettings::GetMetric(qzSystemMetric(outside)), 0);
}

TEST(SystemSettings, FontsAreTheStockOnesAndTheDefaultIsShared) {
    LOGFONTA stock;
    ASSERT_TRUE(::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock));
    const qzFont font = qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI);
    EXPECT_STREQ(font.GetFaceName().c_str(), stock.lfFaceName);
    // Two calls return fonts with the same underlying data, so the default font is created once
    // and shared.
    EXPECT_EQ(font.GetRefData(), qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI).GetRefData());

    // WHITE_BRUSH is a valid stock object but not a font, so finding an object at the index is not
    // enough. No stock object has index 99.
    EXPECT_FALSE(qzSystemSettings::GetFont(qzSystemFont(WHITE_BRUSH)).Ok());
    EXPECT_FALSE(qzSystemSettings::GetFont(qzSystemFont(99)).Ok());
}

TEST(SystemSettings, TheScreenTypeCanBeOverriddenAndDerivedAgain) {
    // The last check expects a desktop, so the width of the real screen is made sure of first.
    ASSERT_GE(::GetSystemMetrics(SM_CXSCREEN), 800);
    qzSystemSettings::SetScreenType(qzSCREEN_HANDHELD);
    EXPECT_EQ(qzSystemSettings::GetScreenType(), qzSCREEN_HANDHELD);
    // Setting the unknown type drops the override, and the next question derives the type from the
    // screen again.
    qzSystemSettings::SetScreenType(qzSCREEN_UNKNOWN);
    EXPECT_EQ(qzSystemSettings::GetScreenType(), qzSCREEN_DESKTOP);
}

TEST(SystemOptions, NamesIgnoreCaseAndMissingOnesAreEmpty) {
    // The name must not have been set earlier in the same process.
    EXPECT_FALSE(qzSystemOptions::HasOption("test-option"));
    EXPECT_TRUE(qzSystemOptions::GetOption("test-option").IsEmpty());

    qzSystemOptions::SetOption("TEST-Option", -12);
    EXPECT_EQ(qzSystemOptions::GetOptionInt("test-option"), -12);
    // Another spelling replaces the same entry. Text that is not a number reads as 0, so
    // GetOptionInt cannot tell it from a stored 0.
    qzSystemOptions::SetOption("test-OPTION", "words");
    EXPECT_STREQ(qzSystemOptions::GetOption("Test-Option").c_str(), "words");
    EXPECT_EQ(qzSystemOptions::GetOptionInt("test-option"), 0);
}

} // namespace
