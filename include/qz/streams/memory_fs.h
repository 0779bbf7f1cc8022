#pragma once

#include <qz/streams/file_system.h>

class qzBitmap;
class qzHashTable;
class qzImage;

/// Serves files held in memory as "memory:name", once the application has registered one handler
/// with qzFileSystem::AddHandler(). The files belong to the process, and destroying any handler
/// removes them all. A file that is open stays readable after its removal. A link escaped as a URL,
/// "memory:a%20b.htm", opens 'a b.htm' unless a file is named with the escape itself.
class QZ_API qzMemoryFSHandler : public qzFileSystemHandler {
public:
    ~qzMemoryFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

    /// Store a copy. Names mind case, though "memory:" does not, and a '\' in them is a '/', as in
    /// locations. A name that is taken logs an error and keeps its contents.
    static void AddFile(const qzString& name, const void* data, unsigned size);
    static void AddFile(const qzString& name, const qzString& text);

    /// Store the picture in the file format that `type`, a qzBitmapType value, names.
    static void AddFile(const qzString& name, const qzImage& image, long type);
    static void AddFile(const qzString& name, const qzBitmap& bitmap, long type);

    static void RemoveFile(const qzString& name);

    /// Whether the name is still free; logs an error when it is not.
    static bool CheckHash(const qzString& name);

protected:
    static qzHashTable* m_Hash;
};
