#include <qz/images/tiff_handler.h>

#include "core/checked_size.h"
#include "core/fault_report.h"
#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <tiffio.h>

using namespace qz;

namespace {

constexpr qzUint32 kLeastVisibleAlpha = 127;
constexpr toff_t kSeekFailed = static_cast<toff_t>(-1);
constexpr unsigned kUnknownStreamSize = ~0u;

// A cap of 2 GiB on one block is none in a 32-bit process, and a header of a few bytes can claim
// that much. What libtiff keeps of sound directories follows the bytes present: a field stored in
// two bytes or more takes eight in memory. Decoding takes room for one strip or tile besides, which
// follows the picture.
constexpr qzInt64 kLeastTiffBlock = 1 << 20;
constexpr qzInt64 kTiffBytesPerFileByte = 4;
constexpr int kPlanesDecodedAtOnce = 4; // the RGBA reader holds a strip of each plane together
// A pixel that the RGBA reader reads takes at most ten bytes (four samples of 16 bits and alpha),
// and a sound tile overhangs the picture by less than the picture, unless both are small.
constexpr qzInt64 kDecodingBytesPerPixel = 32;

/// The largest block that libtiff may allocate for a file of `fileBytes` whose picture needs
/// `decodingBytes` to decode.
qzInt64 LargestTiffBlock(qzInt64 fileBytes, qzInt64 decodingBytes = 0) {
    const qzInt64 limit = kLeastTiffBlock + kTiffBytesPerFileByte * fileBytes + decodingBytes;
    return std::min(limit, kMaxBlockSize);
}

/// A stream as libtiff wants to see it: a file whose offsets count from where the TIFF data begins.
class Device {
public:
    virtual ~Device() = default;

    virtual tmsize_t Read(void*, tmsize_t) { return -1; }
    virtual tmsize_t Write(const void*, tmsize_t) { return -1; }
    virtual qzInt64 GetSize() const = 0;

    /// What libtiff has told of this file, by the module that told it.
    FaultReport& GetFaults() { return m_faults; }

    toff_t Seek(qzInt64 offset, int origin) {
        const qzInt64 from = origin == SEEK_SET ? 0 : origin == SEEK_END ? GetSize() : m_position;
        if (offset < -from || offset > kMaxBlockSize - m_base - from || !MoveTo(from + offset))
            return kSeekFailed;
        m_position = from + offset;
        return m_position;
    }

protected:
    explicit Device(long base) : m_base(std::max(base, 0L)) {}

    virtual bool MoveTo(qzInt64 position) = 0;

    const qzInt64 m_base;
    qzInt64 m_position = 0;

private:
    FaultReport m_faults;
};

// libtiff keeps what it reads of a directory's fields, and many fields may point at the same bytes,
// so what it may read for one directory, or for one picture, is bounded like one block: a sound
// file holds each directory and each picture once.
class InputDevice : public Device {
public:
    explicit InputDevice(qzInputStream& stream)
        : Device(stream.TellI()), m_stream(stream), m_size(MeasureSize()),
          m_readable(LargestTiffBlock(m_size)) {}

    tmsize_t Read(void* buffer, tmsize_t size) override {
        const qzInt64 wanted = std::min<qzInt64>({size, m_readable, kMaxBlockSize});
        const unsigned count = ReadSome(m_stream, buffer, wanted);
        m_position += count;
        m_readable -= count;
        return count;
    }

    qzInt64 GetSize() const override { return m_size; }

    /// Lets libtiff read the next directory or picture.
    void Refill() { m_readable = LargestTiffBlock(m_size); }

    /// Puts the stream back where the data begins, to open it again.
    bool Rewind() {
        Refill();
        return Seek(0, SEEK_SET) != kSeekFailed;
    }

private:
    // A stream that does not know its size may still find its end.
    qzInt64 MeasureSize() {
        qzInt64 end = m_stream.GetSize();
        if (end == 0 || end == kUnknownStreamSize) {
            end = m_stream.SeekI(0, qzSEEK_FROM_END);
            if (end == qzBAD_OFFSET || m_stream.SeekI(m_base) == qzBAD_OFFSET)
                end = 0;
        }
        return std::max<qzInt64>(end - m_base, 0);
    }

    bool MoveTo(qzInt64 position) override {
        return position == m_position || m_stream.SeekI(m_base + position) != qzBAD_OFFSET;
    }

