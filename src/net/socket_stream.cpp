#include <qz/net/socket_stream.h>

#include <qz/net/socket.h>

bool qzSocketInputStream::CanRead() const {
    // A wait of no time does not yield. A lost connection has nothing more to give.
    return GetWBackCount() > 0 ||
           (m_inputSocket->WaitForRead(0, 0) && m_inputSocket->IsConnected());
}

unsigned qzSocketInputStream::OnSysRead(void* buffer, unsigned size) {
    m_lastError = m_inputSocket->Read(buffer, size).Error() ? qzSTREAM_READ_FAILED : qzSTREAM_OK;
    return m_inputSocket->LastCount();
}

unsigned qzSocketOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    m_lastError = m_outputSocket->Write(buffer, size).Error() ? qzSTREAM_WRITE_FAILED : qzSTREAM_OK;
    return m_outputSocket->LastCount();
}
