/// \file
/// TCP and datagram sockets.
///
/// Unless a socket has qzSOCKET_BLOCK, its waits on the main thread yield to the application, so
/// event handlers may run inside a read or a write. A socket belongs to one thread at a time, and
/// its events need the thread that started the library (qzEntry() or qzEntryStart()) to dispatch
/// messages; in a program that has not started it, the thread that made the first socket or
/// address.
#pragma once

#include <qz/core/event.h>
#include <qz/net/socket_address.h>

#include <string>
#include <vector>

struct GSocket;

enum qzSocketError {
    qzSOCKET_NO_ERROR,
    qzSOCKET_INVALID_OPERATION,
    qzSOCKET_IO_ERROR,
    qzSOCKET_INVALID_ADDRESS,
    qzSOCKET_INVALID_SOCKET,
    qzSOCKET_NO_HOST,
    qzSOCKET_INVALID_PORT,
    qzSOCKET_WOULD_BLOCK,
    qzSOCKET_TIMED_OUT,
    qzSOCKET_NO_MEMORY
};

/// The last failure of a record of the socket layer. Success does not clear it.
extern "C" QZ_API qzSocketError GSocket_GetError(const GSocket* socket);

enum qzSocketType {
    qzSOCKET_UNINIT,
    qzSOCKET_CLIENT,
    qzSOCKET_SERVER,
    qzSOCKET_ACCEPTED,
    qzSOCKET_DATAGRAM
};

/// Waits until the socket is ready, then moves what it can in one go.
constexpr int qzSOCKET_NONE = 0;
/// Moves what it can without waiting.
constexpr int qzSOCKET_NOWAIT = 1;
/// Goes on until everything has been moved.
constexpr int qzSOCKET_WAITALL = 2;
/// Waits without yielding.
constexpr int qzSOCKET_BLOCK = 4;

enum qzSocketNotify : int { qzSOCKET_INPUT, qzSOCKET_OUTPUT, qzSOCKET_CONNECTION, qzSOCKET_LOST };

constexpr int qzSOCKET_INPUT_FLAG = 1 << qzSOCKET_INPUT;
constexpr int qzSOCKET_OUTPUT_FLAG = 1 << qzSOCKET_OUTPUT;
constexpr int qzSOCKET_CONNECTION_FLAG = 1 << qzSOCKET_CONNECTION;
constexpr int qzSOCKET_LOST_FLAG = 1 << qzSOCKET_LOST;
constexpr int qzSOCKET_ALL_EVENTS =
    qzSOCKET_INPUT_FLAG | qzSOCKET_OUTPUT_FLAG | qzSOCKET_CONNECTION_FLAG | qzSOCKET_LOST_FLAG;

/// As the seconds of a wait: the socket's own time-out.
constexpr long qzSOCKET_OWN_TIMEOUT = -1;

/// What qzSocketBase::SaveState() keeps.
struct qzSocketState {
    int flags = qzSOCKET_NONE;
    int eventMask = 0;
    bool notify = false;
    void* clientData = nullptr;
};

class qzSocketDeadline;

/// A socket that sends events is disposed of with Destroy(), since one may still be queued.
class QZ_API qzSocketBase : public qzObject {
    QZ_CLASS(qzSocketBase)

public:
    qzSocketBase() { Init(); }
    qzSocketBase(int flags, qzSocketType type);
    qzSocketBase(const qzSocketBase&) = delete;
    qzSocketBase& operator=(const qzSocketBase&) = delete;
    ~qzSocketBase() override;

    /// Closes the socket now and deletes it at idle time.
    bool Destroy();

    virtual bool GetLocal(qzSockAddress& address) const;
    virtual bool GetPeer(qzSockAddress& address) const;
    /// Also ends a wait that is in progress.
    virtual bool Close();

    // State

    /// False for a server or datagram socket that could not be opened, and before a connect.
    bool Ok() const { return m_socket != nullptr; }
    qzSocketType GetType() const { return m_type; }
    bool IsConnected() const { return m_connected; }
    /// Whether a read has found the orderly end of the peer's data.
    bool IsAtEnd() const { return m_atEnd; }
    /// The bytes that the last transfer moved.
    qzUint32 LastCount() const { return m_lastCount; }
    /// Whether the last transfer moved nothing or, with qzSOCKET_WAITALL, not everything.
    bool Error() const { return m_error; }
    qzSocketError LastError() const {
        return m_socket ? GSocket_GetError(m_socket) : qzSOCKET_INVALID_SOCKET;
    }