    qzInputStream& m_stream;
    const qzInt64 m_size;
    qzInt64 m_readable;
};

class OutputDevice : public Device {
public:
    explicit OutputDevice(qzOutputStream& stream) : Device(stream.TellO()), m_stream(stream) {}

    tmsize_t Write(const void* buffer, tmsize_t size) override {
        if (!Check(WriteAll(m_stream, buffer, size)))
            return -1;
        m_position += size;
        m_size = std::max(m_size, m_position);
        return size;
    }

    qzInt64 GetSize() const override { return m_size; }

    /// Leaves the stream after the data. False when any write or seek has failed.
    bool Finish() { return MoveTo(m_size) && !m_hasFailed; }

private:
    // libtiff seeks past the end to align its directory, which a memory stream would refuse.
    bool MoveTo(qzInt64 position) override {
        const qzInt64 inside = std::min(position, m_size);
        if (inside != m_position && !Check(m_stream.SeekO(m_base + inside) != qzBAD_OFFSET))
            return false;
        m_position = inside;
        const std::string gap(position - inside, '\0');
        return Write(gap.data(), gap.size()) >= 0;
    }

    bool Check(bool succeeded) {
        m_hasFailed |= !succeeded;
        return succeeded;
    }

    qzOutputStream& m_stream;
    qzInt64 m_size = 0;
    bool m_hasFailed = false;
};

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using UniqueTiff = std::unique_ptr<TIFF, CloseTiff>;

Device& DeviceOf(thandle_t handle) {
    return *static_cast<Device*>(handle);
}

// Without `verbose`, libtiff's own messages are kept from reaching standard error.
UniqueTiff Open(Device& device, const char* mode, bool verbose, qzInt64 largestBlock) {
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), largestBlock);
    if (!verbose) {
        const auto swallow = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), swallow, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), swallow, nullptr);
    } else {
        // libtiff tells of each damaged strip: a file damaged throughout tells each kind once.
        const auto once = [](TIFF*, void* device, const char* module, const char* format,
                             va_list arguments) {
            if (static_cast<Device*>(device)->GetFaults().IsFirst(module ? module : "")) {
                if (module)
                    std::fprintf(stderr, "%s: ", module);
                std::vfprintf(stderr, format, arguments);
                std::fputc('\n', stderr);
            }
            return 1;
        };
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), once, &device);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), once, &device);
    }

    const auto read = [](thandle_t h, void* data, tmsize_t n) { return DeviceOf(h).Read(data, n); };
    const auto write = [](thandle_t h, void* data, tmsize_t n) {
        return DeviceOf(h).Write(data, n);
    };
    const auto seek = [](thandle_t h, toff_t to, int from) { return DeviceOf(h).Seek(to, from); };
    const auto close = [](thandle_t) { return 0; };
    const auto size = [](thandle_t h) { return static_cast<toff_t>(DeviceOf(h).GetSize()); };
    const auto map = [](thandle_t, void**, toff_t*) { return 0; };
    const auto unmap = [](thandle_t, void*, toff_t) {};
    return UniqueTiff(TIFFClientOpenExt("image", mode, &device, read, write, seek, close, size, map,
                                        unmap, options.get()));
}

/// The most that the RGBA reader allocates at once to decode the current picture of `pixels`. The
/// size of a tile is a claim of its own, which may far exceed the picture, so it counts only up to
/// what a sound strip or tile of the picture can take.
qzInt64 DecodingBytes(TIFF* tiff, qzInt64 pixels) {
    const qzUint64 unit = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    qzUint16 planes = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planes);
    const int units = planes == PLANARCONFIG_SEPARATE ? kPlanesDecodedAtOnce : 1;
    const qzInt64 needed = CheckedProduct({qzInt64(std::min<qzUint64>(unit, kMaxBlockSize)), units})
                               .value_or(kMaxBlockSize);
    return std::min<qzInt64>(
        needed, CheckedProduct({pixels, kDecodingBytesPerPixel}).value_or(kMaxBlockSize));
}

/// Whether libtiff would allocate more than `largestBlock` to read the raw bytes of some strip or
/// tile. It allocates what a byte count claims before reading, in a block that no option caps, and
/// shortens only a claim beyond ten times the decoded size, as mirrored here.
bool ClaimsTooMuch(TIFF* tiff, qzInt64 largestBlock) {
    constexpr qzUint64 kTrustedClaim = 1 << 20, kClaimPerDecodedByte = 10, kClaimMargin = 4096;
    const bool isTiled = TIFFIsTiled(tiff);
    const qzUint64 unit = isTiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    const qzUint32 units = isTiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (qzUint32 i = 0; i < units; ++i) {
        qzUint64 claim = TIFFGetStrileByteCount(tiff, i);
        if (claim > kTrustedClaim && unit != 0 &&
            (claim - kClaimMargin) / kClaimPerDecodedByte > unit)
            claim = unit * kClaimPerDecodedByte + kClaimMargin;
        if (claim > qzUint64(largestBlock))
            return true;
    }
    return false;
}

