// The socket layer's addresses. Functions that return a code also keep it in the record.
#pragma once

#include <qz/net/socket.h>
#include <qz/win32.h>

enum class GAddressFamily { None, IPv4, IPv6, LocalPath };

/// An empty record becomes an IPv4 address with the first IPv4 operation.
struct _GAddress {
    union {
        sockaddr system;
        sockaddr_in ipv4;
        char bytes[128] = {};
    };
    int length = 0;
    GAddressFamily family = GAddressFamily::None;
    qzSocketError error = qzSOCKET_NO_ERROR;
};

qzSocketError GAddress_FromSockAddr(_GAddress* address, const sockaddr* block, int length);

qzSocketError GAddress_INET_SetHostName(_GAddress* address, const char* name);
qzSocketError GAddress_INET_SetAnyAddress(_GAddress* address);
/// Hosts are exchanged in network order, ports in host order.
qzSocketError GAddress_INET_SetHostAddress(_GAddress* address, unsigned long host);
qzSocketError GAddress_INET_SetPortName(_GAddress* address, const char* port, const char* protocol);
qzSocketError GAddress_INET_SetPort(_GAddress* address, unsigned short port);

qzSocketError GAddress_INET_GetHostName(_GAddress* address, char* buffer, int size);
/// These two give 0 for another family.
unsigned long GAddress_INET_GetHostAddress(_GAddress* address);
unsigned short GAddress_INET_GetPort(_GAddress* address);
