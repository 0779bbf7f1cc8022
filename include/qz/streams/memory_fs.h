#pragma once

#include <qz/streams/file_system.h>

class qzBitmap;
class qzHashTable;
class qzImage;

/// Serves files held in memory as "memory:name", once the application has registered one handler
/// with qzFileSystem::AddHandler(). The files belong to the process, and destroying any handler
/// removes them all. A file that is open stays readable after its removal. A link escaped as a URL,
/// "memory:a%20b.htm", opens 'a b.htm' unless a file is named with the escape itself.
///
/// Three calls log an error, which a program with windows shows in a message box at its next idle
/// time: AddFile() with a name that is taken (the old contents stay), RemoveFile() with a name that
/// is not there, and CheckHash() with a name that is taken. Opening a name that is not there logs
/// nothing. A page that may or may not be stored yet is replaced without an error so:
///
///     {
///         const qzLogNull quiet; // RemoveFile() logs an error when there is no such page yet
///         qzMemoryFSHandler::RemoveFile("results.htm");
///     }
///     qzMemoryFSHandler::AddFile("results.htm", page);
class QZ_API qzMemoryFSHandler : public qzFileSystemHandler {
public:
    ~qzMemoryFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

    /// Store a copy. Names mind case, though "memory:" does not, and a '\' in them is a '/', as in
    /// locations. A name that is taken logs an error and keeps its contents: remove it first to
    /// replace them.
    static void AddFile(const qzString& name, const void* data, unsigned size);
    static void AddFile(const qzString& name, const qzString& text);

    /// Store the picture in the file format that `type`, a qzBitmapType value, names.
    static void AddFile(const qzString& name, const qzImage& image, long type);
    static void AddFile(const qzString& name, const qzBitmap& bitmap, long type);

    /// Logs an error when there is no file of that name.
    static void RemoveFile(const qzString& name);

    /// Whether the name is still free; logs an error when it is not.
    static bool CheckHash(const qzString& name);

protected:
    static qzHashTable* m_Hash;
};
