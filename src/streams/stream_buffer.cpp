#include <qz/streams/stream.h>

#include "core/checked_size.h"
#include "streams/offsets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

qzStreamBuffer::qzStreamBuffer(qzStreamBase& stream, BufMode mode)
    : m_stream(&stream), m_mode(mode), m_flushable(true) {}

qzStreamBuffer::qzStreamBuffer(BufMode mode) : m_mode(mode) {}

qzStreamBuffer::qzStreamBuffer(const qzStreamBuffer& other)
    : m_start(other.m_start), m_end(other.m_end), m_position(other.m_position),
      m_size(other.m_size), m_capacity(other.m_size), m_stream(other.m_stream),
      m_mode(other.m_mode), m_ownsMemory(false), m_fixed(other.m_fixed),
      m_flushable(other.m_flushable) {}

qzStreamBuffer::~qzStreamBuffer() {
    FreeBuffer();
}

void qzStreamBuffer::Init() {
    InitBuffer();
    m_fixed = true;
}

void qzStreamBuffer::InitBuffer() {
    m_start = m_end = m_position = nullptr;
    m_size = m_capacity = 0;
    m_ownsMemory = true;
}

void qzStreamBuffer::FreeBuffer() {
    if (m_ownsMemory)
        std::free(m_start);
    InitBuffer();
}

void qzStreamBuffer::SetBufferIO(void* start, unsigned length, bool takeOwnership) {
    FreeBuffer();
    m_size = m_capacity = start ? length : 0;
    m_start = static_cast<char*>(start);
    m_end = m_start + m_size;
    m_ownsMemory = takeOwnership;
    ResetBuffer();
}

void qzStreamBuffer::SetBufferIO(void* start, void* end, bool takeOwnership) {
    const auto length = static_cast<char*>(end) - static_cast<char*>(start);
    SetBufferIO(start, static_cast<unsigned>(length), takeOwnership);
}

void qzStreamBuffer::SetBufferIO(unsigned size) {
    if (size == 0)
        FreeBuffer();
    else
        SetBufferIO(qz::TryAllocate(size).release(), size, true);
}

void qzStreamBuffer::ResetBuffer() {
    ClearError();
    SetLastCount(0);
    // An emptied read buffer holds no data at all, or a seek back could land in stale bytes.
    if (IsRefilled())
        m_end = m_start;
    m_position = m_start;
}

qzInputStream* qzStreamBuffer::GetInputStream() const {
    return m_mode == BUF_WRITE ? nullptr : dynamic_cast<qzInputStream*>(m_stream);
}

qzOutputStream* qzStreamBuffer::GetOutputStream() const {
    return m_mode == BUF_READ ? nullptr : dynamic_cast<qzOutputStream*>(m_stream);
}

void qzStreamBuffer::SetError(qzStreamError error) {
    if (m_stream && m_stream->IsStreamOk())
        m_stream->m_lastError = error;
}

void qzStreamBuffer::ClearError() {
    if (m_stream)
        m_stream->m_lastError = qzSTREAM_OK;
}

unsigned qzStreamBuffer::SetLastCount(unsigned count) {
    if (m_stream)
        m_stream->m_lastCount = count;
    return count;
}

bool qzStreamBuffer::FillBuffer() {
    qzInputStream* const stream = GetInputStream();
    const unsigned count = stream ? stream->OnSysRead(m_start, m_size) : 0;
    if (count == 0)
        return false;
    m_position = m_start;
    m_end = m_start + count;
    return true;
}

bool qzStreamBuffer::FlushBuffer() {
    const unsigned waiting = GetOffset();
    qzOutputStream* const stream = m_flushable && waiting > 0 ? GetOutputStream() : nullptr;
    if (!stream)
        return false;
    const unsigned written = std::min(waiting, stream->OnSysWrite(m_start, waiting));
    std::memmove(m_start, m_start + written, waiting - written);
    m_position -= written;
    return written == waiting;
}

