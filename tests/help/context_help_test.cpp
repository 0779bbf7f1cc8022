// The "What's this?" mode and the providers of help texts.
#include <qz/dialogs/tip_window.h>
#include <qz/graphics/cursor.h>
#include <qz/help/context_help.h>
#include <qz/help/help_providers.h>
#include <qz/help/html_help_controller.h>
#include <qz/controls/static_text.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/panel.h>

#include "support/gui.h"

namespace {

using namespace qz::test;

constexpr int kPanelId = 100;
constexpr int kButtonId = 101;

// Records the help events that reach it, including those that are sent again for a parent.
class Target : public qzButton {
public:
    explicit Target(qzWindow* parent) : qzButton(parent, kButtonId, "Target", {10, 60}) {
        Connect(qzID_ANY, qzEVT_HELP, &Target::OnHelpEvent);
    }

    std::vector<int> ids;
    qzPoint position;

private:
    void OnHelpEvent(qzHelpEvent& event) {
        ids.push_back(event.GetId());
        position = event.GetPosition();
        // Skipping means that there is no help for this id, so the search goes on with the
        // parent's id. It ends at the panel's.
        event.Skip(event.GetId() != kPanelId);
    }
};

class ContextHelp : public FrameTest {
protected:
    ContextHelp() {
        panel->SetSize(frame->GetClientSize());
        panel->SetCursor(cross);
        Settle();
    }
    // Set returns the provider that was installed before, so a test can install one and leave it
    // to be deleted here.
    ~ContextHelp() override { delete qzHelpProvider::Set(nullptr); }

    // Starting the mode returns only when the mode is over, so whatever happens during it has to
    // be arranged beforehand. The panel holding the mouse capture is the sign that the mode runs.
    When DuringMode(std::function<void()> action) {
        return When([this] { return qzWindow::GetCapture() == panel; }, std::move(action));
    }

    // The mode borrows the capture, the event handler and the cursor of the window, and has to
    // give back all three however it ends.
    void ExpectRestored() {
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(panel->GetEventHandler(), panel);
        EXPECT_EQ(panel->GetCursor().GetHCURSOR(), cross.GetHCURSOR());
    }

    /// The first lines of the tips that are open over a window.
    static std::string Tips(const qzWindow* window) {
        // Lets tips that are closing disappear first. The result is empty if no tip is open.
        Settle();
        std::string text;
        for (const qzWindow* child : window->GetChildren()) {
            if (const auto* tip = dynamic_cast<const qzTipWindow*>(child))
                text += tip->GetLines()[0];
        }
        return text;
    }

