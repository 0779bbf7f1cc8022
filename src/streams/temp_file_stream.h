#pragma once

#include <qz/streams/file.h>

namespace qz {

/// Writes to a temporary file, which it borrows and leaves to the caller to commit.
class TempFileStream : public qzOutputStream {
public:
    explicit TempFileStream(qzTempFile& file) : m_file(file) {}

    unsigned GetSize() const override {
        const long position = m_file.Tell();
        const long size = m_file.Seek(0, qzSEEK_FROM_END);
        m_file.Seek(position);
        return size == qzBAD_OFFSET ? 0 : static_cast<unsigned>(size);
    }

protected:
    long OnSysSeek(long offset, qzSeekMode mode) override { return m_file.Seek(offset, mode); }
    long OnSysTell() const override { return m_file.Tell(); }

    unsigned OnSysWrite(const void* buffer, unsigned size) override {
        if (m_file.Write(buffer, size))
            return size;
        m_lastError = qzSTREAM_WRITE_FAILED;
        return 0;
    }

private:
    qzTempFile& m_file;
};

} // namespace qz