unsigned qzStreamBuffer::GetDataLeft() {
    if (m_position == m_end && m_flushable)
        FillBuffer();
    return GetBytesLeft();
}

unsigned qzStreamBuffer::GetFromBuffer(void* buffer, unsigned size) {
    const unsigned count = std::min(size, GetBytesLeft());
    std::copy_n(m_position, count, static_cast<char*>(buffer));
    m_position += count;
    return count;
}

unsigned qzStreamBuffer::PutToBuffer(const void* buffer, unsigned size) {
    if (size > GetBytesLeft() && !m_fixed && !GrowTo(qzInt64{GetOffset()} + size))
        return 0;
    const unsigned count = std::min(size, GetBytesLeft());
    m_position = std::copy_n(static_cast<const char*>(buffer), count, m_position);
    return count;
}

bool qzStreamBuffer::GrowTo(qzInt64 length) {
    // Doubling keeps many small writes linear; the exact length may still fit when that does not.
    if (length > m_capacity && !Reallocate(std::max(length, qzInt64{m_capacity} * 2)) &&
        !Reallocate(length))
        return false;
    m_size = static_cast<unsigned>(length);
    m_end = m_start + m_size;
    return true;
}

bool qzStreamBuffer::Reallocate(qzInt64 capacity) {
    const auto size = qz::CheckedSum({capacity});
    const unsigned offset = GetOffset();
    const unsigned length = GetDataLength();
    void* const block = size ? std::realloc(m_ownsMemory ? m_start : nullptr, *size) : nullptr;
    if (!block)
        return false;
    if (!m_ownsMemory)
        std::copy_n(m_start, length, static_cast<char*>(block));

    m_start = static_cast<char*>(block);
    m_end = m_start + length;
    m_position = m_start + offset;
    m_capacity = static_cast<unsigned>(*size);
    m_ownsMemory = true;
    return true;
}

unsigned qzStreamBuffer::Read(void* buffer, unsigned size) {
    ClearError();
    if (m_size == 0) {
        qzInputStream* const stream = GetInputStream();
        return stream ? SetLastCount(stream->OnSysRead(buffer, size)) : 0;
    }

    // Once there is something to deliver, a device that has no more just now is not waited for.
    const qzInputStream* const device = GetInputStream();
    char* const bytes = static_cast<char*>(buffer);
    unsigned count = GetFromBuffer(bytes, size);
    while (count < size && (count == 0 || !device || device->CanRead()) && FillBuffer())
        count += GetFromBuffer(bytes + count, size - count);
    if (count < size)
        SetError(qzSTREAM_AT_END);
    return SetLastCount(count);
}

unsigned qzStreamBuffer::Write(const void* buffer, unsigned size) {
    ClearError();
    if (m_size == 0 && m_fixed) {
        qzOutputStream* const stream = GetOutputStream();
        return stream ? SetLastCount(stream->OnSysWrite(buffer, size)) : 0;
    }

    const char* const bytes = static_cast<const char*>(buffer);
    unsigned count = PutToBuffer(bytes, size);
    while (count < size && m_fixed && FlushBuffer())
        count += PutToBuffer(bytes + count, size - count);
    if (count < size)
        SetError(qzSTREAM_WRITE_FAILED);
    return SetLastCount(count);
}

char qzStreamBuffer::Peek() {
    if (!m_stream || m_size == 0)
        return 0;
    if (GetDataLeft() > 0)
        return *m_position;
    SetError(qzSTREAM_READ_FAILED);
    return 0;
}

char qzStreamBuffer::GetChar() {
    qzInputStream* const stream = GetInputStream();
    if (!stream)
        return 0;

    char c = 0;
    if (m_size == 0)
        return stream->OnSysRead(&c, 1) == 1 ? c : 0;
    if (GetDataLeft() > 0)
        SetLastCount(GetFromBuffer(&c, 1));
    else
        SetError(qzSTREAM_READ_FAILED);
    return c;
}

