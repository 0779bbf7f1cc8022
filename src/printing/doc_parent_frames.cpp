/*
 * Gives the plain and the MDI parent frame of a document application the same behaviour through
 * shared helper functions, since the two classes have different bases. Events go to the document
 * manager first, and through it to the current view, before the frame's own table sees them. Exit
 * only asks the frame to close; the close event then has the manager close its documents, and the
 * frame is destroyed only if that succeeds. Without a manager the frames handle events and close
 * on their own.
 */
#include <qz/printing/doc_frames.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/printing/doc_manager.h>
#include <qz/streams/file.h>

#include "printing/doc_support.h"

namespace {

// Menu ids run in step with the history: qzID_RECENT_FILE_FIRST + 2 stands for entry 2.
int GetHistoryIndex(const qzCommandEvent& event) {
    return event.GetId() - qzID_RECENT_FILE_FIRST;
}

qzString GetChosenFile(const qzDocManager* manager, const qzCommandEvent& event) {
    return manager ? manager->GetHistoryFile(GetHistoryIndex(event)) : qzString();
}

void OpenRecentFile(qzDocManager* manager, const qzCommandEvent& event) {
    // Empty without a manager, so past the test below the manager is not null.
    const qzString file = GetChosenFile(manager, event);
    if (file.IsEmpty())
        return;
    if (qzFile::Exists(file.c_str())) {
        // A document that fails to open has said why; a file that no template takes has not.
        if (!manager->CreateDocument(file, qzDOC_SILENT) && !manager->FindTemplateForPath(file))
            qzLogError(qzTranslate("The file '%s' is of no kind of document that opens here."),
                       file.c_str());
        return;
    }
    // The name was copied into `file` beforehand, so the message can still show it after the entry
    // is gone.
    manager->RemoveFileFromHistory(GetHistoryIndex(event));
    qzLogError(qzTranslate("The file '%s' doesn't exist and couldn't be opened.\n"
                           "It has been removed from the most recently used files list."),
               file.c_str());
}

void CloseAll(qzFrame& frame, qzDocManager* manager, qzCloseEvent& event) {
    // A close that cannot be vetoed forces the documents shut even if they refuse. Otherwise one
    // refusal vetoes the event and the frame stays, although documents closed before it remain
    // closed.
    if (!manager || manager->Clear(!event.CanVeto()))
        frame.Destroy();
    else
        event.Veto();
}

void FollowCurrentDocument(qzFrame& frame, const qzDocManager* manager) {
    // The lambda asks the manager again at each update, so it follows changes of the current
    // document. It keeps the bare pointer, so the manager must outlive those updates.
    qz::FollowDocumentHistory(
        frame, [manager] { return manager ? manager->GetCurrentDocument() : nullptr; });
}

} // namespace

QZ_ABSTRACT_CLASS(qzDocParentFrame, qzFrame)

QZ_EVENT_TABLE(qzDocParentFrame, qzFrame,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_EXIT, &qzDocParentFrame::OnExit),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_RECENT_FILE_FIRST, qzID_RECENT_FILE_LAST,
                    &qzDocParentFrame::OnMRUFile),
               qzOn(qzEVT_CLOSE_WINDOW, &qzDocParentFrame::OnCloseWindow))

qzDocParentFrame::qzDocParentFrame(qzDocManager* manager, qzFrame* parent, qzWindowID id,
                                   const qzString& title, const qzPoint& pos, const qzSize& size,
                                   long style, const qzString& name)
    : qzFrame(parent, id, title, pos, size, style, name), m_manager(manager) {
    FollowCurrentDocument(*this, manager);
}

bool qzDocParentFrame::ProcessEvent(qzEvent& event) {
    return (m_manager && m_manager->ProcessEvent(event)) || qzFrame::ProcessEvent(event);
}

void qzDocParentFrame::OnExit(qzCommandEvent&) {
    Close();
}

void qzDocParentFrame::OnMRUFile(qzCommandEvent& event) {
    OpenRecentFile(m_manager, event);
}

void qzDocParentFrame::OnCloseWindow(qzCloseEvent& event) {
    CloseAll(*this, m_manager, event);
}

QZ_ABSTRACT_CLASS(qzDocMDIParentFrame, qzMDIParentFrame)

QZ_EVENT_TABLE(qzDocMDIParentFrame, qzMDIParentFrame,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_EXIT, &qzDocMDIParentFrame::OnExit),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_RECENT_FILE_FIRST, qzID_RECENT_FILE_LAST,
                    &qzDocMDIParentFrame::OnMRUFile),
               qzOn(qzEVT_CLOSE_WINDOW, &qzDocMDIParentFrame::OnCloseWindow))

qzDocMDIParentFrame::qzDocMDIParentFrame(qzDocManager* manager, qzFrame* parent, qzWindowID id,
                                         const qzString& title, const qzPoint& pos,
                                         const qzSize& size, long style, const qzString& name)
    : qzMDIParentFrame(parent, id, title, pos, size, style, name), m_manager(manager) {
    // Done in the body, once the base frame exists, as the helper attaches to the frame itself.
    FollowCurrentDocument(*this, manager);
}

bool qzDocMDIParentFrame::ProcessEvent(qzEvent& event) {
    return (m_manager && m_manager->ProcessEvent(event)) || qzMDIParentFrame::ProcessEvent(event);
}

void qzDocMDIParentFrame::OnExit(qzCommandEvent&) {
    Close();
}

// A file that has gone would otherwise stay in the list, and fail each time that it is chosen.
void qzDocMDIParentFrame::OnMRUFile(qzCommandEvent& event) {
    OpenRecentFile(m_manager, event);
}

void qzDocMDIParentFrame::OnCloseWindow(qzCloseEvent& event) {
    CloseAll(*this, m_manager, event);
}
