// Server, client and datagram sockets.

#include <qz/net/socket.h>

#include "net/socket_layer.h"

#include <memory>

QZ_ABSTRACT_CLASS(qzSocketServer, qzSocketBase)
QZ_ABSTRACT_CLASS(qzSocketClient, qzSocketBase)
QZ_ABSTRACT_CLASS(qzDatagramSocket, qzSocketBase)

qzSocketServer::qzSocketServer(const qzSockAddress& address, int flags)
    : qzSocketBase(flags, qzSOCKET_SERVER) {
    OpenLocal(address, GSocket_SetServer);
}

qzSocketBase* qzSocketServer::Accept(bool wait) {
    auto socket = std::make_unique<qzSocketBase>();
    socket->SetFlags(GetFlags());
    return AcceptWith(*socket, wait) ? socket.release() : nullptr;
}

bool qzSocketServer::AcceptWith(qzSocketBase& socket, bool wait) {
    if (!m_socket)
        return false;
    GSocket_SetNonBlocking(m_socket, !wait);
    GSocket* const accepted = GSocket_Accept(m_socket);
    GSocket_SetNonBlocking(m_socket, false);
    if (!accepted)
        return false;
    socket.AdoptSocket(accepted);
    socket.m_type = qzSOCKET_ACCEPTED;
    socket.m_connected = true;
    return true;
}

bool qzSocketServer::WaitForAccept(long seconds, long milliseconds) {
    return _Wait(seconds, milliseconds, qzSOCKET_CONNECTION_FLAG);
}

bool qzSocketClient::Connect(const qzSockAddress& address, bool wait) {
    if (m_socket) {
        Close();
        AdoptSocket(nullptr);
    }
    AdoptSocket(GSocket_new());
    if (!m_socket || GSocket_SetPeer(m_socket, address.GetAddress()) != qzSOCKET_NO_ERROR)
        return false;
    GSocket_SetNonBlocking(m_socket, !wait);
    const qzSocketError result = GSocket_Connect(m_socket);
    GSocket_SetNonBlocking(m_socket, false);
    m_connected = result == qzSOCKET_NO_ERROR;
    m_establishing = result == qzSOCKET_WOULD_BLOCK;
    return result == qzSOCKET_NO_ERROR;
}

bool qzSocketClient::WaitOnConnect(long seconds, long milliseconds) {
    return m_connected || (m_establishing && _Wait(seconds, milliseconds,
                                                   qzSOCKET_CONNECTION_FLAG | qzSOCKET_LOST_FLAG));
}

qzDatagramSocket::qzDatagramSocket(const qzSockAddress& address, int flags)
    : qzSocketBase(flags, qzSOCKET_DATAGRAM) {
    OpenLocal(address, GSocket_BindDatagram);
}

qzDatagramSocket& qzDatagramSocket::RecvFrom(qzSockAddress& sender, void* buffer, qzUint32 size) {
    Read(buffer, size);
    GetPeer(sender);
    return *this;
}

qzDatagramSocket& qzDatagramSocket::SendTo(const qzSockAddress& receiver, const void* buffer,
                                           qzUint32 size) {
    if (m_socket && GSocket_SetPeer(m_socket, receiver.GetAddress()) == qzSOCKET_NO_ERROR) {
        Write(buffer, size);
    } else {
        m_lastCount = 0;
        m_error = true;
    }
    return *this;
}
