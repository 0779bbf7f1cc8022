#pragma once

#include <qz/images/image.h>

/// Reads any picture of a TIFF file and writes 8-bit RGB with LZW compression; both need a stream
/// that can seek. A pixel that is more than half transparent gets the mask colour (255, 0, 255).
class QZ_API qzTIFFHandler : public qzImageHandler {
    QZ_CLASS(qzTIFFHandler)

public:
    qzTIFFHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;
    int GetImageCount(qzInputStream& stream) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
