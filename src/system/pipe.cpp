#include "system/pipe.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/pipe_stream.h>

#include "core/checked_size.h"

#include <optional>
#include <utility>

namespace {

/// Nothing once the other end is closed and all has been read.
std::optional<DWORD> CountWaitingBytes(HANDLE pipe) {
    DWORD count = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &count, nullptr))
        return std::nullopt;
    return count;
}

qzStreamError LastPipeError(qzStreamError otherwise) {
    // Windows tells a writer ERROR_NO_DATA where it tells a reader ERROR_BROKEN_PIPE.
    const DWORD error = ::GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? qzSTREAM_AT_END : otherwise;
}

} // namespace

bool qzPipe::Create(ChildEnd childEnd, DWORD bufferSize) {
    if (::CreatePipe(readEnd.Receive(), writeEnd.Receive(), nullptr, bufferSize) &&
        ::SetHandleInformation(childEnd == ChildEnd::Read ? readEnd : writeEnd, HANDLE_FLAG_INHERIT,
                               HANDLE_FLAG_INHERIT))
        return true;
    qzLogSysError("%s", qzTranslate("Failed to create an anonymous pipe"));
    return false;
}

qzPipeInputStream::~qzPipeInputStream() {
    Close();
}

void qzPipeInputStream::Close() {
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
}

bool qzPipeInputStream::CanRead() const {
    if (GetWBackCount() > 0)
        return true;
    if (m_handle != INVALID_HANDLE_VALUE) {
        if (const auto waiting = CountWaitingBytes(m_handle))
            return *waiting > 0;
    }
    auto& self = const_cast<qzPipeInputStream&>(*this);
    self.Close();
    self.m_lastError = qzSTREAM_AT_END;
    return false;
}

unsigned qzPipeInputStream::OnSysRead(void* buffer, unsigned size) {
    DWORD count = 0;
    // A write of no bytes at the other end arrives as a successful read of none.
    while (count == 0 && size > 0) {
        if (m_handle == INVALID_HANDLE_VALUE) {
            m_lastError = qzSTREAM_AT_END;
            break;
        }
        if (!::ReadFile(m_handle, buffer, size, &count, nullptr)) {
            m_lastError = LastPipeError(qzSTREAM_READ_FAILED);
            break;
        }
    }
    return count;
}

qzPipeOutputStream::~qzPipeOutputStream() {
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
}

unsigned qzPipeOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    if (m_handle == INVALID_HANDLE_VALUE) {
        m_lastError = qzSTREAM_AT_END;
        return 0;
    }
    DWORD count = 0;
    const bool written = ::WriteFile(m_handle, buffer, size, &count, nullptr);
    m_lastError = written ? qzSTREAM_OK : LastPipeError(qzSTREAM_WRITE_FAILED);
    return count;
}

qzStreamTempInputBuffer::~qzStreamTempInputBuffer() {
    if (!m_bytes.IsEmpty() && m_stream->Ungetch(m_bytes.c_str(), m_bytes.Length()) == 0)
        m_stream->m_lastError = qzSTREAM_READ_FAILED;
}

bool qzStreamTempInputBuffer::Drain() {
    const DWORD waiting = m_stream ? CountWaitingBytes(m_stream->m_handle).value_or(0) : 0;
    const unsigned length = m_bytes.Length();
    const auto needed = qz::CheckedSum({length, waiting});
    if (waiting == 0 || !needed)
        return false;
    if (*needed > m_bytes.capacity() && !m_bytes.Alloc(*needed + *needed / 2) &&
        !m_bytes.Alloc(*needed))
        return false;
    char* const bytes = m_bytes.GetWriteBuf(*needed);
    m_bytes.UngetWriteBuf(length + m_stream->OnSysRead(bytes + length, waiting));
    return true;
}
