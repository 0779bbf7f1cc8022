/*
 * Reads and writes icons and cursors, and reads animated cursors. A load reads the directory,
 * picks one entry, moves the stream to its picture and hands over to the PNG or the DIB reader; a
 * cursor's hot spot ends up in the image's options. An animated cursor is a RIFF file, whose
 * chunks are walked to the wanted frame, which is then loaded like an icon file of its own. Saving
 * writes a directory of one entry, then the colours and the mask.
 */
#include <qz/images/ico_handler.h>
#include <qz/images/png_handler.h>

#include "core/checked_size.h"
#include "images/codec_support.h"
#include "images/icon_format.h"
#include "images/pixels.h"

#include <limits>
#include <vector>

using namespace qz;
using namespace std::string_view_literals;

namespace {

constexpr int kSavedDepth = 8;

// Without entries when the data ends first.
IconHeader ReadHeader(qzInputStream& stream) {
    qzUint8 bytes[kIconHeaderSize];
    ByteReader fields(bytes, ReadSome(stream, bytes, sizeof bytes));
    return IconHeader::Read(fields);
}

// `count` is an upper limit: reading stops at the first entry that the data does not fill, so a
// directory that claims ten and holds three gives three.
std::vector<IconEntry> ReadEntries(qzInputStream& stream, size_t count) {
    std::vector<IconEntry> entries;
    qzUint8 bytes[kIconEntrySize];
    while (entries.size() < count && ReadAll(stream, bytes, sizeof bytes)) {
        ByteReader fields(bytes, sizeof bytes);
        entries.push_back(IconEntry::Read(fields));
    }
    return entries;
}

// A later entry wins when it is at least as wide and has at least as many colours, with a count of
// 0 ranked as 255. After one 32 wide with 0 colours, one 48 wide with 16 is passed over, since 16
// < 255. Null when there are no entries.
const IconEntry* ChooseBestEntry(const std::vector<IconEntry>& entries) {
    const auto colours = [](const IconEntry& entry) {
        return entry.colourCount != 0 ? entry.colourCount : 255;
    };
    const IconEntry* best = nullptr;
    for (const IconEntry& entry : entries) {
        if (!best || (entry.width >= best->width && colours(entry) >= colours(*best)))
            best = &entry;
    }
    return best;
}

/// The two halves of an icon's picture: where the mask is white, the colours are black.
struct IconPlanes {
    explicit IconPlanes(const qzImage& image) : colours(image.Copy()) {
        if (const std::optional<Rgb> key = GetMaskColour(image)) {
            mask = image.ConvertToMono(key->red, key->green, key->blue);
            // Windows combines the colours with the screen by XOR where the mask is white, so a
            // see-through pixel must be black to leave the screen as it was.
            colours.Replace(key->red, key->green, key->blue, 0, 0, 0);
        } else {
            mask.Create(image.GetWidth(), image.GetHeight());
        }
        colours.SetOption(qzIMAGE_OPTION_BMP_FORMAT, qzBMP_FORMAT_256_COLOURS);
        mask.SetOption(qzIMAGE_OPTION_BMP_FORMAT, qzBMP_FORMAT_BLACK_WHITE);
    }

    bool Write(qzBMPHandler& handler, qzOutputStream& stream, bool verbose) {
        return handler.SaveDib(&colours, stream, verbose, false, false) &&
               handler.SaveDib(&mask, stream, verbose, false, true);
    }

