#pragma once

#include <qz/core/defs.h>

namespace qz {

enum class ByteOrder { Little, Big };

/// Reads fields from a block of untrusted bytes. A step beyond the end gives zero or null and
/// fails the reader for good, so a parser can read a whole header and ask Ok() once.
class ByteReader {
public:
    ByteReader(const void* data, size_t size, ByteOrder order = ByteOrder::Little)
        : m_data(static_cast<const qzUint8*>(data)), m_size(size), m_order(order) {}

    bool Ok() const { return m_ok; }
    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return m_size - m_position; }
    void SetByteOrder(ByteOrder order) { m_order = order; }

    bool Seek(qzUint64 position) {
        m_ok = m_ok && position <= m_size;
        m_position = m_ok ? static_cast<size_t>(position) : m_size;
        return m_ok;
    }

    bool Skip(qzUint64 count) {
        m_ok = m_ok && count <= GetRemaining();
        return Seek(m_position + count);
    }

    /// The next `count` bytes, in place.
    const qzUint8* ReadBytes(qzUint64 count) {
        const size_t start = m_position;
        return Skip(count) ? m_data + start : nullptr;
    }

    qzUint8 Read8() { return static_cast<qzUint8>(ReadField(1)); }
    qzUint16 Read16() { return static_cast<qzUint16>(ReadField(2)); }
    qzUint32 Read32() { return ReadField(4); }
    qzInt32 ReadSigned32() { return static_cast<qzInt32>(ReadField(4)); }

private:
    qzUint32 ReadField(size_t width) {
        const qzUint8* bytes = ReadBytes(width);
        qzUint32 value = 0;
        for (size_t i = 0; bytes && i < width; ++i)
            value = value << 8 | bytes[m_order == ByteOrder::Big ? i : width - 1 - i];
        return value;
    }

    const qzUint8* m_data;
    size_t m_size;
    size_t m_position = 0;
    ByteOrder m_order;
    bool m_ok = true;
};

} // namespace qz
