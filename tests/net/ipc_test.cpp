#include <qz/net/dde.h>
#include <qz/net/tcp_ipc.h>
#include <qz/system/process.h>
#include <qz/system/timer.h>

#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/pump.h"
#include "support/streams.h"

#include <gtest/gtest.h>

namespace {

using namespace qz::test;
using namespace std::string_literals;

std::string trace;

template <typename Base>
struct Listener : Base {
    using Base::Base;

    /// Takes only text, as a careful server would.
    bool OnExecute(const qzString&, char* data, int, qzIPCFormat format) override {
        if (format != qzIPC_TEXT)
            return false;
        trace += "execute " + std::string(data) + ';';
        return true;
    }
    bool OnAdvise(const qzString&, const qzString& item, char* data, int, qzIPCFormat) override {
        trace += std::string(item) + '=' + data + ';';
        return true;
    }
    bool OnDisconnect() override {
        trace += "end;";
        return Base::OnDisconnect();
    }
};

template <typename Base, typename Connection>
struct Client : Base {
    qzConnectionBase* OnMakeConnection() override { return new Listener<Connection>; }
};

template <typename Base, typename Connection>
struct Server : Base {
    qzConnectionBase* OnAcceptConnection(const qzString&) override {
        return new Listener<Connection>(buffer, sizeof buffer);
    }
    char buffer[8];
};

/// Answers with what it was poked, from where the library put it.
struct Keeper : qzTCPConnection {
    bool OnPoke(const qzString&, const qzString&, char* data, int size, qzIPCFormat) override {
        kept = data;
        keptSize = size;
        return true;
    }
    char* OnRequest(const qzString&, const qzString&, int* size, qzIPCFormat) override {
        *size = keptSize;
        return kept;
    }
    char* kept = nullptr;
    int keptSize = 0;
};

struct KeeperServer : qzTCPServer {
    qzConnectionBase* OnAcceptConnection(const qzString&) override { return new Keeper; }
};

using TcpClient = Client<qzTCPClient, qzTCPConnection>;
using DdeClient = Client<qzDDEClient, qzDDEConnection>;

/// Wine's DDE server follows the data of a request with an acknowledgement, which its client would
/// take for the answer to the next transaction.
void DropSurplusAcknowledgement() {
    MSG message;
    while (!::PeekMessageA(&message, nullptr, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE) &&
           ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_POSTMESSAGE) != WAIT_TIMEOUT) {
    }
}

class Ipc : public testing::Test {
protected:
    Ipc() { trace.clear(); }

    static testing::AssertionResult Sees(const std::string& expected) {
        const bool seen = WaitUntil([&] { return trace == expected; }, 30000);
        return testing::AssertionResult(seen) << std::exchange(trace, "");
    }

    static qzString ServerCommand(const qzString& arguments) {
        return BesideProgram("ipc_server.exe").c_str() + (' ' + arguments);
    }

