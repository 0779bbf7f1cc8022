#include <qz/streams/stream.h>

#include "streams/offsets.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr unsigned kDefaultBufferSize = 1024;

qzStreamBuffer* NewBuffer(qzStreamBase& stream, qzStreamBuffer::BufMode mode) {
    auto* const buffer = new qzStreamBuffer(stream, mode);
    buffer->SetBufferIO(kDefaultBufferSize);
    return buffer;
}

void ReplaceBuffer(qzStreamBuffer*& current, qzStreamBuffer* replacement) {
    if (replacement && replacement != current) {
        delete current;
        current = replacement;
    }
}

} // namespace

qzBufferedInputStream::qzBufferedInputStream(qzInputStream& parent, qzStreamBuffer* buffer)
    : qzFilterInputStream(parent),
      m_buffer(buffer ? buffer : NewBuffer(*this, qzStreamBuffer::BUF_READ)) {}

// Pushed-back bytes count as unread too: the parent is left at TellI().
qzBufferedInputStream::~qzBufferedInputStream() {
    const qzInt64 unread = qzInt64{m_buffer->GetBytesLeft()} + GetWBackCount();
    if (unread > 0 && unread <= LONG_MAX)
        m_parent->SeekI(-static_cast<long>(unread), qzSEEK_FROM_CURRENT);
    delete m_buffer;
}

char qzBufferedInputStream::Peek() {
    if (GetWBackCount() > 0)
        return PeekWBack();
    return m_buffer->GetBufferSize() > 0 ? m_buffer->Peek() : m_parent->Peek();
}

qzInputStream& qzBufferedInputStream::Read(void* buffer, unsigned size) {
    m_lastError = qzSTREAM_OK;
    unsigned count = GetWBack(buffer, size);
    if (count < size)
        count += m_buffer->Read(static_cast<char*>(buffer) + count, size - count);
    // A buffer without a block only passes the read on, and says nothing of the end.
    if (count < size && IsStreamOk() && m_parent->Eof())
        m_lastError = qzSTREAM_AT_END;
    m_lastCount = count;
    return *this;
}

bool qzBufferedInputStream::CanRead() const {
    return qzInputStream::CanRead() &&
           (GetWBackCount() > 0 || m_buffer->GetBytesLeft() > 0 || m_parent->CanRead());
}

long qzBufferedInputStream::SeekI(long offset, qzSeekMode mode) {
    const qzStreamError before = m_lastError;
    return PrepareSeek(offset, mode) ? FinishSeek(m_buffer->Seek(offset, mode), before)
                                     : qzBAD_OFFSET;
}

long qzBufferedInputStream::TellI() const {
    return ToReaderPosition(m_buffer->Tell());
}

// The parent has moved past the bytes still unread in the old buffer, so they wait for the reader
// in front of what the new one will bring.
void qzBufferedInputStream::SetInputStreamBuffer(qzStreamBuffer* buffer) {
    if (!buffer || buffer == m_buffer)
        return;
    const unsigned waiting = GetWBackCount();
    if (const unsigned unread = m_buffer->GetBytesLeft()) {
        // Bytes the reader pushed back stay in front of them.
        if (char* const room = AllocSpaceWBack(unread)) {
            std::memcpy(room, m_buffer->GetBufferPos(), unread);
            std::rotate(room, room + unread, room + unread + waiting);
        }
    }
    ReplaceBuffer(m_buffer, buffer);
}

// A parent that fails where it stands is refused here, so that the buffered bytes stay.
long qzBufferedInputStream::OnSysSeek(long offset, qzSeekMode mode) {
    const qzStreamError before = m_parent->GetStreamError();
    const long position = m_parent->SeekI(offset, mode);
    if (position == qzBAD_OFFSET || !qz::FailedWhereItStood(before, m_parent->GetStreamError()))
        return position;
    m_lastError = qzSTREAM_READ_FAILED;
    return qzBAD_OFFSET;
}

long qzBufferedInputStream::OnSysTell() const {
    return m_parent->TellI();
}

unsigned qzBufferedInputStream::OnSysRead(void* buffer, unsigned size) {
    const unsigned count = m_parent->Read(buffer, size).LastRead();
    if (count == 0 && m_parent->GetStreamError() == qzSTREAM_READ_FAILED)
        m_lastError = qzSTREAM_READ_FAILED;
    return count;
}

qzBufferedOutputStream::qzBufferedOutputStream(qzOutputStream& parent, qzStreamBuffer* buffer)
    : qzFilterOutputStream(parent),
      m_buffer(buffer ? buffer : NewBuffer(*this, qzStreamBuffer::BUF_WRITE)) {}

qzBufferedOutputStream::~qzBufferedOutputStream() {
    qzBufferedOutputStream::Sync();
    delete m_buffer;
}

// Waiting bytes that will overwrite the parent's data do not make it longer. A parent that cannot
// tell its position is taken to be written at its end.
unsigned qzBufferedOutputStream::GetSize() const {
    const unsigned size = m_parent->GetSize();
    const long start = m_parent->TellO();
    if (start == qzBAD_OFFSET)
        return size + m_buffer->GetOffset();
    return static_cast<unsigned>(std::max(qzInt64{size}, qzInt64{start} + m_buffer->GetOffset()));
}

qzOutputStream& qzBufferedOutputStream::Write(const void* buffer, unsigned size) {
    m_lastCount = m_buffer->Write(buffer, size);
    return *this;
}

long qzBufferedOutputStream::SeekO(long offset, qzSeekMode mode) {
    // Seeking empties the buffer and clears the error, which would hide bytes that never got out.
    return Flush() ? m_buffer->Seek(offset, mode) : qzBAD_OFFSET;
}

long qzBufferedOutputStream::TellO() const {
    return m_buffer->Tell();
}

void qzBufferedOutputStream::Sync() {
    Flush();
}

bool qzBufferedOutputStream::Flush() {
    const bool waiting = m_buffer->IsFlushable() && m_buffer->GetOffset() > 0;
    const bool emptied = !waiting || m_buffer->FlushBuffer();
    m_parent->Sync();
    if (emptied && m_parent->GetStreamError() != qzSTREAM_WRITE_FAILED)
        return true;
    m_lastError = qzSTREAM_WRITE_FAILED;
    return false;
}

void qzBufferedOutputStream::SetOutputStreamBuffer(qzStreamBuffer* buffer) {
    if (buffer)
        m_buffer->FlushBuffer();
    ReplaceBuffer(m_buffer, buffer);
}

long qzBufferedOutputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return m_parent->SeekO(offset, mode);
}

long qzBufferedOutputStream::OnSysTell() const {
    return m_parent->TellO();
}

unsigned qzBufferedOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    const unsigned count = m_parent->Write(buffer, size).LastWrite();
    if (count < size)
        m_lastError = qzSTREAM_WRITE_FAILED;
    return count;
}
