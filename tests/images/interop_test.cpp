// Files go to and come from ImageMagick, netpbm, gifsicle and the libtiff tools.
#include <qz/images/bmp_handler.h>
#include <qz/streams/zip_stream.h>

#include "formats.h"
#include "support/child_program.h"
#include "support/host.h"

#include <algorithm>
#include <filesystem>

using namespace qz::test;

namespace {

// The most by which a channel of a decoded JPEG may differ from ImageMagick's value, since
// decoders round their transforms and colour conversions differently.
constexpr int kJpegTolerance = 3;

// An odd width, so that every format has to pad its rows. PNG_ICON makes an icon whose one picture
// is the PNG file that it is given, as many tools now write them at every size.
constexpr char kSources[] = R"(
    PNG_ICON='import struct, sys
png = open(sys.argv[1], "rb").read()
width, height = struct.unpack(">II", png[16:24])
sys.stdout.buffer.write(struct.pack("<HHHBBBBHHII", 0, 1, 1, width, height, 0, 0, 1, 32, len(png), 22) + png)'
    convert -size 37x23 -seed 1 plasma: -depth 8 full.ppm
    convert full.ppm -colors 200 many.ppm
    convert full.ppm -colors 12 few.ppm
    convert full.ppm -monochrome two.ppm
    convert few.ppm -alpha set -region 9x7+3+2 -alpha transparent +region holes.png
)";

// Compares the library's reading and writing with that of other programs. A test's script puts
// files into "out" of a temporary folder, a reference decoder writes each as raw RGBA under the
// same name in "rgba", and Matches holds a loaded image against that. Tests for which ImageMagick
// is no fit judge make "rgba" themselves and call Matches directly instead of ExpectAgreement.
class ImageInterop : public FormatTest {
protected:
    // Runs a shell script in the test's folder. With set -e the first failing command ends it, but
    // of a pipeline only the last command's status counts. The assertion leaves only this
    // function, so a test goes on after a failed script and its later expectations fail too.
    void Run(const std::string& script) {
        const HostResult result = RunOnHost("set -e\n" + script, m_folder.Path());
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    /// Has ImageMagick decode each file of the folder "out" to RGBA, and returns their names.
    std::vector<std::string> DecodeOutput() {
        // The [0] picks the first picture of a file that has several. The mkdir fails if "rgba"
        // exists, so this can run once in a test and not after a script that made the folder. The
        // zip is written outside "out", and from within it, so that its members have bare file
        // names.
        Run(R"(mkdir rgba; cd out
               for f in *; do convert "$f[0]" -set colorspace sRGB -depth 8 "rgba:../rgba/$f"; done
               /usr/bin/python3 -m zipfile -c ../all.zip *)");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("out")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Compares pixel by pixel with the raw RGBA of the same name, which must exist already.
    // Returning a result instead of asserting lets callers add their own note, and only the first
    // differing pixel is reported.
    testing::AssertionResult Matches(const qzImage& image, const std::string& name, int tolerance) {
        const std::string expected = m_folder.Read("rgba\\" + name);
        const std::string actual = PixelBytes(image);
        // Raw RGBA carries no width or height, so only the number of pixels can be compared: three
        // bytes each on this side, four on the other.
        if (!image.Ok() || actual.size() / 3 != expected.size() / 4)
            return testing::AssertionFailure() << name << " has the wrong size. " << m_log.Text();

        // The mask colour as three bytes, to be compared with a pixel at once. It is used below
        // only if the image has a mask.
        const std::string key =
            Bytes({image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()});
        for (size_t i = 0; i < actual.size() / 3; ++i) {
            // An image has no alpha, only a colour that stands for holes, so an opaque pixel that
            // happens to have this colour counts as a hole here and fails against an opaque
            // reference.
            const bool isHole = image.HasMask() && actual.compare(3 * i, 3, key) == 0;
            // Alpha is cut at the middle: 127 must have become a hole, 128 must be opaque.
            bool agrees = isHole == (qzUint8(expected[4 * i + 3]) < 128);
            // The colour of a hole is not compared, as the mask colour need not be what the file
            // stores under its transparent pixels.
            for (size_t c = 0; c < 3 && !isHole; ++c)
                agrees &= std::abs(qzUint8(actual[3 * i + c]) - qzUint8(expected[4 * i + c])) <=
                          tolerance;
            if (!agrees)
                return testing::AssertionFailure()
                       << name << " differs at pixel " << i << ": "
                       << testing::PrintToString(actual.substr(3 * i, 3)) << " for "
                       << testing::PrintToString(expected.substr(4 * i, 4));
        }
        return testing::AssertionSuccess();
    }

    /// Every file of "out" must load as ImageMagick sees it, from each kind of stream.
    void ExpectAgreement(size_t fileCount, int tolerance = 0) {
        // The reference files and the zip are made here, before the loop reads them.
        const std::vector<std::string> names = DecodeOutput();
        // Without the count, a tool that wrote fewer files than planned would leave them untested
        // unnoticed.
        EXPECT_EQ(names.size(), fileCount);
        for (const std::string& name : names) {
            const std::string path = m_folder.Path("out\\" + name);
            // Opened anew for each file, since the image below reads the member as a stream.
            qzZipInputStream member(m_folder.Path("all.zip").c_str(), name.c_str());
            EXPECT_TRUE(Matches(qzImage(path.c_str()), name, tolerance));
            EXPECT_TRUE(Matches(LoadFromBytes(ReadWholeFile(path)), name, tolerance)) << "memory";
            EXPECT_TRUE(Matches(qzImage(member), name, tolerance)) << "zip";
        }
        // A picture that loads correctly but leaves a message behind fails as well.
        EXPECT_EQ(m_log.Text(), "");
    }

    /// Each line of `commands` makes one file.
    void ExpectToRead(const std::string& commands, int tolerance = 0) {
        // The sources are made by the same shell as the commands, so that its variables, such as
        // PNG_ICON, can be used in them.
        Run(std::string("mkdir out") + kSources + commands);
        // The text begins with a line break and has none after its last command, so the line
        // breaks number the commands. A command folded over two lines, or one that makes no file
        // in "out", would upset the count.
        ExpectAgreement(std::count(commands.begin(), commands.end(), '\n'), tolerance);
    }

    // The directory may exist already, which create_directory accepts, so a test can save any
    // number of files in turn.
    bool Save(const qzImage& image, const std::string& name) {
        std::filesystem::create_directory(m_folder.Path("out"));
        return image.SaveFile(m_folder.Path("out\\" + name).c_str());
    }

    // Belongs to one test, as GoogleTest makes a new fixture for each, so the same file names can
    // be used again and again.
    TempFolder m_folder;
};

// Bitmaps with rows from the top, with alpha, and with a header that ImageMagick does not read,
// written as their formats describe them.
constexpr char kHandMadeBitmaps[] = R"(
import re, struct

def read_ppm(name):
    data = open(name, 'rb').read()
    match = re.match(rb'P6\s+(\d+)\s+(\d+)\s+\d+\s', data)
    width, height = int(match[1]), int(match[2])
    pixels = data[match.end():]
    return width, height, [pixels[3 * width * y:3 * width * (y + 1)] for y in range(height)]

def swap_red_and_blue(row, size):
    out = bytearray(row)
    for i in range(0, len(row), size):
        out[i], out[i + 2] = row[i + 2], row[i]
    return bytes(out)

def bmp(name, width, height, bits, rows, table=b'', header_size=40, top_down=True):
    data = b''.join(row + bytes(-len(row) % 4) for row in (rows if top_down else reversed(rows)))
    if header_size == 16:
        info = struct.pack('<IiiHH', 16, width, height, 1, bits)
    else:
        info = struct.pack('<IiiHHIIiiII', 40, width, -height if top_down else height, 1, bits,
                           0, len(data), 2835, 2835, len(table) // 4, 0)
    offset = 14 + len(info) + len(table)
    with open(name, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + table + data)

width, height, full = read_ppm('full.ppm')
bmp('out/top-24.bmp', width, height, 24, [swap_red_and_blue(r, 3) for r in full])
bmp('os2-16.bmp', width, height, 24, [swap_red_and_blue(r, 3) for r in full], header_size=16,
    top_down=False)

_, _, few = read_ppm('few.ppm')
colours = sorted({r[i:i + 3] for r in few for i in range(0, len(r), 3)})
table = b''.join(swap_red_and_blue(c, 3) + b'\0' for c in colours)
index = {c: i for i, c in enumerate(colours)}
bmp('out/top-8.bmp', width, height, 8,
    [bytes(index[r[i:i + 3]] for i in range(0, len(r), 3)) for r in few], table)

_, _, four = read_ppm('four.ppm')
colours = sorted({r[i:i + 3] for r in four for i in range(0, len(r), 3)})
table = b''.join(swap_red_and_blue(c, 3) + b'\0' for c in colours)
index = {c: i for i, c in enumerate(colours)}
def pack_two_bits(row):
    values = [index[row[i:i + 3]] for i in range(0, len(row), 3)] + [0] * 3
    return bytes(sum(v << 6 - 2 * j for j, v in enumerate(values[i:i + 4]))
                 for i in range(0, width, 4))
bmp('two-bit.bmp', width, height, 2, [pack_two_bits(r) for r in four], table, top_down=False)

rgba = open('soft.rgba', 'rb').read()
soft = [swap_red_and_blue(rgba[4 * width * y:4 * width * (y + 1)], 4) for y in range(height)]
bmp('out/top-32.bmp', width, height, 32, soft)

rows = b''.join(reversed(soft)) + bytes((width + 31) // 32 * 4 * height)
dib = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0) + rows
with open('out/empty-mask.ico', 'wb') as f:
    f.write(struct.pack('<HHHBBBBHHII', 0, 1, 1, width, height, 0, 0, 1, 32, len(dib), 22) + dib)
)";

} // namespace

// The script places files that ImageMagick can judge in "out" and the two that it cannot judge
// beside it. The icon named empty-mask.ico has alpha and a mask of zero bits, 8 bytes for each of
// its 23 rows, so its holes can come from the alpha alone.
TEST_F(ImageInterop, ReadsAlphaRowsFromTheTopAndOs2Bitmaps) {
    Run(std::string("mkdir out") + kSources + R"(
        convert full.ppm \( -size 37x23 gradient: \) -alpha off -compose CopyOpacity -composite soft.png
        convert soft.png -depth 8 rgba:soft.rgba
        convert soft.png out/soft.bmp
        convert soft.png out/soft.ico
        convert holes.png out/holes.bmp
        convert full.ppm bmp2:out/v2.bmp
        ppmtobmp -os2 -bpp 8 many.ppm > out/os2-8.bmp 2> /dev/null
        ppmtobmp -os2 -bpp 4 few.ppm > out/os2-4.bmp 2> /dev/null
        ppmtobmp -os2 -bpp 1 two.ppm > out/os2-1.bmp 2> /dev/null
        convert full.ppm -colors 4 four.ppm
        )" +
        Python(kHandMadeBitmaps) + R"(
        bmptopnm two-bit.bmp > two-bit.ppm 2> /dev/null)");
    // Seven files come from the commands and four from the Python script: top-24, top-8, top-32
    // and empty-mask.
    ExpectAgreement(11);

