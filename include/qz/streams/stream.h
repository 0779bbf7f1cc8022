/// \file
/// The byte streams that every reader and writer of a format works on. Streams log nothing: they
/// report through their results and their last error.
#pragma once

#include <qz/core/defs.h>

class qzOutputStream;

/// What every seek and tell returns on failure.
constexpr long qzBAD_OFFSET = -1;

enum qzSeekMode : int { qzSEEK_FROM_START, qzSEEK_FROM_CURRENT, qzSEEK_FROM_END };

enum qzStreamError {
    qzSTREAM_OK,
    qzSTREAM_AT_END, ///< A read found no more data.
    qzSTREAM_WRITE_FAILED,
    qzSTREAM_READ_FAILED
};

class QZ_API qzStreamBase {
public:
    qzStreamBase() = default;
    qzStreamBase(const qzStreamBase&) = delete;
    qzStreamBase& operator=(const qzStreamBase&) = delete;
    virtual ~qzStreamBase();

    /// Only a hint: 0 or all ones when the stream does not know, and the compressed size for a
    /// zlib stream. A reader that wants everything reads to the end.
    virtual unsigned GetSize() const;

    qzStreamError GetStreamError() const { return m_lastError; }
    bool IsStreamOk() const { return m_lastError == qzSTREAM_OK; }

protected:
    /// Moves the device and returns its new position. The base cannot seek.
    virtual long OnSysSeek(long offset, qzSeekMode mode);
    virtual long OnSysTell() const;

    unsigned m_lastCount = 0;
    qzStreamError m_lastError = qzSTREAM_OK;

    friend class qzStreamBuffer;
};

class QZ_API qzInputStream : public qzStreamBase {
public:
    ~qzInputStream() override;

    /// The next byte, which stays to be read; 0 when there is none.
    virtual char Peek();

    /// Reads until `size` bytes have arrived or the device has no more; ask LastRead() how many.
    virtual qzInputStream& Read(void* buffer, unsigned size);
    virtual unsigned LastRead() const;
    virtual bool CanRead() const;

    /// True once a read has found the end; for memory and zip streams, as soon as it is reached.
    virtual bool Eof() const;

    /// Forgets pushed-back bytes and the end of the stream. A relative seek counts from TellI().
    virtual long SeekI(long offset, qzSeekMode mode = qzSEEK_FROM_START);

    /// The position of the next byte that a reader will get.
    virtual long TellI() const;

    /// The next byte; 0, with LastRead() 0, when there is none.
    char GetC();

    /// Copies the rest of this stream, stopping early when `out` takes less than it is given.
    qzInputStream& Read(qzOutputStream& out);

    /// Puts bytes in front of those still to be read. Returns `size`, or 0 after a stream error.
    unsigned Ungetch(const void* buffer, unsigned size);
    bool Ungetch(char c);

protected:
    /// Reads at most `size` bytes from the device. With a result of 0 the last error says why.
    virtual unsigned OnSysRead(void* buffer, unsigned size) = 0;

    /// Takes pushed-back bytes and returns how many there were.
    unsigned GetWBack(void* buffer, unsigned size);

    /// Makes room in front of the pushed-back bytes; null when memory is short.
    char* AllocSpaceWBack(unsigned needed);

    unsigned GetWBackCount() const { return m_wbackSize - m_wbackCursor; }

    /// The first pushed-back byte; one must be waiting.
    char PeekWBack() const { return m_wback[m_wbackCursor]; }

    /// Clears the end of the stream and takes the pushed-back bytes off a relative offset. False
    /// when the offset is then out of range.
    bool PrepareSeek(long& offset, qzSeekMode mode);
    /// After the device's seek: one that moved drops the pushed-back bytes; a refused one (-1)
    /// keeps them, and the error the stream had `before`. A device that gives its position with a
    /// new read error has not moved, and the result is where the reader still stands.
    long FinishSeek(long result, qzStreamError before);

    /// A position of the device, less the pushed-back bytes.
    long ToReaderPosition(long devicePosition) const;

private:
    void FreeWBack();

    char* m_wback = nullptr;
    unsigned m_wbackSize = 0;
    unsigned m_wbackCursor = 0;

    friend class qzStreamBuffer;
};