    void Converse(qzClientBase& client, const char* kind, const qzString& service) {
        const std::unique_ptr<qzProcess> server(
            qzProcess::Open(ServerCommand(kind + (' ' + service))));
        ASSERT_EQ(server->GetInputStream()->GetC(), 'r');
        EXPECT_EQ(client.MakeConnection("127.0.0.1", service, "other"), nullptr);
        qzConnectionBase* connection = client.MakeConnection("127.0.0.1", service, "diary");
        ASSERT_NE(connection, nullptr);

        const auto request = [&](const char* item) {
            int size = 0;
            const char* answer = connection->Request(item, &size);
            if (kind == std::string("dde"))
                DropSurplusAcknowledgement();
            return answer ? std::string(answer, size) : "refused";
        };
        EXPECT_TRUE(connection->Execute("abc"));
        EXPECT_EQ(request("log"), "diary:abc/4 \0"s);

        const std::string large = RandomBytes(300'000);
        EXPECT_TRUE(connection->Poke("value", large.data(), large.size()));
        EXPECT_TRUE(request("value") == large);

        EXPECT_FALSE(connection->StartAdvise("unknown"));
        EXPECT_TRUE(connection->StartAdvise("value"));
        EXPECT_TRUE(connection->Poke("value", "unterminated", 5));
        EXPECT_TRUE(connection->Execute("advise"));
        EXPECT_TRUE(Sees("value=unter;"));
        EXPECT_TRUE(connection->StopAdvise("value"));
        EXPECT_TRUE(connection->Poke("value", "unseen"));
        EXPECT_TRUE(connection->Execute("advise"));
        EXPECT_EQ(request("value"), "unseen\0"s);

        EXPECT_EQ(connection->Request("unknown"), nullptr);

        connection->Execute("quit");
        EXPECT_EQ(ReadRest(*server->GetErrorStream()), "");
    }

    LogCapture log;
};

TEST_F(Ipc, TwoProcessesConverseOverTcp) {
    TcpClient client;
    Converse(client, "tcp", qzString() << FreePort());
    EXPECT_TRUE(Sees("end;"));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Ipc, TwoProcessesConverseOverDde) {
    DdeClient client;
    // Wine never tells a DDE client that its server has gone.
    Converse(client, "dde", "qztest");
    EXPECT_TRUE(log.Contains("Failed to create connection to server 'qztest' on topic 'other': "));
    EXPECT_TRUE(log.Contains("DDE data request failed: "));
}

TEST_F(Ipc, CommandGoesToARunningDdeServerOrStartsTheProgram) {
    {
        Server<qzDDEServer, qzDDEConnection> server;
        ASSERT_TRUE(server.Create("qzhere"));
        EXPECT_EQ(qzExecute("QZ_DDE#missing.exe#qzhere#topic#open#1"), qzEXEC_ALREADY_RUNNING);
        EXPECT_TRUE(Sees("execute open#1;end;"));

        // The server's own buffer is too small for this.
        DdeClient client;
        EXPECT_FALSE(client.MakeConnection("", "qzhere", "topic")->Execute("much too long"));
        EXPECT_EQ(trace, "");
    }
    EXPECT_EQ(qzExecute("QZ_DDE#missing.exe#qzhere#topic#open"), 0);
    EXPECT_TRUE(log.Contains("Execution of command 'missing.exe' failed"));
}

DWORD WINAPI ClaimMoreThanFits(HDDEDATA data, BYTE* destination, DWORD size, DWORD offset) {
    return destination ? ::DdeGetData(data, destination, size, offset) : 0xFFFFFFF0;
}

TEST_F(Ipc, DdeDataWithoutRoomForACopyIsRefusedRatherThanHandedOnEmpty) {
    Server<qzDDEServer, qzDDEConnection> server;
    ASSERT_TRUE(server.Create("qzroom"));
    DdeClient client;
    qzConnectionBase* connection = client.MakeConnection("", "qzroom", "topic");
    ASSERT_NE(connection, nullptr);
    const ImportHook hook("qz24core.dll", "DdeGetData", ClaimMoreThanFits);
    ASSERT_TRUE(hook.IsInstalled());
    EXPECT_FALSE(connection->Execute("go"));
    EXPECT_EQ(trace, "");
}

TEST_F(Ipc, UnknownServiceIsAFailure) {
    EXPECT_FALSE(qzTCPServer().Create("no-such-service"));
    EXPECT_EQ(qzTCPClient().MakeConnection("127.0.0.1", "no-such-service", "topic"), nullptr);
}

TEST_F(Ipc, ClientKeepsTheWireFormatAndSurvivesMessagesOutOfTurn) {
    const ScriptedServer peer(R"(
def counted(b): return struct.pack('<I', len(b)) + b
c = accept()
print(read(c, 6).hex())
c.sendall(b'\x0a')
print(read(c, 9).hex(), read(c, 7).hex())
trickle(c, b'\x06' + counted(b'i') + b'\x01' + counted(b'v') + b'\x08' + counted(b'answer'))
c.sendall(b'\x09\x05')
print(read(c, 1).hex())
c.sendall(b'\x01\x01' + counted(b'go'))
print(read(c, 6).hex())
c.sendall(b'\x0b')
read(c, -1)
)");
    qzConnectionBase* connection =
        TcpClient().MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->Execute("ab", qzIPC_STRING_SIZE, 257));
    EXPECT_STREQ(connection->Request("r"), "answer");
    EXPECT_TRUE(Sees("i=v;execute go;"));
    // The end comes at idle time, since the caller of StartAdvise() still holds the connection.
    EXPECT_FALSE(connection->StartAdvise("s"));
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(Sees("end;"));
    EXPECT_EQ(peer.Finish(), "0a0100000074\n010103000000616200 02010000007201\n09\n040100000073\n");
}

