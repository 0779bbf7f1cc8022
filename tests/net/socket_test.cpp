/*
 * Runs sockets against a real partner on the loopback interface: another socket on this thread or
 * a Python script in its own process. Reads are turned into strings, and events into a text trace
 * that a recorder compares whole, so an extra, missing or misplaced event fails the test. Events
 * reach this thread through a message window, and therefore arrive only while a test pumps
 * messages, as the waiting helpers do. The table of socket slots and the WinSock start are shared
 * by the whole process, which is why tests that count or restart them settle first.
 */
#include <qz/net/socket.h>

#include <qz/core/app_base.h>
#include <qz/net/socket_stream.h>
#include <qz/system/timer.h>
#include <qz/windowing/window_utils.h>

#include "support/files.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/pump.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using namespace qz::test;

// Passing the previous hit back as the starting point makes FindWindowExA go on from there. The
// loop thus walks through the message-only windows of this class, whichever thread or process made
// them, until one belongs to this thread. The result is null if none does.
HWND OwnNotificationWindow() {
    HWND window = nullptr;
    do
        window = ::FindWindowExA(HWND_MESSAGE, window, "_GSocket_Internal_Window_Class", nullptr);
    while (window && ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId());
    return window;
}

// The buffer is cut to the count that came, so a short read gives a short string and a failed one
// an empty string. The caller has to ask the socket itself for the error.
std::string Read(qzSocketBase& socket, size_t size) {
    std::string bytes(size, '\0');
    bytes.resize(socket.Read(bytes.data(), size).LastCount());
    return bytes;
}

// A message longer than the room comes back cut to the room.
std::string ReadMessage(qzSocketBase& socket, size_t room) {
    std::string bytes(room, '\0');
    bytes.resize(socket.ReadMsg(bytes.data(), room).LastCount());
    return bytes;
}

// Writes each event down as "id:kind ", for example "2:input ", in the order of arrival. It can
// also run one action from inside the handler.
struct Recorder : qzEvtHandler {
    Recorder() { Connect(qzEVT_SOCKET, &Recorder::OnSocket); }

    void Watch(qzSocketBase& socket, int id) {
        socket.SetEventHandler(*this, id);
        // Output events are left out because the traces are compared whole, and a socket that
        // becomes writable would add entries to them.
        socket.SetNotify(qzSOCKET_ALL_EVENTS & ~qzSOCKET_OUTPUT_FLAG);
        socket.Notify(true);
    }

    void OnSocket(qzSocketEvent& event) {
        // Indexed by the event's number, so the order of the names must follow that of the
        // constants: input is 0, connection is 2.
        constexpr const char* kNames[] = {"input", "output", "connection", "lost"};
        trace += std::to_string(event.GetId()) + ':' + kNames[event.GetSocketEvent()] + ' ';
        if (action)
            std::exchange(action, nullptr)();
    }

    // Waits until the trace equals the expected text exactly, not merely contains it. The trace is
    // emptied either way, so the next call sees only later events, and a failure prints what had
    // come instead.
    testing::AssertionResult Sees(const std::string& expected) {
        const bool seen = WaitUntil([&] { return trace == expected; });
        return testing::AssertionResult(seen) << std::exchange(trace, "");
    }

    std::string trace;
    std::function<void()> action;
};

TEST(SocketAddress, PortsAndHosts) {
    qzIPV4address address;
    for (const auto& [text, port] : {std::pair("80", 80), {"65535", 65535}, {"ftp", 21}}) {
        EXPECT_TRUE(address.Service(text)) << text;
        EXPECT_EQ(address.Service(), port);
    }
    // 65616 is 65536 + 80: cut to 16 bits it would pass for port 80, so the range has to be
    // checked before narrowing.
    for (const char* text : {"65616", "80x", "x80", "-1", ""})
        EXPECT_FALSE(address.Service(text)) << text;

    ASSERT_TRUE(address.Hostname("10.1.2.3"));
    const qzSockAddress& same = address;
    // Assigning an address to itself through the base class must not release the data it is about
    // to copy.
    static_cast<qzSockAddress&>(address) = same;
    EXPECT_EQ(address.IPAddress(), "10.1.2.3");
    const std::unique_ptr<qzSockAddress> clone(address.Clone());
    EXPECT_EQ(static_cast<qzIPV4address&>(*clone).GetRememberedHostname(), "10.1.2.3");

    LogCapture log;
    EXPECT_FALSE(address.Hostname(""));
    EXPECT_EQ(log.Text(), "Trying to solve a NULL hostname: giving up");
}

