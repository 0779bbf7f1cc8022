// The directory at the start of an icon or cursor file.
#pragma once

#include "core/byte_reader.h"

namespace qz {

constexpr unsigned kIconHeaderSize = 6;
constexpr unsigned kIconEntrySize = 16;
/// An entry's side is one byte, in which 0 stands for the largest side, 256.
constexpr int kLargestIconSide = 256;

enum IconFileType { kIconFile = 1, kCursorFile = 2 };

struct IconHeader {
    static IconHeader Read(ByteReader& reader) {
        reader.Skip(2); // reserved
        return {reader.Read16(), reader.Read16()};
    }

    int type;
    int count;
};

inline int ReadIconSide(ByteReader& reader) {
    const int stored = reader.Read8();
    return stored == 0 ? kLargestIconSide : stored;
}

struct IconEntry {
    static IconEntry Read(ByteReader& reader) {
        IconEntry entry;
        entry.width = ReadIconSide(reader);
        entry.height = ReadIconSide(reader);
        entry.colourCount = reader.Read8();
        reader.Skip(1); // reserved
        entry.hotSpotX = reader.Read16();
        entry.hotSpotY = reader.Read16();
        entry.size = reader.Read32();
        entry.offset = reader.Read32();
        return entry;
    }

    /// The byte that a side of 1 to 256 is stored in.
    static int StoredSide(int side) { return side % kLargestIconSide; }

    int width; // 1 to 256
    int height;
    int colourCount; // 0 for 256 or more
    int hotSpotX;    // an icon has its planes and depth in these two
    int hotSpotY;
    qzUint32 size;
    qzUint32 offset; // from the start of the directory
};

} // namespace qz
