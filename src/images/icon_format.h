// The directory at the start of an icon or cursor file.
#pragma once

#include "core/byte_reader.h"

namespace qz {

constexpr unsigned kIconHeaderSize = 6;
constexpr unsigned kIconEntrySize = 16;

enum IconFileType { kIconFile = 1, kCursorFile = 2 };

struct IconHeader {
    static IconHeader Read(ByteReader& reader) {
        reader.Skip(2); // reserved
        return {reader.Read16(), reader.Read16()};
    }

    int type;
    int count;
};

struct IconEntry {
    static IconEntry Read(ByteReader& reader) {
        IconEntry entry;
        entry.width = reader.Read8();
        entry.height = reader.Read8();
        entry.colourCount = reader.Read8();
        reader.Skip(1); // reserved
        entry.hotSpotX = reader.Read16();
        entry.hotSpotY = reader.Read16();
        entry.size = reader.Read32();
        entry.offset = reader.Read32();
        return entry;
    }

    int width;
    int height;
    int colourCount; // 0 for 256 or more
    int hotSpotX;    // an icon has its planes and depth in these two
    int hotSpotY;
    qzUint32 size;
    qzUint32 offset; // from the start of the directory
};

} // namespace qz
