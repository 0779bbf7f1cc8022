#pragma once

#include <qz/images/image.h>

/// Reads and writes PCX files of version 5 with 256 colours or 24 bits. An image is saved with a
/// palette when its colours fit into one.
class QZ_API qzPCXHandler : public qzImageHandler {
    QZ_CLASS(qzPCXHandler)

public:
    qzPCXHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
