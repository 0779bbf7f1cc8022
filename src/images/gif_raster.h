// The compressed pixels of a GIF frame.
#pragma once

#include "images/codec_support.h"

#include <algorithm>
#include <optional>

namespace qz {

/// Passes a chain of data sub-blocks and the empty one that ends it.
void SkipSubBlocks(ByteSource& source);

/// Expands a frame's raster data, from its code size to the end of its sub-blocks, into `count`
/// palette indices in the order of the file. With null for `indices` the data is only checked.
/// Data that ends early is no error and leaves the rest alone. The number of indices written, or
/// nothing when the data is damaged.
std::optional<size_t> ReadGifRaster(ByteSource& source, qzUint8* indices, size_t count);

/// The row of the picture that the row at `fileRow` of an interlaced file fills.
size_t InterlacedRow(size_t fileRow, size_t height);

/// Calls `visit(fileOffset, pictureOffset, length)` for each row, whole or begun, of the first
/// `reached` indices of a frame, so that nothing is done for rows that its data never reached.
template <typename Visit>
void VisitGifRows(size_t width, size_t height, bool isInterlaced, size_t reached, Visit visit) {
    for (size_t row = 0; row * width < reached && row < height; ++row) {
        const size_t y = isInterlaced ? InterlacedRow(row, height) : row;
        visit(row * width, y * width, std::min(width, reached - row * width));
    }
}

} // namespace qz
