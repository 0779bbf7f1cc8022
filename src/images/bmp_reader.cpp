#include <qz/images/bmp_handler.h>

#include "core/checked_size.h"
#include "images/codec_support.h"
#include "images/dib_format.h"
#include "images/graphics_bridge.h"

#include <algorithm>
#include <vector>

using namespace qz;

namespace {

constexpr int kMaxSide = 32767;

/// One colour component of a 16- or 32-bit pixel.
class BitField {
public:
    BitField(qzUint32 mask = 0) : m_mask(mask), m_shift(mask ? __builtin_clz(mask) : 0) {}

    /// The field with its top bit at bit 7.
    qzUint8 Extract(qzUint32 pixel) const { return (pixel & m_mask) << m_shift >> 24; }

private:
    qzUint32 m_mask;
    int m_shift;
};

/// How the values in the rows become colours.
struct PixelFormat {
    int bits = 0;
    ColourTable colours = {kBlack, kWhite};
    BitField red, green, blue;
};

bool ReadColourTable(qzInputStream& stream, ColourTable& colours, int count) {
    qzUint8 entries[kColourTableSize][kDibColourSize];
    if (!ReadAll(stream, entries, count * kDibColourSize))
        return false;
    colours = {};
    for (int i = 0; i < count; ++i)
        colours[i] = {entries[i][2], entries[i][1], entries[i][0]};
    return true;
}

bool ReadBitFields(qzInputStream& stream, PixelFormat& format) {
    qzUint8 bytes[kDibMasksSize];
    if (!ReadAll(stream, bytes, sizeof bytes))
        return false;
    ByteReader masks(bytes, sizeof bytes);
    const qzUint32 inPixel = format.bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    for (BitField* field : {&format.red, &format.green, &format.blue})
        *field = masks.Read32() & inPixel;
    return true;
}

void SetDefaultBitFields(PixelFormat& format) {
    const int width = format.bits == 16 ? 5 : 8;
    const qzUint32 lowest = (1u << width) - 1;
    format.red = lowest << 2 * width;
    format.green = lowest << width;
    format.blue = lowest;
}

void DecodeRow(const PixelFormat& format, const qzUint8* in, Rgb* out, int count) {
    const int bits = format.bits;
    if (bits == 24) {
        SwapRedAndBlue(in, reinterpret_cast<qzUint8*>(out), count);
    } else if (bits <= 8) {
        const int valueMask = (1 << bits) - 1;
        for (int x = 0, bit = 0; x < count; ++x, bit += bits)
            out[x] = format.colours[in[bit / 8] >> (8 - bits - bit % 8) & valueMask];
    } else {
        for (int x = 0; x < count; ++x, in += bits / 8) {
            const qzUint32 high = bits == 32 ? in[2] | in[3] << 8 : 0;
            const qzUint32 value = in[0] | in[1] << 8 | high << 16;
            out[x] = {format.red.Extract(value), format.green.Extract(value),
                      format.blue.Extract(value)};
        }
    }
}

// Stops where the data does; the rest stays black.
void ReadRows(qzInputStream& stream, const PixelFormat& format, const Pixels& pixels) {
    std::vector<qzUint8> row(GetDibRowSize(pixels.width, format.bits));
    for (int y = pixels.height - 1; y >= 0; --y) {
        const unsigned received = ReadSome(stream, row.data(), row.size());
        const int count = std::min<qzInt64>(pixels.width, qzInt64{received} * 8 / format.bits);
        DecodeRow(format, row.data(), pixels.Row(y), count);
        if (received < row.size())
            return;
    }
}

class RunLengthReader {
public:
    RunLengthReader(qzInputStream& stream, const PixelFormat& format, const Pixels& pixels)
        : m_source(stream), m_format(format), m_pixels(pixels), m_y(pixels.height - 1) {}

    void Read() {
        std::fill(m_pixels.begin(), m_pixels.end(), m_format.colours[0]);
        while (m_y >= 0 && ReadCommand()) {
        }
    }

private:
    // A pair that begins with kEscape is one of these, or the length of a literal run.
    enum { kEscape = 0, kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

