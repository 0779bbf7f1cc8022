/*
 * Carries interprocess conversations over DDEML, the DDE library of Windows. Incoming transactions
 * reach one callback, which looks up the connection by its conversation handle through the
 * process-wide list of endpoints and calls its handlers. Outgoing requests are synchronous
 * transactions during which callbacks may run, so a connection can be gone when the call returns.
 * A server hears of a new conversation in two steps, accept and confirm, and the connection is
 * parked between them. An endpoint owns its connections until they are released, and clean-up
 * deletes clients and servers before it gives DDEML up.
 */
#include <qz/net/dde.h>

#include <qz/core/module.h>
#include <qz/core/translate.h>

#include "net/dde_support.h"

#include <algorithm>
#include <optional>
#include <utility>

QZ_DYNAMIC_CLASS(qzDDEServer, qzServerBase)
QZ_DYNAMIC_CLASS(qzDDEClient, qzClientBase)
QZ_ABSTRACT_CLASS(qzDDEConnection, qzConnectionBase)

using qz::ddeInstance;
using qz::DDELogError;
using qz::DDEQueryString;
using qz::DDEString;

namespace {

// In milliseconds. A timeout of this kind makes DdeClientTransaction wait for the answer, and
// callbacks may run during the wait.
constexpr DWORD kTransactionTimeout = 5000;

// Servers and clients alike, since a handle alone does not tell which of them holds the
// connection.
std::vector<qzDDEEndpoint*> endpoints;
std::vector<qzDDEServer*> servers;
std::vector<qzDDEClient*> clients;
/// Accepted by a server, and waiting for DDEML to say what its handle is.
qzDDEConnection* connecting = nullptr;

template <typename T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

qzDDEServer* DDEFindServer(const qzString& service) {
    for (qzDDEServer* server : servers) {
        if (server->GetServiceName() == service)
            return server;
    }
    return nullptr;
}

// A null handle finds nothing, even while some connection has no handle yet.
qzDDEConnection* DDEFindConnection(HCONV conversation) {
    for (const qzDDEEndpoint* endpoint : endpoints) {
        if (qzDDEConnection* connection = endpoint->FindConnection(conversation))
            return connection;
    }
    return nullptr;
}

void DDEDeleteConnection(HCONV conversation) {
    for (qzDDEEndpoint* endpoint : endpoints)
        endpoint->DeleteConnection(conversation);
}

/// None when there is no room for a copy.
std::optional<qzString> CopyData(HDDEDATA data) {
    qzString bytes;
    // Without a buffer DdeGetData just tells the size. For 12 bytes it returns 12, the buffer is
    // made for 12, and the second call fills it. Empty data gives an empty string, which callers
    // can tell from the nullopt of a failed copy.
    const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
    if (size == 0)
        return bytes;
    char* const buffer = bytes.GetWriteBuf(size);
    if (!buffer)
        return std::nullopt;
    bytes.UngetWriteBuf(::DdeGetData(data, reinterpret_cast<BYTE*>(buffer), size, 0));
    return bytes;
}

// DDEML declares its source pointers without const but only reads through them, so the cast writes
// to nothing.
BYTE* AsBytes(std::string_view bytes) {
    return reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
}

// For XTYP_REQUEST the result is a data handle that the caller must free. For the other types used
// here it just means success when it is not null.
HDDEDATA Transact(HCONV conversation, UINT type, HSZ item, qzIPCFormat format,
                  std::string_view data, const char* failure) {
    const HDDEDATA result = ::DdeClientTransaction(AsBytes(data), data.size(), conversation, item,
                                                   format, type, kTransactionTimeout, nullptr);
    if (!result)
        DDELogError(failure);
    return result;
}

// DDEML has one return type for all transactions, so flags and truth values travel as a handle:
// true becomes 1, and false becomes null.
HDDEDATA Result(UINT_PTR value) {
    return reinterpret_cast<HDDEDATA>(value);
}

} // namespace

