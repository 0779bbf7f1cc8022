// The socket base class: its life, settings, waits and events.

#include <qz/net/socket.h>

#include <qz/core/critical_section.h>
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/system/thread.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/window_utils.h>

#include "net/socket_layer.h"

#include <algorithm>
#include <utility>

QZ_ABSTRACT_CLASS(qzSocketBase, qzObject)
QZ_DYNAMIC_CLASS(qzSocketEvent, qzEvent)

namespace {

/// How long a wait blocks between two yields, in milliseconds.
constexpr qzInt64 kLongestNap = 25;

qzInt64 ToMilliseconds(long seconds) {
    return seconds * qzInt64(1000);
}

bool CopyAddress(const std::optional<_GAddress>& from, qzSockAddress& to) {
    if (from)
        to.SetAddress(&*from);
    return from.has_value();
}

} // namespace

class qzSocketModule : public qzModule {
    QZ_CLASS(qzSocketModule)

public:
    // Every socket hears its events through a window of the thread that made it, which has to
    // dispatch messages and outlive the sockets. So the main thread makes it, and a worker thread
    // that makes the first socket of the process and ends leaves no socket deaf. WinSock itself
    // waits for the first socket or address, as many programs never make one.
    bool OnInit() override;
    void OnExit() override;
};

QZ_DYNAMIC_CLASS(qzSocketModule, qzModule)

int qzSocketBase::m_countInit = 0;

/// The first sockets or addresses may be made in several threads at once.
static qzCriticalSection& StartLock() {
    static qzCriticalSection lock;
    return lock;
}

bool qzSocketModule::OnInit() {
    const qzCriticalSectionLocker locked(StartLock());
    GSocket_MakeWindow();
    return true;
}

void qzSocketModule::OnExit() {
    qzSocketBase::Shutdown();
    const qzCriticalSectionLocker locked(StartLock());
    if (!qzSocketBase::IsInitialized())
        GSocket_DestroyWindow();
}

bool qzSocketBase::Initialize() {
    const qzCriticalSectionLocker locked(StartLock());
    if (m_countInit == 0 && !GSocket_Init())
        return false;
    ++m_countInit;
    return true;
}

void qzSocketBase::Shutdown() {
    const qzCriticalSectionLocker locked(StartLock());
    if (m_countInit > 0 && --m_countInit == 0)
        GSocket_Cleanup();
}

void qzSocketBase::Init() {
    if (!IsInitialized())
        Initialize();
}

qzSocketBase::qzSocketBase(int flags, qzSocketType type) : m_type(type) {
    Init();
    SetFlags(flags);
}

qzSocketBase::~qzSocketBase() {
    // The list belongs to the main thread, and a worker's sockets never stand in it.
    if (m_destroyed)
        qzPendingDelete.DeleteObject(this);
    AdoptSocket(nullptr);
    // Its events may still wait for a later idle time than the one that deletes it.
    qz::DiscardPendingEventsFrom(this);
}

bool qzSocketBase::Destroy() {
    Close();
    Notify(false);
    if (!std::exchange(m_destroyed, true))
        qzPendingDelete.Append(this);
    return true;
}

bool qzSocketBase::Close() {
    m_interrupt = true;
    if (m_socket)
        GSocket_Shutdown(m_socket);
    m_connected = m_establishing = false;
    return true;
}

void qzSocketBase::AdoptSocket(GSocket* socket) {
    if (m_socket)
        GSocket_destroy(m_socket);
    m_socket = socket;
    m_connected = m_establishing = m_atEnd = false;
    m_pushback.clear();
    m_pushbackCursor = 0;
    if (m_socket) {
        SetTimeout(m_timeout);
        GSocket_SetCallback(m_socket, SocketNotifyCallback, reinterpret_cast<char*>(this));
    }
}

void qzSocketBase::OpenLocal(const qzSockAddress& address, qzSocketError (*open)(GSocket*)) {
    AdoptSocket(GSocket_new());
    if (m_socket && (GSocket_SetLocal(m_socket, address.GetAddress()) != qzSOCKET_NO_ERROR ||
                     open(m_socket) != qzSOCKET_NO_ERROR))
        AdoptSocket(nullptr);
}

bool qzSocketBase::GetLocal(qzSockAddress& address) const {
    return m_socket && CopyAddress(GSocket_GetLocal(m_socket), address);
}

bool qzSocketBase::GetPeer(qzSockAddress& address) const {
    return m_socket && CopyAddress(GSocket_GetPeer(m_socket), address);
}

void qzSocketBase::SetTimeout(long seconds) {
    m_timeout = seconds;
    if (m_socket)
        GSocket_SetTimeout(m_socket, std::max<qzInt64>(ToMilliseconds(seconds), 0));
}

