#include "images/gif_raster.h"

#include <algorithm>
#include <vector>

namespace qz {
namespace {

constexpr int kMaxCodeWidth = 12;
constexpr int kCodeCount = 1 << kMaxCodeWidth;

/// Takes codes, lowest bit first, from a chain of sub-blocks.
class CodeReader {
public:
    static constexpr int kNoCode = -1;

    explicit CodeReader(ByteSource& source) : m_source(source) {}

    int Read(int width) {
        for (; m_bitCount < width; m_bitCount += 8) {
            if (m_position == m_size && !ReadBlock())
                return kNoCode;
            m_bits |= m_block[m_position++] << m_bitCount;
        }
        const int code = m_bits & ((1 << width) - 1);
        m_bits >>= width;
        m_bitCount -= width;
        return code;
    }

    void SkipRest() {
        if (!m_hasEnded)
            SkipSubBlocks(m_source);
    }

private:
    bool ReadBlock() {
        m_position = 0;
        m_size = m_source.Get();
        m_hasEnded = m_size <= 0 || m_source.Read(m_block, m_size) != unsigned(m_size);
        return !m_hasEnded;
    }

    ByteSource& m_source;
    qzUint8 m_block[255];
    int m_size = 0;
    int m_position = 0;
    qzUint32 m_bits = 0;
    int m_bitCount = 0;
    bool m_hasEnded = false;
};

// Every string of the LZW table has been written before, so the table only says where.
struct Span {
    size_t start = 0;
    size_t length = 0;
};

void Repeat(qzUint8* indices, const Span& from, size_t to, size_t room) {
    // Byte by byte, because the newest string ends with its own first byte.
    for (size_t i = 0; i < std::min(from.length, room); ++i)
        indices[to + i] = indices[from.start + i];
}

std::optional<size_t> Expand(CodeReader& codes, int codeSize, qzUint8* indices, size_t count) {
    const int clearCode = 1 << codeSize;
    const int endCode = clearCode + 1;
    std::vector<Span> table(kCodeCount);
    int freeCode = endCode + 1;
    int width = codeSize + 1;
    Span previous; // empty directly after a clear

    size_t position = 0;
    for (; position < count; position += previous.length) {
        int code = codes.Read(width);
        if (code == CodeReader::kNoCode || code == endCode)
            break;
        if (code == clearCode) {
            freeCode = endCode + 1;
            width = codeSize + 1;
            previous = {};
            continue;
        }
        if (previous.length != 0 && freeCode < kCodeCount) {
            table[freeCode++] = {previous.start, previous.length + 1};
            if (freeCode >= 1 << width && width < kMaxCodeWidth)
                ++width;
        }
        if (code >= freeCode) {
            // Directly after a clear no string can be repeated. Otherwise a code beyond the table
            // stands for the newest one, which repeats the string before it and its first byte.
            if (previous.length == 0)
                return std::nullopt;
            code = freeCode - 1;
        }

        const bool isLiteral = code < clearCode;
        if (indices && isLiteral)
            indices[position] = static_cast<qzUint8>(code);
        else if (indices)
            Repeat(indices, table[code], position, count - position);
        previous = {position, isLiteral ? 1 : std::min(table[code].length, count - position)};
    }
    return position;
}

} // namespace

void SkipSubBlocks(ByteSource& source) {
    qzUint8 dropped[255];
    for (int size = source.Get(); size > 0; size = source.Get())
        source.Read(dropped, size);
}

std::optional<size_t> ReadGifRaster(ByteSource& source, qzUint8* indices, size_t count) {
    const int codeSize = source.Get();
    if (codeSize == ByteSource::kEnd)
        return 0;
    if (codeSize >= kMaxCodeWidth)
        return std::nullopt;
    CodeReader codes(source);
    const std::optional<size_t> reached = Expand(codes, codeSize, indices, count);
    if (reached)
        codes.SkipRest();
    return reached;
}

size_t InterlacedRow(size_t fileRow, size_t height) {
    constexpr struct {
        size_t firstRow;
        size_t step;
    } kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

    for (const auto& pass : kPasses) {
        const size_t rows =
            pass.firstRow < height ? (height - pass.firstRow - 1) / pass.step + 1 : 0;
        if (fileRow < rows)
            return pass.firstRow + fileRow * pass.step;
        fileRow -= rows;
    }
    return height;
}

} // namespace qz
