// All that the image formats need of palettes, which belong to the graphics layer above.
#pragma once

#include "images/pixels.h"

namespace qz {

/// Gives the image a palette of the first `count` colours.
void AttachPalette(qzImage& image, const ColourTable& colours, int count = kColourTableSize);

/// The entries of the image's palette, and black where it has none.
ColourTable ReadPalette(const qzImage& image);

/// The index of the nearest entry of the image's palette.
qzUint8 FindInPalette(const qzImage& image, Rgb colour);

/// A palette of all 256 colours, which the caller deletes.
qzPalette* NewPalette(const ColourTable& colours);

/// Overwrites the first `count` colours with those of the screen's palette, if it has one.
void ReadSystemPalette(ColourTable& colours, int count);

} // namespace qz
