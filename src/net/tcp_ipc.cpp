/*
 * Carries IPC conversations over TCP: a client connects and asks for a topic, a server accepts
 * callers, and the connections on either side turn their calls into messages of a Conversation.
 * Execute, Poke and Advise merely send, while Request and the starting and stopping of an advise
 * loop wait for an answer. Socket events reach one shared handler, made by a module at start-up,
 * which finds the conversation or server through the socket's client data. That pointer therefore
 * has to be cleared before its owner goes.
 */
#include <qz/net/tcp_ipc.h>

#include <qz/core/module.h>

#include "net/conversation.h"

#include <algorithm>
#include <utility>

QZ_DYNAMIC_CLASS(qzTCPServer, qzServerBase)
QZ_DYNAMIC_CLASS(qzTCPClient, qzClientBase)
QZ_ABSTRACT_CLASS(qzTCPConnection, qzConnectionBase)

using qz::Conversation;
using qz::IpcCode;

namespace {

// Must differ from Conversation::kSocketId, since the handler's event table tells listeners and
// conversations apart by this number alone.
constexpr int kListenerId = 1001;
/// A flood of callers still lets the application run between two turns; the rest wait for the
/// next event, which comes while any are waiting.
constexpr int kMostAcceptsPerEvent = 4096;
// In seconds. Zero and negative time-outs are raised to it.
constexpr long kShortestTimeout = 1;

// Null before the module starts and after it ends; qzTCPServer::Create fails during those times.
qzEvtHandler* sharedHandler = nullptr;

} // namespace

/// The owner of a socket is asked of the socket, not of the event: it may have gone since.
class qzTCPEventHandler : public qzEvtHandler {
    QZ_HAS_EVENT_TABLE

    void OnClientSocket(qzSocketEvent& event) {
        if (auto* conversation = static_cast<Conversation*>(event.GetSocket()->GetClientData()))
            conversation->OnSocketEvent(event.GetSocketEvent());
    }

    void OnServerSocket(qzSocketEvent& event) {
        if (auto* server = static_cast<qzTCPServer*>(event.GetSocket()->GetClientData()))
            server->AcceptCaller();
    }
};

QZ_EVENT_TABLE(qzTCPEventHandler, qzEvtHandler,
               qzOn(qzEVT_SOCKET, Conversation::kSocketId, &qzTCPEventHandler::OnClientSocket),
               qzOn(qzEVT_SOCKET, kListenerId, &qzTCPEventHandler::OnServerSocket))

class qzTCPEventHandlerModule : public qzModule {
    QZ_CLASS(qzTCPEventHandlerModule)

public:
    bool OnInit() override {
        sharedHandler = new qzTCPEventHandler;
        return true;
    }
    void OnExit() override {
        Conversation::StopWatchingDeadlines();
        // The pointer is cleared before the deletion begins, so GetIpcEventHandler does not hand
        // out a handler that is being destroyed.
        delete std::exchange(sharedHandler, nullptr);
    }
};

QZ_DYNAMIC_CLASS(qzTCPEventHandlerModule, qzModule)

qzEvtHandler* qz::GetIpcEventHandler() {
    return sharedHandler;
}

qzTCPConnection::~qzTCPConnection() {
    qzTCPConnection::Disconnect();
}

bool qzTCPConnection::Execute(const char* data, int size, qzIPCFormat format) {
    return m_conversation &&
           m_conversation->Send({IpcCode::Execute, false, {}, format, OutgoingBytes(data, size)});
}

char* qzTCPConnection::Request(const qzString& item, int* size, qzIPCFormat format) {
    // A reference of its own keeps the conversation alive even if the connection disconnects
    // before the answer comes.
    const auto conversation = m_conversation;
    if (!conversation)
        return nullptr;
    const auto answer = conversation->Ask({IpcCode::Request, false, item, format}, IpcCode::Reply);
    // Tested before StoreIncoming touches this object: once the conversation is detached, the
    // connection may no longer exist.
    if (!answer || !conversation->IsAttached())
        return nullptr;
    if (size)
        *size = answer->Length();
    return StoreIncoming(answer->View());
}

bool qzTCPConnection::Poke(const qzString& item, const char* data, int size, qzIPCFormat format) {
    return m_conversation &&
           m_conversation->Send({IpcCode::Poke, false, item, format, OutgoingBytes(data, size)});
}

// Succeeds only when the peer answers with the same code, unlike Advise, which is done once the
// message has been sent.
bool qzTCPConnection::StartAdvise(const qzString& item) {
    return m_conversation &&
           m_conversation->Ask({IpcCode::StartAdvise, false, item}, IpcCode::StartAdvise);
}

bool qzTCPConnection::StopAdvise(const qzString& item) {
    return m_conversation &&
           m_conversation->Ask({IpcCode::StopAdvise, false, item}, IpcCode::StopAdvise);
}

