#pragma once

#include <qz/images/image.h>

/// The values of the image option qzIMAGE_OPTION_BMP_FORMAT.
enum qzBMPFormat {
    qzBMP_FORMAT_2_COLOURS = 1,   ///< Quantised.
    qzBMP_FORMAT_BLACK_WHITE = 2, ///< White where red is 128 or more.
    qzBMP_FORMAT_16_COLOURS = 4,  ///< Quantised.
    qzBMP_FORMAT_256_COLOURS = 8, ///< Quantised.
    qzBMP_FORMAT_GREY = 9,
    qzBMP_FORMAT_RED_AS_GREY = 10,
    qzBMP_FORMAT_OWN_PALETTE = 11, ///< The nearest colours of the image's palette.
    qzBMP_FORMAT_TRUE_COLOUR = 24  ///< The default.
};

/// Reads Windows bitmap files of 1 to 32 bits a pixel, uncompressed, run-length encoded or with bit
/// fields, up to 32767 pixels each way, stored from the bottom or the top, and those with the older
/// 12- and 16-byte headers; writes them uncompressed. A file that ends inside its pixels still
/// loads, without its alpha. Where the alpha of a 32-bit file, or of a file whose header has a mask
/// for it, is not all 0, it decides transparency (a pixel below 128 is masked) and is kept for
/// blending, as the PNG handler does.
class QZ_API qzBMPHandler : public qzImageHandler {
    QZ_CLASS(qzBMPHandler)

public:
    qzBMPHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;

    /// Without `isBmp` the data is the picture of an icon: it has no file header, its height is
    /// doubled and a mask follows the pixels.
    bool LoadDib(qzImage* image, qzInputStream& stream, bool verbose, bool isBmp);

    /// Reads what follows the headers. `pixelOffset` is a stream position, used with `isBmp` only.
    /// A negative height means rows from the top.
    bool DoLoadDib(qzImage* image, int width, int height, int bits, int colours, int compression,
                   long pixelOffset, qzInputStream& stream, bool verbose, bool isBmp,
                   bool hasColourTable);

    /// With `isMask` only the pixel rows are written.
    bool SaveDib(qzImage* image, qzOutputStream& stream, bool verbose, bool isBmp, bool isMask);

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
