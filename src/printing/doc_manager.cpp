// The manager's lists, its current view and its file history.
#include <qz/printing/doc_manager.h>

#include "printing/doc_support.h"

qzDocManager* qzDocManager::sm_docManager = nullptr;

QZ_DYNAMIC_CLASS(qzDocManager, qzEvtHandler)

qzDocManager::qzDocManager(long flags, bool initialize) : m_flags(flags) {
    if (initialize)
        qzDocManager::Initialize();
    sm_docManager = this;
}

// Clear runs while sm_docManager still points here, so documents and views being deleted can still
// reach the manager through qz::FindManager. The force argument overrules a document that refuses
// to close.
qzDocManager::~qzDocManager() {
    Clear(true);
    sm_docManager = nullptr;
}

bool qzDocManager::Initialize() {
    // Called from the constructor, this reaches qzDocManager's own OnCreateFileHistory, even if a
    // derived class overrides it. For an override to count, construct with initialize false and
    // call Initialize afterwards.
    m_fileHistory.reset(OnCreateFileHistory());
    return true;
}

bool qzDocManager::ProcessEvent(qzEvent& event) {
    qzView* view = GetCurrentView();
    return (view && view->ProcessEvent(event)) || qzEvtHandler::ProcessEvent(event);
}

bool qzDocManager::CloseDocument(qzDocument* document, bool force) {
    // Close is called even when force is set; force only overrules its refusal.
    if (!document->Close() && !force)
        return false;
    Discard(document);
    return true;
}

void qzDocManager::Discard(qzDocument* document) {
    if (!m_documents.Find(document))
        return;
    document->m_isDiscarded = true;
    document->DeleteAllViews();
    // Deleting the views may already have taken the document out of the list and destroyed it. The
    // pointer is therefore only looked up, and the delete runs only if the document was still
    // listed.
    if (m_documents.DeleteObject(document))
        delete document;
}

bool qzDocManager::CloseDocuments(bool force) {
    // After one refusal `closed` stays false and the && stops further closing: if the second of
    // three documents refuses, the first is gone, the second and third stay open, and the result
    // is false.
    bool closed = true;
    qz::ForEachRemaining(m_documents, [&](qzDocument* document) {
        closed = closed && CloseDocument(document, force);
    });
    return closed;
}

bool qzDocManager::Clear(bool force) {
    if (!CloseDocuments(force))
        return false;
    // Each template's destructor calls DisassociateTemplate, so the list shrinks while it is being
    // walked.
    qz::ForEachRemaining(m_templates, [](qzDocTemplate* docTemplate) { delete docTemplate; });
    return true;
}

void qzDocManager::AssociateTemplate(qzDocTemplate* docTemplate) {
    if (!m_templates.Find(docTemplate))
        m_templates.Append(docTemplate);
}

void qzDocManager::DisassociateTemplate(qzDocTemplate* docTemplate) {
    m_templates.DeleteObject(docTemplate);
}

// Listing a document once matters to Discard, which removes a single entry: a duplicate would be
// left pointing at a deleted document.
void qzDocManager::AddDocument(qzDocument* document) {
    if (!m_documents.Find(document))
        m_documents.Append(document);
}

void qzDocManager::RemoveDocument(qzDocument* document) {
    m_documents.DeleteObject(document);
}

void qzDocManager::DeleteTemplate(qzDocTemplate*, long) {}

bool qzDocManager::FlushDoc(qzDocument*) {
    return false;
}

qzDocTemplate* qzDocManager::MatchTemplate(const qzString&) {
    return nullptr;
}

void qzDocManager::ActivateView(qzView* view, bool activate, bool) {
    m_currentView = activate ? view : nullptr;
}

qzView* qzDocManager::GetCurrentView() const {
    // Without an active view, a lone document's first view stands in. With no document or several,
    // nothing shows which is meant, so the result is null.
    if (m_currentView || m_documents.GetCount() != 1)
        return m_currentView;
    return m_documents.GetFirst()->GetData()->GetFirstView();
}

qzDocument* qzDocManager::GetCurrentDocument() const {
    const qzView* view = GetCurrentView();
    return view ? view->GetDocument() : nullptr;
}

bool qzDocManager::MakeDefaultName(qzString& name) {
    name = qzString::Format(qzTranslate("unnamed%d"), m_nextDefaultNumber++);
    return true;
}

qzString qzDocManager::MakeFrameTitle(qzDocument* document) {
    const qzString application = qz::GetAppNameOr("");
    return document ? document->GetPrintableName() + qzTranslate(" - ") + application : application;
}

qzFileHistory* qzDocManager::OnCreateFileHistory() {
    return new qzFileHistory;
}

void qzDocManager::AddFileToHistory(const qzString& file) {
    if (m_fileHistory)
        m_fileHistory->AddFileToHistory(file);
}

void qzDocManager::RemoveFileFromHistory(int index) {
    if (m_fileHistory)
        m_fileHistory->RemoveFileFromHistory(index);
}

int qzDocManager::GetNoHistoryFiles() const {
    return m_fileHistory ? m_fileHistory->GetCount() : 0;
}

// Empty when there is no history, which the recent-file handlers take as nothing to open.
qzString qzDocManager::GetHistoryFile(int index) const {
    return m_fileHistory ? m_fileHistory->GetHistoryFile(index) : qzString();
}

void qzDocManager::FileHistoryUseMenu(qzMenu* menu) {
    if (m_fileHistory)
        m_fileHistory->UseMenu(menu);
}

void qzDocManager::FileHistoryRemoveMenu(qzMenu* menu) {
    if (m_fileHistory)
        m_fileHistory->RemoveMenu(menu);
}

void qzDocManager::FileHistoryLoad(qzConfigBase& config) {
    if (m_fileHistory)
        m_fileHistory->Load(config);
}

void qzDocManager::FileHistorySave(qzConfigBase& config) {
    if (m_fileHistory)
        m_fileHistory->Save(config);
}

void qzDocManager::FileHistoryAddFilesToMenu() {
    if (m_fileHistory)
        m_fileHistory->AddFilesToMenu();
}

void qzDocManager::FileHistoryAddFilesToMenu(qzMenu* menu) {
    if (m_fileHistory)
        m_fileHistory->AddFilesToMenu(menu);
}
