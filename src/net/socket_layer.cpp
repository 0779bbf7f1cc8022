/*
 * Runs native sockets on behalf of a GSocket record, which holds the handle, the addresses, the
 * flags and the code of the last failure. Connecting, listening and binding datagrams go through
 * Open, which creates the handle, and TakeHandle, which makes it non-blocking and subscribes it to
 * window messages; an accepted handle joins at TakeHandle. Accept, read and write run inside
 * Persist, which repeats the native call after a wait in Await. The window procedure also writes
 * `connecting` and `detected`, possibly on another thread, which is why both are atomic. An
 * address must be set in the record before the call that opens the handle.
 */
#include "net/socket_layer.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace {

/// SOMAXCONN of WinSock 2, which asks for the system's largest queue; WinSock 1.1 names only 5.
constexpr int kLargestBacklog = 0x7fffffff;
constexpr int kBothDirections = 2;

qzSocketError Fail(GSocket* socket, qzSocketError error) {
    return socket->error = error;
}

// Lets a bool function store its code and fail in one expression, as in `condition ||
// FalseWith(...)`.
bool FalseWith(GSocket* socket, qzSocketError error) {
    socket->error = error;
    return false;
}

bool IsOpen(const GSocket* socket) {
    return socket->handle != INVALID_SOCKET;
}

// Must follow the failed call directly, since another WinSock call in between may replace the
// thread's last error.
bool WouldBlock() {
    return ::WSAGetLastError() == WSAEWOULDBLOCK;
}

// Leaves `error` and `detected` alone, so that the caller decides what the record says afterwards.
void GSocket_Close(GSocket* socket) {
    GSocket_DisableEvents(socket);
    ::closesocket(socket->handle);
    // Messages already in the queue still carry the old handle, and the window procedure drops
    // those whose handle differs from this one.
    socket->handle = INVALID_SOCKET;
    socket->connecting = false;
}

qzSocketError CloseAndFail(GSocket* socket, qzSocketError error) {
    GSocket_Close(socket);
    return Fail(socket, error);
}

// Needs `server` to be set beforehand, because GSocket_EnableEvents chooses between the events of
// a listener and those of a connection by it.
void TakeHandle(GSocket* socket, SOCKET handle) {
    socket->handle = handle;
    socket->lossReported = false; // a record opened again may lose its new connection too
    // A child process that inherited it would keep the connection open.
    ::SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
    // Has to hold for every handle: Persist relies on a native call coming back with
    // WSAEWOULDBLOCK, or the record's time-out would mean nothing.
    u_long nonBlocking = 1;
    ::ioctlsocket(handle, FIONBIO, &nonBlocking);
    GSocket_EnableEvents(socket);
}

// Refuses a record that already has a handle, which would otherwise be overwritten and leak. A
// record that was closed may be opened again.
qzSocketError Open(GSocket* socket, const std::optional<_GAddress>& address, int type,
                   bool server) {
    if (IsOpen(socket))
        return Fail(socket, qzSOCKET_INVALID_SOCKET);
    if (!address)
        return Fail(socket, qzSOCKET_INVALID_ADDRESS);
    const SOCKET handle = ::socket(address->system.sa_family, type, 0);
    if (handle == INVALID_SOCKET)
        return Fail(socket, qzSOCKET_IO_ERROR);
    socket->stream = type == SOCK_STREAM;
    socket->server = server;
    // Forgets the loss that GSocket_Shutdown or an earlier connection left behind; otherwise
    // GSocket_Select would report the new connection as lost.
    socket->detected = 0;
    TakeHandle(socket, handle);
    return qzSOCKET_NO_ERROR;
}

/// Reads the address back, so that port 0 becomes the one that the system chose.
bool Bind(GSocket* socket) {
    // Open has already turned away a record without a local address, so the optional holds one
    // here.
    _GAddress& local = *socket->local;
    return ::bind(socket->handle, &local.system, local.length) == 0 &&
           ::getsockname(socket->handle, &local.system, &local.length) == 0;
}

