#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

class qzDocManager;
class qzDocument;
class qzView;

/// The manager offers the template to the user. The other bits are the application's.
constexpr long qzTEMPLATE_VISIBLE = 0x1;

/// Ties a kind of file to a class of documents and a class of views.
class QZ_API qzDocTemplate : public qzObject {
    QZ_CLASS(qzDocTemplate)

public:
    /// The manager takes ownership. `filter` is a wildcard such as "*.txt"; `extension` has no dot.
    qzDocTemplate(qzDocManager* manager, const qzString& description, const qzString& filter,
                  const qzString& directory, const qzString& extension,
                  const qzString& documentName, const qzString& viewName,
                  qzClassInfo* documentClass = nullptr, qzClassInfo* viewClass = nullptr,
                  long flags = qzTEMPLATE_VISIBLE);
    qzDocTemplate(const qzDocTemplate&) = delete;
    qzDocTemplate& operator=(const qzDocTemplate&) = delete;
    ~qzDocTemplate() override;

    /// An empty document with its first view, which the manager owns; null on failure.
    virtual qzDocument* CreateDocument(const qzString& path, long flags = 0);
    /// Null on failure, which a document without other views may not survive.
    virtual qzView* CreateView(qzDocument* document, long flags = 0);

    virtual qzString GetViewName() const { return m_viewName; }
    virtual qzString GetDocumentName() const { return m_documentName; }
    /// Whether the path has the default extension, or a name that a pattern of the file filter
    /// other than "*" and "*.*" takes, in whatever case.
    virtual bool FileMatchesTemplate(const qzString& path);

    long GetFlags() const { return m_flags; }
    bool IsVisible() const { return (m_flags & qzTEMPLATE_VISIBLE) != 0; }
    const qzString& GetFileFilter() const { return m_filter; }
    /// Where the save dialog starts.
    const qzString& GetDirectory() const { return m_directory; }
    const qzString& GetDescription() const { return m_description; }
    const qzString& GetDefaultExtension() const { return m_extension; }
    qzDocManager* GetDocumentManager() const { return m_manager; }
    qzClassInfo* GetDocumentClass() const { return m_documentClass; }
    qzClassInfo* GetViewClass() const { return m_viewClass; }

private:
    long m_flags;
    qzString m_filter;
    qzString m_directory;
    qzString m_description;
    qzString m_extension;
    qzString m_documentName;
    qzString m_viewName;
    qzDocManager* m_manager;
    qzClassInfo* m_documentClass;
    qzClassInfo* m_viewClass;
};