void qzStreamBuffer::PutChar(char c) {
    qzOutputStream* const stream = GetOutputStream();
    if (!stream)
        return;

    if (m_size == 0)
        stream->OnSysWrite(&c, 1);
    else if (GetBytesLeft() > 0 || FlushBuffer())
        SetLastCount(PutToBuffer(&c, 1));
    else
        SetError(qzSTREAM_WRITE_FAILED);
}

long qzStreamBuffer::Tell() const {
    const qzInt64 device = m_stream ? m_stream->OnSysTell() : 0;
    if (device == qzBAD_OFFSET)
        return qzBAD_OFFSET;
    // A device that is read stands at the end of the buffered data, any other at its start.
    return qz::ToStreamOffset(IsRefilled() ? device - GetBytesLeft() : device + GetOffset());
}

long qzStreamBuffer::Seek(long offset, qzSeekMode mode) {
    if (!m_flushable || !m_stream)
        return SeekInBlock(offset, mode);
    if (mode < qzSEEK_FROM_START || mode > qzSEEK_FROM_END)
        return qzBAD_OFFSET;
    // The reset after the device's seek would drop bytes still to be written, so they go out first.
    if (!IsRefilled() && GetOffset() > 0 && !FlushBuffer())
        return qzBAD_OFFSET;
    if (mode == qzSEEK_FROM_START || mode == qzSEEK_FROM_END)
        return SeekDevice(offset, mode);
    if (!IsRefilled())
        return SeekDevice(qzInt64{offset} + GetOffset(), mode);
    if (SeekInBlock(offset, mode) != qzBAD_OFFSET)
        return Tell();
    return SeekDevice(qzInt64{offset} - GetBytesLeft(), mode);
}

long qzStreamBuffer::SeekInBlock(long offset, qzSeekMode mode) {
    const long target = qz::SeekTarget(offset, mode, GetOffset(), GetDataLength());
    if (target == qzBAD_OFFSET || static_cast<unsigned>(target) > GetDataLength())
        return qzBAD_OFFSET;
    m_position = m_start + target;
    return target;
}

long qzStreamBuffer::SeekDevice(qzInt64 offset, qzSeekMode mode) {
    if (offset < LONG_MIN || offset > LONG_MAX)
        return qzBAD_OFFSET;
    const qzStreamError before = m_stream->GetStreamError();
    const long position = m_stream->OnSysSeek(static_cast<long>(offset), mode);
    // A device that did not move still matches the buffered bytes, and could not supply them again.
    // Resetting would also clear the error by which one that failed where it stands says so.
    if (position == qzBAD_OFFSET || qz::FailedWhereItStood(before, m_stream->GetStreamError()))
        return qzBAD_OFFSET;
    ResetBuffer();
    return position;
}

unsigned qzStreamBuffer::Read(qzStreamBuffer* destination) {
    if (!destination || m_mode == BUF_WRITE)
        return 0;

    char block[qz::kCopyBlockSize];
    unsigned total = 0;
    while (const unsigned count = Read(block, sizeof block)) {
        const unsigned taken = destination->Write(block, count);
        total += taken;
        if (taken < count) {
            GiveBack(block + taken, count - taken);
            break;
        }
    }
    return total;
}

unsigned qzStreamBuffer::Write(qzStreamBuffer* source) {
    if (!source || m_mode == BUF_READ || source->m_mode == BUF_WRITE)
        return 0;

    char block[qz::kCopyBlockSize];
    unsigned total = 0;
    while (const unsigned count = source->Read(block, sizeof block)) {
        const unsigned taken = Write(block, count);
        total += taken;
        if (taken < count)
            source->GiveBack(block + taken, count - taken);
        if (taken < sizeof block)
            break;
    }
    return total;
}

// The last bytes read are still in the block unless a refill has replaced them; those that are not
// go in front of what the stream has left.
void qzStreamBuffer::GiveBack(const char* bytes, unsigned count) {
    if (count <= GetOffset())
        m_position -= count;
    else if (qzInputStream* const stream = GetInputStream())
        stream->Ungetch(bytes, count);
}