/// Turns DDEML's transactions into calls of servers and connections.
struct qzDDEDispatcher {
    static HDDEDATA CALLBACK DDECallback(UINT type, UINT format, HCONV conversation, HSZ first,
                                         HSZ second, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
        // The two connect transactions come first because no connection can be found by handle
        // yet. Here the strings are topic and service; in the later transactions the second one is
        // the item.
        if (type == XTYP_CONNECT)
            return Result(Accept(DDEQueryString(first), DDEQueryString(second)));
        if (type == XTYP_CONNECT_CONFIRM)
            return Result(Confirm(conversation));
        qzDDEConnection* const connection = DDEFindConnection(conversation);
        if (!connection)
            return nullptr;

        // A copy, so that the handler still has a valid topic if it deletes the connection.
        const qzString topic = connection->GetTopic();
        switch (type) {
        case XTYP_DISCONNECT: return Result(End(*connection));
        // A command travels without a format, and is text: the callback is told none.
        case XTYP_EXECUTE:
            return Result(Deliver(*connection, type, second, CopyData(data), qzIPC_TEXT) ? DDE_FACK
                                                                                         : 0);
        case XTYP_POKE:
        case XTYP_ADVDATA:
            return Result(Deliver(*connection, type, second, CopyData(data), format) ? DDE_FACK
                                                                                     : 0);
        case XTYP_REQUEST: return Answer(*connection, second, format);
        case XTYP_ADVSTART: return Result(connection->OnStartAdvise(topic, DDEQueryString(second)));
        case XTYP_ADVSTOP: return Result(connection->OnStopAdvise(topic, DDEQueryString(second)));
        case XTYP_ADVREQ: return CollectAdvice(*connection, second);
        default: return nullptr;
        }
    }

    static bool Accept(const qzString& topic, const qzString& service) {
        qzDDEServer* const server = DDEFindServer(service);
        // DDEML has not given a handle at this point, so the connection is adopted with a null one
        // and remembered until the confirmation. An unknown service leaves it null, which refuses
        // the caller.
        connecting =
            server ? server->Adopt(server->OnAcceptConnection(topic), topic, nullptr) : nullptr;
        return connecting != nullptr;
    }

    static bool Confirm(HCONV conversation) {
        if (connecting)
            connecting->m_conversation = conversation;
        // Emptied as it is read, so one accepted connection is confirmed once. If it was deleted
        // in between, its destructor has cleared the pointer and this returns false.
        return std::exchange(connecting, nullptr) != nullptr;
    }

    static bool End(qzDDEConnection& connection) {
        // Kept aside because OnDisconnect() may delete the connection, after which the reference
        // must not be used. That is also why the object is looked up again by handle below.
        const HCONV conversation = connection.m_conversation;
        // Cleared before the handler runs, so that a destructor called from it does not disconnect
        // a conversation that has already ended.
        connection.m_connected = false;
        const bool done = connection.OnDisconnect();
        if (done)
            DDEDeleteConnection(conversation);
        // DDEML may give the handle to another conversation.
        else if (qzDDEConnection* kept = DDEFindConnection(conversation))
            kept->m_conversation = nullptr;
        return done;
    }

    /// Data that cannot be copied whole is refused, rather than handed on cut short.
    static bool Deliver(qzDDEConnection& connection, UINT type, HSZ item,
                        const std::optional<qzString>& bytes, qzIPCFormat format) {
        const qzString topic = connection.GetTopic();
        char* const data = bytes ? connection.StoreIncoming(bytes->View()) : nullptr;
        if (!data)
            return false;
        const int size = bytes->Length();
        if (type == XTYP_EXECUTE)
            return connection.OnExecute(topic, data, size, format);
        if (type == XTYP_ADVDATA)
            return connection.OnAdvise(topic, DDEQueryString(item), data, size, format);
        // What remains is XTYP_POKE. It is acknowledged once the data is stored, whatever the
        // handler does with it.
        connection.OnPoke(topic, DDEQueryString(item), data, size, format);
        return true;
    }

