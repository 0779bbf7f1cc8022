/*
 * Opens top-level windows from a panel of buttons and reports how the modal ones were answered.
 * The constructor builds rows of a button and its explanation, and connects each button to the
 * handler for its kind of window. The message box and the dialog block until they are closed and
 * then write the outcome to m_answer, while the mini frame stays open after its handler has
 * returned.
 */
#include "page.h"

#include <qz/windowing/mini_frame.h>

namespace {

using namespace showcase;

class Launcher : public qzPanel {
public:
    explicit Launcher(qzWindow* parent) : qzPanel(parent) {
        auto* rows = new qzFlexGridSizer(2, kMargin, kMargin);
        AddRow(rows, "&Message box...", "The system's own, with standard buttons and an icon.",
               &Launcher::OnMessageBox);
        AddRow(rows, "Modal &dialog...", "Its text and its buttons come from the standard sizers.",
               &Launcher::OnDialog);
        AddRow(rows, "Mi&ni frame", "A tool window that floats above this frame.",
               &Launcher::OnMiniFrame);
        AddRow(rows, "Full &screen", "Takes away the caption, the border and the menus, and back.",
               &Launcher::OnFullScreen);

        m_answer = MakeHeading(this, "Nothing has been answered yet.");
        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(rows);
        column->Add(new qzStaticLine(this), 0, qzSF_EXPAND | qzSF_TOP_BORDER | qzSF_BOTTOM_BORDER,
                    kMargin);
        // The label is replaced later by answers of other lengths, hence the flag about its
        // minimum size.
        column->Add(m_answer, 0, qzSF_ADJUST_MINSIZE);
        SetContents(this, column);
    }

private:
    // Adds exactly two cells, in step with the two columns of the grid; a third would push all
    // later rows out of line.
    void AddRow(qzSizer* rows, const char* label, const char* text, qzEventFunction handler) {
        auto* button = new qzButton(this, qzID_ANY, label);
        Connect(button->GetId(), qzEVT_COMMAND_BUTTON_CLICKED, handler);
        rows->Add(button, 0, qzSF_EXPAND);
        rows->Add(new qzStaticText(this, qzID_ANY, text), 0, qzSF_CENTRE_Y);
    }

    // The cast is unchecked, so the page must sit inside a top-level window that is a qzFrame.
    qzFrame* GetFrame() { return static_cast<qzFrame*>(qzGetTopLevelParent(this)); }

    void OnMessageBox(qzCommandEvent&) {
        const int answer =
            qzMessageBox("Do you like it so far?", "A question", qzYES_NO | qzICON_QUESTION, this);
        m_answer->SetLabel(answer == qzYES ? "You answered Yes." : "You answered No.");
    }

    void OnDialog(qzCommandEvent&) {
        // The dialog can live on the stack because ShowModal returns only after it has been
        // closed.
        qzDialog dialog(GetFrame(), qzID_ANY, "A modal dialog");
        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(dialog.CreateTextSizer("Enter presses OK.\n\nEscape and the close box cancel."),
                    0, qzSF_ALL_BORDERS, kMargin);
        column->Add(dialog.CreateButtonSizer(qzOK | qzCANCEL), 0, qzSF_CENTRE | qzSF_ALL_BORDERS,
                    kGap);
        // Comes after both parts have been added, since the fit is computed from them, and before
        // centring, which depends on the final size.
        dialog.SetSizerAndFit(column);
        dialog.Centre();
        // Any result other than qzID_OK counts as cancelled, whichever way the dialog was closed.
        m_answer->SetLabel(dialog.ShowModal() == qzID_OK ? "You pressed OK." : "You cancelled.");
    }

    void OnMiniFrame(qzCommandEvent&) {
        // Created with new because the frame has to outlive this handler. Each press opens another
        // one. The main frame is passed as parent so that there is something to float on.
        auto* tools =
            new qzMiniFrame(GetFrame(), qzID_ANY, "Tools", qzDefaultPosition, qzSize(180, 120),
                            qzDEFAULT_MINI_FRAME_STYLE | qzFRAME_FLOAT_ON_PARENT);
        new qzPanel(tools);
        tools->Centre();
        // Has the panel laid out to the frame's size before the frame is first shown.
        tools->SendSizeEvent();
        tools->Show();
    }

    // Asks the frame for its present state instead of keeping a flag here, so the two cannot
    // disagree.
    void OnFullScreen(qzCommandEvent&) { GetFrame()->ShowFullScreen(!GetFrame()->IsFullScreen()); }

    qzStaticText* m_answer;
};

qzWindow* Build(qzWindow* parent) {
    return new Launcher(parent);
}

const Page kPage("Frames and dialogs", "The windows that stand on the desktop by themselves.",
                 Build);

} // namespace
