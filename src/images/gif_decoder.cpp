/*
 * Decodes GIF files into frames of palette indices and turns the current frame into an image.
 * Parser::Run clears the decoder, reads header and blocks through a ByteSource and appends the
 * frames that are wanted to m_frames; a graphic control extension is held until the next frame
 * takes it. The decoder then serves sizes, palette and pixels of the frame that m_frameNumber
 * selects, counted from 1, with 0 for none. Frames must therefore be read before they are visited
 * or converted, and a new read discards the earlier ones.
 */
#include <qz/images/gif_decoder.h>

#include "core/byte_reader.h"
#include "core/checked_size.h"
#include "images/codec_support.h"
#include "images/gif_raster.h"
#include "images/graphics_bridge.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace qz;

namespace {

enum BlockKind { kFiller = 0, kExtension = '!', kImage = ',', kTrailer = ';' };

constexpr int kGraphicControlLabel = 0xF9;
constexpr int kHasColourTable = 0x80;
constexpr int kIsInterlaced = 0x40;
constexpr int kHasTransparency = 0x01;
/// The low bits of a colour table's flags, n for a table of 2^(n+1) colours.
constexpr int kColourTableSizeMask = 0x07;
constexpr int kDisposalShift = 2;
constexpr int kDisposalMask = 0x07;
constexpr int kMillisecondsPerTick = 10;

// The fixed parts of the blocks, in bytes.
constexpr unsigned kHeaderSize = 13; // with the logical screen descriptor
constexpr unsigned kGraphicControlSize = 6;
constexpr unsigned kDescriptorSize = 9;

/// What a graphic control extension says about the next frame.
struct FrameControl {
    int transparent = -1;
    int disposal = qzGIF_DISPOSAL_UNSPECIFIED;
    long delay = -1;
};

} // namespace

// One decoded frame. Its pixels are indices into `palette` and lie in picture order once
// Parser::Keep has stored it, even if the file had them interlaced. `reached` still counts in file
// order, so it must be read together with `isInterlaced`.
struct GIFImage {
    unsigned left = 0;
    unsigned top = 0;
    unsigned width = 0;
    unsigned height = 0;
    bool isInterlaced = false;
    FrameControl control;
    ColourTable palette = {};
    Block<> pixels;
    /// How many pixels, in the order of the file, the raster data reached.
    size_t reached = 0;
};

class qzGIFDecoder::Parser {
public:
    /// The size of the frame that a read refused for want of memory.
    struct Size {
        unsigned width = 0;
        unsigned height = 0;
    };

    /// Keeps the frame at position `wanted` only, when one is given.
    static int Run(qzGIFDecoder& decoder, std::optional<int> wanted, Size* refused = nullptr) {
        decoder.Destroy();
        // Peeks before the parser takes over the stream, so the three letters are still there for
        // ReadHeader to skip.
        if (!decoder.CanRead())
            return qzGIF_BAD_FORMAT;
        Parser parser(decoder, wanted);
        const qzGIFResult result = parser.ReadFile();
        if (refused)
            *refused = parser.m_refused;
        // A truncated file keeps the frames read so far; other failures leave none.
        if (result != qzGIF_OK && result != qzGIF_TRUNCATED)
            decoder.Destroy();
        decoder.m_frameNumber = decoder.m_frames.empty() ? 0 : 1;
        return result;
    }

private:
    Parser(qzGIFDecoder& decoder, std::optional<int> wanted)
        : m_decoder(decoder), m_source(*decoder.m_stream), m_wanted(wanted) {}

