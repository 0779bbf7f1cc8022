/// \file
/// The protocols "http" and "ftp" of the virtual file system, in any case.
#pragma once

#include <qz/streams/file_system.h>

#include <unordered_map>

/// The library registers one when it starts. Each resource is downloaded once, whole, into a
/// temporary file that lasts as long as the handler. A file's location has the scheme in lower
/// case.
class QZ_API qzInternetFSHandler : public qzFileSystemHandler {
public:
    qzInternetFSHandler() = default;
    qzInternetFSHandler(const qzInternetFSHandler&) = delete;
    qzInternetFSHandler& operator=(const qzInternetFSHandler&) = delete;
    ~qzInternetFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

private:
    struct qzInetCacheNode {
        qzString file;
        qzString mimeType;
    };

    bool Download(const qzString& url, const qzString& location);

    std::unordered_map<qzString, qzInetCacheNode> m_cache;
};
