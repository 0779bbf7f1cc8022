// libjpeg reports errors by longjmp. So that no destructor is skipped, whatever needs one is a
// member of the reader or writer, which outlive the function that sets the jump point.
//
// Keep <windows.h> out of this file: its `boolean` and `INT32` clash with libjpeg's.
#include <qz/images/jpeg_handler.h>

#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>

using namespace qz;

namespace {

struct JPEGErrorManager : jpeg_error_mgr {
    explicit JPEGErrorManager(bool verbose) : isVerbose(verbose) {
        jpeg_std_error(this);
        error_exit = Exit;
        m_emitMessage = emit_message;
        emit_message = Emit;
        if (!verbose)
            output_message = [](j_common_ptr) {};
    }

    [[noreturn]] static void Exit(j_common_ptr codec) {
        codec->err->output_message(codec);
        std::longjmp(static_cast<JPEGErrorManager*>(codec->err)->jumpBuffer, 1);
    }

    static void Emit(j_common_ptr codec, int level) {
        auto& self = *static_cast<JPEGErrorManager*>(codec->err);
        self.hasHitMarker |= level < 0 && self.msg_code == JWRN_HIT_MARKER;
        self.hasRepeatedScan |= level < 0 && self.msg_code == JWRN_BOGUS_PROGRESSION;
        self.m_emitMessage(codec, level);
    }

    const bool isVerbose;
    std::jmp_buf jumpBuffer;
    /// The compressed data of a scan, or of an interval between restart markers, ended before its
    /// pixels did.
    bool hasHitMarker = false;
    /// A scan has refined coefficients again that an earlier one refined already.
    bool hasRepeatedScan = false;

private:
    void (*m_emitMessage)(j_common_ptr, int);
};

class JPEGSourceManager : public jpeg_source_mgr {
public:
    explicit JPEGSourceManager(qzInputStream& stream) : jpeg_source_mgr(), m_stream(stream) {
        init_source = term_source = [](j_decompress_ptr) {};
        fill_input_buffer = Fill;
        skip_input_data = Skip;
        resync_to_restart = jpeg_resync_to_restart;
    }

    /// Leaves the stream directly after the data that was used.
    ~JPEGSourceManager() {
        if (bytes_in_buffer == 0 || m_hasEnded)
            return;
        if (m_stream.SeekI(-static_cast<long>(bytes_in_buffer), qzSEEK_FROM_CURRENT) < 0)
            m_stream.Ungetch(next_input_byte, bytes_in_buffer);
    }

    /// The bytes of the stream that the library has taken so far.
    qzInt64 GetBytesUsed() const { return m_bytesRead - qzInt64(bytes_in_buffer); }

private:
    static boolean Fill(j_decompress_ptr codec) {
        auto& self = *static_cast<JPEGSourceManager*>(codec->src);
        self.next_input_byte = self.m_buffer;
        // What has come: the library asks again when it needs more.
        self.bytes_in_buffer = self.m_stream.Read(self.m_buffer, sizeof self.m_buffer).LastRead();
        self.m_bytesRead += self.bytes_in_buffer;
        self.m_hasEnded = self.bytes_in_buffer == 0;
        if (self.m_hasEnded) {
            if (HasReadFailed(self.m_stream))
                ERREXIT(codec, JERR_FILE_READ);
            // An end marker lets the library finish a picture that is cut off.
            static constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
            self.next_input_byte = kEndOfImage;
            self.bytes_in_buffer = sizeof kEndOfImage;
        }
        return TRUE;
    }

    static void Skip(j_decompress_ptr codec, long count) {
        if (count <= 0)
            return;
        jpeg_source_mgr& self = *codec->src;
        while (static_cast<size_t>(count) > self.bytes_in_buffer) {
            count -= static_cast<long>(self.bytes_in_buffer);
            Fill(codec);
        }
        self.next_input_byte += count;
        self.bytes_in_buffer -= count;
    }

    qzInputStream& m_stream;
    JOCTET m_buffer[2048];
    qzInt64 m_bytesRead = 0;
    bool m_hasEnded = false;
};

class JPEGDestinationManager : public jpeg_destination_mgr {
public:
    explicit JPEGDestinationManager(qzOutputStream& stream)
        : jpeg_destination_mgr(), m_stream(stream) {
        init_destination = [](j_compress_ptr codec) { Flush(codec, 0); };
        empty_output_buffer = [](j_compress_ptr codec) -> boolean {
            Flush(codec, kBufferSize);
            return TRUE;
        };
        term_destination = [](j_compress_ptr codec) {
            Flush(codec, kBufferSize - codec->dest->free_in_buffer);
        };
    }

private:
    static constexpr size_t kBufferSize = 4096;

    static void Flush(j_compress_ptr codec, size_t used) {
        auto& self = *static_cast<JPEGDestinationManager*>(codec->dest);
        if (!WriteAll(self.m_stream, self.m_buffer, used))
            ERREXIT(codec, JERR_FILE_WRITE);
        self.next_output_byte = self.m_buffer;
        self.free_in_buffer = kBufferSize;
    }

