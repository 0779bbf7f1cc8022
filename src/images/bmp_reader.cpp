#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/images/bmp_handler.h>

#include "core/checked_size.h"
#include "images/codec_support.h"
#include "images/dib_format.h"
#include "images/graphics_bridge.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace qz;

namespace {

constexpr int kMaxSide = 32767;
constexpr unsigned kFieldSize = 4;
constexpr int kWindowsCeDepth = 2; // four colours, which Windows itself does not draw

bool IsReadableDepth(int bits) {
    return IsDibDepth(bits) || bits == kWindowsCeDepth;
}

// The headers of OS/2 are of any size from 16 to 64 bytes, and give compression 3 and 4 other
// meanings; those of Windows have these sizes.
bool IsOs2Header(qzUint32 size) {
    return size >= kDibShortestInfoHeaderSize && size <= kDibOs2HeaderSize &&
           size != kDibInfoHeaderSize && size != kDibInfoHeaderSize + kDibMasksSize &&
           size != kDibAlphaHeaderSize;
}

/// One colour component of a 16- or 32-bit pixel.
class BitField {
public:
    BitField(qzUint32 mask = 0) : m_mask(mask), m_lowest(mask ? __builtin_ctz(mask) : 0) {}

    /// The field stretched to 0 to 255, so that a full field of any width is 255.
    qzUint8 Scale(qzUint32 pixel) const {
        return ScaleToByte((pixel & m_mask) >> m_lowest, m_mask >> m_lowest);
    }

    bool IsPresent() const { return m_mask != 0; }

private:
    qzUint32 m_mask;
    int m_lowest;
};

/// How the values in the rows become colours.
struct PixelFormat {
    int bits = 0;
    ColourTable colours = {kBlack, kWhite};
    BitField red, green, blue, alpha;
};

/// What a header says of the picture that follows it.
struct DibLayout {
    int width;
    int height;
    bool isTopDown;
    int bits;
    int colours;
    unsigned colourSize;
    qzUint32 compression;
    std::optional<qzUint32> alphaMask; // without one, only plain 32-bit rows have alpha
};

bool ReadColourTable(qzInputStream& stream, ColourTable& colours, int count, unsigned entrySize) {
    qzUint8 entries[kColourTableSize * kDibColourSize];
    if (!ReadAll(stream, entries, count * entrySize))
        return false;
    colours = {};
    for (int i = 0; i < count; ++i) {
        const qzUint8* entry = entries + i * entrySize;
        colours[i] = {entry[2], entry[1], entry[0]};
    }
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

// `alpha` may be null.
void DecodeRow(const PixelFormat& format, const qzUint8* in, Rgb* out, qzUint8* alpha, int count) {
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
            out[x] = {format.red.Scale(value), format.green.Scale(value), format.blue.Scale(value)};
            if (alpha)
                alpha[x] = format.alpha.Scale(value);
        }
    }
}

/// The alpha of the rows read, in the order of the file, kept from the first row that has any: many
/// writers leave the fourth byte of a pixel 0, and then it means nothing. It grows as rows arrive,
/// and is given up when the file ends before its last row, so that neither memory nor work follows
/// the size that a header claims.
class AlphaPlane {
public:
    explicit AlphaPlane(const Pixels& pixels, bool isTopDown)
        : m_pixels(pixels), m_isTopDown(isTopDown) {}

    /// False when memory runs out.
    bool Keep(const qzUint8* alpha) {
        const size_t width = m_pixels.width;
        const int row = m_rowsSeen++;
        if (!m_used && std::all_of(alpha, alpha + width, [](qzUint8 value) { return value == 0; }))
            return true;
        if (!m_used)
            m_firstRow = row;
        if (m_used + width > m_capacity && !Grow())
            return false;
        std::copy_n(alpha, width, &m_kept[m_used]);
        m_used += width;
        return true;
    }

