/*
 * Runs wizards through their real buttons and keys and checks the page shown, the events sent to
 * the parent and the layout. Run starts the modal wizard and carries out a test's steps inside it;
 * its result is true for a finished wizard and false for a cancelled one. Other tests call
 * ShowPage directly, without a modal loop, and then the end is reported by an event. ForkPage lets
 * a test change the next page and block the way forward between steps.
 */
#include <qz/controls/button.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/text_ctrl.h>
#include <qz/dialogs/wizard.h>

#include "dialog_support.h"

namespace {

using namespace qz::test;

/// Leads to one of two pages, and may refuse to be left.
class ForkPage : public qzWizardPage {
public:
    using qzWizardPage::qzWizardPage;

    qzWizardPage* GetPrev() const override { return nullptr; }
    qzWizardPage* GetNext() const override { return next; }
    // The wizard asks this before it goes forward, and false keeps it on the page.
    bool TransferDataFromWindow() override { return isComplete; }

    qzWizardPage* next = nullptr;
    bool isComplete = true;
};

class Wizard : public FrameTest {
protected:
    void Press(int id) { PressButton(wizard.GetHWND(), id); }

    // Checks that of all the wizard's pages only the expected one is visible, and that the Back
    // button is enabled just when that page has a previous one.
    void ExpectPage(const qzWizardPage* page, const char* nextLabel) {
        EXPECT_EQ(wizard.GetCurrentPage(), page);
        for (const qzWindow* child : wizard.GetChildren()) {
            if (dynamic_cast<const qzWizardPage*>(child)) {
                EXPECT_EQ(::IsWindowVisible(child->GetHWND()) != 0, child == page);
            }
        }
        EXPECT_EQ(wizard.FindWindow(qzID_FORWARD)->GetLabel(), nextLabel);
        EXPECT_EQ(wizard.FindWindow(qzID_BACKWARD)->IsEnabled(), page->GetPrev() != nullptr);
    }

    // The steps have to end the wizard, or RunWizard would not return.
    bool Run(qzWizardPage* first, const std::function<void()>& steps) {
        const DialogAnswer answer([&](HWND) { steps(); });
        return wizard.RunWizard(first);
    }

