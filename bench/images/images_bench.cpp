/*
 * Measures the time and memory taken to load images, and the time to count colours. A generated 12
 * megapixel photograph is saved in several formats, then loaded through qzImage and, for the time
 * limits, by a direct reader built on libpng, libjpeg or plain fread. Other cases use damaged or
 * unusual files, whose cost should follow their data and not the size they claim. Memory is either
 * sampled inside this process by WatchingStream or read from a separate probe program, one process
 * for each picture.
 */
#include <qz/win32.h>

#include "support/bench.h"
#include "support/child_program.h"
#include "support/host.h"
#include "support/pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <memory>
#include <png.h>

using namespace qz::bench;
using namespace qz::test;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr size_t kRowSize = 3 * kWidth;
// Three bytes a pixel: rows of 12,000 bytes and 36,000,000 bytes in all, which is the size of the
// buffer each direct reader fills.
constexpr size_t kPixelBytes = kRowSize * kHeight;

using Buffer = std::unique_ptr<unsigned char[]>;

const qzImage& GetPhotograph() {
    // Built on the first call and shared from then on, as generating 12 megapixels for each
    // benchmark would be slow.
    static const qzImage image = Photograph(kWidth, kHeight);
    return image;
}

void Load(const std::string& path) {
    // A load that failed early would look very fast, so it ends the run instead.
    if (!qzImage(path.c_str()).Ok())
        std::abort();
}

void ReadWithLibpng(FILE* file, unsigned char* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    // Has to be set before the rows are read: an alpha channel would make each row a third longer
    // than the kRowSize step between rows.
    png_set_strip_alpha(png);
    for (int y = 0; y < kHeight; ++y)
        png_read_row(png, pixels + kRowSize * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void ReadWithLibjpeg(FILE* file, unsigned char* pixels) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file);
    jpeg_read_header(&codec, TRUE);
    jpeg_start_decompress(&codec);
    // libjpeg takes an array of row pointers; the address of row serves as an array of one, moved
    // on by a row after each call.
    for (JSAMPROW row = pixels; row != pixels + kPixelBytes; row += kRowSize)
        jpeg_read_scanlines(&codec, &row, 1);
    jpeg_destroy_decompress(&codec);
}

// Parses no header: it takes the first 36,000,000 bytes as they come and swaps the first and third
// of each three, the work of turning BMP's blue-first order into red-first.
void ReadAndSwap(FILE* file, unsigned char* pixels) {
    std::fread(pixels, 1, kPixelBytes, file);
    for (size_t i = 0; i < kPixelBytes; i += 3)
        std::swap(pixels[i], pixels[i + 2]);
}

void CompareLoading(const char* name, double target, const char* fileName,
                    void (*readDirectly)(FILE*, unsigned char*)) {
    qzInitAllImageHandlers();
    const TempFolder folder;
    const std::string path = folder.Path(fileName);
    GetPhotograph().SaveFile(path.c_str());
    const auto baseline = [&] {
        // The buffer is allocated and the file opened inside the timed part, because loading
        // through qzImage has to do both too.
        const Buffer pixels(new unsigned char[kPixelBytes]);
        FILE* file = std::fopen(path.c_str(), "rb");
        readDirectly(file, pixels.get());
        std::fclose(file);
        Keep(pixels[0]);
    };
    Compare(
        name, target, [&] { Load(path); }, baseline);
}

/// The process's own peak never falls again, so this watches the memory while a reader works.
class WatchingStream : public qzMemoryInputStream {
public:
    explicit WatchingStream(const std::string& bytes)
        : qzMemoryInputStream(bytes.data(), bytes.size()) {}

    // Takes a fresh sample before answering, so the last call, made when the image is complete,
    // counts the finished pixels as well as the highest use seen during the reads.
    double GetGrowth() { return (m_peak = std::max(m_peak, GetMemoryUse().current)) - m_start; }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const unsigned count = qzMemoryInputStream::OnSysRead(buffer, size);
        GetGrowth();
        return count;
    }

private:
    // Read when the stream is built, after the caller already holds the file's bytes, so those are
    // not counted as growth.
    const double m_start = GetMemoryUse().current;
    double m_peak = 0;
};

void ReportMemory(const std::string& name, const std::string& file) {
    WatchingStream stream(file);
    const qzImage image(stream);
    Report(("Memory to load " + name + " against its pixels").c_str(), 3, stream.GetGrowth() / 1e6,
           3.0 * image.GetWidth() * image.GetHeight() / 1e6, "MB");
}

} // namespace

QZ_BENCHMARK(Loading) {
    CompareLoading("Load 12 MP PNG against libpng", 1.2, "a.png", ReadWithLibpng);
    CompareLoading("Load 12 MP JPEG against libjpeg", 1.2, "a.jpg", ReadWithLibjpeg);
    CompareLoading("Load 12 MP BMP against reading and swapping", 2, "a.bmp", ReadAndSwap);
}