void qzSocketBase::SetEventHandler(qzEvtHandler& handler, int id) {
    m_handler = &handler;
    m_id = id;
    if (m_socket)
        GSocket_ResumeTrafficEvents(m_socket);
}

void qzSocketBase::SaveState() {
    m_savedStates.push_back(m_state);
}

void qzSocketBase::RestoreState() {
    if (!m_savedStates.empty()) {
        m_state = m_savedStates.back();
        m_savedStates.pop_back();
    }
}

bool qzSocketBase::Wait(long seconds, long milliseconds) {
    return _Wait(seconds, milliseconds, qzSOCKET_ALL_EVENTS);
}

bool qzSocketBase::WaitForRead(long seconds, long milliseconds) {
    return !m_pushback.empty() ||
           _Wait(seconds, milliseconds, qzSOCKET_INPUT_FLAG | qzSOCKET_LOST_FLAG);
}

bool qzSocketBase::WaitForWrite(long seconds, long milliseconds) {
    return _Wait(seconds, milliseconds, qzSOCKET_OUTPUT_FLAG);
}

bool qzSocketBase::WaitForLost(long seconds, long milliseconds) {
    return _Wait(seconds, milliseconds, qzSOCKET_LOST_FLAG);
}

bool qzSocketBase::_Wait(long seconds, long milliseconds, int flags) {
    m_interrupt = false;
    qzInt64 remaining =
        WithinDeadline(seconds == qzSOCKET_OWN_TIMEOUT ? ToMilliseconds(m_timeout)
                                                       : ToMilliseconds(seconds) + milliseconds);
    DWORD then = ::GetTickCount();
    // The first naps are short, for a peer in this same process that needs the yields to answer.
    for (qzInt64 nap = 0; m_socket; nap = std::min({nap + 1, kLongestNap, remaining})) {
        const int events = GSocket_Select(m_socket, flags | qzSOCKET_LOST_FLAG, nap);
        if (events & (qzSOCKET_CONNECTION_FLAG | qzSOCKET_LOST_FLAG)) {
            m_connected = !(events & qzSOCKET_LOST_FLAG);
            m_establishing = false;
        }
        if (events)
            return events & flags;

        const DWORD now = ::GetTickCount();
        remaining -= now - std::exchange(then, now);
        if (remaining <= 0 || m_interrupt)
            break;
        if (qzThread::IsMain())
            qzYield();
    }
    return false;
}

qzInt64 qzSocketBase::WithinDeadline(qzInt64 milliseconds) const {
    if (m_deadline == 0 || milliseconds <= 0)
        return milliseconds;
    const qzUint64 now = ::GetTickCount64();
    const qzUint64 left = now < m_deadline ? m_deadline - now : 0;
    return static_cast<qzInt64>(std::min(left, static_cast<qzUint64>(milliseconds)));
}

qzSocketDeadline::qzSocketDeadline(qzSocketBase& socket, qzUint64 milliseconds)
    : m_socket(socket), m_previous(socket.m_deadline) {
    const qzUint64 now = ::GetTickCount64();
    // A deadline too far off to count is none, and must not wrap round to one that has passed.
    const qzUint64 end = milliseconds < UINT64_MAX - now ? now + milliseconds : UINT64_MAX;
    if (m_previous == 0 || end < m_previous)
        socket.m_deadline = end;
}

void qzSocketBase::SocketNotifyCallback(GSocket*, qzSocketNotify kind, char* data) {
    reinterpret_cast<qzSocketBase*>(data)->OnRequest(kind);
}

void qzSocketBase::OnRequest(qzSocketNotify kind) {
    bool inTransfer = false;
    switch (kind) {
    case qzSOCKET_INPUT: inTransfer = m_reading; break;
    case qzSOCKET_OUTPUT: inTransfer = m_writing; break;
    case qzSOCKET_CONNECTION:
    case qzSOCKET_LOST:
        m_connected = kind == qzSOCKET_CONNECTION;
        m_establishing = false;
        break;
    default: qzLogWarning("%s", qzTranslate("qzSocket: unknown event!.")); return;
    }

    const int flag = 1 << kind;
    if (inTransfer || !m_handler || !m_state.notify || !(m_state.eventMask & flag) || !m_socket)
        return;
    // A read, a write or an accept since the notification was posted may have used it up.
    const bool passing = kind == qzSOCKET_INPUT || kind == qzSOCKET_OUTPUT || m_socket->server;
    if (passing && !GSocket_Select(m_socket, flag))
        return;

    qzSocketEvent event(m_id, kind, m_state.clientData);
    event.SetEventObject(this);
    m_handler->AddPendingEvent(event);
}