class QZ_API qzOutputStream : public qzStreamBase {
public:
    /// Ask LastWrite() how many bytes were taken.
    virtual qzOutputStream& Write(const void* buffer, unsigned size);
    virtual long SeekO(long offset, qzSeekMode mode = qzSEEK_FROM_START);
    virtual long TellO() const;
    virtual unsigned LastWrite() const;

    /// Pushes out what the stream holds back. A failure shows in the last error, so call this
    /// before deciding that a save has succeeded.
    virtual void Sync();

    void PutC(char c);

    /// Copies the rest of `in` into this stream.
    qzOutputStream& Write(qzInputStream& in);

protected:
    /// Returns the number of bytes that the device took. The base takes none.
    virtual unsigned OnSysWrite(const void* buffer, unsigned size);

    friend class qzStreamBuffer;
};

/// Stores nothing and measures how much would be written.
class QZ_API qzCountingOutputStream : public qzOutputStream {
public:
    /// The greatest position reached.
    unsigned GetSize() const override;

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    long MoveTo(qzInt64 position);

    long m_position = 0;
    long m_size = 0;
};

/// A stream that works on another one. The parent is borrowed and must outlive the filter.
class QZ_API qzFilterInputStream : public qzInputStream {
public:
    qzFilterInputStream() = default;
    explicit qzFilterInputStream(qzInputStream& parent) : m_parent(&parent) {}

    unsigned GetSize() const override;
    char Peek() override;

    qzInputStream* GetParentStream() const { return m_parent; }

protected:
    qzInputStream* m_parent = nullptr;
};

/// A stream that works on another one. The parent is borrowed and must outlive the filter.
class QZ_API qzFilterOutputStream : public qzOutputStream {
public:
    qzFilterOutputStream() = default;
    explicit qzFilterOutputStream(qzOutputStream& parent) : m_parent(&parent) {}

    unsigned GetSize() const override;

    qzOutputStream* GetParentStream() const { return m_parent; }

protected:
    qzOutputStream* m_parent = nullptr;
};

/// A block of memory between a stream and its device or, without a stream, the whole data.
class QZ_API qzStreamBuffer {
public:
    enum BufMode { BUF_READ, BUF_WRITE, BUF_READ_WRITE };

    /// A buffer that is refilled from, or emptied into, the device of `stream`. That must be an
    /// input stream for BUF_READ and an output stream for BUF_WRITE.
    qzStreamBuffer(qzStreamBase& stream, BufMode mode);
    explicit qzStreamBuffer(BufMode mode);

    /// The copy looks at the same block, which stays with the original.
    qzStreamBuffer(const qzStreamBuffer& other);
    qzStreamBuffer& operator=(const qzStreamBuffer&) = delete;
    virtual ~qzStreamBuffer();

    virtual unsigned Read(void* buffer, unsigned size);
    virtual unsigned Write(const void* buffer, unsigned size);

    /// Peek(), GetChar() and PutChar() need a stream. With nothing left to read, the first two
    /// return 0 and set qzSTREAM_READ_FAILED.
    virtual char Peek();
    virtual char GetChar();
    virtual void PutChar(char c);

    virtual long Tell() const;
    virtual long Seek(long offset, qzSeekMode mode = qzSEEK_FROM_START);

    /// Copy from one buffer to another and return the number of bytes that arrived.
    unsigned Read(qzStreamBuffer* destination);
    unsigned Write(qzStreamBuffer* source);

    /// Uses the caller's block. One that is handed over must come from `malloc`.
    void SetBufferIO(void* start, unsigned length, bool takeOwnership = false);
    void SetBufferIO(void* start, void* end, bool takeOwnership = false);

    /// Allocates a block; a size of 0 turns buffering off.
    void SetBufferIO(unsigned size);

    /// Empties the buffer and clears the last error and last count of the stream.
    void ResetBuffer();

    bool FillBuffer();

    /// False when there was nothing to write, or when the device did not take all of it. What it
    /// did not take stays in the buffer.
    bool FlushBuffer();

    /// The bytes between the position and the end, after refilling an empty read buffer.
    unsigned GetDataLeft();

    qzInputStream* GetInputStream() const;
    qzOutputStream* GetOutputStream() const;

