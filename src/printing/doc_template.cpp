#include <qz/printing/doc_template.h>

#include <qz/printing/doc_manager.h>
#include <qz/core/tokenizer.h>
#include <qz/streams/file_functions.h>

#include "printing/doc_support.h"

#include <algorithm>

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

/// The name of the file without its folder, as the open dialog lists it, in lower case.
qzString GetListedName(const qzString& path, bool* hasExtension = nullptr) {
    qzString name;
    qzString extension;
    qzSplitPath(path.c_str(), nullptr, &name, &extension);
    if (hasExtension)
        *hasExtension = !extension.IsEmpty();
    return (extension.IsEmpty() ? name : name + '.' + extension).Lower();
}

/// A pattern of the filter, in lower case, for the file's name: a folder before it ("docs\*.txt")
/// does not change which names the dialog lists, and its separators are no escapes.
qzString GetNamePattern(const qzString& pattern) {
    const int separator = std::max(pattern.Find('\\', true), pattern.Find('/', true));
    return pattern.Mid(static_cast<unsigned>(separator + 1)).Strip(qzString::both).Lower();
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

int qz::GetOwnExtensionLength(const qzDocTemplate& entry, const qzString& path) {
    bool hasExtension = false;
    const qzString name = GetListedName(path, &hasExtension);
    const qzString extension = entry.GetDefaultExtension().Lower();
    if (extension.IsEmpty())
        return hasExtension ? 0 : 1;
    const qzString ending = '.' + extension;
    return name.EndsWith(ending.c_str()) ? static_cast<int>(ending.Length()) : 0;
}

bool qzDocTemplate::FileMatchesTemplate(const qzString& path) {
    if (qz::GetOwnExtensionLength(*this, path) > 0)
        return true;

    // A file that the open dialog lists under this template's filter is one of its kind, as the
    // dialog shows it: "*.htm;*.html" takes "INDEX.HTML" too. A pattern that takes every file
    // says nothing about the kind, so it decides nothing here.
    const qzString name = GetListedName(path);
    qzStringTokenizer patterns(m_filter, ";");
    while (patterns.HasMoreTokens()) {
        const qzString pattern = GetNamePattern(patterns.GetNextToken());
        if (!IsCatchAll(pattern) && qzMatchWild(pattern, name, false))
            return true;
    }
    return false;
}
