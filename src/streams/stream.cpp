/*
 * Supplies the part of streams that does not depend on a device: public calls keep the count, the
 * error and the pushed-back bytes, and leave the transfer to OnSys methods that derived classes
 * override. Pushed-back bytes wait in one heap block in front of the device's data, so reads drain
 * them first and reported positions subtract them. The counting stream stores no data, only a
 * position and a size, and the filter streams ask a parent that may be null.
 */
#include <qz/streams/stream.h>

#include "core/checked_size.h"
#include "streams/offsets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

qzStreamBase::~qzStreamBase() = default;

unsigned qzStreamBase::GetSize() const {
    return 0;
}

long qzStreamBase::OnSysSeek(long, qzSeekMode) {
    // Unless a derived class overrides this, every seek is refused.
    return qzBAD_OFFSET;
}

long qzStreamBase::OnSysTell() const {
    return qzBAD_OFFSET;
}

qzInputStream::~qzInputStream() {
    FreeWBack();
}

// A stream with a read error refuses Ungetch(), yet may still hand out the bytes pushed back
// before it; the byte looked at goes back all the same, so that looking never consumes it.
char qzInputStream::Peek() {
    const char c = GetC();
    // A successful Ungetch() leaves LastRead() at 1 and clears an end-of-data state.
    if (LastRead() != 1 || Ungetch(c))
        return LastRead() == 1 ? c : 0;
    if (char* const room = AllocSpaceWBack(1))
        *room = c;
    return 0;
}

qzInputStream& qzInputStream::Read(void* buffer, unsigned size) {
    char* const bytes = static_cast<char*>(buffer);
    unsigned delivered = GetWBack(bytes, size);
    // Once there is something to deliver, a device that has no more is not waited for.
    while (delivered < size && (delivered == 0 || CanRead())) {
        const unsigned count = OnSysRead(bytes + delivered, size - delivered);
        if (count == 0)
            break;
        delivered += count;
    }
    // Counts pushed-back and device bytes together.
    m_lastCount = delivered;
    return *this;
}

unsigned qzInputStream::LastRead() const {
    return m_lastCount;
}

bool qzInputStream::CanRead() const {
    return m_lastError != qzSTREAM_AT_END;
}

bool qzInputStream::Eof() const {
    return m_lastError == qzSTREAM_AT_END;
}

long qzInputStream::SeekI(long offset, qzSeekMode mode) {
    const qzStreamError before = m_lastError;
    // The error is saved first because PrepareSeek() may clear it. PrepareSeek() also adjusts
    // `offset` in place, before the device sees it.
    return PrepareSeek(offset, mode) ? FinishSeek(OnSysSeek(offset, mode), before) : qzBAD_OFFSET;
}

long qzInputStream::TellI() const {
    return ToReaderPosition(OnSysTell());
}

char qzInputStream::GetC() {
    char c = 0;
    return Read(&c, 1).LastRead() == 1 ? c : 0;
}

qzInputStream& qzInputStream::Read(qzOutputStream& out) {
    char block[qz::kCopyBlockSize];
    while (const unsigned count = Read(block, sizeof block).LastRead()) {
        // A short write ends the copy; LastRead() then still holds the size of the last block,
        // whereas it is 0 when the source ran out.
        if (out.Write(block, count).LastWrite() != count)
            break;
    }
    return *this;
}

unsigned qzInputStream::Ungetch(const void* buffer, unsigned size) {
    if (m_lastError == qzSTREAM_READ_FAILED || m_lastError == qzSTREAM_WRITE_FAILED)
        return 0;
    char* const room = size > 0 ? AllocSpaceWBack(size) : nullptr;
    if (!room)
        return 0;
    // There is something to read again, so an end reached earlier no longer holds.
    m_lastError = qzSTREAM_OK;
    std::memcpy(room, buffer, size);
    return size;
}

bool qzInputStream::Ungetch(char c) {
    return Ungetch(&c, 1) == 1;
}

unsigned qzInputStream::GetWBack(void* buffer, unsigned size) {
    const unsigned count = std::min(size, GetWBackCount());
    if (count == 0)
        return 0;
    std::memcpy(buffer, m_wback + m_wbackCursor, count);
    m_wbackCursor += count;
    if (m_wbackCursor == m_wbackSize)
        FreeWBack();
    return count;
}