    qzOutputStream& m_stream;
    JOCTET m_buffer[kBufferSize];
};

class Reader {
public:
    Reader(qzInputStream& stream, bool verbose) : m_errors(verbose), m_source(stream) {}
    ~Reader() { jpeg_destroy_decompress(&m_codec); }

    bool Read(qzImage& image) {
        m_codec.err = &m_errors;
        if (setjmp(m_errors.jumpBuffer))
            return false;
        jpeg_create_decompress(&m_codec);
        m_codec.src = &m_source;
        jpeg_read_header(&m_codec, TRUE);
        // Arithmetic decoding goes on past the end of the data with zeros, as the standard has it,
        // so nothing would tell a picture that the file holds from one that it only claims.
        if (m_codec.arith_code)
            return false;
        // First, since starting already allocates for the whole of a progressive file.
        if (!CreatePicture(image, m_codec.image_width, m_codec.image_height, "JPEG",
                           m_errors.isVerbose)) {
            m_isRefusedForSize = true;
            return false;
        }
        // The library has no way from CMYK to RGB: the rows come as CMYK and are turned here.
        m_isCmyk = m_codec.jpeg_color_space == JCS_CMYK || m_codec.jpeg_color_space == JCS_YCCK;
        m_codec.out_color_space = m_isCmyk ? JCS_CMYK : JCS_RGB;
        // A file of several scans is read into memory first, but only as far as its data goes.
        m_codec.buffered_image = jpeg_has_multiple_scans(&m_codec);
        jpeg_start_decompress(&m_codec);
        if (m_codec.buffered_image)
            ReadScans(Pixels(image));
        else
            ReadRows(Pixels(image));
        return true;
    }

    bool IsArithmeticCoded() const { return m_codec.arith_code; }

    /// Whether the picture was refused for its size, with a message of its own.
    bool IsRefusedForSize() const { return m_isRefusedForSize; }

    /// Whether the file's colour space is one that neither the library nor this reader knows.
    bool IsInUnknownSpace() const { return m_errors.msg_code == JERR_CONVERSION_NOTIMPL; }

private:
    /// Once the data of a scan runs out, the library makes up the rest of it from nothing, which
    /// would cost the time and memory of the whole picture that a header of a few bytes claims.
    /// Where the file has restart intervals, a damaged one ends at the next restart marker, or at a
    /// stray one that the library passes over to find it; once a marker has been passed, none is
    /// left waiting and the data goes on. Any other marker ends the scan's data for good.
    bool HasRunOut() const {
        const int marker = m_codec.unread_marker;
        const bool isRestart = marker >= JPEG_RST0 && marker < JPEG_RST0 + kRestarts;
        const bool canResume = marker == 0 || (m_codec.restart_interval != 0 &&
                                               (isRestart || marker < kFirstFrameMarker));
        return m_errors.hasHitMarker && !canResume;
    }

    /// Whether `rows` of the picture are more than the data taken so far can cover. Real data
    /// spends at least a bit on every block, but each restart marker, of two bytes, may stand for
    /// an interval of up to 65535 blocks' worth of pixels that the library makes up.
    bool OutgrowsData(JDIMENSION rows) const {
        const qzInt64 pixelBytes = qzInt64{rows} * m_codec.output_width * qzInt64(sizeof(Rgb));
        return pixelBytes > kLeastCoveredBytes + kMostBytesPerDataByte * m_source.GetBytesUsed();
    }

    /// The rows that one row of blocks, in the component with the most of them, makes.
    JDIMENSION GetBlockRowHeight() const { return m_codec.max_v_samp_factor * DCTSIZE; }

    // The rows that the missing data would make stay black.
    void ReadRows(const Pixels& pixels) {
        JDIMENSION end = m_codec.output_height;
        while (m_codec.output_scanline < end) {
            if (!ReadRow(pixels))
                break;
            // The library decodes up to two rows of blocks ahead of the rows it gives out.
            if ((HasRunOut() || OutgrowsData(m_codec.output_scanline)) &&
                end == m_codec.output_height)
                end =
                    std::min(end, m_codec.output_scanline + kBlockRowsAhead * GetBlockRowHeight());
        }
        if (m_codec.output_scanline == m_codec.output_height)
            jpeg_finish_decompress(&m_codec);
    }

    // Shows the last scan whose data is whole, or what arrived of the first.
    void ReadScans(const Pixels& pixels) {
        for (;;) {
            const int status = jpeg_consume_input(&m_codec);
            if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED)
                break;
            if (status == JPEG_REACHED_SOS) {
                m_errors.hasHitMarker = false;
                if (m_errors.hasRepeatedScan || m_codec.input_scan_number > kMostScans)
                    break;
            }
            if (HasRunOut() || OutgrowsData(m_codec.input_iMCU_row * GetBlockRowHeight()))
                break;
        }
        const bool isScanWhole = m_codec.input_iMCU_row >= m_codec.total_iMCU_rows;
        const int scan = std::max(1, m_codec.input_scan_number - !isScanWhole);
        // The rows that the first scan reached; the row of blocks below them is made up, as it is
        // needed to smooth them.
        JDIMENSION end = m_codec.output_height;
        if (scan == m_codec.input_scan_number && !isScanWhole)
            end = std::min(end, m_codec.input_iMCU_row * GetBlockRowHeight());
        jpeg_start_output(&m_codec, scan);
        while (m_codec.output_scanline < end && ReadRow(pixels)) {
        }
    }