    // ImageMagick reads no header of 16 bytes, and no pixels of two bits: the source pixels, and
    // netpbm, decide.
    const auto pixelsOf = [&](const std::string& ppm) {
        // The header of a PPM varies in length, so the pixels are counted from the end: 37 * 23 *
        // 3 = 2553 bytes.
        const std::string bytes = m_folder.Read(ppm);
        return bytes.substr(bytes.size() - 37 * 23 * 3);
    };
    EXPECT_EQ(PixelBytes(qzImage(m_folder.Path("os2-16.bmp").c_str())), pixelsOf("full.ppm"));
    const std::string twoBits = PixelBytes(qzImage(m_folder.Path("two-bit.bmp").c_str()));
    // Both must agree: netpbm's reading shows that the file is well formed, and the four-colour
    // source shows that both readers got the right colours. A row of 37 pixels takes 10 bytes at
    // four pixels a byte, padded to 12.
    EXPECT_EQ(twoBits, pixelsOf("two-bit.ppm"));
    EXPECT_EQ(twoBits, pixelsOf("four.ppm"));
}

TEST_F(ImageInterop, ReadsBitmapsAndIcons) {
    // The icons cover holes from a bitmap, a palette, a picture without holes, a side of 256 and a
    // picture stored as PNG. The last command needs holes.png, which the sources make first.
    ExpectToRead(R"(
        convert full.ppm bmp3:out/24.bmp
        convert full.ppm out/24-v5.bmp
        convert full.ppm -alpha opaque out/32-v5.bmp
        convert many.ppm -type Palette -compress None out/8-v5.bmp
        convert many.ppm -type Palette -compress RLE bmp3:out/8-rle.bmp
        ppmtobmp -bpp 8 many.ppm > out/8.bmp
        ppmtobmp -bpp 4 few.ppm > out/4.bmp
        ppmtobmp -bpp 1 two.ppm > out/1.bmp
        convert holes.png out/holes.ico
        convert many.ppm -type Palette out/many.ico
        convert full.ppm out/full.ico
        convert holes.png -define icon:auto-resize=256 out/large.ico
        /usr/bin/python3 -c "$PNG_ICON" holes.png > out/png.ico)");
}

// Channels of 5 and 6 bits reach the full range, though ImageMagick repeats their high bits where
// they are scaled here, which differs by a step.
TEST_F(ImageInterop, ReadsSixteenBitBitmapsWithAndWithoutAlpha) {
    // A 5-bit channel of 3 is 24.7 when scaled to 255 but 24 when its high bits are repeated,
    // hence the tolerance of 1. The gradient starts at white, so the highest value, 31, has to
    // come out at the top of the range.
    ExpectToRead(R"(
        convert full.ppm -define bmp:subtype=RGB565 out/565.bmp
        convert full.ppm -define bmp:subtype=RGB555 out/555.bmp
        convert -size 37x2 gradient:white-black -define bmp:subtype=RGB555 out/white.bmp
        convert holes.png -define bmp:subtype=ARGB1555 out/1555.bmp)",
                 1);
}

TEST_F(ImageInterop, ReadsGifs) {
    // The interlaced file of three rows leaves the second pass, which starts at row 4, without any
    // row. Of frames.gif, with two pictures, the first is compared. The last command reads
    // large.gif, so it has to come after it.
    ExpectToRead(R"(
        convert many.ppm out/plain.gif
        convert many.ppm gif87:out/old.gif
        convert two.ppm out/two.gif
        convert holes.png out/holes.gif
        convert many.ppm -interlace GIF out/interlaced.gif
        convert many.ppm -crop 37x3+0+0 +repage -interlace GIF out/low.gif
        pamtogif -comment hello few.ppm > out/comment.gif
        convert few.ppm many.ppm out/frames.gif
        convert -size 300x200 -seed 2 plasma: out/large.gif
        gifsicle -O3 out/large.gif > out/full-table.gif)");
}

