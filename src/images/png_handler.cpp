// libpng reports errors by longjmp. So that no destructor is skipped, whatever needs one is a
// member of the reader or writer, which outlive the function that sets the jump point.
#include <qz/images/png_handler.h>

#include <qz/core/log.h>

#include "core/checked_size.h"
#include "core/fault_report.h"
#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <csetjmp>
#include <png.h>
#include <string>

using namespace qz;

namespace {

constexpr int kSampleBits = 8;
constexpr qzUint8 kOpaque = 255;
constexpr qzUint8 kInvisible = 0;

// What libpng may allocate for one chunk outside the picture's data, and how many chunks it may
// keep. The reader asks nothing of such chunks, so they are passed over unread; the limits stand
// for any that libpng still reads.
constexpr png_alloc_size_t kMostChunkBytes = 8 << 20;
constexpr png_uint_32 kMostKeptChunks = 1000;

constexpr char kUnreadable[] =
    "Couldn't load a PNG image - file is corrupted or not enough memory.";

struct PNGHandlerContext {
    std::jmp_buf jumpBuffer;
    bool verbose;
    /// A file damaged in many chunks tells each kind of damage once.
    FaultReport warnings;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto& context = *static_cast<PNGHandlerContext*>(png_get_error_ptr(png));
    if (context.verbose)
        qzLogError("%s", message);
    std::longjmp(context.jumpBuffer, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    auto& context = *static_cast<PNGHandlerContext*>(png_get_error_ptr(png));
    if (context.verbose && context.warnings.IsFirst(message))
        qzLogWarning("%s", message);
}

void OnRead(png_structp png, png_bytep data, size_t size) {
    if (!ReadAll(*static_cast<qzInputStream*>(png_get_io_ptr(png)), data, size))
        png_error(png, "Read Error");
}

void OnWrite(png_structp png, png_bytep data, size_t size) {
    if (!WriteAll(*static_cast<qzOutputStream*>(png_get_io_ptr(png)), data, size))
        png_error(png, "Write Error");
}

// Without one, libpng would take the stream for a FILE.
void OnFlush(png_structp) {}

class Reader {
public:
    explicit Reader(bool verbose) { m_context.verbose = verbose; }
    ~Reader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    bool Read(qzInputStream& stream, qzImage& image) {
        if (setjmp(m_context.jumpBuffer))
            return false;
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_context, OnError, OnWarning);
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            return false;
        png_set_read_fn(m_png, &stream, OnRead);
        png_set_chunk_malloc_max(m_png, kMostChunkBytes);
        png_set_chunk_cache_max(m_png, kMostKeptChunks);
        // Every chunk but the header, palette, transparency and picture data, which libpng reads
        // always.
        constexpr int kAllOtherChunks = -1;
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllOtherChunks);
        // The size is checked here, where a refusal can name it, before libpng allocates its rows.
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_read_info(m_png, m_info);
        const png_uint_32 width = png_get_image_width(m_png, m_info);
        const png_uint_32 height = png_get_image_height(m_png, m_info);
        m_isRefusedForSize = width > kMostWidth ? RefuseWidth(width, height)
                                                : !CreatePicture(image, width, height, "PNG",
                                                                 m_context.verbose, kUnreadable);
        if (m_isRefusedForSize)
            return false;
        AskForRgb();

        if (png_get_channels(m_png, m_info) == sizeof(Rgb))
            ReadOpaque(Pixels(image));
        else if (!(m_isPlacingPasses ? ReadPassesWithAlpha(image) : ReadWithAlpha(image)))
            return false;
        png_read_end(m_png, nullptr);
        return true;
    }

    /// Whether the picture was refused for its size, with a message of its own.
    bool IsRefusedForSize() const { return m_isRefusedForSize; }

private:
    // libpng holds two rows of four bytes a pixel, whatever the data that follows.
    static constexpr png_uint_32 kMostWidth = 1000000;

    /// Always true.
    bool RefuseWidth(png_uint_32 width, png_uint_32 height) const {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        Fail(m_context.verbose,
             "PNG: A picture of %s pixels is too wide: rows of at most 1000000 pixels are read.",
             size.c_str());
        return true;
    }

