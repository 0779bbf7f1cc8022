#pragma once

#include <qz/streams/stream.h>

/// Reads a block of memory in place; the block must outlive the stream.
class QZ_API qzMemoryInputStream : public qzInputStream {
public:
    qzMemoryInputStream(const void* data, unsigned length);

    unsigned GetSize() const override;
    char Peek() override;

    /// True as soon as the last byte has been read.
    bool Eof() const override;

    const qzStreamBuffer* GetInputStreamBuffer() const { return &m_buffer; }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    qzStreamBuffer m_buffer{qzStreamBuffer::BUF_READ};
};

class QZ_API qzMemoryOutputStream : public qzOutputStream {
public:
    /// Without `data` the stream has a block of its own that grows. With it the stream writes into
    /// the caller's block, and a write beyond its end is cut short with qzSTREAM_WRITE_FAILED.
    explicit qzMemoryOutputStream(void* data = nullptr, unsigned length = 0);

    /// The furthest byte written, or the length of the caller's block.
    unsigned GetSize() const override;

    /// Copies at most `length` bytes from the start of the block and returns how many.
    unsigned CopyTo(void* buffer, unsigned length) const;

    /// The GetSize() bytes of the block, valid until the next write.
    const void* GetData() const { return m_buffer.GetBufferStart(); }

    const qzStreamBuffer* GetOutputStreamBuffer() const { return &m_buffer; }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    qzStreamBuffer m_buffer{qzStreamBuffer::BUF_WRITE};
};
