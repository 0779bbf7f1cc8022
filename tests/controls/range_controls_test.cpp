/*
 * Runs native gauges, scroll bars, sliders and spin controls on a panel and compares what they
 * report with the state of their windows. Input goes in as clicks, keys or messages sent directly,
 * and the resulting events reach the frame, where the fixture's log collects them. Taking from the
 * log empties it, so a test reads it after one step to have only the next step's events in the
 * following comparison. Labels and text fields that belong to a control are windows of their own,
 * which the tests look up through the panel or the control.
 */
#include "command_log.h"
#include "support/clipboard_text.h"
#include "support/import_hook.h"

#include <qz/controls/gauge.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/windowing/window_utils.h>

#include <commctrl.h>

#include <climits>

using namespace qz::test;

namespace {

constexpr int kId = 7;
// Does not fit in 16 bits, so a range or position that passes through a 16-bit message field shows
// up as wrong: 100000 would come back as 34464.
constexpr int kFar = 100000;
constexpr qzPoint kAt(30, 40);

class RangeControls : public PanelTest {
protected:
    // Slider updates and text updates are not in this list. A test that expects them makes a
    // second log, and the lists compared here stay free of them.
    CommandLog log{frame,
                   {qzEVT_SCROLL_LINEUP, qzEVT_SCROLL_LINEDOWN, qzEVT_SCROLL_PAGEDOWN,
                    qzEVT_SCROLL_TOP, qzEVT_SCROLL_BOTTOM, qzEVT_SCROLL_THUMBTRACK,
                    qzEVT_COMMAND_SPINCTRL_UPDATED, qzEVT_COMMAND_TEXT_ENTER}};
};

// Takes the place of CreateWindowExA, so its parameters and calling convention have to match that
// function exactly. Null is also what the real one returns on failure.
HWND WINAPI RefuseWindow(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                         LPVOID) {
    return nullptr;
}

} // namespace

TEST_F(RangeControls, CreationFailsWithoutANativeWindow) {
    const ImportHook hook("qz24core.dll", "CreateWindowExA", RefuseWindow);
    EXPECT_FALSE(qzGauge().Create(panel, kId, 10));
    EXPECT_FALSE(qzScrollBar().Create(panel, kId));
    EXPECT_FALSE(qzSlider().Create(panel, kId, 0, 0, 10, kAt, qzDefaultSize, qzSL_LABELS));
    EXPECT_FALSE(qzSpinCtrl().Create(panel, kId));
    // A failed Create must not leave its control behind in the panel's list of children.
    EXPECT_TRUE(panel->GetChildren().IsEmpty());
}

TEST_F(RangeControls, HaveTheirStandardSizes) {
    EXPECT_EQ(qzGauge(panel, kId, 10).GetSize(), qzSize(50, 28));
    // A -1 stands for the standard measure in that direction alone: the width of 200 is kept and
    // the height becomes 28.
    EXPECT_EQ(qzGauge(panel, kId, 10, kAt, qzSize(200, -1)).GetSize(), qzSize(200, 28));
    EXPECT_EQ(qzScrollBar(panel, kId, kAt, qzDefaultSize, qzSB_VERTICAL).GetSize(),
              qzSize(14, 140));
    EXPECT_EQ(qzSlider(panel, kId, 0, 0, 9).GetSize(), qzSize(200, 20));
    EXPECT_EQ(qzSlider(panel, kId, 0, 0, 9, kAt, qzDefaultSize, qzSL_VERTICAL).GetSize(),
              qzSize(20, 200));
    // The arrows are as wide as the system's vertical scroll bar, so the sum is worked out at run
    // time. With a metric of 17 the control is 118 wide.
    EXPECT_EQ(qzSpinCtrl(panel).GetSize().width, ::GetSystemMetrics(SM_CXVSCROLL) + 101);
}

TEST_F(RangeControls, AGaugeKeepsAWideRange) {
    auto* gauge = new qzGauge(panel, kId, kFar);
    gauge->SetValue(70000);
    // With FALSE the message returns the upper limit. Asking the native window shows that the wide
    // range arrived there and was not just remembered by the object.
    EXPECT_EQ(Send(gauge, PBM_GETRANGE, FALSE), kFar);
    EXPECT_EQ(Send(gauge, PBM_GETPOS), 70000);
    EXPECT_FALSE(NativeStyle(gauge) & WS_TABSTOP);
}

