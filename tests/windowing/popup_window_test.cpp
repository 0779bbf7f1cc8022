/*
 * Drives a popup with simulated clicks, keys and focus changes, and checks where it is placed,
 * when it closes and what it leaves behind. The fixture hangs the popup, with a child window
 * inside it, on the panel and gives the focus to a sibling outside. OnDismiss counts into an int
 * owned by the fixture, so a test can still read the count after the popup has destroyed itself.
 */
#include <qz/graphics/display.h>
#include <qz/windowing/popup_window.h>

#include "support/window_fixture.h"

using namespace qz::test;

namespace {

class CountingPopup : public qzPopupTransientWindow {
public:
    CountingPopup(qzWindow* parent, int& dismissals)
        : qzPopupTransientWindow(parent, qzSIMPLE_BORDER), m_dismissals(dismissals) {}

    // 'A' counts as handled and keeps the popup open. Other keys are skipped, which leaves them to
    // close it.
    void OnKey(qzKeyEvent& event) { event.Skip(event.GetKeyCode() != 'A'); }

    bool destroyOnDismiss = false;

private:
    void OnDismiss() override {
        ++m_dismissals;
        if (destroyOnDismiss)
            Destroy();
    }

    int& m_dismissals;
};

class Popup : public PanelTest {
protected:
    Popup() {
        popup->SetSize(100, 80);
        popup->Position(panel->ClientToScreen(qzPoint(150, 10)), qzSize(0, 0));
        other->SetFocus();
    }

    int dismissals = 0;
    qzWindow* const other = AddWindow();
    CountingPopup* const popup = new CountingPopup(panel, dismissals);
    qzWindow* const inner = new qzWindow(popup, qzID_ANY, qzPoint(30, 30), qzSize(40, 20));
};

} // namespace

TEST_F(Popup, IsPlacedWhereItFitsInScreenCoordinates) {
    const qzSize screen = qzGetDisplaySize();
    // The popup is 100 by 80. Below the first anchor there is room, so y is 60 + 20 = 80. The
    // second anchor is near the corner, so the popup goes to its upper left, 20 + 100 = 120 from
    // the right edge and 20 + 80 = 100 from the bottom.
    const struct {
        qzRect anchor;
        qzPoint expected;
    } cases[] = {
        {{50, 60, 0, 20}, {50, 80}},
        {{screen.width - 20, screen.height - 20, 10, 10},
         {screen.width - 120, screen.height - 100}},
        // Room on neither side: on the display, over the anchor, rather than off its edge.
        {{100, 80, screen.width - 110, screen.height - 90},
         {screen.width - 100, screen.height - 80}},
    };
    EXPECT_FALSE(NativeStyle(popup) & WS_VISIBLE);
    for (const auto& each : cases) {
        popup->Position(each.anchor.GetPosition(), each.anchor.GetSize());
        EXPECT_EQ(NativeRect(popup), qzRect(each.expected, qzSize(100, 80)));
        // The border takes 2 pixels each way, so 98 by 78 inside is 100 by 80 outside. The -1
        // keeps the width set here.
        popup->SetClientSize(98, 70);
        popup->SetClientSize(-1, 78);
        EXPECT_EQ(popup->GetRect(), qzRect(each.expected, qzSize(100, 80)));
    }
    EXPECT_FALSE(qzPopupWindow().Create(nullptr));
}

TEST_F(Popup, TakesNoPartInTheLayoutOfItsParent) {
    new qzPopupWindow(frame);
    frame->SetClientSize(333, 222);
    EXPECT_EQ(panel->GetSize(), qzSize(333, 222));
}

TEST_F(Popup, AClickOutsideClosesItAndArrivesAtTheRightPoint) {
    popup->destroyOnDismiss = true;
    popup->Popup();
    EXPECT_EQ(qzFindWindowAtPoint(inner->ClientToScreen(qzPoint(1, 1))), inner);
    EventRecorder inside(inner, {qzEVT_LEFT_UP});
    Click(inner, qzPoint(5, 5));
    // This point lies beside inner, which starts at (30, 30), yet inner has to receive the release
    // too.
    Click(popup, qzPoint(5, 5));
    ASSERT_EQ(dismissals, 0);
    EXPECT_EQ(inside.Count(), 2u);
    EXPECT_EQ(::GetActiveWindow(), frame->GetHWND());

    EventRecorder outside(other, {qzEVT_LEFT_DOWN});
    Click(other, qzPoint(12, 34));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(outside.Count(), 1u);
    EXPECT_EQ(outside.Last<qzMouseEvent>().GetPosition(), qzPoint(12, 34));
    EXPECT_EQ(outside.Last().GetEventObject(), other);
}

TEST_F(Popup, UnhandledKeysAndLostFocusCloseIt) {
    EventRecorder keys(other, {qzEVT_KEY_DOWN, qzEVT_CHAR});
    popup->Connect(qzID_ANY, qzEVT_KEY_DOWN, &CountingPopup::OnKey);
    popup->Popup(other);
    // Showing it again must not stack a second state: the 2 dismissals at the end are one for 'B'
    // and one for the lost focus.
    popup->Popup(other);
    PressKey('A');
    EXPECT_TRUE(popup->IsShown());
    PressKey('B');
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(keys.Count(), 0u);
    EXPECT_EQ(::GetCapture(), nullptr);

    popup->Popup(other);
    // Focus that moves to a window inside the popup does not count as lost.
    Send(other, WM_KILLFOCUS, inner->GetHWND());
    EXPECT_TRUE(popup->IsShown());
    frame->SetFocus();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(dismissals, 2);
}

TEST_F(Popup, SurvivesTheLossOfItsWindowsAndHandlers) {
    popup->Popup(other);
    // Takes away and deletes the handler on top of the focus window while the popup is still open,
    // so Dismiss has to cope without it.
    other->PopEventHandler(true);
    delete inner;
    popup->Dismiss();
    // Closing by a direct call to Dismiss does not go through OnDismiss.
    EXPECT_EQ(dismissals, 0);

    popup->Popup(other);
    delete other;
    popup->Dismiss();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(popup->GetEventHandler(), popup);
}
