/*
 * Helpers for the image codecs: error reports whose false result a caller can return directly,
 * size checks before an image is created, and reads and writes that treat a short transfer as a
 * failure. ByteSource puts a buffer before a stream: Peek and Get take bytes from it, Refill tops
 * it up, Read drains it before turning to the stream, and the destructor hands back what is
 * unread.
 */
#include "images/codec_support.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/checked_size.h"
#include "images/pixels.h"
#include "streams/read_whole.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qz {

// CreatePicture narrows both sides to int after this check, so the bounds of int must stay part of
// it.
bool IsHoldable(qzInt64 width, qzInt64 height) {
    return width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX &&
           CheckedProduct({width, height, sizeof(Rgb)});
}

bool Fail(bool verbose, const char* message) {
    if (verbose)
        qzLogError("%s", qzTranslate(message));
    return false;
}

bool Fail(bool verbose, const char* format, const char* detail) {
    if (verbose)
        qzLogError(qzTranslate(format), detail);
    return false;
}

bool FailForSize(qzInt64 width, qzInt64 height, const char* tag, bool verbose,
                 const char* otherwise) {
    if (!verbose)
        return false;
    const bool isEmpty = width <= 0 || height <= 0;
    // The caller's own message gives way when the size itself is too large: 100000 x 100000 is
    // reported with its size even if `otherwise` is given, while 0 x 10 is not.
    if (otherwise && (isEmpty || IsHoldable(width, height)))
        return Fail(verbose, otherwise);
    const char* const reason = isEmpty ? "%s: A picture of %s pixels has nothing to show."
                               : IsHoldable(width, height)
                                   ? "%s: Not enough memory for a picture of %s pixels."
                                   : "%s: A picture of %s pixels is too large: an image holds at "
                                     "most 2 GiB.";
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    qzLogError(qzTranslate(reason), tag, size.c_str());
    return false;
}

bool CreatePicture(qzImage& image, qzInt64 width, qzInt64 height, const char* tag, bool verbose,
                   const char* otherwise) {
    if (IsHoldable(width, height) &&
        image.Create(static_cast<int>(width), static_cast<int>(height)))
        return true;
    // Leaves no earlier picture behind in an image that could not be made.
    image.Destroy();
    return FailForSize(width, height, tag, verbose, otherwise);
}

unsigned ReadSome(qzInputStream& stream, void* buffer, unsigned size) {
    return ReadWhole(stream, buffer, size);
}

bool SkipBytes(qzInputStream& stream, qzUint64 count) {
    char dropped[4096];
    while (count > 0) {
        // Skipping 10000 bytes takes pieces of 4096, 4096 and 1808.
        const auto piece = static_cast<unsigned>(std::min<qzUint64>(count, sizeof dropped));
        if (!ReadAll(stream, dropped, piece))
            return false;
        count -= piece;
    }
    return true;
}

bool ReadSignature(qzInputStream& stream, std::string_view signature) {
    std::string bytes(signature.size(), '\0');
    return ReadAll(stream, bytes.data(), bytes.size()) && bytes == signature;
}

bool PeekSignature(qzInputStream& stream, std::string_view signature) {
    std::string bytes(signature.size(), '\0');
    // Cut to what arrived, so that no filler bytes are pushed back and a stream that is too short
    // compares unequal.
    bytes.resize(ReadSome(stream, bytes.data(), bytes.size()));
    if (!bytes.empty())
        stream.Ungetch(bytes.data(), bytes.size());
    return bytes == signature;
}

bool WriteAll(qzOutputStream& stream, const void* data, size_t size) {
    // "At least", because a counting stream answers with its position.
    return size == 0 || (stream.Write(data, size).LastWrite() >= size && stream.IsStreamOk());
}

ByteSource::~ByteSource() {
    if (m_position < m_size)
        m_stream.Ungetch(m_buffer + m_position, m_size - m_position);
}

// Moves the unread bytes to the front and reads behind them. If one byte is left and Peek(1) wants
// two, that byte is kept and up to 4095 more are asked for. `wanted` must not exceed the buffer.
// Once too few bytes have come, m_hasEnded stops further refills, though bytes still held can be
// read.
bool ByteSource::Refill(unsigned wanted) {
    if (m_hasEnded)
        return false;
    m_size -= m_position;
    std::memmove(m_buffer, m_buffer + m_position, m_size);
    m_position = 0;
    // What has come, and more only while it is less than is wanted.
    while (m_size < wanted && m_size < sizeof m_buffer) {
        const unsigned count =
            m_stream.Read(m_buffer + m_size, sizeof m_buffer - m_size).LastRead();
        m_size += count;
        if (count == 0 || !m_stream.IsStreamOk())
            break;
    }
    m_hasEnded = m_size < wanted;
    return !m_hasEnded;
}

unsigned ByteSource::Read(void* buffer, unsigned size) {
    // Bytes read ahead come first in the stream, so they are handed out before the rest is read
    // straight into the caller's buffer.
    const unsigned held = std::min(size, m_size - m_position);
    std::memcpy(buffer, m_buffer + m_position, held);
    m_position += held;
    return held + ReadSome(m_stream, static_cast<char*>(buffer) + held, size - held);
}

} // namespace qz
