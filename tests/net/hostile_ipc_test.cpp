// Callers of a TCP conversation server that announce more than they could ever send, crowd it,
// trickle or go silent, and servers that trickle their answers.

#include <qz/net/tcp_ipc.h>
#include <qz/net/url.h>
#include <qz/system/timer.h>

#include "support/files.h"
#include "support/import_hook.h"
#include "support/loopback.h"
#include "support/peak_memory.h"
#include "support/pump.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace qz::test;

constexpr unsigned kSlackMilliseconds = 10'000;
constexpr std::uint64_t kMostGrowth = 64 << 20;
/// Short, so that a trickle runs out within the test.
constexpr long kTimeoutSeconds = 2;

/// Connects to the port, sends the greeting and then bytes without end until the server hangs
/// up, for a minute at most, and says which came first.
std::string Caller(unsigned short port, const char* greeting) {
    return "import socket, struct, time\nprint(0)\n"
           "c = socket.create_connection(('127.0.0.1', " +
           std::to_string(port) + "))\nc.sendall(" + greeting + R"()
deadline = time.time() + 60
try:
    while time.time() < deadline: c.sendall(b'x' * 65536)
    print('still connected')
except OSError:
    print('dropped')
)";
}

/// Python statements that give `caller()`, a new connection to the port, `counted(b)`, a field,
/// `hello`, the greeting of the topic "t", and `ended(c, seconds)`, which waits that long at
/// most for the server to hang up and prints 'dropped' or 'still connected'.
std::string CallerScript(unsigned short port) {
    return "import os, resource, select, socket, struct, threading, time\n"
           "hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]\n"
           "resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))\n"
           "print(0, flush=True)\n"
           "def caller(): return socket.create_connection(('127.0.0.1', " +
           std::to_string(port) + R"(), timeout=30)
def counted(b): return struct.pack('<I', len(b)) + b
hello = b'\x0a' + counted(b't')
def ended(c, seconds):
    c.settimeout(seconds)
    try:
        while c.recv(65536): pass
        print('dropped', flush=True)
    except socket.timeout:
        print('still connected', flush=True)
    except OSError:
        print('dropped', flush=True)
)";
}

std::string trace;

int accepts = 0;

SOCKET WINAPI CountedAccept(SOCKET listener, sockaddr* address, int* length) {
    static const auto accept = reinterpret_cast<decltype(&CountedAccept)>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("wsock32.dll"), "accept")));
    ++accepts;
    return accept(listener, address, length);
}

/// Notes what it is told, and that the conversation has ended.
struct Noting : qzTCPConnection {
    bool OnExecute(const qzString&, char* data, int, qzIPCFormat) override {
        trace += "execute " + std::string(data).substr(0, 16) + ';';
        return true;
    }
    bool OnDisconnect() override {
        ended = true;
        return qzTCPConnection::OnDisconnect();
    }
    static inline bool ended = false;
};

struct NotingServer : qzTCPServer {
    qzConnectionBase* OnAcceptConnection(const qzString&) override { return new Noting; }
};

struct NotingClient : qzTCPClient {
    qzConnectionBase* OnMakeConnection() override { return new Noting; }
};

/// Whether a new client of the server at `port` gets the whole answer to "big", `size` bytes.
testing::AssertionResult AnotherClientIsAnswered(unsigned short port, int size) {
    const std::unique_ptr<qzConnectionBase> other(
        NotingClient().MakeConnection("127.0.0.1", qzString() << port, "t"));
    if (!other)
        return testing::AssertionFailure() << "no connection";
    int got = 0;
    if (!other->Request("big", &got) || got != size)
        return testing::AssertionFailure() << "answered with " << got << " bytes";
    return testing::AssertionSuccess();
}

testing::AssertionResult Sees(const std::string& expected, unsigned milliseconds = 30'000) {
    const bool seen = WaitUntil([&] { return trace == expected; }, milliseconds);
    return testing::AssertionResult(seen) << std::exchange(trace, "");
}