    qzWizard wizard{frame};
};

TEST_F(Wizard, EnterPressesNext) {
    auto* only = new qzWizardPageSimple(&wizard);
    EXPECT_TRUE(Run(only, [&] {
        PressKey(VK_RETURN);
        // If Return did not finish the wizard, this cancels it, so the test fails instead of
        // hanging.
        if (wizard.GetCurrentPage())
            Press(qzID_CANCEL);
    }));
}

TEST_F(Wizard, ItsButtonsTakeTheirKeysFromAFieldOnAPage) {
    auto* first = new qzWizardPageSimple(&wizard);
    auto* second = new qzWizardPageSimple(&wizard);
    qzWizardPageSimple::Chain(first, second);
    auto* firstField = new qzTextCtrl(first, qzID_ANY, "", {10, 10}, {100, 24});
    auto* secondField = new qzTextCtrl(second, qzID_ANY, "", {10, 10}, {100, 24});
    EXPECT_FALSE(Run(first, [&] {
        // Nothing sets the focus, so the text arrives only if showing a page puts the focus in its
        // field.
        TypeText("a");
        PressKey('N', {VK_MENU});
        EXPECT_EQ(wizard.GetCurrentPage(), second);
        TypeText("b");
        PressKey('B', {VK_MENU});
        EXPECT_EQ(wizard.GetCurrentPage(), first);
        PressKey('C', {VK_MENU});
    }));
    // The exact texts show that the letters pressed with Alt were not typed into the fields as
    // well.
    EXPECT_EQ(firstField->GetValue(), "a");
    EXPECT_EQ(secondField->GetValue(), "b");
}

TEST_F(Wizard, RunsABranchingChainTwiceWithVetoes) {
    auto* fork = new ForkPage(&wizard);
    auto* shortEnd = new qzWizardPageSimple(&wizard, fork);
    auto* middle = new qzWizardPageSimple(&wizard, fork);
    auto* longEnd = new qzWizardPageSimple(&wizard);
    qzWizardPageSimple::Chain(middle, longEnd);

    bool forbid = false;
    // Read at the time of each event, so the steps can switch the veto on and off while the wizard
    // runs.
    const auto veto = [&](qzWizardEvent& event) { forbid ? event.Veto() : event.Skip(); };
    const OnEvent<qzWizardEvent> changing(frame, qzEVT_WIZARD_PAGE_CHANGING, veto);
    const OnEvent<qzWizardEvent> cancel(frame, qzEVT_WIZARD_CANCEL, veto);
    const EventRecorder finished(frame, {qzEVT_WIZARD_FINISHED});

    fork->next = shortEnd;
    EXPECT_FALSE(Run(fork, [&] {
        // The fork has no previous page, so this press must change nothing.
        Press(qzID_BACKWARD);
        fork->isComplete = false;
        Press(qzID_FORWARD);
        ExpectPage(fork, "&Next >");
        fork->isComplete = true;
        Press(qzID_FORWARD);
        forbid = true;
        Press(qzID_BACKWARD);
        wizard.Close();
        ExpectPage(shortEnd, "&Finish");
        forbid = false;
        Press(qzID_CANCEL);
    }));

    // The veto is already on when the second run starts, and the first page still appears: showing
    // it cannot be forbidden.
    forbid = true;
    fork->next = middle;
    EXPECT_TRUE(Run(fork, [&] {
        ExpectPage(fork, "&Next >");
        forbid = false;
        // Leads from the fork to middle, on to longEnd and back to middle. The two presses after
        // the check go to longEnd again and finish there.
        for (const int button : {qzID_FORWARD, qzID_FORWARD, qzID_BACKWARD})
            Press(button);
        ExpectPage(middle, "&Next >");
        Press(qzID_FORWARD);
        Press(qzID_FORWARD);
    }));
    Press(qzID_FORWARD);
    EXPECT_EQ(wizard.GetCurrentPage(), nullptr);
    // One run was finished, but a modal run tells that by its result and sends no event.
    EXPECT_EQ(finished.Count(), 0u);
    EXPECT_FALSE(wizard.RunWizard(nullptr));
}

TEST_F(Wizard, ItsParentHearsEachEventOnceWhetherEventsAreBlockedOrNot) {
    auto* first = new qzWizardPageSimple(&wizard);
    auto* second = new qzWizardPageSimple(&wizard);
    qzWizardPageSimple::Chain(first, second);
    EventRecorder events(frame, {qzEVT_WIZARD_PAGE_CHANGED, qzEVT_WIZARD_PAGE_CHANGING,
                                 qzEVT_WIZARD_HELP, qzEVT_WIZARD_FINISHED});

    for (const long blocking : {qzEX_BLOCK_EVENTS, 0L}) {
        wizard.SetExtraStyle(qzEX_DIALOG | qzEX_WIZARD_HELP_BUTTON | blocking);
        // No page is left here, so only the changed event follows, without a changing one.
        wizard.ShowPage(second);
        Press(qzID_HELP);
        Press(qzID_BACKWARD);
        // A null page finishes the wizard: the page being left is asked with a changing event, and
        // then the finished event comes.
        wizard.ShowPage(nullptr);

        // Index 2 is the changing event of the Back button, and it names the page being left, not
        // the one to come.
        EXPECT_EQ(events.At<qzWizardEvent>(2).GetPage(), second);
        EXPECT_FALSE(events.At<qzWizardEvent>(2).IsForward());
        EXPECT_EQ(events.Take(), (EventTypes{qzEVT_WIZARD_PAGE_CHANGED, qzEVT_WIZARD_HELP,
                                             qzEVT_WIZARD_PAGE_CHANGING, qzEVT_WIZARD_PAGE_CHANGED,
                                             qzEVT_WIZARD_PAGE_CHANGING, qzEVT_WIZARD_FINISHED}));
    }
}

TEST_F(Wizard, ThePageAreaHoldsThePagesAndTheButtons) {
    // Three buttons and their gap may need more than 270. With buttons 75 wide they take 235, so
    // 270 stays; with 100 it would be 310.
    const int width = std::max(270, 3 * qzButton::GetDefaultSize().width + 10);
    EXPECT_EQ(wizard.GetPageSize(), qzSize(width, 290));
    const qzRect cancel = NativeRect(wizard.FindWindow(qzID_CANCEL));
    EXPECT_EQ(wizard.GetClientSize(), qzSize(width + 20, 340 + cancel.height));
    EXPECT_EQ(cancel.x + cancel.width, width + 10);
    EXPECT_EQ(wizard.FindWindow(qzID_HELP), nullptr);

    qzWizard large(frame);
    large.SetExtraStyle(large.GetExtraStyle() | qzEX_WIZARD_HELP_BUTTON);
    auto* page = new qzWizardPageSimple(&large);
    // The page follows itself, so FitToPage has to stop although the chain has no end.
    page->SetNext(page);
    new qzWindow(page, qzID_ANY, {0, 0}, {50, 400});
    large.FitToPage(page);
    EXPECT_GE(large.GetPageSize().height, 400);
    EXPECT_EQ(NativeRect(large.FindWindow(qzID_HELP)).x, 10);
}

TEST_F(Wizard, APageWithoutABitmapHasTheWizards) {
    const qzBitmap standard(100, 300), special(100, 200);
    qzWizard pictured(frame, qzID_ANY, "", standard);
    auto* plain = new qzWizardPageSimple(&pictured);
    auto* own = new qzWizardPageSimple(&pictured, nullptr, nullptr, special);
    for (qzWizardPage* page : {own, plain, own}) {
        pictured.ShowPage(page);
        EXPECT_EQ(FindChild<qzStaticBitmap>(&pictured)->GetBitmap().GetHeight(),
                  page == own ? 200 : 300);
        // The page starts after a margin of 10, the bitmap's 100 and a gap of 15. It keeps the
        // place and the height of 300 beside the lower bitmap too, so pages do not jump.
        EXPECT_EQ(NativeRect(page), qzRect(125, 10, 270, 300));
    }
}

} // namespace
