#include "net/conversation.h"

#include <qz/system/timer.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace qz {
namespace {

/// A wait for an answer looks up this often, since an event handler may have taken the answer in.
constexpr long kAnswerPollMilliseconds = 10;
/// The largest transfer buffer that a caller of a server keeps for a smaller block.
constexpr size_t kLongestKeptBlock = 64 * 1024;
/// How often the deadlines are looked at while any conversation has one.
constexpr int kDeadlineTickMilliseconds = 250;

/// Every conversation of the process, for the deadlines.
std::vector<Conversation*> conversations;
/// What the callers of all servers hold.
int callers = 0;
size_t buffered = 0;

class DeadlineWatch : public qzTimer {
public:
    void Notify() override { Conversation::CheckDeadlines(); }
};

DeadlineWatch* deadlineWatch = nullptr;

void WatchDeadlines() {
    if (!deadlineWatch)
        deadlineWatch = new DeadlineWatch;
    if (!deadlineWatch->IsRunning())
        deadlineWatch->Start(kDeadlineTickMilliseconds);
}

qzUint32 Now() {
    return ::GetTickCount();
}

qzUint64 Since(qzUint32 tick) {
    return static_cast<qzUint32>(Now() - tick);
}

} // namespace

Conversation::Conversation(qzSocketBase* socket, qzTCPServer* server)
    : m_socket(socket), m_server(server), m_called(server != nullptr), m_arrival(Now()) {
    m_socket->SetFlags(qzSOCKET_NOWAIT);
    m_socket->SetClientData(this);
    m_socket->SetNotify(qzSOCKET_INPUT_FLAG | qzSOCKET_LOST_FLAG);
    if (qzEvtHandler* handler = GetIpcEventHandler())
        m_socket->SetEventHandler(*handler, kSocketId);
    m_socket->Notify(m_server != nullptr);
    conversations.push_back(this);
    if (m_called) {
        ++callers;
        WatchDeadlines();
    }
}

Conversation::~Conversation() {
    ForgetCaller();
    conversations.erase(std::find(conversations.begin(), conversations.end(), this));
    m_socket->SetClientData(nullptr);
    m_socket->Destroy();
}

bool Conversation::HasRoomForCaller() {
    return callers < qzTCP_MOST_CALLERS;
}

bool Conversation::DropLongestWaiting() {
    // They stand in the order in which they came.
    const auto waiting = std::find_if(conversations.begin(), conversations.end(),
                                      [](const Conversation* c) { return c->m_server; });
    if (waiting == conversations.end())
        return false;
    (*waiting)->shared_from_this()->Detach();
    return true;
}

void Conversation::CheckDeadlines() {
    std::vector<std::shared_ptr<Conversation>> overdue;
    bool watching = false;
    for (Conversation* conversation : conversations) {
        watching = watching || conversation->HasDeadline();
        // What has come is read first, by the event that it brings, unless the caller has stopped
        // reading what it asked for.
        if (conversation->IsOverdue() &&
            (conversation->IsStalled() || !conversation->m_socket->WaitForRead(0, 0)))
            overdue.push_back(conversation->shared_from_this());
        else if (!conversation->m_output.IsEmpty())
            conversation->Flush();
    }
    for (const auto& conversation : overdue) {
        // The end takes the road of a lost connection, outside the timer.
        conversation->m_socket->Close();
        conversation->ResumeLater();
    }
    if (!watching)
        deadlineWatch->Stop();
}

void Conversation::StopWatchingDeadlines() {
    delete std::exchange(deadlineWatch, nullptr);
}

bool Conversation::HasDeadline() const {
    return !m_closed && m_socket->IsConnected() &&
           (m_server || !m_input.IsEmpty() || !m_output.IsEmpty());
}

bool Conversation::IsStalled() const {
    const qzUint64 timeout = qzUint64(m_socket->GetTimeout()) * 1000;
    return !m_output.IsEmpty() && Since(m_lastDeparture) >= timeout;
}

bool Conversation::IsOverdue() const {
    if (!HasDeadline())
        return false;
    if (m_server && Since(m_arrival) >= qzUint64(qzTCP_GREETING_SECONDS) * 1000)
        return true;
    const qzUint64 timeout = qzUint64(m_socket->GetTimeout()) * 1000;
    return IsStalled() ||
           (!m_input.IsEmpty() && (Since(m_lastArrival) >= timeout ||
                                   Since(m_frameStart) >= qzTCP_FRAME_TIMEOUTS * timeout));
}

size_t Conversation::KeptBytes() const {
    return m_connection ? m_connection->OwnedBufferBytes() : 0;
}

void Conversation::CountFootprint() {
    if (!m_called)
        return;
    const size_t footprint = m_input.Footprint() + m_output.Footprint() + KeptBytes();
    buffered = buffered - m_counted + footprint;
    m_counted = footprint;
}

