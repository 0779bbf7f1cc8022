/*
 * Lets a block of memory be read or written as a stream, with position and length held by a buffer
 * object. The public stream calls reach that buffer through the OnSys methods, while pushed-back
 * bytes stay outside it, so the input side's Peek() and Eof() consult those too.
 */
#include <qz/streams/memory_stream.h>

#include <algorithm>

qzMemoryInputStream::qzMemoryInputStream(const void* data, unsigned length) {
    // A buffer in read mode never writes to its block.
    m_buffer.SetBufferIO(const_cast<void*>(data), length);
}

unsigned qzMemoryInputStream::GetSize() const {
    return m_buffer.GetDataLength();
}

char qzMemoryInputStream::Peek() {
    if (GetWBackCount() > 0)
        return PeekWBack();
    // Zero is also what a zero byte in the data gives; Eof() tells the two apart.
    return m_buffer.GetBytesLeft() > 0 ? *static_cast<const char*>(m_buffer.GetBufferPos()) : 0;
}

bool qzMemoryInputStream::Eof() const {
    return m_buffer.GetBytesLeft() == 0 && GetWBackCount() == 0;
}

long qzMemoryInputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return m_buffer.Seek(offset, mode);
}

long qzMemoryInputStream::OnSysTell() const {
    return m_buffer.Tell();
}

unsigned qzMemoryInputStream::OnSysRead(void* buffer, unsigned size) {
    // With 3 bytes left, a request for 10 yields 3 and no error; the next yields 0 and sets the
    // end.
    const unsigned count = m_buffer.Read(buffer, std::min(size, m_buffer.GetBytesLeft()));
    m_lastError = count > 0 ? qzSTREAM_OK : qzSTREAM_AT_END;
    return count;
}

qzMemoryOutputStream::qzMemoryOutputStream(void* data, unsigned length) {
    if (data)
        m_buffer.SetBufferIO(data, length);
    m_buffer.SetFixed(data != nullptr);
}

unsigned qzMemoryOutputStream::GetSize() const {
    return m_buffer.GetDataLength();
}

unsigned qzMemoryOutputStream::CopyTo(void* buffer, unsigned length) const {
    // A null buffer copies nothing and returns 0.
    const unsigned count = buffer ? std::min(length, GetSize()) : 0;
    std::copy_n(static_cast<const char*>(GetData()), count, static_cast<char*>(buffer));
    return count;
}

long qzMemoryOutputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return m_buffer.Seek(offset, mode);
}

long qzMemoryOutputStream::OnSysTell() const {
    return m_buffer.Tell();
}

unsigned qzMemoryOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    const unsigned count = m_buffer.Write(buffer, size);
    if (count < size)
        m_lastError = qzSTREAM_WRITE_FAILED;
    return count;
}