TEST_F(RangeControls, AScrollBarMovesItsThumbAndStopsAtTheEnds) {
    auto* bar = new qzScrollBar(panel, kId, kAt);
    // Position 0, thumb 10, range 100000, page 25. The thumb has to fit inside the range, so the
    // last position is 100000 - 10 = 99990.
    bar->SetScrollbar(0, 10, kFar, 25);
    Click(bar, qzPoint(135, 7));
    EXPECT_EQ(log.Take(), One(qzEVT_SCROLL_LINEDOWN, kId, 1));

    // The rows build on one another and on the click above, which left the thumb at 1: a page
    // takes it to 26, the bottom to 99990, and a further line down stays there but is still
    // reported. Reordering them changes the expected positions.
    const std::tuple<int, qzEventType, int> steps[] = {
        {SB_PAGEDOWN, qzEVT_SCROLL_PAGEDOWN, 26},
        {SB_BOTTOM, qzEVT_SCROLL_BOTTOM, kFar - 10},
        {SB_LINEDOWN, qzEVT_SCROLL_LINEDOWN, kFar - 10},
        {SB_TOP, qzEVT_SCROLL_TOP, 0},
        {SB_LINEUP, qzEVT_SCROLL_LINEUP, 0}};
    for (const auto& [code, type, position] : steps) {
        // A native scroll bar notifies its parent, with its own handle as the last parameter, so
        // the message goes to the panel and not to the bar.
        Send(panel, WM_HSCROLL, code, bar->GetHWND());
        EXPECT_EQ(log.Take(), One(type, kId, position));
        EXPECT_EQ(bar->GetThumbPosition(), position);
    }
    // The thumb is already at 0. A jump to the end where it stands reports nothing, unlike the
    // line steps at the ends in the table.
    Send(panel, WM_HSCROLL, SB_TOP, bar->GetHWND());
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RangeControls, ASliderKeepsAWideRangeAndReportsKeys) {
    auto* slider = new qzSlider(panel, kId, -70000, -kFar, kFar, kAt, qzDefaultSize,
                                qzSL_LABELS | qzSL_SELRANGE);
    slider->SetSelection(-80000, 90000);
    EXPECT_EQ(slider->GetSelEnd(), 90000);
    EXPECT_EQ(slider->GetSelStart(), -80000);

    CommandLog updates(frame, {qzEVT_COMMAND_SLIDER_UPDATED});
    slider->SetFocus();
    // The key stays down until the logs have been read, so they hold only what the press caused.
    // One page is 20000, a tenth of the 200000 between the limits, which takes -70000 to -50000.
    HoldKey(VK_NEXT);
    EXPECT_EQ(log.Take(), One(qzEVT_SCROLL_PAGEDOWN, kId, -50000));
    EXPECT_EQ(updates.Take(), One(qzEVT_COMMAND_SLIDER_UPDATED, kId, -50000));
    ReleaseKey(VK_NEXT);
    // The labels are children of the panel, beside the slider, and are found by their text: the
    // two limits and the current value.
    for (const char* label : {"-100000", "100000", "-50000"})
        EXPECT_TRUE(::FindWindowExA(panel->GetHWND(), nullptr, "STATIC", label)) << label;
}

/// Each label of the sliders on `panel` is as wide and as tall as its number in the font that
/// draws it, and that is the slider's font.
void ExpectEveryNumberShowsWhole(const qzWindow* panel, const qzFont& font) {
    // The previous label is passed back as the place to search on from. Null starts at the first,
    // and the null returned after the last ends the loop.
    for (HWND label = nullptr;
         (label = ::FindWindowExA(panel->GetHWND(), label, "STATIC", nullptr));) {
        const std::string text = qzGetWindowText(label).c_str();
        const auto drawnIn = reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0));
        EXPECT_EQ(drawnIn, font.GetHFONT()) << text;
        const HDC dc = ::GetDC(label);
        // A device context from GetDC starts with the system font, so the label's font must be
        // selected before measuring. The old one goes back before the context is released.
        const HGDIOBJ old = ::SelectObject(dc, drawnIn);
        SIZE needed = {};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &needed);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        RECT shown = {};
        ::GetWindowRect(label, &shown);
        EXPECT_GE(shown.right - shown.left, needed.cx) << text;
        EXPECT_GE(shown.bottom - shown.top, needed.cy) << text;
    }
}