    void* GetBufferStart() const { return m_start; }
    void* GetBufferEnd() const { return m_end; }
    void* GetBufferPos() const { return m_position; }
    unsigned GetBufferSize() const { return m_size; }
    unsigned GetDataLength() const { return static_cast<unsigned>(m_end - m_start); }
    unsigned GetOffset() const { return static_cast<unsigned>(m_position - m_start); }
    unsigned GetBytesLeft() const { return static_cast<unsigned>(m_end - m_position); }

    /// A buffer that is not fixed grows to take every write.
    void SetFixed(bool fixed) { m_fixed = fixed; }
    bool IsFixed() const { return m_fixed; }

    /// A buffer that is not flushable never turns to the device.
    void SetFlushable(bool flushable) { m_flushable = flushable; }
    bool IsFlushable() const { return m_flushable; }

protected:
    void Init();
    void InitBuffer();
    void FreeBuffer();

    /// Both return the number of bytes copied.
    unsigned GetFromBuffer(void* buffer, unsigned size);
    unsigned PutToBuffer(const void* buffer, unsigned size);

    /// Sets the last error of the stream unless it already has one.
    void SetError(qzStreamError error);

private:
    bool IsRefilled() const { return m_flushable && m_mode == BUF_READ; }
    bool GrowTo(qzInt64 length);
    bool Reallocate(qzInt64 capacity);
    void ClearError();
    unsigned SetLastCount(unsigned count);
    long SeekInBlock(long offset, qzSeekMode mode);
    long SeekDevice(qzInt64 offset, qzSeekMode mode);
    /// Returns bytes that were read from this buffer but not taken where they were copied to.
    void GiveBack(const char* bytes, unsigned count);

    char* m_start = nullptr;
    char* m_end = nullptr;
    char* m_position = nullptr;
    unsigned m_size = 0;
    unsigned m_capacity = 0; // a growing block keeps spare room beyond its size
    qzStreamBase* m_stream = nullptr;
    BufMode m_mode;
    bool m_ownsMemory = true;
    bool m_fixed = true;
    bool m_flushable = false;
};

/// Reads its parent in blocks. When destroyed it seeks the parent back to where the reader stopped.
class QZ_API qzBufferedInputStream : public qzFilterInputStream {
public:
    /// Takes over `buffer`; without one, makes its own of 1024 bytes.
    explicit qzBufferedInputStream(qzInputStream& parent, qzStreamBuffer* buffer = nullptr);
    ~qzBufferedInputStream() override;

    char Peek() override;
    using qzInputStream::Read;
    qzInputStream& Read(void* buffer, unsigned size) override;
    long SeekI(long offset, qzSeekMode mode = qzSEEK_FROM_START) override;
    long TellI() const override;
    /// Whether bytes are buffered, or the parent can give more.
    bool CanRead() const override;

    /// Takes over `buffer` in place of the present one; what the old one held unread is still read
    /// first. Null changes nothing.
    void SetInputStreamBuffer(qzStreamBuffer* buffer);
    qzStreamBuffer* GetInputStreamBuffer() const { return m_buffer; }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    qzStreamBuffer* m_buffer;
};

/// Writes to its parent in blocks. The destructor writes the last one, but only Sync() can tell
/// whether that worked.
class QZ_API qzBufferedOutputStream : public qzFilterOutputStream {
public:
    /// Takes over `buffer`; without one, makes its own of 1024 bytes.
    explicit qzBufferedOutputStream(qzOutputStream& parent, qzStreamBuffer* buffer = nullptr);
    ~qzBufferedOutputStream() override;

    unsigned GetSize() const override;
    using qzOutputStream::Write;
    qzOutputStream& Write(const void* buffer, unsigned size) override;
    long SeekO(long offset, qzSeekMode mode = qzSEEK_FROM_START) override;
    long TellO() const override;
    void Sync() override;

    /// Takes over `buffer` in place of the present one. Null changes nothing.
    void SetOutputStreamBuffer(qzStreamBuffer* buffer);
    qzStreamBuffer* GetOutputStreamBuffer() const { return m_buffer; }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    bool Flush();

    qzStreamBuffer* m_buffer;
};
