#include <qz/printing/doc_template.h>

#include <qz/printing/doc_manager.h>
#include <qz/core/tokenizer.h>
#include <qz/streams/file_functions.h>

namespace {

/// Null if the record is missing, has no factory, or makes something else.
template <typename T>
T* Instantiate(const qzClassInfo* record) {
    qzObject* object = record ? record->CreateObject() : nullptr;
    T* instance = dynamic_cast<T*>(object);
    if (!instance)
        delete object;
    return instance;
}

bool IsCatchAll(const qzString& pattern) {
    return pattern.IsEmpty() || pattern == "*" || pattern == "*.*";
}

} // namespace

QZ_ABSTRACT_CLASS(qzDocTemplate, qzObject)

qzDocTemplate::qzDocTemplate(qzDocManager* manager, const qzString& description,
                             const qzString& filter, const qzString& directory,
                             const qzString& extension, const qzString& documentName,
                             const qzString& viewName, qzClassInfo* documentClass,
                             qzClassInfo* viewClass, long flags)
    : m_flags(flags), m_filter(filter), m_directory(directory), m_description(description),
      m_extension(extension), m_documentName(documentName), m_viewName(viewName),
      m_manager(manager), m_documentClass(documentClass), m_viewClass(viewClass) {
    m_manager->AssociateTemplate(this);
}

qzDocTemplate::~qzDocTemplate() {
    m_manager->DisassociateTemplate(this);
}

qzDocument* qzDocTemplate::CreateDocument(const qzString& path, long flags) {
    auto* document = Instantiate<qzDocument>(m_documentClass);
    if (!document)
        return nullptr;

    document->SetFilename(path);
    document->SetDocumentTemplate(this);
    m_manager->AddDocument(document);
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    if (document->OnCreate(path, flags))
        return document;

    m_manager->Discard(document);
    return nullptr;
}

qzView* qzDocTemplate::CreateView(qzDocument* document, long flags) {
    std::unique_ptr<qzView> view(Instantiate<qzView>(m_viewClass));
    if (!view)
        return nullptr;
    view->SetDocument(document);
    return view->OnCreate(document, flags) ? view.release() : nullptr;
}

bool qzDocTemplate::FileMatchesTemplate(const qzString& path) {
    qzString name;
    qzString extension;
    qzSplitPath(path.c_str(), nullptr, &name, &extension);
    if (extension.CmpNoCase(m_extension.c_str()) == 0)
        return true;

    // A file that the open dialog lists under this template's filter is one of its kind, as the
    // dialog shows it: "*.htm;*.html" takes "INDEX.HTML" too. A pattern that takes every file
    // says nothing about the kind, so it decides nothing here.
    const qzString fullName = (extension.IsEmpty() ? name : name + '.' + extension).Lower();
    qzStringTokenizer patterns(m_filter, ";");
    while (patterns.HasMoreTokens()) {
        const qzString pattern = patterns.GetNextToken().Strip(qzString::both).Lower();
        if (!IsCatchAll(pattern) && qzMatchWild(pattern, fullName, false))
            return true;
    }
    return false;
}
