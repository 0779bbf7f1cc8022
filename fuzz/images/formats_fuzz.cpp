#include <qz/images/gif_decoder.h>

#include "support/fuzz.h"
#include "support/host.h"
#include "support/pictures.h"

#include <cstdlib>

using namespace qz::test;
using qz::fuzz::Seeds;

namespace {

/// Each entry is the options and the output format for ImageMagick.
Seeds Convert(std::initializer_list<const char*> variants) {
    const TempFolder folder;
    Seeds seeds;
    for (const std::string variant : variants) {
        RunOnHost("convert -size 11x9 -seed 1 plasma: -depth 8 -strip " + variant + ":seed",
                  folder.Path());
        seeds.push_back(folder.Read("seed"));
    }
    return seeds;
}

Seeds BmpSeeds() {
    Seeds seeds = Convert({"bmp3", "-alpha set bmp", "-define bmp:subtype=RGB565 bmp",
                           "-colors 40 -compress RLE bmp3", "-colors 9 bmp3", "-monochrome bmp3",
                           "bmp2", "-colors 9 bmp2"});
    seeds.push_back(BmpFile(5, 3, 4, 2, FourColours(),
                            Bytes({0, 3, 0x12, 0x30, 0, 2, 1, 1, 4, 0x23, 0, 0, 0, 1})));
    seeds.push_back(BmpFile(2, -2, 32, 0, "", Longs({0xFFFF0000, 0x7F00FF00, 0, 0x80FFFFFF})));
    return seeds;
}

Seeds IconSeeds() {
    Seeds seeds =
        Convert({"ico", "-colors 9 ico", "-alpha set ico", "-define icon:auto-resize=16,256 ico"});
    seeds.push_back(IconFile({{Picture("R./.G")}, {Picture("RGB"), 16, 1, 1}}, 2));
    return seeds;
}

Seeds AniSeeds() {
    return {AniFile(IconSeeds(), 3)};
}

Seeds GifSeeds() {
    return Convert({"gif", "-interlace GIF gif87", "-duplicate 2 -set delay 5 -colors 4 gif",
                    "-fuzz 30% -transparent gray -set comment hello gif"});
}

Seeds PcxSeeds() {
    return Convert({"pcx", "-colors 9 pcx", "-compress None pcx"});
}

Seeds PnmSeeds() {
    return Convert({"ppm", "-compress None ppm", "-depth 16 -set comment hello ppm", "pgm",
                    "-depth 16 -compress None pgm", "-monochrome pbm",
                    "-monochrome -compress None pbm"});
}

Seeds XpmSeeds() {
    return Convert({"xpm", "-colors 5 -fuzz 30% -transparent gray xpm"});
}

Seeds PngSeeds() {
    return Convert({"png24", "-interlace PNG png32", "-fuzz 30% -transparent gray png8",
                    "-colorspace Gray -depth 2 png", "png64"});
}

Seeds JpegSeeds() {
    return Convert({"jpg", "-interlace JPEG jpg", "-colorspace Gray -set comment hello jpg",
                    "-colorspace CMYK jpg", "-colorspace CMYK -interlace JPEG jpg"});
}

Seeds TiffSeeds() {
    return Convert({"-compress None tif", "-compress LZW -alpha set -duplicate 1 tif",
                    "-monochrome -compress Group4 tif", "-compress JPEG tif",
                    "-colors 9 -define tiff:tile-geometry=16x16 -compress Zip tif"});
}

/// The pixels of all the frames of a GIF file. A few bytes may lawfully describe blank frames of
/// 100 megapixels, and building such images takes longer than a case may.
qzUint64 GifPixels(const std::string& file) {
    constexpr size_t kScreenEnd = 13;
    constexpr unsigned kHasColourTable = 0x80;
    const auto byte = [&](size_t at) { return at < file.size() ? qzUint8(file[at]) : 0u; };
    const auto word = [&](size_t at) { return byte(at) | byte(at + 1) << 8; };
    const auto table = [](unsigned flags) {
        return flags & kHasColourTable ? 6u << (flags & 7) : 0;
    };

    qzUint64 pixels = 0;
    for (size_t at = kScreenEnd + table(byte(10)); at < file.size();) {
        const char kind = file[at];
        if (kind == ',') {
            pixels += qzUint64{word(at + 5)} * word(at + 7);
            at += 10 + table(byte(at + 9)) + 1; // the descriptor, its colours, the code size
        } else if (kind == '!') {
            at += 2;
        } else {
            ++at; // fillers, and whatever ends the file for the decoder
            continue;
        }
        for (; byte(at) != 0; at += 1 + byte(at)) // sub-blocks
            ;
        ++at;
    }
    return pixels;
}

void Read(const std::string& input, qzBitmapType type) {
    if (!qzImage::FindHandler(type))
        qzInitAllImageHandlers();
    qzImageHandler& handler = *qzImage::FindHandler(type);
    qzMemoryInputStream stream(input.data(), input.size());
    qzImage::CanRead(stream);
    const int count = handler.GetImageCount(stream);

    // Verbose, so that what the reader says of damage is counted.
    qzImage image;
    stream.SeekI(0);
    if (handler.LoadFile(&image, stream, true, count > 1 ? count - 1 : -1) != image.Ok())
        std::abort();
}

} // namespace

QZ_FUZZ_TARGET(Bmp, BmpSeeds) {
    Read(input, qzBITMAP_TYPE_BMP);
}

QZ_FUZZ_TARGET(IconAndCursor, IconSeeds) {
    Read(input, qzBITMAP_TYPE_CUR);
}

QZ_FUZZ_TARGET(Ani, AniSeeds) {
    Read(input, qzBITMAP_TYPE_ANI);
}

QZ_FUZZ_TARGET(Gif, GifSeeds) {
    constexpr qzUint64 kMostPixels = 1 << 22;
    if (GifPixels(input) > kMostPixels)
        return;
    Read(input, qzBITMAP_TYPE_GIF);
    qzMemoryInputStream stream(input.data(), input.size());
    qzGIFDecoder(&stream, true).ReadGIF();
}

QZ_FUZZ_TARGET(Pcx, PcxSeeds) {
    Read(input, qzBITMAP_TYPE_PCX);
}

QZ_FUZZ_TARGET(Pnm, PnmSeeds) {
    Read(input, qzBITMAP_TYPE_PNM);
}

QZ_FUZZ_TARGET(Xpm, XpmSeeds) {
    Read(input, qzBITMAP_TYPE_XPM);
}

QZ_FUZZ_TARGET(Png, PngSeeds) {
    Read(input, qzBITMAP_TYPE_PNG);
}

QZ_FUZZ_TARGET(Jpeg, JpegSeeds) {
    Read(input, qzBITMAP_TYPE_JPEG);
}

QZ_FUZZ_TARGET(Tiff, TiffSeeds) {
    Read(input, qzBITMAP_TYPE_TIFF);
}
