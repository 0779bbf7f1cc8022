#include "support/window_fixture.h"

#include <qz/windowing/caret.h>

using namespace qz::test;

namespace {

class Caret : public PanelTest {
protected:
    Caret() { window->SetCaret(caret); }

    qzWindow* const window = AddWindow();
    qzCaret* const caret = new qzCaret(window, 2, 12);
};

/// Where the system caret shows; an empty rectangle if it does not.
qzRect SystemCaret() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
    const RECT& box = info.rcCaret;
    if (!info.hwndCaret)
        return qzRect();
    return qzRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

} // namespace

TEST_F(Caret, ExistsOnlyWhileShownInTheWindowWithTheFocus) {
    caret->Move(7, 8);
    window->SetFocus();
    EXPECT_EQ(SystemCaret(), qzRect());
    caret->Show();
    EXPECT_EQ(SystemCaret(), qzRect(7, 8, 2, 12));

    AddWindow()->SetFocus();
    EXPECT_EQ(SystemCaret(), qzRect());
    caret->Move(20, 3);
    window->SetFocus();
    EXPECT_EQ(SystemCaret(), qzRect(20, 3, 2, 12));

    window->SetCaret(nullptr);
    EXPECT_EQ(SystemCaret(), qzRect());
}

TEST_F(Caret, HidingNestsAndResizingKeepsThePlace) {
    window->SetFocus();
    caret->Move(7, 8);
    caret->Show();
    const auto isDrawn = [&] {
        return WindowPixels(window).At(8, 9) != WindowPixels(window).At(60, 9);
    };
    EXPECT_TRUE(WaitUntil(isDrawn));

    caret->Hide();
    caret->Hide();
    caret->SetSize(5, 6);
    caret->Show();
    EXPECT_FALSE(caret->IsVisible());
    EXPECT_FALSE(isDrawn());
    caret->Show();
    EXPECT_TRUE(WaitUntil(isDrawn));
    EXPECT_EQ(SystemCaret(), qzRect(7, 8, 5, 6));
}
