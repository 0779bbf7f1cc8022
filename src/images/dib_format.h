// The layout of a device-independent bitmap.
#pragma once

#include "core/byte_reader.h"

#include <optional>

namespace qz {

constexpr unsigned kDibFileHeaderSize = 14;
constexpr unsigned kDibInfoHeaderSize = 40;
constexpr unsigned kDibColourSize = 4;
/// The oldest header, with 16-bit sizes and colours of three bytes.
constexpr unsigned kDibCoreHeaderSize = 12;
constexpr unsigned kDibCoreColourSize = 3;
/// The shortest header of the kind with 32-bit sizes; its missing fields are 0.
constexpr unsigned kDibShortestInfoHeaderSize = 16;
/// The first header long enough to hold a mask for alpha, which it keeps at kDibAlphaMaskOffset.
constexpr unsigned kDibAlphaHeaderSize = 56;
constexpr unsigned kDibAlphaMaskOffset = 52;
/// The longest header of OS/2.
constexpr unsigned kDibOs2HeaderSize = 64;
constexpr unsigned kDibMasksSize = 12; // the three masks of a bitmap with bit fields
constexpr qzUint16 kDibSignature = 'B' | 'M' << 8;

enum DibCompression : qzUint32 { kDibPlain, kDibRle8, kDibRle4, kDibBitFields };

/// Rows are padded to a multiple of four bytes.
constexpr qzInt64 GetDibRowSize(qzInt64 width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

constexpr bool IsDibDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

constexpr bool CompressionSuitsDepth(qzUint32 compression, int bits) {
    return compression == kDibPlain || (compression == kDibRle8 && bits == 8) ||
           (compression == kDibRle4 && bits == 4) ||
           (compression == kDibBitFields && (bits == 16 || bits == 32));
}

/// The fields of an information header that matter to a reader.
struct DibHeader {
    /// Reads the fields of the oldest header, after its size.
    static DibHeader ReadCore(ByteReader& reader) {
        DibHeader header;
        header.size = kDibCoreHeaderSize;
        header.width = reader.Read16();
        header.height = reader.Read16();
        reader.Skip(2); // planes
        header.bits = reader.Read16();
        header.colourSize = kDibCoreColourSize;
        return header;
    }

    /// Reads the first 40 bytes; `size` may announce more.
    static DibHeader Read(ByteReader& reader) {
        DibHeader header;
        header.size = reader.Read32();
        header.width = reader.ReadSigned32();
        header.height = reader.ReadSigned32();
        reader.Skip(2); // planes
        header.bits = reader.Read16();
        header.compression = reader.Read32();
        header.imageSize = reader.Read32();
        reader.Skip(8); // resolution
        header.coloursUsed = reader.Read32();
        reader.Skip(4); // colours important
        return header;
    }

    /// The number of entries in the colour table.
    qzUint32 GetColourCount() const {
        return coloursUsed != 0 ? coloursUsed : bits <= 8 ? 1u << bits : 0;
    }

    qzUint32 size = 0;
    qzInt32 width = 0;
    qzInt32 height = 0;
    int bits = 0;
    qzUint32 compression = kDibPlain;
    qzUint32 imageSize = 0;
    qzUint32 coloursUsed = 0;
    unsigned colourSize = kDibColourSize;
    std::optional<qzUint32> alphaMask; // only in long headers
};

} // namespace qz