    qzImage colours;
    qzImage mask;
};

// An option that is there but holds no number gives 0, not the fallback.
int GetOptionOr(const qzImage& image, const char* name, int fallback) {
    return image.HasOption(name) ? image.GetOptionInt(name) : fallback;
}

// `size` counts both halves of the picture. With a single entry the data begins at 6 + 16 = 22. A
// side of 256 is stored as 0, and a cursor 32 wide without a hot spot option gets 16, its middle.
bool WriteEntry(qzOutputStream& stream, const qzImage& image, IconFileType type, qzUint32 size) {
    FieldWriter entry;
    entry.Put8(IconEntry::StoredSide(image.GetWidth()))
        .Put8(IconEntry::StoredSide(image.GetHeight()))
        .Put8(0)
        .Put8(0);
    if (type == kCursorFile) {
        entry.Put16(GetOptionOr(image, qzIMAGE_OPTION_HOTSPOT_X, image.GetWidth() / 2));
        entry.Put16(GetOptionOr(image, qzIMAGE_OPTION_HOTSPOT_Y, image.GetHeight() / 2));
    } else {
        entry.Put16(1).Put16(kSavedDepth);
    }
    return entry.Put32(size).Put32(kIconHeaderSize + kIconEntrySize).WriteTo(stream);
}

// Leaves the stream just behind a signature that matches, which is where ChunkWalker goes on
// reading.
bool StartsWith(qzInputStream& stream, std::string_view signature) {
    return stream.SeekI(0) != qzBAD_OFFSET && ReadSignature(stream, signature);
}

// Other formats can begin with the same four bytes, a TGA file with those of a cursor: the
// directory must also hold an entry whose picture lies beyond it, or be empty and all there is.
bool StartsWithDirectory(qzInputStream& stream, std::string_view signature) {
    if (!StartsWith(stream, signature))
        return false;
    qzUint8 bytes[kIconHeaderSize + kIconEntrySize];
    if (stream.SeekI(0) == qzBAD_OFFSET)
        return false;
    const unsigned received = ReadSome(stream, bytes, sizeof bytes);
    if (received < kIconHeaderSize)
        return false;
    ByteReader fields(bytes, received);
    const IconHeader header = IconHeader::Read(fields);
    if (header.count == 0)
        return received == kIconHeaderSize;
    if (received < sizeof bytes)
        return false;
    const IconEntry first = IconEntry::Read(fields);
    // Three entries make a directory of 6 + 3 * 16 = 54 bytes, so a first picture at 53 or before
    // would overlap it.
    return first.size > 0 &&
           first.offset >= kIconHeaderSize + qzUint32{kIconEntrySize} * header.count;
}

// Newer icons keep their large pictures, or all of them, as PNG files.
bool HoldsPng(qzInputStream& stream) {
    static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    // The stream is put back, because the reader chosen next must begin at the picture's first
    // byte.
    const long position = stream.TellI();
    const bool isPng = ReadSignature(stream, kPngSignature);
    return stream.SeekI(position) != qzBAD_OFFSET && isPng;
}

// The entry of the picture, with the stream at its data; nothing, after its message, when there is
// no such entry or data.
std::optional<IconEntry> FindPicture(qzInputStream& stream, long base, const IconHeader& header,
                                     int index, bool verbose) {
    std::optional<IconEntry> entry;
    if (index == -1) {
        const std::vector<IconEntry> entries = ReadEntries(stream, header.count);
        if (const IconEntry* best = ChooseBestEntry(entries))
            entry = *best;
    } else if (index >= 0 && index < header.count) {
        // An icon bundle asks for every index in turn, so the directory is not read each time.
        const auto at = CheckedSum({base, kIconHeaderSize, qzInt64{kIconEntrySize} * index});
        const std::vector<IconEntry> found =
            at && stream.SeekI(static_cast<long>(*at)) != qzBAD_OFFSET ? ReadEntries(stream, 1)
                                                                       : std::vector<IconEntry>();
        if (!found.empty())
            entry = found.front();
    }
    if (!entry) {
        Fail(verbose, "ICO: Invalid icon index.");
        return std::nullopt;
    }
    // Offsets count from the directory, which in an animated cursor lies inside the file: with the
    // directory at 100, offset 22 means 122.
    const auto position = CheckedSum({base, entry->offset});
    if (!position || stream.SeekI(static_cast<long>(*position)) == qzBAD_OFFSET) {
        Fail(verbose, "Error in reading image DIB .");
        return std::nullopt;
    }
    return *entry;
}

/// Goes through the chunks of a RIFF file, into the lists among them.
class ChunkWalker {
public:
    explicit ChunkWalker(qzInputStream& stream) : m_stream(stream) {
        m_isOk = StartsWith(stream, "RIFF") && SkipBytes(stream, 2 * kFieldSize);
    }

    /// Stops at the data of the next chunk called `name`.
    bool Find(std::string_view name) {
        qzUint8 header[2 * kFieldSize];
        // Passes the chunk found last, counting from its first data byte, so a caller that
        // searches again must not have moved the stream.
        while (m_isOk && SkipChunk() && ReadAll(m_stream, header, sizeof header)) {
            const std::string_view found(reinterpret_cast<char*>(header), kFieldSize);
            const bool isList = found == "RIFF" || found == "LIST";
            // For a list just the four bytes of its type are passed next, so the walk goes into
            // its members; other chunks are passed whole.
            m_length = isList ? kFieldSize : ByteReader(header + kFieldSize, kFieldSize).Read32();
            if (found == name)
                return true;
        }
        return false;
    }

    qzUint32 GetLength() const { return m_length; }

private:
    static constexpr unsigned kFieldSize = 4;

    // Other RIFF files, of sound or film, have chunks of any length, which a seek passes without
    // reading them; a stream that cannot seek reads through.
    bool SkipChunk() {
        // Chunks are padded to an even length, so 5 bytes take up 6. In 64 bits the largest
        // length, 4294967295, does not wrap to 0 with its padding.
        const qzInt64 length = qzInt64{m_length} + m_length % 2;
        const long position = m_stream.TellI();
        if (position != qzBAD_OFFSET && position + length <= std::numeric_limits<long>::max() &&
            m_stream.SeekI(static_cast<long>(position + length)) != qzBAD_OFFSET)
            return true;
        return SkipBytes(m_stream, length);
    }

    qzInputStream& m_stream;
    // Starts at 0, so the first search passes nothing before it reads a chunk header.
    qzUint32 m_length = 0;
    bool m_isOk;
};

} // namespace

QZ_DYNAMIC_CLASS(qzICOHandler, qzBMPHandler)