/// Answers a request by asking the other side first, from inside its own OnRequest.
struct AskingBack : Listener<qzTCPConnection> {
    char* OnRequest(const qzString&, const qzString& item, int* size, qzIPCFormat) override {
        if (item == "inner")
            return const_cast<char*>("in");
        int innerSize = 0;
        const char* inner = Request("inner", &innerSize);
        answer = std::string(item) + ':' + (inner ? std::string(inner, innerSize - 1) : "none");
        *size = static_cast<int>(answer.size());
        return answer.data();
    }
    std::string answer;
};

struct AskingBackServer : qzTCPServer {
    qzConnectionBase* OnAcceptConnection(const qzString&) override { return new AskingBack; }
};

struct AskingBackClient : qzTCPClient {
    qzConnectionBase* OnMakeConnection() override { return new AskingBack; }
};

TEST_F(Ipc, ARequestMadeBackFromInsideOnRequestIsAnsweredWithinOneProcess) {
    AskingBackServer server;
    const unsigned short port = FreePort();
    ASSERT_TRUE(server.Create(qzString() << port));
    server.SetTimeout(30);
    AskingBackClient client;
    client.SetTimeout(30);
    std::unique_ptr<qzConnectionBase> connection(
        client.MakeConnection("127.0.0.1", qzString() << port, "t"));
    ASSERT_NE(connection, nullptr);
    for (const char* item : {"outer", "again"}) {
        int size = 0;
        const char* answer = connection->Request(item, &size);
        ASSERT_NE(answer, nullptr) << item;
        EXPECT_EQ(std::string(answer, size), item + ":in"s);
    }
    connection.reset();
    EXPECT_TRUE(Sees("end;"));
}

TEST_F(Ipc, APeerThatLeavesDuringARequestLeavesTheConnectionToItsCaller) {
    for (const bool callerDeletes : {true, false}) {
        SCOPED_TRACE(callerDeletes ? "deleted by the caller" : "kept");
        const ScriptedServer peer("c = accept()\nread(c, 6)\nc.sendall(b'\\x0a')\n"
                                  "read(c, 7)\nc.close()\n");
        qzConnectionBase* connection =
            TcpClient().MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
        ASSERT_NE(connection, nullptr);
        // As a program written from the documentation does.
        if (!connection->Request("r") && callerDeletes)
            delete connection;
        EXPECT_EQ(trace, "");
        if (callerDeletes) {
            Settle();
            EXPECT_EQ(trace, "");
        } else {
            EXPECT_TRUE(Sees("end;"));
        }
    }
}

TEST_F(Ipc, MessageThatCannotBeSentWholeFailsAndEndsTheConversation) {
    const ScriptedServer peer("c = accept()\nread(c, 6)\nc.sendall(b'\\x0a')\nread(c, 100)");
    qzConnectionBase* connection =
        TcpClient().MakeConnection("127.0.0.1", qzString() << peer.Port(), "t");
    ASSERT_NE(connection, nullptr);
    // Too big for the peer to take at all, it is not sent; anything smaller goes out or ends it.
    const std::string tooLarge((16 << 20) + 1, 'x');
    EXPECT_FALSE(connection->Poke("item", tooLarge.data(), tooLarge.size()));
    EXPECT_FALSE(connection->Poke(std::string(65 << 10, 'i').c_str(), "small"));
    EXPECT_TRUE(connection->Poke("item", "small"));
    EXPECT_FALSE(connection->Poke("item", tooLarge.data(), tooLarge.size() - 1));
    EXPECT_TRUE(Sees("end;"));
}

TEST_F(Ipc, ServerLeavesEachBlockToTheApplicationUntilTheNextArrives) {
    KeeperServer server;
    const unsigned short port = FreePort();
    ASSERT_TRUE(server.Create(qzString() << port));
    const std::unique_ptr<qzConnectionBase> connection(
        TcpClient().MakeConnection("127.0.0.1", qzString() << port, "t"));
    ASSERT_NE(connection, nullptr);
    // Large, then small after large, then large after small.
    for (const size_t size : {300'000, 5, 200'000}) {
        SCOPED_TRACE(size);
        const std::string block = RandomBytes(size);
        EXPECT_TRUE(connection->Poke("v", block.data(), block.size()));
        int answered = 0;
        const char* answer = connection->Request("v", &answered);
        EXPECT_TRUE(answer && std::string(answer, answered) == block);
    }
}

