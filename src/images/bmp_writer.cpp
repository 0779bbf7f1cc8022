/*
 * Encodes an image as an uncompressed device-independent bitmap, either as a whole BMP file or as
 * the parts that an icon stores. SaveDib checks the image and its format option, then drives a
 * DibWriter, which derives depth, colour count and row size from the format and writes headers,
 * colour table and pixel rows in that order. ChooseColours must run before the table and the rows
 * are written, since it fills the palette and the quantized indices that they read.
 */
#include <qz/images/bmp_handler.h>

#include "images/codec_support.h"
#include "images/dib_format.h"
#include "images/graphics_bridge.h"
#include "images/quantizer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using namespace qz;

namespace {

constexpr qzUint32 kResolution = 72;

int GetDepth(int format) {
    switch (format) {
    case qzBMP_FORMAT_2_COLOURS:
    case qzBMP_FORMAT_BLACK_WHITE: return 1;
    case qzBMP_FORMAT_16_COLOURS: return 4;
    case qzBMP_FORMAT_256_COLOURS:
    case qzBMP_FORMAT_GREY:
    case qzBMP_FORMAT_RED_AS_GREY:
    case qzBMP_FORMAT_OWN_PALETTE: return 8;
    default: return 24;
    }
}

class DibWriter {
public:
    DibWriter(const qzImage& image, int format, qzOutputStream& stream)
        : m_image(image), m_pixels(image), m_stream(stream), m_format(format),
          m_bits(GetDepth(format)), m_colourCount(m_bits <= 8 ? 1 << m_bits : 0),
          m_rowSize(GetDibRowSize(m_pixels.width, m_bits)) {}

    bool WriteFileHeader() const {
        // Leads past both headers and the table: 14 + 40 + 4 * 256 = 1078 for 8 bits, but 54 for
        // 24 bits, where there is no table. It has to agree with what WriteInfoHeader and
        // WriteColourTable put out.
        const qzUint32 pixelOffset =
            kDibFileHeaderSize + kDibInfoHeaderSize + kDibColourSize * m_colourCount;
        FieldWriter header;
        header.Put16(kDibSignature).Put32(pixelOffset + GetImageSize());
        return header.Put32(0).Put32(pixelOffset).WriteTo(m_stream);
    }

    bool WriteInfoHeader(bool isIcon) const {
        FieldWriter header;
        header.Put32(kDibInfoHeaderSize).Put32(m_pixels.width);
        // An icon's header counts the rows of the colours and those of the mask that follows them,
        // hence twice the height.
        header.Put32(isIcon ? 2 * m_pixels.height : m_pixels.height);
        header.Put16(1).Put16(m_bits).Put32(kDibPlain).Put32(GetImageSize());
        header.Put32(kResolution).Put32(kResolution).Put32(m_colourCount).Put32(0);
        return header.WriteTo(m_stream);
    }

    /// False when memory is short.
    bool ChooseColours() {
        switch (m_format) {
        case qzBMP_FORMAT_2_COLOURS:
        case qzBMP_FORMAT_16_COLOURS:
        case qzBMP_FORMAT_256_COLOURS:
            m_quantized =
                QuantizeImage(m_image, std::min(m_colourCount, kFreeColourCount), m_colours);
            return m_quantized != nullptr;
        case qzBMP_FORMAT_BLACK_WHITE: m_colours = {kBlack, kWhite}; return true;
        case qzBMP_FORMAT_OWN_PALETTE: m_colours = ReadPalette(m_image); return true;
        default:
            // The grey formats get a ramp in which the index is the brightness. With 24 bits the
            // count is 0 and nothing is filled in.
            for (int i = 0; i < m_colourCount; ++i)
                m_colours[i] = {qzUint8(i), qzUint8(i), qzUint8(i)};
            return true;
        }
    }

    bool WriteColourTable() const {
        FieldWriter table;
        for (int i = 0; i < m_colourCount; ++i)
            table.Put32(m_colours[i].Key());
        return table.WriteTo(m_stream);
    }

