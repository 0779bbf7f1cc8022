#include <qz/net/socket_stream.h>

#include <qz/net/socket.h>

unsigned qzSocketInputStream::OnSysRead(void* buffer, unsigned size) {
    m_lastError = m_inputSocket->Read(buffer, size).Error() ? qzSTREAM_READ_FAILED : qzSTREAM_OK;
    return m_inputSocket->LastCount();
}

unsigned qzSocketOutputStream::OnSysWrite(const void* buffer, unsigned size) {
    m_lastError = m_outputSocket->Write(buffer, size).Error() ? qzSTREAM_WRITE_FAILED : qzSTREAM_OK;
    return m_outputSocket->LastCount();
}
