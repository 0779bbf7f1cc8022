#include <qz/streams/file_stream.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace {

// These hold what the input and the output stream over each kind of file have in common. A stream
// that was made without a file behaves like one whose file did not open.

template <typename File>
bool IsOpen(const File* file) {
    return file && file->IsOpened();
}

template <typename File>
unsigned SizeOf(const File* file) {
    return IsOpen(file) ? static_cast<unsigned>(file->Length()) : 0;
}

template <typename File>
long PositionIn(const File* file) {
    return IsOpen(file) ? file->Tell() : qzBAD_OFFSET;
}

long SeekIn(qzFile* file, long offset, qzSeekMode mode) {
    return IsOpen(file) ? file->Seek(offset, mode) : qzBAD_OFFSET;
}

long SeekIn(qzFFile* file, long offset, qzSeekMode mode) {
    return IsOpen(file) && file->Seek(offset, mode) ? file->Tell() : qzBAD_OFFSET;
}

template <typename File>
unsigned WriteTo(File* file, const void* buffer, unsigned size, qzStreamError& error) {
    const unsigned count = IsOpen(file) ? file->Write(buffer, size) : 0;
    const bool failed = !IsOpen(file) || count < size || file->Error();
    error = failed ? qzSTREAM_WRITE_FAILED : qzSTREAM_OK;
    return count;
}

// The attempt to get write access is silent; only a file that cannot even be read is reported.

qzFile* OpenForUpdate(const qzString& name) {
    const int descriptor = _open(name, O_BINARY | O_RDWR);
    return descriptor != qzFile::NO_DESCRIPTOR ? new qzFile(descriptor) : new qzFile(name);
}

qzFFile* OpenStdioForUpdate(const qzString& name) {
    const qzFile probe(_open(name, O_BINARY | O_RDWR));
    return new qzFFile(name, probe.IsOpened() ? "r+b" : "rb");
}

qzStreamError CombinedError(const qzInputStream& input, const qzOutputStream& output) {
    return output.IsStreamOk() ? input.GetStreamError() : output.GetStreamError();
}

} // namespace

qzFileInputStream::qzFileInputStream(const qzString& name)
    : m_file(new qzFile(name)), m_ownsFile(true) {
    if (!IsOpened())
        m_lastError = qzSTREAM_READ_FAILED;
}

qzFileInputStream::qzFileInputStream(int descriptor)
    : m_file(new qzFile(descriptor)), m_ownsFile(true) {}

qzFileInputStream::~qzFileInputStream() {
    if (m_ownsFile)
        delete m_file;
}

unsigned qzFileInputStream::GetSize() const {
    return SizeOf(m_file);
}

bool qzFileInputStream::Eof() const {
    return !IsOpened() || qzInputStream::Eof();
}

long qzFileInputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return SeekIn(m_file, offset, mode);
}

long qzFileInputStream::OnSysTell() const {
    return PositionIn(m_file);
}

unsigned qzFileInputStream::OnSysRead(void* buffer, unsigned size) {
    const long count = IsOpened() ? m_file->Read(buffer, std::min<unsigned>(size, INT_MAX)) : -1;
    m_lastError = count > 0 ? qzSTREAM_OK : count == 0 ? qzSTREAM_AT_END : qzSTREAM_READ_FAILED;
    return static_cast<unsigned>(std::max(count, 0L));
}

qzFileOutputStream::qzFileOutputStream(const qzString& name)
    : m_file(new qzFile(name, qzFile::OPEN_WRITE)), m_ownsFile(true) {
    if (!IsOpened())
        m_lastError = qzSTREAM_WRITE_FAILED;
}

qzFileOutputStream::qzFileOutputStream(int descriptor)
    : m_file(new qzFile(descriptor)), m_ownsFile(true) {}

qzFileOutputStream::~qzFileOutputStream() {
    if (m_ownsFile)
        delete m_file;
}

unsigned qzFileOutputStream::GetSize() const {
    return SizeOf(m_file);
}

void qzFileOutputStream::Sync() {
    if (m_file)
        m_file->Flush();
}

long qzFileOutputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return SeekIn(m_file, offset, mode);
}

long qzFileOutputStream::OnSysTell() const {
    return PositionIn(m_file);
}

unsigned qzFileOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    return WriteTo(m_file, buffer, size, m_lastError);
}

