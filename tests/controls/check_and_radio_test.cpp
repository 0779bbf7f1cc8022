#include "command_log.h"

#include <qz/controls/bitmap_button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/toggle_button.h>
#include <qz/graphics/brush.h>
#include <qz/graphics/memory_dc.h>

#include <utility>

using namespace qz::test;

namespace {

constexpr int kId = 7;
constexpr qzPoint kAt(30, 40);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

qzBitmap MakeSquare(COLORREF colour) {
    qzBitmap bitmap(16, 16);
    qzMemoryDC dc;
    dc.SelectObject(bitmap);
    dc.SetBackground(qzBrush(qzColour(GetRValue(colour), 0, GetBValue(colour)), qzSOLID));
    dc.Clear();
    return bitmap;
}

class TwoStateButtons : public PanelTest {
protected:
    template <typename Control>
    void ExpectToReportEachChange(qzEventType type) {
        CommandLog log(frame, {type});
        const auto control = std::make_unique<Control>(panel, kId, "Bold", kAt);
        Click(control.get());
        EXPECT_EQ(log.Take(), One(type, kId, 1));
        PressKey(VK_SPACE);
        EXPECT_EQ(log.Take(), One(type, kId, 0));

        control->SetValue(true);
        EXPECT_EQ(Send(control.get(), BM_GETCHECK), BST_CHECKED);
        EXPECT_EQ(log.Count(), 0u);
        qzCommandEvent command(type, kId);
        control->Command(command);
        EXPECT_FALSE(control->GetValue());
        EXPECT_EQ(log.Take(), One(type, kId, 0));
    }
};

class BitmapButton : public PanelTest {};

class RadioButtons : public PanelTest {
protected:
    qzRadioButton* Add(long style = 0) {
        ++m_count;
        return new qzRadioButton(panel, m_count, "Option", qzPoint(10, 25 * m_count), qzDefaultSize,
                                 style);
    }

    std::string States() const {
        std::string states;
        for (const qzWindow* button : panel->GetChildren())
            states += Send(button, BM_GETCHECK) ? 'x' : '.';
        return states;
    }

    CommandLog log{frame, {qzEVT_COMMAND_RADIOBUTTON_SELECTED}};

private:
    int m_count = 0;
};

class RadioBox : public PanelTest {
protected:
    static qzRadioBox* Make(qzWindow* parent, long style = qzRADIO_BOX_COLUMNS) {
        const qzString items[] = {"a", "b", "c", "d", "e", "f"};
        return new qzRadioBox(parent, kId, "Letters", kAt, qzDefaultSize, 6, items, 3, style);
    }

    qzRect RectOf(const char* label) const {
        RECT rect = {};
        ::GetWindowRect(::FindWindowExA(panel->GetHWND(), nullptr, "BUTTON", label), &rect);
        return qzRect(panel->ScreenToClient(qzPoint(rect.left, rect.top)),
                      qzSize(rect.right - rect.left, rect.bottom - rect.top));
    }

    CommandLog log{frame, {qzEVT_COMMAND_RADIOBOX_SELECTED}};
};

} // namespace

TEST_F(TwoStateButtons, ReportEachChangeByTheUserOnce) {
    ExpectToReportEachChange<qzCheckBox>(qzEVT_COMMAND_CHECKBOX_CLICKED);
    ExpectToReportEachChange<qzToggleButton>(qzEVT_COMMAND_TOGGLEBUTTON_CLICKED);
}

TEST_F(TwoStateButtons, FollowUpdateUIAndRefuseANullParent) {
    auto* box = new qzCheckBox(panel, kId, "");
    EXPECT_EQ(box->GetSize().width, box->GetSize().height);
    const OnEvent<qzUpdateUIEvent> update(box, qzEVT_UPDATE_UI, [](auto& e) { e.Check(true); });
    box->UpdateWindowUI();
    EXPECT_TRUE(box->GetValue());

    EXPECT_FALSE(qzCheckBox().Create(nullptr, kId, "x"));
    EXPECT_FALSE(qzToggleButton().Create(nullptr, kId, "x"));
}

TEST_F(TwoStateButtons, StandOnTheGroundOfTheirParent) {
    panel->SetBackgroundColour(qzColour(255, 0, 0));
    const std::unique_ptr<qzControl> controls[] = {
        std::make_unique<qzCheckBox>(panel, kId, "Bold", kAt, qzSize(150, 20)),
        std::make_unique<qzToggleButton>(panel, kId, "Bold", qzPoint(30, 80), qzSize(150, 20)),
        std::make_unique<qzRadioButton>(panel, kId, "Bold", qzPoint(30, 160), qzSize(150, 20))};
    for (const auto& control : controls)
        EXPECT_EQ(control->GetBackgroundColour(), qzColour(255, 0, 0));
    EXPECT_EQ(WindowPixels(controls[0].get()).At(140, 10), kRed);
    EXPECT_EQ(WindowPixels(controls[2].get()).At(140, 10), kRed);

    auto* own = new qzCheckBox;
    own->SetBackgroundColour(qzColour(0, 0, 255));
    own->Create(panel, kId, "Bold", qzPoint(30, 120), qzSize(150, 20));
    EXPECT_EQ(WindowPixels(own).At(140, 10), kBlue);
}

