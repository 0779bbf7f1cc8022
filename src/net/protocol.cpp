#include <qz/net/protocol.h>

#include <qz/net/url.h>
#include <qz/streams/file_stream.h>

#include "net/raw_line.h"
#include "net/transfer_blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

QZ_ABSTRACT_CLASS(qzProtocol, qzSocketClient)
QZ_ABSTRACT_CLASS(qzProtoInfo, qzObject)
QZ_DYNAMIC_CLASS(qzFileProto, qzProtocol)

namespace {

constexpr unsigned kLongestLine = 2048;
/// What ReadLine() asks the socket for at once.
constexpr unsigned kLineBlock = 512;

qzProtoInfo fileScheme("file", nullptr, false, qzClassOf<qzFileProto>());

} // namespace

bool qzProtocol::Connect(const qzSockAddress& address, bool) {
    return qzSocketClient::Connect(address, true);
}

bool qzProtocol::Connect(const qzString&) {
    return false;
}

bool qzProtocol::Reconnect() {
    qzIPV4address peer;
    const bool known = GetPeer(peer);
    return Close() && known && Connect(peer, true);
}

qzProtoError qzProtocol::ReadLine(qzSocketBase* socket, qzString& line) {
    line.Empty();
    char block[kLineBlock];
    // A socket that waits for all it asks for would wait for a whole block.
    const unsigned wanted = socket->GetFlags() & qzSOCKET_WAITALL ? 1 : kLineBlock;
    while (!socket->Read(block, wanted).Error()) {
        const unsigned count = socket->LastCount();
        for (unsigned at = 0; at < count; ++at) {
            const char ch = block[at];
            if (ch == '\n' && line.Last() == '\r') {
                line.RemoveLast();
                socket->Unread(block + at + 1, count - at - 1);
                return qzPROTOERR_NONE;
            }
            // The line may already hold the CR of its end.
            if (line.Length() > qzPROTO_LONGEST_LINE)
                return qzPROTOERR_REPLY;
            line += ch;
        }
    }
    return qzPROTOERR_NETWORK;
}

bool qzProtocol::FitsOneLine(const qzString& text) {
    return std::strcspn(text, "\r\n") == text.Length();
}

bool qzProtocol::WriteAll(const qzString& text) {
    const int flags = GetFlags();
    SetFlags((flags & qzSOCKET_BLOCK) | qzSOCKET_WAITALL);
    Write(text.c_str(), text.Length());
    SetFlags(flags);
    return !Error();
}

qzSocketDeadline qzProtocol::ReplyDeadline() {
    return qz::TransferDeadline(*this);
}

qzProtoError qz::GetRawLine(qzSocketBase& socket, qzString& line) {
    char buffer[kLongestLine + 2];
    for (unsigned filled = 0; filled < sizeof buffer;) {
        const unsigned count = socket.Read(buffer + filled, sizeof buffer - filled).LastCount();
        if (count == 0)
            return qzPROTOERR_NETWORK;
        const void* lineFeed = std::memchr(buffer + filled, '\n', count);
        filled += count;
        if (lineFeed) {
            const unsigned length = static_cast<const char*>(lineFeed) + 1 - buffer;
            line = qzString(buffer, length);
            socket.Unread(buffer + length, filled - length);
            return qzPROTOERR_NONE;
        }
    }
    return qzPROTOERR_REPLY;
}

qzProtoError GetLine(qzSocketBase* socket, qzString& line) {
    const qzProtoError error = qz::GetRawLine(*socket, line);
    if (error == qzPROTOERR_NONE && line.RemoveLast().Last() == '\r')
        line.RemoveLast();
    return error;
}

qzProtoInfo::qzProtoInfo(const char* name, const char* service, bool needsHost,
                         qzClassInfo* protocolClass)
    : m_next(std::exchange(qzURL::ms_protocols, this)), m_name(name), m_service(service),
      m_class(protocolClass), m_needsHost(needsHost) {}

qzProtoInfo::~qzProtoInfo() {
    qzProtoInfo** link = &qzURL::ms_protocols;
    while (*link && *link != this)
        link = &(*link)->m_next;
    if (*link)
        *link = m_next;
}

qzInputStream* qzFileProto::GetInputStream(const qzString& path) {
    return new qzFileInputStream(path);
}
