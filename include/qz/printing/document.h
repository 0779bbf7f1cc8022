#pragma once

#include <qz/printing/view.h>

class qzCommandProcessor;
class qzDocManager;
class qzDocTemplate;
class qzInputStream;
class qzOutputStream;
class qzWindow;

/// The data behind one file. Derive from it, give the class a record with a factory, and override
/// SaveObject(), LoadObject() and DeleteContents(). Failures are shown in message boxes.
///
/// A document deletes itself when its last view goes, unless the user cancels that.
class QZ_API qzDocument : public qzEvtHandler {
    QZ_CLASS(qzDocument)

public:
    explicit qzDocument(qzDocument* parent = nullptr) : m_parent(parent) {}
    /// Deletes the command processor. Views that are left stay, without a document.
    ~qzDocument() override;

    /// Offers to save and empties the document, without deleting it. False if the user cancels.
    virtual bool Close();
    /// Asks for a name if the document has never been in a file.
    virtual bool Save();
    /// Refuses the file of another open document. The document keeps its name if this fails.
    virtual bool SaveAs();
    virtual bool Revert() { return false; }

    /// These two report a failure through the last error of the stream that they return.
    virtual qzOutputStream& SaveObject(qzOutputStream& stream) { return stream; }
    virtual qzInputStream& LoadObject(qzInputStream& stream) { return stream; }

    /// Writes a new file beside `file` and then moves it there, so a failure damages nothing. When
    /// another program holds `file` open without letting it be deleted, the move is refused and the
    /// new bytes are written into `file` instead. Nothing is left beside it either way.
    virtual bool OnSaveDocument(const qzString& file);
    virtual bool OnOpenDocument(const qzString& file);
    virtual bool OnNewDocument();
    virtual bool OnCloseDocument();
    /// Asks whether to save a modified document. True if its contents may now be dropped.
    virtual bool OnSaveModified();
    /// Makes the first view.
    virtual bool OnCreate(const qzString& path, long flags);

    virtual qzCommandProcessor* OnCreateCommandProcessor();
    virtual qzCommandProcessor* GetCommandProcessor() const { return m_commandProcessor; }
    /// Takes ownership. The former processor is the caller's again.
    virtual void SetCommandProcessor(qzCommandProcessor* processor) {
        m_commandProcessor = processor;
    }

    /// The document may be gone when this returns.
    virtual void OnChangedViewList();
    /// Frees the data. The destructor cannot reach an override.
    virtual bool DeleteContents() { return true; }
    virtual bool Draw(qzDC& dc);
    virtual bool IsModified() const { return m_isModified; }
    virtual void Modify(bool modified) { m_isModified = modified; }

    virtual bool AddView(qzView* view);
    /// The document may be gone when this returns.
    virtual bool RemoveView(qzView* view);
    /// Calls OnUpdate() of every view but the sender.
    virtual void UpdateAllViews(qzView* sender = nullptr, qzObject* hint = nullptr);
    virtual void NotifyClosing();
    /// Closes and deletes each view, and then the document. False if a view refuses.
    virtual bool DeleteAllViews();

    virtual qzDocManager* GetDocumentManager() const;
    virtual qzDocTemplate* GetDocumentTemplate() const { return m_template; }
    virtual void SetDocumentTemplate(qzDocTemplate* docTemplate) { m_template = docTemplate; }

    /// The title, or else the file's name without its folder.
    virtual bool GetPrintableName(qzString& name) const;
    qzString GetPrintableName() const;
    /// The parent for the document's dialogs.
    virtual qzWindow* GetDocumentWindow() const;

    const qzViewList& GetViews() const { return m_views; }
    qzView* GetFirstView() const;
    qzDocument* GetParentDocument() const { return m_parent; }

    /// The full path, or the default name of a new document.
    const qzString& GetFilename() const { return m_fileName; }
    void SetFilename(const qzString& name, bool notifyViews = false);
    const qzString& GetTitle() const { return m_title; }
    void SetTitle(const qzString& title) { m_title = title; }
    /// The name of the document's type, by which templates for further views are found.
    const qzString& GetDocumentName() const { return m_typeName; }
    void SetDocumentName(const qzString& name) { m_typeName = name; }
    /// Whether the document has been written to its file or read from it.
    bool GetDocumentSaved() const { return m_isSaved; }
    void SetDocumentSaved(bool saved = true) { m_isSaved = saved; }

private:
    friend class qzDocManager;
    friend class qzView;

    qzString AskForFilename() const;
    bool ReportFileError(const char* message) const;
    bool CloseWithOthers(qzView& view);
    bool MayDropContents() { return m_isDiscarded || OnSaveModified(); }

    qzViewList m_views;
    qzString m_fileName;
    qzString m_title;
    qzString m_typeName;
    qzDocTemplate* m_template = nullptr;
    bool m_isModified = false;
    qzDocument* m_parent;
    qzCommandProcessor* m_commandProcessor = nullptr;
    bool m_isSaved = false;
    /// The document is on its way out: the user is not asked again, and no view can refuse.
    bool m_isDiscarded = false;
    bool m_isClosingAllViews = false;
};

/// For documents whose data are in a file of their own. True if every byte was copied.
QZ_API bool qzTransferFileToStream(const qzString& file, qzOutputStream& stream);
QZ_API bool qzTransferStreamToFile(qzInputStream& stream, const qzString& file);