    static HDDEDATA MakeData(std::string_view bytes, HSZ item, qzIPCFormat format) {
        // Created without HDATA_APPOWNED, so DDEML frees the handle after the callback has
        // returned it. Nothing here may free it.
        return ::DdeCreateDataHandle(ddeInstance, AsBytes(bytes), bytes.size(), 0, item, format, 0);
    }

    static HDDEDATA Answer(qzDDEConnection& connection, HSZ item, qzIPCFormat format) {
        const qzString topic = connection.GetTopic();
        // If the handler leaves the size alone, OutgoingBytes gets this marker instead of a
        // length.
        int size = qzIPC_STRING_SIZE;
        const char* data = connection.OnRequest(topic, DDEQueryString(item), &size, format);
        return data ? MakeData(qzDDEConnection::OutgoingBytes(data, size), item, format) : nullptr;
    }

    static HDDEDATA CollectAdvice(qzDDEConnection& connection, HSZ item) {
        // Taken out, so one Advise() serves one request. A connection that is not inside Advise()
        // has no data and answers null, even when DDEML asks it about the same topic and item.
        const auto data = std::exchange(connection.m_adviseData, std::nullopt);
        return data ? MakeData(*data, item, connection.m_adviseFormat) : nullptr;
    }
};

void qzDDEInitialize() {
    // A nonzero instance means DDEML is running, so each new endpoint may call this.
    // DdeInitializeA also reads the variable, and zero asks it for a new instance.
    if (ddeInstance)
        return;
    const UINT error =
        ::DdeInitializeA(&ddeInstance, qzDDEDispatcher::DDECallback, APPCLASS_STANDARD, 0);
    if (error != DMLERR_NO_ERROR)
        DDELogError("Failed to initialize DDE", error);
}

void qzDDECleanUp() {
    // The loops end because each destructor takes its object off the list. They must run before
    // DdeUninitialize, since those destructors still disconnect conversations and unregister names
    // through the instance.
    while (!clients.empty())
        delete clients.front();
    while (!servers.empty())
        delete servers.front();
    if (ddeInstance)
        ::DdeUninitialize(std::exchange(ddeInstance, 0));
}

class qzDDEModule : public qzModule {
    QZ_CLASS(qzDDEModule)

public:
    // Nothing to start here: the first endpoint to be constructed initializes DDEML.
    bool OnInit() override { return true; }
    void OnExit() override { qzDDECleanUp(); }
};

QZ_DYNAMIC_CLASS(qzDDEModule, qzModule)

qzDDEEndpoint::qzDDEEndpoint() {
    qzDDEInitialize();
    endpoints.push_back(this);
}

qzDDEEndpoint::~qzDDEEndpoint() {
    // Off the list first, so that a callback during the deletions below finds nothing through this
    // endpoint. Each deleted connection removes itself from m_connections, which ends the loop.
    Remove(endpoints, this);
    while (!m_connections.empty())
        delete m_connections.front();
}

qzDDEConnection* qzDDEEndpoint::FindConnection(QZHCONV conversation) const {
    for (qzDDEConnection* connection : m_connections) {
        // Connections that await confirmation or have ended hold a null handle. Without the first
        // test, a search for null would match one of them.
        if (conversation && connection->m_conversation == conversation)
            return connection;
    }
    return nullptr;
}

bool qzDDEEndpoint::DeleteConnection(QZHCONV conversation) {
    qzDDEConnection* const connection = FindConnection(conversation);
    // Despite the name, the object is not freed, merely released from this endpoint. After a
    // handler that has already deleted its connection, nothing is found and nothing happens.
    if (connection)
        Release(connection);
    return connection != nullptr;
}

