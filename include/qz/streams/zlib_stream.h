/// \file
/// Filters that read and write the zlib format. Neither can seek.
#pragma once

#include <qz/streams/stream.h>

#include <memory>

struct z_stream_s;

/// Compression levels; every level between the last two is valid as well.
enum { qzZLIB_DEFAULT_LEVEL = -1, qzZLIB_NO_COMPRESSION = 0, qzZLIB_BEST_COMPRESSION = 9 };

/// Data that is damaged or cut off ends in qzSTREAM_READ_FAILED. The checksum is the last thing in
/// the stream, so only a reader that goes on to the end has had its data checked.
class QZ_API qzZlibInputStream : public qzFilterInputStream {
public:
    explicit qzZlibInputStream(qzInputStream& parent);
    ~qzZlibInputStream() override;

    char Peek() override;
    /// Whether more can be had without waiting: input not yet inflated, or a parent that can give
    /// more. A read that has something therefore returns it.
    bool CanRead() const override;

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    static constexpr unsigned BLOCK_SIZE = 1024;

    qzStreamError Inflate(unsigned requestSize);
    bool InflateAhead(unsigned requestSize);
    qzStreamError Refill(unsigned requestSize);

    std::unique_ptr<z_stream_s> m_inflater; // null when zlib could not be started
    qzStreamError m_outcome = qzSTREAM_OK;  // what ended the data, once something has
    unsigned char m_block[BLOCK_SIZE];
};

/// The compressed data is complete only when the stream has been destroyed; the last error of the
/// parent then tells whether all of it was written.
class QZ_API qzZlibOutputStream : public qzFilterOutputStream {
public:
    explicit qzZlibOutputStream(qzOutputStream& parent, int level = qzZLIB_DEFAULT_LEVEL);
    ~qzZlibOutputStream() override;

    /// Gives the parent all that was written so far, at some cost in compression.
    void Sync() override;

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    static constexpr unsigned BLOCK_SIZE = 1024;

    void Flush(int mode);
    bool WriteBlock();

    std::unique_ptr<z_stream_s> m_deflater; // null when zlib could not be started
    unsigned char m_block[BLOCK_SIZE];
};
