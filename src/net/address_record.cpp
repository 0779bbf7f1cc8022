/*
 * Keeps a socket address in a record tagged with its family, and converts between its binary form
 * and host or service names. The IPv4 functions go through RequireIPv4, directly or by way of
 * another setter, so the `ipv4` view of the union is used only when the tag allows it. Failures
 * pass through Fail, which notes the code in the record and returns it.
 */
#include "net/address_record.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

qzSocketError Fail(_GAddress* address, qzSocketError error) {
    return address->error = error;
}

void GAddress_INET_Init(_GAddress* address) {
    address->ipv4 = {};
    address->ipv4.sin_family = AF_INET;
    address->length = sizeof address->ipv4;
    address->family = GAddressFamily::IPv4;
}

// Getters call this too, so merely asking an empty record for its port turns it into an IPv4
// address with host and port 0. A record of another family keeps its address and only gets the
// error.
bool RequireIPv4(_GAddress* address) {
    if (address->family == GAddressFamily::None)
        GAddress_INET_Init(address);
    if (address->family != GAddressFamily::IPv4)
        Fail(address, qzSOCKET_INVALID_ADDRESS);
    return address->family == GAddressFamily::IPv4;
}

} // namespace

qzSocketError GAddress_FromSockAddr(_GAddress* address, const sockaddr* block, int length) {
    constexpr int kIPv6Family = 23; // unknown to WinSock 1.1's header
    switch (block->sa_family) {
    case AF_UNIX: address->family = GAddressFamily::LocalPath; break;
    case AF_INET: address->family = GAddressFamily::IPv4; break;
    case kIPv6Family: address->family = GAddressFamily::IPv6; break;
    default: return Fail(address, qzSOCKET_INVALID_OPERATION);
    }
    // A block longer than the record's 128 bytes is cut off, and `length` states what was really
    // copied. An unknown family has returned before this, leaving the old address in place.
    address->length = std::min<int>(length, sizeof address->bytes);
    std::memcpy(address->bytes, block, address->length);
    return qzSOCKET_NO_ERROR;
}

qzSocketError GAddress_INET_SetHostName(_GAddress* address, const char* name) {
    if (!RequireIPv4(address))
        return qzSOCKET_INVALID_ADDRESS;
    in_addr& host = address->ipv4.sin_addr;
    host.s_addr = ::inet_addr(name);
    if (host.s_addr != INADDR_NONE)
        return qzSOCKET_NO_ERROR;
    const hostent* entry = ::gethostbyname(name);
    if (!entry || !entry->h_addr_list[0])
        return Fail(address, qzSOCKET_NO_HOST);
    // Copied at once because the entry belongs to WinSock and later calls may overwrite it. Of
    // several addresses the first is taken.
    std::memcpy(&host, entry->h_addr_list[0], sizeof host);
    return qzSOCKET_NO_ERROR;
}

qzSocketError GAddress_INET_SetAnyAddress(_GAddress* address) {
    return GAddress_INET_SetHostAddress(address, INADDR_ANY);
}

qzSocketError GAddress_INET_SetHostAddress(_GAddress* address, unsigned long host) {
    if (!RequireIPv4(address))
        return qzSOCKET_INVALID_ADDRESS;
    address->ipv4.sin_addr.s_addr = host;
    return qzSOCKET_NO_ERROR;
}

qzSocketError GAddress_INET_SetPortName(_GAddress* address, const char* port,
                                        const char* protocol) {
    if (!RequireIPv4(address))
        return qzSOCKET_INVALID_ADDRESS;
    if (!port || !*port)
        return Fail(address, qzSOCKET_INVALID_PORT);

    const char* const end = port + std::strlen(port);
    unsigned short number;
    // The whole text must be a number that fits 16 bits. "80" does; "80a" stops before the end and
    // "70000" is out of range, so both are tried as service names.
    if (const auto read = std::from_chars(port, end, number);
        read.ec == std::errc() && read.ptr == end)
        return GAddress_INET_SetPort(address, number);
    // s_port is in network order while SetPort expects host order and converts back itself.
    if (const servent* service = ::getservbyname(port, protocol))
        return GAddress_INET_SetPort(address, ::ntohs(service->s_port));
    return Fail(address, qzSOCKET_INVALID_PORT);
}

qzSocketError GAddress_INET_SetPort(_GAddress* address, unsigned short port) {
    if (!RequireIPv4(address))
        return qzSOCKET_INVALID_ADDRESS;
    address->ipv4.sin_port = ::htons(port);
    return qzSOCKET_NO_ERROR;
}

qzSocketError GAddress_INET_GetHostName(_GAddress* address, char* buffer, int size) {
    if (!RequireIPv4(address))
        return qzSOCKET_INVALID_ADDRESS;
    const in_addr& host = address->ipv4.sin_addr;
    // The buffer is written only if the reverse lookup succeeds; lstrcpynA then copies at most
    // size - 1 characters and adds the zero.
    const hostent* entry =
        ::gethostbyaddr(reinterpret_cast<const char*>(&host), sizeof host, AF_INET);
    if (!entry)
        return Fail(address, qzSOCKET_NO_HOST);
    ::lstrcpynA(buffer, entry->h_name, size);
    return qzSOCKET_NO_ERROR;
}

unsigned long GAddress_INET_GetHostAddress(_GAddress* address) {
    return RequireIPv4(address) ? address->ipv4.sin_addr.s_addr : 0;
}

// A result of 0 can also mean an IPv4 address whose port has not been set.
unsigned short GAddress_INET_GetPort(_GAddress* address) {
    return RequireIPv4(address) ? ::ntohs(address->ipv4.sin_port) : 0;
}