    /// The image's pixels with their alpha, or null when no row had any or a row is missing; false
    /// when memory runs out.
    bool Join(Block<Rgba>& joined) const {
        if (!m_used || m_rowsSeen < m_pixels.height)
            return true;
        if (!(joined = TryAllocate<Rgba>(m_pixels.size())))
            return false;
        const size_t width = m_pixels.width;
        for (size_t i = 0; i < m_pixels.size(); ++i)
            joined[i].colour = m_pixels.begin()[i];
        for (int row = m_firstRow; row < m_pixels.height; ++row) {
            const int y = m_isTopDown ? row : m_pixels.height - 1 - row;
            const qzUint8* alpha = &m_kept[(row - m_firstRow) * width];
            for (size_t x = 0; x < width; ++x)
                joined[y * width + x].alpha = alpha[x];
        }
        return true;
    }

private:
    bool Grow() {
        const size_t wanted = std::max(2 * m_capacity, size_t(m_pixels.width));
        void* grown = std::realloc(m_kept.get(), wanted);
        if (!grown)
            return false;
        (void)m_kept.release(); // realloc has moved the block or kept it
        m_kept.reset(static_cast<qzUint8*>(grown));
        m_capacity = wanted;
        return true;
    }

    const Pixels& m_pixels;
    const bool m_isTopDown;
    int m_rowsSeen = 0;
    int m_firstRow = 0;
    Block<qzUint8> m_kept;
    size_t m_used = 0;
    size_t m_capacity = 0;
};

// Stops where the data does; the rest stays black. `reached` counts the rows, in the order of the
// file, that the data has come to. False when memory runs out.
bool ReadRows(qzInputStream& stream, const PixelFormat& format, const Pixels& pixels,
              bool isTopDown, AlphaPlane& alpha, int& reached) {
    std::vector<qzUint8> row(GetDibRowSize(pixels.width, format.bits));
    std::vector<qzUint8> rowAlpha(format.alpha.IsPresent() ? pixels.width : 0);
    for (int i = 0; i < pixels.height; ++i) {
        const int y = isTopDown ? i : pixels.height - 1 - i;
        reached = i + 1;
        const unsigned received = ReadSome(stream, row.data(), row.size());
        if (received < row.size()) {
            const int count = static_cast<int>(qzInt64{received} * 8 / format.bits);
            DecodeRow(format, row.data(), pixels.Row(y), nullptr, std::min(pixels.width, count));
            return true;
        }
        DecodeRow(format, row.data(), pixels.Row(y), rowAlpha.empty() ? nullptr : rowAlpha.data(),
                  pixels.width);
        if (!rowAlpha.empty() && !alpha.Keep(rowAlpha.data()))
            return false;
    }
    return true;
}

/// Runs are read from the bottom row up, whatever the header says. What they skip has the first
/// colour; rows are given it only as the data reaches them, so that a header that claims a large
/// picture costs nothing until its data arrives.
class RunLengthReader {
public:
    RunLengthReader(qzInputStream& stream, const PixelFormat& format, const Pixels& pixels,
                    bool isTopDown)
        : m_source(stream), m_format(format), m_pixels(pixels), m_isTopDown(isTopDown),
          m_y(pixels.height - 1), m_unfilled(m_y) {}

    /// The number of rows, from the bottom, that the data has come to.
    int Read() {
        while (m_y >= 0 && ReadCommand()) {
        }
        // Rows that the data never reaches stay as they are; those after an end-of-bitmap are part
        // of the picture.
        if (m_isFinished)
            FillDownTo(0);
        return m_pixels.height - 1 - m_unfilled;
    }

private:
    // A pair that begins with kEscape is one of these, or the length of a literal run.
    enum { kEscape = 0, kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

    bool ReadCommand() {
        const int count = m_source.Get();
        const int code = m_source.Get();
        if (code == ByteSource::kEnd)
            return false;
        if (count == kEscape && code == kEndOfBitmap) {
            m_isFinished = true;
            return false;
        }
        if (count == kEscape && code == kEndOfLine) {
            NextRow();
            return true;
        }
        // A full row ends even without its end-of-line.
        if (m_x >= m_pixels.width && !IsRowPadding(count, code))
            NextRow();
        if (count != kEscape) {
            for (int i = 0; i < count; ++i)
                Put(code, i);
            return true;
        }
        return code == kDelta ? ReadDelta() : ReadLiteralRun(code);
    }