/// Runs a call that fills a socket address in, and gives its result.
template <typename Call>
auto WithAddress(std::optional<_GAddress>& result, Call call) {
    _GAddress raw, address;
    // The length goes in as the room available and comes out as the size of the address written.
    raw.length = sizeof raw.bytes;
    const auto outcome = call(&raw.system, &raw.length);
    // An address that cannot be converted leaves `result` as it was, and the outcome of the call
    // is returned all the same.
    if (GAddress_FromSockAddr(&address, &raw.system, raw.length) == qzSOCKET_NO_ERROR)
        result = address;
    return outcome;
}

// Serves both as the question put to Await and as its answer. WinSock reports a failed connect
// through the exception set, hence `refused`.
struct Readiness {
    bool readable;
    bool writable;
    bool refused;
};

/// After a failure of select itself the handle counts as ready, so that the next call reports it.
Readiness Await(SOCKET handle, Readiness wanted, qzUint64 milliseconds) {
    // The bool becomes the set's count, 1 or 0, so a set that is not wanted is empty although the
    // handle stands in its array.
    fd_set read = {wanted.readable, {handle}};
    fd_set write = {wanted.writable, {handle}};
    fd_set exception = {wanted.refused, {handle}};
    // Splits the limit into seconds and microseconds: 1500 ms becomes 1 s and 500000 µs. Seconds
    // beyond LONG_MAX are cut to it, as the field is a long.
    timeval limit = {static_cast<long>(std::min<qzUint64>(milliseconds / 1000, LONG_MAX)),
                     static_cast<long>(milliseconds % 1000 * 1000)};
    if (::select(0, &read, &write, &exception, &limit) == SOCKET_ERROR)
        return wanted;
    return {read.fd_count > 0, write.fd_count > 0, exception.fd_count > 0};
}

constexpr Readiness kInput = {true, false, false};
constexpr Readiness kOutput = {false, true, false};
// A connect ends either way: writable when it succeeded, in the exception set when it failed.
// Waiting for writability alone would sit out the whole time-out after a refusal.
constexpr Readiness kConnectEnded = {false, true, true};

/// Repeats a call that would block, waiting in between, unless the record is non-blocking.
template <typename Attempt>
bool Persist(GSocket* socket, Readiness wanted, Attempt attempt) {
    // The time-out applies to each wait, not to their sum. If the handle turns ready but the
    // attempt would block again, the next wait starts with the full limit.
    while (!attempt()) {
        // A connect that is still under way is waited for like a full or empty buffer.
        const bool later =
            WouldBlock() || (socket->connecting && ::WSAGetLastError() == WSAENOTCONN);
        if (!later || socket->nonBlocking)
            return FalseWith(socket, later ? qzSOCKET_WOULD_BLOCK : qzSOCKET_IO_ERROR);
        // Set anew on each pass, because the connect may end between two attempts, after which the
        // exception set no longer matters.
        wanted.refused = socket->connecting;
        const Readiness ready = Await(socket->handle, wanted, socket->timeout);
        // Comes before the test for a time-out, as a refused connect is neither readable nor
        // writable and would pass for one.
        if (ready.refused)
            return FalseWith(socket, qzSOCKET_IO_ERROR);
        if (!ready.readable && !ready.writable)
            return FalseWith(socket, qzSOCKET_TIMED_OUT);
    }
    return true;
}

/// Whether the end that a read found was a reset. A read does not always report a reset itself,
/// and may find only an end; a send of nothing fails after a reset and not after a close.
bool WasReset(GSocket* socket) {
    // For streams only, since on a datagram socket the same call would send an empty datagram.
    if (::send(socket->handle, "", 0, 0) != SOCKET_ERROR)
        return false;
    const int error = ::WSAGetLastError();
    return error == WSAECONNRESET || error == WSAECONNABORTED;
}

