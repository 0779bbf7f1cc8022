#pragma once

#include <qz/images/image.h>

/// Reads one frame of a GIF file, in the size of that frame, and counts the frames that an index
/// can choose; it cannot save. The transparent colour becomes the mask colour (255, 0, 255).
class QZ_API qzGIFHandler : public qzImageHandler {
    QZ_CLASS(qzGIFHandler)

public:
    qzGIFHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;
    int GetImageCount(qzInputStream& stream) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
