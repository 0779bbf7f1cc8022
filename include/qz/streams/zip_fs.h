#pragma once

#include <qz/streams/file_system.h>

#include <memory>

/// Serves the members of local zip files as "archive#zip:member", once the application has
/// registered one handler with qzFileSystem::AddHandler().
class QZ_API qzZipFSHandler : public qzFileSystemHandler {
public:
    qzZipFSHandler();
    ~qzZipFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

    /// Lists one directory of the archive, in archive order and minding case. Directories at the
    /// root come back with a slash in front ("book.zip#zip:/img"), which a search may have too.
    qzString FindFirst(const qzString& spec, int flags = qzFIND_ALL) override;
    qzString FindNext() override;

private:
    struct Search;

    qzString DoFind();

    std::unique_ptr<Search> m_search;
};
