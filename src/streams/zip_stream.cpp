#include <qz/streams/zip_stream.h>

#include "streams/offsets.h"
#include "streams/zip_archive.h"

#include <algorithm>

qzZipInputStream::qzZipInputStream(const qzString& archive, const qzString& member)
    : m_archive(std::make_unique<qz::ZipArchive>(archive)) {
    const auto size = m_archive->Locate(member) ? m_archive->OpenMember() : std::nullopt;
    m_size = size.value_or(0);
    // An empty member has been read to its end already, so its CRC is due now.
    if (!size || (m_size == 0 && !m_archive->CloseMember()))
        m_lastError = qzSTREAM_READ_FAILED;
}

qzZipInputStream::~qzZipInputStream() = default;

unsigned qzZipInputStream::GetSize() const {
    return static_cast<unsigned>(m_size);
}

bool qzZipInputStream::Eof() const {
    return (m_position >= m_size || m_lastError == qzSTREAM_READ_FAILED) && GetWBackCount() == 0;
}

unsigned qzZipInputStream::OnSysRead(void* buffer, unsigned size) {
    if (m_lastError == qzSTREAM_READ_FAILED)
        return 0;
    if (m_position >= m_size) {
        m_lastError = qzSTREAM_AT_END;
        return 0;
    }

    const unsigned wanted = std::min(size, static_cast<unsigned>(m_size - m_position));
    const unsigned count = m_archive->Read(buffer, wanted);
    m_position += static_cast<long>(count);
    if (count < wanted || (m_position == m_size && !m_archive->CloseMember()))
        m_lastError = qzSTREAM_READ_FAILED;
    return count;
}

long qzZipInputStream::OnSysSeek(long offset, qzSeekMode mode) {
    // A member that has failed reads nothing more, so a rewind would only lose the reader's place.
    if (m_lastError == qzSTREAM_READ_FAILED)
        return qzBAD_OFFSET;
    if (mode < qzSEEK_FROM_START || mode > qzSEEK_FROM_END)
        return m_position;
    const long target = qz::SeekTarget(offset, mode, m_position, m_size);
    if (target == qzBAD_OFFSET)
        return qzBAD_OFFSET;

    // Nothing is decompressed to reach the end, since the only way on from there is to rewind.
    if (target >= m_size)
        m_position = target;
    else if (target < m_position && !Rewind())
        return m_position;
    else if (!SkipTo(target))
        return qzBAD_OFFSET;
    return m_position;
}

long qzZipInputStream::OnSysTell() const {
    return m_position;
}

bool qzZipInputStream::Rewind() {
    if (!m_archive->OpenMember()) {
        m_lastError = qzSTREAM_READ_FAILED;
        return false;
    }
    m_position = 0;
    return true;
}

bool qzZipInputStream::SkipTo(long target) {
    char block[qz::kCopyBlockSize];
    while (m_position < target) {
        if (OnSysRead(block, std::min<unsigned>(sizeof block, target - m_position)) == 0)
            return false;
    }
    return true;
}
