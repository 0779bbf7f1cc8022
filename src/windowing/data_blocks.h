// Reading the blocks of memory in which other programs send data. Nothing in them is trusted.
#pragma once

#include <qz/core/string_array.h>
#include <qz/windowing/data_format.h>

#include "graphics/packed_dib.h"

namespace qz {

/// A copy of a global block, followed by zeros: code that reads a size field or looks for the end
/// of a text stays within it, however short the block is.
class ForeignBlock {
public:
    explicit ForeignBlock(HGLOBAL handle);

    /// Null if the block is not valid or memory is short.
    const qzUint8* GetBytes() const { return m_bytes.get(); }
    ByteReader GetReader() const { return ByteReader(m_bytes.get(), m_size); }
    bool Holds(const void* start, size_t length) const;

private:
    Block<> m_bytes;
    size_t m_size = 0;
};

/// A reader for data that tells its own size, for which `length` may be 0.
inline ByteReader ReadSelfSized(const void* data, size_t length) {
    return ByteReader(data, !data ? 0 : length != 0 ? length : kMaxBlockSize);
}

/// The length to pass to qzDataObject::SetData(); nothing if the data is cut short or malformed.
std::optional<size_t> MeasureStandardData(qzDataFormat format, ByteReader data);

/// The names that follow a DROPFILES structure.
std::optional<qzArrayString> ReadFileList(ByteReader data);

struct DeviceBitmap {
    UniqueBitmap bitmap; ///< null on failure
    int sourceDepth = 0;
};

DeviceBitmap ReadDib(ByteReader data);

} // namespace qz
