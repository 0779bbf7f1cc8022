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

namespace {

/// A response to every request that the server takes, in turn; it ends itself after a minute.
std::string Responses(const std::string& statements) {
    return "import signal\nsignal.alarm(60)\n" + kHostileScript + statements;
}

} // namespace

TEST(HostileHttp, SkipsInterimResponsesWithinTheBoundsOfTheHead) {
    // The final response has 64 header lines, so that 64 more lines fill the head to its bound of
    // 128: the interim responses' status and header lines, and the final status line after them.
    const ScriptedServer server(Responses(R"(
def interim(lines):
    head = b'HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n'
    head += b''.join(b'X-Interim: %d\r\n' % i for i in range(lines - 2)) + b'\r\n'
    head += b'HTTP/1.0 200 OK\r\nContent-Type: a/b\r\n'
    return head + b'Y: 1\r\n' * 62 + b'Content-Length: 4\r\n\r\nbody'
with request() as c: trickle(c, interim(64))
with request() as c: c.sendall(interim(65))
with request() as c: endless(c, b'HTTP/1.1 100 Continue\r\n\r\n')
with request() as c: c.sendall(b'HTTP/1.1 100 Continue\r\n\r\nnot a status line\r\n\r\n')
)"));
    qzHTTP http;
    Client(http, server);
    {
        const Trial trial;
        const Input stream(http.GetInputStream("/"));
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), "body");
        EXPECT_EQ(http.GetContentType(), "a/b");
        EXPECT_EQ(http.GetHeader("X-Interim"), "");
        trial.Check();
    }
    for (const char* past : {"one line past the bound", "endless interim responses",
                             "no status line after an interim one"}) {
        SCOPED_TRACE(past);
        const Trial trial;
        EXPECT_EQ(http.GetInputStream("/"), nullptr);
        EXPECT_EQ(http.GetError(), qzPROTOERR_REPLY);
        trial.Check();
    }
    const std::string line = "GET / HTTP/1.0|Host: " + server.Authority() + '\n';
    EXPECT_EQ(server.Finish(), line + line + line + "dropped\n" + line);
}

TEST(HostileHttp, AnEmptyBodyEndsAtOnceWhileTheServerStaysConnected) {
    // What follows the head is not the body, and the connection stays open until the client goes.
    const ScriptedServer server(Responses(R"(
for status, length in ((b'200', b'Content-Length: 0'), (b'200', b'content-LENGTH:\t0 '),
                       (b'200', b'Content-Length:000'), (b'204', b'Content-Length: 9'),
                       (b'304', b'Content-Length: 9')):
    with request() as c:
        c.sendall(b'HTTP/1.1 ' + status + b' X\r\n' + length + b'\r\n\r\nafter')
        c.settimeout(30)
        try: print('closed' if c.recv(1) == b'' else 'sent more')
        except OSError: print('closed')
)"));
    qzHTTP http;
    Client(http, server);
    // A response to a conditional request may announce the length of what did not change.
    for (const char* response : {"0", "0 in other case", "000", "204", "304"}) {
        SCOPED_TRACE(response);
        const Trial trial;
        const Input stream(http.GetInputStream("/"));
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), "");
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_AT_END);
        EXPECT_EQ(stream->GetSize(), 0u);
        EXPECT_LT(trial.clock.Time(), kTimeoutSeconds * 1000);
    }
    const std::string line = "GET / HTTP/1.0|Host: " + server.Authority() + "\nclosed\n";
    EXPECT_EQ(server.Finish(), line + line + line + line + line);
}