    // Afterwards every kind of file arrives as 8-bit RGB or RGBA.
    void AskForRgb() {
        png_set_expand(m_png);
        // Rounded to the nearest, as every other reader scales a channel: 0x80FF is 129, not 128.
        png_set_scale_16(m_png);
        png_set_gray_to_rgb(m_png);
        const bool hasAlpha = (png_get_color_type(m_png, m_info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                              png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        // libpng would put the passes of a picture with alpha together in a copy of its own.
        m_isPlacingPasses = hasAlpha && png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
        if (!m_isPlacingPasses)
            m_passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
    }

    void ReadOpaque(const Pixels& pixels) {
        for (int pass = 1; pass <= m_passes; ++pass) {
            for (int y = 0; y < pixels.height; ++y) {
                png_read_row(m_png, pixels.RowBytes(y), nullptr);
                if (pass == m_passes)
                    std::replace(pixels.Row(y), pixels.Row(y + 1), kMagenta, kMagentaLessRed);
            }
        }
    }

    // Once a pixel is neither opaque nor invisible, the pixels' alpha is kept, so that Windows can
    // blend them where it draws them; until then the mask shows the picture as it is. A row at a
    // time is enough.
    bool ReadWithAlpha(qzImage& image) {
        const Pixels pixels(image);
        // Only an interlaced file comes back to its rows.
        const int rowsKept = m_passes > 1 ? pixels.height : 1;
        m_rows = TryAllocate<Rgba>(qzInt64{pixels.width} * rowsKept);
        if (!m_rows)
            return false;
        for (int pass = 1; pass <= m_passes; ++pass) {
            for (int y = 0; y < pixels.height; ++y) {
                Rgba* row = &m_rows[size_t(y % rowsKept) * pixels.width];
                png_read_row(m_png, reinterpret_cast<png_bytep>(row), nullptr);
                if (pass == m_passes && !KeepRow(row, y, pixels))
                    return false;
            }
        }
        FinishAlpha(image);
        return true;
    }

    // The pixels of each pass go to their places at once, their alpha to a plane of its own.
    bool ReadPassesWithAlpha(qzImage& image) {
        const Pixels pixels(image);
        m_rows = TryAllocate<Rgba>(pixels.width);
        m_alpha = TryAllocate<qzUint8>(qzInt64(pixels.size()));
        if (!m_rows || !m_alpha)
            return false;
        constexpr int kPasses = 7;
        for (int pass = 0; pass < kPasses; ++pass) {
            const png_uint_32 columns = PNG_PASS_COLS(png_uint_32(pixels.width), pass);
            const png_uint_32 rows = PNG_PASS_ROWS(png_uint_32(pixels.height), pass);
            if (columns == 0)
                continue;
            for (png_uint_32 i = 0; i < rows; ++i) {
                png_read_row(m_png, reinterpret_cast<png_bytep>(m_rows.get()), nullptr);
                const size_t y = PNG_PASS_START_ROW(pass) + (size_t(i) << PNG_PASS_ROW_SHIFT(pass));
                for (png_uint_32 j = 0; j < columns; ++j) {
                    const size_t at = y * pixels.width + PNG_PASS_START_COL(pass) +
                                      (size_t(j) << PNG_PASS_COL_SHIFT(pass));
                    pixels.begin()[at] = m_rows[j].colour;
                    m_alpha[at] = m_rows[j].alpha;
                }
            }
        }
        // Now as if the rows had come one by one. The plane becomes the image's alpha, if it
        // keeps any.
        const qzUint8* const plane = m_alpha.get();
        for (int y = 0; y < pixels.height; ++y) {
            const qzUint8* alpha = &plane[size_t(y) * pixels.width];
            std::transform(pixels.Row(y), pixels.Row(y + 1), alpha, m_rows.get(),
                           [](Rgb colour, qzUint8 opacity) {
                               return Rgba{colour, opacity};
                           });
            if (!KeepRow(m_rows.get(), y, pixels))
                return false;
        }
        m_alpha.reset();
        FinishAlpha(image);
        return true;
    }

    void FinishAlpha(qzImage& image) {
        if (m_isTranslucent)
            m_translucency.Finish(image);
        else if (m_hasHoles)
            SetMaskColour(image, kMagenta);
    }

    // False when memory runs out.
    bool KeepRow(const Rgba* row, int y, const Pixels& pixels) {
        const Rgba* const end = row + pixels.width;
        if (!m_isTranslucent && std::any_of(row, end, [](const Rgba& in) {
                return in.alpha != kOpaque && in.alpha != kInvisible;
            })) {
            const bool hasBegun =
                m_alpha ? m_translucency.Begin(std::move(m_alpha)) : m_translucency.Begin(pixels);
            if (!hasBegun)
                return false;
            m_translucency.KeepMasked(pixels.begin(), size_t(y) * pixels.width);
            m_isTranslucent = true;
        }
        if (m_isTranslucent)
            return m_translucency.Keep(row, pixels.width, pixels.Row(y));
        std::transform(row, end, pixels.Row(y), [this](const Rgba& in) {
            if (in.alpha == kInvisible) {
                m_hasHoles = true;
                return kMagenta;
            }
            return in.colour == kMagenta ? kMagentaLessRed : in.colour;
        });
        return true;
    }

    PNGHandlerContext m_context;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_passes = 1;
    bool m_isPlacingPasses = false;
    Block<Rgba> m_rows;
    Block<qzUint8> m_alpha;
    TranslucencyBuilder m_translucency;
    bool m_isTranslucent = false;
    bool m_hasHoles = false;
    bool m_isRefusedForSize = false;
};

class Writer {
public:
    explicit Writer(bool verbose) { m_context.verbose = verbose; }
    ~Writer() { png_destroy_write_struct(&m_png, &m_info); }

    /// `row` has room for one row of the image.
    bool Write(qzOutputStream& stream, const qzImage& image, Rgba* row) {
        if (setjmp(m_context.jumpBuffer))
            return false;
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_context, OnError, OnWarning);
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            return false;
        png_set_write_fn(m_png, &stream, OnWrite, OnFlush);
        WriteHeader(image.GetWidth(), image.GetHeight());
        WriteRows(image, row);
        png_write_end(m_png, m_info);
        return true;
    }

private:
    void WriteHeader(int width, int height) {
        png_set_IHDR(m_png, m_info, width, height, kSampleBits, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color_8 significant = {};
        significant.red = significant.green = significant.blue = significant.alpha = kSampleBits;
        png_set_sBIT(m_png, m_info, &significant);
        png_write_info(m_png, m_info);
    }

    void WriteRows(const qzImage& image, Rgba* row) {
        const Pixels pixels(image);
        const std::optional<Rgb> mask = GetMaskColour(image);
        for (int y = 0; y < pixels.height; ++y) {
            std::transform(pixels.Row(y), pixels.Row(y + 1), row, [&mask](Rgb colour) {
                return Rgba{colour, colour == mask ? qzUint8{0} : kOpaque};
            });
            png_write_row(m_png, reinterpret_cast<png_bytep>(row));
        }
    }

    PNGHandlerContext m_context;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

} // namespace

QZ_DYNAMIC_CLASS(qzPNGHandler, qzImageHandler)

qzPNGHandler::qzPNGHandler() {
    Describe("PNG file", "png", "image/png", qzBITMAP_TYPE_PNG);
}

bool qzPNGHandler::DoCanRead(qzInputStream& stream) {
    return ReadSignature(stream, "\x89PNG");
}

bool qzPNGHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    Reader reader(verbose);
    if (reader.Read(stream, *image))
        return true;
    image->Destroy();
    if (!reader.IsRefusedForSize())
        Fail(verbose, kUnreadable);
    return false;
}

bool qzPNGHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    const Block<Rgba> row = TryAllocate<Rgba>(image->GetWidth());
    if (!row)
        return false;
    return Writer(verbose).Write(stream, *image, row.get()) ||
           Fail(verbose, "Couldn't save PNG image.");
}
