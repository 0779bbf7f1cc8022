/*
 * Turns numbers and strings into bytes on another stream and back again. Integers follow the byte
 * order in m_bigEndian, while floating point values take ten bytes, big end first, whatever that
 * setting is. A string is a 32-bit byte count followed by its bytes, with no terminator. The shift
 * operators end in a few fixed-width reads and writes, so the reader must ask for the same widths
 * in the same order as the writer used.
 */
#include <qz/streams/data_stream.h>

#include "core/byte_reader.h"
#include "streams/read_whole.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using qz::ByteOrder;

namespace {

// The extended format: a sign bit, a biased exponent and a significand with its integer bit.
constexpr unsigned kExponentBytes = 2;
constexpr unsigned kSignificandBytes = 8;
constexpr unsigned kSignificandBits = 64;
constexpr unsigned kSignBit = 0x8000;
constexpr int kInfiniteExponent = 0x7FFF;
constexpr int kExponentBias = 16383;

/// A string is read in pieces, so that a false count claims no more memory than bytes arrive.
constexpr qzUint32 kStringPieceSize = 64 * 1024;

// The bytes 12 34 (hex) give 0x1234 as Big and 0x3412 as Little. A width above 8 would shift the
// first bytes out of the value.
qzUint64 Decode(const qzUint8* bytes, unsigned width, ByteOrder order) {
    qzUint64 value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = value << 8 | bytes[order == ByteOrder::Big ? i : width - 1 - i];
    return value;
}

// The lowest byte is taken off first, so Big fills the array from its end: 0x1234 with width 2
// becomes 12 34.
void Encode(qzUint64 value, qzUint8* bytes, unsigned width, ByteOrder order) {
    for (unsigned i = 0; i < width; ++i, value >>= 8)
        bytes[order == ByteOrder::Big ? width - 1 - i : i] = static_cast<qzUint8>(value);
}

/// Reads the bytes of a value whole, unless its data ends or fails first. A value that came in
/// pieces is handed out once more from the bytes pushed back, so that LastRead() counts all of it.
unsigned ReadField(qzInputStream& stream, void* buffer, unsigned size) {
    const unsigned count = qz::ReadWhole(stream, buffer, size);
    // LastRead() below size means that the last piece was only part of the value. The second read
    // happens only if every byte could be pushed back.
    if (count == size && stream.LastRead() < size && stream.Ungetch(buffer, size) == size)
        stream.Read(buffer, size);
    return count;
}

} // namespace

qzUint64 qzDataInputStream::ReadInteger(unsigned width) {
    // The array starts as zeros, so a value cut short is decoded with zeros for what is missing: a
    // big-endian 32-bit read that gets only 01 02 returns 0x01020000. The stream's state, not the
    // result, tells the caller. The width must not exceed 8.
    qzUint8 bytes[sizeof(qzUint64)] = {};
    ReadField(*m_stream, bytes, width);
    return Decode(bytes, width, m_bigEndian ? ByteOrder::Big : ByteOrder::Little);
}

qzUint8 qzDataInputStream::Read8() {
    return static_cast<qzUint8>(ReadInteger(sizeof(qzUint8)));
}

qzUint16 qzDataInputStream::Read16() {
    return static_cast<qzUint16>(ReadInteger(sizeof(qzUint16)));
}

qzUint32 qzDataInputStream::Read32() {
    return static_cast<qzUint32>(ReadInteger(sizeof(qzUint32)));
}

qzULongLongNative qzDataInputStream::Read64() {
    return ReadInteger(sizeof(qzUint64));
}

double qzDataInputStream::ReadDouble() {
    qzUint8 bytes[kExponentBytes + kSignificandBytes] = {};
    ReadField(*m_stream, bytes, sizeof bytes);

    const qzUint64 head = Decode(bytes, kExponentBytes, ByteOrder::Big);
    const qzUint64 significand = Decode(bytes + kExponentBytes, kSignificandBytes, ByteOrder::Big);
    const int exponent = static_cast<int>(head & ~kSignBit);
    // The significand is taken as a whole number, so the scale also removes its 63 places after
    // the integer bit. For 1.0 the exponent field is 0x3FFF and the significand 2^63, which gives
    // a scale of 16383 - 16383 - 63 = -63 and 2^63 * 2^-63 = 1.
    const int scale = exponent - kExponentBias - static_cast<int>(kSignificandBits - 1);
    // The largest exponent is infinity with an empty fraction (with or without the integer bit,
    // as writers differ), and not a number with any other.
    const bool fraction = significand << 1 != 0;
    // The 64-bit significand is rounded to the precision of a double. A value beyond the range of
    // a double comes out of ldexp as infinity, and one that is too small as zero.
    const double magnitude = exponent != kInfiniteExponent
                                 ? std::ldexp(static_cast<double>(significand), scale)
                             : fraction ? std::nan("")
                                        : HUGE_VAL;
    return head & kSignBit ? -magnitude : magnitude;
}

