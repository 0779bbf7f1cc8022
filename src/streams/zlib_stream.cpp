#include <qz/streams/zlib_stream.h>

#include <qz/streams/file_stream.h>
#include <qz/streams/memory_stream.h>

#include <algorithm>
#include <new>

#define ZLIB_CONST
#include <zlib.h>

namespace {

// A parent that can go back is read in large pieces, and then put back where the reads of one
// block at a time would have left it: the same bytes taken, the last block in the stream's own.
// The caller has to ask for several blocks at once for that to pay.
constexpr unsigned kReadAheadFrom = 8 * 1024;
constexpr unsigned kMostAhead = 64 * 1024;

/// Whether going back costs next to nothing. Another stream that can seek may have to rewind and
/// decompress from its start to go back (a zip member, or a buffer over one), which reading ahead
/// would make cost as much as the data before it on every read.
bool GoesBackCheaply(const qzInputStream& parent) {
    return dynamic_cast<const qzFileInputStream*>(&parent) ||
           dynamic_cast<const qzFFileInputStream*>(&parent) ||
           dynamic_cast<const qzMemoryInputStream*>(&parent);
}

/// Enough compressed bytes for `room` more, judging by the data so far, in whole blocks.
unsigned GuessInputFor(const z_stream& inflater, unsigned room, unsigned block) {
    const double perByte =
        inflater.total_out > 0 ? double(inflater.total_in) / double(inflater.total_out) : 1;
    const double wanted = std::min<double>(room * perByte * 1.05 + 2.0 * block, kMostAhead);
    return std::max(static_cast<unsigned>(wanted) / block * block, 4 * block);
}

} // namespace

qzZlibInputStream::qzZlibInputStream(qzInputStream& parent)
    : qzFilterInputStream(parent), m_inflater(std::make_unique<z_stream>()) {
    if (inflateInit(m_inflater.get()) != Z_OK) {
        m_inflater.reset();
        m_lastError = m_outcome = qzSTREAM_READ_FAILED;
    }
}

qzZlibInputStream::~qzZlibInputStream() {
    if (m_inflater)
        inflateEnd(m_inflater.get());
}

char qzZlibInputStream::Peek() {
    return qzInputStream::Peek();
}

bool qzZlibInputStream::CanRead() const {
    // Once the data has ended, the end is reported as a file reports it.
    if (m_outcome != qzSTREAM_OK)
        return qzInputStream::CanRead();
    return GetWBackCount() > 0 || m_inflater->avail_in > 0 || m_parent->CanRead();
}

unsigned qzZlibInputStream::OnSysRead(void* buffer, unsigned size) {
    unsigned count = 0;
    if (m_outcome == qzSTREAM_OK) {
        m_inflater->next_out = static_cast<Bytef*>(buffer);
        m_inflater->avail_out = size;
        m_outcome = Inflate(size);
        count = size - m_inflater->avail_out;
    }
    // As with a file, the end is reported by the read that finds nothing.
    if (count == 0 || m_outcome != qzSTREAM_AT_END)
        m_lastError = m_outcome;
    return count;
}