// Frames are compared at their own sizes, 37x23, 20x10 and 15x9, not drawn over the ones before.
// The grep makes the script fail if the tools did not give any frame a palette of its own, without
// which the test would not cover that case.
TEST_F(ImageInterop, CountsTheFramesOfAnAnimationAndReadsEachOne) {
    // Frames of their own sizes and places, one with a palette of its own, one with holes.
    Run(std::string("mkdir out rgba") + kSources + R"(
        convert many.ppm -crop 20x10+3+4 part.ppm
        convert holes.png -crop 15x9+2+1 part.png
        convert -delay 0 -dispose Background few.ppm part.ppm part.png anim.gif
        gifsicle --cinfo anim.gif | grep -q "local color table"
        identify anim.gif | wc -l > count
        for i in $(seq 0 $(($(cat count) - 1))); do
            convert "anim.gif[$i]" -depth 8 rgba:rgba/$i; done)");
    const int count = std::stoi(m_folder.Read("count"));
    const std::string path = m_folder.Path("anim.gif");
    // Checked on its own, as both ImageMagick and the library would agree on a smaller number if
    // the tool had merged frames.
    EXPECT_EQ(count, 3);
    // The count must be the same whether the type is found from the file or given.
    EXPECT_EQ(qzImage::GetImageCount(path.c_str()), count);
    EXPECT_EQ(qzImage::GetImageCount(path.c_str(), qzBITMAP_TYPE_GIF), count);
    // The script named each raw file after its frame's number, counted from 0, so the index serves
    // as the name too.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(Matches(qzImage(path.c_str(), qzBITMAP_TYPE_ANY, i), std::to_string(i), 0));
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(ImageInterop, ReadsPcxPnmAndXpm) {
    // No tolerance is needed for the samples with other maxima: 255 / 15 = 17 and 65535 / 255 =
    // 257 are whole, so each 4-bit or 16-bit value stands for an exact byte or close enough to
    // round to the same one.
    ExpectToRead(R"(
        convert full.ppm out/24.pcx
        convert many.ppm -type Palette out/8.pcx
        convert full.ppm -compress None out/raw.pcx
        ppmtopcx -8bit many.ppm > out/netpbm-8.pcx
        ppmtopcx -24bit full.ppm > out/netpbm-24.pcx
        cp full.ppm out/raw.ppm
        pnmtoplainpnm full.ppm > out/text.ppm
        pamdepth 15 full.ppm > out/15.ppm
        pamdepth 65535 full.ppm > out/65535.ppm
        pamdepth 65535 full.ppm | pnmtoplainpnm > out/65535-text.ppm
        convert holes.png out/holes.xpm
        ppmtoxpm -hexonly full.ppm > out/full.xpm)");
}

// Samples of more than 8 bits that a tool made from 8-bit ones come back as those bytes, which a
// reader that truncates misses by one.
TEST_F(ImageInterop, ReadsDeepPnmSamplesBackAsTheBytesTheyWereMadeOf) {
    Run(std::string(kSources) + R"(
        for maxval in 1023 4095 65535; do pamdepth $maxval full.ppm > $maxval.ppm; done
        pamdepth 1023 full.ppm | pnmtoplainpnm > 1023-text.ppm)");
    // An example of the rounding: a byte of 100 becomes 100 * 1023 / 255 = 401 in a file with a
    // maximum of 1023, and 401 * 255 / 1023 = 99.95 has to come back as 100, not 99.
    const std::string original = PixelBytes(qzImage(m_folder.Path("full.ppm").c_str()));
    // The reference is read by the library itself, so its size is checked first; otherwise two
    // failed loads would compare equal.
    ASSERT_EQ(original.size(), 37u * 23 * 3);
    for (const char* name : {"1023.ppm", "4095.ppm", "65535.ppm", "1023-text.ppm"})
        EXPECT_EQ(PixelBytes(qzImage(m_folder.Path(name).c_str())), original) << name;
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(ImageInterop, ReadsTiffs) {
    // At 16x16, a picture of 37x23 takes three tiles across and two down, so the right and bottom
    // ones reach past its edges. The tiffcp commands read files that earlier lines wrote, so the
    // order matters. The last file is a single strip that unpacks to 1200 * 1000 * 3 = 3.6 million
    // bytes from very few.
    ExpectToRead(R"(
        convert full.ppm -compress None out/plain.tif
        convert full.ppm -compress LZW -define tiff:endian=msb out/lzw.tif
        convert full.ppm -compress Zip -depth 16 out/zip-16.tif
        convert full.ppm -compress RLE -interlace Plane out/planes.tif
        convert many.ppm -type Palette out/palette.tif
        convert full.ppm -colorspace Gray -depth 8 out/grey.tif
        convert two.ppm -compress Group4 out/fax.tif
        convert holes.png -type TrueColorAlpha out/holes.tif
        tiffcp -c lzw -t -w 16 -l 16 out/plain.tif out/tiles.tif
        tiffcp -t -w 16 -l 16 out/plain.tif out/raw-tiles.tif
        tiffcp -t -w 16 -l 16 out/grey.tif out/raw-grey-tiles.tif
        convert full.ppm -interlace Plane -define tiff:tile-geometry=16x16 out/tile-planes.tif
        convert full.ppm -depth 4 out/4.tif
        convert -size 1200x1000 xc:red -compress LZW -define tiff:rows-per-strip=1000 out/flat.tif)");
}

// Samples that libtiff's own converter does not take: 10, 12, 14 and 32 bits, and floating point,
// in strips, tiles and planes, with and without alpha. ImageMagick misreads its own files of 24-bit
// samples, and of grey with alpha in 12 bits.
TEST_F(ImageInterop, ReadsTiffsOfDeepSamples) {
    // Reducing a deep sample to a byte may round either way, so a step of 1 is allowed. The file
    // 12-tiles.tif is cut from 12.tif, which must be written before it.
    ExpectToRead(R"(
        convert full.ppm -depth 10 -compress None out/10.tif
        convert full.ppm -depth 12 -compress LZW out/12.tif
        convert full.ppm -depth 12 -compress Zip -interlace Plane out/12-planes.tif
        tiffcp -t -w 16 -l 16 out/12.tif out/12-tiles.tif
        convert full.ppm -colorspace Gray -depth 14 out/14-grey.tif
        convert full.ppm -depth 32 -define tiff:endian=msb out/32.tif
        convert full.ppm -compress Zip -depth 32 -define quantum:format=floating-point out/f.tif
        convert holes.png -depth 12 -type TrueColorAlpha out/12-holes.tif
        convert holes.png -depth 10 -type TrueColorAlpha -interlace Plane out/10-holes.tif
        convert full.ppm -depth 16 -interlace Plane -define tiff:tile-geometry=16x16 out/16-tiles.tif
        convert full.ppm -compress Zip -depth 64 -define quantum:format=floating-point out/f64.tif)",
                 1);

    // Each orientation turns deep samples as libtiff's converter turns 8-bit ones.
    Run(R"(convert full.ppm -compress None -define tiff:rows-per-strip=5 8.tif
           convert full.ppm -compress None -depth 12 -define tiff:rows-per-strip=5 12.tif
           for o in 2 3 4 5 6 7 8; do
               for d in 8 12; do cp $d.tif $d-$o.tif; tiffset -s 274 $o $d-$o.tif; done
           done)");
    // Only the orientation tag differs between the files of one depth. The 8-bit reading is the
    // reference here, and is itself compared with libtiff's tool in the test of each orientation
    // below. Strips of 5 rows leave a last one of 3, so a turned picture also has a short strip to
    // place.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string suffix = "-" + std::to_string(orientation) + ".tif";
        const std::string eight = PixelBytes(qzImage(m_folder.Path("8" + suffix).c_str()));
        const std::string twelve = PixelBytes(qzImage(m_folder.Path("12" + suffix).c_str()));
        ASSERT_EQ(eight.size(), twelve.size());
        // Differing bytes are counted so that a wrongly turned picture gives one failure instead
        // of thousands.
        size_t differing = 0;
        for (size_t i = 0; i < eight.size(); ++i)
            differing += std::abs(qzUint8(eight[i]) - qzUint8(twelve[i])) > 1;
        EXPECT_EQ(differing, 0u);
    }

    // Signed samples are refused, by their size and kind.
    Run("convert full.ppm -depth 16 -define quantum:format=signed signed.tif");
    // Outcome gives the letters of a picture that loads and the logged text of one that does not,
    // so a single comparison covers both the refusal and its reason.
    EXPECT_EQ(Outcome(m_folder.Read("signed.tif")),
              "TIFF: Couldn't read an image of 16-bit signed samples.");
}