    // Members are set up in this order, before the constructor's body runs: the panel has to exist
    // before its two children.
    const qzCursor cross{qzCURSOR_CROSS};
    qzPanel* const panel = new qzPanel(frame, kPanelId);
    qzContextHelpButton* const button = new qzContextHelpButton(panel);
    Target* const target = new Target(panel);
};

TEST_F(ContextHelp, ClickReachesTheWindowUnderThePointer) {
    const When click = DuringMode([&] {
        EXPECT_EQ(panel->GetCursor().GetHCURSOR(), ::LoadCursor(nullptr, IDC_HELP));
        // The mode's handler must let painting through to the window, or the panel would stay
        // blank while the mode runs.
        qzPaintEvent paint;
        panel->GetEventHandler()->ProcessEvent(paint);
        EXPECT_TRUE(paint.GetSkipped());
        QueueClick(target, {5, 6});
    });
    Click(button);
    // The target is asked with its own id, skips, and is asked again with the panel's id.
    EXPECT_EQ(target->ids, (std::vector<int>{kButtonId, kPanelId}));
    EXPECT_EQ(target->position, target->ClientToScreen(qzPoint(5, 6)));
    ExpectRestored();
}

TEST_F(ContextHelp, KeyLostCaptureOrACallEndsTheModeWithoutHelp) {
    // With false the mode does not start in the constructor, so one object can be started several
    // times.
    qzContextHelp help(nullptr, false);
    target->SetFocus();
    // The pointer rests on the target, so a mode that ended with help would leave an id there.
    MoveMouse(target, {5, 5});
    for (const std::function<void()>& end : std::vector<std::function<void()>>{
             [] { QueueKey('A'); }, [] { ::ReleaseCapture(); }, [&] { help.EndContextHelp(); }}) {
        const When ending = DuringMode(end);
        EXPECT_TRUE(help.BeginContextHelp(panel));
        EXPECT_TRUE(target->ids.empty());
        ExpectRestored();
    }
}

// The library's keyboard hook gives these two to the active window before the mode could see them.
TEST_F(ContextHelp, EscapeAndEnterEndTheModeOnAFrameAndOnADialog) {
    qzContextHelp help(nullptr, false);
    auto* dialog = new qzDialog(frame, qzID_ANY, "Dialog");
    auto* inDialog = new qzPanel(dialog, qzID_ANY);
    for (qzWindow* window : {static_cast<qzWindow*>(panel), static_cast<qzWindow*>(frame),
                             static_cast<qzWindow*>(dialog), static_cast<qzWindow*>(inDialog)}) {
        ShowAndActivate(qzGetTopLevelParent(window));
        for (const int key : {VK_ESCAPE, VK_RETURN}) {
            SCOPED_TRACE(key);
            const When ending([window] { return qzWindow::GetCapture() == window; },
                              [key] { QueueKey(key); });
            EXPECT_TRUE(help.BeginContextHelp(window));
            EXPECT_EQ(::GetCapture(), nullptr);
            EXPECT_EQ(window->GetEventHandler(), window);
            // The key may end only the mode and must not close the dialog as well. The dialog is
            // not shown before its own turn, which is why the panel and the frame are excepted.
            EXPECT_TRUE(dialog->IsShown() || window == panel || window == frame);
        }
    }
    dialog->Destroy();
}

// Windows does not say that the pointer is over a label or a disabled control; each has help.
TEST_F(ContextHelp, ALabelOrADisabledControlGivesItsOwnHelp) {
    std::vector<int> ids;
    auto* label = new qzStaticText(panel, kButtonId + 1, "Label", {10, 100});
    auto* disabled = new qzButton(panel, kButtonId + 2, "Off", {10, 130});
    disabled->Disable();
    Settle();
    for (qzWindow* window : {static_cast<qzWindow*>(label), static_cast<qzWindow*>(disabled)}) {
        // Listens to one window at a time, so the ids come in the order of the clicks.
        const OnEvent<qzHelpEvent> heard(
            window, qzEVT_HELP, [&ids](qzHelpEvent& event) { ids.push_back(event.GetId()); });
        const When click = DuringMode([window] { QueueClick(window, {3, 3}); });
        Click(button);
    }
    EXPECT_EQ(ids, (std::vector<int>{kButtonId + 1, kButtonId + 2}));
}

TEST_F(ContextHelp, ModeEndsWithItsWindow) {
    const When destroy = DuringMode([&] { panel->Destroy(); });
    // Here the constructor runs the mode. It has to return properly although the panel is
    // destroyed in the meantime.
    EXPECT_FALSE(qzContextHelp(panel).IsInHelp());
}

TEST_F(ContextHelp, ModeEndsWhenAHandlerDeletesIt) {
    auto* help = new qzContextHelp(nullptr, false);
    const When deletion = DuringMode([&] { delete help; });
    // The object is gone when this call returns, so nothing after the mode's loop may touch its
    // members.
    EXPECT_TRUE(help->BeginContextHelp(panel));
    ExpectRestored();
}

TEST_F(ContextHelp, SimpleProviderKeepsTextsAndShowsOneTip) {
    auto* provider = new qzSimpleHelpProvider;
    qzHelpProvider::Set(provider);
    target->SetHelpTextForId("shared");
    panel->SetHelpText("own");
    EXPECT_TRUE(provider->ShowHelp(target));
    EXPECT_EQ(Tips(target), "shared");
    EXPECT_TRUE(provider->ShowHelp(panel));
    // Both windows are searched, so this also shows that the first tip closed when the second one
    // opened.
    EXPECT_EQ(Tips(target) + Tips(panel), "own");
    // An empty text leaves the target without help, even without the text kept for its id. The
    // request still closes the panel's tip.
    target->SetHelpText("");
    EXPECT_FALSE(provider->ShowHelp(target));
    EXPECT_EQ(Tips(panel), "");

    std::optional<qzWindow> atOneAddress(std::in_place, panel, qzID_ANY);
    atOneAddress->SetHelpText("dead");
    // Destroys the first window and builds another in the same storage. A text that is kept by the
    // window's address has to go with the window, or the new one would inherit it.
    atOneAddress.emplace(panel, qzID_ANY);
    EXPECT_EQ(atOneAddress->GetHelpText(), "");
}

TEST_F(ContextHelp, ControllerProviderChoosesThePopup) {
    struct Controller : qzHtmlHelpController {
        // Records the id and refuses, so the provider has to pass the refusal on.
        bool DisplayContextPopup(int id) override {
            contextId = id;
            return false;
        }
        bool DisplayTextPopup(const qzString& text, const qzPoint& pos) override {
            // Accepts a single text, so that the test can compare the controller's popup with the
            // provider's own.
            return text == "popup" && qzHtmlHelpController::DisplayTextPopup(text, pos);
        }
        int contextId = 0;
    } controller;
    // Used directly and not installed with Set, so the fixture's destructor does not delete it.
    qzHelpControllerHelpProvider provider(&controller);

    provider.AddHelp(panel, qzContextId(-5));
    EXPECT_FALSE(provider.ShowHelp(panel));
    EXPECT_EQ(controller.contextId, -5);
    provider.AddHelp(panel, "popup");
    EXPECT_TRUE(provider.ShowHelp(panel));
    // The controller's popup belongs to the frame. When the controller refuses a text, the
    // provider opens a tip over the panel itself and still reports success.
    EXPECT_EQ(Tips(frame) + '|' + Tips(panel), "popup|");
    EXPECT_FALSE(qzHtmlHelpController().DisplayTextPopup("", {}));
    provider.AddHelp(panel, "refused");
    EXPECT_TRUE(provider.ShowHelp(panel));
    EXPECT_EQ(Tips(frame) + '|' + Tips(panel), "|refused");
}

using ContextHelpWithoutWindows = GuiTest;

TEST_F(ContextHelpWithoutWindows, ModeDoesNotStartButATipAppears) {
    // With no window at all there is nothing to capture the mouse, so the call returns false at
    // once.
    EXPECT_FALSE(qzContextHelp(nullptr, false).BeginContextHelp());
    qzHtmlHelpController controller;
    EXPECT_TRUE(controller.DisplayTextPopup("alone", {}));
    controller.DisplayTextPopup("", {});
    Settle();
}

} // namespace
