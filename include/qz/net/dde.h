/// \file
/// Conversations over Windows' Dynamic Data Exchange, on the thread that starts it. Failures are
/// logged. Servers and clients that are left when the library cleans up are deleted then, so one
/// that was not made with `new` must be gone by the end of the application's OnExit().
#pragma once

#include <qz/net/ipc.h>

#include <optional>
#include <vector>

using QZHCONV = struct HCONV__*;

class qzDDEConnection;

/// The first server or client does this.
QZ_API void qzDDEInitialize();
QZ_API void qzDDECleanUp();

/// The connections of a server or a client, which deletes those that are left.
class QZ_API qzDDEEndpoint {
public:
    qzDDEEndpoint(const qzDDEEndpoint&) = delete;
    qzDDEEndpoint& operator=(const qzDDEEndpoint&) = delete;

    const std::vector<qzDDEConnection*>& GetConnections() const { return m_connections; }
    qzDDEConnection* FindConnection(QZHCONV conversation) const;
    /// Takes the connection off the list without deleting the object.
    bool DeleteConnection(QZHCONV conversation);

protected:
    qzDDEEndpoint();
    ~qzDDEEndpoint();

    /// Lists what the application made. Null, with it deleted, if it is no qzDDEConnection.
    qzDDEConnection* Adopt(qzConnectionBase* made, const qzString& topic, QZHCONV conversation);

private:
    friend class qzDDEConnection;
    friend struct qzDDEDispatcher;

    void Release(qzDDEConnection* connection);

    std::vector<qzDDEConnection*> m_connections;
};

/// A client's call waits up to five seconds for the server.
class QZ_API qzDDEConnection : public qzConnectionBase {
    QZ_CLASS(qzDDEConnection)

public:
    using qzConnectionBase::qzConnectionBase;
    qzDDEConnection() = default;
    qzDDEConnection(const qzDDEConnection&) = delete;
    ~qzDDEConnection() override;

    using qzConnectionBase::Execute;
    /// DDE carries a command without its format: the server's OnExecute() is told qzIPC_TEXT.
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

private:
    friend class qzDDEEndpoint;
    friend class qzDDEServer;
    friend struct qzDDEDispatcher;

    qzDDEEndpoint* m_owner = nullptr;
    QZHCONV m_conversation = nullptr;
    /// Set while Advise() runs, for the advise loop to collect.
    std::optional<std::string_view> m_adviseData;
    qzIPCFormat m_adviseFormat = qzIPC_TEXT;
};

class QZ_API qzDDEServer : public qzServerBase, public qzDDEEndpoint {
    QZ_CLASS(qzDDEServer)

public:
    qzDDEServer();
    /// Its connections get OnDisconnect().
    ~qzDDEServer() override;

    bool Create(const qzString& service) override;
    qzConnectionBase* OnAcceptConnection(const qzString& topic) override;

    const qzString& GetServiceName() const { return m_serviceName; }

private:
    void Unregister();

    qzString m_serviceName;
};

/// Reaches the programs of this machine; the host is ignored.
class QZ_API qzDDEClient : public qzClientBase, public qzDDEEndpoint {
    QZ_CLASS(qzDDEClient)

public:
    qzDDEClient();
    ~qzDDEClient() override;

    bool ValidHost(const qzString&) override { return true; }
    qzConnectionBase* MakeConnection(const qzString& host, const qzString& service,
                                     const qzString& topic) override;
    qzConnectionBase* OnMakeConnection() override;
};
