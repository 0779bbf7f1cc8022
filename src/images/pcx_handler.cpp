/*
 * Loads and saves PCX pictures of 8 bits per plane, with one plane of palette indices or three
 * planes of red, green and blue. Loading runs strictly forward through one ByteSource: the
 * 128-byte header, then the rows, then for one plane the palette, which turns the indices already
 * stored in the pixels into colours. Saving goes the same way round, choosing one plane when the
 * image has at most 256 colours and collecting the palette while the rows are written. Rows are
 * padded to the plane size of the header, and run-length coding covers all planes of a row
 * together.
 */
#include <qz/images/pcx_handler.h>

#include <qz/images/image_histogram.h>

#include "core/byte_reader.h"
#include "images/codec_support.h"
#include "images/graphics_bridge.h"

#include <vector>

using namespace qz;

namespace {

constexpr unsigned kHeaderSize = 128;
constexpr unsigned kPlanesOffset = 65;
constexpr qzUint8 kManufacturer = 10;
constexpr qzUint8 kVersion = 5;
constexpr qzUint8 kRunLengthEncoding = 1;
constexpr qzUint8 kBitsPerPlane = 8;
constexpr qzUint8 kColourPalette = 1;
constexpr qzUint8 kPaletteMark = 12;
// A byte from 0xC0 up is a count in its low six bits, which is why a run holds at most 63 bytes.
constexpr int kRunMark = 0xC0;
constexpr int kMaxRun = 0x3F;
constexpr int kMaxField = 0xFFFF;

struct Header {
    int version;
    bool isEncoded;
    int bits;
    int width;
    int height;
    int planes; // 1 for palette indices, 3 for red, green and blue
    int planeSize;
};

// Takes all 128 bytes at once, so the source stands at the first pixel data afterwards; nothing is
// returned when the data is shorter.
std::optional<Header> ReadHeader(ByteSource& source) {
    qzUint8 bytes[kHeaderSize];
    if (source.Read(bytes, sizeof bytes) != sizeof bytes)
        return std::nullopt;
    ByteReader fields(bytes, sizeof bytes);
    Header header;
    fields.Skip(1); // manufacturer
    header.version = fields.Read8();
    header.isEncoded = fields.Read8() != 0;
    header.bits = fields.Read8();
    const int left = fields.Read16();
    const int top = fields.Read16();
    // The corners are inclusive: left 0 and right 639 make a width of 640.
    header.width = fields.Read16() - left + 1;
    header.height = fields.Read16() - top + 1;
    fields.Seek(kPlanesOffset);
    header.planes = fields.Read8();
    header.planeSize = fields.Read16();
    return header;
}

// A plane at least as wide as the picture is what keeps the indexing in ReadPixels inside its line
// buffer.
bool IsSupported(const Header& header) {
    return header.bits == kBitsPerPlane && (header.planes == 1 || header.planes == 3) &&
           header.planeSize >= header.width;
}

class LineReader {
public:
    LineReader(ByteSource& source, bool isEncoded) : m_source(source), m_isEncoded(isEncoded) {}

    /// False when the data ends first. A run that is too long goes on in the next line.
    bool Read(std::vector<qzUint8>& line) {
        for (qzUint8& byte : line) {
            // A loop, not a test, since a count byte of 0xC0 gives a run of length zero, whose
            // value is dropped.
            while (m_runLength == 0) {
                if (!ReadRun())
                    return false;
            }
            byte = static_cast<qzUint8>(m_value);
            --m_runLength;
        }
        return true;
    }

private:
    // Fetches the next run: 0xC5 0x07 is five bytes of 7, while a byte below 0xC0, or any byte of
    // unencoded data, is a run of one.
    bool ReadRun() {
        m_value = m_source.Get();
        m_runLength = 1;
        if (m_isEncoded && m_value >= kRunMark) {
            m_runLength = m_value & kMaxRun;
            m_value = m_source.Get();
        }
        return m_value != ByteSource::kEnd;
    }

    ByteSource& m_source;
    const bool m_isEncoded;
    int m_value = 0;
    int m_runLength = 0;
};

// The palette comes last, so until then each pixel holds its index in all three components.
bool ReadPixels(ByteSource& source, const Header& header, const Pixels& pixels) {
    LineReader reader(source, header.isEncoded);
    std::vector<qzUint8> line(header.planeSize * header.planes);
    // With one plane the step of 0 puts the same index in all three components. With three planes
    // of size 6, pixel 0 comes from bytes 0, 6 and 12, and padding beyond the width is ignored.
    const int step = header.planes == 3 ? header.planeSize : 0;
    for (int y = 0; y < pixels.height; ++y) {
        if (!reader.Read(line))
            return false;
        for (int x = 0; x < pixels.width; ++x)
            pixels.Row(y)[x] = {line[x], line[x + step], line[x + 2 * step]};
    }
    return true;
}

// Must follow ReadPixels directly, as the mark is expected right after the last row. An index is a
// byte and the table has 256 entries, so no lookup can miss.
bool ApplyPalette(ByteSource& source, qzImage& image) {
    ColourTable colours;
    if (source.Get() != kPaletteMark ||
        source.Read(colours.data(), sizeof colours) != sizeof colours)
        return false;
    for (Rgb& pixel : Pixels(image))
        pixel = colours[pixel.red];
    AttachPalette(image, colours);
    return true;
}

// A run of 100 equal bytes becomes 63 and 37, with count bytes 0xFF and 0xE5.
std::string Encode(const std::vector<qzUint8>& line) {
    std::string encoded;
    for (size_t start = 0, end = 0; start < line.size(); start = end) {
        while (end < line.size() && end - start < kMaxRun && line[end] == line[start])
            ++end;
        // A lone byte from 0xC0 up needs a count too, or it would be read as one: 0xC8 is written
        // as 0xC1 0xC8.
        if (end - start > 1 || line[start] >= kRunMark)
            encoded += static_cast<char>(kRunMark | (end - start));
        encoded += static_cast<char>(line[start]);
    }
    return encoded;
}

class Writer {
public:
    Writer(const qzImage& image, qzOutputStream& stream)
        : m_pixels(image), m_stream(stream), m_planeSize(m_pixels.width + m_pixels.width % 2),
          m_hasPalette(image.CountColours(kColourTableSize) <= kColourTableSize) {
        if (m_hasPalette)
            image.ComputeHistogram(m_histogram);
    }

