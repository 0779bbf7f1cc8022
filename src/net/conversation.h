#pragma once

#include <qz/net/socket.h>
#include <qz/net/tcp_ipc.h>

#include "net/ipc_wire.h"

#include <deque>
#include <optional>

namespace qz {

/// The socket of one conversation over TCP.
///
/// Every wait yields and every callback may do anything, including deleting the connection. So
/// bytes pass through queues that nested calls share, only whole messages are handled, and whoever
/// calls in holds a reference.
class Conversation : public std::enable_shared_from_this<Conversation> {
public:
    static constexpr int kSocketId = 1000;

    /// Takes the connected socket over. `server` is given on the side that was called.
    Conversation(qzSocketBase* socket, qzTCPServer* server);
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;
    ~Conversation();

    /// Makes what the application supplied the receiver of the messages. False, with the object
    /// deleted, if it is no qzTCPConnection.
    bool Attach(qzConnectionBase* made, const qzString& topic);
    bool IsAttached() const { return m_connection != nullptr; }
    /// Forgets the connection or the server, and closes the socket.
    void Detach();
    /// The same, after telling the peer.
    void Leave();

    /// False unless all of the message went out.
    bool Send(const IpcMessage& message);
    /// Sends a question and waits. The answer's data, if it has the `expected` code.
    std::optional<qzString> Ask(const IpcMessage& question, IpcCode expected);

    void OnSocketEvent(qzSocketNotify kind);

private:
    struct Question {
        IpcCode expected;
        bool answered = false;
        std::optional<qzString> answer = {};
    };

    qzTCPServer* LeaveServer();
    bool Receive();
    bool HandleOneMessage();
    bool IsAnswer(IpcCode code) const;
    void Greet(const IpcMessage& message);
    void Dispatch(const IpcMessage& message);
    void Deliver(const IpcMessage& message);
    bool Answer(bool accepted, IpcCode code, std::string_view data = {});
    void ResumeLater();
    void End();

    qzSocketBase* const m_socket;
    qzTCPServer* m_server;
    qzTCPConnection* m_connection = nullptr;
    bool m_closed = false;
    ByteQueue m_input;
    ByteQueue m_output;
    /// Answers come in the order of their questions.
    std::deque<Question*> m_questions;
};

/// The receiver of the events of all these sockets; null outside the library's life.
qzEvtHandler* GetIpcEventHandler();

} // namespace qz