// A listening handle carries no data, so it is turned away like a closed one.
bool CanTransfer(GSocket* socket) {
    return (IsOpen(socket) && !socket->server) || FalseWith(socket, qzSOCKET_INVALID_SOCKET);
}

/// A stream that is readable with nothing to read has been closed by its peer.
bool HasEnded(const GSocket* socket) {
    // Call this only after select found the handle readable; on a quiet connection zero waiting
    // bytes would look like an end. Datagram sockets are left out because an empty datagram is
    // readable with zero bytes too.
    u_long waiting = 0;
    return socket->stream &&
           (::ioctlsocket(socket->handle, FIONREAD, &waiting) != 0 || waiting == 0);
}

// When the time runs out first, `connecting` stays set and a later call goes on waiting.
void AwaitConnect(GSocket* socket, unsigned milliseconds) {
    const Readiness ready = Await(socket->handle, kConnectEnded, milliseconds);
    if (ready.refused || ready.writable) {
        socket->connecting = false;
        socket->detected |= ready.refused ? qzSOCKET_LOST_FLAG : qzSOCKET_CONNECTION_FLAG;
    }
}

int AwaitTraffic(GSocket* socket, int flags, unsigned milliseconds) {
    const bool forOutput = flags & qzSOCKET_OUTPUT_FLAG;
    // Input is watched whenever output is not, even if only qzSOCKET_LOST_FLAG was asked for: the
    // end of a stream shows as readability, and select fails at once if all its sets are empty.
    const bool forInput = flags & qzSOCKET_INPUT_FLAG || !forOutput;
    const Readiness ready = Await(socket->handle, {forInput, forOutput, false}, milliseconds);
    if (ready.readable && HasEnded(socket)) {
        // Replaces the flag of the established connection, so the two never stand together here.
        // The loss is kept even if the caller did not ask for it, and a later call that does gets
        // it at once.
        socket->detected = qzSOCKET_LOST_FLAG;
        return flags & qzSOCKET_LOST_FLAG;
    }

    const int events = flags & ((ready.readable ? qzSOCKET_INPUT_FLAG : 0) |
                                (ready.writable ? qzSOCKET_OUTPUT_FLAG : 0));
    // Unread data hides the end from select, which then does not wait either.
    if (ready.readable && !events)
        ::Sleep(milliseconds);
    return events;
}

} // namespace

qzSocketError GSocket_GetError(const GSocket* socket) {
    assert(socket != NULL);
    return socket->error;
}

GSocket* GSocket_new() {
    std::unique_ptr<GSocket> socket(new (std::nothrow) GSocket);
    // A record that finds no free slot is deleted by the unique_ptr rather than by
    // GSocket_destroy, which would clear a slot it does not have.
    return socket && GSocket_AllocSlot(socket.get()) ? socket.release() : nullptr;
}

void GSocket_destroy(GSocket* socket) {
    // Goes first: it waits for a callback in progress, and afterwards the window procedure no
    // longer finds the record that is deleted below.
    GSocket_FreeSlot(socket);
    GSocket_Shutdown(socket);
    delete socket;
}

void GSocket_Shutdown(GSocket* socket) {
    // Before the handle is closed, so that the owner hears nothing more of a connection it is
    // ending itself.
    GSocket_UnsetCallback(socket);
    if (IsOpen(socket)) {
        ::shutdown(socket->handle, kBothDirections);
        GSocket_Close(socket);
    }
    socket->detected = qzSOCKET_LOST_FLAG;
}

qzSocketError GSocket_SetLocal(GSocket* socket, const _GAddress* address) {
    // The local address takes effect when the handle is bound, so a connection or datagram socket
    // that is already open cannot change it.
    if (IsOpen(socket) && !socket->server)
        return Fail(socket, qzSOCKET_INVALID_SOCKET);
    if (!address || address->family == GAddressFamily::None)
        return Fail(socket, qzSOCKET_INVALID_ADDRESS);
    socket->local = *address;
    return qzSOCKET_NO_ERROR;
}

