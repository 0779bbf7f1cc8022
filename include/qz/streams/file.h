/// \file
/// Disk files. Every failure is logged with the system's error. Positions and lengths are 32 bits
/// wide: one of 2 GiB or more is reported as a failure, never wrapped.
#pragma once

#include <qz/core/string.h>
#include <qz/streams/stream.h>

#include <cstdio>

/// The permissions of a new file unless the caller gives others.
constexpr int qzDEFAULT_FILE_PERMISSIONS = 0666;

/// An unbuffered binary file on a descriptor of the C run time.
class QZ_API qzFile {
public:
    enum OpenMode {
        OPEN_READ,
        OPEN_WRITE,      ///< Creates or truncates.
        OPEN_READ_WRITE, ///< The file must exist.
        OPEN_APPEND,     ///< Creates a missing file.
        OPEN_WRITE_EXCL  ///< Fails when the file exists.
    };

    enum : int { NO_DESCRIPTOR = -1 };

    qzFile() = default;
    explicit qzFile(const char* name, OpenMode mode = OPEN_READ);

    /// Takes over an open descriptor.
    explicit qzFile(int descriptor) : m_descriptor(descriptor) {}
    qzFile(const qzFile&) = delete;
    qzFile& operator=(const qzFile&) = delete;
    ~qzFile();

    /// False for a directory.
    static bool Exists(const char* name);
    static bool Access(const char* name, OpenMode mode);

    /// When Create() or Open() fails, the file that was open before stays open.
    bool Create(const char* name, bool overwrite = false,
                int permissions = qzDEFAULT_FILE_PERMISSIONS);
    bool Open(const char* name, OpenMode mode = OPEN_READ,
              int permissions = qzDEFAULT_FILE_PERMISSIONS);
    bool Close();

    /// The number of bytes read: 0 at the end, -1 on failure.
    long Read(void* buffer, long count);

    /// The number of bytes written. A failure also sets the flag that Error() reports.
    unsigned Write(const void* buffer, unsigned count);
    bool Write(const qzString& text);
    bool Flush();

    /// The new position, or qzBAD_OFFSET.
    long Seek(long offset, qzSeekMode mode = qzSEEK_FROM_START);
    long Tell() const;
    long Length() const;
    bool Eof() const;

    bool IsOpened() const { return m_descriptor != NO_DESCRIPTOR; }
    int GetDescriptor() const { return m_descriptor; }

    /// Whether a write through this object has ever failed.
    bool Error() const { return m_error; }

private:
    bool Adopt(int descriptor);

    int m_descriptor = NO_DESCRIPTOR;
    bool m_error = false;
};

/// A file written beside its target and moved over it by Commit(), so that the target is either
/// replaced whole or left alone. Destroying it uncommitted discards it.
class QZ_API qzTempFile {
public:
    qzTempFile() = default;
    explicit qzTempFile(const qzString& target);
    ~qzTempFile();

    /// Starts a new file for `target`, discarding one that was being written.
    bool Open(const qzString& target);
    bool IsOpened() const { return m_file.IsOpened(); }

    /// True when everything was written.
    bool Write(const void* buffer, unsigned count);
    bool Write(const qzString& text);

    /// The new position, or qzBAD_OFFSET.
    long Seek(long offset, qzSeekMode mode = qzSEEK_FROM_START) {
        return m_file.Seek(offset, mode);
    }
    long Tell() const { return m_file.Tell(); }

    /// Replaces the target. False, with the target untouched, if any write failed.
    bool Commit();
    void Discard();

private:
    qzString m_targetName;
    qzString m_tempName;
    qzFile m_file;
    bool m_writeFailed = false;
};

/// A buffered file on a stream of the C run time.
class QZ_API qzFFile {
public:
    qzFFile() = default;

    /// `mode` is that of `fopen`.
    explicit qzFFile(const char* name, const char* mode = "r");

    /// Takes over an open stream.
    explicit qzFFile(FILE* stream) : m_stream(stream) {}
    qzFFile(const qzFFile&) = delete;
    qzFFile& operator=(const qzFFile&) = delete;
    ~qzFFile();

    /// When this fails, the file that was open before stays open.
    bool Open(const char* name, const char* mode = "r");

    /// Writes what is buffered, so a save has succeeded only when this returns true.
    bool Close();

    /// Replaces `text` with the rest of the file, zero bytes included.
    bool ReadAll(qzString* text);
    unsigned Read(void* buffer, unsigned count);
    unsigned Write(const void* buffer, unsigned count);
    bool Write(const qzString& text);
    bool Flush();

    bool Seek(long offset, qzSeekMode mode = qzSEEK_FROM_START);
    long Tell() const;
    long Length() const;

    /// The end-of-file and error indicators of the stream; false when none is open.
    bool Eof() const;
    bool Error() const;

    bool IsOpened() const { return m_stream != nullptr; }
    FILE* GetStream() const { return m_stream; }
    const qzString& GetName() const { return m_name; }

private:
    enum class Direction { None, Reading, Writing };

    void TurnTo(Direction direction);
    void FlushBeforeSeek() const;

    FILE* m_stream = nullptr;
    qzString m_name;
    Direction m_direction = Direction::None;
    // A flush before a seek failed; Flush() and Close() report it. Length() seeks, though const.
    mutable bool m_writeLost = false;
};
