// Checked reading of bitmap data from files and blocks of memory.
#pragma once

#include <qz/core/string.h>

#include "core/checked_size.h"
#include "graphics/native_bitmap.h"
#include "images/dib_format.h"

#include <string_view>

namespace qz {

/// A DIB whose header has been checked against its data and brought into the 40-byte form.
struct CheckedDib {
    /// Reads a header, masks, a colour table and the bits, which start at `bitsOffset` of the
    /// reader's data or, when that is 0, follow the table.
    static std::optional<CheckedDib> Read(ByteReader& data, qzUint32 bitsOffset = 0);

    FullDibInfo info;
    const qzUint8* bits; // inside the data that was read
};

struct FileContents {
    ByteReader GetReader() const { return ByteReader(bytes.get(), size); }

    Block<> bytes;
    size_t size = 0;
};

/// Nothing when the file cannot be opened, and empty when it cannot be read. Logs neither.
std::optional<FileContents> ReadWholeFile(const qzString& name);

/// Creates or truncates the file. Logs nothing.
bool WriteWholeFile(const qzString& name, std::initializer_list<std::string_view> parts);

} // namespace qz
