#pragma once

#include <qz/images/image.h>

/// Reads colour and grey JPEG files, and writes with the quality of qzIMAGE_OPTION_QUALITY.
/// A file that ends inside its picture still loads; a CMYK file loads as RGB, its inks taken as
/// printed without a colour profile, as viewers show them.
class QZ_API qzJPEGHandler : public qzImageHandler {
    QZ_CLASS(qzJPEGHandler)

public:
    qzJPEGHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
