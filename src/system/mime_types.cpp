#include <qz/system/mime_types.h>

#include <qz/core/critical_section.h>
#include <qz/core/module.h>

#include "system/mime_registry.h"

#include <cstdarg>

namespace {

qzMimeTypesManager globalManager;

} // namespace

qzMimeTypesManager* qzTheMimeTypesManager = &globalManager;

qzFileTypeInfo::qzFileTypeInfo(const char* mimeType, const char* openCommand,
                               const char* printCommand, const char* description, ...)
    : m_mimeType(mimeType), m_openCommand(openCommand), m_printCommand(printCommand),
      m_description(description) {
    va_list extensions;
    va_start(extensions, description);
    while (const char* const extension = va_arg(extensions, const char*))
        m_extensions.Add(extension);
    va_end(extensions);
}

qzFileTypeInfo::qzFileTypeInfo(const qzArrayString& fields) {
    unsigned next = 0;
    for (qzString* field : {&m_mimeType, &m_openCommand, &m_printCommand, &m_description}) {
        if (next < fields.GetCount())
            *field = fields[next++];
    }
    while (next < fields.GetCount())
        m_extensions.Add(fields[next++]);
}

qzString qzFileType::MessageParameters::GetNamedParameter(const qzString&) const {
    return qzString();
}

qzFileType::MessageParameters::~MessageParameters() = default;

qzFileType::qzFileType() : m_impl(std::make_unique<qzFileTypeImpl>()) {}

qzFileType::qzFileType(const qzFileTypeInfo& info) : m_info(&info) {}

qzFileType::~qzFileType() = default;

bool qzFileType::GetMimeType(qzString* mimeType) const {
    if (!mimeType)
        return false;
    if (m_impl)
        return m_impl->GetMimeType(*mimeType);
    *mimeType = m_info->GetMimeType().Clone();
    return true;
}

bool qzFileType::GetMimeTypes(qzArrayString& mimeTypes) const {
    qzString mimeType;
    if (!GetMimeType(&mimeType))
        return false;
    mimeTypes.Empty();
    mimeTypes.Add(mimeType);
    return true;
}

bool qzFileType::GetExtensions(qzArrayString& extensions) const {
    if (m_impl)
        return m_impl->GetExtensions(extensions);
    extensions.Empty();
    for (const qzString& extension : m_info->GetExtensions())
        extensions.Add(extension.Clone());
    return true;
}

bool qzFileType::GetDescription(qzString* description) const {
    if (!description)
        return false;
    if (m_impl)
        return m_impl->GetDescription(*description);
    *description = m_info->GetDescription().Clone();
    return true;
}

bool qzFileType::GetCommand(const char* verb, const qzString& described, qzString& command,
                            const MessageParameters& parameters) const {
    command = m_impl ? m_impl->GetCommand(verb, parameters) : ExpandCommand(described, parameters);

    // A description may have no command, and succeeds with that; a refused value never does.
    return !command.IsEmpty() || (m_info && described.IsEmpty());
}

bool qzFileType::GetOpenCommand(qzString* command, const MessageParameters& parameters) const {
    return command && GetCommand("open", m_info ? m_info->GetOpenCommand().Clone() : qzString(),
                                 *command, parameters);
}

qzString qzFileType::GetOpenCommand(const qzString& fileName) const {
    qzString command;
    GetOpenCommand(&command, MessageParameters(fileName));
    return command;
}

bool qzFileType::GetPrintCommand(qzString* command, const MessageParameters& parameters) const {
    return command && GetCommand("print", m_info ? m_info->GetPrintCommand().Clone() : qzString(),
                                 *command, parameters);
}

size_t qzFileType::GetAllCommands(qzArrayString* verbs, qzArrayString* commands,
                                  const MessageParameters& parameters) const {
    if (verbs)
        verbs->Empty();
    if (commands)
        commands->Empty();
    if (m_impl)
        return m_impl->GetAllCommands(verbs, commands, parameters);

    size_t count = 0;
    for (const auto& [verb, command] : {std::pair("open", m_info->GetOpenCommand().Clone()),
                                        std::pair("print", m_info->GetPrintCommand().Clone())}) {
        if (command.IsEmpty())
            continue;
        if (verbs)
            verbs->Add(verb);
        if (commands)
            commands->Add(ExpandCommand(command, parameters));
        ++count;
    }
    return count;
}