// Every number shows whole, in the place that the slider had, after the range has changed.
TEST_F(RangeControls, ASliderMakesRoomForTheNumbersOfANewRange) {
    // The numbers have at most two characters at first and seven in "-100000" later, so the labels
    // have to grow within the same 300 pixels.
    auto* slider = new qzSlider(panel, kId, 5, 0, 10, kAt, qzSize(300, -1), qzSL_LABELS);
    const qzRect place = slider->GetRect();
    slider->SetRange(-kFar, kFar);
    // Gives the label of the current value the longest number too.
    slider->SetValue(-kFar);
    EXPECT_EQ(slider->GetRect(), place);
    ExpectEveryNumberShowsWhole(panel, slider->GetFont());
}

// As in a form whose font the program makes larger for reading.
TEST_F(RangeControls, TheNumbersOfASliderTakeItsFont) {
    for (const long direction : {0L, qzSL_VERTICAL}) {
        SCOPED_TRACE(direction ? "vertical" : "horizontal");
        auto* slider = new qzSlider(panel, kId, 5, -kFar, kFar, kAt, qzSize(300, 300),
                                    qzSL_LABELS | direction);
        const qzFont large(20, qzSWISS, qzNORMAL, qzBOLD);
        slider->SetFont(large);
        ExpectEveryNumberShowsWhole(panel, slider->GetFont());
        // The label check walks over the static windows of the panel. Labels left from this round
        // would be held against the next slider's font and fail.
        slider->Destroy();
    }
}

TEST_F(RangeControls, ASliderTakesTheThumbLengthItIsGiven) {
    auto* slider = new qzSlider(panel, kId, 5, 0, 10, kAt, qzSize(200, 40));
    const int before = slider->GetThumbLength();
    RECT thumb = {};
    Send(slider, TBM_GETTHUMBRECT, 0, &thumb);
    slider->SetThumbLength(before + 10);
    EXPECT_EQ(slider->GetThumbLength(), before + 10);
    Settle();
    RECT longer = {};
    // The length read back is only a number; the rectangle shows that the thumb itself grew. On a
    // horizontal slider the length runs across the track, hence top to bottom.
    Send(slider, TBM_GETTHUMBRECT, 0, &longer);
    EXPECT_GT(longer.bottom - longer.top, thumb.bottom - thumb.top);
}

TEST_F(RangeControls, ASliderShowsTheValueThatItTakes) {
    // The starting value lies outside the range, so 50 becomes 10, as -7 becomes 0 further down.
    // The label has to show the value taken, not the one asked for.
    auto* slider = new qzSlider(panel, kId, 50, 0, 10, kAt, qzDefaultSize, qzSL_LABELS);
    const HWND value = ::FindWindowExA(panel->GetHWND(), nullptr, "STATIC", nullptr); // made first
    EXPECT_EQ(qzGetWindowText(value), "10");
    slider->SetValue(-7);
    EXPECT_EQ(qzGetWindowText(value), "0");
    // A new range that leaves the thumb outside takes it in.
    slider->SetRange(20, 30);
    EXPECT_EQ(Send(slider, TBM_GETPOS), 20);
    EXPECT_EQ(qzGetWindowText(value), "20");
}

