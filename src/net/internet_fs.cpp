#include <qz/net/internet_fs.h>

#include <qz/core/module.h>
#include <qz/net/http.h>
#include <qz/net/url.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>

namespace {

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

bool SaveWhole(qzInputStream& input, const qzString& file) {
    qzFileOutputStream output(file);
    if (output.IsStreamOk())
        input.Read(output);
    return output.IsStreamOk() && input.GetStreamError() == qzSTREAM_AT_END;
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
    const std::unique_ptr<qzInputStream> input(url.GetInputStream());
    qzString file;
    if (!input || IsRedirection(url.GetProtocol()) || !qzGetTempFileName("qzhtml", file))
        return false;
    qzInetCacheNode node{std::make_shared<const Copy>(file), url.GetProtocol()->GetContentType()};
    if (node.mimeType.IsEmpty())
        node.mimeType = GetMimeTypeFromExt(location);

    const bool saved = SaveWhole(*input, file);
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