    // The plane size is the width rounded up to even, so the widest picture that fits is 65534
    // pixels; the height, stored less one, may reach 65536.
    bool FitsHeader() const { return m_planeSize <= kMaxField && m_pixels.height - 1 <= kMaxField; }

    // The palette has to come after the rows, because Store fills it in as they are written.
    bool Write() { return WriteHeader() && WriteLines() && (!m_hasPalette || WritePalette()); }

private:
    int GetPlanes() const { return m_hasPalette ? 1 : 3; }

    bool WriteHeader() const {
        FieldWriter header;
        header.Put8(kManufacturer).Put8(kVersion).Put8(kRunLengthEncoding).Put8(kBitsPerPlane);
        header.Put16(0).Put16(0).Put16(m_pixels.width - 1).Put16(m_pixels.height - 1);
        header.PadTo(kPlanesOffset).Put8(GetPlanes()).Put16(m_planeSize).Put16(kColourPalette);
        return header.PadTo(kHeaderSize).WriteTo(m_stream);
    }

    bool WriteLines() {
        // Starts zeroed, and Store never touches the padding byte of an odd width, so that byte is
        // written as 0.
        std::vector<qzUint8> line(m_planeSize * GetPlanes());
        for (int y = 0; y < m_pixels.height; ++y) {
            for (int x = 0; x < m_pixels.width; ++x)
                Store(m_pixels.Row(y)[x], &line[x]);
            if (!WriteAll(m_stream, Encode(line)))
                return false;
        }
        return true;
    }

    // Puts one pixel into the line, as an index or spread over three planes that lie m_planeSize
    // bytes apart.
    void Store(Rgb colour, qzUint8* firstPlane) {
        if (m_hasPalette) {
            const qzUint8 index = static_cast<qzUint8>(m_histogram[colour.Key()].index);
            m_colours[index] = colour;
            *firstPlane = index;
        } else {
            firstPlane[0] = colour.red;
            firstPlane[m_planeSize] = colour.green;
            firstPlane[2 * m_planeSize] = colour.blue;
        }
    }

    bool WritePalette() const {
        return WriteAll(m_stream, &kPaletteMark, 1) &&
               WriteAll(m_stream, m_colours.data(), sizeof m_colours);
    }

    // Declared ahead of m_planeSize, whose initializer reads it: members are initialized in order
    // of declaration.
    const Pixels m_pixels;
    qzOutputStream& m_stream;
    const int m_planeSize;
    const bool m_hasPalette;
    qzImageHistogram m_histogram;
    ColourTable m_colours = {};
};

} // namespace

QZ_DYNAMIC_CLASS(qzPCXHandler, qzImageHandler)

qzPCXHandler::qzPCXHandler() {
    Describe("PCX file", "pcx", "image/pcx", qzBITMAP_TYPE_PCX);
}

bool qzPCXHandler::DoCanRead(qzInputStream& stream) {
    return stream.GetC() == kManufacturer;
}

bool qzPCXHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    constexpr char kUnsupported[] = "PCX: image format unsupported";
    image->Destroy();
    if (!CallDoCanRead(stream))
        return Fail(verbose, "PCX: this is not a PCX file.");

    ByteSource source(stream);
    const std::optional<Header> header = ReadHeader(source);
    // Tested apart from the rest to give its own message; a header cut short falls through to the
    // next test.
    if (header && header->version < kVersion)
        return Fail(verbose, "PCX: version number too low");
    if (!header || !IsSupported(*header))
        return Fail(verbose, kUnsupported);

    // Decoding goes into a separate image, so a failure halfway leaves the caller's image
    // destroyed and not partly filled.
    qzImage picture;
    if (!CreatePicture(picture, header->width, header->height, "PCX", verbose,
                       "PCX: couldn't allocate memory"))
        return false;
    if (!ReadPixels(source, *header, Pixels(picture)) ||
        (header->planes == 1 && !ApplyPalette(source, picture)))
        return Fail(verbose, kUnsupported);
    *image = picture;
    return true;
}

bool qzPCXHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    Writer writer(*image, stream);
    if (!image->Ok() || !writer.FitsHeader())
        return Fail(verbose, "PCX: invalid image");
    return writer.Write() || Fail(verbose, "PCX: unknown error !!!");
}
