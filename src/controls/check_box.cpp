#include <qz/controls/check_box.h>

#include "controls/control_support.h"

QZ_DYNAMIC_CLASS(qzCheckBox, qzControl)

qzCheckBox::qzCheckBox() = default;

qzCheckBox::qzCheckBox(qzWindow* parent, qzWindowID id, const qzString& label, const qzPoint& pos,
                       const qzSize& size, long style, const qzValidator& validator,
                       const qzString& name) {
    Create(parent, id, label, pos, size, style, validator, name);
}

bool qzCheckBox::Create(qzWindow* parent, qzWindowID id, const qzString& label, const qzPoint& pos,
                        const qzSize& size, long style, const qzValidator& validator,
                        const qzString& name) {
    const DWORD msStyle = WS_TABSTOP | BS_AUTOCHECKBOX | (style & qzALIGN_RIGHT ? BS_LEFTTEXT : 0);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    // Its label stands on the parent's ground, as that of a toggle button or a static text does.
    InheritColours();
    return MSWCreateControl("BUTTON", msStyle, pos, size, label, 0);
}

void qzCheckBox::SetValue(bool value) {
    qz::SendTo(m_hWnd, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED);
}

bool qzCheckBox::GetValue() const {
    return qz::SendTo<int>(m_hWnd, BM_GETCHECK) & BST_CHECKED;
}

void qzCheckBox::Command(qzCommandEvent& event) {
    SetValue(event.IsChecked());
    ProcessCommand(event);
}

bool qzCheckBox::MSWCommand(QZUINT, QZWORD) {
    SendValueEvent(qzEVT_COMMAND_CHECKBOX_CLICKED, GetValue());
    return true;
}

qzSize qzCheckBox::DoGetBestSize() const {
    return qz::GetMarkAndLabelSize(*this);
}

void qzCheckBox::DoUpdateUIChecked(bool checked) {
    SetValue(checked);
}
