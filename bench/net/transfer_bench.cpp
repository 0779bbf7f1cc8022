/*
 * Compares receiving 100 MB over loopback through qzSocketClient and qzHTTP with a bare WinSock
 * loop, and checks that a timed wait hardly uses the processor. A scripted server sends the same
 * reply to every connection, and all receivers read into one shared block, so they differ only in
 * the code around recv.
 */
#include <qz/net/http.h>
#include <qz/streams/stream.h>
#include <qz/win32.h>

#include "support/bench.h"
#include "support/loopback.h"
#include "support/pump.h"

#include <memory>

namespace {

using namespace qz::bench;
using namespace qz::test;

constexpr char kRequest[] = "GET / HTTP/1.0\r\n\r\n";
char block[256 * 1024];

constexpr char kSender[] = R"(
megabyte = bytes(1 << 20)
while True:
    with accept() as c:
        request = b''
        while not request.endswith(b'\r\n\r\n'): request += c.recv(999)
        c.sendall(b'HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n' % (100 << 20))
        for _ in range(100): c.sendall(megabyte)
)";

void ReceivePlainly(unsigned short port) {
    const SOCKET handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(port);
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::send(handle, kRequest, sizeof kRequest - 1, 0);
    // Reads until recv returns 0, when the server has closed the connection, so the reply's header
    // is counted along with the body.
    while (::recv(handle, block, sizeof block, 0) > 0) {
    }
    ::closesocket(handle);
}

QZ_BENCHMARK(Loopback) {
    const ScriptedServer server(kSender);
    const Loopback address(server.Port());
    const auto plain = [&] { ReceivePlainly(server.Port()); };
    Compare(
        "100 MB through a blocking socket, against plain WinSock", 1.3,
        [&] {
            qzSocketClient client(qzSOCKET_BLOCK);
            client.Connect(address);
            // The subtracted byte is the string's terminating null, which is not part of the
            // request.
            client.Write(kRequest, sizeof kRequest - 1);
            while (!client.Read(block, sizeof block).Error()) {
            }
        },
        plain);
    Compare(
        "100 MB by HTTP, against plain WinSock", 1.3,
        [&] {
            qzHTTP http;
            http.Connect(address);
            const std::unique_ptr<qzInputStream> body(http.GetInputStream("/"));
            while (body->Read(block, sizeof block).LastRead() > 0) {
            }
        },
        plain);
}

QZ_BENCHMARK(TimedWait) {
    SocketPair pair;
    Settle(); // the notifications of earlier benchmarks
    const double before = ProcessorSeconds();
    // Nothing is sent to this client, so the wait runs its full time. One that polled without
    // pause would use about as much processor time as elapsed time, a ratio near 1 against the
    // limit of 0.05.
    const double elapsed = Seconds([&] { pair.client.WaitForRead(3); });
    Report("A timed socket wait: processor time against elapsed time", 0.05,
           ProcessorSeconds() - before, elapsed, "s");
}

} // namespace
