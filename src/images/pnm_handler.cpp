#include <qz/images/pnm_handler.h>

#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <climits>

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

/// Why a file of this kind is not read; null for the kinds that are.
const char* Refusal(int kind) {
    switch (kind) {
    case kColourText:
    case kColourRaw: return nullptr;
    case kBitmapText: return "Loading Bitmap Ascii PNM image is not yet implemented.";
    case kBitmapRaw: return "Loading Bitmap Raw PNM image is not yet implemented.";
    case kGreyText: return "Loading Grey Ascii PNM image is not yet implemented.";
    case kGreyRaw: return "Loading Grey Raw PNM image is not yet implemented.";
    default: return kUnrecognised;
    }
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

// The kinds that are not read are claimed too, so that loading says which kind a file is.
bool qzPNMHandler::DoCanRead(qzInputStream& stream) {
    const int kind = Scanner(stream).ReadKind();
    return kind >= kBitmapText && kind <= kColourRaw;
}

bool qzPNMHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int) {
    image->Destroy();
    Scanner scanner(stream);
    const int kind = scanner.ReadKind();
    if (const char* refusal = Refusal(kind))
        return Fail(verbose, refusal);

    scanner.SkipRemark();
    const qzInt64 width = scanner.ReadNumber().value_or(0);
    const qzInt64 height = scanner.ReadNumber().value_or(0);
    const qzInt64 stated = scanner.ReadNumber().value_or(0);
    if (stated == 0 || stated > kWordMaximum)
        return Fail(verbose, kUnrecognised);
    const int maximum = static_cast<int>(stated);
    scanner.SkipSeparator();

    qzImage picture;
    if (!CreatePicture(picture, width, height, "PNM", verbose, "PNM: Couldn't allocate memory."))
        return false;
    const size_t count = Pixels(picture).size() * sizeof(Rgb);
    if (kind == kColourRaw)
        ReadRawSamples(scanner, picture.GetData(), count, maximum);
    else if (!ReadTextSamples(scanner, picture.GetData(), count, maximum))
        return Fail(verbose, "PNM: File seems truncated.");
    if (HasReadFailed(stream))
        return false;
    *image = picture;
    return true;
}

bool qzPNMHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    const Pixels pixels(*image);
    const qzString header = qzString::Format("P6\n%d %d\n255\n", pixels.width, pixels.height);
    return (image->Ok() && WriteAll(stream, header.c_str()) &&
            WriteAll(stream, pixels.begin(), pixels.size() * sizeof(Rgb))) ||
           Fail(verbose, "PNM: Couldn't save image.");
}