void Conversation::ForgetCaller() {
    m_input.Consume(m_input.View().size());
    m_input.Release();
    m_output.Consume(m_output.View().size());
    m_output.Release();
    CountFootprint();
    if (std::exchange(m_called, false))
        --callers;
}

bool Conversation::Attach(qzConnectionBase* made, const qzString& topic) {
    m_connection = qzDynamicCast<qzTCPConnection>(made);
    if (!m_connection) {
        delete made;
        return false;
    }
    m_connection->m_conversation = shared_from_this();
    m_connection->m_topic = topic;
    m_socket->Notify(true);
    ResumeLater();
    return true;
}

qzTCPServer* Conversation::LeaveServer() {
    if (m_server) {
        auto& callers = m_server->m_callers;
        callers.erase(std::find(callers.begin(), callers.end(), shared_from_this()));
    }
    return std::exchange(m_server, nullptr);
}

void Conversation::Leave() {
    // Sending may yield, and the connection may be in its destructor.
    m_connection = nullptr;
    // What the peer has not taken yet is not waited for.
    Send({IpcCode::Disconnect});
    // Closing with input unread would reset the connection and lose what is still being sent.
    m_socket->Discard();
    Detach();
}

void Conversation::Detach() {
    LeaveServer();
    if (qzTCPConnection* connection = std::exchange(m_connection, nullptr))
        connection->m_connected = false;
    m_closed = true;
    ForgetCaller();
    m_socket->Notify(false);
    m_socket->Close();
}

// A caller that waits for an answer, up the stack, still holds the connection and may delete it
// when the answer fails; so it hears of the end at idle time, by the road of a lost connection.
void Conversation::End() {
    if (!m_questions.empty() && m_connection) {
        if (!std::exchange(m_ending, true)) {
            m_socket->Close();
            PostEvent(qzSOCKET_LOST);
        }
        return;
    }
    qzTCPConnection* const connection = m_connection;
    Detach();
    if (connection)
        connection->OnDisconnect();
}

/// For what has arrived, or been lost, while nobody was listening for events.
void Conversation::ResumeLater() {
    if (!m_closed)
        PostEvent(m_socket->IsConnected() ? qzSOCKET_INPUT : qzSOCKET_LOST);
}

void Conversation::PostEvent(qzSocketNotify kind) {
    if (qzEvtHandler* handler = GetIpcEventHandler()) {
        qzSocketEvent event(kSocketId, kind);
        event.SetEventObject(m_socket);
        handler->AddPendingEvent(event);
    }
}

bool Conversation::Send(const IpcMessage& message) {
    // The peer would drop the conversation for a block that is too big for it.
    if (m_closed || !m_socket->IsConnected() || !FitsTheWire(message))
        return false;
    const auto self = shared_from_this();
    const bool wasIdle = m_output.IsEmpty();
    bool sound = AppendMessage(m_output, message);
    if (sound && wasIdle)
        m_lastDeparture = Now();
    // A server waits on no caller: what the caller has not taken yet waits for it, within the
    // bound of all that the servers hold, and for no longer than its time-out.
    if (m_called) {
        sound = sound && Flush();
        CountFootprint();
        // Only what waits adds to what the servers hold for their callers.
        if (sound && !m_output.IsEmpty())
            sound = MakeRoomForOutput();
    } else {
        // A peer of this process that waits for an answer, up the stack, reads only if let.
        qzStopWatch silence;
        while (sound && !m_output.IsEmpty()) {
            sound = Flush();
            if (!sound || m_output.IsEmpty())
                break;
            if (ServeOthers() || m_socket->WaitForWrite(0, kAnswerPollMilliseconds))
                silence.Start();
            else
                sound = silence.Time() / 1000 < m_socket->GetTimeout();
            // The waits yield, and the end heard there drops what was still to go: the message
            // did not go out whole, however empty the output is now.
            sound = sound && !m_closed;
        }
    }
    if (!sound && m_socket->IsConnected()) {
        // Nothing can follow half a message.
        m_socket->Close();
        ResumeLater();
    }
    return sound;
}

bool Conversation::MakeRoomForOutput() {
    while (buffered > qzTCP_MOST_BUFFERED) {
        // The caller that has left its answers unread longest goes first, which may be this one:
        // one that does not read makes no others fail for the room that it holds.
        Conversation* stalest = nullptr;
        for (Conversation* conversation : conversations) {
            if (conversation->m_called && !conversation->m_closed &&
                !conversation->m_output.IsEmpty() && conversation->m_socket->IsConnected() &&
                (!stalest ||
                 Since(conversation->m_lastDeparture) > Since(stalest->m_lastDeparture)))
                stalest = conversation;
        }
        if (!stalest || stalest == this)
            return false;
        // Its end takes the road of a lost connection, outside this caller's handler.
        stalest->ForgetCaller();
        stalest->m_socket->Close();
        stalest->ResumeLater();
    }
    return true;
}