    bool ReadCommand() {
        const int count = m_source.Get();
        const int code = m_source.Get();
        if (code == ByteSource::kEnd || (count == kEscape && code == kEndOfBitmap))
            return false;
        if (count == kEscape && code == kEndOfLine) {
            NextRow();
            return true;
        }
        // A full row ends even without its end-of-line.
        if (m_x >= m_pixels.width && !IsRowPadding(count))
            NextRow();
        if (count != kEscape) {
            for (int i = 0; i < count; ++i)
                Put(code, i);
            return true;
        }
        return code == kDelta ? ReadDelta() : ReadLiteralRun(code);
    }

    // Some writers encode the padding of the uncompressed row as a run of its own.
    bool IsRowPadding(int count) {
        const qzInt64 paddedWidth =
            GetDibRowSize(m_pixels.width, m_format.bits) * 8 / m_format.bits;
        return count != kEscape && m_x + count <= paddedWidth && m_source.Peek(0) == kEscape &&
               m_source.Peek(1) == kEndOfLine;
    }

    bool ReadDelta() {
        const int right = m_source.Get();
        const int up = m_source.Get();
        m_x += right;
        m_y -= up;
        return up != ByteSource::kEnd;
    }

    bool ReadLiteralRun(int count) {
        qzUint8 bytes[256];
        const int perByte = 8 / m_format.bits;
        const int size = (count + perByte - 1) / perByte;
        const int received = m_source.Read(bytes, size + size % 2);
        for (int i = 0; i < std::min(count, received * perByte); ++i)
            Put(bytes[i / perByte], i);
        return received >= size;
    }

    // At four bits, the pixels of a run take the high and the low half of a byte in turn.
    void Put(int byte, int indexInRun) {
        const int value = m_format.bits == 8 ? byte : indexInRun % 2 ? byte & 0xF : byte >> 4;
        if (m_pixels.Contains(m_x, m_y))
            m_pixels.Row(m_y)[m_x] = m_format.colours[value];
        ++m_x;
    }

    void NextRow() {
        m_x = 0;
        --m_y;
    }

    ByteSource m_source;
    const PixelFormat& m_format;
    const Pixels& m_pixels;
    int m_x = 0;
    int m_y;
};

// False when the pixels lie beyond the data. Without a position they are taken to follow at once.
bool GoToPixels(qzInputStream& stream, long offset) {
    const long position = stream.TellI();
    if (position == qzBAD_OFFSET)
        return true;
    if (offset >= position)
        return SkipBytes(stream, offset - position);
    return stream.SeekI(offset) != qzBAD_OFFSET;
}

// The position of the pixels in the stream.
std::optional<long> ReadFileHeader(qzInputStream& stream) {
    const long start = std::max(stream.TellI(), 0L);
    qzUint8 bytes[kDibFileHeaderSize];
    if (!ReadAll(stream, bytes, sizeof bytes))
        return std::nullopt;
    ByteReader fields(bytes, sizeof bytes);
    fields.Skip(10); // signature, file size, reserved
    return CheckedSum({start, fields.Read32()});
}

std::optional<DibHeader> ReadInfoHeader(qzInputStream& stream) {
    qzUint8 bytes[kDibInfoHeaderSize];
    if (!ReadAll(stream, bytes, sizeof bytes))
        return std::nullopt;
    ByteReader fields(bytes, sizeof bytes);
    const DibHeader header = DibHeader::Read(fields);
    if (header.size < kDibInfoHeaderSize)
        return std::nullopt;

    const qzUint32 extension = header.size - kDibInfoHeaderSize;
    if (header.compression != kDibBitFields || extension < kDibMasksSize)
        return SkipBytes(stream, extension) ? std::optional(header) : std::nullopt;

    // A long header holds the masks that follow a short one: make them follow this one too.
    qzUint8 masks[kDibMasksSize];
    if (ReadAll(stream, masks, sizeof masks) && SkipBytes(stream, extension - sizeof masks) &&
        stream.Ungetch(masks, sizeof masks))
        return header;
    return std::nullopt;
}

// The reason to refuse the header, or null.
const char* FindFault(const DibHeader& header) {
    if (header.width > kMaxSide)
        return "DIB Header: Image width > 32767 pixels for file.";
    if (header.height > kMaxSide)
        return "DIB Header: Image height > 32767 pixels for file.";
    if (!IsDibDepth(header.bits))
        return "DIB Header: Unknown bitdepth in file.";
    if (header.compression > kDibBitFields)
        return "DIB Header: Unknown encoding in file.";
    if (!CompressionSuitsDepth(header.compression, header.bits))
        return "DIB Header: Encoding doesn't match bitdepth.";
    return nullptr;
}

} // namespace

QZ_DYNAMIC_CLASS(qzBMPHandler, qzImageHandler)

qzBMPHandler::qzBMPHandler() {
    Describe("Windows bitmap file", "bmp", "image/x-bmp", qzBITMAP_TYPE_BMP);
}

bool qzBMPHandler::DoCanRead(qzInputStream& stream) {
    return ReadSignature(stream, "BM");
}

bool qzBMPHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    return LoadDib(image, stream, verbose, true);
}

