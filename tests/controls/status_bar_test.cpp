/*
 * Checks how status bars share out their width, keep and restore field texts, sit below the client
 * area and draw. The parameterised fixture runs its cases twice, once with the native bar and once
 * with the generic one, and reaches the bar both directly and through the frame that made it. The
 * cases for one kind of bar build it themselves and compare native part edges, rectangles or
 * pixels.
 */
#include "support/window_fixture.h"

#include <qz/generic/status_bar_generic.h>
#include <qz/windowing/menu.h>

#include <commctrl.h>

using namespace qz::test;

namespace {

using Widths = std::vector<int>;

/// Runs with the native bar and with the generic one.
class AnyStatusBar : public FrameTest, public testing::WithParamInterface<bool> {
protected:
    // The flag is static and decides what CreateStatusBar makes, so it is set before the call and
    // returned to true after it; otherwise the generic choice would reach later tests.
    AnyStatusBar() {
        qzFrame::m_useNativeStatusBar = GetParam();
        bar = frame->CreateStatusBar(3);
        qzFrame::m_useNativeStatusBar = true;
    }

    std::string Text(int field) const { return bar->GetStatusText(field).c_str(); }
    Widths Pixels(int total) const {
        const qzArrayInt widths = bar->CalculateAbsWidths(total);
        return Widths(widths.begin(), widths.end());
    }

    qzStatusBarBase* bar;
};

using StatusBar = PanelTest;

// A positive width is in pixels, a negative one is a share: of 400, the 300 left by the first
// field split 1:2 into 100 and 200. Of 90 nothing is left, and the shares get 0.
constexpr int kMixed[] = {100, -1, -2};

} // namespace

INSTANTIATE_TEST_SUITE_P(, AnyStatusBar, testing::Bool());

TEST_P(AnyStatusBar, WidthsAreFixedOrShared) {
    EXPECT_EQ(Pixels(100), (Widths{33, 33, 33}));
    // Two widths do not fit three fields, so the call changes nothing.
    bar->SetStatusWidths(2, kMixed);
    EXPECT_EQ(Pixels(100), (Widths{33, 33, 33}));
    frame->SetStatusWidths(3, kMixed);
    EXPECT_EQ(Pixels(400), (Widths{100, 100, 200}));
    EXPECT_EQ(Pixels(90), (Widths{100, 0, 0}));
    bar->SetFieldsCount(2);
    EXPECT_EQ(Pixels(100), (Widths{50, 50}));
}

TEST_P(AnyStatusBar, PushedTextsComeBackWhateverTheFieldCount) {
    frame->SetStatusText("first");
    frame->PushStatusText("A");
    frame->PushStatusText("cut", 2);
    bar->SetFieldsCount(2);
    // What was pushed on field 2 went when the count fell to 2, so the later pop there finds
    // nothing saved and leaves "stays".
    bar->SetFieldsCount(40);
    frame->PushStatusText("B");
    frame->PushStatusText("far", 39);
    frame->PushStatusText("beyond", 40);
    EXPECT_EQ(Text(0) + Text(39) + Text(40), "Bfar");

    frame->SetStatusText("stays", 2);
    frame->PopStatusText(2);
    EXPECT_EQ(Text(2), "stays");
    // Field 0 held "first", "A" and "B" in turn; the third pop finds nothing saved and keeps
    // "first".
    for (const char* expected : {"A", "first", "first"}) {
        frame->PopStatusText();
        EXPECT_EQ(Text(0), expected);
    }
}

TEST_P(AnyStatusBar, AFieldTooFarForTheNativeBarIsNotTakenForTheFirst) {
    bar->SetFieldsCount(300);
    frame->SetStatusText("first");
    // The native message carries the field in its low byte, where 256 becomes 0 and would
    // overwrite "first".
    frame->SetStatusText("far", 256);
    EXPECT_EQ(Text(0), "first");
    const bool native = GetParam();
    EXPECT_EQ(Text(256), native ? "" : "far");
    qzRect rect;
    EXPECT_EQ(bar->GetFieldRect(256, rect), !native);
}

TEST_P(AnyStatusBar, LiesBelowTheClientAreaAndShowsMenuHelp) {
    EXPECT_EQ(qzDynamicCast<qzStatusBar>(bar) != nullptr, GetParam());
    frame->SetClientSize(400, 120);
    EXPECT_EQ(NativeRect(bar), qzRect(0, 120, 400, bar->GetSize().height));

    auto* menu = new qzMenu;
    menu->Append(7, "Item", "What it does");
    auto* menus = new qzMenuBar;
    menus->Append(menu, "Menu");
    frame->SetMenuBar(menus);
    frame->SetStatusBarPane(1);
    const WindowPixels blank(bar);
    Send(frame, WM_MENUSELECT, 7, ::GetMenu(frame->GetHWND()));
    EXPECT_EQ(Text(1), "What it does");
    EXPECT_TRUE(WindowPixels(bar) != blank);
    // Flags of 0xFFFF tell that the menu has closed, so the field must look as it did before the
    // help.
    Send(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF));
    EXPECT_TRUE(WindowPixels(bar) == blank);
}

