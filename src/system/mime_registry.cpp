#include "system/mime_registry.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/registry.h>

#include "system/command_syntax.h"
#include "system/mime_command.h"

#include <cstdlib>

namespace {

constexpr char kMimeDatabase[] = "MIME\\Database\\Content Type";
constexpr char kContentType[] = "Content Type";
constexpr char kExtension[] = "Extension";
constexpr char kShell[] = "\\shell";
constexpr char kCommand[] = "\\command";
constexpr char kDefaultIcon[] = "\\DefaultIcon";
constexpr char kOpen[] = "open";
constexpr const char* kDefaultValue = nullptr;

bool KeyExists(const qzString& key) {
    return qzRegKey(qzRegKey::HKCR, key).Exists();
}

bool ReadValue(const qzString& key, const char* name, qzString& value) {
    const qzLogNull quiet;
    return qzRegKey(qzRegKey::HKCR, key).QueryValue(name, value);
}

/// Empty when there is no such text.
qzString ReadText(const qzString& key, const char* name) {
    qzString value;
    ReadValue(key, name, value);
    return value;
}

qzString ReadDefaultValue(const qzString& key) {
    return ReadText(key, kDefaultValue);
}

bool WriteValue(const qzString& keyName, const char* name, const qzString& value) {
    qzRegKey key(qzRegKey::HKCR, keyName);
    return key.Create() && key.SetValue(name, value);
}

bool DeleteKey(const qzString& key) {
    return qzRegKey(qzRegKey::HKCR, key).DeleteSelf();
}

void AppendSubkeys(const qzString& keyName, qzArrayString& names) {
    const qzLogNull quiet;
    const qzRegKey key(qzRegKey::HKCR, keyName);
    qzString name;
    long index;
    for (bool more = key.GetFirstKey(name, index); more; more = key.GetNextKey(name, index))
        names.Add(name);
}

qzString WithDot(const qzString& extension) {
    return extension.StartsWith(".") ? extension : '.' + extension;
}

qzString MimeKey(const qzString& mimeType) {
    return qzString(kMimeDatabase) + '\\' + mimeType;
}

/// Empty when a field would hold a separator, and so shift those after it.
qzString MakeDdeCommand(const qzString& commandLine, const qzString& ddeKey,
                        const qzString& fileName) {
    const auto field = [](const qzString& key) {
        return qz::FromShellSyntax(ReadDefaultValue(key)).text;
    };
    const qzString topic = field(ddeKey + "\\Topic");
    const qz::DdeRequest request = {field(ddeKey + "\\Application"),
                                    topic.IsEmpty() ? qzString("System") : topic, field(ddeKey)};
    // The request comes last and may hold anything; the file name may go into any field.
    if (!qz::FitsDdeField(commandLine + request.server + request.topic + fileName))
        return qzString();
    return qz::FormatDdeCommand({commandLine, request});
}

qzString ChooseTypeName(const qzFileTypeInfo& info) {
    if (!info.GetShortDescription().IsEmpty())
        return info.GetShortDescription();
    const qzString extension = WithDot(info.GetExtensions()[0]);
    const qzString existing = ReadDefaultValue(extension);
    return existing.IsEmpty() ? extension.Mid(1) + "_file" : existing;
}

bool LinkExtension(const qzString& extension, const qzString& typeName, const qzString& mimeType) {
    return WriteValue(extension, kDefaultValue, typeName) &&
           (mimeType.IsEmpty() || (WriteValue(extension, kContentType, mimeType) &&
                                   WriteValue(MimeKey(mimeType), kExtension, extension)));
}

bool Describe(qzFileTypeImpl& type, const qzFileTypeInfo& info) {
    return (info.GetOpenCommand().IsEmpty() || type.SetCommand(info.GetOpenCommand(), kOpen)) &&
           (info.GetPrintCommand().IsEmpty() || type.SetCommand(info.GetPrintCommand(), "print")) &&
           (info.GetDescription().IsEmpty() || type.SetDescription(info.GetDescription())) &&
           (info.GetIconFile().IsEmpty() ||
            type.SetDefaultIcon(info.GetIconFile(), info.GetIconIndex()));
}

} // namespace

void qzFileTypeImpl::Init(const qzString& typeName, const qzString& extension) {
    m_extension = WithDot(extension);
    m_typeName = typeName.IsEmpty() ? m_extension.Mid(1) + "_auto_file" : typeName;
}

