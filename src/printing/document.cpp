// The life of a document and its views. Loading and saving are in document_files.cpp.
#include <qz/printing/document.h>

#include <qz/printing/command_processor.h>
#include <qz/printing/doc_frames.h>
#include <qz/streams/file_functions.h>

#include "core/scoped_value.h"
#include "printing/doc_support.h"
#include "windowing/object_watch.h"

#include <vector>

QZ_ABSTRACT_CLASS(qzDocument, qzEvtHandler)

qzDocument::~qzDocument() {
    // DeleteAllViews() tests its watch on this document between views, and this is how it learns
    // that the document has gone.
    qz::ObjectWatch<qzDocument>::Forget(this);
    qzDocChildLink::Forget(this);
    for (qzView* view : m_views) {
        view->Withdraw();
        // The views are not deleted here, so one that lives on must not keep a pointer to the dead
        // document.
        view->m_document = nullptr;
    }
    delete m_commandProcessor;
    if (qzDocManager* manager = qz::FindManager(this))
        manager->RemoveDocument(this);
}

bool qzDocument::OnCreate(const qzString&, long flags) {
    qzDocTemplate* docTemplate = GetDocumentTemplate();
    return docTemplate && docTemplate->CreateView(this, flags);
}

qzCommandProcessor* qzDocument::OnCreateCommandProcessor() {
    return new qzCommandProcessor;
}

bool qzDocument::OnNewDocument() {
    // The question comes first because OnCloseDocument() drops the contents without asking; a
    // cancel leaves them as they were.
    if (!OnSaveModified() || !OnCloseDocument())
        return false;
    DeleteContents();
    Modify(false);
    // Sends the next Save() to SaveAs(), since the name set below is only a default and no file
    // has been written under it.
    m_isSaved = false;

    qzString name;
    if (qzDocManager* manager = GetDocumentManager())
        manager->MakeDefaultName(name);
    m_title = name;
    SetFilename(name, true);
    return true;
}

bool qzDocument::Close() {
    return MayDropContents() && OnCloseDocument();
}

bool qzDocument::OnCloseDocument() {
    NotifyClosing();
    DeleteContents();
    Modify(false);
    return true;
}

bool qzDocument::OnSaveModified() {
    if (!IsModified())
        return true;

    const qzString question = qzString::Format(
        qzTranslate("Do you want to save changes to document %s?"), GetPrintableName().c_str());
    const int answer = qzMessageBox(question, qz::GetAppNameOr(qzTranslate("Warning")),
                                    qzYES_NO | qzCANCEL | qzICON_QUESTION, GetDocumentWindow());
    // A save that fails or is cancelled returns false, which stops the caller just as Cancel does.
    if (answer == qzYES)
        return Save();
    // The changes are given up, so a second call returns true without asking again.
    if (answer == qzNO)
        Modify(false);
    return answer != qzCANCEL;
}

bool qzDocument::Draw(qzDC&) {
    return true;
}

bool qzDocument::AddView(qzView* view) {
    // A view that is listed already is not added twice and causes no change notice, yet the result
    // is still true.
    if (!m_views.Find(view)) {
        m_views.Append(view);
        OnChangedViewList();
    }
    return true;
}

bool qzDocument::RemoveView(qzView* view) {
    m_views.DeleteObject(view);
    OnChangedViewList();
    return true;
}

void qzDocument::OnChangedViewList() {
    // The document may be gone when this returns, so a caller must not touch a member afterwards;
    // RemoveView() just returns a constant.
    if (m_views.IsEmpty() && MayDropContents())
        delete this;
}

bool qzDocument::CloseWithOthers(qzView& view) {
    const qz::ScopedValue closingAll(m_isClosingAllViews, true);
    // A view that refuses to close still counts as closed if m_isDiscarded is set.
    return view.Close(true) || m_isDiscarded;
}

bool qzDocument::DeleteAllViews() {
    // Closing a view may close others, and the last usually takes the document with it, so the
    // views are those still here at their turn, and no member is used once the document has gone.
    const qzDocManager* manager = GetDocumentManager();
    const qz::ObjectWatch<qzDocument> self(this);
    for (qzView* view : std::vector<qzView*>(m_views.begin(), m_views.end())) {
        if (!self)
            return true;
        if (!m_views.Find(view))
            continue;
        if (!CloseWithOthers(*view))
            return false;
        delete view;
    }
    // A document without views skips the loop and arrives here alive. It is deleted only while the
    // manager still lists it.
    if (self && manager && manager->GetDocuments().Find(this))
        delete this;
    return true;
}

void qzDocument::UpdateAllViews(qzView* sender, qzObject* hint) {
    qz::ForEachRemaining(m_views, [&](qzView* view) {
        // The sender has shown its own change already. With a null sender, every view reached is
        // updated.
        if (view != sender)
            view->OnUpdate(sender, hint);
    });
}

void qzDocument::NotifyClosing() {
    qz::ForEachRemaining(m_views, [](qzView* view) { view->OnClosingDocument(); });
}

void qzDocument::SetFilename(const qzString& name, bool notifyViews) {
    // Stored before the views are told, so that they read the new name. The title is left to the
    // caller, as in SaveAs().
    m_fileName = name;
    if (notifyViews)
        qz::ForEachRemaining(m_views, [](qzView* view) { view->OnChangeFilename(); });
}

qzView* qzDocument::GetFirstView() const {
    return m_views.IsEmpty() ? nullptr : m_views.GetFirst()->GetData();
}

qzDocManager* qzDocument::GetDocumentManager() const {
    return m_template ? m_template->GetDocumentManager() : nullptr;
}

bool qzDocument::GetPrintableName(qzString& name) const {
    // The title wins over the file name, which is shown without its directory: with no title,
    // C:\docs\a.txt gives a.txt.
    if (!m_title.IsEmpty())
        name = m_title;
    else if (!m_fileName.IsEmpty())
        name = qzFileNameFromPath(m_fileName);
    else
        name = qzTranslate("unnamed");
    return true;
}

qzString qzDocument::GetPrintableName() const {
    qzString name;
    GetPrintableName(name);
    return name;
}

qzWindow* qzDocument::GetDocumentWindow() const {
    const qzView* view = GetFirstView();
    return view ? view->GetFrame() : qz::GetAppTopWindow();
}