bool IsTransparent(qzUint32 word) {
    return TIFFGetA(word) < kLeastVisibleAlpha;
}

// An orientation that would turn the picture by a right angle counts, as libtiff's own converter
// counts it, as the one that it would be without the turn.
bool IsUpsideDownOrientation(qzUint16 orientation) {
    switch (orientation) {
    case ORIENTATION_BOTRIGHT:
    case ORIENTATION_BOTLEFT:
    case ORIENTATION_RIGHTBOT:
    case ORIENTATION_LEFTBOT: return true;
    default: return false;
    }
}

bool IsMirroredOrientation(qzUint16 orientation) {
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
    case ORIENTATION_BOTRIGHT:
    case ORIENTATION_RIGHTTOP:
    case ORIENTATION_RIGHTBOT: return true;
    default: return false;
    }
}

/// Reads a picture into an image of its size one strip or tile at a time. libtiff's reader goes on
/// past a strip or tile that it cannot decode by drawing in its place what the last one left in a
/// buffer that they share; here each is read by a call of its own, so that what one holds of its
/// pixels is drawn, one that cannot be read at all stays black, and the memory of a picture that
/// the file only claims stays untouched. The reader's conversion of the samples goes straight into
/// the image, a few rows at a time, so that no strip or tile is held as 32-bit words besides.
class BandReader {
public:
    BandReader(TIFF* tiff, qzImage& image) : m_tiff(tiff), m_pixels(image) {}

    ~BandReader() {
        if (m_hasBegun)
            TIFFRGBAImageEnd(&m_decoder.rgba);
        // libtiff takes back a buffer of its own, which grows as the next picture needs.
        if (m_rawTile)
            TIFFReadBufferSetup(m_tiff, nullptr, 1);
    }

    /// False when no strip or tile could be read, or memory ran out.
    bool Read() {
        // A strip or tile that decodes only in part still shows that part, as it always has.
        constexpr int kGoOnAfterErrors = 0;
        char message[1024];
        TIFFRGBAImage& reader = m_decoder.rgba;
        if (!TIFFRGBAImageOK(m_tiff, message) ||
            !TIFFRGBAImageBegin(&reader, m_tiff, kGoOnAfterErrors, message))
            return false;
        m_hasBegun = true;
        m_decoder.owner = this;
        // The rows come as the file stores them; Keep turns them as the orientation says.
        reader.req_orientation = reader.orientation;
        KeepStoredColours();
        if (reader.isContig) {
            m_putContig = reader.put.contig;
            reader.put.contig = PutContig;
        } else {
            m_putSeparate = reader.put.separate;
            reader.put.separate = PutSeparate;
        }

        const bool isTiled = TIFFIsTiled(m_tiff);
        if (isTiled && !LendExactTileBuffer())
            return false;
        m_rowBytes = isTiled ? TIFFTileRowSize(m_tiff) : TIFFScanlineSize(m_tiff);
        qzUint16 across = 1, down = 1;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &across, &down);
        // Subsampled rows are stored in blocks that only the reader's own steps take apart.
        m_isSplittable = reader.photometric != PHOTOMETRIC_YCBCR || (across == 1 && down == 1);

        const int bandWidth = isTiled ? GetSize(TIFFTAG_TILEWIDTH, m_pixels.width) : m_pixels.width;
        const int bandHeight =
            GetSize(isTiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, m_pixels.height);
        bool hasReadAny = false;
        for (int row = 0; row < m_pixels.height; row += bandHeight) {
            for (int column = 0; column < m_pixels.width; column += bandWidth) {
                reader.row_offset = row;
                reader.col_offset = column;
                // The raster is only named, never written: the conversion goes to Keep.
                hasReadAny |= TIFFRGBAImageGet(&reader, &m_unusedRaster,
                                               std::min(bandWidth, m_pixels.width - column),
                                               std::min(bandHeight, m_pixels.height - row)) != 0;
                if (m_isShortOfMemory)
                    return false;
            }
        }
        return hasReadAny;
    }

    bool HasHoles() const { return m_hasHoles; }

