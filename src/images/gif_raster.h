// The compressed pixels of a GIF frame.
#pragma once

#include "images/codec_support.h"

namespace qz {

/// Passes a chain of data sub-blocks and the empty one that ends it.
void SkipSubBlocks(ByteSource& source);

/// Expands a frame's raster data, from its code size to the end of its sub-blocks, into `count`
/// palette indices in the order of the file. With null for `indices` the data is only checked.
/// Data that ends early is no error and leaves the rest alone.
bool ReadGifRaster(ByteSource& source, qzUint8* indices, size_t count);

/// Copies rows from the order of an interlaced file into the order of the picture.
void DeinterlaceGif(const qzUint8* from, qzUint8* to, size_t width, size_t height);

} // namespace qz