/// The Python program's lines, once it has printed `count` of them after its port.
std::vector<std::string> Lines(const PythonServer& program, size_t count,
                               unsigned milliseconds = 60'000) {
    std::vector<std::string> lines;
    const auto split = [&] {
        lines.clear();
        const std::string log = program.Log();
        for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(log.substr(start, end - start));
        return lines.size() >= count;
    };
    EXPECT_TRUE(WaitUntil(split, milliseconds)) << program.Log();
    lines.resize(std::max(lines.size(), count));
    return lines;
}

class HostileIpc : public testing::Test {
protected:
    HostileIpc() {
        trace.clear();
        Noting::ended = false;
    }

    bool Converse(const char* command) { return Converse(command, port); }
    static bool Converse(const char* command, unsigned short port) {
        std::unique_ptr<qzConnectionBase> connection(
            NotingClient().MakeConnection("127.0.0.1", qzString() << port, "t"));
        return connection && connection->Execute(command) &&
               Sees("execute " + std::string(command) + ';');
    }

    NotingServer server;
    const unsigned short port = FreePort();
};

} // namespace

TEST_F(HostileIpc, BlockAnnouncedBeyondTheBoundDropsTheConversation) {
    const char* const kGreetings[] = {
        // A topic of almost 2 GiB, one longer than any name needs, and then the data of an
        // execute.
        "b'\\x0a' + struct.pack('<I', 0x7ffffff0)",
        "b'\\x0a' + struct.pack('<I', 0x10001)",
        "b'\\x0a\\x01\\x00\\x00\\x00t\\x01\\x01' + struct.pack('<I', 0x7ffffff0)",
    };
    ASSERT_TRUE(server.Create(qzString() << port));
    for (const char* greeting : kGreetings) {
        SCOPED_TRACE(greeting);
        const qzStopWatch clock;
        const PeakGrowth memory;
        const PythonServer caller(Caller(port, greeting));
        EXPECT_TRUE(WaitUntil([&] { return caller.GetStatus().has_value(); }, 70'000));
        EXPECT_EQ(caller.Finish(), "dropped\n");
        EXPECT_LT(clock.Time(), kSlackMilliseconds);
        EXPECT_LT(memory.Bytes(), kMostGrowth);
    }
}

TEST_F(HostileIpc, ResetWhileAnAnswerIsAwaitedEndsTheConversationAtOnce) {
    const ScriptedServer peer(R"(
c = accept()
read(c, 6)
c.sendall(b'\x0a')
read(c, 7)
c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
c.close()
)");
    qzConnectionBase* connection =
        NotingClient().MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
    ASSERT_NE(connection, nullptr);
    const qzStopWatch clock;
    EXPECT_EQ(connection->Request("r"), nullptr);
    EXPECT_TRUE(WaitUntil([] { return Noting::ended; }));
    EXPECT_LT(clock.Time(), kSlackMilliseconds);
}

TEST_F(HostileIpc, SilentCrowdLeavesRoomForCallersAndForTheProcessOwnSockets) {
    constexpr int kCrowd = 1030;
    // The crowd calls the other server, whose callers count with this one's.
    NotingServer other;
    const unsigned short otherPort = FreePort();
    ASSERT_TRUE(server.Create(qzString() << port));
    ASSERT_TRUE(other.Create(qzString() << otherPort));
    const TempFolder signals;
    const PythonServer crowd(CallerScript(otherPort) + "crowd = [caller() for _ in range(" +
                                 std::to_string(kCrowd) + R"()]
arrived = time.time()
print('connected', flush=True)
poller, held = select.poll(), {c.fileno(): c for c in crowd}
for c in crowd: poller.register(c, select.POLLIN)
def drops(milliseconds):
    for fd, _ in poller.poll(milliseconds):
        poller.unregister(fd)
        del held[fd]
deadline = arrived + 60
while not os.path.exists('check') and time.time() < deadline: drops(50)
drops(500)
print(len(held), flush=True)
while held and time.time() < deadline: drops(50)
print(round(time.time() - arrived), flush=True)
while not os.path.exists('release') and time.time() < deadline: time.sleep(0.05)
)",
                             signals.Path());
    ASSERT_EQ(Lines(crowd, 1).at(0), "connected");

    // One that stays on leaves no room but that of the crowd.
    const std::unique_ptr<qzConnectionBase> staying(
        NotingClient().MakeConnection("127.0.0.1", qzString() << otherPort, "t"));
    EXPECT_NE(staying, nullptr);
    EXPECT_TRUE(Converse("beside"));
    EXPECT_TRUE(Converse("while", otherPort));
    const ScriptedServer web(R"(
c, text = accept(), b''
while not text.endswith(b'\r\n\r\n'): text += c.recv(1)
c.sendall(b'HTTP/1.0 200 OK\r\n\r\nfetched')
c.close()
)");
    qzURL page(("http://" + web.Authority() + "/").c_str());
    const std::unique_ptr<qzInputStream> fetched(page.GetInputStream());
    EXPECT_EQ(fetched ? ReadRest(*fetched) : "failed", "fetched");

    signals.Write("check", "");
    const auto lines = Lines(crowd, 3, (qzTCP_GREETING_SECONDS + 60) * 1000);
    ASSERT_FALSE(lines[2].empty()) << crowd.Log();
    EXPECT_LE(std::stoi(lines[1]), qzTCP_MOST_CALLERS);
    EXPECT_LE(std::stoi(lines[2]), qzTCP_GREETING_SECONDS + kSlackMilliseconds / 1000);
    signals.Write("release", "");
    crowd.Finish();
    EXPECT_TRUE(Converse("after", otherPort));
}

TEST_F(HostileIpc, CallersArrivingTogetherAreAllServed) {
    constexpr int kCallers = 300;
    ASSERT_TRUE(server.Create(qzString() << port));
    const PythonServer callers(CallerScript(port) + R"(
kAsked = 6
crowd = []
for _ in range()" + std::to_string(kCallers) +
                               R"():
    c = caller()
    c.sendall(hello)
    crowd.append(c)
served = 0
for c in crowd:
    try: served += c.recv(1) == b'\x0a'
    except OSError: pass
print(served)
)");
    EXPECT_EQ(Lines(callers, 1).at(0), std::to_string(kCallers));
}

TEST_F(HostileIpc, CallerThatStopsOrTricklesIsDropped) {
    const struct {
        const char* name;
        std::string opening;
        const char* trickled;
        long mostSeconds;
    } kCases[] = {
        {"silent", "", "b''", qzTCP_GREETING_SECONDS},
        {"trickling its topic", "c.sendall(b'\\x0a' + struct.pack('<I', 100))", "b't' * 100",
         qzTCP_GREETING_SECONDS},
        {"stopping inside a message", "c.sendall(hello)\nc.recv(1)\nc.sendall(b'\\x01\\x01')",
         "b''", kTimeoutSeconds},
        {"trickling a message",
         "c.sendall(hello)\nc.recv(1)\nc.sendall(b'\\x01\\x01' + struct.pack('<I', 99))",
         "b'x' * 99", qzTCP_FRAME_TIMEOUTS * kTimeoutSeconds},
    };
    server.SetTimeout(kTimeoutSeconds);
    ASSERT_TRUE(server.Create(qzString() << port));
    for (const auto& trial : kCases) {
        SCOPED_TRACE(trial.name);
        const long limit = trial.mostSeconds + kSlackMilliseconds / 1000;
        const qzStopWatch clock;
        // Each byte comes just inside the time-out.
        const PythonServer caller(CallerScript(port) + "c = caller()\n" + trial.opening + R"(
def trickle(data):
    try:
        for byte in data:
            time.sleep()" + std::to_string(kTimeoutSeconds * 0.6) +
                                  R"()
            c.sendall(bytes([byte]))
    except OSError: pass
threading.Thread(target=trickle, args=()" +
                                  trial.trickled + R"(,), daemon=True).start()
ended(c, )" + std::to_string(limit) +
                                  ")\n");
        EXPECT_EQ(Lines(caller, 1, (limit + 60) * 1000).at(0), "dropped");
        EXPECT_LT(clock.Time(), limit * 1000);
        caller.Finish();
    }
    EXPECT_TRUE(Converse("still served"));
}

TEST_F(HostileIpc, AnswerThatTricklesEndsTheWaitWithinItsBound) {
    const ScriptedServer peer(R"(
c = accept()
read(c, 6)
c.sendall(b'\x0a')
read(c, 7)
try:
    for byte in b'\x08' + struct.pack('<I', 50) + b'x' * 50:
        time.sleep()" + std::to_string(kTimeoutSeconds * 0.6) +
                              R"()
        c.sendall(bytes([byte]))
    print('still connected')
except OSError: print('dropped')
)");
    NotingClient client;
    client.SetTimeout(kTimeoutSeconds);
    qzConnectionBase* connection =
        client.MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
    ASSERT_NE(connection, nullptr);
    const qzStopWatch clock;
    EXPECT_EQ(connection->Request("r"), nullptr);
    EXPECT_LT(clock.Time(), qzTCP_FRAME_TIMEOUTS * kTimeoutSeconds * 1000 + kSlackMilliseconds);
    EXPECT_TRUE(Noting::ended);
    EXPECT_EQ(peer.Finish(), "dropped\n");
}

TEST_F(HostileIpc, ServerBuffersWithinItsBoundForAllCallersTogether) {
    constexpr int kBlock = 16 << 20;
    const struct {
        const char* name;
        const char* program;
        const char* outcome;
    } kCrowds[] = {
        // Every block but the last byte, all at once: they could never all be held.
        {"stalling", R"(
def call(_):
    c = caller()
    try:
        c.sendall(block[:-1])
        c.recv(1)
        c.settimeout(10)
        return c.recv(1) == b''
    except socket.timeout: return False
    except OSError: return True
threads = [threading.Thread(target=lambda: outcomes.append(call(0))) for _ in range(100)]
for t in threads: t.start()
for t in threads: t.join(120)
print(sum(outcomes) >= 100 - kMostBlocks, len(outcomes))
)",
         "True 100"},
        // One whole block each and then a small one, one caller after another, each staying on:
        // all are served.
        {"waiting", R"(
crowd = []
for _ in range(10):
    c = caller()
    c.sendall(block + b'\x01\x01' + counted(b'small') + b'\x02' + counted(b'r') + b'\x01')
    outcomes.append(c.recv(1) + c.recv(1) == b'\x0a\x09')
    crowd.append(c)
print(sum(outcomes), len(outcomes))
)",
         "10 10"},
        // The same without the small block: each connection keeps the last for the application,
        // so that some are dropped, and yet memory stays within the bound.
        {"keeping", R"(
crowd = []
for _ in range(10):
    c = caller()
    try:
        c.sendall(block + b'\x02' + counted(b'r') + b'\x01')
        outcomes.append(c.recv(1) + c.recv(1) == b'\x0a\x09')
    except OSError: outcomes.append(False)
    crowd.append(c)
print(0 < sum(outcomes) <= kMostBlocks, len(outcomes))
)",
         "True 10"},
    };
    ASSERT_TRUE(server.Create(qzString() << port));
    for (const auto& crowd : kCrowds) {
        SCOPED_TRACE(crowd.name);
        const PeakGrowth memory;
        const PythonServer callers(
            CallerScript(port) + "block = hello + b'\\x01\\x01' + counted(b'x' * " +
            std::to_string(kBlock) + ")\nkMostBlocks = " +
            std::to_string(qzTCP_MOST_BUFFERED / kBlock) + "\noutcomes = []\n" + crowd.program);
        EXPECT_EQ(Lines(callers, 1, 180'000).at(0), crowd.outcome);
        EXPECT_LT(memory.Bytes(), qzTCP_MOST_BUFFERED + kMostGrowth);
        callers.Finish();
    }
    trace.clear();
    EXPECT_TRUE(Converse("small"));
}

/// Answers every request with 4 MiB, more than any socket buffers.
struct Answering : Noting {
    char* OnRequest(const qzString&, const qzString&, int* size, qzIPCFormat) override {
        static std::string answer(4 << 20, 'a');
        *size = static_cast<int>(answer.size());
        return answer.data();
    }
    bool OnDisconnect() override {
        ++ended;
        return Noting::OnDisconnect();
    }
    static inline int ended = 0;
};

struct AnsweringServer : qzTCPServer {
    qzConnectionBase* OnAcceptConnection(const qzString&) override { return new Answering; }
};

TEST_F(HostileIpc, CallersThatAskAndDoNotReadStallNobody) {
    constexpr long kPatience = 20;
    constexpr int kAnswer = 4 << 20;
    AnsweringServer answering;
    Answering::ended = 0;
    answering.SetTimeout(kPatience);
    ASSERT_TRUE(answering.Create(qzString() << port));
    const TempFolder signals;
    // Two callers ask and read nothing, until told to take what they were sent.
    const PythonServer callers(CallerScript(port) + R"(
kAsked = 6
crowd = []
for _ in range(2):
    c = caller()
    c.sendall(hello)
    c.recv(1)
    # More than the system buffers for a connection.
    c.sendall((b'\x02' + counted(b'big') + b'\x01') * kAsked)
    crowd.append(c)
print('asked', flush=True)
deadline = time.time() + 120
while not os.path.exists('read') and time.time() < deadline: time.sleep(0.05)
for c in crowd:
    c.settimeout(10)
    got = 0
    try:
        while True:
            block = c.recv(1 << 20)
            if not block: break
            got += len(block)
    except OSError: pass
    print(got < kAsked * (5 + )" + std::to_string(kAnswer) +
                                   R"(), flush=True)
)",
                               signals.Path());
    ASSERT_EQ(Lines(callers, 1).at(0), "asked");

    // Others still converse with the same server, and the program fetches, at once.
    const qzStopWatch clock;
    EXPECT_TRUE(AnotherClientIsAnswered(port, kAnswer));
    const ScriptedServer web(R"(
c, text = accept(), b''
while not text.endswith(b'\r\n\r\n'): text += c.recv(1)
c.sendall(b'HTTP/1.0 200 OK\r\n\r\nfetched')
c.close()
)");
    qzURL page(("http://" + web.Authority() + "/").c_str());
    const std::unique_ptr<qzInputStream> fetched(page.GetInputStream());
    EXPECT_EQ(fetched ? ReadRest(*fetched) : "failed", "fetched");
    EXPECT_LT(clock.Time(), kSlackMilliseconds / 2);

    // Those that read nothing are dropped within their time-out, as the one that left is.
    EXPECT_TRUE(WaitUntil([] { return Answering::ended == 3; }, (kPatience + 30) * 1000));
    EXPECT_LT(clock.Time(), kPatience * 1000 + kSlackMilliseconds);
    signals.Write("read", "");
    EXPECT_EQ(Lines(callers, 3, 60'000), (std::vector<std::string>{"asked", "True", "True"}));
    callers.Finish();
}

TEST_F(HostileIpc, ANonReaderBesideOrdinaryAndSlowCallersHoldsUpNone) {
    constexpr long kPatience = 3;
    constexpr int kAnswer = 4 << 20;
    AnsweringServer answering;
    Answering::ended = 0;
    answering.SetTimeout(kPatience);
    ASSERT_TRUE(answering.Create(qzString() << port));
    const TempFolder root;
    root.Write("big", std::string(8 << 20, 'w'));
    const PythonServer web(R"(
import http.server
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, *_): pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
)",
                           root.Path());
    // While one caller reads its answers slowly, over several time-outs, another asks and reads
    // nothing, and then four ask at once and read at once.
    const PythonServer callers(CallerScript(port) + "kAnswer = " + std::to_string(kAnswer) + R"(
def asking():
    c = caller()
    c.sendall(hello)
    c.recv(1)
    return c
def request(c): c.sendall(b'\x02' + counted(b'big') + b'\x01')
results, begun = {}, threading.Event()
def whole(c, pause, block, asked=1):
    got = 0
    try:
        while got < asked * (5 + kAnswer):
            data = c.recv(min(block, asked * (5 + kAnswer) - got))
            if not data: break
            got += len(data)
            begun.set()
            time.sleep(pause)
    except OSError: pass
    return got == asked * (5 + kAnswer)
def slow():
    c = asking()
    start = time.time()
    for _ in range(6): request(c)
    # More than the system buffers, taken steadily, a little at a time.
    results['slow'] = whole(c, 0.1, 256 << 10, 6) and time.time() - start
def ordinary(i):
    start = time.time()
    c = asking()
    request(c)
    results[i] = whole(c, 0, 1 << 20) and time.time() - start
threads = [threading.Thread(target=slow)]
threads[0].start()
begun.wait(30)
stuck = asking()
for _ in range(6): request(stuck)
print('asked', flush=True)
# A moment later, when the one that reads nothing has plainly taken nothing.
time.sleep(1)
threads += [threading.Thread(target=ordinary, args=(i,)) for i in range(4)]
for t in threads[1:]: t.start()
print('others', flush=True)
for t in threads: t.join(120)
print(max(results[i] for i in range(4)) < 5 if all(results.get(i) for i in range(4)) else results,
      flush=True)
print(results.get('slow') > 2 * )" +
                               std::to_string(kPatience) +
                               R"( if results.get('slow') else 'slow one dropped', flush=True)
)");
    ASSERT_EQ(Lines(callers, 2).at(1), "others");
    const qzStopWatch clock;
    EXPECT_TRUE(AnotherClientIsAnswered(port, kAnswer));
    qzURL page(("http://" + web.Authority() + "/big").c_str());
    const std::unique_ptr<qzInputStream> fetched(page.GetInputStream());
    EXPECT_EQ(fetched ? ReadRest(*fetched).size() : 0, size_t(8 << 20));
    EXPECT_LT(clock.Time(), kSlackMilliseconds / 2);
    EXPECT_EQ(Lines(callers, 4, 120'000),
              (std::vector<std::string>{"asked", "others", "True", "True"}));
    callers.Finish();
}

TEST_F(HostileIpc, CallerRefusedForWantOfSocketsCostsTheServerOneTry) {
    ASSERT_TRUE(server.Create(qzString() << port));
    // What earlier tests left to be deleted would free slots during the test.
    Settle();
    std::vector<std::unique_ptr<qzSocketClient>> sockets;
    do {
        sockets.push_back(std::make_unique<qzSocketClient>());
        // An address without a family takes a slot but no handle.
        sockets.back()->Connect(qzIPV4address());
    } while (sockets.back()->Ok());

    const ImportHook hook("qz24core.dll", "accept", CountedAccept);
    ASSERT_TRUE(hook.IsInstalled());
    accepts = 0;
    const PythonServer peer(CallerScript(port) + "c = caller()\nc.sendall(hello)\nended(c, 10)\n");
    EXPECT_TRUE(WaitUntil([&] { return !peer.Log().empty(); })) << peer.Log();
    EXPECT_EQ(peer.Finish(), "dropped\n");
    EXPECT_LE(accepts, 2);
    sockets.clear();
    EXPECT_TRUE(Converse("once freed"));
}