qzFileStream::qzFileStream(const qzString& name) {
    qzFileOutputStream::m_file = qzFileInputStream::m_file = OpenForUpdate(name);
    qzFileInputStream::m_ownsFile = true;
    if (!IsOpened()) {
        qzFileInputStream::m_lastError = qzSTREAM_READ_FAILED;
        qzFileOutputStream::m_lastError = qzSTREAM_WRITE_FAILED;
    }
}

qzStreamError qzFileStream::GetStreamError() const {
    return CombinedError(*this, *this);
}

long qzFileStream::SeekO(long offset, qzSeekMode mode) {
    Sync();
    return SeekI(offset, mode);
}

unsigned qzFileStream::OnSysWrite(const void* buffer, unsigned size) {
    if (GetWBackCount() > 0)
        SeekI(0, qzSEEK_FROM_CURRENT);
    return qzFileOutputStream::OnSysWrite(buffer, size);
}

qzFFileInputStream::qzFFileInputStream(const qzString& name)
    : m_file(new qzFFile(name, "rb")), m_ownsFile(true) {
    if (!IsOpened())
        m_lastError = qzSTREAM_READ_FAILED;
}

qzFFileInputStream::qzFFileInputStream(FILE* stream)
    : m_file(new qzFFile(stream)), m_ownsFile(true) {}

qzFFileInputStream::~qzFFileInputStream() {
    if (m_ownsFile)
        delete m_file;
}

unsigned qzFFileInputStream::GetSize() const {
    return SizeOf(m_file);
}

bool qzFFileInputStream::Eof() const {
    return !IsOpened() || qzInputStream::Eof();
}

long qzFFileInputStream::OnSysSeek(long offset, qzSeekMode mode) {
    return SeekIn(m_file, offset, mode);
}

long qzFFileInputStream::OnSysTell() const {
    return PositionIn(m_file);
}

unsigned qzFFileInputStream::OnSysRead(void* buffer, unsigned size) {
    const unsigned count = IsOpened() ? m_file->Read(buffer, size) : 0;
    if (count == size)
        m_lastError = qzSTREAM_OK;
    else
        m_lastError = IsOpened() && m_file->Eof() ? qzSTREAM_AT_END : qzSTREAM_READ_FAILED;
    return count;
}

qzFFileOutputStream::qzFFileOutputStream(const qzString& name)
    : m_file(new qzFFile(name, "w+b")), m_ownsFile(true) {
    if (!IsOpened())
        m_lastError = qzSTREAM_WRITE_FAILED;
}

qzFFileOutputStream::qzFFileOutputStream(FILE* stream)
    : m_file(new qzFFile(stream)), m_ownsFile(true) {}

qzFFileOutputStream::~qzFFileOutputStream() {
    if (m_ownsFile) {
        m_file->Flush();
        delete m_file;
    }
}

unsigned qzFFileOutputStream::GetSize() const {
    return SizeOf(m_file);
}

void qzFFileOutputStream::Sync() {
    if (m_file && !m_file->Flush())
        m_lastError = qzSTREAM_WRITE_FAILED;
}

long qzFFileOutputStream::OnSysSeek(long offset, qzSeekMode mode) {
    // The seek would flush as well, but without telling a lost write from a bad offset.
    qzFFileOutputStream::Sync();
    return SeekIn(m_file, offset, mode);
}

long qzFFileOutputStream::OnSysTell() const {
    return PositionIn(m_file);
}

unsigned qzFFileOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    return WriteTo(m_file, buffer, size, m_lastError);
}

qzFFileStream::qzFFileStream(const qzString& name) {
    qzFFileOutputStream::m_file = qzFFileInputStream::m_file = OpenStdioForUpdate(name);
    qzFFileInputStream::m_ownsFile = true;
    if (!IsOpened()) {
        qzFFileInputStream::m_lastError = qzSTREAM_READ_FAILED;
        qzFFileOutputStream::m_lastError = qzSTREAM_WRITE_FAILED;
    }
}

qzStreamError qzFFileStream::GetStreamError() const {
    return CombinedError(*this, *this);
}

long qzFFileStream::SeekO(long offset, qzSeekMode mode) {
    Sync();
    return SeekI(offset, mode);
}

unsigned qzFFileStream::OnSysWrite(const void* buffer, unsigned size) {
    if (GetWBackCount() > 0)
        SeekI(0, qzSEEK_FROM_CURRENT);
    return qzFFileOutputStream::OnSysWrite(buffer, size);
}
