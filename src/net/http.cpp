#include <qz/net/http.h>

#include <qz/core/tokenizer.h>
#include <qz/net/socket_stream.h>

#include "core/text_case.h"
#include "net/decimal.h"
#include "net/raw_line.h"
#include "net/transfer_blocks.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

QZ_DYNAMIC_CLASS(qzHTTP, qzProtocol)

namespace {

constexpr unsigned short kDefaultPort = 80;
constexpr qzInt64 kUnknownLength = -1;

// Far beyond what servers send, so that a peer that never ends its headers is stopped early.
constexpr size_t kMostResponseHeaders = 128;
constexpr size_t kLongestResponseHead = 64 * 1024;

qzProtoInfo httpScheme("http", "80", true, qzClassOf<qzHTTP>());

qzString StatusOf(const qzString& statusLine) {
    qzStringTokenizer words(statusLine);
    words.GetNextToken();
    return words.GetNextToken();
}

/// These never have a body, whatever their head says (RFC 7230, 3.3.3).
bool IsBodyless(const qzString& status) {
    return status == "204" || status == "304";
}

/// The length that every "Content-Length" of the head agrees on, each a list of decimal digits
/// such as "4" or "4, 4"; kUnknownLength when none gives one. Null where one is malformed, or two
/// differ, since then nobody can tell where the body ends (RFC 7230, 3.3.3).
std::optional<qzInt64> AnnouncedLength(const std::vector<qzString>& values) {
    std::optional<qzInt64> length;
    for (const qzString& value : values) {
        bool named = false;
        for (const qzString& item : qzStringTokenize(value, ",", qzTOKEN_RET_EMPTY)) {
            // A list may hold empty elements, but one without any number names no length.
            const qzString digits = item.Strip(qzString::both);
            if (digits.IsEmpty())
                continue;
            const auto number = qz::ParseDecimal({digits.c_str(), digits.Length()}, LLONG_MAX);
            if (!number || (length && *length != qzInt64(*number)))
                return std::nullopt;
            length = qzInt64(*number);
            named = true;
        }
        if (!named)
            return std::nullopt;
    }
    return length.value_or(kUnknownLength);
}

/// A body of unknown length lasts until the server closes the connection.
class qzHTTPStream : public qzSocketInputStream {
public:
    qzHTTPStream(qzHTTP& http, qzInt64 length)
        : qzSocketInputStream(http), m_http(http), m_length(length) {}
    ~qzHTTPStream() override { m_http.Abort(); }

    unsigned GetSize() const override {
        return m_length < 0 || m_length > UINT_MAX ? UINT_MAX : static_cast<unsigned>(m_length);
    }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const bool counted = m_length != kUnknownLength;
        if (counted)
            size = static_cast<unsigned>(std::min<qzInt64>(size, m_length - m_received));
        char* const bytes = static_cast<char*>(buffer);
        const unsigned count =
            size == 0 || m_failed
                ? 0
                : qz::MoveByBlocks(m_http, size, [&](unsigned offset, unsigned block) {
                      return qzSocketInputStream::OnSysRead(bytes + offset, block);
                  });
        m_received += count;
        // The socket reports a reset as a failed read, so only an orderly close is an end here.
        if (counted ? m_received == m_length : m_http.IsAtEnd()) {
            m_lastError = count > 0 ? qzSTREAM_OK : qzSTREAM_AT_END;
        } else if (m_failed || m_lastError == qzSTREAM_READ_FAILED) {
            // A block that did not come in time, or a reset, ends the body for good.
            m_failed = true;
            m_lastError = qzSTREAM_READ_FAILED;
        }
        return count;
    }

private:
    qzHTTP& m_http;
    qzInt64 m_length;
    qzInt64 m_received = 0;
    bool m_failed = false;
};

} // namespace

qzHTTP::qzHTTP() {
    SetNotify(qzSOCKET_LOST_FLAG);
}

bool qzHTTP::Fail(qzProtoError error) {
    m_lastError = error;
    return false;
}

bool qzHTTP::Connect(const qzString& host) {
    qzIPV4address address;
    if (!address.Hostname(host)) {
        Close();
        m_server.reset();
        return Fail(qzPROTOERR_NETWORK);
    }
    if (!address.Service("http"))
        address.Service(kDefaultPort);
    return qzHTTP::Connect(address);
}

bool qzHTTP::Connect(const qzSockAddress& address, bool) {
    Close();
    const auto* named = qzDynamicCast<qzIPV4address>(&address);
    m_host = named ? named->GetRememberedHostname() : qzString();
    // A server that answers for several sites tells them apart by the port as well.
    if (named && !m_host.IsEmpty() && named->Service() != kDefaultPort)
        m_host += qzString::Format(":%u", named->Service());
    if (named)
        SetHeader("Host", m_host);
    m_server.reset(address.Clone());
    return true;
}

bool qzHTTP::Abort() {
    return qzSocketBase::Close();
}

void qzHTTP::ForgetResponse() {
    if (!std::exchange(m_holdsResponse, false))
        return;
    ClearHeaders();
    if (!m_host.IsEmpty())
        m_headers.push_back({"Host", m_host});
}

