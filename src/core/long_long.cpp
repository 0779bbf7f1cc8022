#include <qz/core/long_long.h>

namespace {

using Bytes = unsigned char[sizeof(qzUint64)];

const unsigned char* StoreBigEndian(Bytes& bytes, qzUint64 value) {
    for (size_t i = sizeof bytes; i-- > 0; value >>= 8)
        bytes[i] = static_cast<unsigned char>(value);
    return bytes;
}

} // namespace

const unsigned char* qzLongLongNative::asArray() const {
    static Bytes bytes;
    return StoreBigEndian(bytes, GetValue());
}

qzString qzLongLongNative::ToString() const {
    return qzString() << GetValue();
}

const unsigned char* qzULongLongNative::asArray() const {
    static Bytes bytes;
    return StoreBigEndian(bytes, GetValue());
}

qzString qzULongLongNative::ToString() const {
    return qzString() << GetValue();
}
