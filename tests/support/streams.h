// Devices and helpers for tests of anything that reads or writes streams.
#pragma once

#include <qz/streams/stream.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qz::test {

/// Everything that the stream still delivers.
inline std::string ReadRest(qzInputStream& stream, unsigned pieceSize = 1000) {
    std::string bytes;
    std::string piece(pieceSize, '\0');
    while (const unsigned count = stream.Read(piece.data(), pieceSize).LastRead())
        bytes.append(piece, 0, count);
    return bytes;
}

/// The same bytes for the same arguments. Fewer `values` make them easier to compress.
inline std::string RandomBytes(size_t size, unsigned values = 256, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random() % values); });
    return bytes;
}

/// A device that takes `room` bytes and then fails.
class LimitedSink : public qzOutputStream {
public:
    explicit LimitedSink(size_t initialRoom = ~size_t{0}) : room(initialRoom) {}

    size_t room;
    std::string bytes;
    std::vector<unsigned> requests;

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override {
        const auto count = static_cast<unsigned>(std::min<size_t>(size, room));
        requests.push_back(size);
        bytes.append(static_cast<const char*>(buffer), count);
        room -= count;
        m_lastError = count < size ? qzSTREAM_WRITE_FAILED : qzSTREAM_OK;
        return count;
    }
};

/// A device that cannot seek, and ends in `ending` after its bytes.
class ForwardSource : public qzInputStream {
public:
    explicit ForwardSource(std::string bytes, qzStreamError ending = qzSTREAM_AT_END)
        : m_bytes(std::move(bytes)), m_ending(ending) {}

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const size_t count = m_bytes.copy(static_cast<char*>(buffer), size, m_position);
        m_position += count;
        m_lastError = count > 0 ? qzSTREAM_OK : m_ending;
        return static_cast<unsigned>(count);
    }

private:
    std::string m_bytes;
    size_t m_position = 0;
    qzStreamError m_ending;
};

} // namespace qz::test
