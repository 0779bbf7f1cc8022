#pragma once

#include <qz/images/image.h>

/// Reads portable pixmaps, as text (P3) or bytes (P6), and writes P6. Grey maps and bitmaps pass
/// the probe, and loading refuses them with a message that names their kind.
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
