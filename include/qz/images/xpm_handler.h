#pragma once

#include <qz/images/image.h>

/// Reads and writes XPM source text. The colour None is the mask colour.
class QZ_API qzXPMHandler : public qzImageHandler {
    QZ_CLASS(qzXPMHandler)

public:
    qzXPMHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
