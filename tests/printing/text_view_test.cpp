// A notes program whose view is a multi-line text control, edited with real keys, on a plain and
// on an MDI main frame.
#include <qz/controls/text_ctrl.h>
#include <qz/printing/command_processor.h>
#include <qz/printing/doc_frames.h>
#include <qz/printing/doc_manager.h>
#include <qz/windowing/menu.h>

#include "support/gui.h"
#include "windowing/window_watch.h"

#include <string>

namespace qz::test {
namespace {

/// Where the view goes: into the main frame itself, into an MDI child, or into a frame of its own;
/// and whether that child has a menu bar of its own.
enum class Frames { Sdi, Mdi, MdiChildMenu, ChildFrame };

// The document template creates the view by its class, so OnCreate() cannot be given a frame or a
// layout and reads both from here. The fixture must set them before it creates a document.
qzFrame* mainFrame = nullptr;
Frames layout = Frames::Sdi;

// Makes a new bar for each call, since several frames may need one at a time and each frame is
// given its own.
qzMenuBar* MakeEditMenuBar() {
    auto* edit = new qzMenu;
    edit->Append(qzID_UNDO, "&Undo\tCtrl+Z");
    edit->Append(qzID_REDO, "&Redo\tCtrl+Y");
    auto* bar = new qzMenuBar;
    bar->Append(edit, "&Edit");
    return bar;
}

/// The whole text before and after, which is all that a test needs to undo.
class Retype : public qzCommand {
public:
    Retype(class Notes& notes, std::string before, std::string after)
        : qzCommand(true, "typing"), m_notes(notes), m_before(std::move(before)),
          m_after(std::move(after)) {}

    bool Do() override;
    bool Undo() override;

private:
    // A reference, so a command must not be run once its document is gone.
    Notes& m_notes;
    std::string m_before;
    std::string m_after;
};

class Notes : public qzDocument {
    QZ_CLASS(Notes)

public:
    // Entry point for text that the user changed. With a command processor the change becomes a
    // command, whose Do() stores and shows the text; without one it is stored at once and leaves
    // no history. Text equal to the stored one makes no command, so it adds no empty step to undo.
    void Edit(const std::string& newText) {
        if (!GetCommandProcessor())
            Show(newText);
        else if (newText != text)
            GetCommandProcessor()->Submit(new Retype(*this, text, newText));
    }
    void Show(const std::string& newText) {
        // Has to be set before the views are updated, since they read the text from the document.
        text = newText;
        Modify(true);
        UpdateAllViews();
    }

    std::string text;
};

QZ_DYNAMIC_CLASS(Notes, qzDocument)

bool Retype::Do() {
    m_notes.Show(m_after);
    return true;
}

bool Retype::Undo() {
    m_notes.Show(m_before);
    return true;
}

/// Turns what the user types into commands, and shows the document again after each.
class NotesView : public qzView {
    QZ_CLASS(NotesView)
    QZ_HAS_EVENT_TABLE

public:
    // Chooses the frame by layout, then fills it with the text control. In the Sdi layout the main
    // frame itself serves and already has its menu bar from the fixture.
    bool OnCreate(qzDocument* document, long) override {
        qzFrame* frame = mainFrame;
        if (layout == Frames::Sdi)
            SetFrame(frame);
        else if (layout == Frames::ChildFrame)
            frame = new qzDocChildFrame(document, this, mainFrame, qzID_ANY, "");
        else
            frame = new qzDocMDIChildFrame(document, this,
                                           static_cast<qzMDIParentFrame*>(mainFrame), qzID_ANY, "");
        if (layout == Frames::MdiChildMenu || layout == Frames::ChildFrame)
            frame->SetMenuBar(MakeEditMenuBar());
        control = new qzTextCtrl(frame, qzID_ANY, "", qzPoint(0, 0), frame->GetClientSize(),
                                 qzTEXT_MULTILINE);
        Activate(true);
        return true;
    }
    bool OnClose(bool deleteWindow) override {
        if (!qzView::OnClose(deleteWindow))
            return false;
        // In the Sdi layout the view's frame is the main frame, which must outlive the view. The
        // other layouts made a frame for this view, and it goes with it.
        if (deleteWindow && GetFrame() != mainFrame)
            GetFrame()->Destroy();
        return true;
    }

    void OnDraw(qzDC*) override {}
    void OnUpdate(qzView*, qzObject*) override {
        const std::string& text = static_cast<Notes*>(GetDocument())->text;
        // After typing, the control already holds the new text. Writing it again would move the
        // insertion point to the end and drop the control's own undo step.
        if (control->GetValue() == text.c_str())
            return;
        // SetValue() reports a text change like typing does. Without the flag, showing the result
        // of an undo would submit a new command and upset the history.
        m_isShowing = true;
        control->SetValue(text.c_str());
        control->SetInsertionPointEnd();
        m_isShowing = false;
    }

    qzTextCtrl* control = nullptr;

private:
    void OnTextChanged(qzCommandEvent& event) {
        // Events that arrive while the control is still being constructed fail the first test too,
        // because the member is null until then.
        if (event.GetEventObject() == control && !m_isShowing)
            static_cast<Notes*>(GetDocument())->Edit(control->GetValue().c_str());
    }

