/// \file
/// The protocols "http" and "ftp" of the virtual file system, in any case.
#pragma once

#include <qz/streams/file_system.h>

#include <memory>
#include <unordered_map>

/// The library registers one when it starts. Each resource is downloaded once, whole, into a
/// temporary file that lasts as long as the handler, or as the last file opened from it. A file's
/// location has the scheme in lower case. A redirection is not followed, and opens nothing, as a
/// refusal does.
class QZ_API qzInternetFSHandler : public qzFileSystemHandler {
public:
    qzInternetFSHandler() = default;
    qzInternetFSHandler(const qzInternetFSHandler&) = delete;
    qzInternetFSHandler& operator=(const qzInternetFSHandler&) = delete;
    ~qzInternetFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

private:
    struct Copy;
    struct qzInetCacheNode {
        std::shared_ptr<const Copy> copy;
        qzString mimeType;
    };

    bool Download(const qzString& url, const qzString& location);

    std::unordered_map<qzString, qzInetCacheNode> m_cache;
};