qzString qzDataInputStream::ReadString() {
    qzString text;
    std::string piece;
    bool open = true;
    // A count of 150000 is read as 65536, 65536 and 18928 bytes. A piece that comes up short sets
    // left to 0, which ends the loop with the text gathered so far.
    for (qzUint32 left = Read32(); left > 0;) {
        const unsigned wanted = std::min(left, kStringPieceSize);
        piece.resize(wanted);
        const unsigned count = ReadField(*m_stream, piece.data(), wanted);
        const auto length = static_cast<unsigned>(strnlen(piece.data(), count));
        // The text stops at the first zero byte or at a failed append, but the loop goes on
        // reading, so that the stream ends up behind the whole string and the next value is read
        // from its proper place.
        open = open && text.ConcatSelf(static_cast<int>(length), piece.data()) && length == count;
        left = count == wanted ? left - count : 0;
    }
    return text;
}

qzDataInputStream& qzDataInputStream::operator>>(qzString& value) {
    value = ReadString();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(char& value) {
    value = static_cast<char>(Read8());
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(signed char& value) {
    value = static_cast<signed char>(Read8());
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(unsigned char& value) {
    value = Read8();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(short& value) {
    value = static_cast<short>(Read16());
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(unsigned short& value) {
    value = Read16();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(int& value) {
    value = static_cast<int>(Read32());
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(unsigned& value) {
    value = Read32();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(qzULongLongNative& value) {
    value = Read64();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(double& value) {
    value = ReadDouble();
    return *this;
}

qzDataInputStream& qzDataInputStream::operator>>(float& value) {
    value = static_cast<float>(ReadDouble());
    return *this;
}

// Only the lowest width bytes of the value are written, so a negative number goes out in two's
// complement: a short of -2 is FF FE in big-endian order, and the cast in the matching read brings
// -2 back.
void qzDataOutputStream::WriteInteger(qzUint64 value, unsigned width) {
    qzUint8 bytes[sizeof(qzUint64)];
    Encode(value, bytes, width, m_bigEndian ? ByteOrder::Big : ByteOrder::Little);
    m_stream->Write(bytes, width);
}

void qzDataOutputStream::Write8(qzUint8 value) {
    WriteInteger(value, sizeof value);
}

void qzDataOutputStream::Write16(qzUint16 value) {
    WriteInteger(value, sizeof value);
}

void qzDataOutputStream::Write32(qzUint32 value) {
    WriteInteger(value, sizeof value);
}

void qzDataOutputStream::Write64(qzULongLongNative value) {
    WriteInteger(value.GetValue(), sizeof(qzUint64));
}

void qzDataOutputStream::WriteDouble(double value) {
    // The sign of -0 and of a negative not-a-number is kept too.
    unsigned head = std::signbit(value) ? kSignBit : 0;
    // Zero keeps this significand and an exponent field of 0, and infinity keeps it too, since an
    // empty fraction is what ReadDouble takes for infinity.
    qzUint64 significand = 0;
    if (std::isinf(value)) {
        head |= kInfiniteExponent;
    } else if (std::isnan(value)) {
        head |= kInfiniteExponent;
        // The two top bits are the integer bit and the highest fraction bit, so ReadDouble finds a
        // fraction and returns not-a-number.
        significand = qzUint64{3} << (kSignificandBits - 2);
    } else if (value != 0) {
        // The fraction lies in [0.5, 1), and every exponent of a double fits the wider field.
        int exponent = 0;
        // For 1.0 frexp gives 0.5 and exponent 1, so the field is 1 - 1 + 16383 = 0x3FFF and the
        // significand 0.5 * 2^64 = 2^63. A double has at most 53 significant bits, so nothing is
        // rounded off.
        const double fraction = std::frexp(std::fabs(value), &exponent);
        head |= exponent - 1 + kExponentBias;
        significand = static_cast<qzUint64>(std::ldexp(fraction, kSignificandBits));
    }

    qzUint8 bytes[kExponentBytes + kSignificandBytes];
    Encode(head, bytes, kExponentBytes, ByteOrder::Big);
    Encode(significand, bytes + kExponentBytes, kSignificandBytes, ByteOrder::Big);
    m_stream->Write(bytes, sizeof bytes);
}

void qzDataOutputStream::WriteString(const qzString& text) {
    *this << text.c_str();
}

// A null pointer is written like an empty text, as a count of 0 alone. strlen sets the count, so a
// qzString that holds a zero byte is written only up to it.
qzDataOutputStream& qzDataOutputStream::operator<<(const char* text) {
    const auto length = static_cast<qzUint32>(text ? std::strlen(text) : 0);
    Write32(length);
    if (length > 0)
        m_stream->Write(text, length);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(const qzString& text) {
    return *this << text.c_str();
}

qzDataOutputStream& qzDataOutputStream::operator<<(char value) {
    Write8(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(signed char value) {
    Write8(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(unsigned char value) {
    Write8(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(short value) {
    Write16(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(unsigned short value) {
    Write16(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(int value) {
    Write32(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(unsigned value) {
    Write32(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(qzULongLongNative value) {
    Write64(value);
    return *this;
}

qzDataOutputStream& qzDataOutputStream::operator<<(double value) {
    WriteDouble(value);
    return *this;
}

// A float is widened and takes the same ten bytes as a double, so either type can read what the
// other wrote.
qzDataOutputStream& qzDataOutputStream::operator<<(float value) {
    WriteDouble(value);
    return *this;
}
