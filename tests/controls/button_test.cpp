#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/choice.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/radio_button.h>
#include <qz/windowing/dialog.h>

#include <functional>
#include <utility>

using namespace qz::test;

namespace {

class PushButton : public PanelTest {
protected:
    qzButton* AddButton(const char* label, int id = qzID_ANY, long style = 0) {
        m_y += 40;
        return new qzButton(panel, id, label, qzPoint(150, m_y), qzDefaultSize, style);
    }

    std::vector<int> TakeClicks() { return std::exchange(m_clicks, {}); }

private:
    int m_y = 0;
    std::vector<int> m_clicks;
    const OnEvent<> m_handler{frame, qzEVT_COMMAND_BUTTON_CLICKED,
                              [this](qzEvent& event) { m_clicks.push_back(event.GetId()); }};
};

bool LooksDefault(const qzButton* button) {
    return (NativeStyle(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

} // namespace

TEST_F(PushButton, EveryWayOfPressingItReachesTheFrameOnce) {
    AddButton("Default", 1)->SetDefault();
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured);
        const std::unique_ptr<qzButton> button(AddButton("&Go", 2));
        if (coloured)
            button->SetForegroundColour(qzColour(200, 0, 0));

        Click(button.get());
        EXPECT_EQ(TakeClicks(), std::vector{2});
        PressKey(VK_SPACE);
        EXPECT_EQ(TakeClicks(), std::vector{2});
        PressKey(VK_RETURN);
        EXPECT_EQ(TakeClicks(), std::vector{2});
        DoubleClick(button.get(), qzPoint(9, 9));
        EXPECT_EQ(TakeClicks(), (std::vector{2, 2}));
        Send(panel, WM_COMMAND, MAKEWPARAM(2, 1));
        Send(panel, WM_COMMAND, MAKEWPARAM(2, BN_SETFOCUS), button->GetHWND());
        EXPECT_EQ(TakeClicks(), std::vector{2});
    }
}

TEST_F(PushButton, ItsHandlerMayDestroyItOrItsParent) {
    for (const bool parentToo : {false, true}) {
        qzButton* button = AddButton("Go");
        const qz::WindowWatch victim(parentToo ? static_cast<qzWindow*>(panel) : button);
        const OnEvent<> destroy(button, qzEVT_COMMAND_BUTTON_CLICKED,
                                [&](qzEvent&) { victim->Destroy(); });
        DoubleClick(button, qzPoint(9, 9));
        EXPECT_FALSE(victim);
        EXPECT_TRUE(TakeClicks().empty());
    }
}

TEST_F(PushButton, EnterPressesTheDefaultButtonWhileItIsEnabled) {
    qzButton* button = AddButton("OK", qzID_OK);
    button->SetDefault();
    AddWindow()->SetFocus();
    PressKey(VK_RETURN);
    button->Disable();
    PressKey(VK_RETURN);
    button->Destroy();
    PressKey(VK_RETURN);
    EXPECT_EQ(TakeClicks(), std::vector<int>{qzID_OK});
}

TEST_F(PushButton, TheFocusedButtonBorrowsTheDefaultLook) {
    qzWindow* elsewhere = AddWindow();
    qzButton* first = AddButton("First");
    qzButton* second = AddButton("Second");
    elsewhere->SetFocus();
    second->SetDefault();
    first->SetDefault();
    EXPECT_TRUE(LooksDefault(first) && !LooksDefault(second));
    second->SetFocus();
    EXPECT_TRUE(!LooksDefault(first) && LooksDefault(second));
    elsewhere->SetFocus();
    EXPECT_TRUE(LooksDefault(first) && !LooksDefault(second));
}

TEST_F(PushButton, IsAtLeastOfStandardSizeUnlessItIsToFitExactly) {
    EXPECT_EQ(AddButton("OK")->GetSize(), qzButton::GetDefaultSize());

    const qzButton* exact = AddButton("OK", qzID_ANY, qzBUTTON_EXACT_FIT);
    qzSize text, character;
    exact->GetTextExtent("OK", &text.width, &text.height);
    qzGetCharSize(exact->GetHWND(), &character.width, &character.height, &exact->GetFont());
    EXPECT_EQ(exact->GetSize(),
              qzSize(text.width + 3 * character.width, (11 * character.height + 88) / 10));
}

TEST_F(PushButton, IsLargeEnoughForEachLineOfItsLabel) {
    const qzButton* exact = AddButton("Wide line one\nTwo", qzID_ANY, qzBUTTON_EXACT_FIT);
    qzSize line, character;
    exact->GetTextExtent("Wide line one", &line.width, &line.height);
    qzGetCharSize(exact->GetHWND(), &character.width, &character.height, &exact->GetFont());
    EXPECT_EQ(exact->GetSize(), qzSize(line.width + 3 * character.width,
                                       (11 * character.height + 88) / 10 + character.height));

    const qzButton* standard = AddButton("A\nB");
    EXPECT_EQ(standard->GetSize().height, exact->GetSize().height);
    const qzRect ink = WindowPixels(exact).BoundsOf(RGB(0, 0, 0));
    EXPECT_GT(ink.height, character.height);
    EXPECT_LT(ink.GetBottom(), exact->GetSize().height - 3) << "the last line is not cut off";
}

TEST_F(PushButton, HasItsAlignmentButNeverABorder) {
    const qzButton* button = AddButton(
        "Two\nlines", qzID_ANY, qzBUTTON_ALIGN_LEFT | qzBUTTON_ALIGN_BOTTOM | qzSUNKEN_BORDER);
    EXPECT_EQ(NativeStyle(button), DWORD{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS |
                                         BS_LEFT | BS_BOTTOM | BS_MULTILINE});
    EXPECT_EQ(NativeExStyle(button), 0u);
}

// A label of two lines, whether given at creation or later, and whether Windows draws it or the
// button does, in its own colours.
TEST_F(PushButton, ShowsALabelOfSeveralLinesOnThem) {
    constexpr COLORREF kInk = RGB(200, 0, 0);
    for (const bool coloured : {false, true})
        for (const bool relabelled : {false, true}) {
            SCOPED_TRACE(testing::Message() << coloured << relabelled);
            const std::unique_ptr<qzButton> button(new qzButton(
                panel, qzID_ANY, relabelled ? "Two" : "One\nTwo", qzPoint(10, 10), {100, 60}));
            if (coloured)
                button->SetForegroundColour(qzColour(200, 0, 0));
            if (relabelled)
                button->SetLabel("One\nTwo");

            const qzRect text = WindowPixels(button.get()).BoundsOf(coloured ? kInk : RGB(0, 0, 0));
            EXPECT_GT(text.height, button->GetCharHeight());
            EXPECT_NEAR(text.y, 60 - text.GetBottom() - 1, 3) << "centred";
        }
}

// As a button of a dialog template may be made, to break a long label at its width: a new label
// without line feeds is broken as well.
TEST_F(PushButton, KeepsBreakingTheLinesOfALabelWhereItsStyleSaysSo) {
    qzButton* button = AddButton("Short", qzID_ANY, qzBUTTON_EXACT_FIT);
    ::SetWindowLongA(button->GetHWND(), GWL_STYLE, NativeStyle(button) | BS_MULTILINE);
    button->SetSize(60, 60);
    button->SetLabel("Wide words wrap");
    EXPECT_GT(WindowPixels(button).BoundsOf(RGB(0, 0, 0)).height, button->GetCharHeight());
}

TEST_F(PushButton, DrawsItselfOnceItHasColoursOfItsOwn) {
    AddButton("Same id", 5);
    qzButton* button = AddButton("Coloured", 5);
    EXPECT_FALSE(button->SetBackgroundColour(button->GetBackgroundColour()));
    EXPECT_EQ(NativeStyle(button) & BS_TYPEMASK, DWORD{BS_PUSHBUTTON});

    button->SetBackgroundColour(qzColour(0, 200, 0));
    const WindowPixels raised(button);
    const qzSize size = raised.Size();
    EXPECT_EQ(raised.BoundsOf(RGB(0, 200, 0)), qzRect(2, 2, size.width - 4, size.height - 4));
    EXPECT_EQ(raised.At(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(raised.At(size.width - 1, size.height - 1), ::GetSysColor(COLOR_3DDKSHADOW));

    Send(button, BM_SETSTATE, TRUE);
    const WindowPixels pushed(button);
    EXPECT_EQ(pushed.At(0, 0), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pushed.At(1, 1), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_TRUE(EqualsFullRepaint(panel));
}

// An owner-drawn button works its default look out while it paints, so it must be repainted
// whenever the look moves to it or away from it. Dialogs keep their default item as panels do.
TEST_F(PushButton, ADrawnButtonShowsAtOnceWhetherItIsTheDefault) {
    qzDialog dialog(frame, qzID_ANY, "Form", qzPoint(20, 20), qzSize(300, 200));
    dialog.Show();
    for (qzWindow* parent : {static_cast<qzWindow*>(panel), static_cast<qzWindow*>(&dialog)}) {
        SCOPED_TRACE(parent->GetClassInfo()->GetClassName());
        qzWindow* elsewhere = new qzWindow(parent, qzID_ANY, qzPoint(10, 120), qzSize(50, 20));
        qzButton* drawn = new qzButton(parent, qzID_ANY, "Drawn", qzPoint(10, 10));
        qzButton* other = new qzButton(parent, qzID_ANY, "Other", qzPoint(10, 60));
        drawn->SetBackgroundColour(qzColour(0, 200, 0));
        elsewhere->SetFocus();
        const auto corner = [&] { return WindowPixels(drawn).At(0, 0); };
        ASSERT_EQ(corner(), ::GetSysColor(COLOR_BTNHIGHLIGHT));

        const std::pair<std::function<void()>, bool> steps[] = {
            {[&] { drawn->SetDefault(); }, true},   {[&] { other->SetFocus(); }, false},
            {[&] { elsewhere->SetFocus(); }, true}, {[&] { other->SetDefault(); }, false},
            {[&] { drawn->SetFocus(); }, true},
        };
        for (const auto& [step, looksDefault] : steps) {
            step();
            EXPECT_EQ(corner(),
                      ::GetSysColor(looksDefault ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT));
            EXPECT_TRUE(EqualsFullRepaint(parent));
        }
    }
}

TEST_F(PushButton, ColoursGivenBeforeCreationAreDrawn) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        auto* button = new qzButton;
        if (background)
            button->SetBackgroundColour(qzColour(0, 200, 0));
        else
            button->SetForegroundColour(qzColour(0, 200, 0));
        button->Create(panel, qzID_ANY, "WWW", qzPoint(150, 300));
        EXPECT_EQ(NativeStyle(button) & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
        EXPECT_GT(WindowPixels(button).Count(RGB(0, 200, 0)), 20);
        delete button;
    }
}

TEST_F(PushButton, DeletingTheFocusedButtonGivesTheDefaultItsLookBack) {
    qzButton* real = AddButton("Real");
    qzButton* focused = AddButton("Focused");
    AddWindow()->SetFocus();
    real->SetDefault();
    focused->SetFocus();
    ASSERT_FALSE(LooksDefault(real));
    delete focused;
    EXPECT_TRUE(LooksDefault(real));
    EXPECT_EQ(panel->GetDefaultItem(), real);
}

TEST_F(PushButton, EnterFromACheckBoxOrRadioButtonPressesTheDefault) {
    AddButton("Default", 7)->SetDefault();
    int menuCommands = 0;
    const OnEvent<> menu{frame, qzEVT_COMMAND_MENU_SELECTED, [&](qzEvent&) { ++menuCommands; }};
    const std::unique_ptr<qzWindow> focusHolders[] = {
        std::make_unique<qzCheckBox>(panel, qzID_ANY, "Check", qzPoint(10, 200)),
        std::make_unique<qzRadioButton>(panel, qzID_ANY, "Radio", qzPoint(10, 230)),
    };
    for (const auto& holder : focusHolders) {
        SCOPED_TRACE(holder->GetClassInfo()->GetClassName());
        holder->SetFocus();
        PressKey(VK_RETURN);
        EXPECT_EQ(TakeClicks(), std::vector{7});
    }
    EXPECT_EQ(menuCommands, 0);
}

// Enter closes an open list on its highlighted item; the default button must stay up.
TEST_F(PushButton, EnterInAnOpenListChoosesFromItAndPressesNothing) {
    AddButton("Default", 7)->SetDefault();
    const qzString items[] = {"first", "second"};
    const std::unique_ptr<qzControl> lists[] = {
        std::make_unique<qzComboBox>(panel, qzID_ANY, "", qzPoint(10, 200), qzDefaultSize, 2,
                                     items),
        std::make_unique<qzChoice>(panel, qzID_ANY, qzPoint(10, 240), qzDefaultSize, 2, items),
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list->GetClassInfo()->GetClassName());
        list->SetFocus();
        Send(list.get(), CB_SHOWDROPDOWN, TRUE);
        ASSERT_TRUE(Send(list.get(), CB_GETDROPPEDSTATE));
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        EXPECT_TRUE(TakeClicks().empty());
        EXPECT_FALSE(Send(list.get(), CB_GETDROPPEDSTATE));
        // Closed, the list leaves Enter to the default button.
        PressKey(VK_RETURN);
        EXPECT_EQ(TakeClicks(), std::vector{7});
    }
}
