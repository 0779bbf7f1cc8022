#include "controls/label_editor.h"

#include "controls/control_support.h"

#include <qz/controls/text_ctrl.h>
#include <qz/win32.h>

#include <utility>

namespace qz {

qzTextCtrl* CreateLabelEditor(const qzClassInfo* textClass) {
    if (!textClass)
        return new qzTextCtrl;
    if (!textClass->IsKindOf(qzClassOf<qzTextCtrl>()))
        return nullptr;
    return static_cast<qzTextCtrl*>(textClass->CreateObject());
}

void AttachLabelEditor(qzTextCtrl& editor, qzWindow* owner, QZHWND editBox, long addedStyle) {
    editor.SetWindowStyleFlag(editor.GetWindowStyleFlag() | addedStyle);
    editor.SetParent(owner);
    editor.SetHWND(editBox);
    editor.SubclassWin(editBox);
}

void DeleteLabelEditor(qzTextCtrl*& editor) {
    if (qzTextCtrl* old = std::exchange(editor, nullptr)) {
        old->UnsubclassWin();
        delete old;
    }
}

bool SendLabelEditorEvent(qzControl& owner, QZUINT code, QZWORD id) {
    if (code != EN_UPDATE && code != EN_KILLFOCUS)
        return false;

    qzCommandEvent event(code == EN_UPDATE ? qzEVT_COMMAND_TEXT_UPDATED : qzEVT_KILL_FOCUS, id);
    event.SetEventObject(&owner);
    owner.ProcessCommand(event);
    return true;
}

QZLRESULT PassOnWithLabelEditor(qzControl& owner, QZUINT editBoxQuery, QZUINT message,
                                QZWPARAM wParam, QZLPARAM lParam) {
    const WORD code = HIWORD(wParam);
    const auto sender = reinterpret_cast<HWND>(lParam);
    if (message != WM_COMMAND || (code != EN_UPDATE && code != EN_KILLFOCUS) || !sender ||
        sender != SendTo<HWND>(owner.GetHWND(), editBoxQuery))
        return owner.qzControl::MSWWindowProc(message, wParam, lParam);

    // Whatever the library makes of these two, the native control needs them to widen the box and
    // to end the edit.
    const WindowWatch alive(&owner);
    owner.HandleCommand(LOWORD(wParam), code, sender);
    return alive ? owner.MSWDefWindowProc(message, wParam, lParam) : 0;
}

} // namespace qz
