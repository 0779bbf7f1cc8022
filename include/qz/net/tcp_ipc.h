/// \file
/// Conversations over TCP. The service is a port, by number or by name.
#pragma once

#include <qz/net/ipc.h>

#include <memory>
#include <vector>

class qzSocketServer;

namespace qz {
class Conversation;
}

/// The callers that the conversation servers of a process hold together, whether or not they have
/// named their topic. The process keeps the rest of its 1024 sockets for itself.
constexpr int qzTCP_MOST_CALLERS = 512;
/// The bytes that those servers buffer together for messages that their callers have not finished,
/// for what their callers have not read yet, and for the last block of each caller, which stays in
/// its connection's transfer buffer.
constexpr qzUint32 qzTCP_MOST_BUFFERED = 64 << 20;
/// How long a caller may take to name its topic.
constexpr long qzTCP_GREETING_SECONDS = 10;
/// A message that has begun to arrive must be whole within this many time-outs of its
/// conversation, and nothing may pause it for more than one.
constexpr int qzTCP_FRAME_TIMEOUTS = 2;

/// Messages are handled at idle time, and while a call waits for its answer, which yields.
/// Execute(), Poke() and Advise() are not acknowledged: true means that the message was sent.
/// A block of more than 16 MiB, or an item or topic of more than 64 KiB, is not sent and the call
/// fails, since the peer would drop the conversation for it; the conversation goes on.
class QZ_API qzTCPConnection : public qzConnectionBase {
    QZ_CLASS(qzTCPConnection)

public:
    using qzConnectionBase::qzConnectionBase;
    qzTCPConnection() = default;
    qzTCPConnection(const qzTCPConnection&) = delete;
    ~qzTCPConnection() override;

    using qzConnectionBase::Execute;
    bool Execute(const char* data, int size, qzIPCFormat format = qzIPC_TEXT) override;
    char* Request(const qzString& item, int* size = nullptr,
                  qzIPCFormat format = qzIPC_TEXT) override;
    bool Poke(const qzString& item, const char* data, int size = qzIPC_STRING_SIZE,
              qzIPCFormat format = qzIPC_TEXT) override;
    bool StartAdvise(const qzString& item) override;
    bool StopAdvise(const qzString& item) override;
    bool Advise(const qzString& item, const char* data, int size = qzIPC_STRING_SIZE,
                qzIPCFormat format = qzIPC_TEXT) override;
    bool Disconnect() override;
    bool OnDisconnect() override;

    /// Has no effect: messages always travel as they are.
    void Compress(bool) {}

private:
    friend class qz::Conversation;

    std::shared_ptr<qz::Conversation> m_conversation;
};

/// Listens on all interfaces and authenticates nobody: whoever reaches the port can converse.
/// Its connections live on their own and outlast it.
///
/// A caller that names no topic within qzTCP_GREETING_SECONDS, or stops inside a message, is
/// dropped. When the servers of the process hold qzTCP_MOST_CALLERS, a new caller takes the place
/// of the one that has waited longest to name its topic, or is refused at once if every caller has
/// named one. A caller whose message would take the servers' buffers past qzTCP_MOST_BUFFERED is
/// dropped.
///
/// A server never waits on a caller: what a caller has not read yet (answers, advises) waits in its
/// conversation's buffer, which counts toward qzTCP_MOST_BUFFERED, and goes out as the caller takes
/// it. A caller that takes none of it within its time-out is dropped. Where an answer or advise
/// would take the buffers past the bound, the callers that have left theirs unread longest are
/// dropped first until it fits, the one it is for among them; Advise() to a dropped caller fails.
/// Every other caller and the program's windows go on meanwhile. The side that calls waits until
/// each of its messages is sent.
class QZ_API qzTCPServer : public qzServerBase {
    QZ_CLASS(qzTCPServer)

public:
    qzTCPServer() = default;
    qzTCPServer(const qzTCPServer&) = delete;
    qzTCPServer& operator=(const qzTCPServer&) = delete;
    ~qzTCPServer() override;

    bool Create(const qzString& service) override;
    /// A connection that is no qzTCPConnection is deleted, and the client refused.
    qzConnectionBase* OnAcceptConnection(const qzString& topic) override;

    /// The time-out of the conversations that it accepts from now on; ten minutes at first, and
    /// at least a second.
    void SetTimeout(long seconds);
    long GetTimeout() const { return m_timeout; }

private:
    friend class qz::Conversation;
    friend class qzTCPEventHandler;

    void StopListening();
    void AcceptCaller();

    qzSocketServer* m_listener = nullptr;
    /// Those that have not named their topic yet, the earliest first.
    std::vector<std::shared_ptr<qz::Conversation>> m_callers;
    long m_timeout = 600;
};

/// The caller owns the connections, until OnDisconnect() deletes them.
class QZ_API qzTCPClient : public qzClientBase {
    QZ_CLASS(qzTCPClient)

public:
    bool ValidHost(const qzString& host) override;
    qzConnectionBase* MakeConnection(const qzString& host, const qzString& service,
                                     const qzString& topic) override;
    qzConnectionBase* OnMakeConnection() override;

    /// The time-out of the conversations that it makes from now on; ten minutes at first, and at
    /// least a second.
    void SetTimeout(long seconds);
    long GetTimeout() const { return m_timeout; }

private:
    long m_timeout = 600;
};