TEST(Socket, FlagsDecideHowMuchIsAwaited) {
    SocketPair pair;
    pair.client.SetFlags(qzSOCKET_NOWAIT);
    // Nothing has been sent yet, so the same read of 10 bytes ends at once here, and below after
    // the timeout of one second.
    EXPECT_EQ(Read(pair.client, 10), "");
    EXPECT_TRUE(pair.client.Error());
    EXPECT_EQ(pair.client.LastError(), qzSOCKET_WOULD_BLOCK);

    pair.client.SetFlags(qzSOCKET_BLOCK);
    pair.client.SetTimeout(1);
    EXPECT_EQ(Read(pair.client, 10), "");
    EXPECT_EQ(pair.client.LastError(), qzSOCKET_TIMED_OUT);

    pair.client.SetFlags(qzSOCKET_NONE);
    pair.client.SetTimeout(60);
    pair.accepted.Write("abcd", 4);
    // With no flags a read waits for the first data only: 4 bytes of the 10 asked for are a
    // success.
    EXPECT_EQ(Read(pair.client, 10), "abcd");
    EXPECT_FALSE(pair.client.Error());

    pair.client.SaveState();
    pair.client.SetFlags(qzSOCKET_WAITALL);
    pair.accepted.Write("123456", 6).Close();
    qzSocketStream stream(pair.client);
    // Here the read wants all 10 bytes, but the partner closes after 6. The 6 are still delivered,
    // and the stream reports the failure.
    EXPECT_EQ(ReadRest(stream, 10), "123456");
    EXPECT_EQ(stream.qzInputStream::GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_FALSE(pair.client.IsConnected());
    pair.client.RestoreState();
    EXPECT_EQ(pair.client.GetFlags(), qzSOCKET_NONE);
}

TEST(Socket, ADeadlineEndsAnExchangeThatTricklesAndNoMore) {
    // A byte every 100 ms, far within the timeout, for as long as the client stays.
    const ScriptedServer server(R"(
import signal
signal.alarm(60)
for _ in range(2):
    c = accept()
    try:
        for _ in range(300):
            c.sendall(b'x')
            time.sleep(0.1)
    except OSError: pass
    c.close()
)");
    constexpr qzUint64 kDeadline = 1000;
    constexpr long kSlack = 5000;
    for (const int flags : {qzSOCKET_WAITALL, qzSOCKET_WAITALL | qzSOCKET_BLOCK}) {
        SCOPED_TRACE(flags);
        qzSocketClient client(flags);
        client.SetTimeout(5);
        ASSERT_TRUE(client.Connect(Loopback(server.Port())));
        qzStopWatch clock;
        {
            // At a byte every 100 ms the timeout of 5 seconds never runs out between bytes, and
            // 1000 bytes would take 100 seconds. Only the deadline can end this read, after about
            // 10 bytes. The later deadline nested inside must not extend the earlier one.
            const qzSocketDeadline deadline(client, kDeadline);
            const qzSocketDeadline later(client, 10 * kDeadline);
            const std::string bytes = Read(client, 1000);
            EXPECT_TRUE(client.Error());
            EXPECT_GT(bytes.size(), 0u);
            EXPECT_LT(bytes.size(), 100u);
        }
        EXPECT_GE(clock.Time(), long(kDeadline) - 100);
        EXPECT_LT(clock.Time(), long(kDeadline) + kSlack);
        // Both deadlines ended with their scope, so a read that takes about half a second succeeds
        // again.
        EXPECT_EQ(Read(client, 5), "xxxxx");
        EXPECT_FALSE(client.Error());
        // So far off that it is none.
        const qzSocketDeadline endless(client, UINT64_MAX);
        // Added plainly to the current time, UINT64_MAX would wrap round to a moment already past
        // and this read would fail at once.
        EXPECT_EQ(Read(client, 5), "xxxxx");
        EXPECT_FALSE(client.Error());
    }
}

TEST(Socket, PushedBackBytesComeFirstAndBelongToTheirConnection) {
    SocketPair pair;
    pair.accepted.Write("net", 3);
    pair.client.SetFlags(qzSOCKET_WAITALL);
    pair.client.Unread("0123456789", 10);
    EXPECT_EQ(Read(pair.client, 3), "012");
    // "3456789" is still pushed back, and "ab" goes in front of it. The 11 bytes read below are
    // those 9 and then "ne" from the network; the Peek in between must use up none of them.
    pair.client.Unread("ab", 2);
    char peeked[11];
    pair.client.Peek(peeked, sizeof peeked);
    EXPECT_EQ(Read(pair.client, 11), "ab3456789ne");

    // Both ends now hold pushed-back bytes when they get a new connection. Neither may have
    // anything to read afterwards, or the new partner would seem to have sent "old".
    pair.client.Unread("old", 3);
    pair.accepted.Unread("old", 3);
    qzSocketServer server((Loopback()));
    ASSERT_TRUE(pair.client.Connect(Loopback(LocalPort(server))));
    ASSERT_TRUE(server.AcceptWith(pair.accepted));
    EXPECT_FALSE(pair.client.WaitForRead(0, 0));
    EXPECT_FALSE(pair.accepted.WaitForRead(0, 0));

    pair.accepted.SetFlags(qzSOCKET_WAITALL);
    pair.accepted.Write(RandomBytes(25000).data(), 25000).Close();
    ASSERT_TRUE(pair.client.WaitForRead());
    EXPECT_EQ(pair.client.Discard().LastCount(), 25000u);
    // The client had qzSOCKET_WAITALL before. Discard leaves it not waiting, so code that goes on
    // reading has to set its flags again.
    EXPECT_EQ(pair.client.GetFlags(), qzSOCKET_NOWAIT);
}

TEST(Socket, MessagesHaveTheirFramingOnTheWire) {
    // A frame is 8 bytes of header (a mark and the payload's length, low byte first), the payload,
    // and 8 bytes of trailer. "hello" therefore takes 21 bytes and the empty message 16. The
    // script holds its frames back until the "!" arrives, so that they cannot run into "short".
    const ScriptedServer peer(R"(
c = accept()
print(read(c, 21 + 16).hex())
def frame(payload, trailer='edfeadde'):
    return bytes.fromhex('addeedfe') + struct.pack('<I', len(payload)) + payload + bytes.fromhex(trailer) + bytes(4)
c.sendall(b'short')
read(c, 1)
trickle(c, frame(b'slowly') + frame(b''))
c.sendall(frame(b'long' * 7500) + frame(b'torn', '00000000') + b'no header')
)");
    qzSocketClient client(qzSOCKET_NOWAIT);
    ASSERT_TRUE(client.Connect(Loopback(peer.Port())));
    EXPECT_EQ(client.WriteMsg("hello", 5).LastCount(), 5u);
    EXPECT_FALSE(client.WriteMsg(nullptr, 0).Error());
    EXPECT_EQ(client.GetFlags(), qzSOCKET_NOWAIT);

    // Messages sent leave a socket reading what has come, not waiting for a whole buffer.
    client.SetTimeout(5);
    ASSERT_TRUE(client.WaitForRead());
    EXPECT_EQ(Read(client, 100), "short");
    EXPECT_FALSE(client.Error());
    client.Write("!", 1);
    LogCapture log;
    // The third message has 30000 bytes for a room of 6; the rest must be dropped, or the next
    // read would start in the middle of it. A wrong trailer still yields the payload but sets the
    // error, and bytes without a header yield nothing. Those two failures are the two log records
    // expected below.
    for (const auto& [payload, failed] :
         {std::pair("slowly", false), {"", false}, {"longlo", false}, {"torn", true}, {"", true}}) {
        EXPECT_EQ(ReadMessage(client, 6), payload);
        EXPECT_EQ(client.Error(), failed) << payload;
    }
    EXPECT_EQ(client.GetFlags(), qzSOCKET_NOWAIT);
    EXPECT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(peer.Finish(), "addeedfe0500000068656c6c6fedfeadde00000000"
                             "addeedfe00000000edfeadde00000000\n");
}

TEST(Socket, TenMegabytesGoEachWay) {
    const std::string bytes = RandomBytes(10 << 20);
    const uLong checksum = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    for (const int flags : {qzSOCKET_WAITALL, qzSOCKET_WAITALL | qzSOCKET_BLOCK}) {
        const ScriptedServer peer("import zlib\nc = accept()\ndata = read(c, 10 << 20)\n"
                                  "print(zlib.crc32(data))\nc.sendall(data)");
        qzSocketClient client(flags);
        ASSERT_TRUE(client.Connect(Loopback(peer.Port())));
        EXPECT_FALSE(client.Write(bytes.data(), bytes.size()).Error());
        // Compared inside EXPECT_TRUE so that a failure does not print two strings of 10 MB.
        EXPECT_TRUE(Read(client, bytes.size()) == bytes);
        EXPECT_EQ(peer.Finish(), std::to_string(checksum) + '\n');
    }
}

TEST(Socket, DatagramsGoOnlyWhereTheyAreSent) {
    const PythonServer peer(R"(
import socket
s = socket.socket(type=socket.SOCK_DGRAM)
s.bind(('127.0.0.1', 0))
print(s.getsockname()[1])
for _ in range(2):
    data, sender = s.recvfrom(100)
    s.sendto(data.upper(), sender)
)");
    qzDatagramSocket socket((Loopback()));
    for (const char* word : {"one", "two"}) {
        EXPECT_FALSE(socket.SendTo(Loopback(peer.Port()), word, 3).Error());
        qzIPV4address sender;
        char answer[10] = "";
        socket.RecvFrom(sender, answer, sizeof answer);
        EXPECT_EQ(answer, qzString(word).Upper());
        EXPECT_EQ(sender.Service(), peer.Port());
        // An address never filled in must be an error, not a repeat of the last destination. The
        // script answers just two datagrams, so a stray one would use up the second turn and come
        // back as "STRAY".
        EXPECT_TRUE(socket.SendTo(qzIPV4address(), "stray", 5).Error());
    }
}

TEST(Socket, EachReadOfADatagramSocketTakesOneDatagramWhateverTheFlags) {
    qzDatagramSocket receiver((Loopback()));
    // Keeps a read that wrongly waits to fill its 10 bytes from hanging the test.
    receiver.SetTimeout(2);
    qzIPV4address to;
    receiver.GetLocal(to);
    // GetLocal supplies the port that was bound; the host is set by hand so that the senders have
    // a definite destination.
    to.Hostname("127.0.0.1");
    qzDatagramSocket first((Loopback()));
    qzDatagramSocket second((Loopback()));
    for (const int flags :
         {qzSOCKET_NONE, qzSOCKET_NOWAIT, qzSOCKET_BLOCK, qzSOCKET_WAITALL,
          qzSOCKET_WAITALL | qzSOCKET_BLOCK, qzSOCKET_WAITALL | qzSOCKET_NOWAIT}) {
        receiver.SetFlags(flags);
        first.SendTo(to, "one", 3);
        second.SendTo(to, "two", 3);
        // Both datagrams are already queued when the first is read. Each read has to return 3
        // bytes and the port of its own sender, neither joining the two nor waiting for more, even
        // with qzSOCKET_WAITALL.
        for (qzDatagramSocket* sender : {&first, &second}) {
            ASSERT_TRUE(receiver.WaitForRead()) << flags;
            qzIPV4address from;
            qzIPV4address expected;
            sender->GetLocal(expected);
            char answer[10] = "";
            receiver.RecvFrom(from, answer, sizeof answer);
            EXPECT_FALSE(receiver.Error()) << flags;
            EXPECT_EQ(std::string(answer, receiver.LastCount()), sender == &first ? "one" : "two")
                << flags;
            EXPECT_EQ(from.Service(), expected.Service()) << flags;
        }
    }

    // A look ahead keeps the datagram for the next read; discarding drops all that have come.
    receiver.SetFlags(qzSOCKET_NONE);
    first.SendTo(to, "ahead", 5);
    char answer[10] = "";
    EXPECT_EQ(receiver.Peek(answer, sizeof answer).LastCount(), 5u);
    EXPECT_EQ(receiver.Read(answer, sizeof answer).LastCount(), 5u);
    EXPECT_EQ(std::string(answer, 5), "ahead");
    for (const char* text : {"x", "y", "z"})
        first.SendTo(to, text, 1);
    ASSERT_TRUE(receiver.WaitForRead());
    // Three datagrams of one byte each: a Discard that stopped after the first would report 1.
    EXPECT_EQ(receiver.Discard().LastCount(), 3u);
    receiver.SetFlags(qzSOCKET_NOWAIT);
    EXPECT_EQ(receiver.Read(answer, sizeof answer).LastCount(), 0u)
        << "a datagram outlived Discard";
}

TEST(Socket, EventsComeInOrderAndOnlyWhileTheyHold) {
    Recorder recorder;
    qzSocketServer server((Loopback()));
    // The port is already taken by the first server, so a second one must report failure.
    EXPECT_FALSE(qzSocketServer(Loopback(LocalPort(server))).Ok());
    EXPECT_EQ(server.Accept(false), nullptr);
    recorder.Watch(server, 1);
    // The script echoes two bytes, then waits for a third and exits on receiving it. Writing "c"
    // below is thus what ends the connection.
    const HostProcess peer(Python("import socket\nc = socket.create_connection(('127.0.0.1', " +
                                  std::to_string(LocalPort(server)) +
                                  "))\nfor _ in range(2): c.sendall(c.recv(1))\nc.recv(1)"));
    ASSERT_TRUE(recorder.Sees("1:connection "));
    qzSocketBase* accepted = server.Accept(false);
    ASSERT_NE(accepted, nullptr);
    recorder.Watch(*accepted, 2);

    accepted->Write("a", 1);
    EXPECT_TRUE(recorder.Sees("2:input "));
    EXPECT_EQ(Read(*accepted, 9), "a");
    // This read overtakes its notification.
    accepted->SetFlags(qzSOCKET_BLOCK);
    // The byte is taken before its notification is handled. That notification no longer holds and
    // must be dropped, so the next trace is "2:lost " alone, with no "2:input " before it.
    EXPECT_EQ(Read(accepted->Write("b", 1), 9), "b");
    accepted->Write("c", 1);
    EXPECT_TRUE(recorder.Sees("2:lost "));
    accepted->Destroy();
    // A second Destroy must be harmless, which means that the object has to outlive the first.
    accepted->Destroy();
    Settle();
}

// An event still queued when its socket goes, as one posted while the queues are processed is
// until the next idle time, would hand its handler a socket that no longer exists.
TEST(Socket, QueuedEventsGoWithTheirSocket) {
    Recorder recorder;
    auto* const going = new qzSocketClient;
    qzSocketClient staying;
    // One event for each socket waits in the same handler. The surviving "2:input " shows that
    // only the events of the deleted socket are removed, not the whole queue.
    for (qzSocketBase* const socket :
         {static_cast<qzSocketBase*>(going), static_cast<qzSocketBase*>(&staying)}) {
        qzSocketEvent event(socket == going ? 1 : 2, qzSOCKET_INPUT);
        event.SetEventObject(socket);
        recorder.AddPendingEvent(event);
    }
    delete going;
    qzTheApp->ProcessPendingEvents();
    EXPECT_EQ(recorder.trace, "2:input ");
}

TEST(Socket, LongRunOfReadsDoesNotFillTheMessageQueueAndEventsComeBack) {
    constexpr int kReads = 1000;
    SocketPair pair;
    pair.client.SetFlags(qzSOCKET_BLOCK);
    pair.accepted.Write(RandomBytes(kReads).data(), kReads);
    for (int i = 0; i < kReads; ++i)
        ASSERT_EQ(Read(pair.client, 1).size(), 1u);
    const HWND window = OwnNotificationWindow();
    int posted = 0;
    // PeekMessageA takes messages only for windows of the calling thread, hence the search for
    // this thread's own window. A message for each read would make 1000; fewer than 100 may be
    // there. Windows limits how many posted messages a queue can hold, and posts beyond that are
    // lost.
    for (MSG message; ::PeekMessageA(&message, window, 0, 0, PM_REMOVE);)
        ++posted;
    EXPECT_LT(posted, kReads / 10);

    Recorder recorder;
    recorder.Watch(pair.client, 1);
    pair.accepted.Write("x", 1);
    EXPECT_TRUE(recorder.Sees("1:input "));
    EXPECT_EQ(Read(pair.client, 9), "x");
    pair.accepted.Close();
    EXPECT_TRUE(recorder.Sees("1:lost "));
}

TEST(Socket, ConnectWithoutWaitingEndsEitherWay) {
    qzSocketServer server((Loopback()));
    for (const bool listening : {true, false}) {
        const Loopback address(listening ? LocalPort(server) : FreePort());
        Recorder recorder;
        qzSocketClient client;
        recorder.Watch(client, 1);
        client.Connect(address, false);
        // True means that the attempt has ended, not that it succeeded; IsConnected tells which.
        // The server never accepts here, since the system completes connections to a listening
        // socket by itself.
        EXPECT_TRUE(client.WaitOnConnect(20));
        EXPECT_EQ(client.IsConnected(), listening);
        EXPECT_TRUE(recorder.Sees(listening ? "1:connection " : "1:lost "));
        EXPECT_EQ(client.Connect(address), listening);
    }
}

TEST(Socket, WaitsWorkInsideAYieldAndEndWithClose) {
    SocketPair pair;
    Recorder recorder;
    std::string received;
    // Runs inside qzYield, from the handler of a queued event. The read has to get its byte even
    // though the program is already in the middle of handling events.
    recorder.action = [&] {
        pair.accepted.Write("x", 1);
        received = Read(pair.client, 5);
    };
    recorder.AddPendingEvent(qzSocketEvent());
    qzYield();
    EXPECT_EQ(received, "x");

    recorder.action = [&] { pair.client.Close(); };
    recorder.AddPendingEvent(qzSocketEvent());
    // The queued action may close the client during the wait or during the read. In either case no
    // byte may be reported. The buffer still holds "x" from above, so there is room for the one
    // byte asked for.
    EXPECT_FALSE(pair.client.WaitForWrite(0) && pair.client.Read(received.data(), 1).LastCount());
    EXPECT_TRUE(pair.accepted.WaitForLost(20));
}

int WINAPI RefuseToStart(WORD, WSADATA*) {
    return WSASYSNOTREADY;
}

// The window of the sockets' events belongs to the library's start, and outlives WinSock's.
TEST(Socket, FailedStartLeavesNothingBehindAndOpensNothing) {
    Settle();
    const HWND window = OwnNotificationWindow();
    ASSERT_NE(window, nullptr);
    // Without this WinSock would already be running, and the hooked WSAStartup would not be
    // called.
    qzSocketBase::Shutdown();
    {
        const ImportHook hook("qz24core.dll", "WSAStartup", RefuseToStart);
        EXPECT_FALSE(qzSocketServer(Loopback()).Ok());
        EXPECT_FALSE(qzSocketBase::IsInitialized());
        EXPECT_EQ(OwnNotificationWindow(), window);
    }
    // With the hook gone, the same process can start WinSock after all: the failed attempt must
    // not be remembered.
    EXPECT_TRUE(qzSocketServer(Loopback()).Ok());
    EXPECT_EQ(OwnNotificationWindow(), window);
}

TEST(Socket, SlotsRunOutAndComeBack) {
    Settle();
    // One more than the 1024 slots, so index 1023 gets the last and index 1024 none. That holds
    // only if no earlier socket still has one, hence the Settle.
    std::vector<std::unique_ptr<qzSocketClient>> clients(1025);
    for (auto& client : clients) {
        client = std::make_unique<qzSocketClient>();
        // An address without a family takes a slot but no handle.
        client->Connect(qzIPV4address());
    }
    EXPECT_TRUE(clients[1023]->Ok());
    EXPECT_FALSE(clients[1024]->Ok());
    clients[700].reset();
    EXPECT_TRUE(qzSocketServer(Loopback()).Ok());
}

TEST(Socket, ServerWithoutSlotsRefusesCallersAndTakesTheNextOnceOneIsFree) {
    Settle();
    Recorder recorder;
    qzSocketServer server((Loopback()));
    recorder.Watch(server, 1);
    std::vector<std::unique_ptr<qzSocketClient>> clients;
    // Fills the table until a client gets no slot. The server was made first and keeps its own.
    do {
        clients.push_back(std::make_unique<qzSocketClient>());
        clients.back()->Connect(qzIPV4address());
    } while (clients.back()->Ok());

    const TempFolder signals;
    const PythonServer peer(R"(
import os, socket, time
print(0, flush=True)
def call():
    return socket.create_connection(('127.0.0.1', )" +
                                std::to_string(LocalPort(server)) + R"(), timeout=10)
try: print('refused' if call().recv(1) == b'' else 'answered', flush=True)
except OSError as error: print(error, flush=True)
deadline = time.time() + 30
while not os.path.exists('freed') and time.time() < deadline: time.sleep(0.05)
c = call()
c.sendall(b'x')
print(c.recv(1))
)",
                            signals.Path());
    // Polled while events are handled. Accept must return null for want of a slot and still turn
    // the caller away, which the script sees as an end of data. Clearing the trace lets the later
    // check see the second call alone.
    const auto refused = [&] {
        if (recorder.trace == "1:connection ") {
            recorder.trace.clear();
            EXPECT_EQ(server.Accept(false), nullptr);
        }
        return peer.Log() == "refused\n";
    };
    EXPECT_TRUE(WaitUntil(refused, 20'000)) << peer.Log();
    // The slots have to be free before the file appears, because the script calls again as soon as
    // it finds it.
    clients.clear();
    signals.Write("freed", "");
    ASSERT_TRUE(recorder.Sees("1:connection "));
    const std::unique_ptr<qzSocketBase> accepted(server.Accept(false));
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(Read(*accepted, 1), "x");
    accepted->Write("y", 1);
    EXPECT_EQ(peer.Finish(), "refused\nb'y'\n");
}

TEST(Socket, CallersArrivingTogetherWaitForTheServer) {
    constexpr int kCallers = 200;
    qzSocketServer server((Loopback()));
    // Each caller allows half a second. All 200 must get through while nobody accepts, so the
    // server's waiting list has to hold them all.
    const PythonServer peer("import socket\nprint(0)\ncallers, failed = [], 0\nfor _ in range(" +
                            std::to_string(kCallers) + "):\n" +
                            "    try: callers.append(socket.create_connection(('127.0.0.1', " +
                            std::to_string(LocalPort(server)) + "), timeout=0.5))\n" +
                            "    except OSError: failed += 1\nprint(failed)\n" +
                            "for c in callers: c.recv(1)\n");
    // Nobody accepts until all have called.
    EXPECT_EQ(std::atoi(peer.WaitForLine().c_str()), 0);
    while (peer.Log().empty() && !peer.GetStatus())
        ::Sleep(10);
    EXPECT_EQ(peer.Log(), "0\n");
    std::vector<std::unique_ptr<qzSocketBase>> accepted;
    // Closing each accepted socket ends the recv of its caller, without which the script would not
    // finish.
    while (qzSocketBase* socket = server.Accept(false))
        accepted.emplace_back(socket)->Close();
    EXPECT_EQ(accepted.size(), size_t(kCallers));
    peer.Finish();
}

} // namespace
