/*
 * Checks how a tip window breaks its text, where it opens, how it is coloured and what makes it go
 * away. Open hands the window the address of tip, which the window sets to null when it goes,
 * while watch follows the window itself. The two are checked apart because the pointer may be
 * cleared before the window is destroyed.
 */
#include <qz/controls/text_ctrl.h>
#include <qz/dialogs/tip_window.h>
#include <qz/graphics/display.h>

#include "dialog_support.h"

namespace {

using namespace qz::test;

class TipWindow : public FrameTest {
protected:
    ~TipWindow() override { delete tip; }

    // Overwrites tip, so the previous window must be gone by then. The bounds, if given, are in
    // screen coordinates.
    void Open(const char* text, int maxLength = 100, const qzRect* bounds = nullptr) {
        tip = new qzTipWindow(frame, text, maxLength, &tip, bounds);
        watch.Reset(tip);
        Settle();
    }

    qzTipWindow* tip = nullptr;
    qz::WindowWatch watch;
};

TEST_F(TipWindow, BreaksAtTheFirstBlankAfterTheLimit) {
    int limit = 0;
    frame->GetTextExtent("aa bb", &limit, nullptr);
    // The limit is the width of "aa bb", which that text reaches but does not exceed, so "cc"
    // still joins the first line and the break comes at the blank after it. That one blank is
    // dropped: the second of two starts the next line. A tab is no place to break, and an empty
    // text still has one line.
    const std::pair<const char*, qzArrayString> cases[] = {
        {"aa bb cc dd", {"aa bb cc", "dd"}},
        {"unbreakable-word  next\tword", {"unbreakable-word", " next\tword"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"", {""}}};
    for (const auto& [text, lines] : cases) {
        Open(text, limit);
        EXPECT_EQ(tip->GetLines(), lines) << text;
        delete tip;
        EXPECT_EQ(tip, nullptr);
    }
}

TEST_F(TipWindow, IsFramedInTheTooltipColoursAndStaysOnTheScreen) {
    const qzSize screen = qzGetDisplaySize();
    QueueMouseMove({screen.width - 5, screen.height - 25});
    Settle();
    Open("Some words\nof\nadvice");

    const qzRect rect = NativeRect(tip);
    // So close to the right edge the tip opens to the left, ending where the pointer is.
    EXPECT_EQ(rect.x + rect.width, screen.width - 5);
    EXPECT_LE(rect.y + rect.height, screen.height);
    const WindowPixels pixels(tip);
    EXPECT_EQ(pixels.At(rect.width - 1, 0), ::GetSysColor(COLOR_INFOTEXT));
    EXPECT_EQ(pixels.At(1, 1), ::GetSysColor(COLOR_INFOBK));
}

TEST_F(TipWindow, TooBigForEitherSideOfThePointerStillFitsOnTheScreen) {
    const qzSize screen = qzGetDisplaySize();
    QueueMouseMove({screen.width / 2, screen.height / 2});
    Settle();
    // Taller and wider than the room on either side of the pointer, yet smaller than the display.
    const int lines = screen.height * 3 / 4 / frame->GetCharHeight();
    int letter = 0;
    frame->GetTextExtent("w", &letter, nullptr);
    // The first line is about three quarters of the screen wide. As neither it nor the others
    // contain a blank, the limit of 100 in Open cannot break them.
    qzString text('w', static_cast<unsigned>(screen.width * 3 / 4 / letter));
    for (int line = 1; line < lines; ++line)
        text << "\nline";
    Open(text);

    const qzRect rect = NativeRect(tip);
    // A tip smaller than half the screen would fit beside the pointer and prove nothing.
    ASSERT_GT(rect.height, screen.height / 2);
    ASSERT_GT(rect.width, screen.width / 2);
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.width, screen.width);
    EXPECT_LE(rect.y + rect.height, screen.height);
}

TEST_F(TipWindow, TheKeyboardGoesBackWhereItWasWhenTheTipGoes) {
    auto* field = new qzTextCtrl(frame, qzID_ANY);
    const std::function<void()> dismissals[] = {[&] {
                                                    Click(tip, {3, 3});
                                                },
                                                [&] { PressKey(VK_ESCAPE); },
                                                [&] { tip->Close(), Settle(); }};
    for (const auto& dismiss : dismissals) {
        SCOPED_TRACE(&dismiss - dismissals);
        field->SetFocus();
        MoveMouse(frame, {50, 50});
        Open("Advice");
        ASSERT_TRUE(tip);
        dismiss();
        EXPECT_TRUE(WaitUntil([&] { return !watch; }, 1000));
        EXPECT_EQ(qzWindow::FindFocus(), field);
    }
    // Typing shows that the keys really arrive in the field, beyond what FindFocus reports.
    field->Clear();
    TypeText("ab");
    EXPECT_EQ(field->GetValue(), "ab");
}

TEST_F(TipWindow, GoesAwayHoweverItIsDismissed) {
    const std::function<void()> dismissals[] = {
        [&] {
            Click(tip, {3, 3});
        },
        [&] {
            Click(tip, {3, 3}, Button::Right);
        },
        [&] {
            Click(frame, {5, 5});
        },
        [&] { PressKey('A'); },
        [&] { (new qzWindow(frame, qzID_ANY))->SetFocus(); },
        [&] { tip->Close(), Settle(); }};
    for (const auto& dismiss : dismissals) {
        SCOPED_TRACE(&dismiss - dismissals);
        MoveMouse(frame, {50, 50});
        Open("Advice");
        ASSERT_TRUE(tip);
        dismiss();
        // The pointer must be null at once, whereas the window is given up to a second. A capture
        // left behind would keep mouse input from the other windows.
        EXPECT_EQ(tip, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return !watch; }, 1000));
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(TipWindow, ClosesWhenTheMouseLeavesItsBoundsWithoutTouchingAnOwnerThatLeft) {
    MoveMouse(frame, {50, 50});
    const qzRect bounds(frame->ClientToScreen(qzPoint(40, 40)), qzSize(20, 20));
    Open("Advice", 100, &bounds);
    // The bounds start at 40, 40 and are 20 wide and high, so 55, 45 is inside and the later 30,
    // 45 is to the left of them.
    MoveMouse(frame, {55, 45});
    ASSERT_TRUE(watch);

    tip->SetOwnerPointer(nullptr);
    MoveMouse(frame, {30, 45});
    EXPECT_FALSE(watch);
    // Without its owner pointer the window left tip as it was. Setting it to null here keeps the
    // fixture's destructor from deleting a window that is gone.
    EXPECT_NE(std::exchange(tip, nullptr), nullptr);
}

} // namespace
