// The message-only window to which WinSock posts the events of every socket. A socket has a
// slot, and the slot's number is that of its messages.

#include "net/socket_layer.h"

#include <qz/core/critical_section.h>
#include <qz/windowing/app.h>

#include <utility>

namespace {

constexpr char kWindowClass[] = "_GSocket_Internal_Window_Class";
constexpr char kWindowName[] = "_GSocket_Internal_Window_Name";
constexpr UINT kSlotCount = 1024;
/// More than a greeting takes that is exchanged before the listener is set, because switching the
/// notifications on again repeats them.
constexpr unsigned kMostUnheardTransfers = 32;

HWND window = nullptr;
GSocket* slots[kSlotCount];
/// Only moves forward, so that late messages of a closed socket rarely meet a new owner.
UINT nextSlot = 0;

/// Outlives the layer, as sockets may.
qzCriticalSection& Lock() {
    static qzCriticalSection lock;
    return lock;
}

std::optional<qzSocketNotify> KindOf(LPARAM parameter) {
    switch (WSAGETSELECTEVENT(parameter)) {
    case FD_READ: return qzSOCKET_INPUT;
    case FD_WRITE: return qzSOCKET_OUTPUT;
    case FD_ACCEPT: return qzSOCKET_CONNECTION;
    case FD_CONNECT: return WSAGETSELECTERROR(parameter) ? qzSOCKET_LOST : qzSOCKET_CONNECTION;
    case FD_CLOSE: return qzSOCKET_LOST;
    default: return std::nullopt;
    }
}

void Record(GSocket* socket, qzSocketNotify kind) {
    if (kind == qzSOCKET_LOST)
        socket->detected = qzSOCKET_LOST_FLAG;
    else if (kind == qzSOCKET_CONNECTION && !(socket->detected & qzSOCKET_LOST_FLAG))
        socket->detected |= qzSOCKET_CONNECTION_FLAG;
    socket->connecting = false;
}

LRESULT CALLBACK GSocket_WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message < WM_USER || message >= WM_USER + kSlotCount)
        return ::DefWindowProcA(handle, message, wParam, lParam);

    // The callback only queues an event. Holding the lock over it keeps another thread from
    // deleting the socket meanwhile.
    const qzCriticalSectionLocker locked(Lock());
    GSocket* const socket = slots[message - WM_USER];
    const auto kind = KindOf(lParam);
    if (!socket || socket->handle != wParam || !kind ||
        (kind == qzSOCKET_LOST && std::exchange(socket->lossReported, true)))
        return 0;
    Record(socket, *kind);
    if (socket->callback)
        socket->callback(socket, *kind, socket->callbackData);
    return 0;
}

void DestroyNotificationWindow() {
    ::DestroyWindow(window);
    window = nullptr;
    ::UnregisterClassA(kWindowClass, qzGetInstance());
}

} // namespace

bool GSocket_MakeWindow() {
    if (window)
        return true;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = GSocket_WindowProc;
    windowClass.hInstance = qzGetInstance();
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassA(&windowClass);
    // A message-only window: the program's own walks over its windows never meet it, nor close
    // it, and other programs' broadcasts never wait on the thread.
    window = ::CreateWindowExA(0, kWindowClass, kWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               qzGetInstance(), nullptr);
    nextSlot = 0;
    if (!window)
        ::UnregisterClassA(kWindowClass, qzGetInstance());
    return window != nullptr;
}

void GSocket_DestroyWindow() {
    if (window)
        DestroyNotificationWindow();
}

bool GSocket_Init() {
    WSADATA details;
    return GSocket_MakeWindow() && ::WSAStartup(MAKEWORD(1, 1), &details) == 0;
}

void GSocket_Cleanup() {
    ::WSACleanup();
}

bool GSocket_AllocSlot(GSocket* socket) {
    const qzCriticalSectionLocker locked(Lock());
    for (UINT tried = 0; window && tried < kSlotCount; ++tried) {
        const UINT slot = (nextSlot + tried) % kSlotCount;
        if (!slots[slot]) {
            slots[slot] = socket;
            socket->message = WM_USER + slot;
            nextSlot = (slot + 1) % kSlotCount;
            return true;
        }
    }
    return false;
}

void GSocket_FreeSlot(GSocket* socket) {
    const qzCriticalSectionLocker locked(Lock());
    slots[socket->message - WM_USER] = nullptr;
}

void GSocket_EnableEvents(GSocket* socket) {
    ::WSAAsyncSelect(socket->handle, window, socket->message,
                     socket->server ? FD_ACCEPT : FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
}

void GSocket_DisableEvents(GSocket* socket) {
    ::WSAAsyncSelect(socket->handle, window, socket->message, 0);
}

void GSocket_NoteUnheardTransfer(GSocket* socket) {
    if (socket->unheardTransfers < kMostUnheardTransfers &&
        ++socket->unheardTransfers == kMostUnheardTransfers)
        ::WSAAsyncSelect(socket->handle, window, socket->message, FD_CLOSE);
}

void GSocket_ResumeTrafficEvents(GSocket* socket) {
    if (std::exchange(socket->unheardTransfers, 0) == kMostUnheardTransfers &&
        socket->handle != INVALID_SOCKET)
        ::WSAAsyncSelect(socket->handle, window, socket->message, FD_READ | FD_WRITE | FD_CLOSE);
}

void GSocket_SetCallback(GSocket* socket, GSocketCallback callback, char* data) {
    const qzCriticalSectionLocker locked(Lock());
    socket->callback = callback;
    socket->callbackData = data;
}

void GSocket_UnsetCallback(GSocket* socket) {
    GSocket_SetCallback(socket, nullptr, nullptr);
}
