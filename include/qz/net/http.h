/// \file
/// An HTTP/1.0 client.
#pragma once

#include <qz/net/protocol.h>

#include <memory>

/// Fetches one resource for each connection and follows no redirect. Its headers are those to be
/// sent until a response replaces them; setting one after that starts the next request's.
class QZ_API qzHTTP : public qzProtocol {
    QZ_CLASS(qzHTTP)

public:
    enum qzHTTP_Req : int { REQ_GET };

    qzHTTP();

    /// These two only choose the server; each request makes its own connection. The "Host"
    /// header names the port as well when it is not 80.
    bool Connect(const qzSockAddress& address, bool wait = true) override;
    /// Always uses port 80; for another port, connect to an address.
    bool Connect(const qzString& host) override;
    bool Abort() override;
    /// The body; null unless the final status is 2xx or 3xx, after any interim (1xx) responses.
    /// The path is sent as it is. A body that is cut short, or whose connection is reset, ends in
    /// qzSTREAM_READ_FAILED; only the server's orderly close ends a body of unknown length. The
    /// size is the announced one, or all ones; a 204 or 304 response has none. A head with too many
    /// lines, or too much of them, interim responses included, or whose "Content-Length" is not
    /// decimal digits (an empty one, or one of commas alone, among them) or differs from another,
    /// fails with qzPROTOERR_REPLY; one that takes longer
    /// than qzPROTO_REPLY_TIMEOUTS timeouts, however it trickles, with qzPROTOERR_NETWORK. A
    /// request that fails once connected closes its connection. A read of the body fails, and
    /// ends it, when a block of qzPROTO_TRANSFER_BLOCK bytes does not arrive within
    /// qzPROTO_REPLY_TIMEOUTS timeouts.
    qzInputStream* GetInputStream(const qzString& path) override;
    qzProtoError GetError() const override { return m_lastError; }
    /// The status code of the last final response, such as "302"; empty when there was none.
    const qzString& GetStatusCode() const { return m_status; }
    qzString GetContentType() const override { return GetHeader("Content-Type"); }

    void SetHeader(const qzString& name, const qzString& value);
    /// Ignores the case of the name; empty when there is no such header.
    qzString GetHeader(const qzString& name) const;
    void ClearHeaders() { m_headers.clear(); }

    /// Only remembered: a proxy is spoken to like any server, with a whole URL as the path.
    void SetProxyMode(bool on) { m_proxyMode = on; }
    bool GetProxyMode() const { return m_proxyMode; }

    /// Null before Connect().
    const qzSockAddress* GetServerAddress() const { return m_server.get(); }

protected:
    /// Sends the request on the open connection and reads the response up to its body.
    bool BuildRequest(const qzString& path, qzHTTP_Req kind);
    bool SendHeaders() { return WriteAll(FormatHeaders()); }
    bool ParseHeaders();

private:
    struct Header {
        qzString name;
        qzString value;
    };

    bool Fail(qzProtoError error);
    void ForgetResponse();
    bool PrepareRequest(const qzString& path);
    qzString FormatHeaders() const;
    bool ReadResponse();
    /// A line of the head after its first, counted against the bounds of the head.
    bool ReadHeadLine(qzString& line);

    qzProtoError m_lastError = qzPROTOERR_NONE;
    std::vector<Header> m_headers;
    bool m_holdsResponse = false;
    qzString m_status;
    bool m_proxyMode = false;
    std::unique_ptr<qzSockAddress> m_server;
    qzString m_host;
    /// What the final response's head announces, or -1 where the body lasts until the close.
    qzInt64 m_bodyLength = -1;
    size_t m_headLines = 0;
    size_t m_headBytes = 0;
};
