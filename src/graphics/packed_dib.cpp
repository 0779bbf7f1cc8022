#include "graphics/packed_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qz {
namespace {

constexpr qzUint32 kCoreHeaderSize = 12; // of OS/2, whose colour entries have three bytes
constexpr size_t kPieceSize = 32768;

std::optional<DibHeader> ReadHeader(ByteReader& data) {
    if (ByteReader(data).Read32() != kCoreHeaderSize) {
        const DibHeader header = DibHeader::Read(data);
        return header.size >= kDibInfoHeaderSize ? std::optional(header) : std::nullopt;
    }
    DibHeader header;
    header.size = data.Read32();
    header.width = data.Read16();
    header.height = data.Read16();
    data.Skip(2); // planes
    header.bits = data.Read16();
    return header;
}

// The size of the bits, or nothing when the header contradicts itself.
std::optional<qzUint32> MeasureBits(const DibHeader& header) {
    const qzInt64 rows = std::abs(qzInt64{header.height});
    if (header.width <= 0 || rows == 0 || !IsDibDepth(header.bits) ||
        !CompressionSuitsDepth(header.compression, header.bits) ||
        !CheckedProduct({header.width, rows, sizeof(RGBQUAD)}))
        return std::nullopt;

    if (header.compression == kDibRle8 || header.compression == kDibRle4) {
        const bool isUsable = header.height > 0 && header.imageSize != 0;
        return isUsable ? std::optional(header.imageSize) : std::nullopt;
    }
    const auto needed = static_cast<qzUint32>(GetDibRowSize(header.width, header.bits) * rows);
    if (header.imageSize == 0)
        return needed;
    return header.imageSize >= needed ? std::optional(header.imageSize) : std::nullopt;
}

// The masks take the place of the colour table, whether they follow the header or are part of it.
void ReadMasks(ByteReader& data, const DibHeader& header, FullDibInfo& info) {
    if (const qzUint8* masks = data.ReadBytes(kDibMasksSize))
        std::memcpy(info.colours, masks, kDibMasksSize);
    data.Skip(header.size - std::min(header.size, kDibInfoHeaderSize + kDibMasksSize));
    data.Skip(kDibColourSize * header.GetColourCount());
}

void ReadColours(ByteReader& data, const DibHeader& header, FullDibInfo& info) {
    const bool isCore = header.size == kCoreHeaderSize;
    data.Skip(isCore ? 0 : header.size - kDibInfoHeaderSize);
    info.header.biClrUsed = header.GetColourCount();
    for (DWORD i = 0; i < info.header.biClrUsed; ++i) {
        info.colours[i] = {data.Read8(), data.Read8(), data.Read8(), 0};
        data.Skip(isCore ? 0 : 1);
    }
}

UniqueHandle Open(const char* name, DWORD access, DWORD disposition) {
    return UniqueHandle(
        NullIfInvalid(::CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// A name that is not in the current directory is looked for beside the program and along the path.
UniqueHandle OpenForReading(const qzString& name) {
    UniqueHandle file = Open(name.c_str(), GENERIC_READ, OPEN_EXISTING);
    char found[MAX_PATH];
    if (!file) {
        const DWORD length =
            ::SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr);
        if (length != 0 && length < MAX_PATH)
            file = Open(found, GENERIC_READ, OPEN_EXISTING);
    }
    return file;
}

// `transfer` is ReadFile or WriteFile.
template <typename Byte, typename Transfer>
bool TransferInPieces(HANDLE file, Byte* bytes, size_t size, Transfer transfer) {
    for (size_t start = 0; start < size; start += kPieceSize) {
        const auto wanted = static_cast<DWORD>(std::min(kPieceSize, size - start));
        DWORD done = 0;
        if (!transfer(file, bytes + start, wanted, &done, nullptr) || done != wanted)
            return false;
    }
    return true;
}

} // namespace

std::optional<CheckedDib> CheckedDib::Read(ByteReader& data, qzUint32 bitsOffset) {
    CheckedDib dib = {};
    const std::optional<DibHeader> header = ReadHeader(data);
    const std::optional<qzUint32> size = header ? MeasureBits(*header) : std::nullopt;
    if (!size || header->GetColourCount() > std::size(dib.info.colours))
        return std::nullopt;

    dib.info.header = MakeDibHeader(header->width, header->height, header->bits);
    dib.info.header.biCompression = header->compression;
    dib.info.header.biSizeImage = *size;
    if (header->compression == kDibBitFields)
        ReadMasks(data, *header, dib.info);
    else
        ReadColours(data, *header, dib.info);

    if (bitsOffset != 0)
        data.Seek(bitsOffset);
    dib.bits = data.ReadBytes(*size);
    return data.Ok() ? std::optional(dib) : std::nullopt;
}

std::optional<FileContents> ReadWholeFile(const qzString& name) {
    const UniqueHandle file = OpenForReading(name);
    if (!file)
        return std::nullopt;
    FileContents contents;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(file, &size))
        contents.bytes = TryAllocate(size.QuadPart);
    if (contents.bytes && TransferInPieces(file, contents.bytes.get(), size.LowPart, ::ReadFile))
        contents.size = size.LowPart;
    return contents;
}

bool WriteWholeFile(const qzString& name, std::initializer_list<std::string_view> parts) {
    const UniqueHandle file = Open(name.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    return file && std::all_of(parts.begin(), parts.end(), [&file](std::string_view part) {
               return TransferInPieces(file, part.data(), part.size(), ::WriteFile);
           });
}

} // namespace qz
