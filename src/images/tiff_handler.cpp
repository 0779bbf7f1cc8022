#include <qz/images/tiff_handler.h>

#include "core/checked_size.h"
#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <climits>
#include <cstdio>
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

/// Reads a picture into an image of its size one strip or tile at a time. libtiff's reader goes on
/// past a strip or tile that it cannot decode by drawing in its place what the last one left in a
/// buffer that they share; here each is read into a buffer of its own, so that what one holds of
/// its pixels is drawn, one that cannot be read at all stays black, and the memory of a picture
/// that the file only claims stays untouched.
class BandReader {
public:
    BandReader(TIFF* tiff, qzImage& image) : m_tiff(tiff), m_pixels(image) {}

    ~BandReader() {
        if (m_hasBegun)
            TIFFRGBAImageEnd(&m_reader);
    }

    /// False when no strip or tile could be read.
    bool Read() {
        // A strip or tile that decodes only in part still shows that part, as it always has.
        constexpr int kGoOnAfterErrors = 0;
        char message[1024];
        if (!TIFFRGBAImageOK(m_tiff, message) ||
            !TIFFRGBAImageBegin(&m_reader, m_tiff, kGoOnAfterErrors, message))
            return false;
        m_hasBegun = true;
        m_reader.req_orientation = ORIENTATION_TOPLEFT;

        const bool isTiled = TIFFIsTiled(m_tiff);
        const int bandWidth = isTiled ? GetSize(TIFFTAG_TILEWIDTH, m_pixels.width) : m_pixels.width;
        const int bandHeight =
            GetSize(isTiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, m_pixels.height);
        const Block<qzUint32> words = TryAllocate<qzUint32>(qzInt64{bandWidth} * bandHeight);
        if (!words)
            return false;
        bool hasReadAny = false;
        for (int row = 0; row < m_pixels.height; row += bandHeight) {
            for (int column = 0; column < m_pixels.width; column += bandWidth) {
                const int rows = std::min(bandHeight, m_pixels.height - row);
                const int columns = std::min(bandWidth, m_pixels.width - column);
                m_reader.row_offset = row;
                m_reader.col_offset = column;
                if (!TIFFRGBAImageGet(&m_reader, words.get(), columns, rows))
                    continue;
                hasReadAny = true;
                Keep(words.get(),
                     {IsMirrored() ? m_pixels.width - column - columns : column,
                      IsUpsideDown() ? m_pixels.height - row - rows : row, columns, rows});
            }
        }
        return hasReadAny;
    }

    bool HasHoles() const { return m_hasHoles; }

private:
    struct Band {
        int left;
        int top;
        int columns;
        int rows;
    };

    // The rows of a strip, or a side of a tile, within the picture.
    int GetSize(qzUint32 tag, int most) const {
        qzUint32 size = 0;
        TIFFGetFieldDefaulted(m_tiff, tag, &size);
        return static_cast<int>(std::clamp<qzUint32>(size, 1, most));
    }

    // The reader turns such files over, or around, within each strip or tile it is given.
    bool IsUpsideDown() const {
        switch (m_reader.orientation) {
        case ORIENTATION_BOTRIGHT:
        case ORIENTATION_BOTLEFT:
        case ORIENTATION_RIGHTBOT:
        case ORIENTATION_LEFTBOT: return true;
        default: return false;
        }
    }

    bool IsMirrored() const {
        switch (m_reader.orientation) {
        case ORIENTATION_TOPRIGHT:
        case ORIENTATION_BOTRIGHT:
        case ORIENTATION_RIGHTTOP:
        case ORIENTATION_RIGHTBOT: return true;
        default: return false;
        }
    }

    void Keep(const qzUint32* words, const Band& band) {
        for (int y = 0; y < band.rows; ++y) {
            Rgb* out = m_pixels.Row(band.top + y) + band.left;
            for (int x = 0; x < band.columns; ++x, ++words) {
                Rgb colour = {qzUint8(TIFFGetR(*words)), qzUint8(TIFFGetG(*words)),
                              qzUint8(TIFFGetB(*words))};
                if (IsTransparent(*words))
                    colour = FirstHole(band);
                else if (m_hasHoles && colour == kMagenta)
                    colour = kMagentaLessRed;
                out[x] = colour;
            }
        }
        m_firstKept = std::min(m_firstKept, band.top);
        m_endKept = std::max(m_endKept, band.top + band.rows);
    }

    // An opaque magenta kept before the first hole moves aside too.
    Rgb FirstHole(const Band& band) {
        if (!m_hasHoles && m_firstKept < m_endKept)
            std::replace(m_pixels.Row(m_firstKept), m_pixels.Row(m_endKept), kMagenta,
                         kMagentaLessRed);
        if (!m_hasHoles)
            std::replace(m_pixels.Row(band.top), m_pixels.Row(band.top + band.rows), kMagenta,
                         kMagentaLessRed);
        m_hasHoles = true;
        return kMagenta;
    }

    TIFF* const m_tiff;
    const Pixels m_pixels;
    TIFFRGBAImage m_reader = {};
    bool m_hasBegun = false;
    bool m_hasHoles = false;
    // Strips and rows of tiles come in order, and what is not kept of them is black, so the rows
    // kept so far are one run.
    int m_firstKept = INT_MAX;
    int m_endKept = 0;
};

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
    Describe("TIFF file", "tif", "image/tiff", qzBITMAP_TYPE_TIFF);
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
    if (width > INT_MAX || height > INT_MAX || !picture.Create(width, height))
        return Fail(verbose, "TIFF: Couldn't allocate memory.");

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

    BandReader reader(tiff.get(), picture);
    if (ClaimsTooMuch(tiff.get(), directoryBlock) || !reader.Read() || HasReadFailed(stream))
        return Fail(verbose, "TIFF: Error reading image.");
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
