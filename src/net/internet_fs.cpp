#include <qz/net/internet_fs.h>

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/net/http.h>
#include <qz/net/url.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>
#include <qz/win32.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBlockSize = 64 << 10;

/// What follows the protocol, without the anchor, in the form "//host/path".
qzString NormaliseNetLocation(const qzString& location) {
    const qzString withoutAnchor = location.BeforeLast('#');
    qzString rest = (withoutAnchor.IsEmpty() ? location : withoutAnchor).AfterFirst(':');
    if (!rest.StartsWith("//"))
        rest = (rest.StartsWith("/") ? "/" : "//") + rest;
    return rest.Mid(2).Find('/') == qzNOT_FOUND ? rest + '/' : rest;
}

/// Schemes are the same in any case (RFC 3986, 3.1), so "HTTP:" is "http:" and shares its download.
qzString ProtocolOf(const qzString& location) {
    return qzFileSystemHandler::GetProtocol(location).Lower();
}

qzString URLOf(const qzString& location) {
    return ProtocolOf(location) + ':' + NormaliseNetLocation(location);
}

/// Reads a downloaded copy, which stays on disk at least as long as the stream.
template <typename Copy>
class CopyStream : public qzInputStream {
public:
    explicit CopyStream(std::shared_ptr<const Copy> copy)
        : m_copy(std::move(copy)), m_file(m_copy->name) {}

    unsigned GetSize() const override { return m_file.GetSize(); }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const unsigned count = m_file.Read(buffer, size).LastRead();
        m_lastError = m_file.GetStreamError();
        return count;
    }
    long OnSysSeek(long offset, qzSeekMode mode) override { return m_file.SeekI(offset, mode); }
    long OnSysTell() const override { return m_file.TellI(); }

private:
    // The copy goes after the file is closed, which the order of the members makes sure of.
    const std::shared_ptr<const Copy> m_copy;
    qzFileInputStream m_file;
};

/// A redirection names another resource, and its body is no copy of the one asked for.
bool IsRedirection(const qzProtocol* protocol) {
    const auto* const http = qzDynamicCast<const qzHTTP>(protocol);
    return http && http->GetStatusCode().GetChar(0) == '3';
}

std::atomic<qzUint64> largestDownload{qzINET_FS_LARGEST_DOWNLOAD};
std::atomic<long> longestDownload{qzINET_FS_LONGEST_DOWNLOAD};

/// The URL "scheme://authority/path" without the password of its user, which no log shows.
qzString WithoutPassword(const qzString& url) {
    std::string text = url.c_str();
    const size_t authority = text.find("//") + 2;
    // The authority ends where qzURL ends it, and its user information at the last '@'.
    const size_t at =
        text.substr(authority, text.find_first_of("/?#", authority) - authority).rfind('@');
    const size_t colon = text.substr(authority, at).find(':');
    if (at != std::string::npos && colon != std::string::npos)
        text.erase(authority + colon, at - colon);
    return text.c_str();
}

void LogStopped(const char* format, const qzString& url, qzUint64 bound) {
    qzLogError(format, WithoutPassword(url).c_str(), (qzString() << bound).c_str());
}

/// When a download that starts now is overdue, on the clock of the sockets' deadlines; 0 for never.
qzUint64 OverdueAt(long longest) {
    return longest > 0 ? ::GetTickCount64() + qzUint64(longest) * 1000 : 0;
}

bool IsOverdue(qzUint64 overdueAt) {
    return overdueAt != 0 && ::GetTickCount64() >= overdueAt;
}

void LogOverdue(const qzString& url, long longest) {
    LogStopped(qzTranslate("The download of '%s' took more than %s seconds, and was stopped."), url,
               longest);
}