    // Transfers; ask LastCount() and Error() how they went

    qzSocketBase& Read(void* buffer, qzUint32 size);
    qzSocketBase& Write(const void* buffer, qzUint32 size);
    /// Reads, and leaves the bytes to be read again.
    qzSocketBase& Peek(void* buffer, qzUint32 size);
    /// Puts bytes in front of those still to be read.
    qzSocketBase& Unread(const void* buffer, qzUint32 size);
    /// Drops what has arrived. Leaves the flags at qzSOCKET_NOWAIT.
    qzSocketBase& Discard();
    /// Sends a message for ReadMsg(), waiting until all of it is sent; the flags stay as they were.
    qzSocketBase& WriteMsg(const void* buffer, qzUint32 size);
    /// Reads one whole message, dropping what the buffer has no room for.
    qzSocketBase& ReadMsg(void* buffer, qzUint32 size);

    // Waits; false when the time is up. Closing the socket meanwhile counts as losing it.

    bool Wait(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);
    /// Also true when the connection is lost, since a read then does not wait either.
    bool WaitForRead(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);
    bool WaitForWrite(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);
    bool WaitForLost(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);

    // Settings

    /// The limit of each wait; ten minutes at first.
    void SetTimeout(long seconds);
    long GetTimeout() const { return m_timeout; }
    void SetFlags(int flags) { m_state.flags = flags; }
    int GetFlags() const { return m_state.flags; }

    /// Events are queued for `handler`, which is borrowed, once SetNotify() has chosen them and
    /// Notify() has switched them on.
    void SetEventHandler(qzEvtHandler& handler, int id = qzID_ANY);
    void SetNotify(int eventMask) { m_state.eventMask = eventMask; }
    void Notify(bool notify) { m_state.notify = notify; }
    void* GetClientData() const { return m_state.clientData; }
    void SetClientData(void* data) { m_state.clientData = data; }

    /// Pushes and pops the flags, the event mask, the notify switch and the client data.
    void SaveState();
    void RestoreState();

    /// Called by the socket layer when something has happened.
    void OnRequest(qzSocketNotify kind);

    /// WinSock starts with the first socket or address. Starts are counted.
    static bool Initialize();
    static void Shutdown();
    static bool IsInitialized() { return m_countInit > 0; }

protected:
    bool _Wait(long seconds, long milliseconds, int flags);

    /// Drops the present record, with all that belonged to its connection, and takes this one.
    void AdoptSocket(GSocket* socket);
    /// Binds a new record with `open`. On failure the socket is left without one.
    void OpenLocal(const qzSockAddress& address, qzSocketError (*open)(GSocket*));

    GSocket* m_socket = nullptr;
    bool m_connected = false;
    bool m_establishing = false;
    bool m_error = false;
    qzUint32 m_lastCount = 0;

private:
    friend class qzSocketServer;
    friend class qzSocketDeadline;

    static void Init();
    static void SocketNotifyCallback(GSocket* socket, qzSocketNotify kind, char* data);

    bool HasFlag(int flag) const { return m_state.flags & flag; }
    /// The milliseconds of a wait, cut short by a running deadline.
    qzInt64 WithinDeadline(qzInt64 milliseconds) const;
    void RequireWholeTransfers();
    void RecordTransfer(qzUint32 moved, qzUint32 wanted);
    qzUint32 _Read(void* buffer, qzUint32 size);
    qzUint32 _Write(const void* buffer, qzUint32 size);
    template <typename Step>
    qzUint32 Transfer(qzUint32 size, int readyFlags, Step step);
    bool ReadSignedField(qzUint32 signature, qzUint32& value);
    bool WriteSignedField(qzUint32 signature, qzUint32 value);
    bool Skip(qzUint32 size);
    void Pushback(const void* buffer, qzUint32 size);
    qzUint32 GetPushback(void* buffer, qzUint32 size);
    /// Each read of a datagram socket takes one datagram, whatever the flags say.
    bool IsDatagram() const { return m_type == qzSOCKET_DATAGRAM; }