bool qzBMPHandler::LoadDib(qzImage* image, qzInputStream& stream, bool verbose, bool isBmp) {
    constexpr char kUnreadable[] = "Error in reading image DIB .";
    image->Destroy();
    const std::optional<long> pixelOffset = isBmp ? ReadFileHeader(stream) : 0;
    std::optional<DibHeader> header = pixelOffset ? ReadInfoHeader(stream) : std::nullopt;
    if (!header)
        return Fail(verbose, kUnreadable);
    if (!isBmp)
        header->height /= 2;
    if (const char* fault = FindFault(*header))
        return Fail(verbose, fault);

    qzImage picture;
    const int colours = std::min<qzUint32>(header->GetColourCount(), kColourTableSize);
    if (!DoLoadDib(&picture, header->width, header->height, header->bits, colours,
                   header->compression, *pixelOffset, stream, verbose, isBmp, true))
        return Fail(verbose, kUnreadable);

    if (!isBmp) {
        qzImage mask;
        if (!DoLoadDib(&mask, header->width, header->height, 1, 2, kDibPlain, 0, stream, verbose,
                       false, false))
            return Fail(verbose, "ICO: Error in reading mask DIB.");
        picture.SetMaskFromImage(mask, kWhite.red, kWhite.green, kWhite.blue);
    }
    *image = picture;
    return true;
}

bool qzBMPHandler::DoLoadDib(qzImage* image, int width, int height, int bits, int colours,
                             int compression, long pixelOffset, qzInputStream& stream, bool verbose,
                             bool isBmp, bool hasColourTable) {
    image->Destroy();
    if (!IsDibDepth(bits) || !CompressionSuitsDepth(compression, bits))
        return false;

    PixelFormat format;
    format.bits = bits;
    SetDefaultBitFields(format);
    colours = std::clamp(colours, 0, kColourTableSize);
    if (bits <= 8 && hasColourTable && !ReadColourTable(stream, format.colours, colours))
        return false;
    if (compression == kDibBitFields && !ReadBitFields(stream, format))
        return false;

    if (!image->Create(width, height))
        return Fail(verbose, "BMP: Couldn't allocate memory.");
    if (bits <= 8)
        AttachPalette(*image, format.colours, colours);

    if (!isBmp || GoToPixels(stream, pixelOffset)) {
        const Pixels pixels(*image);
        if (compression == kDibRle8 || compression == kDibRle4)
            RunLengthReader(stream, format, pixels).Read();
        else
            ReadRows(stream, format, pixels);
    }
    if (HasReadFailed(stream))
        image->Destroy();
    return image->Ok();
}
