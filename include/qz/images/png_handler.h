#pragma once

#include <qz/images/image.h>

/// Reads every kind of PNG file and writes 8-bit RGBA. A pixel that is more than half transparent
/// gets the mask colour (255, 0, 255), and an opaque one of that colour becomes (254, 0, 255). The
/// alpha is kept with the image, so that a bitmap or icon made from it is blended where Windows
/// draws it.
class QZ_API qzPNGHandler : public qzImageHandler {
    QZ_CLASS(qzPNGHandler)

public:
    qzPNGHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
