// The layer between WinSock and the socket classes. Native sockets never block: the layer does
// its own waiting, with a time-out. Functions that fail keep their code in the record.
#pragma once

#include "net/address_record.h"

#include <atomic>
#include <optional>

using GSocketCallback = void (*)(GSocket* socket, qzSocketNotify kind, char* data);

struct GSocket {
    SOCKET handle = INVALID_SOCKET;
    std::optional<_GAddress> local;
    /// Whom to connect or send to, who was accepted, or who sent the last datagram.
    std::optional<_GAddress> peer;
    qzSocketError error = qzSOCKET_NO_ERROR;
    bool nonBlocking = false;
    bool server = false;
    bool stream = true;
    /// A connect has been started, and nobody has seen it end yet.
    std::atomic<bool> connecting{false};
    qzUint64 timeout = 600'000;
    /// The lasting events: the flags of an established connection and of a lost one.
    std::atomic<int> detected{0};
    GSocketCallback callback = nullptr;
    char* callbackData = nullptr;
    /// The window message that carries its notifications.
    UINT message = 0;
    /// Transfers made since the last time that somebody could want to hear of the next.
    unsigned unheardTransfers = 0;
    /// Windows repeats the notification of a loss whenever the events are chosen anew.
    bool lossReported = false;
};

/// Null while the layer is stopped, and when every notification slot is taken.
GSocket* GSocket_new();
void GSocket_destroy(GSocket* socket);
/// Closes the handle and drops the callback. The record then reads as lost.
void GSocket_Shutdown(GSocket* socket);

qzSocketError GSocket_SetLocal(GSocket* socket, const _GAddress* address);
qzSocketError GSocket_SetPeer(GSocket* socket, const _GAddress* address);
std::optional<_GAddress> GSocket_GetLocal(GSocket* socket);
std::optional<_GAddress> GSocket_GetPeer(const GSocket* socket);

qzSocketError GSocket_SetServer(GSocket* socket);
/// Null also when no record can be made, and then the connection is refused (see below).
GSocket* GSocket_Accept(GSocket* socket);
/// Accepts the next waiting connection and closes it at once. False when none was waiting.
bool GSocket_Refuse(GSocket* socket);
qzSocketError GSocket_Connect(GSocket* socket);
qzSocketError GSocket_BindDatagram(GSocket* socket);

/// The number of bytes, or -1. A stream gives 0 once the peer has closed, and -1 once it has reset
/// the connection.
int GSocket_Read(GSocket* socket, char* buffer, int size);
int GSocket_Write(GSocket* socket, const char* buffer, int size);

/// Which of the events hold, waiting up to `milliseconds` for one. Asks the handle, so it neither
/// needs messages to be dispatched nor believes a notification that a transfer has overtaken.
int GSocket_Select(GSocket* socket, int flags, unsigned milliseconds = 0);

void GSocket_SetNonBlocking(GSocket* socket, bool nonBlocking);
void GSocket_SetTimeout(GSocket* socket, qzUint64 milliseconds);

// The notification window

/// The window of every socket's events, made on the calling thread unless there is one already.
bool GSocket_MakeWindow();
void GSocket_DestroyWindow();
/// WinSock, and the window if there is none yet.
bool GSocket_Init();
void GSocket_Cleanup();
bool GSocket_AllocSlot(GSocket* socket);
/// No callback starts for the record once this has returned.
void GSocket_FreeSlot(GSocket* socket);
void GSocket_EnableEvents(GSocket* socket);
void GSocket_DisableEvents(GSocket* socket);
/// Each transfer makes WinSock post another notification, and a long run of them would fill the
/// message queue. These two switch those off while nobody listens, and on again.
void GSocket_NoteUnheardTransfer(GSocket* socket);
void GSocket_ResumeTrafficEvents(GSocket* socket);
void GSocket_SetCallback(GSocket* socket, GSocketCallback callback, char* data);
void GSocket_UnsetCallback(GSocket* socket);
