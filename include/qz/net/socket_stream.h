/// \file
/// Streams over a borrowed socket, whose flags decide how they wait. They cannot seek, and the
/// peer's close shows as a read error, not as the end of the stream.
#pragma once

#include <qz/streams/stream.h>

class qzSocketBase;

class QZ_API qzSocketInputStream : public qzInputStream {
public:
    explicit qzSocketInputStream(qzSocketBase& socket) : m_inputSocket(&socket) {}

    long SeekI(long, qzSeekMode = qzSEEK_FROM_START) override { return qzBAD_OFFSET; }
    long TellI() const override { return qzBAD_OFFSET; }

    /// Whether bytes have come that a read would take without waiting. A read that has some
    /// therefore returns them, as the socket's flags say, rather than wait for the rest.
    bool CanRead() const override;

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    qzSocketBase* m_inputSocket;
};

class QZ_API qzSocketOutputStream : public qzOutputStream {
public:
    explicit qzSocketOutputStream(qzSocketBase& socket) : m_outputSocket(&socket) {}

    long SeekO(long, qzSeekMode = qzSEEK_FROM_START) override { return qzBAD_OFFSET; }
    long TellO() const override { return qzBAD_OFFSET; }

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    qzSocketBase* m_outputSocket;
};

class QZ_API qzSocketStream : public qzSocketInputStream, public qzSocketOutputStream {
public:
    explicit qzSocketStream(qzSocketBase& socket)
        : qzSocketInputStream(socket), qzSocketOutputStream(socket) {}
};