qzString qzFileTypeImpl::GetVerbPath(const qzString& verb) const {
    return m_typeName + kShell + '\\' + verb + kCommand;
}

/// The extension's own verbs count only when its type has none.
qzString qzFileTypeImpl::FindShellKey() const {
    return (KeyExists(m_typeName + kShell) ? m_typeName : m_extension) + kShell;
}

qzString qzFileTypeImpl::FindVerbKey(const qzString& verb) const {
    return FindShellKey() + '\\' + verb;
}

qzString qzFileTypeImpl::GetCommand(const qzString& verb,
                                    const MessageParameters& parameters) const {
    const qzString verbKey = FindVerbKey(verb);
    qzString registered;
    if (!ReadValue(verbKey + kCommand, kDefaultValue, registered))
        return qzString();

    const auto [command, hasFileName] = qz::FromShellSyntax(registered);
    const qzString ddeKey = verbKey + "\\DDEExec";
    const qzString dde =
        KeyExists(ddeKey) ? MakeDdeCommand(command, ddeKey, parameters.GetFileName()) : qzString();
    if (!dde.IsEmpty())
        return qzFileType::ExpandCommand(dde, parameters);

    // Without a program in front of it, the document itself would be run.
    if (command.Strip().IsEmpty())
        return qzString();
    return qzFileType::ExpandCommand(hasFileName ? command : command + " %s", parameters);
}

size_t qzFileTypeImpl::GetAllCommands(qzArrayString* verbs, qzArrayString* commands,
                                      const MessageParameters& parameters) const {
    qzArrayString found;
    AppendSubkeys(FindShellKey(), found);
    size_t count = 0;
    for (const qzString& verb : found) {
        // A verb that runs nothing through this library, such as one that a shell extension
        // handles, is no command.
        const qzString command = GetCommand(verb, parameters);
        if (command.IsEmpty())
            continue;
        const bool first = verb.IsSameAs(kOpen, false);
        if (verbs)
            verbs->Insert(verb, first ? 0 : verbs->GetCount());
        if (commands)
            commands->Insert(command, first ? 0 : commands->GetCount());
        ++count;
    }
    return count;
}

qzString qzFileTypeImpl::GetProgram() const {
    return qz::ProgramOf(ReadDefaultValue(FindVerbKey(kOpen) + kCommand));
}

bool qzFileTypeImpl::GetExtensions(qzArrayString& extensions) const {
    extensions.Empty();
    extensions.Add(m_extension);
    return true;
}

bool qzFileTypeImpl::GetMimeType(qzString& mimeType) const {
    return ReadValue(m_extension, kContentType, mimeType);
}

bool qzFileTypeImpl::GetDescription(qzString& description) const {
    return ReadValue(m_typeName, kDefaultValue, description);
}

bool qzFileTypeImpl::GetIconLocation(qzString& iconFile, int& iconIndex) const {
    qzString location;
    if (!ReadValue(m_typeName + kDefaultIcon, kDefaultValue, location))
        return false;

    // Installers often quote the file, and then a comma in its name is no separator.
    qzString rest;
    if (location.Strip(qzString::leading).StartsWith("\"", &rest) && rest.Contains("\"")) {
        iconFile = rest.BeforeFirst('"');
        iconIndex = std::atoi(rest.AfterFirst('"').AfterFirst(','));
        return true;
    }

    const qzString file = location.BeforeLast(',');
    iconFile = file.IsEmpty() ? location : file;
    iconIndex = file.IsEmpty() ? 0 : std::atoi(location.AfterLast(','));
    return true;
}

bool qzFileTypeImpl::EnsureExtKeyExists() {
    if (KeyExists(m_extension) || WriteValue(m_extension, kDefaultValue, m_typeName))
        return true;
    qzLogError(qzTranslate("Failed to create registry entry for '%s' files."), m_extension.c_str());
    return false;
}

bool qzFileTypeImpl::SetCommand(const qzString& command, const qzString& verb) {
    return !verb.IsEmpty() && EnsureExtKeyExists() &&
           WriteValue(GetVerbPath(verb), kDefaultValue, qz::ToShellSyntax(command));
}

bool qzFileTypeImpl::SetDefaultIcon(const qzString& iconFile, int index) {
    return EnsureExtKeyExists() && WriteValue(m_typeName + kDefaultIcon, kDefaultValue,
                                              qzString::Format("%s,%d", iconFile.c_str(), index));
}