void qzHTTP::SetHeader(const qzString& name, const qzString& value) {
    ForgetResponse();
    for (Header& header : m_headers) {
        if (header.name == name) {
            header.value = value;
            return;
        }
    }
    m_headers.push_back({name, value});
}

qzString qzHTTP::GetHeader(const qzString& name) const {
    for (const Header& header : m_headers) {
        if (qz::EqualAsciiNoCase(header.name.View(), name.View()))
            return header.value;
    }
    return {};
}

bool qzHTTP::PrepareRequest(const qzString& path) {
    ForgetResponse();
    if (GetHeader("User-Agent").IsEmpty())
        SetHeader("User-Agent", "Quazelkit 2.x");
    const auto fits = [](const Header& header) {
        return FitsOneLine(header.name) && FitsOneLine(header.value);
    };
    return (FitsOneLine(path) && std::all_of(m_headers.begin(), m_headers.end(), fits)) ||
           Fail(qzPROTOERR_REFUSED);
}

bool qzHTTP::BuildRequest(const qzString& path, qzHTTP_Req kind) {
    if (kind != REQ_GET || !PrepareRequest(path))
        return false;
    SaveState();
    SetFlags(qzSOCKET_NONE);
    Notify(false);
    const qzSocketDeadline deadline = ReplyDeadline();
    // In one piece: a second would be held back until the server's delayed acknowledgement.
    const bool sent = WriteAll(qzString::Format("%s %s HTTP/1.0\r\n", "GET", path.c_str()) +
                               FormatHeaders() + "\r\n");
    // A server may have answered and closed before it had the whole request.
    const bool answered = (sent || WaitForRead(0) || Fail(qzPROTOERR_NETWORK)) && ReadResponse();
    RestoreState();
    return answered;
}

qzString qzHTTP::FormatHeaders() const {
    qzString lines;
    for (const Header& header : m_headers)
        lines += qzString::Format("%s: %s\r\n", header.name.c_str(), header.value.c_str());
    return lines;
}

bool qzHTTP::ReadResponse() {
    m_bodyLength = kUnknownLength;
    m_status.Empty();
    qzString line;
    if ((m_lastError = qz::GetRawLine(*this, line)) != qzPROTOERR_NONE)
        return false;
    if (!line.Contains("HTTP/")) {
        Unread(line.c_str(), line.Length());
        SetHeader("Content-Length", "-1");
        SetHeader("Content-Type", "none/none");
        m_holdsResponse = true;
        return true;
    }
    m_headLines = m_headBytes = 0;
    // Interim responses, such as "100 Continue", say nothing of the request's outcome.
    while (StatusOf(line).GetChar(0) == '1') {
        if (!ParseHeaders() || !ReadHeadLine(line))
            return false;
        if (!line.Contains("HTTP/")) {
            Abort();
            return Fail(qzPROTOERR_REPLY);
        }
    }
    const qzString status = m_status = StatusOf(line);
    const char statusClass = status.GetChar(0);
    if (statusClass < '2' || statusClass > '3')
        return Fail(qzPROTOERR_REFUSED);
    if (!ParseHeaders())
        return false;
    if (IsBodyless(status)) {
        m_bodyLength = 0;
        return true;
    }
    std::vector<qzString> lengths;
    for (const Header& header : m_headers) {
        if (qz::EqualAsciiNoCase(header.name.View(), "Content-Length"))
            lengths.push_back(header.value);
    }
    const std::optional<qzInt64> length = AnnouncedLength(lengths);
    if (!length) {
        Abort();
        return Fail(qzPROTOERR_REPLY);
    }
    m_bodyLength = *length;
    return true;
}

bool qzHTTP::ReadHeadLine(qzString& line) {
    if ((m_lastError = GetLine(this, line)) != qzPROTOERR_NONE)
        return false;
    if (line.IsEmpty())
        return true;
    m_headBytes += line.Length();
    if (++m_headLines > kMostResponseHeaders || m_headBytes > kLongestResponseHead) {
        // What follows cannot be told from the body, so the connection is of no more use.
        Abort();
        return Fail(qzPROTOERR_REPLY);
    }
    return true;
}

bool qzHTTP::ParseHeaders() {
    ClearHeaders();
    m_holdsResponse = true;
    qzString line;
    while (ReadHeadLine(line) && !line.IsEmpty())
        m_headers.push_back({line.BeforeFirst(':'), line.AfterFirst(':').Strip(qzString::both)});
    return m_lastError == qzPROTOERR_NONE;
}

qzInputStream* qzHTTP::GetInputStream(const qzString& path) {
    m_lastError = qzPROTOERR_CONNECT;
    if (!m_server || !PrepareRequest(path) || !qzProtocol::Connect(*m_server))
        return nullptr;
    if (!BuildRequest(path, REQ_GET)) {
        // Whatever the server still sends, a line too long or a refusal, nobody will read it.
        Abort();
        return nullptr;
    }
    Notify(false);
    SetFlags(qzSOCKET_WAITALL | qzSOCKET_BLOCK);
    return new qzHTTPStream(*this, m_bodyLength);
}