    // Some writers encode the padding of the uncompressed row as runs of their own, one or more,
    // before its end of line. `count` and `code` are the pair just read.
    bool IsRowPadding(int count, int code) {
        const qzInt64 paddedWidth =
            GetDibRowSize(m_pixels.width, m_format.bits) * 8 / m_format.bits;
        qzInt64 x = m_x;
        unsigned ahead = 0;
        // Each run moves on by a pixel at least, so the padding is soon passed.
        for (;;) {
            if (count == kEscape && (code == kEndOfLine || code == kEndOfBitmap))
                return true;
            if ((count == kEscape && code == kDelta) || code == ByteSource::kEnd)
                return false;
            x += count != kEscape ? count : code;
            if (x > paddedWidth)
                return false;
            if (count == kEscape)
                ahead += LiteralRunSize(code);
            count = m_source.Peek(ahead);
            code = m_source.Peek(ahead + 1);
            ahead += 2;
        }
    }

    // The bytes of a literal run of `count` pixels, which keeps the data on 16-bit boundaries.
    int LiteralRunSize(int count) const {
        const int perByte = 8 / m_format.bits;
        const int size = (count + perByte - 1) / perByte;
        return size + size % 2;
    }

    bool ReadDelta() {
        const int right = m_source.Get();
        const int up = m_source.Get();
        if (up == ByteSource::kEnd)
            return false;
        m_x += right;
        m_y -= up;
        Reach();
        return true;
    }

    bool ReadLiteralRun(int count) {
        qzUint8 bytes[256];
        const int perByte = 8 / m_format.bits;
        const int size = (count + perByte - 1) / perByte;
        const int received = m_source.Read(bytes, LiteralRunSize(count));
        for (int i = 0; i < std::min(count, received * perByte); ++i)
            Put(bytes[i / perByte], i);
        return received >= size;
    }

    // At four bits, the pixels of a run take the high and the low half of a byte in turn.
    void Put(int byte, int indexInRun) {
        const int value = m_format.bits == 8 ? byte : indexInRun % 2 ? byte & 0xF : byte >> 4;
        if (m_pixels.Contains(m_x, m_y)) {
            Reach();
            Row(m_y)[m_x] = m_format.colours[value];
        }
        ++m_x;
    }

    // `y` counts as in a file whose rows run from the bottom.
    Rgb* Row(int y) const { return m_pixels.Row(m_isTopDown ? m_pixels.height - 1 - y : y); }

    // A new image is black, so that black needs no filling.
    void FillDownTo(int y) {
        const Rgb first = m_format.colours[0];
        for (; m_unfilled >= y; --m_unfilled)
            if (first.Key() != kBlack.Key())
                std::fill(Row(m_unfilled), Row(m_unfilled) + m_pixels.width, first);
    }

    void NextRow() {
        m_x = 0;
        --m_y;
        Reach();
    }

    // The rows that the data has come to, written or skipped, have the first colour.
    void Reach() { FillDownTo(std::max(m_y, 0)); }