    static int m_countInit;

    qzSocketType m_type = qzSOCKET_UNINIT;
    qzSocketState m_state;
    std::vector<qzSocketState> m_savedStates;
    long m_timeout = 600;
    bool m_reading = false;
    bool m_writing = false;
    bool m_interrupt = false;
    bool m_atEnd = false;
    bool m_destroyed = false;
    std::string m_pushback;
    size_t m_pushbackCursor = 0;
    int m_id = qzID_ANY;
    qzEvtHandler* m_handler = nullptr;
    /// When the running qzSocketDeadline ends, as a tick count; 0 for none.
    qzUint64 m_deadline = 0;
};

/// While it lives, no wait of the socket runs past the milliseconds given, counted from its making,
/// however often the peer sends a byte and whatever the flags (qzSOCKET_BLOCK too): a whole
/// exchange, such as a reply or the head of a response, arrives in time or its transfer comes back
/// short with Error() set. Once the time is up, each wait only polls, so a transfer moves what has
/// already arrived. The socket's own timeout still bounds each wait. One made while another runs
/// counts only where it ends sooner. Deadlines end in the reverse order of their making, as scoped
/// objects do, and before their socket.
class QZ_API qzSocketDeadline {
public:
    qzSocketDeadline(qzSocketBase& socket, qzUint64 milliseconds);
    qzSocketDeadline(const qzSocketDeadline&) = delete;
    qzSocketDeadline& operator=(const qzSocketDeadline&) = delete;
    ~qzSocketDeadline() { m_socket.m_deadline = m_previous; }

private:
    qzSocketBase& m_socket;
    qzUint64 m_previous;
};

class QZ_API qzSocketServer : public qzSocketBase {
    QZ_CLASS(qzSocketServer)

public:
    /// Listens at once; ask Ok().
    explicit qzSocketServer(const qzSockAddress& address, int flags = qzSOCKET_NONE);

    /// A new socket with the server's flags, which the caller disposes of; null on failure.
    /// Waiting here does not yield; WaitForAccept() does.
    qzSocketBase* Accept(bool wait = true);
    /// Gives the connection to `socket`, whose settings stay as they are.
    bool AcceptWith(qzSocketBase& socket, bool wait = true);
    bool WaitForAccept(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);
};

class QZ_API qzSocketClient : public qzSocketBase {
    QZ_CLASS(qzSocketClient)

public:
    explicit qzSocketClient(int flags = qzSOCKET_NONE) : qzSocketBase(flags, qzSOCKET_CLIENT) {}

    /// Closes any earlier connection. Without `wait` the result is usually false, and the outcome
    /// comes as an event or from WaitOnConnect().
    virtual bool Connect(const qzSockAddress& address, bool wait = true);
    /// True once the attempt has ended either way; IsConnected() tells which.
    bool WaitOnConnect(long seconds = qzSOCKET_OWN_TIMEOUT, long milliseconds = 0);
};

class QZ_API qzDatagramSocket : public qzSocketBase {
    QZ_CLASS(qzDatagramSocket)

public:
    /// Binds at once; ask Ok().
    explicit qzDatagramSocket(const qzSockAddress& address, int flags = qzSOCKET_NONE);

    /// Fills `sender` in.
    qzDatagramSocket& RecvFrom(qzSockAddress& sender, void* buffer, qzUint32 size);
    qzDatagramSocket& SendTo(const qzSockAddress& receiver, const void* buffer, qzUint32 size);
};

class QZ_API qzSocketEvent : public qzEvent {
    QZ_CLASS(qzSocketEvent)

public:
    explicit qzSocketEvent(int id = 0, qzSocketNotify kind = qzSOCKET_INPUT,
                           void* clientData = nullptr)
        : qzEvent(id, qzEVT_SOCKET), m_kind(kind), m_clientData(clientData) {}
    qzEvent* Clone() const override { return new qzSocketEvent(*this); }

    qzSocketBase* GetSocket() const { return static_cast<qzSocketBase*>(GetEventObject()); }
    qzSocketNotify GetSocketEvent() const { return m_kind; }
    void* GetClientData() const { return m_clientData; }

private:
    qzSocketNotify m_kind;
    void* m_clientData;
};
