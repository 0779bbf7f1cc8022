/*
 * Reduces an image to a small colour table and one index byte a pixel. Both public calls pass
 * through Reduce, which has QuantizeImage lay out the rows and run DoQuantize, then optionally
 * repaints the destination, moves the table up for the system colours and hands out the indices.
 * They differ only in where the finished table goes: to a new palette for the caller, or onto the
 * destination.
 */
#include <qz/images/quantize.h>

#include "images/graphics_bridge.h"
#include "images/quantizer.h"

#include <algorithm>
#include <new>
#include <vector>

using namespace qz;

namespace {

bool Fill(qzImage& destination, const Pixels& source, const qzUint8* index,
          const ColourTable& colours) {
    // A destination of the right size is painted over in place; it is replaced only when the size
    // differs, and kept as it was if the new image cannot be made.
    if (destination.GetWidth() != source.width || destination.GetHeight() != source.height) {
        const qzImage fresh(source.width, source.height);
        if (!fresh.Ok())
            return false;
        destination = fresh;
    }
    for (Rgb& pixel : Pixels(destination))
        pixel = colours[*index++];
    return true;
}

// The indices must be below kFreeColourCount on entry, which Reduce ensures by limiting the colour
// count.
void MakeRoomForSystemColours(ColourTable& colours, qzUint8* indices, size_t count) {
    // The entries move towards the end, so the last is copied first; a forward copy could
    // overwrite entries not yet moved.
    std::copy_backward(colours.begin(), colours.begin() + kFreeColourCount, colours.end());
    ReadSystemPalette(colours, kSystemColourCount);
    for (size_t i = 0; i < count; ++i)
        indices[i] += kSystemColourCount;
}

// Everything but handing out the palette.
std::optional<ColourTable> Reduce(const qzImage& source, qzImage& destination, int colourCount,
                                  unsigned char** indexData, int flags) {
    if (!source.Ok())
        return std::nullopt;
    const Pixels pixels(source);
    const bool withSystemColours = flags & qzQUANTIZE_SYSTEM_COLOURS;
    const int room = withSystemColours ? kFreeColourCount : kColourTableSize;

    ColourTable colours;
    // A request for zero or fewer colours is raised to 1.
    auto indices = QuantizeImage(source, std::clamp(colourCount, 1, room), colours);
    if (!indices)
        return std::nullopt;
    if ((flags & qzQUANTIZE_FILL_DESTINATION) && !Fill(destination, pixels, indices.get(), colours))
        return std::nullopt;
    if (withSystemColours)
        MakeRoomForSystemColours(colours, indices.get(), pixels.size());
    // The caller now owns the array, which came from new[] and so needs delete[]. Without the flag
    // or a place to put it, it is freed on return.
    if ((flags & qzQUANTIZE_RETURN_INDICES) && indexData)
        *indexData = indices.release();
    return colours;
}

} // namespace

// Null when the index array cannot be allocated. The count must be at least 1, or DoQuantize
// returns early and the indices stay uninitialised.
std::unique_ptr<qzUint8[]> qz::QuantizeImage(const qzImage& image, int colourCount,
                                             ColourTable& colours) {
    const Pixels pixels(image);
    std::unique_ptr<qzUint8[]> indices(new (std::nothrow) qzUint8[pixels.size()]);
    if (!indices)
        return nullptr;

    std::vector<qzUint8*> inputRows, outputRows;
    for (int y = 0; y < pixels.height; ++y) {
        inputRows.push_back(pixels.RowBytes(y));
        outputRows.push_back(&indices[size_t(y) * pixels.width]);
    }
    // DoQuantize writes only the first colourCount entries; this makes the others black.
    colours = {};
    qzQuantize::DoQuantize(pixels.width, pixels.height, inputRows.data(), outputRows.data(),
                           reinterpret_cast<qzUint8*>(colours.data()), colourCount);
    return indices;
}

QZ_DYNAMIC_CLASS(qzQuantize, qzObject)

bool qzQuantize::Quantize(const qzImage& source, qzImage& destination, qzPalette** palette,
                          int colours, unsigned char** indexData, int flags) {
    const std::optional<ColourTable> table = Reduce(source, destination, colours, indexData, flags);
    if (table && palette)
        *palette = NewPalette(*table);
    return table.has_value();
}

bool qzQuantize::Quantize(const qzImage& source, qzImage& destination, int colours,
                          unsigned char** indexData, int flags) {
    const std::optional<ColourTable> table = Reduce(source, destination, colours, indexData, flags);
    if (table)
        AttachPalette(destination, *table);
    return table.has_value();
}