TEST_F(BitmapButton, ShowsTheBitmapOfItsStateAndReportsAClick) {
    CommandLog log(frame, {qzEVT_COMMAND_BUTTON_CLICKED});
    auto* button = new qzBitmapButton(panel, kId, MakeSquare(kRed), kAt);
    button->SetBitmapSelected(MakeSquare(kBlue));
    EXPECT_EQ(NativeRect(button), qzRect(kAt, qzSize(24, 24)));
    EXPECT_EQ(WindowPixels(button).BoundsOf(kRed), qzRect(4, 4, 16, 16));

    MoveMouse(button, qzPoint(9, 9));
    PressMouse();
    EXPECT_EQ(WindowPixels(button).BoundsOf(kBlue), qzRect(5, 5, 16, 16));
    ReleaseMouse();
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_BUTTON_CLICKED, kId, 0));
}

TEST_F(BitmapButton, KeepsHalfItsPictureWhenDisabledEvenWithoutTheResource) {
    auto* button = new qzBitmapButton(panel, kId, MakeSquare(kRed), kAt);
    button->Disable();
    EXPECT_EQ(WindowPixels(button).Count(kRed), 128);

    const HBRUSH brush = std::exchange(qzDisableButtonBrush, nullptr);
    button->Refresh();
    EXPECT_EQ(WindowPixels(button).Count(kRed), 128);
    qzDisableButtonBrush = brush;
}

TEST_F(RadioButtons, CheckingOneUnchecksOnlyItsOwnGroup) {
    qzRadioButton* buttons[] = {Add(qzRADIO_BUTTON_GROUP), Add(), Add(), Add(qzRADIO_BUTTON_GROUP),
                                Add()};
    EXPECT_EQ(States(), "x..x.");
    for (const auto& [n, states] :
         {std::pair(2, "..xx."), {4, "..x.x"}, {3, "..xx."}, {0, "x..x."}}) {
        buttons[n]->SetValue(true);
        EXPECT_EQ(States(), states);
    }
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RadioButtons, ReportClicksButNotTheFocus) {
    Add(qzRADIO_BUTTON_GROUP);
    // The int is the state at the click, before a single button checks itself.
    for (const auto& [style, first] : {std::pair(0L, 1), {qzRADIO_BUTTON_SINGLE, 0}}) {
        qzRadioButton* button = Add(style);
        button->SetFocus();
        button->SetFocus();
        EXPECT_EQ(log.Count(), 0u);
        for (const int state : {first, 1}) {
            Click(button);
            EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_RADIOBUTTON_SELECTED, button->GetId(), state));
        }
    }
    EXPECT_EQ(States(), "..x");
}

TEST_F(RadioBox, FillsRowsOrColumnsInsideItsFrame) {
    for (const long style : {qzRADIO_BOX_COLUMNS, qzRADIO_BOX_ROWS}) {
        const std::unique_ptr<qzRadioBox> box(Make(panel, style));
        const bool byRows = style == qzRADIO_BOX_COLUMNS;
        EXPECT_EQ(box->GetColumnCount(), byRows ? 3 : 2);
        EXPECT_EQ(RectOf("a").y, RectOf(byRows ? "c" : "d").y);
        EXPECT_EQ(RectOf("a").x, RectOf(byRows ? "d" : "c").x);
        EXPECT_EQ(NativeRect(box.get()), qzRect(kAt, box->GetBestSize()));
        EXPECT_EQ(box->GetRect(), NativeRect(box.get()));
    }
    EXPECT_EQ(::GetWindow(panel->GetHWND(), GW_CHILD), nullptr);
    EXPECT_EQ(qzRadioBox(panel, kId, "Empty").GetRowCount(), 0);
}

