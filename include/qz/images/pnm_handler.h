#pragma once

#include <qz/images/image.h>

/// Reads portable anymaps: bitmaps (P1, P4), grey maps (P2, P5) and pixmaps (P3, P6), as text or
/// bytes, with samples of up to 16 bits scaled to 8. Of several pictures in one file, the first is
/// read. Writes colour pixmaps (P6), or a grey map (P5) or a bitmap (P4) when the file is named
/// so and the picture is all grey or all black and white.
class QZ_API qzPNMHandler : public qzImageHandler {
    QZ_CLASS(qzPNMHandler)

public:
    qzPNMHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
