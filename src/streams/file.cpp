/*
 * Wraps files in three ways: qzFile works on a C run time descriptor, qzFFile on a buffered C
 * stream, and qzTempFile writes through a qzFile to a temporary file that Commit moves over the
 * target. Positions are 64-bit in the run time but long in the interface, and long has 32 bits on
 * Windows, so a position above 2147483647 is reported as an error. Failures are mostly logged
 * where they occur and also returned.
 */
#include <qz/streams/file.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file_name.h>
#include <qz/win32.h>

#include "streams/offsets.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <io.h>

namespace {

// Appending to a missing file falls through to creating it. OPEN_READ_WRITE has no O_CREAT, so it
// fails on a missing file, and OPEN_WRITE_EXCL fails on one that exists.
int OpenFlags(const char* name, qzFile::OpenMode mode) {
    switch (mode) {
    case qzFile::OPEN_APPEND:
        if (qzFile::Exists(name))
            return O_WRONLY | O_APPEND;
        [[fallthrough]];
    case qzFile::OPEN_WRITE: return O_WRONLY | O_CREAT | O_TRUNC;
    case qzFile::OPEN_READ_WRITE: return O_RDWR;
    case qzFile::OPEN_WRITE_EXCL: return O_WRONLY | O_CREAT | O_EXCL;
    default: return O_RDONLY;
    }
}

int SeekOrigin(qzSeekMode mode) {
    switch (mode) {
    case qzSEEK_FROM_CURRENT: return SEEK_CUR;
    case qzSEEK_FROM_END: return SEEK_END;
    default: return SEEK_SET;
    }
}

/// A position from the run time as an offset; one that is too large leaves a system error to log.
long CheckedPosition(qzInt64 position) {
    if (position > LONG_MAX)
        ::SetLastError(ERROR_FILE_TOO_LARGE);
    return qz::ToStreamOffset(position);
}

/// The new position. A seek that would end out of range leaves the descriptor where it was.
long SeekDescriptor(int descriptor, long offset, qzSeekMode mode) {
    // The old place is needed only for going back. An offset from the start is itself a long and
    // cannot end above LONG_MAX, so no lookup is made for it.
    const qzInt64 before = mode == qzSEEK_FROM_START ? 0 : _telli64(descriptor);
    const qzInt64 after = _lseeki64(descriptor, offset, SeekOrigin(mode));
    // From 2000000000, a step of 500000000 would end at 2500000000, so the descriptor is put back
    // to 2000000000 and the caller gets an error.
    if (after > LONG_MAX)
        _lseeki64(descriptor, before, SEEK_SET);
    const long position = CheckedPosition(after);
    if (position == qzBAD_OFFSET)
        qzLogSysError(qzTranslate("can't seek on file descriptor %d"), descriptor);
    return position;
}

bool SeekStream(FILE* stream, const qzString& name, long offset, qzSeekMode mode) {
    const qzInt64 before = _ftelli64(stream);
    if (_fseeki64(stream, offset, SeekOrigin(mode)) == 0) {
        if (_ftelli64(stream) <= LONG_MAX)
            return true;
        // The error is set after this seek, which could otherwise replace it before it is logged.
        _fseeki64(stream, before, SEEK_SET);
        ::SetLastError(ERROR_FILE_TOO_LARGE);
    }
    qzLogSysError(qzTranslate("Seek error on file '%s'"), name.c_str());
    return false;
}

} // namespace

qzFile::qzFile(const char* name, OpenMode mode) {
    Open(name, mode);
}

qzFile::~qzFile() {
    Close();
}

bool qzFile::Exists(const char* name) {
    return qzFileExists(name);
}

bool qzFile::Access(const char* name, OpenMode mode) {
    const int wanted = mode == OPEN_WRITE ? W_OK : mode == OPEN_READ_WRITE ? R_OK | W_OK : R_OK;
    return _access(name, wanted) == 0;
}

bool qzFile::Create(const char* name, bool overwrite, int permissions) {
    // Without overwrite, O_EXCL makes the call fail if the file exists. O_BINARY keeps the run
    // time from translating line ends.
    const int flags = O_BINARY | O_WRONLY | O_CREAT | (overwrite ? O_TRUNC : O_EXCL);
    if (Adopt(_open(name, flags, permissions)))
        return true;
    qzLogSysError(qzTranslate("can't create file '%s'"), name);
    return false;
}

