#pragma once

#include "images/pixels.h"

#include <memory>

namespace qz {

/// Windows keeps 20 entries of a palette for itself.
constexpr int kSystemColourCount = 20;
constexpr int kFreeColourCount = kColourTableSize - kSystemColourCount;

/// Chooses at most `colourCount` colours for a valid image, leaving the other entries of `colours`
/// black, and returns an index for each pixel. Null when memory is short.
std::unique_ptr<qzUint8[]> QuantizeImage(const qzImage& image, int colourCount,
                                         ColourTable& colours);

} // namespace qz