bool qzTCPConnection::Advise(const qzString& item, const char* data, int size, qzIPCFormat format) {
    return m_conversation &&
           m_conversation->Send({IpcCode::Advise, false, item, format, OutgoingBytes(data, size)});
}

bool qzTCPConnection::Disconnect() {
    m_connected = false;
    // Emptied before Leave is called, so a nested or second Disconnect finds no conversation and
    // does nothing.
    if (const auto conversation = std::move(m_conversation))
        conversation->Leave();
    return true;
}

// The connection must come from `new`, as those of OnAcceptConnection and OnMakeConnection do, and
// the caller may not use it afterwards. Whoever overrides this takes over the deletion.
bool qzTCPConnection::OnDisconnect() {
    delete this;
    return true;
}

qzTCPServer::~qzTCPServer() {
    StopListening();
}

void qzTCPServer::StopListening() {
    while (!m_callers.empty()) {
        // Detach has to remove the caller from `m_callers`, or the loop would not end. The copy
        // keeps the conversation alive while it leaves the list.
        const auto caller = m_callers.back();
        caller->Detach();
    }
    if (qzSocketServer* listener = std::exchange(m_listener, nullptr)) {
        // An event still queued for the listener then finds no server, instead of one that may be
        // gone by the time it is delivered.
        listener->SetClientData(nullptr);
        listener->Destroy();
    }
}

bool qzTCPServer::Create(const qzString& service) {
    // An earlier listener and its callers are given up first, so a Create that fails leaves the
    // server listening to nothing.
    StopListening();
    qzIPV4address address;
    if (!sharedHandler || !address.Service(service))
        return false;
    auto listener = std::make_unique<qzSocketServer>(address);
    if (!listener->Ok())
        return false;
    m_listener = listener.release();
    m_listener->SetEventHandler(*sharedHandler, kListenerId);
    // Set before notifications are switched on, so that the first event already finds its server.
    m_listener->SetClientData(this);
    m_listener->SetNotify(qzSOCKET_CONNECTION_FLAG);
    m_listener->Notify(true);
    return true;
}

// Reaches only callers accepted from now on; the time-out is copied to each socket as it is
// accepted.
void qzTCPServer::SetTimeout(long seconds) {
    m_timeout = std::max(seconds, kShortestTimeout);
}

void qzTCPServer::AcceptCaller() {
    // The listener is looked at on each turn, as it is null once StopListening has run.
    for (int taken = 0; m_listener && taken < kMostAcceptsPerEvent; ++taken) {
        // Deleting one that nobody has watched yet refuses the caller at once.
        std::unique_ptr<qzSocketBase> socket(m_listener->Accept(false));
        // Without a socket to spare, the caller has been refused, or none was waiting.
        if (!socket &&
            (m_listener->LastError() != qzSOCKET_NO_MEMORY || !m_listener->WaitForAccept(0, 0)))
            return;
        // Gets here when no record could be made but more callers are waiting: the next turn deals
        // with the next of them.
        if (!socket)
            continue;
        // When the conversations are full, one that is waiting gives way to the newcomer. If none
        // can be dropped, the unique_ptr closes the new socket at the end of the turn.
        if (Conversation::HasRoomForCaller() || Conversation::DropLongestWaiting()) {
            socket->SetTimeout(m_timeout);
            m_callers.push_back(std::make_shared<Conversation>(socket.release(), this));
        }
    }
}

// Accepts any topic; a server that is choosy overrides this and looks at the name.
qzConnectionBase* qzTCPServer::OnAcceptConnection(const qzString&) {
    return new qzTCPConnection;
}

void qzTCPClient::SetTimeout(long seconds) {
    m_timeout = std::max(seconds, kShortestTimeout);
}

bool qzTCPClient::ValidHost(const qzString& host) {
    return qzIPV4address().Hostname(host);
}

qzConnectionBase* qzTCPClient::MakeConnection(const qzString& host, const qzString& service,
                                              const qzString& topic) {
    qzIPV4address address;
    auto socket = std::make_unique<qzSocketClient>();
    socket->SetTimeout(m_timeout);
    // Stops at the first failure: the service, then the host unless it is empty, and the connect
    // last, so a bad name costs no connection attempt.
    if (!address.Service(service) || !(host.IsEmpty() || address.Hostname(host)) ||
        !socket->Connect(address))
        return nullptr;

    // The conversation takes over the socket here. The null marks it as having no server, unlike
    // those made in AcceptCaller.
    const auto conversation = std::make_shared<Conversation>(socket.release(), nullptr);
    // A TCP connection alone is not enough: the peer must also agree to the topic before a
    // connection object is made.
    if (!conversation->Ask({IpcCode::Connect, false, topic}, IpcCode::Connect))
        return nullptr;
    qzConnectionBase* const connection = OnMakeConnection();
    return conversation->Attach(connection, topic) ? connection : nullptr;
}

qzConnectionBase* qzTCPClient::OnMakeConnection() {
    return new qzTCPConnection;
}
