// The qzTextCtrl that stands for the edit box in which a list or tree has a label edited. The box
// belongs to the native control; the wrapper only borrows it.
#pragma once

#include <qz/controls/control.h>

class qzTextCtrl;

namespace qz {

/// Null unless `textClass` can make a text control. Without a class, it is a qzTextCtrl.
qzTextCtrl* CreateLabelEditor(const qzClassInfo* textClass);
void AttachLabelEditor(qzTextCtrl& editor, qzWindow* owner, QZHWND editBox, long addedStyle);
/// Does nothing for null, and leaves null.
void DeleteLabelEditor(qzTextCtrl*& editor);

/// The MSWCommand() of a list or tree.
bool SendLabelEditorEvent(qzControl& owner, QZUINT code, QZWORD id);

/// The MSWWindowProc() of a list or tree, as far as it is not its own. `editBoxQuery` is the
/// message that asks it for its edit box, which need not have a wrapper.
QZLRESULT PassOnWithLabelEditor(qzControl& owner, QZUINT editBoxQuery, QZUINT message,
                                QZWPARAM wParam, QZLPARAM lParam);

} // namespace qz