    /// Reads the next row of the picture into its place.
    bool ReadRow(const Pixels& pixels) {
        qzUint8* const target = pixels.RowBytes(m_codec.output_scanline);
        if (!m_isCmyk) {
            JSAMPROW row = target;
            return jpeg_read_scanlines(&m_codec, &row, 1) == 1;
        }
        m_inks.resize(size_t{m_codec.output_width} * 4);
        JSAMPROW row = m_inks.data();
        if (jpeg_read_scanlines(&m_codec, &row, 1) != 1)
            return false;
        // Programs store the inks inverted, 255 for none, with the Adobe marker or without it,
        // and viewers read every CMYK file so: each sample is the light that its ink leaves.
        for (JDIMENSION x = 0; x < m_codec.output_width; ++x) {
            const JSAMPLE* ink = &m_inks[4 * size_t{x}];
            for (int c = 0; c < 3; ++c)
                target[3 * size_t{x} + c] = static_cast<qzUint8>((ink[c] * ink[3] + 127) / 255);
        }
        return true;
    }

    static constexpr int kRestarts = 8;
    // Each scan passes over the whole picture, and one of a few bytes may stand for all of it, so
    // a file of thousands would cost seconds a kilobyte. Encoders write a dozen or so; libjpeg's
    // own scan scripts take at most 100. Beyond that, or from a scan that refines again what was
    // refined, which only damage makes, the picture is shown as the scan before left it.
    static constexpr int kMostScans = 100;
    // A grey block of one bit makes 64 pixels; what real data covers stays well within this.
    static constexpr qzInt64 kMostBytesPerDataByte = 4096;
    static constexpr qzInt64 kLeastCoveredBytes = 1 << 20;
    // The markers below the first frame marker are none that a file may hold between segments.
    static constexpr int kFirstFrameMarker = 0xC0;
    static constexpr JDIMENSION kBlockRowsAhead = 3;

    JPEGErrorManager m_errors;
    JPEGSourceManager m_source;
    jpeg_decompress_struct m_codec = {};
    bool m_isRefusedForSize = false;
    bool m_isCmyk = false;
    /// A row of a CMYK picture, as the library gives it.
    std::vector<JSAMPLE> m_inks;
};

class Writer {
public:
    Writer(qzOutputStream& stream, bool verbose) : m_errors(verbose), m_destination(stream) {}
    ~Writer() { jpeg_destroy_compress(&m_codec); }

    bool Write(const Pixels& pixels, const std::optional<int>& quality) {
        m_codec.err = &m_errors;
        if (setjmp(m_errors.jumpBuffer))
            return false;
        jpeg_create_compress(&m_codec);
        m_codec.dest = &m_destination;
        m_codec.image_width = pixels.width;
        m_codec.image_height = pixels.height;
        m_codec.input_components = sizeof(Rgb);
        m_codec.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_codec);
        if (quality)
            jpeg_set_quality(&m_codec, *quality, TRUE);

        jpeg_start_compress(&m_codec, TRUE);
        while (m_codec.next_scanline < m_codec.image_height) {
            JSAMPROW row = pixels.RowBytes(m_codec.next_scanline);
            jpeg_write_scanlines(&m_codec, &row, 1);
        }
        jpeg_finish_compress(&m_codec);
        return true;
    }

private:
    JPEGErrorManager m_errors;
    JPEGDestinationManager m_destination;
    jpeg_compress_struct m_codec = {};
};

} // namespace

QZ_DYNAMIC_CLASS(qzJPEGHandler, qzImageHandler)

qzJPEGHandler::qzJPEGHandler() {
    Describe("JPEG file", "jpg", "image/jpeg", qzBITMAP_TYPE_JPEG, "jpeg jpe jfif jif");
}

bool qzJPEGHandler::DoCanRead(qzInputStream& stream) {
    return ReadSignature(stream, "\xFF\xD8");
}

bool qzJPEGHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    Reader reader(stream, verbose);
    if (reader.Read(*image))
        return true;
    image->Destroy();
    if (reader.IsRefusedForSize())
        return false;
    if (reader.IsArithmeticCoded())
        return Fail(verbose, "JPEG: Couldn't load - arithmetic coding is not supported.");
    if (reader.IsInUnknownSpace())
        return Fail(verbose, "JPEG: Couldn't load - the unknown colour space is not supported.");
    return Fail(verbose, "JPEG: Couldn't load - file is probably corrupted.");
}

bool qzJPEGHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    std::optional<int> quality;
    if (image->HasOption(qzIMAGE_OPTION_QUALITY))
        quality = image->GetOptionInt(qzIMAGE_OPTION_QUALITY);
    return Writer(stream, verbose).Write(Pixels(*image), quality) ||
           Fail(verbose, "JPEG: Couldn't save image.");
}