private:
    // Fewer make more calls of the reader's conversion; more take more memory.
    static constexpr qzInt64 kWordsAtOnce = 1 << 16;

    // The reader's state comes first, so that its conversion finds this reader again.
    struct Decoder {
        TIFFRGBAImage rgba;
        BandReader* owner;
    };

    /// The reader refuses an uncompressed tile unless the buffer that holds its stored bytes is
    /// exactly a tile long, and a buffer of libtiff's own is rounded up to whole kilobytes: a tile
    /// of 16 by 16 grey pixels would never be read. A buffer of the exact size is lent instead,
    /// when the file stores that much for a tile (its claim has been bounded already).
    bool LendExactTileBuffer() {
        constexpr tmsize_t kLibtiffRounding = 1024;
        qzUint16 compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        const tmsize_t tileBytes = TIFFTileSize(m_tiff);
        if (compression != COMPRESSION_NONE || tileBytes <= 0 ||
            tileBytes % kLibtiffRounding == 0 ||
            TIFFGetStrileByteCount(m_tiff, 0) < qzUint64(tileBytes))
            return true;
        m_rawTile = TryAllocate<qzUint8>(tileBytes);
        m_isShortOfMemory = !m_rawTile;
        return m_rawTile && TIFFReadBufferSetup(m_tiff, m_rawTile.get(), tileBytes);
    }

    static BandReader& OwnerOf(TIFFRGBAImage* reader) {
        return *reinterpret_cast<Decoder*>(reader)->owner;
    }

    static void PutContig(TIFFRGBAImage* reader, qzUint32*, qzUint32 x, qzUint32 y, qzUint32 w,
                          qzUint32 h, qzInt32 fromSkew, qzInt32, unsigned char* samples) {
        BandReader& self = OwnerOf(reader);
        self.Convert(x, y, w, h, [&](qzUint32* words, qzUint32 first, qzUint32 rows) {
            self.m_putContig(reader, words, x, y + first, w, rows, fromSkew, 0,
                             samples + first * self.m_rowBytes);
        });
    }

    static void PutSeparate(TIFFRGBAImage* reader, qzUint32*, qzUint32 x, qzUint32 y, qzUint32 w,
                            qzUint32 h, qzInt32 fromSkew, qzInt32, unsigned char* red,
                            unsigned char* green, unsigned char* blue, unsigned char* alpha) {
        BandReader& self = OwnerOf(reader);
        self.Convert(x, y, w, h, [&](qzUint32* words, qzUint32 first, qzUint32 rows) {
            const tmsize_t skipped = first * self.m_rowBytes;
            self.m_putSeparate(reader, words, x, y + first, w, rows, fromSkew, 0, red + skipped,
                               green + skipped, blue + skipped, alpha ? alpha + skipped : nullptr);
        });
    }

    /// Has `put` convert the `h` rows of `w` pixels at (`x`, `y`) of the current call, a few at a
    /// time, into words that go to the image.
    template <typename Put>
    void Convert(qzUint32 x, qzUint32 y, qzUint32 w, qzUint32 h, const Put& put) {
        const qzUint32 rows =
            m_isSplittable ? static_cast<qzUint32>(std::clamp<qzInt64>(kWordsAtOnce / w, 1, h)) : h;
        if (!m_isShortOfMemory && qzInt64{w} * rows > m_wordCount) {
            m_words = TryAllocate<qzUint32>(qzInt64{w} * rows);
            m_wordCount = m_words ? qzInt64{w} * rows : 0;
            m_isShortOfMemory = !m_words;
        }
        if (m_isShortOfMemory)
            return;
        for (qzUint32 first = 0; first < h; first += rows) {
            const qzUint32 count = std::min(rows, h - first);
            put(m_words.get(), first, count);
            Keep(m_words.get(), x, y + first, w, count);
        }
    }

    // Unassociated alpha leaves the colours as the file gives them: the reader would multiply them
    // by their alpha, which the image does not keep.
    void KeepStoredColours() {
        qzUint8* const table = m_decoder.rgba.UaToAa;
        if (!table)
            return;
        for (int alpha = 0; alpha < 256; ++alpha)
            for (int value = 0; value < 256; ++value)
                table[alpha << 8 | value] = static_cast<qzUint8>(value);
    }

    // The rows of a strip, or a side of a tile, within the picture.
    int GetSize(qzUint32 tag, int most) const {
        qzUint32 size = 0;
        TIFFGetFieldDefaulted(m_tiff, tag, &size);
        return static_cast<int>(std::clamp<qzUint32>(size, 1, most));
    }

    bool IsUpsideDown() const { return IsUpsideDownOrientation(m_decoder.rgba.orientation); }
    bool IsMirrored() const { return IsMirroredOrientation(m_decoder.rgba.orientation); }

    /// `x` and `y` count within the current call, in the order of the file.
    void Keep(const qzUint32* words, qzUint32 x, qzUint32 y, qzUint32 columns, qzUint32 rows) {
        const qzInt64 left = qzInt64{m_decoder.rgba.col_offset} + x;
        const qzInt64 top = qzInt64{m_decoder.rgba.row_offset} + y;
        if (left + columns > m_pixels.width || top + rows > m_pixels.height)
            return;
        const int firstRow = static_cast<int>(IsUpsideDown() ? m_pixels.height - top - rows : top);
        m_firstKept = std::min(m_firstKept, firstRow);
        m_endKept = std::max(m_endKept, firstRow + static_cast<int>(rows));
        const int step = IsMirrored() ? -1 : 1;
        for (qzUint32 i = 0; i < rows; ++i) {
            const qzInt64 fileRow = top + i;
            Rgb* out = m_pixels.Row(static_cast<int>(IsUpsideDown() ? m_pixels.height - 1 - fileRow
                                                                    : fileRow)) +
                       (IsMirrored() ? m_pixels.width - 1 - left : left);
            for (qzUint32 j = 0; j < columns; ++j, ++words, out += step) {
                Rgb colour = {qzUint8(TIFFGetR(*words)), qzUint8(TIFFGetG(*words)),
                              qzUint8(TIFFGetB(*words))};
                if (IsTransparent(*words))
                    colour = FirstHole();
                else if (m_hasHoles && colour == kMagenta)
                    colour = kMagentaLessRed;
                *out = colour;
            }
        }
    }

    // An opaque magenta kept before the first hole moves aside too.
    Rgb FirstHole() {
        if (!m_hasHoles)
            std::replace(m_pixels.Row(m_firstKept), m_pixels.Row(m_endKept), kMagenta,
                         kMagentaLessRed);
        m_hasHoles = true;
        return kMagenta;
    }

    TIFF* const m_tiff;
    const Pixels m_pixels;
    Decoder m_decoder = {};
    bool m_hasBegun = false;
    tileContigRoutine m_putContig = nullptr;
    tileSeparateRoutine m_putSeparate = nullptr;
    tmsize_t m_rowBytes = 0;
    bool m_isSplittable = true;
    Block<qzUint32> m_words;
    qzInt64 m_wordCount = 0;
    Block<qzUint8> m_rawTile;
    bool m_isShortOfMemory = false;
    qzUint32 m_unusedRaster = 0;
    bool m_hasHoles = false;
    // Strips and rows of tiles come in order, and what is not kept of them is black, so the rows
    // kept so far are one run.
    int m_firstKept = INT_MAX;
    int m_endKept = 0;
};