bool qzFile::Open(const char* name, OpenMode mode, int permissions) {
    if (Adopt(_open(name, O_BINARY | OpenFlags(name, mode), permissions)))
        return true;
    qzLogSysError(qzTranslate("can't open file '%s'"), name);
    return false;
}

// The old file is closed only once the new descriptor is valid, so a failed Open or Create leaves
// the current file open.
bool qzFile::Adopt(int descriptor) {
    if (descriptor == NO_DESCRIPTOR)
        return false;
    Close();
    m_descriptor = descriptor;
    return true;
}

bool qzFile::Close() {
    // The member is cleared before closing, so a descriptor is never closed twice, even if _close
    // fails.
    const int descriptor = std::exchange(m_descriptor, NO_DESCRIPTOR);
    if (descriptor == NO_DESCRIPTOR || _close(descriptor) == 0)
        return true;
    qzLogSysError(qzTranslate("can't close file descriptor %d"), descriptor);
    return false;
}

// Returns 0 at the end of the file and for arguments that ask for nothing, and -1 when reading
// fails. Fewer bytes than asked for is not an error.
long qzFile::Read(void* buffer, long count) {
    if (!buffer || !IsOpened() || count <= 0)
        return 0;
    const int result = _read(m_descriptor, buffer, static_cast<unsigned>(count));
    if (result < 0)
        qzLogSysError(qzTranslate("can't read from file descriptor %d"), m_descriptor);
    return result;
}

unsigned qzFile::Write(const void* buffer, unsigned count) {
    if (!buffer || !IsOpened() || count == 0)
        return 0;
    // _write reports its count as an int, so one call asks for at most INT_MAX bytes. A larger
    // count therefore comes back short, is logged and sets m_error.
    const int result = _write(m_descriptor, buffer, std::min<unsigned>(count, INT_MAX));
    const unsigned written = std::max(result, 0);
    if (written < count) {
        qzLogSysError(qzTranslate("can't write to file descriptor %d"), m_descriptor);
        m_error = true;
    }
    return written;
}

bool qzFile::Write(const qzString& text) {
    return IsOpened() && Write(text.c_str(), text.Length()) == text.Length();
}

// Write hands its bytes straight to _write and this class keeps no buffer, so there is nothing to
// write out.
bool qzFile::Flush() {
    return true;
}

long qzFile::Seek(long offset, qzSeekMode mode) {
    return SeekDescriptor(m_descriptor, offset, mode);
}

long qzFile::Tell() const {
    const long position = CheckedPosition(_telli64(m_descriptor));
    if (position == qzBAD_OFFSET)
        qzLogSysError(qzTranslate("can't get seek position on file descriptor %d"), m_descriptor);
    return position;
}

// The length is found by going to the end and back, so the file must allow seeking. If the old
// position cannot be restored, the call fails even though the length was known.
long qzFile::Length() const {
    if (const long position = Tell(); position != qzBAD_OFFSET) {
        const long length = SeekDescriptor(m_descriptor, 0, qzSEEK_FROM_END);
        if (length != qzBAD_OFFSET &&
            SeekDescriptor(m_descriptor, position, qzSEEK_FROM_START) != qzBAD_OFFSET)
            return length;
    }
    qzLogSysError(qzTranslate("can't find length of file on file descriptor %d"), m_descriptor);
    return qzBAD_OFFSET;
}

bool qzFile::Eof() const {
    const int result = _eof(m_descriptor);
    if (result < 0) {
        qzLogSysError(qzTranslate("can't determine if the end of file is reached on descriptor %d"),
                      m_descriptor);
    }
    // _eof gives -1 on failure, which counts as the end here, so that a loop reading until Eof()
    // stops.
    return result != 0;
}

qzTempFile::qzTempFile(const qzString& target) {
    Open(target);
}

qzTempFile::~qzTempFile() {
    if (IsOpened())
        Discard();
}