    bool WriteRows() {
        std::vector<qzUint8> row(m_rowSize);
        // A positive height in the header announces that the bottom row comes first.
        for (int y = m_pixels.height - 1; y >= 0; --y) {
            if (m_bits == 24)
                SwapRedAndBlue(m_pixels.RowBytes(y), row.data(), m_pixels.width);
            else
                PackIndices(y, row);
            if (!WriteAll(m_stream, row.data(), row.size()))
                return false;
        }
        return true;
    }

private:
    // Padding counts too: 5 by 3 pixels of 24 bits take rows of 16 bytes, 48 in all.
    qzUint32 GetImageSize() const { return m_rowSize * m_pixels.height; }

    void PackIndices(int y, std::vector<qzUint8>& row) {
        // The indices are OR-ed in, so bits of the row before would show through; it also keeps
        // the padding 0.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < m_pixels.width; ++x) {
            // The leftmost pixel takes the highest bits. With 4 bits, x = 3 starts at bit 12,
            // which is byte 1 with a shift of 0, its low half. The product is made in 64 bits
            // because it could overflow an int in a very wide image.
            const qzInt64 bit = qzInt64{x} * m_bits;
            row[bit / 8] |= GetIndex(x, y) << (8 - m_bits - bit % 8);
        }
    }

    qzUint8 GetIndex(int x, int y) {
        const Rgb colour = m_pixels.Row(y)[x];
        switch (m_format) {
        // Looks at red alone. The results 0 and 1 are the places of black and white in the table
        // from ChooseColours.
        case qzBMP_FORMAT_BLACK_WHITE: return colour.red >= 128;
        case qzBMP_FORMAT_GREY:
            // In whole numbers, so that a grey keeps its value.
            return (299 * colour.red + 587 * colour.green + 114 * colour.blue) / 1000;
        case qzBMP_FORMAT_RED_AS_GREY: return colour.red;
        case qzBMP_FORMAT_OWN_PALETTE: return FindNearest(colour);
        default: return m_quantized[size_t(y) * m_pixels.width + x];
        }
    }

    qzUint8 FindNearest(Rgb colour) {
        const auto [entry, isNew] = m_nearest.try_emplace(colour.Key());
        if (isNew)
            entry->second = FindInPalette(m_image, colour);
        return entry->second;
    }

    // The order matters to the constructor: m_colourCount and m_rowSize are computed from m_bits,
    // and m_rowSize from m_pixels as well. Image and stream are held by reference and must outlive
    // the writer.
    const qzImage& m_image;
    const Pixels m_pixels;
    qzOutputStream& m_stream;
    const int m_format;
    const int m_bits;
    const int m_colourCount;
    const qzUint32 m_rowSize;
    ColourTable m_colours = {};
    std::unique_ptr<qzUint8[]> m_quantized;
    std::unordered_map<qzUint32, qzUint8> m_nearest; // saves a call to Windows for each pixel
};

} // namespace

bool qzBMPHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    return SaveDib(image, stream, verbose, true, false);
}

// With `isBmp` false the file header is left out and the height is doubled, as an icon needs.
// `isMask` leaves out the information header and the colour table, so that a mask's rows can
// follow a picture already written.
bool qzBMPHandler::SaveDib(qzImage* image, qzOutputStream& stream, bool verbose, bool isBmp,
                           bool isMask) {
    if (!image)
        return false;
    if (!image->Ok())
        return Fail(verbose, "BMP: Couldn't save invalid image.");
    const int format = image->GetOptionInt(qzIMAGE_OPTION_BMP_FORMAT);
    if (format == qzBMP_FORMAT_OWN_PALETTE && !image->HasPalette())
        return Fail(verbose, "BMP: qzImage doesn't have own qzPalette.");

    DibWriter writer(*image, format, stream);
    if (!writer.ChooseColours())
        return Fail(verbose, "BMP: Couldn't allocate memory.");
    if (isBmp && !writer.WriteFileHeader())
        return Fail(verbose, "BMP: Couldn't write the file (Bitmap) header.");
    if (!isMask && !writer.WriteInfoHeader(!isBmp))
        return Fail(verbose, "BMP: Couldn't write the file (BitmapInfo) header.");
    if (!isMask && !writer.WriteColourTable())
        return Fail(verbose, "BMP: Couldn't write RGB color map.");
    return writer.WriteRows() || Fail(verbose, "BMP: Couldn't write data.");
}
