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

qzFrame* mainFrame = nullptr;

/// The whole text before and after, which is all that a test needs to undo.
class Retype : public qzCommand {
public:
    Retype(class Notes& notes, std::string before, std::string after)
        : qzCommand(true, "typing"), m_notes(notes), m_before(std::move(before)),
          m_after(std::move(after)) {}

    bool Do() override;
    bool Undo() override;

private:
    Notes& m_notes;
    std::string m_before;
    std::string m_after;
};

class Notes : public qzDocument {
    QZ_CLASS(Notes)

public:
    void Edit(const std::string& newText) {
        if (!GetCommandProcessor())
            Show(newText);
        else if (newText != text)
            GetCommandProcessor()->Submit(new Retype(*this, text, newText));
    }
    void Show(const std::string& newText) {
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
    bool OnCreate(qzDocument* document, long) override {
        qzFrame* frame = mainFrame;
        if (auto* parent = qzDynamicCast<qzMDIParentFrame>(mainFrame)) {
            frame = new qzDocMDIChildFrame(document, this, parent, qzID_ANY, "");
            frame->Show();
        } else {
            SetFrame(frame);
        }
        control = new qzTextCtrl(frame, qzID_ANY, "", qzPoint(0, 0), frame->GetClientSize(),
                                 qzTEXT_MULTILINE);
        control->SetFocus();
        Activate(true);
        return true;
    }

    void OnDraw(qzDC*) override {}
    void OnUpdate(qzView*, qzObject*) override {
        const std::string& text = static_cast<Notes*>(GetDocument())->text;
        if (control->GetValue() == text.c_str())
            return;
        m_isShowing = true;
        control->SetValue(text.c_str());
        control->SetInsertionPointEnd();
        m_isShowing = false;
    }

    qzTextCtrl* control = nullptr;

private:
    void OnTextChanged(qzCommandEvent& event) {
        if (event.GetEventObject() == control && !m_isShowing)
            static_cast<Notes*>(GetDocument())->Edit(control->GetValue().c_str());
    }

    bool m_isShowing = false;
};

QZ_DYNAMIC_CLASS(NotesView, qzView)

QZ_EVENT_TABLE(NotesView, qzView, qzOn(qzEVT_COMMAND_TEXT_UPDATED, &NotesView::OnTextChanged))

enum class Frames { Plain, Mdi };

class TextView : public GuiTest, public testing::WithParamInterface<Frames> {
protected:
    TextView() {
        new qzDocTemplate(&manager, "Notes", "*.txt", "", "txt", "notes", "notes",
                          qzClassOf<Notes>(), qzClassOf<NotesView>());
        if (GetParam() == Frames::Mdi)
            mainFrame = new qzDocMDIParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        else
            mainFrame = new qzDocParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        frame.Reset(mainFrame);

        auto* edit = new qzMenu;
        edit->Append(qzID_UNDO, "&Undo\tCtrl+Z");
        edit->Append(qzID_REDO, "&Redo\tCtrl+Y");
        auto* bar = new qzMenuBar;
        bar->Append(edit, "&Edit");
        mainFrame->SetMenuBar(bar);
        ShowAndActivate(mainFrame);

        notes = static_cast<Notes*>(manager.CreateDocument("", qzDOC_NEW));
        view = static_cast<NotesView*>(notes->GetFirstView());
        Settle();
    }

    ~TextView() override {
        notes->Modify(false);
        if (frame)
            frame->Close(true);
        Settle();
        mainFrame = nullptr;
    }

    /// As Windows shows the item after idle time.
    bool IsEnabled(int id) const {
        Settle();
        return !(::GetMenuState(::GetMenu(mainFrame->GetHWND()), id, MF_BYCOMMAND) & MF_GRAYED);
    }

    qzDocManager manager;
    WindowWatch frame;
    Notes* notes = nullptr;
    NotesView* view = nullptr;
};

INSTANTIATE_TEST_SUITE_P(, TextView, testing::Values(Frames::Plain, Frames::Mdi),
                         [](const auto& row) {
                             return row.param == Frames::Mdi ? "Mdi" : "Plain";
                         });

TEST_P(TextView, UndoAndRedoFollowTheDocumentsHistory) {
    ASSERT_EQ(qzWindow::FindFocus(), view->control);
    TypeText("abc");
    ASSERT_EQ(notes->text, "abc");

    struct Step {
        char key;
        const char* text;
        bool canUndo, canRedo;
    };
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
    delete notes->GetCommandProcessor();
    notes->SetCommandProcessor(nullptr);
    view->control->SetValue("kept");
    view->control->SetInsertionPointEnd();
    EXPECT_FALSE(IsEnabled(qzID_UNDO));

    view->control->Replace(0, 4, "typed");
    EXPECT_EQ(notes->text, "typed");
    EXPECT_TRUE(IsEnabled(qzID_UNDO));
}

} // namespace
} // namespace qz::test