    // Reads blocks up to the trailer when animating, or else up to the first frame, after which
    // SkipToTrailer passes over the rest. Bytes that start no known block are ignored here. An end
    // without a trailer counts as truncated if a frame has come, and as a bad format if not.
    qzGIFResult ReadFile() {
        if (!ReadHeader())
            return qzGIF_BAD_FORMAT;
        while (m_frameCount == 0 || m_decoder.m_animation) {
            const int kind = m_source.Get();
            if (kind == kTrailer || kind == ByteSource::kEnd) {
                if (m_frameCount == 0)
                    return qzGIF_BAD_FORMAT;
                return kind == kTrailer ? qzGIF_OK : qzGIF_TRUNCATED;
            }
            if (kind == kExtension && !ReadExtension())
                return qzGIF_BAD_FORMAT;
            if (const qzGIFResult result = kind == kImage ? ReadFrame() : qzGIF_OK)
                return result;
        }
        return SkipToTrailer();
    }

    // The reader fails when fewer bytes arrive than it is then asked for.
    ByteReader ReadFields(unsigned size) {
        return ByteReader(m_fields, m_source.Read(m_fields, size));
    }

    bool ReadHeader() {
        ByteReader fields = ReadFields(kHeaderSize);
        fields.Skip(3); // "GIF"
        const qzUint8* version = fields.ReadBytes(3);
        const unsigned width = fields.Read16();
        const unsigned height = fields.Read16();
        const int flags = fields.Read8();
        const int background = fields.Read8();
        // The last byte stands for those before it: if it is there, so are the version and the
        // flags, which are not used until then.
        if (!fields.Skip(1)) // aspect ratio
            return false;

        // In files older than 89a, such as 87a, reading stops at the first frame.
        if (std::memcmp(version, "89a", 3) < 0)
            m_decoder.m_animation = false;
        m_decoder.m_screenWidth = width;
        m_decoder.m_screenHeight = height;
        if (flags & kHasColourTable)
            m_decoder.m_background = background;
        return ReadColourTable(flags, m_globalColours);
    }

    // Without the flag, `colours` stays as it is, which is how a frame keeps the global table.
    // With it, the table is cleared first, so that a short one leaves no old colours behind its
    // end. Size bits of 1 mean 2 << 1 = 4 colours, and 7 means 256.
    bool ReadColourTable(int flags, ColourTable& colours) {
        if (!(flags & kHasColourTable))
            return true;
        const unsigned size = sizeof(Rgb) * (2 << (flags & kColourTableSizeMask));
        colours = {};
        return m_source.Read(colours.data(), size) == size;
    }

    bool ReadExtension() {
        if (m_source.Get() != kGraphicControlLabel) {
            SkipSubBlocks(m_source);
            return true;
        }
        ByteReader fields = ReadFields(kGraphicControlSize);
        fields.Skip(1); // block size
        const int flags = fields.Read8();
        // A field of 5 gives 50 milliseconds.
        m_control.delay = kMillisecondsPerTick * fields.Read16();
        const int transparent = fields.Read8();
        m_control.transparent = flags & kHasTransparency ? transparent : -1;
        // The stored method is one higher than the decoder's value. Flags of 0x09 hold method 2,
        // which becomes 1, and their lowest bit makes the transparent index count.
        m_control.disposal = (flags >> kDisposalShift & kDisposalMask) - 1;
        return fields.Skip(1); // terminator
    }

    bool ReadDescriptor(GIFImage& frame) {
        ByteReader fields = ReadFields(kDescriptorSize);
        frame.left = fields.Read16();
        frame.top = fields.Read16();
        frame.width = fields.Read16();
        frame.height = fields.Read16();
        const int flags = fields.Read8();
        frame.isInterlaced = flags & kIsInterlaced;
        // Taking the control resets it, so that it applies to one frame and does not leak into the
        // next.
        frame.control = std::exchange(m_control, {});
        frame.palette = m_globalColours;
        return fields.Ok() && ReadColourTable(flags, frame.palette);
    }

