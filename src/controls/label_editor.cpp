#include "controls/label_editor.h"

#include "windowing/window_watch.h"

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

QZLRESULT PassOnWithLabelEditor(qzControl& owner, qzTextCtrl* editor, QZUINT message,
                                QZWPARAM wParam, QZLPARAM lParam) {
    const WORD code = HIWORD(wParam);
    if (message != WM_COMMAND || !editor || reinterpret_cast<HWND>(lParam) != editor->GetHWND() ||
        (code != EN_UPDATE && code != EN_KILLFOCUS))
        return owner.qzControl::MSWWindowProc(message, wParam, lParam);

    // Whatever the wrapper makes of these two, the native control needs them to widen the box and
    // to end the edit.
    const WindowWatch alive(&owner);
    editor->MSWCommand(code, LOWORD(wParam));
    return alive ? owner.MSWDefWindowProc(message, wParam, lParam) : 0;
}

} // namespace qz