TEST(HostileHttp, AHeadThatTricklesEndsInAFewTimeoutsAndABodyBlockByBlock) {
    // Each byte comes well within the timeout; the head never ends, while the body does, after
    // longer than the head may take, since each of its blocks comes in time. A body that trickles
    // slower than a block in the head's time fails.
    constexpr long kTimeout = 2;
    const ScriptedServer server(Responses(R"(
def slowly(c, data, seconds):
    for byte in data:
        c.sendall(bytes([byte]))
        time.sleep(seconds)
c = request()
try: slowly(c, b'HTTP/1.0 200 OK\r\n' + b'X: y\r\n' * 1000, 0.25)
except OSError: print('dropped')
with request() as c:
    c.sendall(b'HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n' % (20 * 8192))
    for _ in range(20):
        c.sendall(b'b' * 8192)
        time.sleep(0.3)
c = request()
c.sendall(b'HTTP/1.0 200 OK\r\n\r\n')
try: slowly(c, b'x' * 1000, 0.5)
except OSError: print('dropped')
)"));
    qzHTTP http;
    Client(http, server).SetTimeout(kTimeout);
    qzStopWatch clock;
    EXPECT_EQ(http.GetInputStream("/"), nullptr);
    EXPECT_EQ(http.GetError(), qzPROTOERR_NETWORK);
    EXPECT_LT(clock.Time(), qzPROTO_REPLY_TIMEOUTS * kTimeout * 1000 + kSlackMilliseconds);
    EXPECT_GE(clock.Time(), qzPROTO_REPLY_TIMEOUTS * kTimeout * 1000 - 100);

    clock.Start();
    {
        const Input stream(http.GetInputStream("/"));
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), std::string(20 * 8192, 'b'));
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_AT_END);
        EXPECT_GE(clock.Time(), qzPROTO_REPLY_TIMEOUTS * kTimeout * 1000);
    }
    {
        const Input stream(http.GetInputStream("/"));
        ASSERT_TRUE(stream);
        clock.Start();
        ReadRest(*stream);
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_READ_FAILED);
        EXPECT_LT(clock.Time(), qzPROTO_REPLY_TIMEOUTS * kTimeout * 1000 + kSlackMilliseconds);
    }
    const std::string line = "GET / HTTP/1.0|Host: " + server.Authority() + '\n';
    EXPECT_EQ(server.Finish(), line + "dropped\n" + line + line + "dropped\n");
}

TEST(HostileHttp, ABodyHasALengthOnlyWhereEveryLengthOfTheHeadSaysTheSame) {
    struct Length {
        const char* lines;
        /// Null where the request fails as malformed.
        const char* body;
    };
    // The server sends more than any length says, and then closes.
    const Length lengths[] = {
        {"Content-Length: 4", "body"},
        {"Content-Length: 04", "body"},
        {"Content-Length: 4\\r\\ncontent-length:4", "body"},
        {"Content-Length: 4, 4", "body"},
        {"Content-Length: 4,,4", "body"},
        {"Content-Length:", nullptr},
        {"Content-Length: ,", nullptr},
        {"Content-Length: 4\\r\\nContent-Length: ", nullptr},
        {"Content-Length: 0x4", nullptr},
        {"Content-Length: +4", nullptr},
        {"Content-Length: -4", nullptr},
        {"Content-Length: 4abc", nullptr},
        {"Content-Length: 4 4", nullptr},
        {"Content-Length: 4, 9", nullptr},
        {"Content-Length: 4\\r\\nContent-Length: 9", nullptr},
        {"Content-Length: 9\\r\\nContent-Length: 4", nullptr},
        {"Content-Length: 99999999999999999999", nullptr},
    };
    std::string script = "LENGTHS = [";
    for (const Length& length : lengths)
        script += "b'" + std::string(length.lines) + "',";
    const ScriptedServer server(Responses(script + R"(]
for length in LENGTHS:
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\n' + length + b'\r\n\r\nbody and more')
)"));
    qzHTTP http;
    Client(http, server);
    std::string requests;
    for (const Length& length : lengths) {
        SCOPED_TRACE(length.lines);
        const Input stream(http.GetInputStream("/"));
        requests += "GET / HTTP/1.0|Host: " + server.Authority() + '\n';
        if (!length.body) {
            EXPECT_EQ(stream, nullptr);
            EXPECT_EQ(http.GetError(), qzPROTOERR_REPLY);
            continue;
        }
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), length.body);
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_AT_END);
    }
    EXPECT_EQ(server.Finish(), requests);
}