bool qzTempFile::Open(const qzString& target) {
    if (IsOpened())
        Discard();

    qzFileName name(target);
    // An absolute name keeps the target fixed if the current directory changes before Commit.
    name.Normalize(qzNORMALIZE_ABSOLUTE);
    m_targetName = name.GetFullPath();
    m_tempName = qzFileName::CreateTempFileName(m_targetName, &m_file);
    m_writeFailed = false;
    return !m_tempName.IsEmpty();
}

bool qzTempFile::Write(const void* buffer, unsigned count) {
    if (!IsOpened())
        return false;
    const bool written = m_file.Write(buffer, count) == count;
    // One failed write stays on record until the next Open, so later successful writes cannot make
    // Commit replace the target with an incomplete file.
    m_writeFailed = m_writeFailed || !written;
    return written;
}

bool qzTempFile::Write(const qzString& text) {
    return Write(text.c_str(), text.Length());
}

// After a failed move m_tempName stays set and closing m_file again returns true, so Commit can be
// tried once more.
bool qzTempFile::Commit() {
    if (m_tempName.IsEmpty())
        return false;

    // Close stands first so that it runs even after a failed write. The file must be closed before
    // it is moved, and closing can itself reveal an error.
    const bool whole = m_file.Close() && !m_writeFailed;
    // Without MOVEFILE_COPY_ALLOWED the move succeeds only if both names are on the same volume.
    if (whole && ::MoveFileExA(m_tempName, m_targetName, MOVEFILE_REPLACE_EXISTING)) {
        // An empty name means that nothing is pending: a second Commit returns false, and Discard
        // has no file to remove.
        m_tempName.Clear();
        return true;
    }

    // The code is saved at once, because the Exists call below may change the thread's last error.
    const long error = static_cast<long>(::GetLastError());
    if (whole && qzFile::Exists(m_targetName))
        qzLogSysError(error, qzTranslate("can't remove file '%s'"), m_targetName.c_str());
    else
        qzLogSysError(error, qzTranslate("can't commit changes to file '%s'"),
                      m_targetName.c_str());

    // A whole file stays on disk, since it may be the only copy of the user's work.
    if (!whole)
        Discard();
    return false;
}

void qzTempFile::Discard() {
    // The file is closed first, since Windows normally refuses to delete one that the run time
    // holds open.
    m_file.Close();
    if (!m_tempName.IsEmpty() && !qzRemoveFile(m_tempName))
        qzLogSysError(qzTranslate("can't remove temporary file '%s'"), m_tempName.c_str());
    m_tempName.Clear();
}

qzFFile::qzFFile(const char* name, const char* mode) {
    Open(name, mode);
}

qzFFile::~qzFFile() {
    Close();
}

bool qzFFile::Open(const char* name, const char* mode) {
    FILE* const stream = std::fopen(name, mode);
    if (!stream) {
        qzLogSysError(qzTranslate("can't open file '%s'"), name);
        return false;
    }
    // The old stream is closed only after the new one has opened, and before m_name changes, so
    // that a failure to close is logged under the old name. Close also sets m_direction back to
    // None.
    Close();
    m_stream = stream;
    m_name = name;
    m_writeLost = false;
    return true;
}

bool qzFFile::Close() {
    if (!m_stream)
        return true;

    // Not every run time's `fclose` reports a failure to write the last buffer.
    const bool wrote = std::exchange(m_direction, Direction::None) == Direction::Writing;
    const bool flushed = !wrote || std::fflush(m_stream) == 0;
    const bool lost = std::exchange(m_writeLost, false);
    // fclose comes first in the condition, so the stream is released even when the flush failed or
    // an earlier write was lost.
    if (std::fclose(std::exchange(m_stream, nullptr)) == 0 && flushed && !lost)
        return true;
    qzLogSysError(qzTranslate("can't close file '%s'"), m_name.c_str());
    return false;
}

// Replaces the text with what lies between the current position and the end; it does not go back
// to the start. On failure the text holds what was read until then.
bool qzFFile::ReadAll(qzString* text) {
    if (!text || !m_stream)
        return false;

    // An end or error mark left by an earlier read would spoil the tests below.
    std::clearerr(m_stream);
    text->Empty();
    // This only reserves room. A length that cannot be had counts as 0, and the text then grows as
    // blocks arrive.
    text->Alloc(std::max(qz::ToStreamOffset(_filelengthi64(_fileno(m_stream))), 0L));

    char block[qz::kCopyBlockSize];
    while (const unsigned count = Read(block, sizeof block)) {
        if (Error() || !text->ConcatSelf(static_cast<int>(count), block))
            return false;
    }
    // The loop ends when a read brings nothing, which is success only if the end was reached.
    return Eof() && !Error();
}

