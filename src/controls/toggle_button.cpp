/*
 * Wraps a native check box that looks like a push button, so Windows itself holds the state and
 * SetValue and GetValue reach it by message. A click arrives in MSWCommand, which sends an event
 * with the new value, while Command sets the state from a given event before processing it.
 */
#include <qz/controls/toggle_button.h>

#include "controls/button_styles.h"
#include "controls/control_support.h"

#include <qz/core/log.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzToggleButton, qzControl)

const qzEventType qzEVT_COMMAND_TOGGLEBUTTON_CLICKED = qzNewEventType();

qzToggleButton::qzToggleButton() = default;

qzToggleButton::qzToggleButton(qzWindow* parent, qzWindowID id, const qzString& label,
                               const qzPoint& pos, const qzSize& size, long style,
                               const qzValidator& validator, const qzString& name) {
    Create(parent, id, label, pos, size, style, validator, name);
}

bool qzToggleButton::Create(qzWindow* parent, qzWindowID id, const qzString& label,
                            const qzPoint& pos, const qzSize& size, long style,
                            const qzValidator& validator, const qzString& name) {
    style = qz::WithDefaultBorder(style, qzNO_BORDER);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    InheritColours();

    QZDWORD exStyle = 0;
    // BS_AUTOCHECKBOX makes Windows flip the state before it reports the click, so MSWCommand can
    // read the new value without changing anything.
    const QZDWORD msStyle = MSWGetStyle(style, &exStyle) | WS_TABSTOP | BS_PUSHLIKE |
                            BS_AUTOCHECKBOX | qz::ButtonAlignmentStyle(style);
    if (MSWCreateAndPlace("BUTTON", msStyle, exStyle, pos, size, label))
        return true;
    qzLogError("Failed to create a toggle button");
    return false;
}

// BM_SETCHECK brings no click notification, so a change made here sends no event.
void qzToggleButton::SetValue(bool value) {
    qz::SendTo(m_hWnd, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED);
}

bool qzToggleButton::GetValue() const {
    return qz::SendTo<int>(m_hWnd, BM_GETCHECK) == BST_CHECKED;
}

void qzToggleButton::Command(qzCommandEvent& event) {
    SetValue(event.IsChecked());
    ProcessCommand(event);
}

bool qzToggleButton::MSWCommand(QZUINT, QZWORD) {
    SendValueEvent(qzEVT_COMMAND_TOGGLEBUTTON_CLICKED, GetValue());
    return true;
}

// Takes the larger of each dimension: an exact size of 120 by 20 and a standard one of 75 by 23
// give 120 by 23.
qzSize qzToggleButton::DoGetBestSize() const {
    const qzSize exact = qz::GetPushButtonSize(*this);
    const qzSize standard = qzButton::GetDefaultSize();
    return qzSize(std::max(exact.width, standard.width), std::max(exact.height, standard.height));
}