bool qzFileTypeImpl::SetDescription(const qzString& description) {
    return !description.IsEmpty() && EnsureExtKeyExists() &&
           WriteValue(m_typeName, kDefaultValue, description);
}

bool qzFileTypeImpl::RemoveCommand(const qzString& verb) {
    return DeleteKey(GetVerbPath(verb));
}

bool qzFileTypeImpl::RemoveOpenCommand() {
    return RemoveCommand(kOpen);
}

bool qzFileTypeImpl::NamesThisType(const qzString& extension) const {
    const qzString named = ReadDefaultValue(extension);
    return named.IsEmpty() || named.IsSameAs(m_typeName, false);
}

/// The MIME type goes with the extension that it names. An extension that another program has
/// since given to a type of its own is that program's, with its MIME type.
bool qzFileTypeImpl::RemoveExtension(const qzString& extension) {
    if (!NamesThisType(extension))
        return true;
    qzString mimeType, named;
    const bool namesIt = ReadValue(extension, kContentType, mimeType) && !mimeType.IsEmpty() &&
                         ReadValue(MimeKey(mimeType), kExtension, named) &&
                         named.IsSameAs(extension, false);
    const bool mimeTypeRemoved = !namesIt || DeleteKey(MimeKey(mimeType));
    return DeleteKey(extension) && mimeTypeRemoved;
}

bool qzFileTypeImpl::RemoveMimeType() {
    return RemoveExtension(m_extension);
}

/// The other extensions that one association made with this one: they name the same type and the
/// same MIME type, or, like this one, none.
qzArrayString qzFileTypeImpl::GetSiblingExtensions() const {
    const qzString mimeType = ReadText(m_extension, kContentType);
    qzArrayString keys, siblings;
    AppendSubkeys(qzString(), keys);
    for (const qzString& key : keys) {
        if (key.StartsWith(".") && !key.IsSameAs(m_extension, false) &&
            ReadDefaultValue(key).IsSameAs(m_typeName, false) &&
            ReadText(key, kContentType).IsSameAs(mimeType, false))
            siblings.Add(key);
    }
    return siblings;
}

bool qzFileTypeImpl::RemoveDefaultIcon() {
    return DeleteKey(m_typeName + kDefaultIcon);
}

bool qzFileTypeImpl::RemoveDescription() {
    return DeleteKey(m_typeName);
}

bool qzFileTypeImpl::Unassociate() {
    const qzArrayString siblings = GetSiblingExtensions();
    bool removed = RemoveOpenCommand();
    removed &= RemoveDefaultIcon();
    removed &= RemoveMimeType();
    for (const qzString& extension : siblings)
        removed &= RemoveExtension(extension);
    removed &= RemoveDescription();
    return removed;
}

qzFileType* qzMimeTypesManagerImpl::CreateFileType(const qzString& typeName,
                                                   const qzString& extension) {
    auto* const type = new qzFileType;
    type->m_impl->Init(typeName, extension);
    return type;
}

qzFileType* qzMimeTypesManagerImpl::GetFileTypeFromExtension(const qzString& extension) const {
    const qzString key = WithDot(extension);
    return KeyExists(key) ? CreateFileType(ReadDefaultValue(key), key) : nullptr;
}

qzFileType* qzMimeTypesManagerImpl::GetFileTypeFromMimeType(const qzString& mimeType) const {
    qzString extension;
    return ReadValue(MimeKey(mimeType), kExtension, extension) ? GetFileTypeFromExtension(extension)
                                                               : nullptr;
}

void qzMimeTypesManagerImpl::EnumAllFileTypes(qzArrayString& mimeTypes) const {
    AppendSubkeys(kMimeDatabase, mimeTypes);
}

qzFileType* qzMimeTypesManagerImpl::Associate(const qzFileTypeInfo& info) {
    const qzArrayString& extensions = info.GetExtensions();
    if (extensions.IsEmpty() || extensions[0].IsEmpty())
        return nullptr;

    const qzString typeName = ChooseTypeName(info);
    qzString lastExtension;
    for (const qzString& extension : extensions) {
        if (extension.IsEmpty())
            continue;
        lastExtension = WithDot(extension);
        if (!LinkExtension(lastExtension, typeName, info.GetMimeType()))
            return nullptr;
    }

    std::unique_ptr<qzFileType> type(CreateFileType(typeName, lastExtension));
    const bool written =
        qzRegKey(qzRegKey::HKCR, typeName).Create() && Describe(*type->m_impl, info);
    return written ? type.release() : nullptr;
}
