#include <qz/net/internet_fs.h>

#include <qz/core/module.h>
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

qzInternetFSHandler::~qzInternetFSHandler() {
    for (const auto& entry : m_cache)
        qzRemoveFile(entry.second.file);
}

bool qzInternetFSHandler::CanOpen(const qzString& location) {
    const qzString protocol = ProtocolOf(location);
    return (protocol == "http" || protocol == "ftp") &&
           qzURL(URLOf(location)).GetError() == qzURLERR_NONE;
}

bool qzInternetFSHandler::Download(const qzString& text, const qzString& location) {
    // A location is escaped already, as qzURL takes it.
    qzURL url(text);
    const std::unique_ptr<qzInputStream> input(url.GetInputStream());
    qzInetCacheNode node;
    if (!input || !qzGetTempFileName("qzhtml", node.file))
        return false;
    node.mimeType = url.GetProtocol()->GetContentType();
    if (node.mimeType.IsEmpty())
        node.mimeType = GetMimeTypeFromExt(location);

    const bool saved = SaveWhole(*input, node.file);
    // The download yields, so an event handler may have fetched the same resource meanwhile.
    if (!saved || !m_cache.emplace(text, node).second)
        qzRemoveFile(node.file);
    return saved;
}

qzFSFile* qzInternetFSHandler::OpenFile(qzFileSystem&, const qzString& location) {
    const qzString url = URLOf(location);
    if (m_cache.count(url) == 0 && !Download(url, location))
        return nullptr;
    const qzInetCacheNode& node = m_cache.at(url);
    return new qzFSFile(new qzFileInputStream(node.file), url, node.mimeType, GetAnchor(location),
                        qzDateTime::Now());
}
