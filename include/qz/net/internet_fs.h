/// \file
/// The protocols "http" and "ftp" of the virtual file system, in any case.
#pragma once

#include <qz/streams/file_system.h>

#include <memory>
#include <unordered_map>

/// The largest resource that the handlers keep, unless qzInternetFSHandler::SetLargestDownload()
/// says otherwise. A temporary copy of more could not be read to its end on the 32-bit product.
constexpr qzUint64 qzINET_FS_LARGEST_DOWNLOAD = qzUint64(1) << 30;
/// The longest time in seconds that a download of the handlers takes, unless
/// qzInternetFSHandler::SetLongestDownload() says otherwise; 0 sets no bound.
constexpr long qzINET_FS_LONGEST_DOWNLOAD = 60 * 60;

/// The library registers one when it starts. Each resource is downloaded once, whole, into a
/// temporary file that lasts as long as the handler, or as the last file opened from it. A file's
/// location has the scheme in lower case. A redirection is not followed, and opens nothing, as a
/// refusal does. A download that fails, that is cut short, that would be larger than
/// GetLargestDownload(), or that goes on past GetLongestDownload() keeps nothing and opens
/// nothing; the last two log an error. An HTTP download stops at the longest, even while it waits
/// for a block; an FTP transfer's own connection waits for a block at most two of the shorter of
/// the longest download and a minute, so it may run over by that.
class QZ_API qzInternetFSHandler : public qzFileSystemHandler {
public:
    qzInternetFSHandler() = default;
    qzInternetFSHandler(const qzInternetFSHandler&) = delete;
    qzInternetFSHandler& operator=(const qzInternetFSHandler&) = delete;
    ~qzInternetFSHandler() override;

    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;

    /// For every handler, and for the downloads that start from now on; any thread may call them.
    static void SetLargestDownload(qzUint64 bytes);
    static qzUint64 GetLargestDownload();
    static void SetLongestDownload(long seconds);
    static long GetLongestDownload();

private:
    struct Copy;
    struct qzInetCacheNode {
        std::shared_ptr<const Copy> copy;
        qzString mimeType;
    };

    bool Download(const qzString& url, const qzString& location);

    std::unordered_map<qzString, qzInetCacheNode> m_cache;
};
