// Peers on the loopback interface, for the tests, benchmarks and fuzz targets of the network.
#pragma once

#include "host.h"

#include <qz/net/socket.h>

#include <cstdlib>

namespace qz::test {

struct Loopback : qzIPV4address {
    explicit Loopback(unsigned short port = 0) {
        Hostname("127.0.0.1");
        Service(port);
    }
};

inline unsigned short LocalPort(const qzSocketBase& socket) {
    qzIPV4address address;
    socket.GetLocal(address);
    return address.Service();
}

/// A port on which nobody listens just now.
inline unsigned short FreePort() {
    return LocalPort(qzSocketServer(Loopback()));
}

/// The two ends of one connection.
struct SocketPair {
    SocketPair() {
        qzSocketServer server((Loopback()));
        client.Connect(Loopback(LocalPort(server)));
        server.AcceptWith(accepted);
    }

    qzSocketClient client;
    qzSocketBase accepted;
};

/// A Python program that prints the port on which it listens as its first line.
class PythonServer : public HostProcess {
public:
    explicit PythonServer(const std::string& program, const std::string& folder = {})
        : HostProcess(Python(program), folder), m_port(std::atoi(WaitForLine().c_str())) {}

    unsigned short Port() const { return m_port; }
    std::string Authority() const { return "127.0.0.1:" + std::to_string(m_port); }

    /// What it printed after the port, once it has ended.
    std::string Finish() const {
        Wait();
        return Log();
    }
    std::string Log() const {
        const std::string output = GetOutput();
        return output.substr(output.find('\n') + 1) + GetErrors();
    }

private:
    unsigned short m_port;
};

/// Runs Python statements for which `accept()` gives the next connection and `read(c, n)` exactly
/// n of its bytes, or all that come for a negative n.
class ScriptedServer : public PythonServer {
public:
    explicit ScriptedServer(const std::string& statements) : PythonServer(kStart + statements) {}

private:
    static constexpr char kStart[] = R"(
import hashlib, socket, struct, time
listener = socket.create_server(('127.0.0.1', 0))
print(listener.getsockname()[1])
def accept():
    c = listener.accept()[0]
    c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return c
def read(c, n):
    data = bytearray()
    while n < 0 or len(data) < n:
        block = c.recv(65536 if n < 0 else n - len(data))
        if not block: break
        data += block
    return bytes(data)
def trickle(c, data):
    for byte in data:
        c.sendall(bytes([byte]))
        time.sleep(0.002)
)";
};

} // namespace qz::test
