#include <qz/images/pnm_handler.h>

#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <climits>
#include <string>

using namespace qz;

namespace {

enum Kind {
    kUnknown = 0,
    kBitmapText = '1',
    kGreyText,
    kColourText,
    kBitmapRaw,
    kGreyRaw,
    kColourRaw
};

constexpr char kUnrecognised[] = "PNM: File format is not recognized.";
constexpr int kByteMaximum = 255;
constexpr int kWordMaximum = 65535;

class Scanner : public ByteSource {
public:
    using ByteSource::ByteSource;

    int ReadKind() {
        while (Peek() == '#')
            SkipLine();
        return Get() == 'P' ? Get() : kUnknown;
    }

    /// Drops what follows the kind on its line, unless that is the width.
    void SkipRemark() {
        while (Peek() == ' ' || Peek() == '\t')
            Get();
        if (!IsAtDigit())
            SkipLine();
    }

    /// A number of more digits than a message needs gives the largest one.
    std::optional<qzInt64> ReadNumber() {
        constexpr qzInt64 kLargest = 999999999999999;
        SkipSpaceAndComments();
        if (!IsAtDigit())
            return std::nullopt;
        qzInt64 value = 0;
        while (IsAtDigit())
            value = std::min<qzInt64>(value * 10 + Get() - '0', kLargest);
        return value;
    }

    /// A bitmap's samples are single digits, which need no space between them.
    std::optional<int> ReadBit() {
        SkipSpaceAndComments();
        if (Peek() != '0' && Peek() != '1')
            return std::nullopt;
        return Get() - '0';
    }

    /// Passes the one blank or line end that stands between the header and raw samples.
    void SkipSeparator() {
        if (Peek() == '#')
            SkipLine();
        else if (IsAtSpace() && Get() == '\r' && Peek() == '\n')
            Get();
    }

private:
    bool IsAtDigit() { return Peek() >= '0' && Peek() <= '9'; }
    bool IsAtSpace() { return Peek() == ' ' || (Peek() >= '\t' && Peek() <= '\r'); }

    void SkipLine() {
        while (Peek() != kEnd && Peek() != '\n' && Peek() != '\r')
            Get();
        SkipSeparator();
    }

    void SkipSpaceAndComments() {
        while (IsAtSpace() || Peek() == '#')
            SkipSeparator();
    }
};

bool IsKnown(int kind) {
    return kind >= kBitmapText && kind <= kColourRaw;
}
bool IsBitmap(int kind) {
    return kind == kBitmapText || kind == kBitmapRaw;
}
bool IsColour(int kind) {
    return kind == kColourText || kind == kColourRaw;
}
bool IsText(int kind) {
    return kind <= kColourText;
}

// A bitmap's 1 is black ink on white.
constexpr qzUint8 BitmapGrey(int bit) {
    return bit ? 0 : kByteMaximum;
}

bool ReadTextSamples(Scanner& scanner, qzUint8* samples, size_t count, int maximum) {
    for (size_t i = 0; i < count; ++i) {
        const std::optional<qzInt64> sample = scanner.ReadNumber();
        if (!sample)
            return false;
        samples[i] = ScaleToByte(*sample, maximum);
    }
    return true;
}

bool ReadTextBits(Scanner& scanner, qzUint8* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int> bit = scanner.ReadBit();
        if (!bit)
            return false;
        samples[i] = BitmapGrey(*bit);
    }
    return true;
}

// Eight pixels a byte, the first in the highest bit; each row begins a byte. Stops where the data
// does; the rest stays black.
void ReadRawBits(Scanner& scanner, qzUint8* samples, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 8) {
            const int byte = scanner.Get();
            if (byte == Scanner::kEnd)
                return;
            for (int bit = 0; bit < 8 && x + bit < width; ++bit)
                *samples++ = BitmapGrey(byte & (0x80 >> bit));
        }
    }
}

// Spreads the grey samples at the start of the buffer over the pixels, from the last one, so that
// none is overwritten before it is read.
void SpreadGrey(const Pixels& pixels) {
    const qzUint8* grey = pixels.RowBytes(0);
    for (size_t i = pixels.size(); i-- > 0;)
        pixels.begin()[i] = {grey[i], grey[i], grey[i]};
}

// Stops where the data does; the rest stays black.
void ReadRawSamples(Scanner& scanner, qzUint8* samples, size_t count, int maximum) {
    if (maximum == kByteMaximum) {
        scanner.Read(samples, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const int high = maximum > kByteMaximum ? scanner.Get() : 0;
        const int low = scanner.Get();
        if (low == Scanner::kEnd)
            return;
        samples[i] = ScaleToByte(high << 8 | low, maximum);
    }
}

} // namespace

