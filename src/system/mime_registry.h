// The file types that Windows keeps below HKEY_CLASSES_ROOT.
#pragma once

#include <qz/system/mime_types.h>

/// One extension and the type that it names. Reading logs nothing.
class qzFileTypeImpl {
public:
    using MessageParameters = qzFileType::MessageParameters;

    void Init(const qzString& typeName, const qzString& extension);

    /// The expanded command, through DDE where the type asks for it; empty when there is none.
    qzString GetCommand(const qzString& verb, const MessageParameters& parameters) const;
    size_t GetAllCommands(qzArrayString* verbs, qzArrayString* commands,
                          const MessageParameters& parameters) const;
    /// The program that opens the type; empty when there is none.
    qzString GetProgram() const;

    bool GetExtensions(qzArrayString& extensions) const;
    bool GetMimeType(qzString& mimeType) const;
    bool GetDescription(qzString& description) const;
    /// The file's name may hold environment variables.
    bool GetIconLocation(qzString& iconFile, int& iconIndex) const;

    bool SetCommand(const qzString& command, const qzString& verb);
    bool SetDefaultIcon(const qzString& iconFile, int index);
    bool SetDescription(const qzString& description);

    bool Unassociate();

private:
    qzString GetVerbPath(const qzString& verb) const;
    qzString FindShellKey() const;
    qzString FindVerbKey(const qzString& verb) const;
    qzArrayString GetSiblingExtensions() const;
    bool EnsureExtKeyExists();

    bool RemoveCommand(const qzString& verb);
    bool RemoveOpenCommand();
    /// Whether the extension names this type, or none.
    bool NamesThisType(const qzString& extension) const;
    bool RemoveExtension(const qzString& extension);
    bool RemoveMimeType();
    bool RemoveDefaultIcon();
    bool RemoveDescription();

    qzString m_typeName;
    /// With its dot.
    qzString m_extension;
};

class qzMimeTypesManagerImpl {
public:
    qzFileType* GetFileTypeFromExtension(const qzString& extension) const;
    qzFileType* GetFileTypeFromMimeType(const qzString& mimeType) const;
    void EnumAllFileTypes(qzArrayString& mimeTypes) const;
    qzFileType* Associate(const qzFileTypeInfo& info);

private:
    static qzFileType* CreateFileType(const qzString& typeName, const qzString& extension);
};
