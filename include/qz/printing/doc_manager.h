#pragma once

#include <qz/dialogs/print_data.h>
#include <qz/printing/doc_template.h>
#include <qz/printing/document.h>
#include <qz/printing/file_history.h>
#include <qz/windowing/events.h>

// Flags of CreateDocument(). With neither, the user chooses a file to open.
/// Either of these two bits asks for a new document.
constexpr long qzDOC_NEW = 0x3;
/// Opens the given file, with the template that has its extension.
constexpr long qzDOC_SILENT = 0x4;

/// The manager only keeps its flags for the application.
constexpr long qzDEFAULT_MANAGER_FLAGS = 1;

using qzDocumentList = qzTypedList<qzDocument>;
using qzDocTemplateList = qzTypedList<qzDocTemplate>;

/// Owns the templates, the open documents and the list of recent files, and carries out and enables
/// the standard commands of the File and Edit menus. Make it first, then the templates, then the
/// main frame; delete it last.
class QZ_API qzDocManager : public qzEvtHandler {
    QZ_CLASS(qzDocManager)
    QZ_HAS_EVENT_TABLE

public:
    /// A class that overrides OnCreateFileHistory() passes false and calls Initialize() itself.
    explicit qzDocManager(long flags = qzDEFAULT_MANAGER_FLAGS, bool initialize = true);
    /// Offers to save each modified document, and deletes it whatever the answer.
    ~qzDocManager() override;

    /// The current view sees the event first.
    bool ProcessEvent(qzEvent& event) override;

    /// Makes the file history.
    virtual bool Initialize();
    /// Called when the Open command has opened nothing, after a cancel too.
    virtual void OnOpenFileFailure() {}

    /// A file that an open document holds brings that document to the front instead. At the limit
    /// of open documents, the oldest is closed before another is made. Null after a cancel or
    /// failure.
    virtual qzDocument* CreateDocument(const qzString& path, long flags = 0);
    /// A further view, of a type that the user chooses if there are several.
    virtual qzView* CreateView(qzDocument* document, long flags = 0);

    // The library does not call these three, and they do nothing.
    virtual void DeleteTemplate(qzDocTemplate* docTemplate, long flags = 0);
    virtual bool FlushDoc(qzDocument* document);
    virtual qzDocTemplate* MatchTemplate(const qzString& path);

    /// Asks for a file to open. Returns the template of the chosen filter.
    virtual qzDocTemplate* SelectDocumentPath(qzDocTemplate** templates, int count, qzString& path,
                                              long flags, bool save = false);
    /// These two ask only if there is a choice among the visible templates. Null after a cancel.
    virtual qzDocTemplate* SelectDocumentType(qzDocTemplate** templates, int count,
                                              bool sort = false);
    virtual qzDocTemplate* SelectViewType(qzDocTemplate** templates, int count, bool sort = false);
    /// Looks at invisible templates too.
    virtual qzDocTemplate* FindTemplateForPath(const qzString& path);

    virtual void ActivateView(qzView* view, bool activate = true, bool deleting = false);
    /// The active view, or else the first view of the only document.
    virtual qzView* GetCurrentView() const;
    qzDocument* GetCurrentDocument() const;

    /// "unnamed1", "unnamed2" and so on.
    virtual bool MakeDefaultName(qzString& name);
    /// The document's name and the application's.
    virtual qzString MakeFrameTitle(qzDocument* document);

    // Without a history these do nothing.
    virtual qzFileHistory* OnCreateFileHistory();
    virtual qzFileHistory* GetFileHistory() const { return m_fileHistory.get(); }
    virtual void AddFileToHistory(const qzString& file);
    virtual void RemoveFileFromHistory(int index);
    virtual int GetNoHistoryFiles() const;
    virtual qzString GetHistoryFile(int index) const;
    virtual void FileHistoryUseMenu(qzMenu* menu);
    virtual void FileHistoryRemoveMenu(qzMenu* menu);
    virtual void FileHistoryLoad(qzConfigBase& config);
    virtual void FileHistorySave(qzConfigBase& config);
    virtual void FileHistoryAddFilesToMenu();
    virtual void FileHistoryAddFilesToMenu(qzMenu* menu);