QZ_BENCHMARK(CutShortIcon) {
    // Three pixels of an icon whose header claims `side` squared: the work should follow the data.
    const auto cutIcon = [](int side) {
        const std::string dib =
            Dib(side, 2 * side, 8, BI_RGB, Longs({0, 0x010000, 0xFF0000}), Bytes({1, 2, 3}));
        // The icon directory has one byte for each side, so 8000 is written as 64, while the
        // bitmap header inside claims the full size. The 22 is where the bitmap starts: 6 bytes of
        // header and 16 of the single entry.
        return Words({0, 1, 1}) + Bytes({side % 256, side % 256, 0, 0}) + Words({1, 8}) +
               Longs({qzInt64(dib.size()), 22}) + dib;
    };
    qzInitAllImageHandlers();
    const std::string large = cutIcon(8000), small = cutIcon(80);
    // The large icon claims 10,000 times as many pixels with the same three bytes of data.
    Compare(
        "Load an icon cut short: 8000 squared claimed against 80 squared", 50,
        [&] { Keep(LoadFromBytes(large).Ok()); }, [&] { Keep(LoadFromBytes(small).Ok()); });
}

QZ_BENCHMARK(ManyScans) {
    // A progressive file whose last scan is repeated: each would pass over the whole picture.
    const TempFolder folder;
    // The script finds the last start-of-scan marker, and inserts 4,000 more copies of that scan
    // before the two bytes that end the image.
    RunOnHost(R"(convert -size 3000x3000 xc:gray -interlace JPEG once.jpg
        /usr/bin/python3 - <<'END'
data = open('once.jpg', 'rb').read()
last = data.rfind(b'\xff\xda')
open('repeated.jpg', 'wb').write(data[:-2] + data[last:-2] * 4000 + data[-2:])
END
)",
              folder.Path());
    qzInitAllImageHandlers();
    const std::string repeated = folder.Read("repeated.jpg"), once = folder.Read("once.jpg");
    Compare(
        "Load a progressive JPEG: its last scan 4000 times against once", 3,
        [&] { Keep(LoadFromBytes(repeated).Ok()); }, [&] { Keep(LoadFromBytes(once).Ok()); });
}

QZ_BENCHMARK(CountColours) {
    const qzImage quarter = Photograph(kWidth / 2, kHeight / 2);
    Compare(
        "CountColours: 12 MP against 3 MP", 5, [] { Keep(GetPhotograph().CountColours()); },
        [&] { Keep(quarter.CountColours()); });
}

QZ_BENCHMARK(LoadingMemory) {
    qzInitAllImageHandlers();
    for (const char* extension : {"bmp", "png", "jpg", "tif", "pcx", "pnm"}) {
        const long type = qzImage::FindHandler(extension, -1)->GetType();
        ReportMemory(extension, SaveToBytes(GetPhotograph(), type));
    }
    const TempFolder folder;
    RunOnHost("pbmmake -gray 4000 3000 | pamtogif -comment x > one.gif;"
              "gifsicle --delay 5 $(yes one.gif | head -12) > frames.gif",
              folder.Path());
    // Twelve frames kept at one byte a pixel would take 144 MB, more than the 108 MB that a limit
    // of 3 allows for a picture of 36 MB.
    ReportMemory("1 of 12 GIF frames", folder.Read("frames.gif"));
}

QZ_BENCHMARK(PeakMemory) {
    // Each picture is loaded by a process of its own, whose peak of private bytes only that load
    // has raised; the target allows the picture's own pixels, a strip or row and a little more,
    // and for soft alpha, the alpha and the colours of the half of the pixels that the mask hides.
    struct Picture {
        const char* name;
        const char* file;
        int width;
        int height;
        double target;
    };
    // The limit of 2.0 for soft alpha adds up as 1 for the pixels, a third for one alpha byte
    // beside three of colour, and a half for the hidden colours: about 1.83, and a little to
    // spare.
    constexpr Picture kPictures[] = {
        {"a 7795x3122 one-bit LZW TIFF of one strip", "bits.tif", 7795, 3122, 1.2},
        {"a 7795x3122 Group 4 fax TIFF of one strip", "fax.tif", 7795, 3122, 1.2},
        {"a 2135x2048 PNG with holes", "holes.png", 2135, 2048, 1.2},
        {"a 2135x2048 PNG with soft alpha", "soft.png", 2135, 2048, 2.0},
        {"a 2135x2048 interlaced PNG with soft alpha", "interlaced.png", 2135, 2048, 2.0},
    };
    const TempFolder folder;
    RunOnHost(R"(pbmmake -gray 7795 3122 | pnmtotiff -lzw -rowsperstrip 3122 > bits.tif
                convert -size 7795x3122 xc:white -fill black -draw "circle 3900,1560 3900,200" \
                    -monochrome -compress Group4 -define tiff:rows-per-strip=3122 fax.tif
                convert -size 2135x2048 gradient:red-blue -alpha set -region 900x700+300+400 \
                    -alpha transparent holes.png
                convert -size 2135x2048 gradient:red-blue \( -size 2048x2135 gradient: -rotate 90 \) \
                    -alpha off -compose CopyOpacity -composite soft.png
                convert soft.png -interlace PNG interlaced.png)",
              folder.Path());
    for (const Picture& picture : kPictures) {
        const ProgramResult result =
            RunProgram("memory_probe.exe",
                       '"' + folder.Path(picture.file) + "\" " + std::to_string(qzBITMAP_TYPE_ANY));
        // The figure is what follows the last newline of the output. Without any newline, npos + 1
        // wraps to 0 and the whole output is read; text that is not a number counts as 0.
        const double kib = std::atof(result.output.substr(result.output.rfind('\n') + 1).c_str());
        Report((std::string("Peak private bytes to load ") + picture.name + " against its pixels")
                   .c_str(),
               picture.target, kib / 1024, 3.0 * picture.width * picture.height / (1 << 20), "MiB");
    }
}
