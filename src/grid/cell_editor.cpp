/*
 * Gives cell editors their common behaviour: setting up and tearing down the control, placing it,
 * lending it the cell's colours and font, and routing its keys. Create works on an m_control that
 * must exist already and pushes the event handler onto it; Destroy takes both away again. During
 * an edit the handler turns key presses into cancelling, or offers them to the grid before the
 * editor gets a say.
 */
#include <qz/grid/cell_editor.h>

#include <qz/controls/control.h>
#include <qz/graphics/window_dc.h>
#include <qz/grid/grid.h>

#include "grid/counted.h"

#include <utility>

QZ_DYNAMIC_CLASS(qzGridCellEditorEvtHandler, qzEvtHandler)

QZ_EVENT_TABLE(qzGridCellEditorEvtHandler, qzEvtHandler,
               qzOn(qzEVT_KEY_DOWN, &qzGridCellEditorEvtHandler::OnKeyDown),
               qzOn(qzEVT_CHAR, &qzGridCellEditorEvtHandler::OnChar))

qzGridCellEditor::~qzGridCellEditor() {
    qzGridCellEditor::Destroy();
}

void qzGridCellEditor::Create(qzWindow*, qzWindowID, qzEvtHandler* evtHandler) {
    m_evtHandler = evtHandler;
    if (evtHandler)
        m_control->PushEventHandler(evtHandler);
}

// Both members are cleared before anything is destroyed, so a later call, such as the destructor's
// after an explicit one, stops at the null check.
void qzGridCellEditor::Destroy() {
    qzControl* control = std::exchange(m_control, nullptr);
    if (!control)
        return;
    // The application may have pushed a handler of its own in front of ours.
    qzEvtHandler* handler = std::exchange(m_evtHandler, nullptr);
    // The handler has to leave the chain while the control still exists, and is deleted only if it
    // was found there.
    if (control->RemoveEventHandler(handler))
        delete handler;
    control->Destroy();
}

void qzGridCellEditor::SetSize(const qzRect& rect) {
    // Without the flag a coordinate of -1 would mean "leave as it is", yet a partly scrolled cell
    // can really lie at -1.
    m_control->SetSize(rect, qzSIZE_ALLOW_MINUS_ONE);
}

void qzGridCellEditor::Show(bool show, qzGridCellAttr* attr) {
    m_control->Show(show);
    if (!show)
        RestoreLook();
    else if (attr)
        TakeLook(*attr);
}

void qzGridCellEditor::TakeLook(const qzGridCellAttr& attr) {
    m_oldForeground = m_control->GetForegroundColour();
    m_oldBackground = m_control->GetBackgroundColour();
    m_oldFont = m_control->GetFont();
    m_control->SetForegroundColour(attr.GetTextColour());
    m_control->SetBackgroundColour(attr.GetBackgroundColour());
    m_control->SetFont(attr.GetFont());
}

// Each saved value is given back once and then nulled, so hiding a control that took no look
// changes nothing.
void qzGridCellEditor::RestoreLook() {
    if (m_oldForeground.Ok())
        m_control->SetForegroundColour(std::exchange(m_oldForeground, qzNullColour));
    if (m_oldBackground.Ok())
        m_control->SetBackgroundColour(std::exchange(m_oldBackground, qzNullColour));
    if (m_oldFont.Ok())
        m_control->SetFont(std::exchange(m_oldFont, qzNullFont));
}

void qzGridCellEditor::PaintBackground(const qzRect& rectCell, qzGridCellAttr* attr) {
    qzClientDC dc(m_control->GetParent());
    // In the cell window the context is shifted by the scroll position, so that rectCell lands
    // where the cell is seen.
    if (const auto* cells = qzDynamicCast<qzGridWindow>(m_control->GetParent()))
        cells->GetOwner()->PrepareDC(dc);
    dc.SetPen(*qzTRANSPARENT_PEN);
    dc.SetBrush(qzBrush(attr->GetBackgroundColour(), qzSOLID));
    dc.DrawRectangle(rectCell);
    m_control->Refresh();
}

bool qzGridCellEditor::IsAcceptedKey(qzKeyEvent& event) {
    return !event.HasModifiers();
}

void qzGridCellEditor::StartingKey(qzKeyEvent& event) {
    event.Skip();
}

void qzGridCellEditor::StartingClick() {}

void qzGridCellEditor::HandleReturn(qzKeyEvent& event) {
    event.Skip();
}

void qzGridCellEditorEvtHandler::OnKeyDown(qzKeyEvent& event) {
    // Ending the edit may drop the editor's last reference, and this handler with it.
    const auto editor = qz::Adopt(qz::Share(m_editor));
    switch (event.GetKeyCode()) {
    case qzKEY_ESCAPE:
        // The start value goes back in before the edit is closed, so that closing finds no changed
        // value in the control.
        editor->Reset();
        m_grid->EnableCellEditControl(false);
        break;
    case qzKEY_TAB: m_grid->GetEventHandler()->ProcessEvent(event); break;
    case qzKEY_RETURN:
    case qzKEY_NUMPAD_ENTER:
        // The grid's handlers come first; the editor gets the key only if none of them took it.
        if (!m_grid->GetEventHandler()->ProcessEvent(event))
            editor->HandleReturn(event);
        break;
    default: event.Skip();
    }
}

void qzGridCellEditorEvtHandler::OnChar(qzKeyEvent& event) {
    const int key = event.GetKeyCode();
    // These four keys were dealt with in OnKeyDown, so their characters must not reach the control
    // as input.
    event.Skip(key != qzKEY_ESCAPE && key != qzKEY_TAB && key != qzKEY_RETURN &&
               key != qzKEY_NUMPAD_ENTER);
}
