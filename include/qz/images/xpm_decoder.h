#pragma once

#include <qz/images/image.h>

/// Turns XPM pictures into images. The colour None becomes the mask colour (255, 0, 255). A colour
/// or pixel that cannot be understood is logged and becomes magenta or black.
class QZ_API qzXPMDecoder {
public:
    /// Leaves the stream where it was.
    bool CanRead(qzInputStream& stream);

    /// Reads the rest of the stream as source text. The image is invalid on failure.
    qzImage ReadFile(qzInputStream& stream);

    /// The array must have as many strings as its first one announces.
    qzImage ReadData(const char* const* data);
};