// Allowed while the handle is open, because a datagram socket sends to whichever peer the record
// names at that moment.
qzSocketError GSocket_SetPeer(GSocket* socket, const _GAddress* address) {
    if (!address || address->family == GAddressFamily::None)
        return Fail(socket, qzSOCKET_INVALID_ADDRESS);
    socket->peer = *address;
    return qzSOCKET_NO_ERROR;
}

std::optional<_GAddress> GSocket_GetLocal(GSocket* socket) {
    // A bound record already holds its real address. For a connected or accepted one the handle is
    // asked, and the answer is returned without being stored.
    std::optional<_GAddress> local = socket->local;
    if (!local && IsOpen(socket))
        WithAddress(local, [&](sockaddr* block, int* length) {
            return ::getsockname(socket->handle, block, length);
        });
    if (!local)
        Fail(socket, IsOpen(socket) ? qzSOCKET_IO_ERROR : qzSOCKET_INVALID_SOCKET);
    return local;
}

std::optional<_GAddress> GSocket_GetPeer(const GSocket* socket) {
    return socket->peer;
}

qzSocketError GSocket_SetServer(GSocket* socket) {
    if (const qzSocketError error = Open(socket, socket->local, SOCK_STREAM, true))
        return error;
    // A failure closes the handle again, so the record can be given another address and tried once
    // more.
    if (!Bind(socket) || ::listen(socket->handle, kLargestBacklog) != 0)
        return CloseAndFail(socket, qzSOCKET_IO_ERROR);
    return qzSOCKET_NO_ERROR;
}

qzSocketError GSocket_BindDatagram(GSocket* socket) {
    if (const qzSocketError error = Open(socket, socket->local, SOCK_DGRAM, false))
        return error;
    return Bind(socket) ? qzSOCKET_NO_ERROR : CloseAndFail(socket, qzSOCKET_IO_ERROR);
}

GSocket* GSocket_Accept(GSocket* socket) {
    if (!IsOpen(socket) || !socket->server) {
        Fail(socket, qzSOCKET_INVALID_SOCKET);
        return nullptr;
    }
    // Made before the connection is taken, since WithAddress writes the caller's address straight
    // into the new record.
    GSocket* const accepted = GSocket_new();
    if (!accepted) {
        // Left waiting, the connection would hold the queue, and no event would come again.
        GSocket_Refuse(socket);
        // Set after GSocket_Refuse, which may store a code of its own and would hide this one.
        Fail(socket, qzSOCKET_NO_MEMORY);
        return nullptr;
    }
    SOCKET handle = INVALID_SOCKET;
    const auto accept = [&] {
        handle = WithAddress(accepted->peer, [&](sockaddr* block, int* length) {
            return ::accept(socket->handle, block, length);
        });
        return handle != INVALID_SOCKET;
    };
    // The reason for a failure stays in the listener's record; the new one goes away with nothing
    // to close.
    if (!Persist(socket, kInput, accept)) {
        GSocket_destroy(accepted);
        return nullptr;
    }
    // The new record has `server` false by default, so this subscribes the handle to traffic under
    // its own message instead of the listener's.
    TakeHandle(accepted, handle);
    return accepted;
}

bool GSocket_Refuse(GSocket* socket) {
    if (!IsOpen(socket) || !socket->server)
        return FalseWith(socket, qzSOCKET_INVALID_SOCKET);
    // Called directly rather than through Persist, so it does not wait even on a record that is
    // allowed to.
    const SOCKET handle = ::accept(socket->handle, nullptr, nullptr);
    if (handle == INVALID_SOCKET)
        return FalseWith(socket, WouldBlock() ? qzSOCKET_WOULD_BLOCK : qzSOCKET_IO_ERROR);
    ::closesocket(handle);
    return true;
}

