// The commands of an Edit menu, carried out in a combo box's edit field.
#include <qz/controls/combo_box.h>

#include "controls/control_support.h"

QZ_EVENT_TABLE(qzComboBox, qzChoice, qzOn(qzEVT_KEY_DOWN, &qzComboBox::OnKeyDown),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_UNDO, qzID_REDO, &qzComboBox::OnEditCommand),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CUT, qzID_CLEAR, &qzComboBox::OnEditCommand),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SELECT_ALL, &qzComboBox::OnEditCommand),
               qzOn(qzEVT_UPDATE_UI, qzID_UNDO, qzID_REDO, &qzComboBox::OnUpdateEditCommand),
               qzOn(qzEVT_UPDATE_UI, qzID_CUT, qzID_CLEAR, &qzComboBox::OnUpdateEditCommand),
               qzOn(qzEVT_UPDATE_UI, qzID_SELECT_ALL, &qzComboBox::OnUpdateEditCommand))

namespace {

bool HasSelection(HWND edit) {
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return from != to;
}

} // namespace

bool qzComboBox::MSWShouldPreProcessMessage(QZMSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == MSWGetToolTipPart() &&
        qz::IsEditingShortcut(*msg, false))
        return false;
    return qzChoice::MSWShouldPreProcessMessage(msg);
}

void qzComboBox::OnKeyDown(qzKeyEvent& event) {
    if (!MSWGetToolTipPart() || !qz::IsSelectAllKey(event)) {
        event.Skip();
        return;
    }
    SetSelection(-1, -1);
}

// A plain edit field has one step of undo, and undoing it again is the redo, as in a text control.
void qzComboBox::OnEditCommand(qzCommandEvent& event) {
    const HWND edit = MSWGetToolTipPart();
    if (!edit)
        return;
    switch (event.GetId()) {
    case qzID_UNDO:
    case qzID_REDO: qz::SendTo(edit, EM_UNDO); break;
    case qzID_CUT: Cut(); break;
    case qzID_COPY: Copy(); break;
    case qzID_PASTE: Paste(); break;
    case qzID_CLEAR: qz::SendTo(edit, WM_CLEAR); break;
    case qzID_SELECT_ALL: SetSelection(-1, -1); break;
    default: event.Skip();
    }
}

void qzComboBox::OnUpdateEditCommand(qzUpdateUIEvent& event) {
    const HWND edit = MSWGetToolTipPart();
    if (!edit) {
        event.Enable(false);
        return;
    }
    switch (event.GetId()) {
    case qzID_UNDO:
    case qzID_REDO: event.Enable(qz::SendTo(edit, EM_CANUNDO)); break;
    case qzID_CUT:
    case qzID_COPY:
    case qzID_CLEAR: event.Enable(HasSelection(edit)); break;
    case qzID_PASTE: event.Enable(::IsClipboardFormatAvailable(CF_TEXT)); break;
    case qzID_SELECT_ALL: event.Enable(::GetWindowTextLengthA(edit) > 0); break;
    default: event.Skip();
    }
}
