#include <qz/net/ipc.h>

#include <algorithm>
#include <cstring>
#include <utility>

QZ_ABSTRACT_CLASS(qzConnectionBase, qzObject)
QZ_ABSTRACT_CLASS(qzServerBase, qzObject)
QZ_ABSTRACT_CLASS(qzClientBase, qzObject)

qzConnectionBase::qzConnectionBase(char* buffer, int size)
    : m_buffer(buffer), m_bufferSize(buffer ? std::max(size, 0) : 0), m_ownsBuffer(!buffer) {}

qzConnectionBase::qzConnectionBase(const qzConnectionBase& other)
    : qzObject(), m_connected(other.m_connected), m_buffer(other.m_buffer),
      m_bufferSize(other.m_bufferSize), m_ownsBuffer(false) {}

qzConnectionBase::~qzConnectionBase() {
    if (m_ownsBuffer)
        delete[] m_buffer;
}

char* qzConnectionBase::GetBufferAtLeast(size_t size) {
    if (m_bufferSize >= size)
        return m_buffer;
    char* const larger = m_ownsBuffer ? new (std::nothrow) char[size] : nullptr;
    if (larger) {
        delete[] m_buffer;
        m_buffer = larger;
        m_bufferSize = size;
    }
    return larger;
}

std::string_view qzConnectionBase::OutgoingBytes(const char* data, int size) {
    if (!data)
        return {"", size < 0 ? 1u : 0u};
    return {data, size < 0 ? std::strlen(data) + 1 : size};
}

char* qzConnectionBase::StoreIncoming(std::string_view bytes) {
    char* buffer = GetBufferAtLeast(bytes.size() + 1);
    if (buffer)
        buffer[bytes.size()] = '\0';
    else
        buffer = GetBufferAtLeast(bytes.size());
    if (buffer)
        bytes.copy(buffer, bytes.size());
    return buffer;
}

void qzConnectionBase::ReleaseBufferAbove(size_t size) {
    if (m_ownsBuffer && m_bufferSize > size) {
        delete[] std::exchange(m_buffer, nullptr);
        m_bufferSize = 0;
    }
}

bool qzConnectionBase::Execute(const qzString& command) {
    return Execute(command, qzIPC_STRING_SIZE, qzIPC_TEXT);
}

bool qzConnectionBase::OnExecute(const qzString&, char*, int, qzIPCFormat) {
    return false;
}

char* qzConnectionBase::OnRequest(const qzString&, const qzString&, int*, qzIPCFormat) {
    return nullptr;
}

bool qzConnectionBase::OnPoke(const qzString&, const qzString&, char*, int, qzIPCFormat) {
    return false;
}

bool qzConnectionBase::OnStartAdvise(const qzString&, const qzString&) {
    return false;
}

bool qzConnectionBase::OnStopAdvise(const qzString&, const qzString&) {
    return false;
}

bool qzConnectionBase::OnAdvise(const qzString&, const qzString&, char*, int, qzIPCFormat) {
    return false;
}