qzICOHandler::qzICOHandler() {
    Describe("Windows icon file", "ico", "image/x-ico", qzBITMAP_TYPE_ICO);
}

bool qzICOHandler::DoCanRead(qzInputStream& stream) {
    return StartsWithDirectory(stream, "\0\0\1\0"sv);
}

int qzICOHandler::GetImageCount(qzInputStream& stream) {
    const long position = stream.TellI();
    stream.SeekI(0);
    const int count = ReadHeader(stream).count;
    stream.SeekI(position);
    return count;
}

// DoLoadFile starts wherever the stream stands, so that it can also load a frame inside an
// animated cursor; a plain file needs the rewind first.
bool qzICOHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int index) {
    stream.SeekI(0);
    return DoLoadFile(image, stream, verbose, index);
}

bool qzICOHandler::DoLoadFile(qzImage* image, qzInputStream& stream, bool, int index) {
    image->Destroy();
    const long base = stream.TellI();
    const IconHeader header = ReadHeader(stream);
    const std::optional<IconEntry> entry = FindPicture(stream, base, header, index, true);
    if (!entry)
        return false;
    const bool isRead = HoldsPng(stream) ? qzPNGHandler().LoadFile(image, stream, true, -1)
                                         : LoadDib(image, stream, true, false);
    if (!isRead)
        return false;

    // An icon file has its planes and depth in these two fields, so a hot spot is taken just when
    // the handler and the file are both for cursors.
    const bool readsCursors = GetType() == qzBITMAP_TYPE_CUR || GetType() == qzBITMAP_TYPE_ANI;
    if (readsCursors && header.type == kCursorFile) {
        image->SetOption(qzIMAGE_OPTION_HOTSPOT_X, entry->hotSpotX);
        image->SetOption(qzIMAGE_OPTION_HOTSPOT_Y, entry->hotSpotY);
    }
    return true;
}

bool qzICOHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    if (image->GetHeight() > kLargestIconSide)
        return Fail(verbose, "ICO: Image too tall for an icon.");
    if (image->GetWidth() > kLargestIconSide)
        return Fail(verbose, "ICO: Image too wide for an icon.");

    const IconFileType type = GetType() == qzBITMAP_TYPE_CUR ? kCursorFile : kIconFile;
    IconPlanes planes(*image);
    // The entry comes before the picture but holds its size, so the picture is first written to a
    // counter. The chain below runs from left to right and stops at the first failure, so
    // GetSize() is read after the counting.
    qzCountingOutputStream counter;
    const bool isWritten = FieldWriter().Put16(0).Put16(type).Put16(1).WriteTo(stream) &&
                           planes.Write(*this, counter, verbose) &&
                           WriteEntry(stream, *image, type, counter.GetSize()) &&
                           planes.Write(*this, stream, verbose);
    return isWritten || Fail(verbose, "ICO: Error writing the image file!");
}

QZ_DYNAMIC_CLASS(qzCURHandler, qzICOHandler)

qzCURHandler::qzCURHandler() {
    Describe("Windows cursor file", "cur", "image/x-cur", qzBITMAP_TYPE_CUR);
}

bool qzCURHandler::DoCanRead(qzInputStream& stream) {
    return StartsWithDirectory(stream, "\0\0\2\0"sv);
}

QZ_DYNAMIC_CLASS(qzANIHandler, qzCURHandler)

qzANIHandler::qzANIHandler() {
    Describe("Windows animated cursor file", "ani", "image/x-ani", qzBITMAP_TYPE_ANI);
}

bool qzANIHandler::DoCanRead(qzInputStream& stream) {
    return ChunkWalker(stream).Find("anih");
}

int qzANIHandler::GetImageCount(qzInputStream& stream) {
    ChunkWalker chunks(stream);
    qzUint8 bytes[8];
    // The length is checked before 8 is taken from it, as the unsigned difference would wrap. The
    // result is -1 when the header chunk is missing or incomplete.
    if (!chunks.Find("anih") || chunks.GetLength() < sizeof bytes ||
        !ReadAll(stream, bytes, sizeof bytes) ||
        !SkipBytes(stream, chunks.GetLength() - sizeof bytes))
        return -1;
    ByteReader fields(bytes, sizeof bytes);
    fields.Skip(4); // the size of the header
    return fields.ReadSigned32();
}

bool qzANIHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int index) {
    image->Destroy();
    ChunkWalker chunks(stream);
    int passed = 0;
    for (; chunks.Find("icon"); ++passed) {
        // Index -1 and 0 both take the first frame, and 2 passes two frames and loads the third.
        // The -1 handed on picks the best picture within that frame.
        if (passed >= index)
            return DoLoadFile(image, stream, verbose, -1);
    }
    return Fail(verbose, passed ? "ANI: Invalid frame index." : "ANI: No frame in the file.");
}

bool qzANIHandler::SaveFile(qzImage*, qzOutputStream&, bool verbose) {
    return Fail(verbose, "ANI: Couldn't save image: animated cursors are read, but not written.");
}