// Takes ownership of the object in either case: one of the wrong type is deleted at once, the
// other joins the list and is deleted with the endpoint unless released earlier.
qzDDEConnection* qzDDEEndpoint::Adopt(qzConnectionBase* made, const qzString& topic,
                                      QZHCONV conversation) {
    auto* const connection = qzDynamicCast<qzDDEConnection>(made);
    if (!connection) {
        delete made;
        return nullptr;
    }
    connection->m_owner = this;
    connection->m_topic = topic;
    connection->m_conversation = conversation;
    m_connections.push_back(connection);
    return connection;
}

void qzDDEEndpoint::Release(qzDDEConnection* connection) {
    Remove(m_connections, connection);
    connection->m_owner = nullptr;
}

qzDDEConnection::~qzDDEConnection() {
    // Disconnect() releases the object from its owner, but returns early if the conversation has
    // already ended. The owner is therefore tested again, or its list would keep a dangling
    // pointer.
    qzDDEConnection::Disconnect();
    if (m_owner)
        m_owner->Release(this);
    if (connecting == this)
        connecting = nullptr;
}

bool qzDDEConnection::Execute(const char* data, int size, qzIPCFormat format) {
    return Transact(m_conversation, XTYP_EXECUTE, nullptr, format, OutgoingBytes(data, size),
                    "DDE execute request failed");
}

char* qzDDEConnection::Request(const qzString& item, int* size, qzIPCFormat format) {
    // Copied before the wait, because the member cannot be read afterwards if the object is gone.
    // The later test compares just the pointer with this, and also fails if the conversation ended
    // meanwhile.
    const HCONV conversation = m_conversation;
    const HDDEDATA answer = Transact(conversation, XTYP_REQUEST, DDEString(item), format, {},
                                     "DDE data request failed");
    if (!answer)
        return nullptr;
    const std::optional<qzString> bytes = CopyData(answer);
    ::DdeFreeDataHandle(answer);
    // A callback during the transaction may have deleted this object.
    if (!bytes || DDEFindConnection(conversation) != this)
        return nullptr;
    if (size)
        *size = bytes->Length();
    return StoreIncoming(bytes->View());
}

bool qzDDEConnection::Poke(const qzString& item, const char* data, int size, qzIPCFormat format) {
    return Transact(m_conversation, XTYP_POKE, DDEString(item), format, OutgoingBytes(data, size),
                    qzTranslate("DDE poke request failed"));
}

bool qzDDEConnection::StartAdvise(const qzString& item) {
    // Without XTYPF_NODATA the server sends the data itself with each change, and it arrives as
    // XTYP_ADVDATA for OnAdvise().
    return Transact(m_conversation, XTYP_ADVSTART, DDEString(item), qzIPC_TEXT, {},
                    qzTranslate("Failed to establish an advise loop with DDE server"));
}

bool qzDDEConnection::StopAdvise(const qzString& item) {
    return Transact(m_conversation, XTYP_ADVSTOP, DDEString(item), qzIPC_TEXT, {},
                    qzTranslate("Failed to terminate the advise loop with DDE server"));
}

bool qzDDEConnection::Advise(const qzString& item, const char* data, int size, qzIPCFormat format) {
    // Set before posting, since DDEML collects the data through XTYP_ADVREQ during DdePostAdvise.
    // It is dropped afterwards in case no advise loop asked for it. Success means that the notice
    // was posted, not that a client took the data.
    m_adviseData = OutgoingBytes(data, size);
    m_adviseFormat = format;
    const bool posted = ::DdePostAdvise(ddeInstance, DDEString(m_topic), DDEString(item));
    m_adviseData.reset();
    if (!posted)
        DDELogError(qzTranslate("Failed to send DDE advise notification"));
    return posted;
}