    qzGIFResult ReadFrame() {
        auto frame = std::make_unique<GIFImage>();
        if (!ReadDescriptor(*frame) || frame->width == 0 || frame->height == 0)
            return qzGIF_BAD_FORMAT;

        const auto count = CheckedProduct({frame->width, frame->height});
        // m_frameCount is still the number of frames before this one, so `wanted` counts from 0.
        const bool isKept = !m_wanted || *m_wanted == m_frameCount;
        // No image could hold a frame too large for its colours, which would cost its indices
        // first.
        if (!count || (isKept && (!IsHoldable(frame->width, frame->height) ||
                                  !(frame->pixels = TryAllocate(*count))))) {
            m_refused = {frame->width, frame->height};
            return qzGIF_NO_MEMORY;
        }
        // A frame that is not kept passes null here, yet its data must be gone through to arrive
        // at the next block.
        const std::optional<size_t> reached = ReadGifRaster(m_source, frame->pixels.get(), *count);
        if (!reached)
            return qzGIF_BAD_FORMAT;
        frame->reached = *reached;
        ++m_frameCount;
        return isKept ? Keep(std::move(frame)) : qzGIF_OK;
    }

    // Stores the frame, after putting interlaced rows into picture order. In a picture 10 wide and
    // 16 high, the second row of the file is row 8, so it moves from offset 10 to 80. Rows that
    // the data did not reach are not copied.
    qzGIFResult Keep(std::unique_ptr<GIFImage> frame) {
        if (frame->isInterlaced) {
            Block<> ordered = TryAllocate(qzInt64{frame->width} * frame->height);
            if (!ordered)
                return qzGIF_NO_MEMORY;
            const qzUint8* from = frame->pixels.get();
            VisitGifRows(frame->width, frame->height, true, frame->reached,
                         [&](size_t fileOffset, size_t pictureOffset, size_t length) {
                             std::copy_n(from + fileOffset, length, ordered.get() + pictureOffset);
                         });
            frame->pixels = std::move(ordered);
        }
        m_decoder.m_frames.push_back(std::move(frame));
        return qzGIF_OK;
    }

    // Leaves the stream behind the trailer without decoding pixels. Images need their descriptor
    // read, because its flags tell whether a colour table precedes the data. A byte that starts no
    // known block, or the end of the data, gives qzGIF_TRUNCATED, which keeps the frame already
    // read.
    qzGIFResult SkipToTrailer() {
        for (int kind = m_source.Get(); kind != kTrailer; kind = m_source.Get()) {
            if (kind == kFiller)
                continue;
            if (kind != kExtension && kind != kImage)
                return qzGIF_TRUNCATED;
            if (GIFImage skipped; kind == kImage && !ReadDescriptor(skipped))
                return qzGIF_BAD_FORMAT;
            m_source.Get(); // the label or the code size
            SkipSubBlocks(m_source);
        }
        return qzGIF_OK;
    }

    qzGIFDecoder& m_decoder;
    // Goes with the parser at the end of Run, and so returns bytes read beyond the trailer to the
    // stream.
    ByteSource m_source;
    const std::optional<int> m_wanted;
    qzUint8 m_fields[16];
    ColourTable m_globalColours = {};
    FrameControl m_control;
    int m_frameCount = 0;
    Size m_refused;
};

qzGIFDecoder::qzGIFDecoder(qzInputStream* stream, bool animation)
    : m_stream(stream), m_animation(animation) {}

qzGIFDecoder::~qzGIFDecoder() = default;

bool qzGIFDecoder::CanRead() {
    return PeekSignature(*m_stream, "GIF");
}

int qzGIFDecoder::ReadGIF() {
    return Parser::Run(*this, std::nullopt);
}

// `which` counts from 0, unlike m_frameNumber. The refused size stays 0 by 0 unless ReadFrame
// turned a frame down for its size or for want of memory.
int qzGIFDecoder::ReadOneFrame(int which, unsigned& refusedWidth, unsigned& refusedHeight) {
    Parser::Size refused;
    const int result = Parser::Run(*this, which, &refused);
    refusedWidth = refused.width;
    refusedHeight = refused.height;
    return result;
}

void qzGIFDecoder::Destroy() {
    m_frames.clear();
    m_frameNumber = 0;
}