TEST_F(RadioBox, ReportsAClickOnAnotherItemOnly) {
    qzRadioBox* box = Make(panel);
    for (int click = 0; click < 2; ++click)
        Click(panel, RectOf("e").GetPosition() + qzPoint(6, 8));
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_RADIOBOX_SELECTED, kId, 4, "e"));
    for (const auto& [label, state] : {std::pair("a", BST_UNCHECKED), {"e", BST_CHECKED}}) {
        const HWND button = ::FindWindowExA(panel->GetHWND(), nullptr, "BUTTON", label);
        EXPECT_EQ(::SendMessageA(button, BM_GETCHECK, 0, 0), state) << label;
    }

    panel->SetFocus();
    EXPECT_FALSE(box->SetStringSelection("B"));
    EXPECT_TRUE(box->SetStringSelection("b"));
    EXPECT_EQ(::GetFocus(), ::FindWindowExA(panel->GetHWND(), nullptr, "BUTTON", "b"));
    EXPECT_EQ(qzWindow::FindFocus(), box);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RadioBox, AChoiceShownByTheProgramLeavesTheKeysWithAnotherControl) {
    auto* text = new qzTextCtrl(panel, kId + 1, "", qzPoint(250, 10), qzSize(100, 25));
    text->SetFocus();
    qzRadioBox* box = Make(panel);
    EXPECT_EQ(qzWindow::FindFocus(), text);
    const OnEvent<> follower(text, qzEVT_COMMAND_TEXT_UPDATED, [&](qzEvent&) {
        box->SetSelection(static_cast<int>(text->GetValue().length()));
    });
    TypeText("abc");
    EXPECT_EQ(text->GetValue(), "abc");
    EXPECT_EQ(box->GetSelection(), 3);
    EXPECT_EQ(qzWindow::FindFocus(), text);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RadioBox, ArrowKeysWrapAndStepOverItemsThatCannotBeChosen) {
    qzRadioBox* box = Make(panel);
    const int moves[][3] = {{1, VK_UP, 3},    {0, VK_UP, 5},   {4, VK_DOWN, 2}, {5, VK_DOWN, 0},
                            {5, VK_RIGHT, 0}, {0, VK_LEFT, 5}, {1, VK_DOWN, 4}};
    for (const auto& [from, key, to] : moves) {
        box->SetSelection(from);
        PressKey(key);
        EXPECT_EQ(log.Take(),
                  One(qzEVT_COMMAND_RADIOBOX_SELECTED, kId, to, box->GetString(to).c_str()));
    }

    box->SetSelection(0);
    box->Enable(1, false);
    box->Show(2, false);
    PressKey(VK_RIGHT);
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_RADIOBOX_SELECTED, kId, 3, "d"));
    for (const int n : {0, 4, 5})
        box->Enable(n, false);
    PressKey(VK_RIGHT);
    EXPECT_EQ(log.Count(), 0u);

    // Up and down in one row of a grid wider than its items: from the first item, past the top
    // edge, there is no button.
    const qzString three[] = {"x", "y", "z"};
    auto* row = new qzRadioBox(panel, kId, "", qzPoint(10, 150), qzDefaultSize, 3, three, 5);
    for (const int from : {0, 1}) {
        row->SetSelection(from);
        PressKey(VK_UP);
        EXPECT_EQ(row->GetSelection(), from);
    }
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(RadioBox, ItemsTurnedOffAloneStayOffWhenTheBoxIsTurnedOn) {
    qzRadioBox* box = Make(panel);
    const auto button = [&](const char* label) {
        return ::FindWindowExA(panel->GetHWND(), nullptr, "BUTTON", label);
    };
    box->Enable(1, false);
    box->Show(2, false);
    box->Enable(false);
    box->Hide();
    box->Enable(4, true);
    box->Show(5, true);
    EXPECT_FALSE(::IsWindowEnabled(button("e")));
    EXPECT_FALSE(::IsWindowVisible(button("f")));

    box->Enable(true);
    box->Show(true);
    EXPECT_FALSE(::IsWindowEnabled(button("b")));
    EXPECT_FALSE(::IsWindowVisible(button("c")));
    EXPECT_TRUE(::IsWindowEnabled(button("e")));
    EXPECT_TRUE(::IsWindowVisible(button("f")));
    box->Enable(1, true);
    box->Show(2, true);
    EXPECT_TRUE(::IsWindowEnabled(button("b")));
    EXPECT_TRUE(::IsWindowVisible(button("c")));
}

TEST_F(RadioBox, StaysInPlaceBelowAClientOrigin) {
    struct ShiftedPanel : qzPanel {
        using qzPanel::qzPanel;
        qzPoint GetClientAreaOrigin() const override { return qzPoint(0, 25); }
    };
    qzRadioBox* box = Make(new ShiftedPanel(panel));
    box->SetSize(200, 100);
    EXPECT_EQ(box->GetPosition(), kAt);
    EXPECT_EQ(NativeRect(box), qzRect(kAt + qzPoint(0, 25), qzSize(200, 100)));
}

TEST_F(BitmapButton, KeepsTheColoursGivenBeforeItsCreation) {
    const qzColour green(0, 200, 0), yellow(255, 255, 0);
    panel->SetForegroundColour(qzColour(0, 0, 128));
    auto* button = new qzBitmapButton;
    button->SetBackgroundColour(green);
    auto* toggle = new qzToggleButton;
    toggle->SetForegroundColour(yellow);
    ASSERT_TRUE(button->Create(panel, kId, MakeSquare(kRed), kAt) &&
                toggle->Create(panel, kId, "Bold", qzPoint(100, 40)));

    EXPECT_EQ(button->GetBackgroundColour(), green);
    EXPECT_GT(WindowPixels(button).Count(RGB(0, 200, 0)), 20);
    EXPECT_EQ(button->GetForegroundColour(), panel->GetForegroundColour());
    EXPECT_EQ(toggle->GetForegroundColour(), yellow);
    EXPECT_EQ(toggle->GetBackgroundColour(), panel->GetBackgroundColour());
}