// Shortens the byte count of the only strip of a little-endian file to two thirds.
constexpr char kShortenedStrip[] = R"(
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
directory = struct.unpack_from('<I', data, 4)[0]
for entry in range(directory + 2, directory + 2 + 12 * struct.unpack_from('<H', data, directory)[0], 12):
    tag, kind, count, value = struct.unpack_from('<HHII', data, entry)
    if tag == 279:
        struct.pack_into('<I' if kind == 4 else '<H', data, entry + 8, (value & 0xFFFF if kind == 3 else value) * 2 // 3)
open(sys.argv[2], 'wb').write(data)
)";

// An uncompressed YCbCr picture of 2x2 subsampling, which only libtiff's own steps take apart.
constexpr char kSubsampledTiff[] = R"(
import struct
w, h = 38, 30
data = bytearray()
for by in range((h + 1) // 2):
    for bx in range((w + 1) // 2):
        data += bytes([(bx * 7 + by * 5 + k * 40) % 256 for k in range(4)])
        data += bytes([bx * 11 % 256, by * 13 % 256])
entries = [(256, 3, w), (257, 3, h), (259, 3, 1), (262, 3, 6), (277, 3, 3), (278, 3, h),
           (279, 4, len(data)), (284, 3, 1)]
count = len(entries) + 3
after = 8 + 2 + 12 * count + 4
ifd = struct.pack('<H', count)
ifd += struct.pack('<HHII', 258, 3, 3, after) + struct.pack('<HHII', 273, 4, 1, after + 6)
for tag, kind, value in entries:
    ifd += struct.pack('<HHIHH' if kind == 3 else '<HHII', tag, kind, 1, value, *([0] if kind == 3 else []))
ifd += struct.pack('<HHIHH', 530, 3, 2, 2, 2)
open('ycbcr.tif', 'wb').write(b'II*\0' + struct.pack('<I', 8) + ifd + struct.pack('<IHHH', 0, 8, 8, 8) + data)
)";

// Eight pictures in eight orientations and six more files make 70. The picture for short.tif is
// written with all its 23 rows in one strip, because the byte count of a single strip lies in the
// directory entry itself, where the script shortens it. The subsampled picture is 38x30, so that
// its 2x2 blocks come out even.
TEST_F(ImageInterop, ReadsTiffsOfEachOrientationAndDamagedStripsAsLibtiffsToolDoes) {
    // ImageMagick leaves orientation to the caller: libtiff's own converter decides. Strips and
    // tiles that the picture's edges cut short, in every corner, and strips and tiles larger than
    // what is converted at once.
    Run(std::string("mkdir out rgba") + kSources + R"(
        convert full.ppm -compress None -define tiff:rows-per-strip=5 strips.tif
        tiffcp -c lzw -t -w 16 -l 16 strips.tif tiles.tif
        tiffcp -p separate -r 7 strips.tif planes.tif
        convert -size 300x400 -seed 2 plasma: -depth 8 -compress LZW -define tiff:rows-per-strip=400 tall.tif
        tiffcp -t -w 512 -l 512 tall.tif wide.tif
        tiffcp -p separate -r 400 tall.tif tall-planes.tif
        tiffcp -c jpeg -r 16 tall.tif tall-jpeg.tif
        )" +
        Python(kSubsampledTiff) + R"(
        for o in 1 2 3 4 5 6 7 8; do
            for f in strips tiles planes tall wide tall-planes tall-jpeg ycbcr; do
                cp $f.tif out/$f-$o.tif; tiffset -s 274 $o out/$f-$o.tif
            done
        done
        convert two.ppm -compress Fax out/g3.tif
        tiffcp -c g3:2d -f lsb2msb out/g3.tif out/g3-2d-lsb.tif
        convert two.ppm -compress Group4 -define quantum:polarity=min-is-white out/g4-white.tif
        convert few.ppm -colors 4 -depth 2 -type Palette out/palette-2.tif
        convert holes.png -colorspace Gray -depth 16 -type GrayscaleAlpha out/grey-alpha-16.tif
        convert full.ppm -compress LZW -define tiff:rows-per-strip=23 one.tif
        )" +
        Python(kShortenedStrip) +
        R"( one.tif out/short.tif
        cd out; for f in *; do tiff2rgba $f ../$f; convert ../$f -depth 8 rgba:../rgba/$f; done)");
    // The script has let tiff2rgba decode each file and ImageMagick only unpack the result to raw
    // RGBA. ExpectAgreement would ask ImageMagick about the files themselves.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("out"))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(Matches(qzImage(m_folder.Path("out\\" + name).c_str()), name, 0));
    }
    // This includes short.tif: a strip that ends early is filled in as the tool does, without a
    // message.
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(ImageInterop, ReadsJpegs) {
    // The comment of 5000 digits stands between the start of the file and its picture. The file
    // cut.jpg is the first two thirds of the progressive one, so it has to follow it, and it must
    // load without a message, looking as ImageMagick shows it.
    ExpectToRead(R"(
        convert full.ppm -sampling-factor 1x1 out/fine.jpg
        convert full.ppm -sampling-factor 2x2 -set comment $(printf %05000d 0) out/comment.jpg
        convert full.ppm -interlace JPEG out/progressive.jpg
        head -c $(( $(stat -c %s out/progressive.jpg) * 2 / 3 )) out/progressive.jpg > out/cut.jpg
        convert full.ppm -colorspace Gray out/grey.jpg)",
                 kJpegTolerance);
}