/// How the samples of a picture that libtiff's RGBA reader does not take are laid out: grey or RGB
/// of any unsigned depth from 1 to 32 bits, or of 32- or 64-bit floating point from 0 to 1.
struct SampleLayout {
    int bits = 0;
    bool isFloat = false;
    bool isSigned = false;
    int samplesPerPixel = 1;
    int colourSamples = 1; // 1 for grey, 3 for RGB
    bool isWhiteZero = false;
    bool isSeparate = false;
    int alphaSample = -1; // the sample that holds alpha, after the colour, or none

    /// Why the picture is not read, or null.
    const char* Read(TIFF* tiff) {
        qzUint16 depth = 1, format = SAMPLEFORMAT_UINT, count = 1, photometric = 0, planes = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &depth);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &count);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planes);
        if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
            photometric = count >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        bits = depth;
        isFloat = format == SAMPLEFORMAT_IEEEFP;
        isSigned = format == SAMPLEFORMAT_INT;
        samplesPerPixel = count;
        isSeparate = planes == PLANARCONFIG_SEPARATE;
        isWhiteZero = photometric == PHOTOMETRIC_MINISWHITE;
        colourSamples = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        const bool isUnsigned = format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID;
        const bool isKnownDepth =
            isFloat ? bits == 32 || bits == 64 : isUnsigned && bits >= 1 && bits <= 32;
        if (!isKnownDepth)
            return "TIFF: Couldn't read an image of %s samples.";
        if ((photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE &&
             photometric != PHOTOMETRIC_RGB) ||
            samplesPerPixel < colourSamples)
            return "TIFF: Couldn't read the colours of an image of %s samples.";
        qzUint16 extraCount = 0;
        const qzUint16* extraKinds = nullptr;
        if (samplesPerPixel > colourSamples &&
            TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) && extraCount > 0 &&
            (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA))
            alphaSample = colourSamples;
        return nullptr;
    }

    /// "12-bit", "16-bit signed" or "32-bit floating-point", for the messages.
    std::string Describe() const {
        return std::to_string(bits) + "-bit" +
               (isFloat    ? " floating-point"
                : isSigned ? " signed"
                           : "");
    }

    /// Sample `index` of a decoded row, on 0 to 255. libtiff has put samples of 16, 24, 32 and 64
    /// bits in the machine's order; the others stay packed from the highest bit.
    qzUint8 Get(const qzUint8* row, qzInt64 index) const {
        if (isFloat) {
            double value = 0;
            if (bits == 32) {
                float single;
                std::memcpy(&single, row + index * 4, 4);
                value = single;
            } else {
                std::memcpy(&value, row + index * 8, 8);
            }
            return value > 0 ? static_cast<qzUint8>(std::min(value, 1.0) * 255 + 0.5) : 0;
        }
        qzUint32 value = 0;
        switch (bits) {
        case 8: value = row[index]; break;
        case 16: value = Native<qzUint16>(row + index * 2); break;
        case 24: value = row[index * 3] | row[index * 3 + 1] << 8 | row[index * 3 + 2] << 16; break;
        case 32: value = Native<qzUint32>(row + index * 4); break;
        default:
            for (qzInt64 bit = index * bits, end = bit + bits; bit < end; ++bit)
                value = value << 1 | (row[bit / 8] >> (7 - bit % 8) & 1);
        }
        return ScaleChannel(value, bits);
    }

    template <typename T>
    static T Native(const qzUint8* at) {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
};