TEST_F(StatusBar, TheNativeFieldsFillTheBar) {
    qzStatusBarBase* bar = frame->CreateStatusBar(3);
    EXPECT_TRUE(NativeStyle(bar) & SBARS_SIZEGRIP);
    frame->SetStatusWidths(3, kMixed);
    frame->SetClientSize(400, 120);
    Widths edges(3);
    Send(bar, SB_GETPARTS, 3, edges.data());
    EXPECT_EQ(edges, (Widths{102, 202, 400}));
}

TEST_F(StatusBar, TheGenericBarDrawsSunkenFieldsAndMayOutliveItsParent) {
    qzStatusBarGeneric bar(panel);
    bar.SetSize(0, 0, 250, 20);
    bar.SetFieldsCount(3, kMixed);
    qzRect field;
    ASSERT_TRUE(bar.GetFieldRect(1, field));
    EXPECT_EQ(field, qzRect(102, 2, 46, 16));
    EXPECT_EQ(WindowPixels(&bar).At(102, 10), ::GetSysColor(COLOR_BTNSHADOW));
    // The field covers columns 102 to 147, so its light edge lies just past it.
    EXPECT_EQ(WindowPixels(&bar).At(148, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    // The bar lives on the test's stack, so the panel must let go of it and not delete it.
    panel->Destroy();
    EXPECT_EQ(bar.GetParent(), nullptr);
}

TEST_F(StatusBar, AGenericFieldWithNoRoomDrawsNothingOnItsNeighbour) {
    qzStatusBarGeneric bar(panel);
    bar.SetSize(0, 0, 150, 20);
    // The fixed 200 pixels exceed the bar's 150, which leaves the first field a width of 0, not a
    // negative one.
    constexpr int kShared[] = {-1, 200};
    bar.SetFieldsCount(2, kShared);
    qzRect field;
    ASSERT_TRUE(bar.GetFieldRect(0, field));
    EXPECT_EQ(field, qzRect(2, 2, 0, 16));

    const WindowPixels pixels(&bar);
    for (const qzPoint corner : {qzPoint(0, 2), qzPoint(1, 2), qzPoint(0, 18), qzPoint(1, 18)})
        EXPECT_EQ(pixels.At(corner), ::GetSysColor(COLOR_BTNFACE)) << corner.x << "," << corner.y;
    EXPECT_EQ(pixels.At(2, 10), ::GetSysColor(COLOR_BTNSHADOW));
}

// The native bar counts a field's length in 16 bits.
TEST_P(AnyStatusBar, TextsOfAnyLengthComeBack) {
    // In 16 bits 65535 just fits, 65536 becomes 0 and 70000 becomes 4464.
    for (const size_t length : {65535u, 65536u, 70000u}) {
        const std::string text = std::string(length - 1, 'x') + "y";
        frame->SetStatusText(text.c_str(), 1);
        EXPECT_EQ(Text(1), text) << length;
    }
}

// Other code may write to the native bar by its handle, in either character set.
TEST_F(StatusBar, TextsGivenToTheNativeBarByItsHandleComeBack) {
    qzStatusBar bar(frame);
    bar.SetFieldsCount(3);
    const HWND handle = bar.GetHWND();
    bar.SetStatusText("ours", 0);
    ::SendMessageA(handle, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("narrow"));
    ::SendMessageW(handle, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L"wide"));
    EXPECT_EQ(std::string(bar.GetStatusText(0).c_str()), "ours");
    EXPECT_EQ(std::string(bar.GetStatusText(1).c_str()), "narrow");
    EXPECT_EQ(std::string(bar.GetStatusText(2).c_str()), "wide");
    // An owner-drawn field holds the owner's data, not a text; a field beyond the bar holds none.
    ::SendMessageA(handle, SB_SETTEXTA, 1 | SBT_OWNERDRAW, 42);
    ::SendMessageA(handle, SB_SETTEXTA, 5, reinterpret_cast<LPARAM>("beyond"));
    // The field held "narrow" before, so its old text must not come back either.
    EXPECT_EQ(std::string(bar.GetStatusText(1).c_str()), "");
    EXPECT_EQ(std::string(bar.GetStatusText(5).c_str()), "");
}
