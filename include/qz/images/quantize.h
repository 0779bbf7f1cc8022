#pragma once

#include <qz/core/object.h>

class qzImage;
class qzPalette;

enum {
    /// The palette begins with the 20 system colours, which leaves 236 to choose.
    qzQUANTIZE_SYSTEM_COLOURS = 1,
    /// Hands out one palette index for each pixel, in an array that the caller frees by delete[].
    qzQUANTIZE_RETURN_INDICES = 2,
    /// The destination gets the reduced picture. It is made anew unless it has the source's size.
    qzQUANTIZE_FILL_DESTINATION = 4,

    qzQUANTIZE_DEFAULT =
        qzQUANTIZE_SYSTEM_COLOURS | qzQUANTIZE_RETURN_INDICES | qzQUANTIZE_FILL_DESTINATION
};

/// Reduces an image to between 1 and 256 colours, by median cut and Floyd-Steinberg dithering.
class QZ_API qzQuantize : public qzObject {
    QZ_CLASS(qzQuantize)

public:
    /// `palette`, when given, receives a palette of 256 entries that the caller deletes. False,
    /// with nothing changed, for an invalid source or when memory is short.
    static bool Quantize(const qzImage& source, qzImage& destination, qzPalette** palette,
                         int colours = 236, unsigned char** indexData = nullptr,
                         int flags = qzQUANTIZE_DEFAULT);

    /// The same, but the palette goes to the destination.
    static bool Quantize(const qzImage& source, qzImage& destination, int colours = 236,
                         unsigned char** indexData = nullptr, int flags = qzQUANTIZE_DEFAULT);

    /// Reads rows of RGB; writes rows of indices and three bytes for each of `colours` entries.
    static void DoQuantize(unsigned width, unsigned height, unsigned char** inputRows,
                           unsigned char** outputRows, unsigned char* paletteBytes, int colours);
};
