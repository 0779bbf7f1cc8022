#include "net/ipc_wire.h"

#include "core/byte_reader.h"
#include "core/checked_size.h"

#include <utility>

namespace qz {
namespace {

struct Fields {
    bool name;
    bool format;
    bool data;
};

Fields FieldsOf(const IpcMessage& message) {
    if (message.isAnswer)
        return {false, false, message.code == IpcCode::Reply};
    switch (message.code) {
    case IpcCode::Execute: return {false, true, true};
    case IpcCode::Request: return {true, true, false};
    case IpcCode::Poke:
    case IpcCode::Advise: return {true, true, true};
    case IpcCode::StartAdvise:
    case IpcCode::StopAdvise:
    case IpcCode::Connect: return {true, false, false};
    default: return {};
    }
}

void AppendCount(qzString& bytes, size_t count) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(count >> shift);
}

} // namespace

bool ByteQueue::Append(std::string_view bytes) {
    Release();
    if (Compacts())
        m_bytes = qzString(m_bytes.View().substr(std::exchange(m_start, 0)));
    const auto needed = CheckedSum({m_bytes.Length(), static_cast<qzInt64>(bytes.size())});
    if (needed && *needed > m_bytes.capacity())
        m_bytes.Alloc(*needed + m_bytes.Length() / 2);
    return needed && m_bytes.ConcatSelf(static_cast<int>(bytes.size()), bytes.data());
}

void ByteQueue::Release() {
    if (IsEmpty()) {
        m_bytes.Clear();
        m_start = 0;
    }
}

size_t ByteQueue::FootprintAfter(size_t more) const {
    const size_t kept = IsEmpty() ? 0 : Compacts() ? View().size() : m_bytes.Length();
    const size_t capacity = kept == m_bytes.Length() ? m_bytes.capacity() : kept;
    return kept + more > capacity ? kept + more + kept / 2 : capacity;
}

bool FitsTheWire(const IpcMessage& message) {
    return message.data.size() <= kLongestIpcBlock && message.name.Length() <= kLongestIpcName;
}

bool AppendMessage(ByteQueue& queue, const IpcMessage& message) {
    if (!FitsTheWire(message))
        return false;
    const Fields fields = FieldsOf(message);
    qzString head(static_cast<char>(message.code));
    if (fields.name) {
        const qzString name = message.name.c_str();
        AppendCount(head, name.Length());
        head += name;
    }
    if (fields.format)
        head += static_cast<char>(message.format);
    if (fields.data)
        AppendCount(head, message.data.size());
    return queue.Append(head.View()) && (message.data.empty() || queue.Append(message.data));
}

IpcParse TakeMessage(ByteQueue& queue, IpcMessage& message) {
    const Fields fields = FieldsOf(message);
    ByteReader reader(queue.View().data(), queue.View().size());
    bool malformed = false;
    const auto readCounted = [&](qzUint32 longest) -> std::string_view {
        const qzUint32 count = reader.Read32();
        malformed = malformed || count > longest;
        const auto* bytes = reinterpret_cast<const char*>(reader.ReadBytes(count));
        return {bytes, bytes ? count : 0};
    };

    reader.Skip(sizeof message.code);
    const std::string_view name = fields.name ? readCounted(kLongestIpcName) : "";
    message.format = fields.format ? reader.Read8() : qzIPC_TEXT;
    message.data = fields.data ? readCounted(kLongestIpcBlock) : "";
    if (malformed || !reader.Ok())
        return malformed ? IpcParse::Malformed : IpcParse::Incomplete;
    message.name = qzString(name.substr(0, name.find('\0')));
    queue.Consume(reader.GetPosition());
    return IpcParse::Complete;
}

} // namespace qz