bool Conversation::Flush() {
    while (!m_output.IsEmpty() && !m_closed && m_socket->IsConnected()) {
        const std::string_view bytes = m_output.View();
        const qzUint32 count = m_socket->Write(bytes.data(), bytes.size()).LastCount();
        m_output.Consume(count);
        if (count > 0)
            m_lastDeparture = Now();
        if (m_socket->Error())
            break;
    }
    const bool sound = m_output.IsEmpty() ||
                       (m_socket->IsConnected() && m_socket->LastError() == qzSOCKET_WOULD_BLOCK);
    if (m_output.IsEmpty())
        m_output.Release();
    // The socket says when it can take more.
    m_socket->SetNotify(qzSOCKET_INPUT_FLAG | qzSOCKET_LOST_FLAG |
                        (m_output.IsEmpty() ? 0 : qzSOCKET_OUTPUT_FLAG));
    CountFootprint();
    if (!m_output.IsEmpty())
        WatchDeadlines();
    return sound;
}

std::optional<qzString> Conversation::Ask(const IpcMessage& message, IpcCode expected) {
    const auto self = shared_from_this();
    Question question{expected, m_owed > 0};
    m_questions.push_back(&question);
    const bool sent = Send(message);

    qzStopWatch silence;
    while (sent && !question.answered && !m_closed && !m_ending) {
        if (HandleOneMessage() || Receive())
            silence.Start();
        else if (m_socket->IsAtEnd() || !m_socket->IsConnected() ||
                 silence.Time() / 1000 >= m_socket->GetTimeout() || IsOverdue())
            End();
        else if (!(m_output.IsEmpty() || Flush()))
            m_socket->Close();
        else if (!ServeOthers())
            m_socket->WaitForRead(0, kAnswerPollMilliseconds);
    }
    m_questions.erase(std::remove(m_questions.begin(), m_questions.end(), &question),
                      m_questions.end());
    if (m_connection && !m_input.IsEmpty() && !m_ending)
        ResumeLater();
    // The end may have been heard while an outer wait still held the connection.
    if (m_ending && m_questions.empty())
        PostEvent(qzSOCKET_LOST);
    return question.answer;
}

// A wait inside a handler cannot yield to the events of the process, so a peer in this same process
// that must answer first would never be heard, nor take in what it is sent. Its messages are taken
// in here, as its events would, and its output goes out as the socket takes it.
bool Conversation::ServeOthers() {
    std::vector<std::shared_ptr<Conversation>> ready;
    bool moved = false;
    for (Conversation* other : conversations) {
        if (other == this || other->m_closed || other->m_ending || !other->m_socket->IsConnected())
            continue;
        if (!other->m_output.IsEmpty()) {
            const size_t waiting = other->m_output.View().size();
            if (!other->Flush()) {
                other->m_socket->Close();
                other->ResumeLater();
            }
            moved = moved || other->m_output.View().size() < waiting;
        }
        if ((other->m_connection || other->m_server) && other->m_socket->WaitForRead(0, 0))
            ready.push_back(other->shared_from_this());
    }
    for (const auto& other : ready) {
        if (!other->m_closed && !other->m_ending)
            other->OnSocketEvent(qzSOCKET_INPUT);
    }
    return moved || !ready.empty();
}

void Conversation::OnSocketEvent(qzSocketNotify kind) {
    const auto self = shared_from_this();
    if (kind == qzSOCKET_OUTPUT) {
        if (!Flush() && m_socket->IsConnected()) {
            m_socket->Close();
            ResumeLater();
        }
        return;
    }
    for (bool more = true; more;) {
        more = Receive() && kind == qzSOCKET_LOST;
        while (HandleOneMessage()) {
        }
    }
    // A peer that keeps sending a byte now and then is not let off by its events.
    if (kind == qzSOCKET_LOST || IsOverdue())
        End();
    else if (HasDeadline())
        WatchDeadlines();
}

bool Conversation::Receive() {
    char block[32 * 1024];
    const qzUint32 count =
        m_closed || m_ending ? 0 : m_socket->Read(block, sizeof block).LastCount();
    if (count == 0)
        return false;
    if (m_called &&
        buffered - m_counted + KeptBytes() + m_output.Footprint() + m_input.FootprintAfter(count) >
            qzTCP_MOST_BUFFERED) {
        End();
        return false;
    }
    if (m_input.IsEmpty())
        m_frameStart = Now();
    m_lastArrival = Now();
    const bool kept = m_input.Append({block, count});
    CountFootprint();
    if (!kept)
        End();
    return kept;
}