/// Reads a picture of a layout that libtiff's RGBA reader does not take, one strip or tile at a
/// time, as BandReader does: each that cannot be decoded stays black.
class SampleReader {
public:
    SampleReader(TIFF* tiff, const SampleLayout& layout, qzImage& image)
        : m_tiff(tiff), m_layout(layout), m_pixels(image) {}

    /// False when no strip or tile could be read, or memory ran out.
    bool Read() {
        const bool isTiled = TIFFIsTiled(m_tiff);
        const qzInt64 unitBytes = isTiled ? TIFFTileSize64(m_tiff) : TIFFStripSize64(m_tiff);
        // A tile may overhang a small picture, but not by more than a sound file does.
        constexpr qzInt64 kLeastUnitBytes = 1 << 20, kOverhang = 8;
        const qzInt64 pixelBytes = (qzInt64{m_layout.samplesPerPixel} * m_layout.bits + 7) / 8;
        const qzInt64 most =
            std::max(kLeastUnitBytes, kOverhang * pixelBytes * qzInt64(m_pixels.size()));
        const Block<qzUint8> unit =
            unitBytes > 0 && unitBytes <= most ? TryAllocate<qzUint8>(unitBytes) : nullptr;
        if (!unit)
            return false;
        qzUint32 unitWidth = m_pixels.width, unitHeight = m_pixels.height;
        if (isTiled) {
            TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &unitWidth);
            TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &unitHeight);
        } else {
            TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &unitHeight);
        }
        unitHeight = std::clamp<qzUint32>(unitHeight, 1, m_pixels.height);
        if (unitWidth == 0)
            return false;
        const bool hasAlpha = m_layout.alphaSample >= 0;
        if (hasAlpha)
            m_holes.assign(m_pixels.size(), false);
        const int planes = m_layout.isSeparate ? m_layout.colourSamples + hasAlpha : 1;
        const qzInt64 perRow = m_layout.isSeparate ? 1 : m_layout.samplesPerPixel;
        const qzInt64 rowBytes = (qzInt64{unitWidth} * perRow * m_layout.bits + 7) / 8;
        bool hasReadAny = false;
        for (qzUint32 top = 0; top < qzUint32(m_pixels.height); top += unitHeight) {
            for (qzUint32 left = 0; left < qzUint32(m_pixels.width); left += unitWidth) {
                for (int plane = 0; plane < planes; ++plane) {
                    const tmsize_t size =
                        isTiled ? TIFFReadEncodedTile(m_tiff,
                                                      TIFFComputeTile(m_tiff, left, top, 0, plane),
                                                      unit.get(), unitBytes)
                                : TIFFReadEncodedStrip(m_tiff, TIFFComputeStrip(m_tiff, top, plane),
                                                       unit.get(), unitBytes);
                    if (size <= 0)
                        continue;
                    hasReadAny = true;
                    Keep(unit.get(), size, rowBytes, left, top, unitWidth, unitHeight, plane);
                }
            }
        }
        if (hasReadAny) {
            MarkHoles();
            Orient();
        }
        return hasReadAny;
    }