    /// Closes and deletes the documents, oldest first. Unless forced, it stops with false at the
    /// first that the user wants to keep open.
    bool CloseDocuments(bool force = true);
    /// The same, and then deletes the templates.
    bool Clear(bool force = true);

    // Templates and documents call these themselves.
    void AssociateTemplate(qzDocTemplate* docTemplate);
    void DisassociateTemplate(qzDocTemplate* docTemplate);
    void AddDocument(qzDocument* document);
    void RemoveDocument(qzDocument* document);

    const qzDocumentList& GetDocuments() const { return m_documents; }
    const qzDocTemplateList& GetTemplates() const { return m_templates; }
    long GetFlags() const { return m_flags; }
    /// The printer settings of the print-setup command, with which printing and preview start.
    const qzPrintData& GetPrintData() const { return m_printData; }
    void SetPrintData(const qzPrintData& data) { m_printData = data; }
    int GetMaxDocsOpen() const { return m_maxDocsOpen; }
    void SetMaxDocsOpen(int count) { m_maxDocsOpen = count; }
    /// Where the open dialog starts.
    const qzString& GetLastDirectory() const { return m_lastDirectory; }
    void SetLastDirectory(const qzString& directory) { m_lastDirectory = directory; }

    void OnFileOpen(qzCommandEvent& event);
    void OnFileClose(qzCommandEvent& event);
    void OnFileCloseAll(qzCommandEvent& event);
    void OnFileRevert(qzCommandEvent& event);
    void OnFileNew(qzCommandEvent& event);
    void OnFileSave(qzCommandEvent& event);
    void OnFileSaveAs(qzCommandEvent& event);
    void OnUndo(qzCommandEvent& event);
    void OnRedo(qzCommandEvent& event);
    void OnPrint(qzCommandEvent& event);
    /// What the user chooses is not kept.
    void OnPrintSetup(qzCommandEvent& event);
    void OnPreview(qzCommandEvent& event);

    void OnUpdateFileOpen(qzUpdateUIEvent& event) { event.Enable(true); }
    void OnUpdateFileClose(qzUpdateUIEvent& event) { EnableForDocument(event); }
    void OnUpdateFileRevert(qzUpdateUIEvent& event) { EnableForDocument(event); }
    void OnUpdateFileNew(qzUpdateUIEvent& event) { event.Enable(true); }
    void OnUpdateFileSave(qzUpdateUIEvent& event);
    void OnUpdateFileSaveAs(qzUpdateUIEvent& event) { EnableForDocument(event); }
    void OnUpdateUndo(qzUpdateUIEvent& event);
    void OnUpdateRedo(qzUpdateUIEvent& event);
    void OnUpdatePrint(qzUpdateUIEvent& event) { EnableForDocument(event); }
    void OnUpdatePrintSetup(qzUpdateUIEvent& event) { event.Enable(true); }
    void OnUpdatePreview(qzUpdateUIEvent& event) { EnableForDocument(event); }

    /// The manager made last; null once a manager has been deleted.
    static qzDocManager* sm_docManager;

private:
    friend class qzDocTemplate;
    friend class qzView;

    bool CloseDocument(qzDocument* document, bool force = false);
    /// Deletes the views and the document without asking, unless they are gone already.
    void Discard(qzDocument* document);
    qzDocument* CreateFrom(qzDocTemplate* docTemplate, const qzString& path, long flags);
    qzDocument* OpenWith(qzDocTemplate* docTemplate, const qzString& path, long flags);
    /// Closes the oldest document when the limit is reached. False if it stays open.
    bool MakeRoom();
    void EnableForDocument(qzUpdateUIEvent& event) const;
    qzCommandProcessor* FindProcessorOrSkip(qzEvent& event) const;
    void UpdateEditItem(qzUpdateUIEvent& event, bool (qzCommandProcessor::*isPossible)() const);

    long m_flags;
    int m_nextDefaultNumber = 1;
    int m_maxDocsOpen = 10000;
    qzDocumentList m_documents;
    qzDocTemplateList m_templates;
    qzView* m_currentView = nullptr;
    std::unique_ptr<qzFileHistory> m_fileHistory;
    qzString m_lastDirectory;
    qzPrintData m_printData;
};