// A request made back from inside a handler of the peer's request is answered by the peer in its
// own wait, before it can answer anything asked earlier; anything else is answered in turn.
std::deque<Conversation::Question*>::const_iterator Conversation::Awaited() const {
    const auto newest = std::find_if(m_questions.rbegin(), m_questions.rend(),
                                     [](const Question* question) { return question->peerWaits; });
    return newest != m_questions.rend() ? std::prev(newest.base()) : m_questions.begin();
}

bool Conversation::IsAnswer(IpcCode code) const {
    if (m_questions.empty())
        return false;
    // Until the server has accepted the topic, nothing else can come.
    return code == IpcCode::Fail || code == (*Awaited())->expected || !m_connection;
}

bool Conversation::HandleOneMessage() {
    if (m_closed || m_ending || m_input.IsEmpty())
        return false;
    IpcMessage message{static_cast<IpcCode>(m_input.View().front())};
    const bool answersQuestion = IsAnswer(message.code);
    // A code that is out of place is refused by itself, without fields.
    const bool misplaced = message.code != IpcCode::Reply &&
                           (message.code == IpcCode::Connect) != (m_server != nullptr);
    message.isAnswer = answersQuestion || misplaced;

    const IpcParse parse = TakeMessage(m_input, message);
    if (parse == IpcParse::Malformed)
        End();
    if (parse != IpcParse::Complete)
        return false;
    // What follows has only now begun to count as a message of its own.
    m_frameStart = Now();

    if (answersQuestion) {
        const auto awaited = Awaited();
        Question& question = **awaited;
        m_questions.erase(awaited);
        question.answered = true;
        if (message.code == question.expected)
            question.answer = qzString(message.data);
    } else if (m_server) {
        Greet(message);
    } else if (m_connection) {
        Dispatch(message);
    }
    // A message may have ended the conversation, or have come between the bytes of another.
    m_input.Release();
    CountFootprint();
    return true;
}

void Conversation::Greet(const IpcMessage& message) {
    qzTCPServer* const server = LeaveServer();
    // Events are not looked at while the application decides.
    m_socket->SetClientData(nullptr);
    const bool accepted = message.code == IpcCode::Connect &&
                          Attach(server->OnAcceptConnection(message.name), message.name);
    m_socket->SetClientData(this);

    Answer(accepted, IpcCode::Connect);
    if (!accepted)
        Detach();
}

bool Conversation::Answer(bool accepted, IpcCode code, std::string_view data) {
    IpcMessage answer{accepted ? code : IpcCode::Fail, true};
    answer.data = data;
    if (!FitsTheWire(answer))
        answer = {IpcCode::Fail, true};
    return Send(answer);
}

void Conversation::Dispatch(const IpcMessage& message) {
    const qzString topic = m_connection->GetTopic();
    switch (message.code) {
    case IpcCode::Execute:
    case IpcCode::Poke:
    case IpcCode::Advise: Deliver(message); break;
    case IpcCode::Request: {
        int size = qzIPC_STRING_SIZE;
        const char* data = Owing(
            [&] { return m_connection->OnRequest(topic, message.name, &size, message.format); });
        Answer(data, IpcCode::Reply, data ? qzTCPConnection::OutgoingBytes(data, size) : "");
        break;
    }
    case IpcCode::StartAdvise:
        Answer(Owing([&] { return m_connection->OnStartAdvise(topic, message.name); }),
               message.code);
        break;
    case IpcCode::StopAdvise:
        Answer(Owing([&] { return m_connection->OnStopAdvise(topic, message.name); }),
               message.code);
        break;
    case IpcCode::Disconnect: End(); break;
    // Refusing a refusal would have two of us bounce it for ever.
    case IpcCode::Fail: break;
    default: Answer(false, message.code); break;
    }
}

void Conversation::Deliver(const IpcMessage& message) {
    const qzString topic = m_connection->GetTopic();
    const int size = static_cast<int>(message.data.size());
    // The application may use the last block until this one comes. A large buffer is not kept
    // for a smaller block, since what it holds counts toward the bound of all callers.
    if (m_called)
        m_connection->ReleaseBufferAbove(std::max(kLongestKeptBlock, message.data.size() + 1));
    char* const data = m_connection->StoreIncoming(message.data);
    if (!data)
        return;
    if (message.code == IpcCode::Execute)
        m_connection->OnExecute(topic, data, size, message.format);
    else if (message.code == IpcCode::Poke)
        m_connection->OnPoke(topic, message.name, data, size, message.format);
    else
        m_connection->OnAdvise(topic, message.name, data, size, message.format);
}

} // namespace qz