    bool m_isShowing = false;
};

QZ_DYNAMIC_CLASS(NotesView, qzView)

QZ_EVENT_TABLE(NotesView, qzView, qzOn(qzEVT_COMMAND_TEXT_UPDATED, &NotesView::OnTextChanged))

class TextView : public GuiTest, public testing::WithParamInterface<Frames> {
protected:
    // The order matters: the template and the layout must be in place before CreateDocument(),
    // which builds the view, and the menu bar before the frame is shown. Focus comes last, since
    // the typed keys go to the focused window.
    TextView() {
        new qzDocTemplate(&manager, "Notes", "*.txt", "", "txt", "notes", "notes",
                          qzClassOf<Notes>(), qzClassOf<NotesView>());
        layout = GetParam();
        if (layout == Frames::Mdi || layout == Frames::MdiChildMenu)
            mainFrame = new qzDocMDIParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        else
            mainFrame = new qzDocParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        frame.Reset(mainFrame);
        mainFrame->SetMenuBar(MakeEditMenuBar());
        ShowAndActivate(mainFrame);

        notes = static_cast<Notes*>(manager.CreateDocument("", qzDOC_NEW));
        view = static_cast<NotesView*>(notes->GetFirstView());
        if (layout == Frames::ChildFrame)
            ShowAndActivate(view->GetFrame());
        else
            view->GetFrame()->Show();
        view->control->SetFocus();
        Settle();
    }

    ~TextView() override {
        // An unmodified document lets the frame close without asking whether to save.
        notes->Modify(false);
        if (frame)
            frame->Close(true);
        Settle();
        mainFrame = nullptr;
    }

    /// As Windows shows the item after idle time, in the menu bar that the user sees.
    bool IsEnabled(int id) const {
        Settle();
        // Only a ChildFrame layout shows its own bar in a separate window. MDI puts the bar of the
        // active child into the main frame, so there the main frame is asked.
        const qzFrame* shown = layout == Frames::ChildFrame ? view->GetFrame() : mainFrame;
        // GetMenuState() returns -1 for an item that does not exist, which has the grayed bit set
        // as well, so a missing item counts as disabled.
        return !(::GetMenuState(::GetMenu(shown->GetHWND()), id, MF_BYCOMMAND) & MF_GRAYED);
    }

    qzDocManager manager;
    WindowWatch frame;
    Notes* notes = nullptr;
    NotesView* view = nullptr;
};

// Indexed by the value of Frames, so the names must keep the order of the enumerators.
constexpr const char* kLayoutNames[] = {"Sdi", "Mdi", "MdiChildMenu", "ChildFrame"};

INSTANTIATE_TEST_SUITE_P(, TextView,
                         testing::Values(Frames::Sdi, Frames::Mdi, Frames::MdiChildMenu,
                                         Frames::ChildFrame),
                         [](const auto& row) { return kLayoutNames[static_cast<int>(row.param)]; });

TEST_P(TextView, UndoAndRedoFollowTheDocumentsHistory) {
    ASSERT_EQ(qzWindow::FindFocus(), view->control);
    TypeText("abc");
    ASSERT_EQ(notes->text, "abc");

    struct Step {
        char key;
        const char* text;
        bool canUndo, canRedo;
    };
    // Each typed letter made one command, so the first undo turns "abc" into "ab". The key 0 in
    // the first row presses nothing and checks the state after typing. The rows stop one redo
    // short of "abc", which is why redo is still possible at the end.
    const Step steps[] = {
        {0, "abc", true, false}, {'Z', "ab", true, true}, {'Z', "a", true, true},
        {'Z', "", false, true},  {'Y', "a", true, true},  {'Y', "ab", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.key)
            PressKey(step.key, {VK_CONTROL});
        EXPECT_EQ(notes->text, step.text);
        EXPECT_EQ(view->control->GetValue(), step.text);
        EXPECT_EQ(IsEnabled(qzID_UNDO), step.canUndo);
        EXPECT_EQ(IsEnabled(qzID_REDO), step.canRedo);
    }
}

TEST_P(TextView, ADocumentWithoutHistoryLeavesUndoToTheControl) {
    // The processor is deleted by hand and then cleared, so that the document keeps no pointer to
    // it and Edit() takes its path without commands.
    delete notes->GetCommandProcessor();
    notes->SetCommandProcessor(nullptr);
    view->control->SetValue("kept");
    view->control->SetInsertionPointEnd();
    EXPECT_FALSE(IsEnabled(qzID_UNDO));

    // Unlike SetValue(), Replace() leaves a step that the control can undo. The document still
    // follows the text, though no command was made.
    view->control->Replace(0, 4, "typed");
    EXPECT_EQ(notes->text, "typed");
    EXPECT_TRUE(IsEnabled(qzID_UNDO));
}

// Outside document/view the frame's items follow the control's own single step.
TEST_F(GuiTest, ATextControlInAPlainFrameKeepsItsOwnUndo) {
    auto* plain = new qzFrame(nullptr, qzID_ANY, "Plain");
    const WindowWatch watch(plain);
    plain->SetMenuBar(MakeEditMenuBar());
    auto* control = new qzTextCtrl(plain, qzID_ANY, "", qzPoint(0, 0), plain->GetClientSize(),
                                   qzTEXT_MULTILINE);
    ShowAndActivate(plain);
    control->SetFocus();
    const auto isEnabled = [plain](int id) {
        Settle();
        return !(::GetMenuState(::GetMenu(plain->GetHWND()), id, MF_BYCOMMAND) & MF_GRAYED);
    };
    EXPECT_FALSE(isEnabled(qzID_UNDO));

    TypeText("abc");
    EXPECT_EQ(control->GetValue(), "abc");
    EXPECT_TRUE(isEnabled(qzID_UNDO));
    // The control's single step works as a toggle, so the same step that can be undone also counts
    // for redo. Writing the text with SetValue() clears it for both.
    EXPECT_TRUE(isEnabled(qzID_REDO));
    control->SetValue("written");
    EXPECT_FALSE(isEnabled(qzID_UNDO));
    EXPECT_FALSE(isEnabled(qzID_REDO));
    plain->Destroy();
    Settle();
}

} // namespace
} // namespace qz::test
