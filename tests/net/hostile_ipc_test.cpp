// Callers of a TCP conversation server that announce more than they could ever send.

#include <qz/net/tcp_ipc.h>
#include <qz/system/timer.h>

#include "support/loopback.h"
#include "support/peak_memory.h"
#include "support/pump.h"

#include <gtest/gtest.h>

namespace {

using namespace qz::test;

constexpr unsigned kSlackMilliseconds = 10'000;
constexpr std::uint64_t kMostGrowth = 64 << 20;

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

/// Notes that the conversation has ended.
struct Ending : qzTCPConnection {
    bool OnDisconnect() override {
        ended = true;
        return qzTCPConnection::OnDisconnect();
    }
    static inline bool ended = false;
};

struct EndingClient : qzTCPClient {
    qzConnectionBase* OnMakeConnection() override { return new Ending; }
};

} // namespace

TEST(HostileIpc, BlockAnnouncedBeyondTheBoundDropsTheConversation) {
    const char* const kGreetings[] = {
        // A topic of almost 2 GiB, one longer than any name needs, and then the data of an
        // execute.
        "b'\\x0a' + struct.pack('<I', 0x7ffffff0)",
        "b'\\x0a' + struct.pack('<I', 0x10001)",
        "b'\\x0a\\x01\\x00\\x00\\x00t\\x01\\x01' + struct.pack('<I', 0x7ffffff0)",
    };
    qzTCPServer server;
    const unsigned short port = FreePort();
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

TEST(HostileIpc, ResetWhileAnAnswerIsAwaitedEndsTheConversationAtOnce) {
    const ScriptedServer peer(R"(
c = accept()
read(c, 6)
c.sendall(b'\x0a')
read(c, 7)
c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
c.close()
)");
    qzConnectionBase* connection =
        EndingClient().MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
    ASSERT_NE(connection, nullptr);
    const qzStopWatch clock;
    EXPECT_EQ(connection->Request("r"), nullptr);
    EXPECT_TRUE(WaitUntil([] { return Ending::ended; }));
    EXPECT_LT(clock.Time(), kSlackMilliseconds);
}
