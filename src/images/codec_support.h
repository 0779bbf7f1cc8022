// What the readers and writers of the image formats share.
#pragma once

#include <qz/images/image.h>
#include <qz/streams/stream.h>

#include <string>
#include <string_view>

namespace qz {

/// Logs the translation of `message` as an error when `verbose`. Always false.
bool Fail(bool verbose, const char* message);

/// The same for a message whose one "%s" takes `detail`.
bool Fail(bool verbose, const char* format, const char* detail);

/// Whether an image can be that large.
bool IsHoldable(qzInt64 width, qzInt64 height);

/// Logs, when `verbose`, why a picture of `width` by `height` pixels cannot be made. One larger
/// than an image can hold is named with its size, after the format's `tag`, as "TIFF"; for an
/// empty one or memory that is short, the format's own message `otherwise` is logged, or one that
/// names the size when there is none. Always false.
bool FailForSize(qzInt64 width, qzInt64 height, const char* tag, bool verbose,
                 const char* otherwise = nullptr);

/// Makes `image` a picture of `width` by `height` pixels, or says why it cannot, as FailForSize.
bool CreatePicture(qzImage& image, qzInt64 width, qzInt64 height, const char* tag, bool verbose,
                   const char* otherwise = nullptr);

/// The number of bytes that arrived, fewer than `size` only when the data ended or failed first.
/// Ask this, not Eof(): memory and zip streams report their end together with their last byte.
unsigned ReadSome(qzInputStream& stream, void* buffer, unsigned size);

inline bool ReadAll(qzInputStream& stream, void* buffer, unsigned size) {
    return ReadSome(stream, buffer, size) == size;
}

/// Reads and drops bytes, so that it works on any stream. False when the data ends first.
bool SkipBytes(qzInputStream& stream, qzUint64 count);

/// Reads as many bytes as `signature` has and compares them.
bool ReadSignature(qzInputStream& stream, std::string_view signature);

/// The same, but the bytes stay to be read.
bool PeekSignature(qzInputStream& stream, std::string_view signature);

/// True after a failure of the device; the end of the data is none.
inline bool HasReadFailed(const qzInputStream& stream) {
    return !stream.IsStreamOk() && stream.GetStreamError() != qzSTREAM_AT_END;
}

bool WriteAll(qzOutputStream& stream, const void* data, size_t size);

inline bool WriteAll(qzOutputStream& stream, std::string_view bytes) {
    return WriteAll(stream, bytes.data(), bytes.size());
}

/// Collects the little-endian fields of a header.
class FieldWriter {
public:
    FieldWriter& Put8(unsigned value) { return Put(value, 1); }
    FieldWriter& Put16(unsigned value) { return Put(value, 2); }
    FieldWriter& Put32(qzUint32 value) { return Put(value, 4); }

    FieldWriter& PadTo(size_t size) {
        m_bytes.resize(size);
        return *this;
    }

    const std::string& GetBytes() const { return m_bytes; }
    bool WriteTo(qzOutputStream& stream) const { return WriteAll(stream, m_bytes); }

private:
    FieldWriter& Put(qzUint32 value, int width) {
        for (int i = 0; i < width; ++i)
            m_bytes += static_cast<char>(value >> 8 * i);
        return *this;
    }

    std::string m_bytes;
};

/// Reads a stream byte by byte without a virtual call for each. What it has read ahead goes back
/// into the stream when it is destroyed.
class ByteSource {
public:
    static constexpr int kEnd = -1;

    explicit ByteSource(qzInputStream& stream) : m_stream(stream) {}
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    ~ByteSource();

    /// The byte that lies a few places `ahead` of the next one, or kEnd.
    int Peek(unsigned ahead = 0) {
        if (m_position + ahead >= m_size && !Refill(ahead + 1))
            return kEnd;
        return m_buffer[m_position + ahead];
    }

    int Get() {
        const int byte = Peek();
        m_position += byte != kEnd;
        return byte;
    }

    /// The number of bytes that arrived.
    unsigned Read(void* buffer, unsigned size);

private:
    bool Refill(unsigned wanted);

    qzInputStream& m_stream;
    qzUint8 m_buffer[4096];
    unsigned m_position = 0;
    unsigned m_size = 0;
    bool m_hasEnded = false;
};

} // namespace qz
