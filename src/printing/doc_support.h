// What the classes of the document/view framework share.
#pragma once

#include <qz/core/app_base.h>
#include <qz/core/translate.h>
#include <qz/printing/doc_manager.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/message_dialog.h>

#include "core/list_walk.h"
#include "windowing/frame_updates.h"

#include <vector>

namespace qz {

inline qzString GetAppNameOr(const char* fallback) {
    const qzString name = qzTheApp ? qzTheApp->GetAppName() : qzString();
    return name.IsEmpty() ? qzString(fallback) : name;
}

inline qzWindow* GetAppTopWindow() {
    return qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
}

inline void ShowFileError(const char* message, qzWindow* parent) {
    qzMessageBox(message, GetAppNameOr(qzTranslate("File error")), qzOK | qzICON_WARNING, parent);
}

/// The manager that may know of a document, even of one that was made without a template.
inline qzDocManager* FindManager(const qzDocument* document) {
    qzDocManager* manager = document ? document->GetDocumentManager() : nullptr;
    return manager ? manager : qzDocManager::sm_docManager;
}

/// The document other than `except` that was read from this file or saved into it, under any
/// name that leads to the same file; or null.
qzDocument* FindDocumentOfFile(const qzDocManager* manager, const qzString& file,
                               const qzDocument* except = nullptr);

/// How much of the file's name the template's default extension takes, counting its dot and in
/// any case ("tar.gz" takes 7 of "LOGS.TAR.GZ"): 0 when the name does not end with it. A template
/// without a default extension takes 1 of a name without an extension.
int GetOwnExtensionLength(const qzDocTemplate& entry, const qzString& path);

/// A text control answers Undo and Redo from a history of its own, which its view empties each
/// time that it shows the document again. So while the document that `active` returns keeps a
/// history, that history decides these two items of the frame's menus, wherever the focus is.
template <typename ActiveDocument>
void FollowDocumentHistory(qzFrame& frame, ActiveDocument active) {
    AnswerUpdatesBeforeFocus(frame, [&frame, active](qzUpdateUIEvent& event) {
        const bool isEdit = event.GetId() == qzID_UNDO || event.GetId() == qzID_REDO;
        const qzDocument* document = isEdit ? active() : nullptr;
        if (!document || !document->GetCommandProcessor())
            return false;
        frame.GetEventHandler()->ProcessEvent(event);
        return true;
    });
}

} // namespace qz