private:
    // The image's mask colour stands for the pixels that are not visible; an opaque pixel of that
    // colour moves to its neighbour.
    void MarkHoles() {
        if (std::find(m_holes.begin(), m_holes.end(), true) == m_holes.end())
            return;
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            Rgb& pixel = m_pixels.begin()[i];
            if (m_holes[i])
                pixel = kMagenta;
            else if (pixel == kMagenta)
                pixel = kMagentaLessRed;
        }
        m_hasHoles = true;
    }

    // The rows and columns were kept in the order of the file.
    void Orient() {
        qzUint16 orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &orientation);
        const int width = m_pixels.width, height = m_pixels.height;
        if (IsUpsideDownOrientation(orientation)) {
            for (int y = 0; y < height / 2; ++y)
                std::swap_ranges(m_pixels.Row(y), m_pixels.Row(y) + width,
                                 m_pixels.Row(height - 1 - y));
        }
        if (IsMirroredOrientation(orientation)) {
            for (int y = 0; y < height; ++y)
                std::reverse(m_pixels.Row(y), m_pixels.Row(y) + width);
        }
    }

    void KeepAlpha(size_t pixel, qzUint8 alpha) {
        if (alpha < kLeastVisibleAlpha)
            m_holes[pixel] = true;
    }

    void Keep(const qzUint8* unit, qzInt64 size, qzInt64 rowBytes, qzUint32 left, qzUint32 top,
              qzUint32 unitWidth, qzUint32 unitHeight, int plane) {
        const SampleLayout& layout = m_layout;
        const qzUint32 columns = std::min<qzUint32>(unitWidth, m_pixels.width - left);
        const qzUint32 rows = std::min<qzUint32>(
            {unitHeight, qzUint32(m_pixels.height - top), qzUint32(size / rowBytes)});
        for (qzUint32 y = 0; y < rows; ++y) {
            const qzUint8* in = unit + y * rowBytes;
            Rgb* out = m_pixels.Row(static_cast<int>(top + y)) + left;
            const size_t rowStart = size_t(top + y) * m_pixels.width + left;
            for (qzUint32 x = 0; x < columns; ++x) {
                qzUint8* channels = &out[x].red;
                if (layout.isSeparate && plane == layout.alphaSample) {
                    KeepAlpha(rowStart + x, layout.Get(in, x));
                } else if (layout.isSeparate) {
                    channels[plane] = layout.Get(in, x);
                    if (layout.colourSamples == 1)
                        channels[1] = channels[2] = channels[0];
                } else {
                    const qzInt64 first = qzInt64{x} * layout.samplesPerPixel;
                    for (int c = 0; c < 3; ++c)
                        channels[c] = layout.Get(in, first + (layout.colourSamples == 3 ? c : 0));
                    if (layout.alphaSample >= 0)
                        KeepAlpha(rowStart + x, layout.Get(in, first + layout.alphaSample));
                }
            }
            if (layout.isWhiteZero && plane < layout.colourSamples)
                for (qzUint32 x = 0; x < columns; ++x)
                    out[x] = {qzUint8(255 - out[x].red), qzUint8(255 - out[x].green),
                              qzUint8(255 - out[x].blue)};
        }
    }

public:
    bool HasHoles() const { return m_hasHoles; }

private:
    TIFF* const m_tiff;
    const SampleLayout& m_layout;
    const Pixels m_pixels;
    std::vector<bool> m_holes; // one for each pixel, when the picture has alpha
    bool m_hasHoles = false;
};

