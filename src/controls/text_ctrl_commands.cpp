// The clipboard, undoing, and the commands of an Edit menu.
#include <qz/controls/text_ctrl.h>

#include "controls/control_support.h"

#include <qz/core/translate.h>
#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>

#include <richedit.h>

namespace {

// Asked without opening the clipboard, which another program may hold open for a moment.
bool ClipboardHasText() {
    return ::IsClipboardFormatAvailable(CF_TEXT);
}

// The test for a rich control comes first, as EM_CANREDO is a message that only rich edit controls
// know.
bool HasNativeRedo(const qzTextCtrl& control) {
    return control.IsRich() && qz::SendTo(control.GetHWND(), EM_CANREDO);
}

// The identifiers are those that the event table of qzTextCtrl ties both to a command and to its
// update handler; an item added here needs both entries there to work and to be greyed at the
// right time.
std::unique_ptr<qzMenu> CreateEditMenu() {
    auto menu = std::make_unique<qzMenu>();
    menu->Append(qzID_UNDO, qzTranslate("&Undo"));
    menu->Append(qzID_REDO, qzTranslate("&Redo"));
    menu->AppendSeparator();
    menu->Append(qzID_CUT, qzTranslate("Cu&t"));
    menu->Append(qzID_COPY, qzTranslate("&Copy"));
    menu->Append(qzID_PASTE, qzTranslate("&Paste"));
    menu->Append(qzID_CLEAR, qzTranslate("&Delete"));
    menu->AppendSeparator();
    menu->Append(qzID_SELECT_ALL, qzTranslate("Select &All"));
    return menu;
}

} // namespace

void qzTextCtrl::Copy() {
    // With an empty selection nothing is sent, and the clipboard keeps what it holds.
    if (CanCopy())
        qz::SendTo(m_hWnd, WM_COPY);
}

void qzTextCtrl::Cut() {
    if (CanCut())
        qz::SendTo(m_hWnd, WM_CUT);
}

void qzTextCtrl::Paste() {
    if (CanPaste())
        qz::SendTo(m_hWnd, WM_PASTE);
}

bool qzTextCtrl::CanPaste() const {
    // A rich control is asked itself, since it can take more than text; a plain one takes text
    // only.
    return IsEditable() && (IsRich() ? qz::SendTo(m_hWnd, EM_CANPASTE) : ClipboardHasText());
}

void qzTextCtrl::Undo() {
    if (CanUndo())
        qz::SendTo(m_hWnd, EM_UNDO);
}

bool qzTextCtrl::CanUndo() const {
    return qz::SendTo(m_hWnd, EM_CANUNDO);
}

// Before rich edit 2.0 there is one level of undo, and undoing it again is the redo. But version
// 1.0 may be an emulation on top of 2.0, so it is asked for a real redo first.

void qzTextCtrl::Redo() {
    // CanRedo lets two cases through: a control with a redo of its own gets EM_REDO, and for the
    // others a second EM_UNDO takes back the first.
    if (CanRedo())
        qz::SendTo(m_hWnd, HasNativeRedo(*this) ? EM_REDO : EM_UNDO);
}

bool qzTextCtrl::CanRedo() const {
    // Version 0 is a plain control and counts as below 2, so there redo is offered whenever undo
    // is. In version 2 only a real redo counts.
    return HasNativeRedo(*this) || (m_richVersion < 2 && CanUndo());
}

void qzTextCtrl::OnRightClick(qzMouseEvent& event) {
    // A plain edit control brings its own menu, so the click is passed on to it.
    if (!IsRich()) {
        event.Skip();
        return;
    }
    // The menu is made at the first click and kept for later ones; the control goes on owning it
    // while it is shown.
    if (!m_contextMenu)
        m_contextMenu = CreateEditMenu();
    PopupMenu(m_contextMenu.get(), event.GetPosition());
}

void qzTextCtrl::OnCut(qzCommandEvent&) {
    Cut();
}

void qzTextCtrl::OnCopy(qzCommandEvent&) {
    Copy();
}

void qzTextCtrl::OnPaste(qzCommandEvent&) {
    Paste();
}

void qzTextCtrl::OnUndo(qzCommandEvent&) {
    Undo();
}

void qzTextCtrl::OnRedo(qzCommandEvent&) {
    Redo();
}

void qzTextCtrl::OnDelete(qzCommandEvent&) {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // An end of -1 is no position, and nothing is removed then.
    if (from != -1 && to != -1)
        Remove(from, to);
}

void qzTextCtrl::OnSelectAll(qzCommandEvent&) {
    SetSelection(-1, -1);
}

void qzTextCtrl::OnUpdateCut(qzUpdateUIEvent& event) {
    event.Enable(CanCut());
}

void qzTextCtrl::OnUpdateCopy(qzUpdateUIEvent& event) {
    event.Enable(CanCopy());
}

void qzTextCtrl::OnUpdatePaste(qzUpdateUIEvent& event) {
    event.Enable(CanPaste());
}

void qzTextCtrl::OnUpdateUndo(qzUpdateUIEvent& event) {
    event.Enable(CanUndo());
}

void qzTextCtrl::OnUpdateRedo(qzUpdateUIEvent& event) {
    event.Enable(CanRedo());
}

void qzTextCtrl::OnUpdateDelete(qzUpdateUIEvent& event) {
    event.Enable(HasSelection() && IsEditable());
}

void qzTextCtrl::OnUpdateSelectAll(qzUpdateUIEvent& event) {
    event.Enable(GetLastPosition() > 0);
}