QZ_DYNAMIC_CLASS(qzPNMHandler, qzImageHandler)

qzPNMHandler::qzPNMHandler() {
    Describe("PNM file", "pnm", "image/pnm", qzBITMAP_TYPE_PNM, "ppm pgm pbm");
}

bool qzPNMHandler::DoCanRead(qzInputStream& stream) {
    return IsKnown(Scanner(stream).ReadKind());
}

bool qzPNMHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    image->Destroy();
    Scanner scanner(stream);
    const int kind = scanner.ReadKind();
    if (!IsKnown(kind))
        return Fail(verbose, kUnrecognised);

    scanner.SkipRemark();
    const qzInt64 width = scanner.ReadNumber().value_or(0);
    const qzInt64 height = scanner.ReadNumber().value_or(0);
    const qzInt64 stated = IsBitmap(kind) ? 1 : scanner.ReadNumber().value_or(0);
    if (stated == 0 || stated > kWordMaximum)
        return Fail(verbose, kUnrecognised);
    const int maximum = static_cast<int>(stated);
    scanner.SkipSeparator();

    qzImage picture;
    if (!CreatePicture(picture, width, height, "PNM", verbose, "PNM: Couldn't allocate memory."))
        return false;
    // Grey and bitmap samples are read one a pixel into the start of the buffer, then spread.
    const Pixels pixels(picture);
    const size_t count = pixels.size() * (IsColour(kind) ? sizeof(Rgb) : 1);
    qzUint8* samples = pixels.RowBytes(0);
    if (kind == kBitmapRaw)
        ReadRawBits(scanner, samples, pixels.width, pixels.height);
    else if (!IsText(kind))
        ReadRawSamples(scanner, samples, count, maximum);
    else if (!(kind == kBitmapText ? ReadTextBits(scanner, samples, count)
                                   : ReadTextSamples(scanner, samples, count, maximum)))
        return Fail(verbose, "PNM: File seems truncated.");
    if (!IsColour(kind))
        SpreadGrey(pixels);
    if (HasReadFailed(stream))
        return false;
    *image = picture;
    return true;
}

namespace {

bool IsGrey(Rgb pixel) {
    return pixel.red == pixel.green && pixel.green == pixel.blue;
}

bool IsBlackOrWhite(Rgb pixel) {
    return pixel == kBlack || pixel == kWhite;
}

// A file named as a grey map or a bitmap is written as one when the picture's pixels allow it; a
// picture that would lose its colours is written in colour.
int KindToSave(const qzImage& image, const Pixels& pixels) {
    const qzString extension = image.GetOption(qzIMAGE_OPTION_FILENAME).AfterLast('.');
    if (extension.IsSameAs("pgm", false) && std::all_of(pixels.begin(), pixels.end(), IsGrey))
        return kGreyRaw;
    if (extension.IsSameAs("pbm", false) &&
        std::all_of(pixels.begin(), pixels.end(), IsBlackOrWhite))
        return kBitmapRaw;
    return kColourRaw;
}

bool WriteSamples(qzOutputStream& stream, const Pixels& pixels, int kind) {
    if (kind == kColourRaw)
        return WriteAll(stream, pixels.begin(), pixels.size() * sizeof(Rgb));
    std::string row;
    for (int y = 0; y < pixels.height; ++y) {
        row.clear();
        const Rgb* pixel = pixels.Row(y);
        for (int x = 0; x < pixels.width; ++x, ++pixel) {
            if (kind == kGreyRaw)
                row += static_cast<char>(pixel->red);
            else if (x % 8 == 0)
                row += static_cast<char>(*pixel == kBlack ? 0x80 : 0);
            else if (*pixel == kBlack)
                row.back() = static_cast<char>(row.back() | (0x80 >> x % 8));
        }
        if (!WriteAll(stream, row))
            return false;
    }
    return true;
}

} // namespace

bool qzPNMHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    const Pixels pixels(*image);
    const int kind = KindToSave(*image, pixels);
    const qzString header = qzString::Format("P%c\n%d %d\n", kind, pixels.width, pixels.height) +
                            (kind == kBitmapRaw ? "" : "255\n");
    return (image->Ok() && WriteAll(stream, header.c_str()) &&
            WriteSamples(stream, pixels, kind)) ||
           Fail(verbose, "PNM: Couldn't save image.");
}