TEST_F(RangeControls, ControlsOfSeveralWindowsMoveHideAndGoAsOne) {
    const qzSize wide(260, 30);
    const qzSize tall(50, 200);
    const std::pair<qzWindow*, qzSize> cases[] = {
        {new qzSlider(panel, kId, 5, 0, 99, kAt, wide, qzSL_LABELS), wide},
        {new qzSlider(panel, kId, 5, 0, 99, kAt, tall, qzSL_LABELS | qzSL_VERTICAL), tall},
        {new qzSpinCtrl(panel, kId, "", kAt, wide), wide}};
    for (const auto& [control, size] : cases) {
        EXPECT_EQ(control->GetRect(), qzRect(kAt, size));
        // Setting the size that the control already has must change nothing. It would if the size
        // were applied to one of its windows instead of the whole.
        control->SetSize(size);
        EXPECT_EQ(control->GetRect(), qzRect(kAt, size));
        control->Move(5, 6);
        EXPECT_EQ(control->GetRect(), qzRect(qzPoint(5, 6), size));
        control->Hide();
    }
    // Walks the native windows, because labels and the text field of a spin control could stay
    // visible while the control itself is hidden.
    for (HWND w = ::GetWindow(panel->GetHWND(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        EXPECT_FALSE(::IsWindowVisible(w));
    panel->DestroyChildren();
    EXPECT_EQ(::GetWindow(panel->GetHWND(), GW_CHILD), nullptr);
}

TEST_F(RangeControls, ASpinButtonAsksBeforeItMoves) {
    auto* spin = new qzSpinButton(panel, kId, kAt);
    spin->SetRange(-kFar, kFar);
    spin->SetValue(70000);
    Click(spin, qzPoint(5, 5));
    EXPECT_EQ(log.Take(), (Commands{{qzEVT_SCROLL_LINEUP, kId, 70001, ""},
                                    {qzEVT_SCROLL_THUMBTRACK, kId, 70001, ""}}));

    const OnEvent<qzSpinEvent> veto(spin, qzEVT_SCROLL_LINEUP, [](auto& event) { event.Veto(); });
    Click(spin, qzPoint(5, 5));
    // Still the 70001 of the first click: the veto came before the move.
    EXPECT_EQ(spin->GetValue(), 70001);
    // A refused press moves nothing, and so reports no position (the veto keeps the press itself).
    EXPECT_EQ(log.Take(), Commands{});
}

// A day field that follows its month: a range that leaves the value out brings it in.
TEST_F(RangeControls, ASpinControlHoldsAValueOfItsRange) {
    auto* spin = new qzSpinCtrl(panel, kId, "", kAt, qzDefaultSize, 0, 1, 31, 31);
    spin->SetRange(1, 28);
    EXPECT_EQ(spin->GetValue(), 28);
    EXPECT_EQ(qzGetWindowText(spin->GetBuddyHWND()), "28");
    // The value lives in three places, the object, the text field and the native arrows, and a new
    // range has to bring them into line.
    EXPECT_EQ(Send(spin, UDM_GETPOS32), 28);
    spin->SetRange(30, 40);
    EXPECT_EQ(spin->GetValue(), 30);
    // The limits come in reverse order here, and the 30 held so far ends at 31, the lower of the
    // two.
    spin->SetRange(35, 31);
    EXPECT_EQ(spin->GetValue(), 31);
    spin->SetValue(33);
    spin->SetRange(0, 100);
    EXPECT_EQ(spin->GetValue(), 33);
    // Drops whatever the calls above logged, so that the next comparison sees the click alone.
    log.Take();

    const OnEvent<qzSpinEvent> veto(spin, qzEVT_SCROLL_LINEUP, [](auto& event) { event.Veto(); });
    Click(spin, qzPoint(5, 5));
    EXPECT_EQ(log.Take(), Commands{});
    EXPECT_EQ(spin->GetValue(), 33);
}

// At an end of the range the arrows stay, or go round: the event names where they go, also when
// the program has them move by more than one a step.
TEST_F(RangeControls, ASpinButtonAtAnEndNamesThePositionItTakes) {
    struct Case {
        long style;
        UINT step;
        int start;
        int taken;
    };
    // The range is 0 to 5. From 4 by 4 the target is 8: without wrapping it is cut to 5, with
    // wrapping it goes round the six positions, 8 - 6 = 2.
    for (const Case& c :
         {Case{qzSPIN_VERTICAL, 1, 5, 5}, Case{qzSPIN_VERTICAL | qzSPIN_WRAP, 1, 5, 0},
          Case{qzSPIN_VERTICAL, 4, 4, 5}, Case{qzSPIN_VERTICAL | qzSPIN_WRAP, 4, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.style << " by " << c.step);
        const auto spin = std::make_unique<qzSpinButton>(panel, kId, kAt, qzDefaultSize, c.style);
        // A delay of 0 seconds makes the step count from the first press on.
        UDACCEL accel = {0, c.step};
        Send(spin.get(), UDM_SETACCEL, 1, &accel);
        spin->SetRange(0, 5);
        spin->SetValue(c.start);
        Click(spin.get(), qzPoint(5, 5));
        EXPECT_EQ(spin->GetValue(), c.taken);
        const Commands events = log.Take();
        // Stops here when nothing was logged, since front() needs an element. Only that first
        // event is compared.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), (Command{qzEVT_SCROLL_LINEUP, kId, c.taken, ""}));
    }
}

TEST_F(RangeControls, ASpinControlReportsArrowsTypingAndEnter) {
    // Made before the control, so that a text event sent during creation would be counted too.
    CommandLog texts(frame, {qzEVT_COMMAND_TEXT_UPDATED});
    auto* spin =
        new qzSpinCtrl(panel, kId, "", kAt, qzDefaultSize, qzSPIN_ARROW_KEYS, -kFar, kFar, -70000);
    EXPECT_EQ(spin->GetValue(), -70000);
    EXPECT_EQ(texts.Count(), 0u);
    EXPECT_EQ(qzSpinCtrl::GetSpinForTextCtrl(spin->GetBuddyHWND()), spin);
    EXPECT_EQ(qzSpinCtrl::GetSpinForTextCtrl(panel->GetHWND()), nullptr);

    spin->SetFocus();
    PressKey(VK_UP);
    EXPECT_EQ(log.Take(), (Commands{{qzEVT_SCROLL_LINEUP, kId, -69999, ""},
                                    {qzEVT_COMMAND_SPINCTRL_UPDATED, kId, -69999, ""}}));
    EXPECT_EQ(texts.Take(), One(qzEVT_COMMAND_TEXT_UPDATED, kId, -69999, "-69999"));

    // Selects the whole text, so typing replaces the number instead of adding to it.
    spin->SetSelection(-1, -1);
    TypeText("200000");
    PressKey(VK_RETURN);
    // 200000 is above the upper limit of 100000, and Enter still reports it as typed.
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_ENTER, kId, 200000, "200000"));
    spin->SetValue("many");
    // Text without a number reads as INT_MIN, which differs from a typed 0.
    EXPECT_EQ(spin->GetValue(), INT_MIN);
}

// Viewers and managers of the clipboard keep it open for a moment after every change.
TEST_F(RangeControls, ASpinControlPastesThroughAClipboardThatIsHeldOpen) {
    auto* spin = new qzSpinCtrl(panel, kId, "", kAt, qzDefaultSize, 0, 0, 1000, 417);
    spin->SetFocus();
    spin->SetSelection(-1, -1);
    PressKey('C', {VK_CONTROL});
    ASSERT_EQ(ClipboardText(), "417");
    // Clears the field of 417, so that only the paste can bring that number back.
    spin->SetValue(0);
    spin->SetSelection(-1, -1);
    {
        const ClipboardHolder holder;
        // If the clipboard were not held, the paste would succeed without showing anything.
        ASSERT_TRUE(holder.IsHolding());
        PressKey('V', {VK_CONTROL});
    }
    EXPECT_EQ(spin->GetValue(), 417);
}

TEST_F(RangeControls, ASpinControlReadsATypedNumberBeyondAnIntAsTheEndOfTheRange) {
    auto* spin = new qzSpinCtrl(panel, kId, "", kAt, qzDefaultSize, 0, 0, INT_MAX, 5);
    // The first three would wrap if cut to 32 bits; -4294967301, for one, would read as -5. They
    // stop at the limits of an int instead. The control's own range is not applied: -12 stays
    // although the minimum is 0. In "7x" the leading digits count.
    const std::pair<const char*, int> typings[] = {
        {"3000000000", INT_MAX},  {"99999999999", INT_MAX},
        {"-4294967301", INT_MIN}, {"-12", -12},
        {"2147483647", INT_MAX},  {"7x", 7}};
    for (const auto& [typed, value] : typings) {
        SCOPED_TRACE(typed);
        spin->SetSelection(-1, -1);
        spin->SetFocus();
        TypeText(typed);
        EXPECT_EQ(spin->GetValue(), value);
    }
}