const GIFImage& qzGIFDecoder::GetFrame() const {
    // Stands in when no frame is selected, so the getters built on it answer with zero sizes, null
    // pixels and -1 for transparency and delay.
    static const GIFImage none;
    return m_frameNumber > 0 ? *m_frames[m_frameNumber - 1] : none;
}

bool qzGIFDecoder::ConvertToImage(qzImage* image) const {
    if (!image->Create(GetWidth(), GetHeight()))
        return false;

    GIFImage& frame = *m_frames[m_frameNumber - 1];
    ColourTable& palette = frame.palette;
    if (const int transparent = GetTransparentColour(); transparent != -1) {
        // The mask works by colour, so opaque magenta has to change slightly before the
        // transparent entry becomes magenta, or its pixels would vanish too. This alters the
        // stored palette, which GetPalette shows as well; converting again gives the same table.
        std::replace(palette.begin(), palette.end(), kMagenta, kMagentaLessBlue);
        palette[transparent] = kMagenta;
        SetMaskColour(*image, kMagenta);
    }
    AttachPalette(*image, palette);

    // The pixels that the data did not reach stay black, and their memory untouched.
    const qzUint8* indices = frame.pixels.get();
    Rgb* pixels = Pixels(*image).begin();
    // The pixels are in order already, so the file offset is ignored. The interlacing still
    // matters for finding the rows that were reached: if the data stopped after two rows of an
    // interlaced picture 16 high, those are rows 0 and 8.
    VisitGifRows(frame.width, frame.height, frame.isInterlaced, frame.reached,
                 [&](size_t, size_t offset, size_t length) {
                     for (size_t i = offset; i < offset + length; ++i)
                         pixels[i] = palette[indices[i]];
                 });
    return true;
}

unsigned char* qzGIFDecoder::GetData() const {
    return GetFrame().pixels.get();
}

// Points into the stored frame, so it is valid until the frames are destroyed or read anew.
unsigned char* qzGIFDecoder::GetPalette() const {
    if (m_frameNumber == 0)
        return nullptr;
    return reinterpret_cast<unsigned char*>(m_frames[m_frameNumber - 1]->palette.data());
}

unsigned qzGIFDecoder::GetWidth() const {
    return GetFrame().width;
}

unsigned qzGIFDecoder::GetHeight() const {
    return GetFrame().height;
}

unsigned qzGIFDecoder::GetLeft() const {
    return GetFrame().left;
}

unsigned qzGIFDecoder::GetTop() const {
    return GetFrame().top;
}

int qzGIFDecoder::GetTransparentColour() const {
    return GetFrame().control.transparent;
}

int qzGIFDecoder::GetDisposalMethod() const {
    return GetFrame().control.disposal;
}

long qzGIFDecoder::GetDelay() const {
    return GetFrame().control.delay;
}

// Does not check the range; callers pass a number from 1 to the number of frames.
bool qzGIFDecoder::GoToNumber(int number) {
    if (!IsAnimation())
        return false;
    m_frameNumber = number;
    return true;
}

bool qzGIFDecoder::GoFirstFrame() {
    return GoToNumber(1);
}

bool qzGIFDecoder::GoLastFrame() {
    return GoToNumber(GetNumberOfFrames());
}

// At the last of three frames, a cyclic call goes to frame 1; otherwise it returns false and the
// position stays. GoPrevFrame mirrors this at the first.
bool qzGIFDecoder::GoNextFrame(bool cyclic) {
    if (m_frameNumber < GetNumberOfFrames())
        return GoToNumber(m_frameNumber + 1);
    return cyclic && GoFirstFrame();
}

bool qzGIFDecoder::GoPrevFrame(bool cyclic) {
    if (m_frameNumber > 1)
        return GoToNumber(m_frameNumber - 1);
    return cyclic && GoLastFrame();
}

bool qzGIFDecoder::GoFrame(int which) {
    return which >= 1 && which < GetNumberOfFrames() && GoToNumber(which + 1);
}
