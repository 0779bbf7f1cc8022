/// \file
/// Binary values over a borrowed byte stream. Integers are little-endian unless told otherwise,
/// doubles are 10-byte big-endian extended numbers, and strings are a 32-bit count and the bytes.
/// Ask the byte stream whether a value was moved whole; bytes that did not arrive read as zero.
#pragma once

#include <qz/core/long_long.h>
#include <qz/core/string.h>
#include <qz/streams/stream.h>

class QZ_API qzDataInputStream {
public:
    explicit qzDataInputStream(qzInputStream& stream) : m_stream(&stream) {}

    void UseBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }
    bool IsStreamOk() const { return m_stream->IsStreamOk(); }

    qzUint8 Read8();
    qzUint16 Read16();
    qzUint32 Read32();
    qzULongLongNative Read64();
    double ReadDouble();

    /// Consumes the whole stored string and returns it up to its first zero byte.
    qzString ReadString();

    qzDataInputStream& operator>>(qzString& value);
    qzDataInputStream& operator>>(char& value);
    qzDataInputStream& operator>>(signed char& value);
    qzDataInputStream& operator>>(unsigned char& value);
    qzDataInputStream& operator>>(short& value);
    qzDataInputStream& operator>>(unsigned short& value);
    qzDataInputStream& operator>>(int& value);
    qzDataInputStream& operator>>(unsigned& value);
    qzDataInputStream& operator>>(qzULongLongNative& value);
    qzDataInputStream& operator>>(double& value);
    qzDataInputStream& operator>>(float& value);

private:
    qzUint64 ReadInteger(unsigned width);

    qzInputStream* m_stream;
    bool m_bigEndian = false;
};

class QZ_API qzDataOutputStream {
public:
    explicit qzDataOutputStream(qzOutputStream& stream) : m_stream(&stream) {}

    void UseBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }
    bool IsStreamOk() const { return m_stream->IsStreamOk(); }

    void Write8(qzUint8 value);
    void Write16(qzUint16 value);
    void Write32(qzUint32 value);
    void Write64(qzULongLongNative value);

    /// Negative zero and not-a-number are written as zero.
    void WriteDouble(double value);

    /// Writes the text up to its first zero byte.
    void WriteString(const qzString& text);

    qzDataOutputStream& operator<<(const char* text);
    qzDataOutputStream& operator<<(const qzString& text);
    qzDataOutputStream& operator<<(char value);
    qzDataOutputStream& operator<<(signed char value);
    qzDataOutputStream& operator<<(unsigned char value);
    qzDataOutputStream& operator<<(short value);
    qzDataOutputStream& operator<<(unsigned short value);
    qzDataOutputStream& operator<<(int value);
    qzDataOutputStream& operator<<(unsigned value);
    qzDataOutputStream& operator<<(qzULongLongNative value);
    qzDataOutputStream& operator<<(double value);
    qzDataOutputStream& operator<<(float value);

private:
    void WriteInteger(qzUint64 value, unsigned width);

    qzOutputStream* m_stream;
    bool m_bigEndian = false;
};
