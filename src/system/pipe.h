#pragma once

#include <qz/core/string.h>

#include "core/handles.h"

class qzPipeInputStream;

/// The ends of an anonymous pipe between this process and a child.
struct qzPipe {
    enum class ChildEnd { Read, Write };

    /// Only the child's end can be inherited. A size of 0 is the system's own. Logs a failure.
    bool Create(ChildEnd childEnd, DWORD bufferSize);

    qz::UniqueHandle readEnd;
    qz::UniqueHandle writeEnd;
};

/// Empties a pipe while nobody reads its stream, so that the writer does not block, and puts the
/// bytes back in front of the stream when destroyed.
class qzStreamTempInputBuffer {
public:
    /// The stream is borrowed and may be null.
    explicit qzStreamTempInputBuffer(qzPipeInputStream* stream) : m_stream(stream) {}
    qzStreamTempInputBuffer(const qzStreamTempInputBuffer&) = delete;
    qzStreamTempInputBuffer& operator=(const qzStreamTempInputBuffer&) = delete;
    ~qzStreamTempInputBuffer();

    /// Takes what is waiting. False if that was nothing, or if memory is short.
    bool Drain();

private:
    qzPipeInputStream* m_stream;
    qzString m_bytes;
};