/// Copies the whole stream into the file, stopping one byte past the largest download and at the
/// longest, so that a server that sends without end, however slowly, fills neither memory nor
/// the disk and holds nobody for ever.
bool SaveWhole(qzInputStream& input, const qzString& file, const qzString& url, qzUint64 overdueAt,
               long longest) {
    const qzUint64 largest = largestDownload;
    qzFileOutputStream output(file);
    std::vector<char> block(kBlockSize);
    qzUint64 saved = 0;
    while (output.IsStreamOk() && saved <= largest) {
        const qzUint64 room = std::min<qzUint64>(block.size(), largest - saved + 1);
        const unsigned count = input.Read(block.data(), static_cast<unsigned>(room)).LastRead();
        if (count == 0 || (IsOverdue(overdueAt) && !input.Eof()))
            break;
        output.Write(block.data(), count);
        saved += count;
    }
    if (saved > largest) {
        LogStopped(qzTranslate("The download of '%s' is larger than %s bytes, and was stopped."),
                   url, largest);
        return false;
    }
    const bool whole = output.IsStreamOk() && input.GetStreamError() == qzSTREAM_AT_END;
    if (!whole && IsOverdue(overdueAt))
        LogOverdue(url, longest);
    return whole;
}

} // namespace

class qzFileSystemInternetModule : public qzModule {
    QZ_CLASS(qzFileSystemInternetModule)

public:
    bool OnInit() override {
        qzFileSystem::AddHandler(new qzInternetFSHandler);
        return true;
    }
    void OnExit() override {}
};

QZ_DYNAMIC_CLASS(qzFileSystemInternetModule, qzModule)

/// A temporary file, removed once nobody needs it: neither the handler nor a file opened from it.
struct qzInternetFSHandler::Copy {
    explicit Copy(qzString file) : name(std::move(file)) {}
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy() { qzRemoveFile(name); }

    const qzString name;
};

qzInternetFSHandler::~qzInternetFSHandler() = default;

bool qzInternetFSHandler::CanOpen(const qzString& location) {
    const qzString protocol = ProtocolOf(location);
    return (protocol == "http" || protocol == "ftp") &&
           qzURL(URLOf(location)).GetError() == qzURLERR_NONE;
}

bool qzInternetFSHandler::Download(const qzString& text, const qzString& location) {
    // A location is escaped already, as qzURL takes it.
    qzURL url(text);
    // The longest download counts from the connection, and no wait of the URL's own connection
    // outlasts it, not even for a block that never comes; an FTP transfer's own connection takes
    // the URL's time-out, which goes no further.
    const long longest = longestDownload;
    const qzUint64 overdueAt = OverdueAt(longest);
    std::optional<qzSocketDeadline> deadline;
    if (qzProtocol* const protocol = url.GetProtocol(); protocol && longest > 0) {
        protocol->SetTimeout(std::min(protocol->GetTimeout(), longest));
        deadline.emplace(*protocol, qzUint64(longest) * 1000);
    }
    const std::unique_ptr<qzInputStream> input(url.GetInputStream());
    if (!input && IsOverdue(overdueAt))
        LogOverdue(text, longest);
    qzString file;
    if (!input || IsRedirection(url.GetProtocol()) || !qzGetTempFileName("qzhtml", file))
        return false;
    qzInetCacheNode node{std::make_shared<const Copy>(file), url.GetProtocol()->GetContentType()};
    if (node.mimeType.IsEmpty())
        node.mimeType = GetMimeTypeFromExt(location);

    const bool saved = SaveWhole(*input, file, text, overdueAt, longest);
    // The download yields, so an event handler may have fetched the same resource meanwhile; the
    // copy that is not kept removes itself.
    return saved && (m_cache.emplace(text, node), true);
}

qzFSFile* qzInternetFSHandler::OpenFile(qzFileSystem&, const qzString& location) {
    const qzString url = URLOf(location);
    if (m_cache.count(url) == 0 && !Download(url, location))
        return nullptr;
    const qzInetCacheNode& node = m_cache.at(url);
    return new qzFSFile(new CopyStream<Copy>(node.copy), url, node.mimeType, GetAnchor(location),
                        qzDateTime::Now());
}

void qzInternetFSHandler::SetLargestDownload(qzUint64 bytes) {
    largestDownload = bytes;
}

qzUint64 qzInternetFSHandler::GetLargestDownload() {
    return largestDownload;
}

void qzInternetFSHandler::SetLongestDownload(long seconds) {
    longestDownload = seconds;
}

long qzInternetFSHandler::GetLongestDownload() {
    return longestDownload;
}
