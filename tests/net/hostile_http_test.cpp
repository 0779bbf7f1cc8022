// HTTP servers that never stop talking, reset the connection or send the client astray.

#include <qz/net/http.h>
#include <qz/streams/file_system.h>
#include <qz/system/timer.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/loopback.h"
#include "support/peak_memory.h"
#include "support/streams.h"

#include <gtest/gtest.h>

namespace {

using namespace qz::test;
using Input = std::unique_ptr<qzInputStream>;

constexpr long kTimeoutSeconds = 5;
/// What the test itself may add to a wait: starting Wine's side of a connection, a busy machine.
constexpr long kSlackMilliseconds = 10'000;
constexpr std::uint64_t kMostGrowth = 64 << 20;

/// Defines `request()`, which accepts a connection and prints its request line and `Host`, and
/// `endless(c, data)`, which sends the data again and again until the client hangs up, for half a
/// minute at most, and says which came first.
const std::string kHostileScript = R"(
import fcntl, termios
def request():
    c, text = accept(), b''
    while not text.endswith(b'\r\n\r\n'): text += c.recv(1)
    lines = text.decode().split('\r\n')
    print(lines[0] + '|' + [l for l in lines if l.startswith('Host:')][0])
    return c
def endless(c, data):
    deadline = time.time() + 30
    c.settimeout(1)
    try:
        while time.time() < deadline:
            try: c.sendall(data)
            except socket.timeout: pass
        print('still connected')
    except OSError:
        print('dropped')
def reset(c):
    c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
    c.close()
)";

struct Trial {
    qzStopWatch clock;
    PeakGrowth memory;

    void Check() const {
        EXPECT_LT(clock.Time(), kTimeoutSeconds * 1000 + kSlackMilliseconds);
        EXPECT_LT(memory.Bytes(), kMostGrowth);
    }
};

/// A new folder that is the working folder while this lives.
class WorkingFolder : public TempFolder {
public:
    WorkingFolder() {
        ::GetCurrentDirectoryA(MAX_PATH, m_previous);
        ::SetCurrentDirectoryA(Path().c_str());
    }
    ~WorkingFolder() { ::SetCurrentDirectoryA(m_previous); }

private:
    char m_previous[MAX_PATH] = {};
};

qzHTTP& Client(qzHTTP& http, const PythonServer& server) {
    http.Connect(Loopback(server.Port()));
    http.SetTimeout(kTimeoutSeconds);
    return http;
}

} // namespace

TEST(HostileHttp, EndlessHeadersFailTheRequestAndCloseTheConnection) {
    // Many short lines, long ones, continuations and bare line feeds; then one line that never
    // ends, which the line reader refuses while the server still sends.
    const char* const kHeads[] = {"b'X: y\\r\\n' * 64", "b'X: ' + b'y' * 2000 + b'\\r\\n'",
                                  "b' folded\\n' * 64", "b'X\\n' * 64", "b'y' * 65536"};
    for (const char* head : kHeads) {
        SCOPED_TRACE(head);
        const ScriptedServer server(kHostileScript +
                                    "c = request()\n"
                                    "c.sendall(b'HTTP/1.0 200 OK\\r\\n')\n"
                                    "endless(c, " +
                                    head + ")\n");
        qzHTTP http;
        const Trial trial;
        EXPECT_EQ(Client(http, server).GetInputStream("/"), nullptr);
        EXPECT_EQ(http.GetError(), qzPROTOERR_REPLY);
        trial.Check();
        EXPECT_EQ(server.Finish(), "GET / HTTP/1.0|Host: " + server.Authority() + "\ndropped\n");
    }
}

TEST(HostileHttp, OnlyAnOrderlyCloseEndsABodyOfUnknownLength) {
    std::string body(300'000, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    const ScriptedServer server(kHostileScript + R"(
body = bytes(i * 7 % 251 for i in range(300000))
for ending in ('close', 'reset', 'close', 'reset'):
    c = request()
    c.sendall(b'HTTP/1.0 200 OK\r\nContent-Type: x/y\r\n\r\n' + body)
    if ending == 'close':
        c.close()
        continue
    # All of it in the client's hands first, since a reset throws away what is still unsent.
    deadline = time.time() + 30
    while struct.unpack('i', fcntl.ioctl(c, termios.TIOCOUTQ, b'    '))[0] and time.time() < deadline:
        time.sleep(0.01)
    reset(c)
)");
    qzHTTP http;
    Client(http, server);
    for (const qzStreamError ending :
         {qzSTREAM_AT_END, qzSTREAM_READ_FAILED, qzSTREAM_AT_END, qzSTREAM_READ_FAILED}) {
        const Trial trial;
        const Input stream(http.GetInputStream("/"));
        ASSERT_TRUE(stream);
        const std::string received = ReadRest(*stream, 4096);
        EXPECT_EQ(stream->GetStreamError(), ending);
        if (ending == qzSTREAM_AT_END) {
            EXPECT_TRUE(received == body);
        }
        EXPECT_EQ(http.GetContentType(), "x/y");
        trial.Check();
    }
}

TEST(HostileHttp, LinksOnAPageStayOnItsServer) {
    const ScriptedServer server(kHostileScript + R"(
for _ in range(3):
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok')
)");
    qzFileSystem fs;
    fs.ChangePathTo(("http://" + server.Authority() + "/dir/sub/page.html").c_str());
    for (const char* link : {"/x", "../y", "..\\../../z?q"}) {
        const std::unique_ptr<qzFSFile> file(fs.OpenFile(link));
        EXPECT_TRUE(file && ReadRest(*file->GetStream()) == "ok") << link;
    }
    const std::string host = " HTTP/1.0|Host: " + server.Authority() + '\n';
    EXPECT_EQ(server.Finish(), "GET /x" + host + "GET /dir/y" + host + "GET /z?q" + host);
}

TEST(HostileHttp, ALinkThatFailsOnTheServerIsNotOpenedAsALocalFile) {
    const ScriptedServer server(kHostileScript + R"(
for _ in range(2):
    with request() as c: c.sendall(b'HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n')
)");
    // "x" in the working folder is what either link would mean on its own.
    const WorkingFolder folder;
    folder.Write("x", "local");
    qzFileSystem fs;
    fs.ChangePathTo(("http://" + server.Authority() + "/dir/page.html").c_str());
    for (const char* link : {"/x", "x"})
        EXPECT_EQ(std::unique_ptr<qzFSFile>(fs.OpenFile(link)), nullptr) << link;
    const std::string host = " HTTP/1.0|Host: " + server.Authority() + '\n';
    EXPECT_EQ(server.Finish(), "GET /x" + host + "GET /dir/x" + host);
}
