// The messages of conversations over TCP: a code, then the fields that the code has. A text or a
// block of data is a little-endian 32-bit count and the bytes; a format is one byte.
#pragma once

#include <qz/net/ipc.h>

namespace qz {

enum class IpcCode : qzUint8 {
    Execute = 1,
    Request = 2,
    Poke = 3,
    StartAdvise = 4,
    Advise = 6,
    StopAdvise = 7,
    Reply = 8,
    Fail = 9,
    Connect = 10,
    Disconnect = 11
};

/// The most that one counted field may hold. A peer that announces more is dropped at once, so that
/// nobody can make us hold what it never means to send.
constexpr qzUint32 kLongestIpcBlock = 16 * 1024 * 1024;
/// The same for a topic or an item, which are names: a message then holds little more than its
/// block.
constexpr qzUint32 kLongestIpcName = 64 * 1024;

struct IpcMessage {
    IpcCode code;
    /// An answer has other fields than the question with the same code.
    bool isAnswer = false;
    /// The item, or the topic of a connect.
    qzString name = {};
    qzIPCFormat format = qzIPC_TEXT;
    std::string_view data = {};
};

/// Bytes on their way to or from a socket. It grows only as they come.
class ByteQueue {
public:
    /// False when memory is short.
    bool Append(std::string_view bytes);
    /// Valid until the next Append() or Release().
    std::string_view View() const { return m_bytes.View().substr(m_start); }
    void Consume(size_t count) { m_start += count; }
    bool IsEmpty() const { return View().empty(); }
    /// Lets the memory go once every byte has been taken.
    void Release();

    /// The memory that it holds, and that it would hold after Append() of `more` bytes.
    size_t Footprint() const { return m_bytes.capacity(); }
    size_t FootprintAfter(size_t more) const;

private:
    /// Whether Append() first moves the bytes still to come to a new block of their own size.
    bool Compacts() const { return m_start > m_bytes.Length() / 2; }

    qzString m_bytes;
    size_t m_start = 0;
};

/// Whether the peer will take the message's fields.
bool FitsTheWire(const IpcMessage& message);
/// Appends nothing to the queue when the message does not fit the wire.
bool AppendMessage(ByteQueue& queue, const IpcMessage& message);

enum class IpcParse { Complete, Incomplete, Malformed };

/// Fills in the fields of `message`, whose code and kind are set, from the bytes that begin with
/// that code, and consumes them if they are all there. The data stays in the queue's memory.
IpcParse TakeMessage(ByteQueue& queue, IpcMessage& message);

} // namespace qz
