#pragma once

#include <qz/net/socket.h>
#include <qz/net/tcp_ipc.h>

#include "core/scoped_value.h"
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

    /// False when the message cannot go out. On the side that was called, what the peer does not
    /// take at once waits in the output and goes out as the socket takes it; elsewhere the call
    /// waits until all of it is sent.
    bool Send(const IpcMessage& message);
    /// Sends a question and waits. The answer's data, if it has the `expected` code.
    std::optional<qzString> Ask(const IpcMessage& question, IpcCode expected);

    void OnSocketEvent(qzSocketNotify kind);

    /// Whether the servers of the process may take one more caller.
    static bool HasRoomForCaller();
    /// Drops the caller, of any server, that has waited longest to name its topic. False if every
    /// caller has named one.
    static bool DropLongestWaiting();
    /// Drops the conversations whose caller or peer has run out of time. Called by a timer.
    static void CheckDeadlines();
    static void StopWatchingDeadlines();

private:
    struct Question {
        IpcCode expected;
        /// Asked while the peer waited for an answer of ours, and so answered before older ones.
        bool peerWaits;
        bool answered = false;
        std::optional<qzString> answer = {};
    };

    qzTCPServer* LeaveServer();
    bool Receive();
    /// Takes in what has come for the other conversations of the process. False if nothing had.
    bool ServeOthers();
    bool HandleOneMessage();
    bool IsAnswer(IpcCode code) const;
    /// The question that the next answer belongs to.
    std::deque<Question*>::const_iterator Awaited() const;
    void Greet(const IpcMessage& message);
    void Dispatch(const IpcMessage& message);
    void Deliver(const IpcMessage& message);
    bool Answer(bool accepted, IpcCode code, std::string_view data = {});
    /// Runs the application's handler of a question of the peer, which waits for its answer.
    template <typename Handler>
    auto Owing(Handler handler) {
        const ScopedValue owing(m_owed, m_owed + 1);
        return handler();
    }
    void ResumeLater();
    void PostEvent(qzSocketNotify kind);
    void End();

    /// Writes what the socket takes now. False when the connection has failed.
    bool Flush();
    /// Drops the callers whose answers have waited longest unread until what the servers hold is
    /// within the bound again. False if this one would have to go.
    bool MakeRoomForOutput();
    bool HasDeadline() const;
    /// Whether the peer has taken nothing of the output for a time-out.
    bool IsStalled() const;
    bool IsOverdue() const;
    /// The transfer buffer of the connection, which holds the last block for the application.
    size_t KeptBytes() const;
    /// Brings what a caller of a server holds, its input and its last block, into the count.
    void CountFootprint();
    void ForgetCaller();

    qzSocketBase* const m_socket;
    /// Set while a caller has not named its topic.
    qzTCPServer* m_server;
    qzTCPConnection* m_connection = nullptr;
    /// Came to a server, and counts toward what the servers of the process hold.
    bool m_called;
    bool m_closed = false;
    /// Ended while a caller waited for an answer; the end is carried out at idle time.
    bool m_ending = false;
    /// Tick counts: when the caller came, when the frame now arriving began, and when the last
    /// bytes came.
    qzUint32 m_arrival;
    qzUint32 m_frameStart = 0;
    qzUint32 m_lastArrival = 0;
    /// When bytes of the output last went out, or when the output began to wait.
    qzUint32 m_lastDeparture = 0;
    /// The memory of the input and the transfer buffer that is counted toward the servers' bound.
    size_t m_counted = 0;
    ByteQueue m_input;
    ByteQueue m_output;
    /// Answers come in the order of their questions, except that a peer waiting for an answer
    /// of ours answers the questions asked meanwhile first.
    std::deque<Question*> m_questions;
    /// The peer's questions that are being answered.
    int m_owed = 0;
};

/// The receiver of the events of all these sockets; null outside the library's life.
qzEvtHandler* GetIpcEventHandler();

} // namespace qz
