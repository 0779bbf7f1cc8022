// HTTP responses that arrive through a real connection, in pieces of any size, and end with a
// close or a reset.

#include <qz/net/http.h>
#include <qz/win32.h>

#include "support/fuzz.h"
#include "support/peer_thread.h"
#include "support/loopback.h"
#include "support/streams.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace qz::test;
using qz::fuzz::Seeds;

/// Each case takes a port for a while after it ends; beyond this the cases are skipped.
constexpr int kMostConnections = 5000;
constexpr long kTimeoutSeconds = 5;
constexpr size_t kLongestRequest = 64 * 1024;
constexpr unsigned kLargestPiece = 4096;

/// The server's side: one connection at a time, on a thread of its own, as a real server would.
class Peer {
public:
    Peer() {
        WSADATA details;
        ::WSAStartup(MAKEWORD(1, 1), &details);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
        int length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
    }

    unsigned short Port() const { return m_port; }

    /// Sends the response once a client has connected and sent its request.
    void Serve(const std::string& response) {
        m_response = response;
        m_random.seed(static_cast<unsigned>(std::hash<std::string>()(response)));
        m_thread.Start(Run, this);
    }

    void Finish() { m_thread.Join(); }

    /// Whether the last connection ended in a reset.
    bool WasReset() const { return m_reset; }

private:
    static DWORD WINAPI Run(void* self) {
        static_cast<Peer*>(self)->Talk();
        return 0;
    }

    void Talk() {
        const SOCKET connection = ::accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            return;
        const BOOL noDelay = TRUE;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                     sizeof noDelay);
        ReadRequest(connection);
        for (size_t sent = 0; sent < m_response.size();) {
            const int piece = static_cast<int>(1 + m_random() % kLargestPiece);
            const int count = ::send(connection, m_response.data() + sent,
                                     std::min<int>(piece, m_response.size() - sent), 0);
            if (count <= 0)
                break;
            sent += count;
        }
        m_reset = m_random() % 2 == 0;
        if (m_reset) {
            const linger abrupt = {1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abrupt),
                         sizeof abrupt);
        }
        ::closesocket(connection);
    }

    /// Up to the empty line, after which the client sends nothing: closing the connection with
    /// bytes unread would reset it.
    static void ReadRequest(SOCKET connection) {
        std::string request;
        char byte;
        while (request.size() < kLongestRequest && request.find("\r\n\r\n") == std::string::npos &&
               ::recv(connection, &byte, 1, 0) == 1)
            request += byte;
    }

    SOCKET m_listener;
    unsigned short m_port;
    std::string m_response;
    std::mt19937 m_random;
    qz::fuzz::PeerThread m_thread;
    bool m_reset = false;
};

Seeds HttpSeeds() {
    return {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello",
            "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n" + RandomBytes(20'000),
            "HTTP/1.1 302 Moved\nLocation: /x\n folded\n\nbody", "no status\r\nline",
            "HTTP/1.0 200 OK\r\n" + std::string(3000, 'X') + "\r\n\r\n"};
}

QZ_FUZZ_TARGET(HttpThroughSocket, HttpSeeds) {
    static Peer& peer = *new Peer;
    static int connections = 0;
    if (++connections > kMostConnections)
        return;

    peer.Serve(input);
    qzHTTP http;
    http.Connect(Loopback(peer.Port()));
    http.SetTimeout(kTimeoutSeconds);
    std::unique_ptr<qzInputStream> stream(http.GetInputStream("/"));
    const bool unknownLength = stream && std::atoll(http.GetHeader("Content-Length")) <= 0;
    if (stream)
        ReadRest(*stream, 1 + input.size() % 3000);
    const qzStreamError ending = stream ? stream->GetStreamError() : qzSTREAM_READ_FAILED;
    stream.reset();
    http.Abort();
    peer.Finish();
    // However the pieces fell, a reset never passes for the end of a body without a length.
    if (unknownLength && peer.WasReset() && ending == qzSTREAM_AT_END)
        std::abort();
}

} // namespace
