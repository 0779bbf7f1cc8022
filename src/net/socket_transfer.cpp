// Reading and writing, the push-back buffer, and framed messages.

#include <qz/net/socket.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/byte_reader.h"
#include "core/scoped_value.h"
#include "net/socket_layer.h"

#include <algorithm>
#include <climits>

namespace {

// The size of the stack buffers into which unwanted input is read.
constexpr qzUint32 kScratchSize = 10240;

// A message is a signature and its length, the payload, then another signature and a zero.
constexpr qzUint32 kHeaderSignature = 0xFEEDDEAD;
// Arriving where it is due, it shows that both sides agree on where the payload ended.
constexpr qzUint32 kTrailerSignature = 0xDEADFEED;
constexpr qzUint32 kFieldSize = 8;

} // namespace

// Moves up to `size` bytes through `step`, which gets the offset reached and the room left. There
// are three ways to wait: with qzSOCKET_NOWAIT not at all, with qzSOCKET_BLOCK inside the layer,
// and with neither in _Wait before each step, while the layer is kept from waiting itself.
template <typename Step>
qzUint32 qzSocketBase::Transfer(qzUint32 size, int readyFlags, Step step) {
    // A datagram is whole in itself: waiting for all would join the next one, from whichever
    // sender, onto it.
    const bool once = HasFlag(qzSOCKET_NOWAIT) || !HasFlag(qzSOCKET_WAITALL) || IsDatagram();
    const bool yielding = !HasFlag(qzSOCKET_NOWAIT | qzSOCKET_BLOCK);
    const bool blocking = !yielding && !HasFlag(qzSOCKET_NOWAIT);
    qzUint32 moved = 0;
    // Looks at `m_socket` again on every pass, as the record may be gone after a wait.
    while (moved < size && m_socket) {
        if (yielding && !_Wait(qzSOCKET_OWN_TIMEOUT, 0, readyFlags))
            break;
        const qz::ScopedValue nonBlocking(m_socket->nonBlocking, !blocking);
        // A blocking transfer waits in the layer, by the layer's own limit.
        const qz::ScopedValue limit(m_socket->timeout,
                                    qzUint64(WithinDeadline(qzInt64(m_socket->timeout))));
        // The layer counts in int. Of 3000000000 bytes the first step is offered 2147483647, and
        // the remaining 852516353 are left to later steps.
        const int count = step(moved, static_cast<int>(std::min<qzUint32>(size - moved, INT_MAX)));
        // Readiness may have passed by the time of the step. That is no failure, so the wait is
        // repeated for as long as the connection stands.
        if (count < 0 && yielding && m_connected && LastError() == qzSOCKET_WOULD_BLOCK)
            continue;
        // A failure adds nothing, so bytes moved by earlier steps are still reported to the
        // caller.
        moved += std::max(count, 0);
        if (count > 0 && !m_handler)
            GSocket_NoteUnheardTransfer(m_socket);
        if (count <= 0 || once)
            break;
    }
    return moved;
}

// Serves pushed-back bytes first. With 30 of them and a request for 100, a plain read returns the
// 30 at once; with qzSOCKET_WAITALL on a stream, the other 70 are read from the socket and stored
// behind them.
qzUint32 qzSocketBase::_Read(void* buffer, qzUint32 size) {
    const qzUint32 kept = GetPushback(buffer, size);
    if (kept > 0 && (!HasFlag(qzSOCKET_WAITALL) || IsDatagram()))
        return kept;
    char* const rest = static_cast<char*>(buffer) + kept;
    // The loss flag ends the wait too, since a peer that closes would otherwise leave the reader
    // waiting for input until the time-out.
    return kept + Transfer(size - kept, qzSOCKET_INPUT_FLAG | qzSOCKET_LOST_FLAG,
                           [&](qzUint32 offset, int room) {
                               const int count = GSocket_Read(m_socket, rest + offset, room);
                               // Only a stream ends with a read of nothing; for datagrams zero is
                               // an empty one.
                               m_atEnd = count == 0 && m_socket->stream;
                               return count;
                           });
}

qzUint32 qzSocketBase::_Write(const void* buffer, qzUint32 size) {
    // A null buffer counts as nothing to send.
    return Transfer(buffer ? size : 0, qzSOCKET_OUTPUT_FLAG, [&](qzUint32 offset, int count) {
        return GSocket_Write(m_socket, static_cast<const char*>(buffer) + offset, count);
    });
}

void qzSocketBase::RecordTransfer(qzUint32 moved, qzUint32 wanted) {
    m_lastCount = moved;
    // When 40 of 100 bytes have moved, this is an error for a stream with qzSOCKET_WAITALL and a
    // success otherwise, where only moving nothing fails.
    m_error = HasFlag(qzSOCKET_WAITALL) && !IsDatagram() ? moved != wanted : moved == 0;
}

qzSocketBase& qzSocketBase::Read(void* buffer, qzUint32 size) {
    const qz::ScopedValue reading(m_reading, true);
    RecordTransfer(_Read(buffer, size), size);
    return *this;
}

qzSocketBase& qzSocketBase::Write(const void* buffer, qzUint32 size) {
    const qz::ScopedValue writing(m_writing, true);
    RecordTransfer(_Write(buffer, size), size);
    return *this;
}

qzSocketBase& qzSocketBase::Peek(void* buffer, qzUint32 size) {
    // Gives back just what arrived, which may be less than `size`. The count and error of the read
    // stay in place for the caller.
    Pushback(buffer, Read(buffer, size).LastCount());
    return *this;
}