char* qzInputStream::AllocSpaceWBack(unsigned needed) {
    const unsigned waiting = GetWBackCount();
    // The sum is taken in 64 bits so that it cannot wrap. If the allocation fails, the old block
    // and its bytes are untouched.
    auto block = qz::TryAllocate<char>(qzInt64{needed} + waiting);
    if (!block)
        return nullptr;
    // New bytes go in front: with "cd" waiting, pushing back "ab" makes "abcd". The copy must
    // precede FreeWBack(), which resets the cursor and the block.
    std::copy_n(m_wback + m_wbackCursor, waiting, block.get() + needed);
    FreeWBack();
    m_wback = block.release();
    m_wbackSize = needed + waiting;
    return m_wback;
}

bool qzInputStream::PrepareSeek(long& offset, qzSeekMode mode) {
    // The device is ahead of the reader by the waiting bytes. With the device at 10 and 3 bytes
    // waiting, the reader is at 7; a step of +2 becomes -1 and leads to 9.
    const long waiting = mode == qzSEEK_FROM_CURRENT ? static_cast<long>(GetWBackCount()) : 0;
    if (__builtin_sub_overflow(offset, waiting, &offset))
        return false;
    if (m_lastError == qzSTREAM_AT_END)
        m_lastError = qzSTREAM_OK;
    return true;
}

// The device seeks past the pushed-back bytes, which stay until it has moved: a refused seek
// changes nothing. Nor does one that fails with a read error where the device stands.
long qzInputStream::FinishSeek(long result, qzStreamError before) {
    if (result == qzBAD_OFFSET) {
        // Puts back the end state that PrepareSeek() cleared, but keeps any new error from the
        // device.
        if (m_lastError == qzSTREAM_OK)
            m_lastError = before;
        return result;
    }
    if (qz::FailedWhereItStood(before, m_lastError))
        return TellI();
    FreeWBack();
    return result;
}

long qzInputStream::ToReaderPosition(long devicePosition) const {
    // More bytes may be pushed back than were read: a device at 1 with 3 waiting would give -2,
    // which is reported as qzBAD_OFFSET.
    return devicePosition == qzBAD_OFFSET
               ? qzBAD_OFFSET
               : qz::ToStreamOffset(qzInt64{devicePosition} - GetWBackCount());
}

void qzInputStream::FreeWBack() {
    std::free(m_wback);
    m_wback = nullptr;
    m_wbackSize = 0;
    m_wbackCursor = 0;
}

qzOutputStream& qzOutputStream::Write(const void* buffer, unsigned size) {
    m_lastCount = OnSysWrite(buffer, size);
    return *this;
}

long qzOutputStream::SeekO(long offset, qzSeekMode mode) {
    return OnSysSeek(offset, mode);
}

long qzOutputStream::TellO() const {
    return OnSysTell();
}

unsigned qzOutputStream::LastWrite() const {
    return m_lastCount;
}

void qzOutputStream::Sync() {}

void qzOutputStream::PutC(char c) {
    Write(&c, 1);
}

qzOutputStream& qzOutputStream::Write(qzInputStream& in) {
    in.Read(*this);
    return *this;
}

unsigned qzOutputStream::OnSysWrite(const void*, unsigned) {
    return 0;
}

unsigned qzCountingOutputStream::GetSize() const {
    return static_cast<unsigned>(m_size);
}

long qzCountingOutputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return MoveTo(qz::SeekTarget(offset, mode, m_position, m_size));
}

long qzCountingOutputStream::OnSysTell() const {
    return m_position;
}

unsigned qzCountingOutputStream::OnSysWrite(const void*, unsigned size) {
    // The write counts in full or not at all: a position beyond the range of `long` changes
    // neither position nor size.
    if (MoveTo(qzInt64{m_position} + size) != qzBAD_OFFSET)
        return size;
    m_lastError = qzSTREAM_WRITE_FAILED;
    return 0;
}

long qzCountingOutputStream::MoveTo(qzInt64 position) {
    const long target = qz::ToStreamOffset(position);
    if (target != qzBAD_OFFSET) {
        m_position = target;
        // The size only grows, and a seek past the end grows it as a write does: seeking an empty
        // stream to 100 makes its size 100.
        m_size = std::max(m_size, target);
    }
    return target;
}

unsigned qzFilterInputStream::GetSize() const {
    return m_parent ? m_parent->GetSize() : 0;
}

char qzFilterInputStream::Peek() {
    // Bytes pushed back to the filter itself come before whatever the parent would show.
    if (GetWBackCount() > 0)
        return PeekWBack();
    return m_parent ? m_parent->Peek() : 0;
}

unsigned qzFilterOutputStream::GetSize() const {
    return m_parent ? m_parent->GetSize() : 0;
}