bool qzFileType::SetCommand(const qzString& command, const qzString& verb, bool) {
    return m_impl && m_impl->SetCommand(command, verb);
}

bool qzFileType::SetDefaultIcon(const qzString& iconFile, int index) {
    if (!m_impl)
        return false;
    const qzString file = iconFile.IsEmpty() ? m_impl->GetProgram() : iconFile;
    return !file.IsEmpty() && m_impl->SetDefaultIcon(file, index);
}

bool qzFileType::Unassociate() {
    return m_impl && m_impl->Unassociate();
}

bool qzMimeTypesManager::IsOfType(const qzString& mimeType, const qzString& wildcard) {
    const qzString subtype = wildcard.AfterFirst('/');
    return wildcard.BeforeFirst('/').IsSameAs(mimeType.BeforeFirst('/'), false) &&
           (subtype == "*" || subtype.IsSameAs(mimeType.AfterFirst('/'), false));
}

qzMimeTypesManager::qzMimeTypesManager() = default;

qzMimeTypesManager::~qzMimeTypesManager() = default;

qzMimeTypesManagerImpl& qzMimeTypesManager::EnsureImpl() {
    // Worker threads look types up too.
    static qzCriticalSection lock;
    const qzCriticalSectionLocker locked(lock);
    if (!m_impl)
        m_impl = std::make_unique<qzMimeTypesManagerImpl>();
    return *m_impl;
}

qzFileType* qzMimeTypesManager::GetFileTypeFromExtension(const qzString& extension) {
    if (qzFileType* const type = EnsureImpl().GetFileTypeFromExtension(extension))
        return type;
    // As in the registry, the case of an extension does not matter ("PHOTO.JPG" is a JPEG file)
    // and a leading dot may be given.
    const qzString bare = extension.StartsWith(".") ? extension.Mid(1) : extension;
    for (const qzFileTypeInfo& fallback : m_fallbacks) {
        if (fallback.GetExtensions().Index(bare, false) != qzNOT_FOUND)
            return new qzFileType(fallback);
    }
    return nullptr;
}

qzFileType* qzMimeTypesManager::GetFileTypeFromMimeType(const qzString& mimeType) {
    if (qzFileType* const type = EnsureImpl().GetFileTypeFromMimeType(mimeType))
        return type;
    for (const qzFileTypeInfo& fallback : m_fallbacks) {
        if (IsOfType(mimeType, fallback.GetMimeType()))
            return new qzFileType(fallback);
    }
    return nullptr;
}

size_t qzMimeTypesManager::EnumAllFileTypes(qzArrayString& mimeTypes) {
    EnsureImpl().EnumAllFileTypes(mimeTypes);
    for (const qzFileTypeInfo& fallback : m_fallbacks) {
        if (mimeTypes.Index(fallback.GetMimeType()) == qzNOT_FOUND)
            mimeTypes.Add(fallback.GetMimeType().Clone());
    }
    return mimeTypes.GetCount();
}

void qzMimeTypesManager::AddFallbacks(const qzFileTypeInfo* descriptions) {
    for (; descriptions && descriptions->IsValid(); ++descriptions)
        m_fallbacks.Add(*descriptions);
}

qzFileType* qzMimeTypesManager::Associate(const qzFileTypeInfo& info) {
    return EnsureImpl().Associate(info);
}

bool qzMimeTypesManager::Unassociate(qzFileType* fileType) {
    return fileType && fileType->Unassociate();
}

class qzMimeTypeCmnModule : public qzModule {
    QZ_CLASS(qzMimeTypeCmnModule)

public:
    bool OnInit() override { return true; }

    void OnExit() override {
        globalManager.m_impl.reset();
        globalManager.m_fallbacks.Clear();
    }
};

QZ_DYNAMIC_CLASS(qzMimeTypeCmnModule, qzModule)