bool qzDDEConnection::Disconnect() {
    // A second call, or one after the peer has ended the conversation, does nothing and succeeds.
    if (!std::exchange(m_connected, false))
        return true;
    if (m_owner)
        m_owner->Release(this);
    const HCONV conversation = std::exchange(m_conversation, nullptr);
    // A connection that was accepted but not yet confirmed has no handle, and so nothing to close.
    if (!conversation || ::DdeDisconnect(conversation))
        return true;
    DDELogError("Failed to disconnect from DDE server gracefully");
    return false;
}

// The result tells the dispatcher whether the connection is finished with. An override that
// returns false keeps the object, which then loses its handle.
bool qzDDEConnection::OnDisconnect() {
    delete this;
    return true;
}

qzDDEServer::qzDDEServer() {
    servers.push_back(this);
}

qzDDEServer::~qzDDEServer() {
    // From here on, a caller that names this service is refused.
    Remove(servers, this);
    // The list is searched afresh each time, since OnDisconnect() may delete any connection.
    const auto& connections = GetConnections();
    const auto isLive = [](const qzDDEConnection* connection) { return connection->IsConnected(); };
    // Every pass marks one connection as ended, so three live ones take three passes even if their
    // handlers delete nothing. Those that survive stay in the list and are deleted by the
    // endpoint's destructor.
    for (auto next = connections.end(); (next = std::find_if(connections.begin(), connections.end(),
                                                             isLive)) != connections.end();) {
        qzDDEConnection* const connection = *next;
        connection->m_connected = false;
        ::DdeDisconnect(std::exchange(connection->m_conversation, nullptr));
        connection->OnDisconnect();
    }
    Unregister();
}

void qzDDEServer::Unregister() {
    // The name is cleared before the call, so a repeated Unregister() does nothing, even if this
    // one fails.
    const qzString service = std::exchange(m_serviceName, qzString());
    if (!service.IsEmpty() &&
        !::DdeNameService(ddeInstance, DDEString(service), nullptr, DNS_UNREGISTER))
        DDELogError(
            qzString::Format(qzTranslate("Failed to unregister DDE server '%s'"), service.c_str()));
}

bool qzDDEServer::Create(const qzString& service) {
    // The argument may refer to m_serviceName itself, which Unregister() empties.
    const qzString name = service;
    Unregister();
    if (!::DdeNameService(ddeInstance, DDEString(name), nullptr, DNS_REGISTER)) {
        DDELogError(
            qzString::Format(qzTranslate("Failed to register DDE server '%s'"), name.c_str()));
        return false;
    }
    // Stored once registration has succeeded. After a failure the server has no name, as the old
    // one is already given up.
    m_serviceName = name;
    return true;
}

qzConnectionBase* qzDDEServer::OnAcceptConnection(const qzString&) {
    return new qzDDEConnection;
}

qzDDEClient::qzDDEClient() {
    clients.push_back(this);
}

qzDDEClient::~qzDDEClient() {
    // The connections are left to the endpoint's destructor, which deletes and thereby disconnects
    // them.
    Remove(clients, this);
}

qzConnectionBase* qzDDEClient::MakeConnection(const qzString&, const qzString& service,
                                              const qzString& topic) {
    const DDEString serviceHandle(service), topicHandle(topic);
    const HCONV conversation = ::DdeConnect(ddeInstance, serviceHandle, topicHandle, nullptr);
    if (!conversation) {
        DDELogError(qzString::Format(
            qzTranslate("Failed to create connection to server '%s' on topic '%s'"),
            service.c_str(), topic.c_str()));
        return nullptr;
    }
    // The conversation is open before the object exists. If the object is of the wrong type,
    // Adopt() deletes it and nobody holds the handle, so it has to be closed here.
    qzDDEConnection* const connection = Adopt(OnMakeConnection(), topic, conversation);
    if (!connection)
        ::DdeDisconnect(conversation);
    return connection;
}

// An override must return a qzDDEConnection made with new, since the endpoint deletes it.
qzConnectionBase* qzDDEClient::OnMakeConnection() {
    return new qzDDEConnection;
}