    ByteSource m_source;
    const PixelFormat& m_format;
    const Pixels& m_pixels;
    const bool m_isTopDown;
    int m_x = 0;
    int m_y;
    int m_unfilled;            // the next row up that has not had the first colour
    bool m_isFinished = false; // by an end-of-bitmap
};

// False when the pixels lie behind and the stream cannot go back to them. Pixels beyond the data
// leave the stream at its end, as a file that ends early. Without a position they are taken to
// follow at once.
bool GoToPixels(qzInputStream& stream, long offset) {
    const long position = stream.TellI();
    if (position == qzBAD_OFFSET)
        return true;
    if (offset >= position) {
        SkipBytes(stream, offset - position);
        return true;
    }
    return stream.SeekI(offset) != qzBAD_OFFSET;
}

// Pixels that would begin inside the headers are a damaged offset, not a layout to read: the
// headers would be shown as a picture. The end of the information header is counted from its start,
// since the masks of a long one go back into the stream.
bool LiesBeyondHeaders(long headerStart, const DibHeader& header, long pixelOffset) {
    return headerStart == qzBAD_OFFSET || pixelOffset >= qzInt64{headerStart} + header.size;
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

// A header of unknown size comes back with its size alone, for FindFault to name.
std::optional<DibHeader> ReadInfoHeader(qzInputStream& stream) {
    qzUint8 bytes[kDibAlphaHeaderSize] = {};
    if (!ReadAll(stream, bytes, kFieldSize))
        return std::nullopt;
    const qzUint32 size = ByteReader(bytes, kFieldSize).Read32();
    if (size == kDibCoreHeaderSize) {
        if (!ReadAll(stream, bytes + kFieldSize, kDibCoreHeaderSize - kFieldSize))
            return std::nullopt;
        ByteReader fields(bytes + kFieldSize, kDibCoreHeaderSize - kFieldSize);
        return DibHeader::ReadCore(fields);
    }
    DibHeader header;
    header.size = size;
    if (size < kDibShortestInfoHeaderSize)
        return header;

    const unsigned known = std::min<qzUint32>(size, sizeof bytes);
    if (!ReadAll(stream, bytes + kFieldSize, known - kFieldSize) ||
        !SkipBytes(stream, size - known))
        return std::nullopt;
    ByteReader fields(bytes, sizeof bytes);
    header = DibHeader::Read(fields);
    // A header shorter than the masks has them after it.
    if (IsOs2Header(size) || header.compression != kDibBitFields ||
        size < kDibInfoHeaderSize + kDibMasksSize)
        return header;

    // A long header holds the masks that follow a short one: make them follow this one too.
    if (size >= kDibAlphaHeaderSize)
        header.alphaMask = ByteReader(bytes + kDibAlphaMaskOffset, kFieldSize).Read32();
    if (stream.Ungetch(bytes + kDibInfoHeaderSize, kDibMasksSize) != kDibMasksSize)
        return std::nullopt;
    return header;
}

// The reason to refuse the header, or null.
const char* FindFault(const DibHeader& header, qzInt64 height) {
    if (header.size != kDibCoreHeaderSize && header.size < kDibShortestInfoHeaderSize)
        return "DIB Header: Unknown header size in file.";
    if (header.width > kMaxSide)
        return "DIB Header: Image width > 32767 pixels for file.";
    if (header.width < 1)
        return "DIB Header: Image width < 1 pixel for file.";
    if (height > kMaxSide)
        return "DIB Header: Image height > 32767 pixels for file.";
    if (height < 1)
        return "DIB Header: Image height < 1 pixel for file.";
    if (!IsReadableDepth(header.bits))
        return "DIB Header: Unknown bitdepth in file.";
    if (header.compression > kDibBitFields ||
        (IsOs2Header(header.size) && header.compression == kDibBitFields))
        return "DIB Header: Unknown encoding in file.";
    if (!CompressionSuitsDepth(header.compression, header.bits))
        return "DIB Header: Encoding doesn't match bitdepth.";
    return nullptr;
}

// A header too short to count its colours has as many as fill the gap before the pixels, up to
// the largest table.
int CountColoursInGap(qzInputStream& stream, int colours, long pixelOffset, unsigned entrySize) {
    const long position = stream.TellI();
    if (position == qzBAD_OFFSET || pixelOffset < position)
        return colours;
    return static_cast<int>(std::min<qzInt64>(colours, (pixelOffset - position) / entrySize));
}

// `rowsReached`, when given, is set to the number of rows, in the order of the file, that the data
// has come to; the others are black.
bool ReadDib(qzImage* image, const DibLayout& layout, long pixelOffset, qzInputStream& stream,
             bool verbose, bool isBmp, bool hasColourTable, int* rowsReached = nullptr) {
    image->Destroy();
    const int bits = layout.bits;
    if (!IsReadableDepth(bits) || !CompressionSuitsDepth(layout.compression, bits))
        return false;

    PixelFormat format;
    format.bits = bits;
    SetDefaultBitFields(format);
    const int colours = std::clamp(layout.colours, 0, kColourTableSize);
    if (bits <= 8 && hasColourTable &&
        !ReadColourTable(stream, format.colours, colours, layout.colourSize))
        return false;
    if (layout.compression == kDibBitFields && !ReadBitFields(stream, format))
        return false;
    if (layout.compression == kDibBitFields)
        format.alpha = layout.alphaMask.value_or(0) & (bits == 16 ? 0xFFFF : 0xFFFFFFFF);
    else if (bits == 32)
        format.alpha = 0xFF000000;

    if (!CreatePicture(*image, layout.width, layout.height, "BMP", verbose,
                       "BMP: Couldn't allocate memory."))
        return false;
    if (bits <= 8)
        AttachPalette(*image, format.colours, colours);

    const Pixels pixels(*image);
    AlphaPlane alpha(pixels, layout.isTopDown);
    const bool isRunLength = layout.compression == kDibRle8 || layout.compression == kDibRle4;
    if (isBmp && !GoToPixels(stream, pixelOffset)) {
        image->Destroy();
        return false;
    }
    bool hasMemory = true;
    int reached = 0;
    if (isRunLength)
        reached = RunLengthReader(stream, format, pixels, layout.isTopDown).Read();
    else
        hasMemory = ReadRows(stream, format, pixels, layout.isTopDown, alpha, reached);
    Block<Rgba> translucent;
    if (!hasMemory || !alpha.Join(translucent)) {
        image->Destroy();
        return Fail(verbose, "BMP: Couldn't allocate memory.");
    }
    if (HasReadFailed(stream)) {
        image->Destroy();
        return false;
    }
    if (translucent)
        SetTranslucentPixels(*image, std::move(translucent));
    if (rowsReached)
        *rowsReached = reached;
    return true;
}

// The mask of an icon follows its picture, so that a picture whose data ends early has no mask data
// and nothing to hide; the colour that stands for the mask is then found among the rows that
// arrived and the black of the rest, and a header that claims a large picture costs no work beyond
// its data.
void MaskIcon(qzImage& picture, const qzImage& mask, int rowsReached, bool isTopDown) {
    const Pixels pixels(picture);
    if (rowsReached >= pixels.height) {
        picture.SetMaskFromImage(mask, kWhite.red, kWhite.green, kWhite.blue);
        return;
    }
    const int first = isTopDown ? 0 : pixels.height - rowsReached;
    const std::optional<Rgb> unused =
        FindUnusedColour(pixels.Row(first), pixels.Row(first + rowsReached), kBlack);
    if (unused)
        SetMaskColour(picture, *unused);
    else
        qzLogError("%s", qzTranslate(kNoColourForTheMask));
}

} // namespace

QZ_DYNAMIC_CLASS(qzBMPHandler, qzImageHandler)

qzBMPHandler::qzBMPHandler() {
    Describe("Windows bitmap file", "bmp", "image/x-bmp", qzBITMAP_TYPE_BMP, "dib");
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
    const long headerStart = stream.TellI();
    std::optional<DibHeader> header = pixelOffset ? ReadInfoHeader(stream) : std::nullopt;
    if (!header)
        return Fail(verbose, kUnreadable);
    // Rows run from the top when the height is negative.
    qzInt64 height = header->height;
    const bool isTopDown = height < 0;
    height = std::abs(height) / (isBmp ? 1 : 2);
    if (const char* fault = FindFault(*header, height))
        return Fail(verbose, fault);
    if (isBmp && !LiesBeyondHeaders(headerStart, *header, *pixelOffset))
        return Fail(verbose, kUnreadable);

    int colours = std::min<qzUint32>(header->GetColourCount(), kColourTableSize);
    if (header->size < kDibInfoHeaderSize && isBmp)
        colours = CountColoursInGap(stream, colours, *pixelOffset, header->colourSize);
    const DibLayout layout = {
        header->width, static_cast<int>(height), isTopDown,           header->bits,
        colours,       header->colourSize,       header->compression, header->alphaMask};
    qzImage picture;
    int rowsReached = 0;
    if (!ReadDib(&picture, layout, *pixelOffset, stream, verbose, isBmp, true, &rowsReached))
        return Fail(verbose, kUnreadable);

    if (!isBmp) {
        qzImage mask;
        const int maskHeight = isTopDown ? -layout.height : layout.height;
        if (!DoLoadDib(&mask, header->width, maskHeight, 1, 2, kDibPlain, 0, stream, verbose, false,
                       false))
            return Fail(verbose, "ICO: Error in reading mask DIB.");
        // Alpha, where there is any, says more than the mask.
        if (!GetTranslucency(picture))
            MaskIcon(picture, mask, rowsReached, isTopDown);
    }
    *image = picture;
    return true;
}

bool qzBMPHandler::DoLoadDib(qzImage* image, int width, int height, int bits, int colours,
                             int compression, long pixelOffset, qzInputStream& stream, bool verbose,
                             bool isBmp, bool hasColourTable) {
    const int rows = height == std::numeric_limits<int>::min() ? 0 : std::abs(height);
    const DibLayout layout = {
        width,       rows, height < 0, bits, colours, kDibColourSize, qzUint32(compression),
        std::nullopt};
    return ReadDib(image, layout, pixelOffset, stream, verbose, isBmp, hasColourTable);
}