qzSocketError GSocket_Connect(GSocket* socket) {
    if (const qzSocketError error = Open(socket, socket->peer, SOCK_STREAM, false))
        return error;
    // Before the call, since the thread of the notification window may see the end first.
    socket->connecting = true;
    if (::connect(socket->handle, &socket->peer->system, socket->peer->length) != 0) {
        if (!WouldBlock())
            return CloseAndFail(socket, qzSOCKET_IO_ERROR);
        // The handle stays open and `connecting` stays set. The window procedure or GSocket_Select
        // clears it once the connect has ended.
        if (socket->nonBlocking)
            return Fail(socket, qzSOCKET_WOULD_BLOCK);
        const Readiness ready = Await(socket->handle, kConnectEnded, socket->timeout);
        if (ready.refused || !ready.writable)
            return CloseAndFail(socket, ready.refused ? qzSOCKET_IO_ERROR : qzSOCKET_TIMED_OUT);
    }
    socket->connecting = false;
    return qzSOCKET_NO_ERROR;
}

int GSocket_Read(GSocket* socket, char* buffer, int size) {
    int count = -1;
    const auto receiveDatagram = [&](sockaddr* sender, int* length) {
        return ::recvfrom(socket->handle, buffer, size, 0, sender, length);
    };
    const auto receive = [&] {
        // Each datagram makes its sender the peer, so a following GSocket_Write answers whoever
        // was heard last.
        count = socket->stream ? ::recv(socket->handle, buffer, size, 0)
                               : WithAddress(socket->peer, receiveDatagram);
        return count != SOCKET_ERROR;
    };
    if (!CanTransfer(socket) || !Persist(socket, kInput, receive))
        return -1;
    // Zero from a datagram socket is an empty datagram, not an end, and is returned as it is.
    if (count == 0 && socket->stream && WasReset(socket)) {
        Fail(socket, qzSOCKET_IO_ERROR);
        return -1;
    }
    return count;
}

int GSocket_Write(GSocket* socket, const char* buffer, int size) {
    if (!CanTransfer(socket))
        return -1;
    if (!socket->stream && !socket->peer) {
        Fail(socket, qzSOCKET_IO_ERROR);
        return -1;
    }
    int count = -1;
    const auto send = [&] {
        // May take fewer bytes than offered; the count is returned and the caller sends the rest.
        count = socket->stream ? ::send(socket->handle, buffer, size, 0)
                               : ::sendto(socket->handle, buffer, size, 0, &socket->peer->system,
                                          socket->peer->length);
        return count != SOCKET_ERROR;
    };
    return Persist(socket, kOutput, send) ? count : -1;
}

int GSocket_Select(GSocket* socket, int flags, unsigned milliseconds) {
    if (!IsOpen(socket))
        return flags & qzSOCKET_LOST_FLAG;
    if (socket->server) {
        // A listener has no event but a waiting caller. For other flags the time is slept away, so
        // that a loop around this call does not spin.
        if (flags & qzSOCKET_CONNECTION_FLAG)
            return Await(socket->handle, kInput, milliseconds).readable ? qzSOCKET_CONNECTION_FLAG
                                                                        : 0;
        ::Sleep(milliseconds);
        return 0;
    }
    if (socket->connecting)
        AwaitConnect(socket, milliseconds);
    // Lasting events are answered without a wait. While the connect is still under way nothing
    // else is asked of the handle, so the result is then usually 0.
    const int known = socket->detected & flags;
    return known || socket->connecting ? known : AwaitTraffic(socket, flags, milliseconds);
}

// Concerns only the waiting in Persist and GSocket_Connect; the native handle is non-blocking
// either way.
void GSocket_SetNonBlocking(GSocket* socket, bool nonBlocking) {
    socket->nonBlocking = nonBlocking;
}

void GSocket_SetTimeout(GSocket* socket, qzUint64 milliseconds) {
    socket->timeout = milliseconds;
}