/// Whether libtiff's RGBA reader takes the samples of the current picture. It would take signed
/// samples for unsigned ones, except in the logarithmic encodings, whose samples are signed. Its
/// check passes some that it then has no conversion for, such as RGB of 4 bits a sample, so it is
/// also begun.
bool IsRgbaReadable(TIFF* tiff) {
    qzUint16 format = SAMPLEFORMAT_UINT, photometric = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (format == SAMPLEFORMAT_INT && photometric != PHOTOMETRIC_LOGLUV &&
        photometric != PHOTOMETRIC_LOGL)
        return false;
    char message[1024];
    TIFFRGBAImage reader = {};
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader, tiff, 0, message))
        return false;
    TIFFRGBAImageEnd(&reader);
    return true;
}

bool WritePicture(TIFF* tiff, const Pixels& pixels) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, qzUint32(pixels.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, qzUint32(pixels.height));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, qzUint32(-1)));
    for (int y = 0; y < pixels.height; ++y) {
        if (TIFFWriteScanline(tiff, pixels.RowBytes(y), y, 0) < 0)
            return false;
    }
    return TIFFFlush(tiff) != 0;
}

} // namespace

QZ_DYNAMIC_CLASS(qzTIFFHandler, qzImageHandler)

qzTIFFHandler::qzTIFFHandler() {
    Describe("TIFF file", "tif", "image/tiff", qzBITMAP_TYPE_TIFF, "tiff");
}

bool qzTIFFHandler::DoCanRead(qzInputStream& stream) {
    char order[2];
    return ReadAll(stream, order, sizeof order) && order[0] == order[1] &&
           (order[0] == 'I' || order[0] == 'M');
}

int qzTIFFHandler::GetImageCount(qzInputStream& stream) {
    InputDevice device(stream);
    const UniqueTiff tiff = Open(device, "r", false, LargestTiffBlock(device.GetSize()));
    if (!tiff)
        return 0;
    int count = 1;
    for (device.Refill(); TIFFReadDirectory(tiff.get()); device.Refill())
        ++count;
    return count;
}

bool qzTIFFHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int index) {
    constexpr char kUnopened[] = "TIFF: Error loading image.";
    image->Destroy();
    InputDevice device(stream);
    const qzInt64 directoryBlock = LargestTiffBlock(device.GetSize());
    UniqueTiff tiff = Open(device, "r", verbose, directoryBlock);
    if (!tiff)
        return Fail(verbose, kUnopened);
    // Opening has read the first directory.
    device.Refill();
    if (index < -1 || (index > 0 && !TIFFSetDirectory(tiff.get(), index)))
        return Fail(verbose, "Invalid TIFF image index.");

    qzUint32 width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    qzImage picture;
    if (!CreatePicture(picture, width, height, "TIFF", verbose, "TIFF: Couldn't allocate memory."))
        return false;

    // The image shows that the picture is affordable; libtiff may now decode it.
    const qzInt64 decodingBlock =
        LargestTiffBlock(device.GetSize(), DecodingBytes(tiff.get(), qzInt64{width} * height));
    if (decodingBlock > directoryBlock) {
        tiff.reset();
        tiff = device.Rewind() ? Open(device, "r", verbose, decodingBlock) : nullptr;
        device.Refill();
        if (!tiff || (index > 0 && !TIFFSetDirectory(tiff.get(), index)))
            return Fail(verbose, kUnopened);
    }
    device.Refill();

    constexpr char kUnreadable[] = "TIFF: Error reading image.";
    if (ClaimsTooMuch(tiff.get(), directoryBlock))
        return Fail(verbose, kUnreadable);
    if (!IsRgbaReadable(tiff.get())) {
        SampleLayout layout;
        if (const char* refusal = layout.Read(tiff.get()))
            return Fail(verbose, refusal, layout.Describe().c_str());
        SampleReader reader(tiff.get(), layout, picture);
        if (!reader.Read() || HasReadFailed(stream))
            return Fail(verbose, kUnreadable);
        if (reader.HasHoles())
            SetMaskColour(picture, kMagenta);
        *image = picture;
        return true;
    }
    BandReader reader(tiff.get(), picture);
    if (!reader.Read() || HasReadFailed(stream))
        return Fail(verbose, kUnreadable);
    if (reader.HasHoles())
        SetMaskColour(picture, kMagenta);
    *image = picture;
    return true;
}

bool qzTIFFHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    OutputDevice device(stream);
    UniqueTiff tiff = image->Ok() ? Open(device, "w", verbose, kMaxBlockSize) : nullptr;
    if (!tiff)
        return Fail(verbose, "TIFF: Error saving image.");
    const bool isWritten = WritePicture(tiff.get(), Pixels(*image));
    tiff.reset();
    return (isWritten && device.Finish()) || Fail(verbose, "TIFF: Error writing image.");
}
