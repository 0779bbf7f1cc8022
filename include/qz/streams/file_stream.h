/// \file
/// Streams over disk files: unbuffered over qzFile, buffered by the C run time over qzFFile.
#pragma once

#include <qz/streams/file.h>

class QZ_API qzFileInputStream : public qzInputStream {
public:
    qzFileInputStream() = default;

    /// The last error is qzSTREAM_READ_FAILED when the file cannot be opened.
    explicit qzFileInputStream(const qzString& name);

    /// Borrows the file.
    explicit qzFileInputStream(qzFile& file) : m_file(&file) {}

    /// Takes over the descriptor and closes it at the end.
    explicit qzFileInputStream(int descriptor);
    ~qzFileInputStream() override;

    unsigned GetSize() const override;

    /// Also true when the file did not open, so that a loop waiting for the end does end.
    bool Eof() const override;

    bool IsOpened() const { return m_file && m_file->IsOpened(); }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysRead(void* buffer, unsigned size) override;

    qzFile* m_file = nullptr;
    bool m_ownsFile = false;
};

class QZ_API qzFileOutputStream : public qzOutputStream {
public:
    qzFileOutputStream() = default;

    /// Creates or truncates the file. The last error is qzSTREAM_WRITE_FAILED when that fails.
    explicit qzFileOutputStream(const qzString& name);

    /// Borrows the file.
    explicit qzFileOutputStream(qzFile& file) : m_file(&file) {}

    /// Takes over the descriptor and closes it at the end.
    explicit qzFileOutputStream(int descriptor);
    ~qzFileOutputStream() override;

    unsigned GetSize() const override;
    void Sync() override;

    bool IsOpened() const { return m_file && m_file->IsOpened(); }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

    qzFile* m_file = nullptr;
    bool m_ownsFile = false;
};

/// Reads and writes one existing file at one shared position. A file that may not be written is
/// opened for reading only.
class QZ_API qzFileStream : public qzFileInputStream, public qzFileOutputStream {
public:
    explicit qzFileStream(const qzString& name);

    using qzFileInputStream::GetSize;
    using qzFileInputStream::IsOpened;

    /// The error of the output side if it has one, else that of the input side.
    qzStreamError GetStreamError() const;
    bool IsStreamOk() const { return GetStreamError() == qzSTREAM_OK; }

    /// The position is that of the reader: seeking and writing forget pushed-back bytes.
    long SeekO(long offset, qzSeekMode mode = qzSEEK_FROM_START) override;
    long TellO() const override { return TellI(); }

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override;
};

class QZ_API qzFFileInputStream : public qzInputStream {
public:
    qzFFileInputStream() = default;

    /// The last error is qzSTREAM_READ_FAILED when the file cannot be opened.
    explicit qzFFileInputStream(const qzString& name);

    /// Borrows the file.
    explicit qzFFileInputStream(qzFFile& file) : m_file(&file) {}

    /// Takes over the stream and closes it at the end.
    explicit qzFFileInputStream(FILE* stream);
    ~qzFFileInputStream() override;

    unsigned GetSize() const override;

    /// Also true when the file did not open, so that a loop waiting for the end does end.
    bool Eof() const override;

    bool IsOpened() const { return m_file && m_file->IsOpened(); }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysRead(void* buffer, unsigned size) override;

    qzFFile* m_file = nullptr;
    bool m_ownsFile = false;
};

class QZ_API qzFFileOutputStream : public qzOutputStream {
public:
    qzFFileOutputStream() = default;

    /// Creates or truncates the file. The last error is qzSTREAM_WRITE_FAILED when that fails.
    explicit qzFFileOutputStream(const qzString& name);

    /// Borrows the file.
    explicit qzFFileOutputStream(qzFFile& file) : m_file(&file) {}

    /// Takes over the stream and closes it at the end.
    explicit qzFFileOutputStream(FILE* stream);
    ~qzFFileOutputStream() override;

    unsigned GetSize() const override;
    void Sync() override;

    bool IsOpened() const { return m_file && m_file->IsOpened(); }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

    qzFFile* m_file = nullptr;
    bool m_ownsFile = false;
};

/// Reads and writes one existing file at one shared position. A file that may not be written is
/// opened for reading only.
class QZ_API qzFFileStream : public qzFFileInputStream, public qzFFileOutputStream {
public:
    explicit qzFFileStream(const qzString& name);

    using qzFFileInputStream::GetSize;
    using qzFFileInputStream::IsOpened;

    /// The error of the output side if it has one, else that of the input side.
    qzStreamError GetStreamError() const;
    bool IsStreamOk() const { return GetStreamError() == qzSTREAM_OK; }

    /// The position is that of the reader: seeking and writing forget pushed-back bytes.
    long SeekO(long offset, qzSeekMode mode = qzSEEK_FROM_START) override;
    long TellO() const override { return TellI(); }

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override;
};