// Grey baseline pictures of flat blocks with a restart marker after every `interval` blocks,
// whose intervals numbered in `dropped` have lost their data.
constexpr char kRestartedJpeg[] = R"(
import struct, sys
# A grey baseline picture of flat 8x8 blocks, a restart marker every `interval` blocks.
def jpeg(width, height, interval, shade, drop=()):
    dc_bits = [0,1,5,1,1,1,1,1,1,0,0,0,0,0,0,0]
    codes, code, k = {}, 0, 0
    for length, count in enumerate(dc_bits, 1):
        for _ in range(count):
            codes[k] = (code, length); code += 1; k += 1
        code <<= 1
    def seg(marker, body): return b'\xff' + bytes([marker]) + struct.pack('>H', len(body) + 2) + body
    out = b'\xff\xd8' + seg(0xdb, b'\x00' + bytes([1] * 64))
    out += seg(0xc0, struct.pack('>BHHB', 8, height, width, 1) + b'\x01\x11\x00')
    out += seg(0xc4, b'\x00' + bytes(dc_bits) + bytes(range(12)))
    out += seg(0xc4, b'\x10' + bytes([1] + [0] * 15) + b'\x00')
    out += seg(0xdd, struct.pack('>H', interval))
    out += seg(0xda, b'\x01\x01\x00\x00\x3f\x00')
    bw, bh = (width + 7) // 8, (height + 7) // 8
    bits, pred, n, data = '', 0, 0, b''
    def flush(bits):
        bits += '1' * (-len(bits) % 8)
        b = bytes(int(bits[i:i+8], 2) for i in range(0, len(bits), 8))
        return b.replace(b'\xff', b'\xff\x00')
    for by in range(bh):
        for bx in range(bw):
            dc = 8 * (shade(bx, by) - 128)
            diff = dc - pred; pred = dc
            cat = abs(diff).bit_length()
            c, l = codes[cat]
            bits += format(c, '0%db' % l)
            if cat:
                v = diff if diff > 0 else diff + (1 << cat) - 1
                bits += format(v, '0%db' % cat)
            bits += '0'  # end of block
            n += 1
            if n % interval == 0 and n < bw * bh:
                chunk = flush(bits)
                data += b'' if (n // interval - 1) in drop else chunk
                data += b'\xff' + bytes([0xd0 + (n // interval - 1) % 8])
                bits, pred = '', 0
    data += flush(bits)
    return out + data + b'\xff\xd9'
shade = lambda x, y: (y * 13 + x * 3) % 200 + 20
for name, interval, dropped in [('whole', 24, ()), ('one-short', 24, (1,)), ('first-short', 16, (0,)),
                                ('two-short', 20, (2, 5))]:
    open('out/%s.jpg' % name, 'wb').write(jpeg(128, 64, interval, shade, dropped))
)";

TEST_F(ImageInterop, ResynchronisesAJpegAtTheRestartAfterADamagedInterval) {
    // The pictures are 16 by 8 blocks. With 24 blocks to an interval, dropping the one numbered 1
    // loses blocks 24 to 47 while the marker after them stays, and the reader has to place the
    // following interval by that marker's number instead of sliding it forward.
    Run(std::string("mkdir out\n") + Python(kRestartedJpeg));
    // No tolerance, because flat blocks decode exactly: with every quantiser at 1, a shade of 23
    // is stored as 8 * (23 - 128) = -840, and -840 / 8 + 128 is 23 again.
    ExpectAgreement(4);
}

// A scan that refines again what an earlier one refined is damage, and would pass over the whole
// picture each time: the picture is shown as the scans before it left it.
TEST_F(ImageInterop, AJpegWhoseScansRepeatShowsTheScansBeforeThem) {
    // The script appends the last scan, header and data, 50 more times before the two bytes that
    // end the file. Quoting 'END' keeps the shell from changing the backslashes in the Python
    // text.
    Run(std::string(kSources) + R"(
        convert full.ppm -interlace JPEG once.jpg
        /usr/bin/python3 - <<'END'
data = open('once.jpg', 'rb').read()
last = data.rfind(b'\xff\xda')
open('repeated.jpg', 'wb').write(data[:-2] + data[last:-2] * 50 + data[-2:])
END
)");
    const std::string once = PixelBytes(qzImage(m_folder.Path("once.jpg").c_str()));
    ASSERT_EQ(once.size(), 37u * 23 * 3);
    // Compared with == inside EXPECT_TRUE, so that a failure does not print thousands of bytes.
    EXPECT_TRUE(PixelBytes(qzImage(m_folder.Path("repeated.jpg").c_str())) == once);
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(ImageInterop, ReadsOnlyAsMuchOfAJpegAsItsDataCovers) {
    // Frames that claim 144 megapixels, cut a little way into the first scan, where the library
    // would make up the rest of the picture.
    constexpr int kSide = 12000;
    // Far below the 12000 * 12000 * 3 = 432 million bytes that the whole picture would fill, so
    // the test fails if the rows without data are decoded and written too.
    constexpr qzInt64 kMostGrowth = 64 << 20;
    // Returns the file with its frame's size changed to kSide squared and cut scanBytes after the
    // header of its first scan, or an empty string if it meets no scan. It works on its own copy.
    const auto claim = [](std::string jpeg, size_t scanBytes) {
        // Walks the segments from behind the two-byte start marker. Each has two marker bytes and
        // a big-endian length that counts itself but not the marker, so the next segment is 2 +
        // length further on. The condition keeps all four bytes within the file.
        for (size_t at = 2; at + 4 <= jpeg.size();) {
            const int marker = qzUint8(jpeg[at + 1]);
            const size_t length = qzUint8(jpeg[at + 2]) << 8 | qzUint8(jpeg[at + 3]);
            // Baseline and progressive frames: marker, length and one byte of precision take 5
            // bytes, then come height and width in two bytes each. 12000 is 0x2EE0, written twice.
            if (marker == 0xC0 || marker == 0xC2)
                jpeg.replace(at + 5, 4,
                             Bytes({kSide >> 8, kSide & 0xFF, kSide >> 8, kSide & 0xFF}));
            if (marker == 0xDA)
                return jpeg.substr(0, at + 2 + length + scanBytes);
            at += 2 + length;
        }
        return std::string();
    };
    Run(R"(convert -size 64x64 xc:red -interlace none plain.jpg
           convert -size 64x64 xc:red -interlace JPEG progressive.jpg)");
    for (const char* name : {"plain.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::string file = claim(m_folder.Read(name), 100);
        // Empty if the walk found no scan, in which case the loads below would prove nothing.
        ASSERT_FALSE(file.empty());
        // A restart marker in a file that declares no restart interval ends the data as well.
        for (const std::string& cut : {file, claim(m_folder.Read(name), 10) + "\xFF\xD0"}) {
            // A peak does not fall again, so the difference shows only growth beyond the highest
            // point reached so far; it has to be read directly before each load.
            const qzInt64 before = PeakWorkingSet();
            const qzImage image = LoadFromBytes(cut);
            EXPECT_LT(PeakWorkingSet() - before, kMostGrowth) << cut.size();
            ASSERT_TRUE(image.Ok());
            // The first pixel comes from the data that was kept, and the last one is left black
            // because no data reaches it.
            EXPECT_GT(image.GetRed(0, 0), 200);
            EXPECT_EQ(image.GetRed(kSide - 1, kSide - 1), 0);
        }

        // Restart markers alone, in a file whose intervals are as long as they may be, each
        // standing for an interval that the library would make up whole.
        const size_t scan = file.find("\xFF\xDA");
        // Puts a segment that sets the restart interval to 0xFFFF = 65535 before the scan, then
        // the scan's header, 2 + length bytes, without any of its data.
        std::string flood =
            file.substr(0, scan) + Bytes({0xFF, 0xDD, 0, 4, 0xFF, 0xFF}) +
            file.substr(scan, 2 + (qzUint8(file[scan + 2]) << 8 | qzUint8(file[scan + 3])));
        // The markers are numbered 0 to 7 in turn, as a reader expects them. Forty intervals of
        // 65535 make 2,621,400, more than the 1500 * 1500 = 2,250,000 blocks of 8x8 in the
        // picture, so taking each at its word would fill all of it.
        for (int marker = 0; marker < 40; ++marker)
            flood += Bytes({0xFF, 0xD0 + marker % 8});
        const qzInt64 before = PeakWorkingSet();
        const qzImage flooded = LoadFromBytes(flood + "\xFF\xD9");
        EXPECT_LT(PeakWorkingSet() - before, kMostGrowth) << "restart markers";
        ASSERT_TRUE(flooded.Ok());
        EXPECT_EQ(flooded.GetRed(kSide - 1, kSide - 1), 0);

        // The same frames with arithmetic coding, whose data never ends.
        std::string arithmetic = file;
        // Only the second byte of the frame's marker changes: C0 becomes C9 in the plain file and
        // C2 becomes CA in the progressive one. The rest stays as it was, since the marker alone
        // must lead to the refusal.
        const size_t sequential = arithmetic.find("\xFF\xC0");
        if (sequential != std::string::npos)
            arithmetic[sequential + 1] = '\xC9';
        else
            arithmetic[arithmetic.find("\xFF\xC2") + 1] = '\xCA';
        // The loads above may have logged something, and the comparison below is with the whole
        // text.
        m_log.Clear();
        EXPECT_FALSE(LoadFromBytes(arithmetic).Ok());
        EXPECT_EQ(m_log.Text(), "JPEG: Couldn't load - arithmetic coding is not supported.");
    }
}

TEST_F(ImageInterop, ReadsATiffOfManyStripsFromAStreamThatHidesItsSize) {
    // Its strip tables are larger in memory than the least that libtiff may always allocate.
    Run("ppmmake red 1 200000 | pnmtotiff -rowsperstrip 1 > strips.tif");
    // Reports a size of 0, so the reader cannot weigh the file's claims against its length and
    // must still accept large tables that are genuine.
    class Sizeless : public qzMemoryInputStream {
        using qzMemoryInputStream::qzMemoryInputStream;
        unsigned GetSize() const override { return 0; }
    };
    const std::string file = m_folder.Read("strips.tif");
    Sizeless stream(file.data(), file.size());
    // With one row to a strip there are 200000 offsets, or 1.6 million bytes at 8 bytes each. The
    // log is printed because a failed load would show only a wrong height.
    EXPECT_EQ(qzImage(stream, qzBITMAP_TYPE_TIFF).GetHeight(), 200000) << m_log.Text();
}

// The script makes "rgba" itself because these files need -colorspace, which converts CMYK to
// sRGB, where DecodeOutput's -set only relabels the channels. The inks are bars 7 pixels wide on a
// page of 37x23 points, which at 72 dots an inch gives the usual size.
TEST_F(ImageInterop, ReadsCmykJpegsAsViewersShowThem) {
    // YCCK as ImageMagick writes it, plain CMYK as Ghostscript does, and that file again without
    // its Adobe and colour profile markers, which viewers show in the same colours.
    Run(std::string(kSources) + R"(
        mkdir out rgba
        convert full.ppm -colorspace CMYK out/ycck.jpg
        convert full.ppm -colorspace CMYK -interlace JPEG out/progressive.jpg
        printf '%%!\n<< /PageSize [37 23] >> setpagedevice\n' > inks.ps
        for c in 0 0.3 0.9; do for k in 0 0.4; do
            echo "$c 0.6 0.2 $k setcmykcolor $(awk "BEGIN { print ($c + $k) * 19 }") 0 7 23 rectfill"
        done; done >> inks.ps
        echo showpage >> inks.ps
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpegcmyk -r72 -sOutputFile=out/cmyk.jpg inks.ps
        /usr/bin/python3 - <<'END'
import struct
data = open("out/cmyk.jpg", "rb").read()
kept, at = data[:2], 2
while data[at + 1] != 0xDA:
    end = at + 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    if data[at + 1] not in (0xE2, 0xEE):
        kept += data[at:end]
    at = end
open("out/unmarked.jpg", "wb").write(kept + data[at:])
END
        cd out; for f in *; do convert $f -colorspace sRGB -alpha set -depth 8 rgba:../rgba/$f; done)");
    // Makes sure that the pair differs as intended: the marker is in Ghostscript's file and gone
    // from the copy. If neither had it, the second file would test nothing new.
    EXPECT_NE(m_folder.Read("out\\cmyk.jpg").find("Adobe"), std::string::npos);
    EXPECT_EQ(m_folder.Read("out\\unmarked.jpg").find("Adobe"), std::string::npos);
    for (const char* name : {"ycck.jpg", "progressive.jpg", "cmyk.jpg", "unmarked.jpg"})
        EXPECT_TRUE(Matches(qzImage(m_folder.Path(std::string("out\\") + name).c_str()), name,
                            kJpegTolerance));
    EXPECT_EQ(m_log.Text(), "");
}

// Grey maps of every depth and bitmaps, as text and as bytes, come out as netpbm makes them colour.
TEST_F(ImageInterop, ReadsGreyMapsAndBitmapsAsNetpbmDoes) {
    // The shell expands the patterns before the loop starts, so the text- files written inside it
    // are not taken up again. Each text file shares the reference of its binary twin, reduced to 8
    // bits and made colour.
    Run(std::string(kSources) + R"(
        ppmtopgm full.ppm > 255.pgm
        for maxval in 1 15 1000 65535; do pamdepth $maxval 255.pgm > $maxval.pgm; done
        pamditherbw 255.pgm | pamtopnm > bits.pbm
        for f in *.pgm *.pbm; do
            pnmtoplainpnm $f > text-$f
            pamdepth 255 $f 2> /dev/null | pgmtoppm white > $f.ppm
            cp $f.ppm text-$f.ppm
        done)");
    for (const char* name : {"255.pgm", "1.pgm", "15.pgm", "1000.pgm", "65535.pgm", "bits.pbm"}) {
        for (const std::string& file : {std::string(name), "text-" + std::string(name)}) {
            const std::string colour = m_folder.Read(file + ".ppm");
            // The reference is a binary PPM, so its last 37 * 23 * 3 bytes are its pixels,
            // whatever the length of its header.
            EXPECT_EQ(PixelBytes(qzImage(m_folder.Path(file).c_str())),
                      colour.substr(colour.size() - 37 * 23 * 3))
                << file;
        }
    }
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(ImageInterop, ReadsPngSuite) {
    // The pictures are copied from the libpng sources, and the count below fails if that set grows
    // or shrinks.
    Run("mkdir out; cp " + HostPath(ThirdPartyFile("libpng1.6/contrib/pngsuite")) + "/*.png out");
    ExpectAgreement(51, 1); // an opaque magenta moves a step, so that it is not taken for a hole
}

TEST_F(ImageInterop, TiffHasPagesAndKeepsBlackOpaque) {
    // The last page is one strip far larger than the file.
    Run(R"(convert xc:red xc:lime xc:blue -size 1200x1000 xc:white -compress LZW \
               -define tiff:rows-per-strip=1000 pages.tif
           convert xc:black xc:magenta xc:none +append -type TrueColorAlpha holes.tif)");
    // Pages 0 to 2 are single pixels of red, lime and blue; page 3 is white, 1200x1000.
    const std::string pages = m_folder.Read("pages.tif");
    EXPECT_EQ(qzImage::GetImageCount(m_folder.Path("pages.tif").c_str()), 4);
    // Pages count from 0, so 2 is the blue one, and 4, below, is the first that does not exist.
    EXPECT_EQ(Outcome(pages, qzBITMAP_TYPE_TIFF, 2), "B");
    const qzImage large = LoadFromBytes(pages, qzBITMAP_TYPE_TIFF, 3);
    EXPECT_EQ(PixelBytes(large), std::string(1200 * 1000 * 3, '\xFF')) << m_log.Text();
    EXPECT_EQ(Outcome(pages, qzBITMAP_TYPE_TIFF, 4), "Invalid TIFF image index.");
    // Black stays opaque beside a transparent pixel. Magenta, opaque too, moves a step to FE00FF
    // so that it does not take the mask colour.
    EXPECT_EQ(Outcome(m_folder.Read("holes.tif")), "K#FE00FF.");
}

// Each file is checked both ways: ImageMagick and the library have to read it alike, and
// ImageMagick's reading has to equal the image that was saved. Without the second check, a
// writer's mistake that both readers reproduce would pass.
TEST_F(ImageInterop, OthersReadBackWhatIsSaved) {
    const qzImage photograph = Photograph(37, 23);
    const qzImage holes = Picture("R.GKW/.BK.L/WWRGB");
    const qzImage few = Picture("RGBKW/LLLRM");
    const std::pair<const char*, qzImage> files[] = {
        {"a.bmp", photograph}, {"a.PNG", photograph}, {"a.tif", photograph}, {"a.pnm", photograph},
        {"a.pcx", photograph}, {"a.xpm", photograph}, {"b.png", holes},      {"b.xpm", holes},
        {"c.pcx", few},        {"c.tif", few}};
    for (const auto& [name, image] : files)
        EXPECT_TRUE(Save(image, name)) << name;

    ExpectAgreement(std::size(files));
    // Has to follow ExpectAgreement, which writes the raw files that this compares with. The
    // tolerance is 0, so these formats must keep these pictures exactly.
    for (const auto& [name, image] : files)
        EXPECT_TRUE(Matches(image, name, 0));
    // Further tools look at the structure: pngcheck at the chunks, tiffinfo at the compression,
    // and netpbm as a second reader of the bitmap. Any failing status fails the test.
    Run("pngcheck out/b.png; tiffinfo out/a.tif | grep -q LZW; bmptopnm out/a.bmp > /dev/null");
}

// Each handler knows every usual extension of its format, whatever its case.
TEST_F(ImageInterop, EveryUsualExtensionSavesInItsFormat) {
    // Each name starts with a letter of its own, in alphabetical order. This keeps names apart
    // that would otherwise differ only in case, and puts the sorted list from the tool in the
    // order of the table.
    const qzImage photograph = Photograph(37, 23);
    const std::pair<const char*, const char*> files[] = {
        {"a.jpeg", "JPEG"}, {"b.JPEG", "JPEG"}, {"c.jpe", "JPEG"}, {"d.JPG", "JPEG"},
        {"e.tiff", "TIFF"}, {"f.TIF", "TIFF"},  {"g.ppm", "PPM"},  {"h.pgm", "PPM"},
        {"i.pbm", "PPM"},   {"j.dib", "BMP3"},  {"k.Bmp", "BMP3"}, {"m.JFIF", "JPEG"},
        {"n.jif", "JPEG"},  {"o.PNG", "PNG"},   {"p.Pcx", "PCX"},  {"q.XPM", "XPM"},
        {"r.ICO", "ICO"},   {"s.Cur", "CUR"},   {"t.PPM", "PPM"},  {"u.PNM", "PPM"},
        {"v.DIB", "BMP3"},  {"w.TIFF", "TIFF"}, {"x.Jpe", "JPEG"}};
    Run("mkdir out");
    std::string expected;
    for (const auto& [name, format] : files) {
        EXPECT_TRUE(photograph.SaveFile(m_folder.Path("out\\" + std::string(name)).c_str()))
            << name;
        // One line as identify prints it, for instance "a.jpeg JPEG 37x23".
        expected += std::string(name) + " " + format + " 37x23\n";
    }
    EXPECT_EQ(m_log.Text(), "");
    // Calls RunOnHost itself because the output is needed, which Run does not hand back. Sorting
    // in the C locale goes by byte value, whatever the host's language.
    const HostResult listed =
        RunOnHost("cd out; for f in *; do identify -format \"$f %m %wx%h\\n\" \"$f\"; done | "
                  "LC_ALL=C sort",
                  m_folder.Path());
    EXPECT_EQ(listed.output, expected);

    // GIF files are read, but not written, and the save says so.
    EXPECT_FALSE(photograph.SaveFile(m_folder.Path("out\\l.gif").c_str()));
    // The log was empty just before, so this is the whole message of the failed save.
    EXPECT_EQ(m_log.Text(), "GIF: Couldn't save image: GIF files are read, but not written.");
}

TEST_F(ImageInterop, OthersReadBackReducedPictures) {
    qzImage image = Photograph(37, 23);
    // The option stays on the image, so each round replaces the format of the one before.
    for (const int format : {1, 2, 4, 8, 9, 10}) {
        image.SetOption(qzIMAGE_OPTION_BMP_FORMAT, format);
        EXPECT_TRUE(Save(image, std::to_string(format) + ".bmp"));
    }
    const qzImage holes = Picture("R.GKW/.BK.L/WWRGB");
    EXPECT_TRUE(Save(image, "a.jpg") && Save(holes, "b.ico") && Save(holes, "b.cur"));

    // Six bitmaps, a JPEG, an icon and a cursor. The JPEG needs the tolerance, which then holds
    // for all nine.
    ExpectAgreement(9, kJpegTolerance);
    // Against the original the allowance is wider, as saving itself loses detail here: 40 for the
    // JPEG and the reduced bitmap, 4 for the icon. Two readers of the same file still have to
    // agree within 3.
    EXPECT_TRUE(Matches(image, "a.jpg", 40));
    EXPECT_TRUE(Matches(image, "8.bmp", 40));
    EXPECT_TRUE(Matches(holes, "b.ico", 4));
}

// Run-length bitmaps of 70 by 46 pixels, whose rows are padded to 72 by two runs of one pixel each
// before their ends of line, as some writers do.
constexpr char kPaddedRunLengthBitmaps[] = R"(
import re, struct
data = open('rle.ppm', 'rb').read()
match = re.match(rb'P6\s+(\d+)\s+(\d+)\s+\d+\s', data)
width, height = int(match[1]), int(match[2])
pixels = data[match.end():]
rows = [pixels[3 * width * y:3 * width * (y + 1)] for y in range(height)]
colours = sorted({r[i:i + 3] for r in rows for i in range(0, len(r), 3)})
index = {c: i for i, c in enumerate(colours)}
table = b''.join(bytes([c[2], c[1], c[0], 0]) for c in colours)

def runs(values):
    out = []
    for v in values:
        if out and out[-1][1] == v and out[-1][0] < 255:
            out[-1][0] += 1
        else:
            out.append([1, v])
    return out

def bitmap(name, bits, compression):
    body = b''
    for row in reversed(rows):
        for count, v in runs([index[row[i:i + 3]] for i in range(0, len(row), 3)]):
            body += bytes([count, v if bits == 8 else v << 4 | v])
        body += bytes([1, 1, 1, 2] if bits == 8 else [1, 0x11, 1, 0x22]) + b'\0\0'
    body += b'\0\1'
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(body), 2835,
                       2835, len(colours), 0)
    offset = 14 + len(info) + len(table)
    with open(name, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(body), 0, 0, offset) + info + table + body)

bitmap('out/padded-8.bmp', 8, 1)
bitmap('out/padded-4.bmp', 4, 2)
)";

TEST_F(ImageInterop, TakesRunsPastTheWidthOfARunLengthRowForItsPadding) {
    // Twelve colours give indexes up to 11, which fit the 4-bit form as well as the 8-bit one. The
    // two padding runs use indexes 1 and 2, which are real colours, so padding taken for pixels
    // would show in the picture.
    Run("mkdir out\nconvert -size 70x46 -seed 3 plasma: -colors 12 -depth 8 rle.ppm\n" +
        Python(kPaddedRunLengthBitmaps));
    ExpectAgreement(2);
    const std::string source = m_folder.Read("rle.ppm");
    for (const char* name : {"padded-8.bmp", "padded-4.bmp"}) {
        // Compared with the source too, and not only with ImageMagick: 70 * 46 * 3 = 9660 bytes at
        // the end of the PPM.
        EXPECT_EQ(PixelBytes(qzImage(m_folder.Path(std::string("out\\") + name).c_str())),
                  source.substr(source.size() - 70 * 46 * 3))
            << name;
    }
}

// Chunks beside the picture that claim or hold more than libpng may allocate for one.
constexpr char kLargeChunks[] = R"(
import struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
base = open('base.png', 'rb').read()
header, rest = base[:33], base[33:]
open('claim.png', 'wb').write(header + struct.pack('>I', 1 << 30) + b'tEXtComment\0whatever')
open('text.png', 'wb').write(header + chunk(b'tEXt', b'Comment\0' + b'x' * (12 << 20)) + rest)
open('text-after.png', 'wb').write(base[:-12] + chunk(b'iTXt', b'Comment\0\0\0\0\0' + b'x' * (12 << 20)) + base[-12:])
)";

TEST_F(ImageInterop, PassesOverChunksBesideAPngPictureWithoutHoldingThem) {
    // A third of the 12 MiB of text in the larger files, so a reader that keeps the chunk in
    // memory fails.
    constexpr unsigned long kMostKiB = 4096;
    Run("convert -size 40x30 -seed 4 plasma: base.png\n" + Python(kLargeChunks));
    // Header 33, length 4, kind 4, "Comment" with its zero 8, "whatever" 8: the file is 57 bytes
    // long, though its chunk claims 1 GiB.
    EXPECT_EQ(m_folder.Read("claim.png").size(), 57u);
    const std::pair<const char*, const char*> files[] = {
        {"claim.png", "refused"}, {"text.png", "loaded"}, {"text-after.png", "loaded"}};
    for (const auto& [name, outcome] : files) {
        // Loads the file in a program of its own, so that memory used by this process and by
        // earlier tests does not count.
        const ProgramResult result =
            RunProgram("memory_probe.exe", '"' + m_folder.Path(name) + "\" 50");
        ASSERT_EQ(result.exitCode, 0) << name << result.output;
        EXPECT_NE(result.output.find(outcome), std::string::npos) << name << result.output;
        // The figure stands after the last line break of the output, behind the word looked for
        // above.
        EXPECT_LT(std::stoul(result.output.substr(result.output.rfind('\n') + 1)), kMostKiB)
            << name;
    }
    // The chunk is refused for the length it claims, and the picture is not loaded as its data
    // never comes.
    EXPECT_EQ(Outcome(m_folder.Read("claim.png")),
              "tEXt: chunk data is too large\nRead Error\n"
              "Couldn't load a PNG image - file is corrupted or not enough memory.");
    // The text that was passed over must not have disturbed the pixels that follow it.
    EXPECT_EQ(PixelBytes(LoadFromBytes(m_folder.Read("text.png"))),
              PixelBytes(LoadFromBytes(m_folder.Read("base.png"))));
}

TEST_F(ImageInterop, KeepsTheColoursThatATiffStoresBesideUnassociatedAlpha) {
    Run(std::string("mkdir out") + kSources + R"(
        printf '\050\062\074\310\050\062\074\100' > two.rgba
        convert -size 2x1 -depth 8 rgba:two.rgba -define tiff:alpha=unassociated two.tif
        tiffinfo two.tif | grep -q unassoc-alpha
        convert full.ppm \( -size 37x23 gradient: \) -alpha off -compose CopyOpacity -composite soft.png
        convert soft.png -define tiff:alpha=unassociated out/soft-strips.tif
        tiffcp -t -w 16 -l 16 out/soft-strips.tif out/soft-tiles.tif
        tiffcp -p separate out/soft-strips.tif out/soft-planes.tif
        convert soft.png -depth 16 -define tiff:alpha=unassociated out/soft-16.tif)");
    // The script's octal bytes are 40, 50, 60 with alpha 200, and the same colour with alpha 64.
    // The first has to keep 28323C, which is 40, 50, 60; multiplied by its alpha, the red would be
    // 40 * 200 / 255 = 31. The second lies below the middle and is a hole.
    EXPECT_EQ(Outcome(m_folder.Read("two.tif")), "#28323C.");
    // The gradient gives alpha of many levels, in strips, tiles, separate planes and 16 bits.
    ExpectAgreement(4);
}

TEST_F(ImageInterop, ReadsXpmColoursOfThreeDigits) {
    Run(R"(mkdir out; printf '%s\n' '/* XPM */' 'static char *a[] = {' '"3 2 3 1",' \
           '"a c #f0a",' '"b c #1a2",' '"c c #FFF",' '"abc",' '"cba"};' > out/short.xpm)");
    ExpectAgreement(1);
    // Each digit is doubled: f0a is FF00AA and 1a2 is 11AA22. Adding a zero instead would make
    // F000A0, and FFF would fall short of white.
    EXPECT_EQ(Letters(qzImage(m_folder.Path("out\\short.xpm").c_str())),
              "#FF00AA#11AA22W/W#11AA22#FF00AA");
}

// Files made by the tools, then told that their pictures are larger than an image can hold.
constexpr char kClaimedSizes[] = R"(
import struct, zlib
def patch(name, out, changes):
    data = bytearray(open(name, 'rb').read())
    for offset, form, value in changes:
        struct.pack_into(form, data, offset, *value)
    open(out, 'wb').write(data)
jpeg = bytearray(open('a.jpg', 'rb').read())
sof = jpeg.find(b'\xff\xc0')
patch('a.jpg', 'big.jpg', [(sof + 5, '>HH', (33300, 22500))])
ihdr = struct.pack('>4sII', b'IHDR', 30000, 30000) + open('a.png', 'rb').read()[24:29]
patch('a.png', 'big.png', [(12, '>4sII', (b'IHDR', 30000, 30000)), (29, '>I', (zlib.crc32(ihdr),))])
for name, width in [('wide.png', 1000000), ('too-wide.png', 1000001)]:
    ihdr = struct.pack('>4sII', b'IHDR', width, 1) + open('a.png', 'rb').read()[24:29]
    patch('a.png', name, [(12, '>4sII', (b'IHDR', width, 1)), (29, '>I', (zlib.crc32(ihdr),))])
patch('a.bmp', 'big.bmp', [(18, '<ii', (32767, 32767))])
gif = open('a.gif', 'rb').read()
at = 13 + (3 << (gif[10] & 7) + 1 if gif[10] & 0x80 else 0)
while gif[at] == 0x21:
    at += 2
    while gif[at]:
        at += gif[at] + 1
    at += 1
patch('a.gif', 'big.gif', [(6, '<HH', (65535, 65535)), (at + 5, '<HH', (65535, 65535))])
patch('a.pcx', 'big.pcx', [(4, '<HHHH', (0, 0, 65534, 65535)), (66, '<H', (65535,))])
open('big.ppm', 'wb').write(b'P6 50000 50000 255\n' + bytes(30))
)";

TEST_F(ImageInterop, NamesTheSizeOfAPictureTooLargeToHold) {
    // The files start as real 8x8 pictures, so that nothing but the claimed size is wrong with
    // them. For PNG the script also renews the checksum of the header, which libpng would refuse
    // before it got to the size.
    Run(std::string(R"(convert -size 8x8 plasma: a.ppm
        for f in a.jpg a.png bmp3:a.bmp a.gif a.pcx; do convert a.ppm $f; done
        convert a.ppm -compress LZW big.tif; tiffset -s 256 50000 big.tif; tiffset -s 257 50000 big.tif
        )") +
        Python(kClaimedSizes));
    // Builds the message that the formats share. The size is given as width by height, the other
    // way round from how the JPEG header stores it.
    const auto tooLarge = [](const char* tag, const char* size) {
        return std::string(tag) + ": A picture of " + size +
               " pixels is too large: an image holds at most 2 GiB.";
    };
    // At three bytes a pixel, 22500 * 33300 takes 2,247,750,000 bytes, a little more than the
    // 2,147,483,648 of 2 GiB. PCX stores its last column and row, so bounds of 65534 and 65535
    // mean 65535 x 65536.
    const std::pair<const char*, std::string> files[] = {
        {"big.jpg", tooLarge("JPEG", "22500 x 33300")},
        {"big.png", tooLarge("PNG", "30000 x 30000")},
        {"big.bmp", tooLarge("BMP", "32767 x 32767") + "\nError in reading image DIB ."},
        {"big.gif", tooLarge("GIF", "65535 x 65535")},
        {"big.pcx", tooLarge("PCX", "65535 x 65536")},
        {"big.ppm", tooLarge("PNM", "50000 x 50000")},
        {"big.tif", tooLarge("TIFF", "50000 x 50000")}};
    for (const auto& [name, message] : files)
        EXPECT_EQ(Outcome(m_folder.Read(name)), message) << name;

    // libpng reads rows of up to a million pixels.
    EXPECT_EQ(
        Outcome(m_folder.Read("wide.png")),
        "Not enough image data\nCouldn't load a PNG image - file is corrupted or not enough memory.");
    // One pixel beyond the limit is refused by its size, whereas a row of exactly 1000000 got past
    // that check and failed only because the data of the 8x8 picture runs out.
    EXPECT_EQ(
        Outcome(m_folder.Read("too-wide.png")),
        "PNG: A picture of 1000001 x 1 pixels is too wide: rows of at most 1000000 pixels are "
        "read.");
}

// The pictures that libtiff tests itself with, of every kind that its own converter takes and of
// 64-bit floating point, which it does not.
TEST_F(ImageInterop, ReadsLibtiffsOwnTestPictures) {
    // The pattern takes names in .tif and .tiff alike.
    Run("mkdir pictures; cp " + HostPath(ThirdPartyFile("tiff/test/images")) + "/*.tif* pictures");
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("pictures"))) {
        // Clears what earlier pictures logged, so that a failure shows only the messages of its
        // own file.
        m_log.Clear();
        EXPECT_TRUE(qzImage(entry.path().string().c_str()).Ok())
            << entry.path().filename().string() << ": " << m_log.Text();
        ++count;
    }
    // Keeps the test from passing when the copy brought fewer pictures than expected.
    EXPECT_EQ(count, 25);
}

// An application's icon, as tools write it, keeps its largest picture last but one, as PNG or as
// a bitmap, with 0 for its side of 256.
TEST_F(ImageInterop, TakesTheLargestPictureOfAnIcon) {
    // The sizes are written in this order, so the largest is third of four. A reader that took its
    // stored side of 0 literally, or just took the first or last entry, would come back with 48 or
    // 16 instead of 256.
    Run(std::string(kSources) + R"(
        convert full.ppm -define icon:auto-resize=16,32,256,48 png.ico
        convert full.ppm -define icon:auto-resize=16,32,256,48 -define icon:format=bmp bmp.ico)");
    for (const char* name : {"png.ico", "bmp.ico"}) {
        const qzImage image(m_folder.Path(name).c_str());
        EXPECT_EQ(image.GetWidth(), 256) << name;
        EXPECT_EQ(image.GetHeight(), 256) << name;
    }
}