TEST_F(Ipc, ServerFinishesWhatArrivedAndEndsBadConversationsOnce) {
    const std::string hello = "\x0a\1\0\0\0t"s;
    const std::string execute = "\1\1\2\0\0\0hi"s;
    const std::pair<std::string, const char*> kCases[] = {
        {hello + execute + execute, "execute hi;execute hi;end;"},
        {hello + "\1\1\x09\0\0\0too large"s + execute + "\x0b", "execute hi;end;"},
        {hello + "\1\1\0\0\0\x80"s + execute, "end;"},
        {hello + "\3\xff\xff\xff\x7f" + execute, "end;"},
    };
    Server<qzTCPServer, qzTCPConnection> server;
    const unsigned short port = FreePort();
    ASSERT_TRUE(server.Create(qzString() << port));
    qzSocketClient silent;
    ASSERT_TRUE(silent.Connect(Loopback(port)));

    for (const auto& [bytes, expected] : kCases) {
        qzSocketClient peer(qzSOCKET_WAITALL);
        ASSERT_TRUE(peer.Connect(Loopback(port)));
        char answer = 0;
        peer.Write(bytes.data(), bytes.size()).Read(&answer, 1).Close();
        EXPECT_EQ(answer, '\x0a');
        EXPECT_TRUE(Sees(expected));
    }
    char answer = 0;
    silent.Write(execute.data(), execute.size()).Read(&answer, 1);
    EXPECT_EQ(answer, '\x09');
}

/// Asks back for the next item, up to the last, whose answer is `leaf` bytes long; before asking,
/// it advises `first` bytes.
struct ChainOfRequests {
    int last = 2;
    size_t leaf = 2;
    size_t first = 0;
} chain;

struct AskingOn : Listener<qzTCPConnection> {
    char* OnRequest(const qzString&, const qzString& item, int* size, qzIPCFormat) override {
        const int depth = std::stoi(std::string(item));
        if (depth == chain.last) {
            answer.assign(chain.leaf, 'l');
        } else {
            const std::string first(chain.first, 'f');
            if (!first.empty())
                Advise("first", first.data(), static_cast<int>(first.size()));
            int innerSize = 0;
            const char* inner = Request(qzString() << depth + 1, &innerSize);
            answer = std::to_string(inner ? innerSize : -1);
        }
        *size = static_cast<int>(answer.size());
        return answer.data();
    }
    bool OnAdvise(const qzString&, const qzString&, char*, int size, qzIPCFormat) override {
        advised += size;
        return true;
    }
    std::string answer;
    int advised = 0;
};

struct AskingOnServer : qzTCPServer {
    qzConnectionBase* OnAcceptConnection(const qzString&) override { return new AskingOn; }
};

struct AskingOnClient : qzTCPClient {
    qzConnectionBase* OnMakeConnection() override { return new AskingOn; }
};

// More than a connection holds on its way, so that each side must read while the other writes.
TEST_F(Ipc, LongAnswersAndAdvicesGoBothWaysBetweenRequestsMadeBackWithinOneProcess) {
    constexpr size_t kLong = 15 << 20;
    // Long enough that a loaded machine moves the answers well within half of it.
    constexpr long kTimeoutSeconds = 20;
    const ChainOfRequests rows[] = {{2, kLong, 0}, {3, kLong, 0}, {2, 2, kLong}, {3, 2, kLong}};
    for (const ChainOfRequests& row : rows) {
        SCOPED_TRACE(testing::Message() << row.last << " deep, " << row.leaf << " answered, "
                                        << row.first << " advised");
        chain = row;
        AskingOnServer server;
        const unsigned short port = FreePort();
        ASSERT_TRUE(server.Create(qzString() << port));
        server.SetTimeout(kTimeoutSeconds);
        AskingOnClient client;
        client.SetTimeout(kTimeoutSeconds);
        std::unique_ptr<qzConnectionBase> connection(
            client.MakeConnection("127.0.0.1", qzString() << port, "t"));
        ASSERT_NE(connection, nullptr);
        const qzStopWatch took;
        int size = 0;
        const char* answer = connection->Request("1", &size);
        ASSERT_NE(answer, nullptr);
        // Each side asks with the answer of the one below it, the last with the long one.
        const std::string leaf = std::to_string(row.leaf);
        ASSERT_LT(size, 16) << "the long answer went to another question";
        EXPECT_EQ(std::string(answer, size), row.last == 2 ? leaf : std::to_string(leaf.size()));
        EXPECT_EQ(static_cast<AskingOn*>(connection.get())->advised, int(row.first));
        // Far less than the time-out that a side waiting on the other would wait out.
        EXPECT_LT(took.Time(), kTimeoutSeconds * 1000 / 2);
        connection.reset();
        EXPECT_TRUE(Sees("end;"));
        trace.clear();
    }
}

} // namespace
