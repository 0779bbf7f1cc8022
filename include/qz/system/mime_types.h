/// \file
/// File types: their MIME types, extensions, icons and the commands that open and print them.
#pragma once

#include <memory>

#include <qz/core/array.h>
#include <qz/core/string.h>
#include <qz/core/string_array.h>

class qzFileTypeImpl;
class qzIcon;
class qzMimeTypesManagerImpl;

/// Describes a file type. Commands are in the syntax of qzFileType::ExpandCommand(); extensions
/// have no dot.
class QZ_API qzFileTypeInfo {
public:
    /// The invalid description, which ends an array of them.
    qzFileTypeInfo() = default;
    /// The extensions follow as `const char*` and end with `nullptr`.
    qzFileTypeInfo(const char* mimeType, const char* openCommand, const char* printCommand,
                   const char* description, ...) __attribute__((sentinel));
    /// The same strings in an array; missing ones are empty.
    explicit qzFileTypeInfo(const qzArrayString& fields);

    bool IsValid() const { return !m_mimeType.IsEmpty(); }

    const qzString& GetMimeType() const { return m_mimeType; }
    const qzString& GetOpenCommand() const { return m_openCommand; }
    const qzString& GetPrintCommand() const { return m_printCommand; }
    /// The name of the type in the registry, such as "htmlfile".
    const qzString& GetShortDescription() const { return m_shortDescription; }
    const qzString& GetDescription() const { return m_description; }
    const qzString& GetIconFile() const { return m_iconFile; }
    int GetIconIndex() const { return m_iconIndex; }
    const qzArrayString& GetExtensions() const { return m_extensions; }

    void SetShortDescription(const qzString& name) { m_shortDescription = name; }
    void SetIcon(const qzString& file, int index = 0) {
        m_iconFile = file;
        m_iconIndex = index;
    }

private:
    qzString m_mimeType;
    qzString m_openCommand;
    qzString m_printCommand;
    qzString m_shortDescription;
    qzString m_description;
    qzString m_iconFile;
    int m_iconIndex = 0;
    qzArrayString m_extensions;
};

using qzArrayFileTypeInfo = qzObjectArray<qzFileTypeInfo>;

/// A file type that qzMimeTypesManager found, in the registry or among its fallbacks. Only a type
/// from the registry can be changed.
class QZ_API qzFileType {
public:
    /// The values that are put into a command.
    class QZ_API MessageParameters {
    public:
        MessageParameters() = default;
        explicit MessageParameters(const qzString& fileName,
                                   const qzString& mimeType = qzEmptyString)
            : m_fileName(fileName), m_mimeType(mimeType) {}

        const qzString& GetFileName() const { return m_fileName; }
        const qzString& GetMimeType() const { return m_mimeType; }

        /// The value of "%{name}"; empty unless overridden.
        virtual qzString GetNamedParameter(const qzString& name) const;
        virtual ~MessageParameters();

    private:
        qzString m_fileName;
        qzString m_mimeType;
    };

    /// Puts in the file name for "%s", and in single quotes the MIME type for "%t" and a named
    /// parameter for "%{name}". A command without "%s" gets the file as its standard input.
    /// Each value is quoted as needed to stay within one argument; one that holds a double quote
    /// cannot be, and makes the result empty.
    static qzString ExpandCommand(const qzString& command, const MessageParameters& parameters);

    /// The description is borrowed.
    explicit qzFileType(const qzFileTypeInfo& info);
    qzFileType(const qzFileType&) = delete;
    qzFileType& operator=(const qzFileType&) = delete;
    ~qzFileType();

    bool GetMimeType(qzString* mimeType) const;
    bool GetMimeTypes(qzArrayString& mimeTypes) const;
    /// The extension of a type from the registry has its dot; those of a fallback have none.
    bool GetExtensions(qzArrayString& extensions) const;
    bool GetDescription(qzString* description) const;
    /// Any pointer may be null.
    bool GetIcon(qzIcon* icon, qzString* iconFile = nullptr, int* iconIndex = nullptr) const;

    /// The commands are ready for qzExecute().
    bool GetOpenCommand(qzString* command, const MessageParameters& parameters) const;
    qzString GetOpenCommand(const qzString& fileName) const;
    bool GetPrintCommand(qzString* command, const MessageParameters& parameters) const;
    /// Replaces the contents of the arrays that are given, "open" first, and returns the count:
    /// the verbs whose commands the command getters find, and no verb that has no command.
    size_t GetAllCommands(qzArrayString* verbs, qzArrayString* commands,
                          const MessageParameters& parameters) const;

    /// The file name goes where the command has "%s", or else at its end.
    bool SetCommand(const qzString& command, const qzString& verb, bool overwritePrompt = true);
    /// Without a file, the icon is taken from the program that opens the type.
    bool SetDefaultIcon(const qzString& iconFile = qzEmptyString, int index = 0);
    /// Removes the type from the registry, with every extension that names it and the MIME types
    /// that name those extensions.
    bool Unassociate();

private:
    friend class qzMimeTypesManagerImpl;

    qzFileType();

    bool GetCommand(const char* verb, const qzString& described, qzString& command,
                    const MessageParameters& parameters) const;

    const qzFileTypeInfo* m_info = nullptr;
    std::unique_ptr<qzFileTypeImpl> m_impl;
};

/// Looks file types up in the registry, and then among the fallbacks that the program has added.
/// The caller deletes every qzFileType that is returned.
///
/// Any thread may look types up, and read and change those that it was given, several threads at
/// once; their texts are the thread's own copies. AddFallbacks() is for the main thread before
/// other threads look types up, since a fallback type borrows its description.
class QZ_API qzMimeTypesManager {
public:
    /// Whether "image/png" is matched by "IMAGE/png" or by a wildcard with "*" as its subtype.
    static bool IsOfType(const qzString& mimeType, const qzString& wildcard);

    qzMimeTypesManager();
    qzMimeTypesManager(const qzMimeTypesManager&) = delete;
    qzMimeTypesManager& operator=(const qzMimeTypesManager&) = delete;
    ~qzMimeTypesManager();

    qzFileType* GetFileTypeFromExtension(const qzString& extension);
    qzFileType* GetFileTypeFromMimeType(const qzString& mimeType);
    /// Appends the known MIME types and returns the size of the array.
    size_t EnumAllFileTypes(qzArrayString& mimeTypes);

    /// Copies the descriptions up to the first invalid one.
    void AddFallbacks(const qzFileTypeInfo* descriptions);

    /// Writes the type into the registry, for all users. Null when a write failed.
    qzFileType* Associate(const qzFileTypeInfo& info);
    bool Unassociate(qzFileType* fileType);

    /// Windows keeps its types in the registry, so these four have nothing to do.
    bool ReadMailcap(const qzString& /*fileName*/, bool /*fallback*/ = false) { return true; }
    bool ReadMimeTypes(const qzString& /*fileName*/) { return true; }
    void Initialize(int /*style*/ = 0, const qzString& /*extraDirectory*/ = qzEmptyString) {}
    void ClearData() {}

private:
    friend class qzMimeTypeCmnModule;

    qzMimeTypesManagerImpl& EnsureImpl();

    qzArrayFileTypeInfo m_fallbacks;
    std::unique_ptr<qzMimeTypesManagerImpl> m_impl;
};

extern QZ_API qzMimeTypesManager* qzTheMimeTypesManager;
