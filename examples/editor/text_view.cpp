/*
 * Ties an edit control to a TextDocument and searches in it. What the user types goes from the
 * control through OnTextChanged to the document's Edit, and the document's call to the views comes
 * back to OnUpdate, which then finds nothing to do. Undo and redo change the document first, and
 * OnUpdate carries the text to the control. Offsets in the document count a line end as one
 * character and those in the control as two, so they are converted wherever they pass from one to
 * the other.
 */
#include "text_view.h"

#include "text_document.h"
#include "text_printout.h"

#include <qz/printing/command_processor.h>
#include <qz/printing/doc_frames.h>

#include <algorithm>

namespace {

class EditControl : public qzTextCtrl {
public:
    explicit EditControl(qzWindow* parent)
        // The find dialog takes the focus, and without qzTEXT_KEEP_SELECTION the text that it
        // finds and selects would not be seen until the user came back to the text.
        : qzTextCtrl(parent, qzID_ANY, "", qzPoint(0, 0), parent->GetClientSize(),
                     qzTEXT_MULTILINE | qzTEXT_PROCESS_TAB | qzTEXT_KEEP_SELECTION) {
        SetFont(qzFont(10, qzMODERN, qzNORMAL, qzNORMAL));
    }

    /// Coming back to the window must not select the whole text.
    void SetFocusFromKbd() override { SetFocus(); }
};

} // namespace

QZ_DYNAMIC_CLASS(TextView, qzView)

QZ_EVENT_TABLE(TextView, qzView, qzOn(qzEVT_COMMAND_TEXT_UPDATED, &TextView::OnTextChanged),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CUT, &TextView::OnCut),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_COPY, &TextView::OnCopy),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_PASTE, &TextView::OnPaste),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SELECT_ALL, &TextView::OnSelectAll),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, ID_FIND, &TextView::OnFind),
               qzOn(qzEVT_COMMAND_FIND, &TextView::OnFindNext),
               qzOn(qzEVT_COMMAND_FIND_NEXT, &TextView::OnFindNext))

TextDocument& TextView::GetTextDocument() const {
    // The cast is unchecked. It holds because the template in editor.cpp pairs this view with
    // TextDocument.
    return *static_cast<TextDocument*>(GetDocument());
}

bool TextView::OnCreate(qzDocument* document, long) {
    // The top window must already be the MDI parent frame, with its menu bar; OnInit in editor.cpp
    // sets both before it creates a document.
    auto* parent = static_cast<qzMDIParentFrame*>(qzTheApp->GetTopWindow());
    qzMenu* editMenu = nullptr;
    // The item is looked up only for the menu that contains it, which the command processor needs
    // for its Undo and Redo items.
    parent->GetMenuBar()->FindItem(qzID_UNDO, &editMenu);
    document->GetCommandProcessor()->SetEditMenu(editMenu);

    // The child frame is the control's parent and destroys it, so m_control is never deleted here.
    m_control = new EditControl(new qzDocMDIChildFrame(document, this, parent, qzID_ANY, ""));
    m_control->SetFocus();
    return true;
}

void TextView::OnFind(qzCommandEvent&) {
    // The dialog is made on first use and then kept. It works on m_findData, which is declared
    // before it and so outlives it.
    if (!m_findDialog)
        m_findDialog = std::make_unique<qzFindReplaceDialog>(GetFrame(), &m_findData, "Find");
    m_findDialog->Show();
}

void TextView::OnFindNext(qzFindDialogEvent& event) {
    long from = 0;
    long to = 0;
    m_control->GetSelection(&from, &to);
    const bool matchCase = event.GetFlags() & qzFR_MATCHCASE;
    // The search starts at the end of the selection, so repeating it moves past the place just
    // found. It does not wrap round to the top.
    const qzString rest = m_control->GetRange(to, -1);
    // Without regard to case, both texts are compared in lower case. The temporary strings last
    // until std::string has copied them.
    const std::string below = matchCase ? rest.c_str() : rest.Lower().c_str();
    const std::string wanted =
        matchCase ? event.GetFindString().c_str() : event.GetFindString().Lower().c_str();
    // std::string finds an empty string at once, at 0, so an empty request is made to count as not
    // found.
    const size_t found = wanted.empty() ? std::string::npos : below.find(wanted);
    if (found == std::string::npos) {
        qzMessageBox("\"" + event.GetFindString() + "\" is not found below.", "Find", qzOK,
                     m_findDialog.get());
        return;
    }
    // The control counts a line end as two characters.
    const auto lineEnds = [](auto first, auto last) { return std::count(first, last, '\n'); };
    // If the selection ends at 10 and "ab\ncd" follows, "cd" is found at 3 with one line end
    // before it, which gives 10 + 3 + 1 = 14.
    const long start =
        to + static_cast<long>(found + lineEnds(below.begin(), below.begin() + found));
    m_control->SetSelection(
        start, start + static_cast<long>(wanted.size() + lineEnds(wanted.begin(), wanted.end())));
}

bool TextView::OnClose(bool deleteWindow) {
    // The base class may refuse to close, and then the dialog and the frame must stay as they are.
    if (!qzView::OnClose(deleteWindow))
        return false;
    // The dialog is a child of the frame, so it has to go before the frame does.
    m_findDialog.reset();
    if (deleteWindow)
        GetFrame()->Destroy();
    return true;
}

void TextView::OnTextChanged(qzCommandEvent& event) {
    // The flag keeps text that OnUpdate is putting into the control from going back to the
    // document as the user's edit.
    if (event.GetEventObject() == m_control && !m_isUpdating)
        GetTextDocument().Edit(m_control->GetValue().c_str());
}

void TextView::OnUpdate(qzView*, qzObject*) {
    const std::string& text = GetTextDocument().GetText();
    // After typing, the control already holds the text. Setting it again would disturb the caret
    // and the selection.
    if (m_control->GetValue() == text.c_str())
        return;

    m_isUpdating = true;
    m_control->SetValue(text.c_str());
    m_isUpdating = false;

    // The control counts a line end as two characters.
    const auto change = text.begin() + GetTextDocument().GetEndOfChange();
    // With "a\nbc" and a change that ends at 3, one line end comes before it and the caret goes to
    // 4.
    m_control->SetInsertionPoint((change - text.begin()) + std::count(text.begin(), change, '\n'));
}

qzPrintout* TextView::OnCreatePrintout() {
    // The printout breaks the text into lines of its own at once, so later edits do not reach it.
    return new TextPrintout(GetDocument()->GetPrintableName(), GetTextDocument().GetText());
}