qzStreamError qzZlibInputStream::Inflate(unsigned requestSize) {
    for (;;) {
        // zlib may hold output from earlier input, so it is asked before the parent is.
        const int result = inflate(m_inflater.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            return qzSTREAM_AT_END;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return qzSTREAM_READ_FAILED;
        if (m_inflater->avail_out == 0)
            return qzSTREAM_OK;
        // What has come is returned, rather than wait for a parent that has no more just now.
        if (m_inflater->avail_out < requestSize && !m_parent->CanRead())
            return qzSTREAM_OK;
        if (InflateAhead(requestSize))
            continue;
        if (const qzStreamError error = Refill(requestSize))
            return error;
    }
}

// zlib takes the same bytes for the same output however its input is cut, so the blocks that the
// parent would have given are known from how far it got. Where nothing was taken, or the parent
// failed, the blocks are read one at a time after all.
bool qzZlibInputStream::InflateAhead(unsigned requestSize) {
    const unsigned block = std::min(requestSize, BLOCK_SIZE);
    if (requestSize < kReadAheadFrom || !GoesBackCheaply(*m_parent))
        return false;
    const long start = m_parent->TellI();
    if (start == qzBAD_OFFSET || m_parent->SeekI(start) != start)
        return false;
    z_stream& inflater = *m_inflater;
    const unsigned size = GuessInputFor(inflater, inflater.avail_out, block);
    const std::unique_ptr<unsigned char[]> ahead(new (std::nothrow) unsigned char[size]);
    if (!ahead)
        return false;

    const uLong takenBefore = inflater.total_in;
    for (;;) {
        inflater.next_in = ahead.get();
        inflater.avail_in = m_parent->Read(ahead.get(), size).LastRead();
        const qzStreamError parentError = m_parent->GetStreamError();
        if (inflater.avail_in == 0 ||
            (parentError != qzSTREAM_OK && parentError != qzSTREAM_AT_END))
            break;
        const int result = inflate(&inflater, Z_NO_FLUSH);
        if (result != Z_OK || inflater.avail_out == 0 || inflater.avail_in > 0)
            break;
    }
    inflater.avail_in = 0;

    const uLong taken = inflater.total_in - takenBefore;
    if (taken == 0) {
        m_parent->SeekI(start);
        return false;
    }
    // Back to the last block that reading one at a time would have taken, with what is left of it.
    const uLong blocks = (taken + block - 1) / block;
    const long lastBlock = static_cast<long>(start + (blocks - 1) * block);
    const unsigned usedOfLast = static_cast<unsigned>(taken - (blocks - 1) * block);
    m_parent->SeekI(lastBlock);
    const unsigned got = m_parent->Read(m_block, block).LastRead();
    inflater.next_in = m_block + std::min(usedOfLast, got);
    inflater.avail_in = got - std::min(usedOfLast, got);
    return true;
}

qzStreamError qzZlibInputStream::Refill(unsigned requestSize) {
    m_inflater->next_in = m_block;
    m_inflater->avail_in = m_parent->Read(m_block, std::min(requestSize, BLOCK_SIZE)).LastRead();

    const qzStreamError parentError = m_parent->GetStreamError();
    if (parentError != qzSTREAM_OK && parentError != qzSTREAM_AT_END)
        return parentError;
    if (m_inflater->avail_in > 0)
        return qzSTREAM_OK;
    const bool begun = m_inflater->total_in > 0;
    return begun ? qzSTREAM_READ_FAILED : qzSTREAM_AT_END;
}

qzZlibOutputStream::qzZlibOutputStream(qzOutputStream& parent, int level)
    : qzFilterOutputStream(parent), m_deflater(std::make_unique<z_stream>()) {
    m_deflater->next_out = m_block;
    m_deflater->avail_out = BLOCK_SIZE;
    if (deflateInit(m_deflater.get(), level) != Z_OK) {
        m_deflater.reset();
        m_lastError = qzSTREAM_WRITE_FAILED;
    }
}

qzZlibOutputStream::~qzZlibOutputStream() {
    Flush(Z_FULL_FLUSH);
    Flush(Z_FINISH);
    if (m_deflater)
        deflateEnd(m_deflater.get());
}

void qzZlibOutputStream::Sync() {
    Flush(Z_FULL_FLUSH);
}

// After a failure the stream stays failed: what follows a gap could never be decompressed.
unsigned qzZlibOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    if (!IsStreamOk())
        return 0;

    m_deflater->next_in = static_cast<const Bytef*>(buffer);
    m_deflater->avail_in = size;
    while (m_deflater->avail_in > 0 && IsStreamOk()) {
        const bool hasRoom = m_deflater->avail_out > 0 || WriteBlock();
        if (!hasRoom || deflate(m_deflater.get(), Z_NO_FLUSH) != Z_OK)
            m_lastError = qzSTREAM_WRITE_FAILED;
    }
    return size - m_deflater->avail_in;
}

void qzZlibOutputStream::Flush(int mode) {
    bool more = IsStreamOk() && WriteBlock();
    while (more) {
        // Z_BUF_ERROR only says that there was nothing to flush.
        const int result = deflate(m_deflater.get(), mode);
        if (result < Z_OK && result != Z_BUF_ERROR) {
            m_lastError = qzSTREAM_WRITE_FAILED;
            return;
        }
        const bool filled = m_deflater->avail_out == 0;
        more = WriteBlock() && filled && result == Z_OK;
    }
}

bool qzZlibOutputStream::WriteBlock() {
    const unsigned count = BLOCK_SIZE - m_deflater->avail_out;
    if (count > 0 &&
        (m_parent->Write(m_block, count).LastWrite() != count || !m_parent->IsStreamOk())) {
        m_lastError = qzSTREAM_WRITE_FAILED;
        return false;
    }
    m_deflater->next_out = m_block;
    m_deflater->avail_out = BLOCK_SIZE;
    return true;
}