// A seek writes what the run time holds back and says nothing when that fails, so the bytes are
// written first and a failure is kept as a lost write.
void qzFFile::FlushBeforeSeek() const {
    if (m_direction == Direction::Writing && std::fflush(m_stream) != 0) {
        qzLogSysError(qzTranslate("failed to flush the file '%s'"), m_name.c_str());
        // Length() is const and gets here too, so the loss is only noted; Flush and Close then
        // return false because of it.
        m_writeLost = true;
    }
}

// The C run time needs a seek between a read and a write, or it loses data without a word.
void qzFFile::TurnTo(Direction direction) {
    // Two reads in a row need no seek, nor does the first use of the stream. A read followed by a
    // write gets a seek of 0 from the current position.
    if (m_direction != direction && m_direction != Direction::None) {
        FlushBeforeSeek();
        _fseeki64(m_stream, 0, SEEK_CUR);
    }
    m_direction = direction;
}

unsigned qzFFile::Read(void* buffer, unsigned count) {
    if (!buffer || !m_stream)
        return 0;
    TurnTo(Direction::Reading);
    const auto result = static_cast<unsigned>(std::fread(buffer, 1, count, m_stream));
    if (result < count && Error())
        qzLogSysError(qzTranslate("Read error on file '%s'"), m_name.c_str());
    return result;
}

unsigned qzFFile::Write(const void* buffer, unsigned count) {
    if (!buffer || !m_stream)
        return 0;
    TurnTo(Direction::Writing);
    const auto result = static_cast<unsigned>(std::fwrite(buffer, 1, count, m_stream));
    if (result < count)
        qzLogSysError(qzTranslate("Write error on file '%s'"), m_name.c_str());
    return result;
}

bool qzFFile::Write(const qzString& text) {
    return IsOpened() && Write(text.c_str(), text.Length()) == text.Length();
}

bool qzFFile::Flush() {
    if (!m_stream)
        return true;
    // Flushing a stream that is being read would throw away what it has read ahead.
    if (m_direction != Direction::Reading && std::fflush(m_stream) != 0) {
        qzLogSysError(qzTranslate("failed to flush the file '%s'"), m_name.c_str());
        return false;
    }
    // A write lost in an earlier seek keeps this false until the stream is closed, even if the
    // flush now succeeds.
    return !m_writeLost;
}

bool qzFFile::Seek(long offset, qzSeekMode mode) {
    if (!m_stream)
        return false;
    // m_direction stays as it is, so a later change between reading and writing still makes its
    // own seek.
    FlushBeforeSeek();
    return SeekStream(m_stream, m_name, offset, mode);
}

long qzFFile::Tell() const {
    if (!m_stream)
        return qzBAD_OFFSET;
    const long position = CheckedPosition(_ftelli64(m_stream));
    if (position == qzBAD_OFFSET)
        qzLogSysError(qzTranslate("Can't find current position in file '%s'"), m_name.c_str());
    return position;
}

// Bytes still held back are written before the stream moves to the end, and the stream then
// returns to where it stood. If the position cannot be told, nothing is moved.
long qzFFile::Length() const {
    const long position = Tell();
    if (position != qzBAD_OFFSET)
        FlushBeforeSeek();
    if (position == qzBAD_OFFSET || !SeekStream(m_stream, m_name, 0, qzSEEK_FROM_END))
        return qzBAD_OFFSET;
    const long length = Tell();
    SeekStream(m_stream, m_name, position, qzSEEK_FROM_START);
    return length;
}

// True only after a read has run into the end. qzFile::Eof differs: it compares the current
// position with the end, so it can be true before any read.
bool qzFFile::Eof() const {
    return m_stream && std::feof(m_stream);
}

bool qzFFile::Error() const {
    return m_stream && std::ferror(m_stream);
}
