/// \file
/// Streams on the ends of anonymous pipes. Each owns its handle.
#pragma once

#include <qz/streams/stream.h>

class QZ_API qzPipeInputStream : public qzInputStream {
public:
    explicit qzPipeInputStream(QZHANDLE readEnd) : m_handle(readEnd) {}
    ~qzPipeInputStream() override;

    /// Whether bytes are waiting. Finding the other end closed ends the stream.
    bool CanRead() const override;

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override;

private:
    friend class qzStreamTempInputBuffer;

    void Close();

    QZHANDLE m_handle;
};

class QZ_API qzPipeOutputStream : public qzOutputStream {
public:
    /// The invalid handle value stands for an end already closed, which takes nothing.
    explicit qzPipeOutputStream(QZHANDLE writeEnd) : m_handle(writeEnd) {}
    ~qzPipeOutputStream() override;

protected:
    /// A reader that has gone shows as qzSTREAM_AT_END.
    unsigned OnSysWrite(const void* buffer, unsigned size) override;

private:
    QZHANDLE m_handle;
};
