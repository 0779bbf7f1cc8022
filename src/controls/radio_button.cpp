/*
 * Wraps the native BUTTON control as a radio button and keeps one choice per group. A group is a
 * run of neighbouring radio buttons among the parent's children, begun by one with
 * qzRADIO_BUTTON_GROUP and ended by the next such button or by a child of another kind. Checking a
 * button from code clears the rest of its run, while a click becomes a command event, unless it
 * comes only from the button taking the focus.
 */
#include <qz/controls/radio_button.h>

#include "controls/control_support.h"

#include <utility>

QZ_DYNAMIC_CLASS(qzRadioButton, qzControl)

namespace {

// Null both past the end of the list and for a child that is no radio button, so a walk through a
// group stops at either.
qzRadioButton* RadioButtonAt(const qzWindowList::Node* node) {
    return node ? qzDynamicCast<qzRadioButton>(node->GetData()) : nullptr;
}

bool StartsGroup(const qzWindowList::Node* node) {
    return node->GetData()->HasFlag(qzRADIO_BUTTON_GROUP);
}

} // namespace

qzRadioButton::qzRadioButton() {
    Init();
}

qzRadioButton::qzRadioButton(qzWindow* parent, qzWindowID id, const qzString& label,
                             const qzPoint& pos, const qzSize& size, long style,
                             const qzValidator& validator, const qzString& name) {
    Init();
    Create(parent, id, label, pos, size, style, validator, name);
}

void qzRadioButton::Init() {
    m_isGettingFocus = false;
}

bool qzRadioButton::Create(qzWindow* parent, qzWindowID id, const qzString& label,
                           const qzPoint& pos, const qzSize& size, long style,
                           const qzValidator& validator, const qzString& name) {
    // With BS_AUTORADIOBUTTON Windows checks a clicked button itself; with BS_RADIOBUTTON that is
    // left to MSWCommand.
    const DWORD msStyle = WS_TABSTOP | (style & qzRADIO_BUTTON_GROUP ? WS_GROUP : 0) |
                          (style & qzRADIO_BUTTON_SINGLE ? BS_RADIOBUTTON : BS_AUTORADIOBUTTON) |
                          qz::ClipSiblingsStyle(style);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    // Its label stands on the parent's ground, as that of a check box does.
    InheritColours();
    if (!MSWCreateControl("BUTTON", msStyle, pos, size, label, 0))
        return false;
    if (style & qzRADIO_BUTTON_GROUP)
        SetValue(true);
    return true;
}

void qzRadioButton::AdoptAttributesFromHWND() {
    qzControl::AdoptAttributesFromHWND();
    if (qz::HasNativeStyle(m_hWnd, WS_GROUP))
        m_windowStyle |= qzRADIO_BUTTON_GROUP;
    if (!qz::HasNativeStyle(m_hWnd, BS_AUTORADIOBUTTON))
        m_windowStyle |= qzRADIO_BUTTON_SINGLE;
}

void qzRadioButton::SetValue(bool value) {
    qz::SendTo(m_hWnd, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED);
    if (value)
        UncheckRestOfGroup();
}

// For A (group), B, C, D (group), checking C clears B and then A, where the walk back stops
// because A starts the group; the walk forward stops at D without touching it. SetValue(false)
// does not come back here, so there is no recursion.
void qzRadioButton::UncheckRestOfGroup() {
    const qzWindowList::Node* own = m_parent ? m_parent->GetChildren().Find(this) : nullptr;
    if (!own)
        return;
    for (auto* node = own; !StartsGroup(node) && RadioButtonAt(node->GetPrevious());) {
        node = node->GetPrevious();
        RadioButtonAt(node)->SetValue(false);
    }
    for (auto* node = own->GetNext(); RadioButtonAt(node) && !StartsGroup(node);
         node = node->GetNext())
        RadioButtonAt(node)->SetValue(false);
}

bool qzRadioButton::GetValue() const {
    return qz::SendTo<int>(m_hWnd, BM_GETCHECK) != BST_UNCHECKED;
}

void qzRadioButton::SetFocus() {
    // Focus handlers may destroy the button, so the flag is reset only if it still exists.
    const qz::WindowWatch self(this);
    m_isGettingFocus = true;
    qzControl::SetFocus();
    if (self)
        m_isGettingFocus = false;
}

void qzRadioButton::Command(qzCommandEvent& event) {
    SetValue(event.IsChecked());
    ProcessCommand(event);
}

bool qzRadioButton::MSWCommand(QZUINT code, QZWORD) {
    if (code != BN_CLICKED)
        return false;
    // A native radio button can report a click merely for gaining the focus. The flag is cleared
    // as it is read, so at most one click is swallowed.
    if (std::exchange(m_isGettingFocus, false))
        return true;
    const bool wasChecked = GetValue();
    if (HasFlag(qzRADIO_BUTTON_SINGLE) && !wasChecked)
        SetValue(true);
    SendValueEvent(qzEVT_COMMAND_RADIOBUTTON_SELECTED, wasChecked);
    return true;
}

QZLRESULT qzRadioButton::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message != WM_SETFOCUS)
        return qzControl::MSWWindowProc(message, wParam, lParam);

    // Covers focus that arrives by mouse or keyboard without SetFocus.
    const qz::WindowWatch self(this);
    m_isGettingFocus = true;
    const QZLRESULT result = qzControl::MSWWindowProc(message, wParam, lParam);
    if (self)
        m_isGettingFocus = false;
    return result;
}

qzSize qzRadioButton::DoGetBestSize() const {
    return qz::GetMarkAndLabelSize(*this);
}

void qzRadioButton::DoUpdateUIChecked(bool checked) {
    SetValue(checked);
}
