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
        : qzTextCtrl(parent, qzID_ANY, "", qzPoint(0, 0), parent->GetClientSize(),
                     qzTEXT_MULTILINE | qzTEXT_PROCESS_TAB) {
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
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SELECT_ALL, &TextView::OnSelectAll))

TextDocument& TextView::GetTextDocument() const {
    return *static_cast<TextDocument*>(GetDocument());
}

bool TextView::OnCreate(qzDocument* document, long) {
    auto* parent = static_cast<qzMDIParentFrame*>(qzTheApp->GetTopWindow());
    qzMenu* editMenu = nullptr;
    parent->GetMenuBar()->FindItem(qzID_UNDO, &editMenu);
    document->GetCommandProcessor()->SetEditMenu(editMenu);

    m_control = new EditControl(new qzDocMDIChildFrame(document, this, parent, qzID_ANY, ""));
    m_control->SetFocus();
    return true;
}

bool TextView::OnClose(bool deleteWindow) {
    if (!qzView::OnClose(deleteWindow))
        return false;
    if (deleteWindow)
        GetFrame()->Destroy();
    return true;
}

void TextView::OnTextChanged(qzCommandEvent& event) {
    if (event.GetEventObject() == m_control && !m_isUpdating)
        GetTextDocument().Edit(m_control->GetValue().c_str());
}

void TextView::OnUpdate(qzView*, qzObject*) {
    const std::string& text = GetTextDocument().GetText();
    if (m_control->GetValue() == text.c_str())
        return;

    m_isUpdating = true;
    m_control->SetValue(text.c_str());
    m_isUpdating = false;

    // The control counts a line end as two characters.
    const auto change = text.begin() + GetTextDocument().GetEndOfChange();
    m_control->SetInsertionPoint((change - text.begin()) + std::count(text.begin(), change, '\n'));
}

qzPrintout* TextView::OnCreatePrintout() {
    return new TextPrintout(GetDocument()->GetPrintableName(), GetTextDocument().GetText());
}
