#pragma once

#include <qz/core/string.h>
#include <qz/streams/stream.h>

#include <memory>

namespace qz {
class ZipArchive;
}

/// Reads one member of a zip file. The read that delivers the last byte also checks the member's
/// CRC and sets qzSTREAM_READ_FAILED when it is wrong. Seeking backwards decompresses the member
/// again from its start. Once the member has failed, every seek is refused and changes nothing.
class QZ_API qzZipInputStream : public qzInputStream {
public:
    /// The member of exactly that name is read, or else the first whose name differs from it only
    /// in case; either kind of slash will do. The last error is qzSTREAM_READ_FAILED when it is
    /// missing, encrypted, or 2 GiB or larger.
    qzZipInputStream(const qzString& archive, const qzString& member);
    ~qzZipInputStream() override;

    /// The uncompressed size.
    unsigned GetSize() const override;

    /// True as soon as the last byte has been read, or the member has turned out to be damaged.
    bool Eof() const override;

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override;
    long OnSysTell() const override;
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    bool Rewind();
    bool SkipTo(long target);

    long m_size = 0;
    long m_position = 0;
    std::unique_ptr<qz::ZipArchive> m_archive;
};