// The bytes need not come from an earlier read; the next one gets them before anything from the
// socket.
qzSocketBase& qzSocketBase::Unread(const void* buffer, qzUint32 size) {
    Pushback(buffer, size);
    m_lastCount = size;
    m_error = false;
    return *this;
}

qzSocketBase& qzSocketBase::Discard() {
    const qz::ScopedValue reading(m_reading, true);
    // Without waiting, the loop below stops once nothing more has arrived.
    SetFlags(qzSOCKET_NOWAIT);
    // Pushed-back bytes would make a short read, which ends the loop.
    m_lastCount = static_cast<qzUint32>(m_pushback.size() - std::exchange(m_pushbackCursor, 0));
    m_pushback.clear();
    // A read takes one datagram, however short, so datagrams go until none is left.
    const qzUint32 full = IsDatagram() ? 1 : kScratchSize;
    char scratch[kScratchSize];
    // The starting value only lets the first pass run. If 25000 bytes are waiting on a stream,
    // reads of 10240, 10240 and 4520 follow, and the short one ends the loop.
    for (qzUint32 count = kScratchSize; count >= full; m_lastCount += count)
        count = _Read(scratch, kScratchSize);
    m_error = false;
    return *this;
}

// Puts the bytes in place of the part already consumed, ahead of what is still unread. With
// "abcdef" and the cursor at 4, pushing back "xy" gives "xyef" and a cursor of 0.
void qzSocketBase::Pushback(const void* buffer, qzUint32 size) {
    if (size > 0)
        m_pushback.replace(0, std::exchange(m_pushbackCursor, 0), static_cast<const char*>(buffer),
                           size);
}

// Copies from the cursor on and moves it, without shifting the rest. The cursor never passes the
// end of the buffer, which `copy` would answer with an exception.
qzUint32 qzSocketBase::GetPushback(void* buffer, qzUint32 size) {
    const size_t count = m_pushback.copy(static_cast<char*>(buffer), size, m_pushbackCursor);
    m_pushbackCursor += count;
    if (m_pushbackCursor == m_pushback.size()) {
        m_pushback = std::string();
        m_pushbackCursor = 0;
    }
    return static_cast<qzUint32>(count);
}

// Keeps qzSOCKET_BLOCK as the caller chose it but drops qzSOCKET_NOWAIT, with which a message
// could break off in the middle. Callers save the flags first, as this overwrites them.
void qzSocketBase::RequireWholeTransfers() {
    SetFlags((GetFlags() & qzSOCKET_BLOCK) | qzSOCKET_WAITALL);
}

bool qzSocketBase::WriteSignedField(qzUint32 signature, qzUint32 value) {
    // The signature takes the low half and so goes out first, lowest byte in front: 0xFEEDDEAD is
    // sent as AD DE ED FE, whatever the byte order of the machine.
    const qzUint64 both = qzUint64(value) << 32 | signature;
    qzUint8 field[kFieldSize];
    for (qzUint32 i = 0; i < kFieldSize; ++i)
        field[i] = static_cast<qzUint8>(both >> 8 * i);
    return _Write(field, kFieldSize) == kFieldSize;
}

// On failure `value` is left untouched, which ReadMsg relies on for its length of 0.
bool qzSocketBase::ReadSignedField(qzUint32 signature, qzUint32& value) {
    qzUint8 field[kFieldSize];
    if (_Read(field, kFieldSize) != kFieldSize)
        return false;
    qz::ByteReader reader(field, kFieldSize);
    if (reader.Read32() != signature) {
        qzLogWarning("%s", qzTranslate("qzSocket: invalid signature in ReadMsg."));
        return false;
    }
    value = reader.Read32();
    return true;
}

bool qzSocketBase::Skip(qzUint32 size) {
    char scratch[kScratchSize];
    // The count starts at 1 to enter the loop. A read of nothing ends it early with `size` above
    // 0, which makes the result false; skipping 0 bytes succeeds without a read.
    for (qzUint32 count = 1; size > 0 && count > 0; size -= count)
        count = _Read(scratch, std::min(size, kScratchSize));
    return size == 0;
}

qzSocketBase& qzSocketBase::WriteMsg(const void* buffer, qzUint32 size) {
    const qz::ScopedValue writing(m_writing, true);
    // A socket that reads only what has come would otherwise wait for whole buffers from now on.
    const qz::ScopedValue flags(m_state.flags, GetFlags());
    RequireWholeTransfers();
    const bool begun = WriteSignedField(kHeaderSignature, size);
    // After a failed header neither payload nor trailer is sent. The count reported covers the
    // payload alone, without the framing.
    const qzUint32 written = begun ? _Write(buffer, size) : 0;
    m_error = !(begun && written == size && WriteSignedField(kTrailerSignature, 0));
    m_lastCount = written;
    return *this;
}

qzSocketBase& qzSocketBase::ReadMsg(void* buffer, qzUint32 size) {
    const qz::ScopedValue reading(m_reading, true);
    const qz::ScopedValue flags(m_state.flags, GetFlags());
    RequireWholeTransfers();
    qzUint32 length = 0, unused;
    const bool begun = ReadSignedField(kHeaderSignature, length);
    // The peer states the length, so the buffer's size limits what is stored. A message of 300
    // bytes read into 100 stores 100 and skips 200, and this is not an error. Without a valid
    // header the length is 0 and nothing is stored.
    const qzUint32 wanted = std::min(length, size);
    const qzUint32 stored = _Read(buffer, wanted);
    // The order matters: the rest of the payload must be consumed before the trailer can be read,
    // and a failure at any point stops further reading.
    m_error = !(begun && stored == wanted && Skip(length - wanted) &&
                ReadSignedField(kTrailerSignature, unused));
    m_lastCount = stored;
    return *this;
}
